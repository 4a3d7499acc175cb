// Placeholder until the virtual PC lands.
#include "platform/pc/ton.h"

#include "platform/spur/spur.h"

namespace pc {
void Warnton(uint16_t hz, uint16_t ms) { spur::Ton(hz, ms); }
}  // namespace pc
