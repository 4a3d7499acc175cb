// The warning tone: a square wave from the virtual PC speaker on the sound
// timeline, traced as "tone HZ MS".
#pragma once

#include <cstdint>

namespace pc {

void Warnton(uint16_t hz, uint16_t ms);

}  // namespace pc
