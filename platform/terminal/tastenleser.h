// Reads a terminal's input bytes from a file descriptor and feeds the key
// and mouse queues through the key decoder. Shared by the full-screen front
// end and the key reader of the command-line modes.
#pragma once

#include <cstdint>

#include "platform/keyboard/tastendecoder.h"

namespace tasten {

struct TastenLeser {
  int fd = -1;
  TastenDecoder decoder;
  int64_t letztes_byte_ms = 0;  // a lone ESC counts as Esc 25 ms after this
};

// Waits up to warte_ms for input on leser.fd and returns once something was
// put into the queues or the time is up. False when the terminal is gone
// (end of file, read error). bei_signal runs whenever a signal interrupts
// the wait (the front end redraws after a size change).
bool LiesTerminal(TastenLeser& leser, int warte_ms, void (*bei_signal)() = nullptr);

}  // namespace tasten
