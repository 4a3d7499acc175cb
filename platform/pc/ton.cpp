#include "platform/pc/ton.h"

#include "platform/audio/senke.h"
#include "platform/pc/pc.h"
#include "platform/spur/spur.h"

namespace pc {

void Warnton(uint16_t hz, uint16_t ms) {
  spur::Ton(hz, ms);
  const uint8_t alt61 = PortLesen(0x61);
  // Below 19 Hz the divisor does not fit the counter: the tone is silent.
  const bool hoerbar = hz >= 19;
  if (hoerbar) {
    const uint32_t teiler = kTimerTakt / hz;
    PortSchreiben(0x43, 0xB6);  // counter 2, low then high byte, square wave
    PortSchreiben(0x42, static_cast<uint8_t>(teiler & 0xFF));
    PortSchreiben(0x42, static_cast<uint8_t>(teiler >> 8));
    PortSchreiben(0x61, alt61 | 3);
  }
  Verstreichen(uint64_t{ms} * kTimerTakt / 1000);
  if (hoerbar) PortSchreiben(0x61, alt61 & ~3);
  Ausgeben();
  audio::Senke().Abwarten();
}

}  // namespace pc
