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
  // While set, nothing is read: what the user types waits in the terminal
  // until it is cleared (the full-screen front end holds keys back while the
  // screen cannot be seen).
  bool zurueckhalten = false;
  // The screen row the terminal does not show (0: none); mouse rows from it
  // on are one further down on the screen.
  int ausgelassene_zeile = 0;
};

// Waits up to warte_ms for input on leser.fd and returns once something was
// put into the queues or the time is up. False when the terminal is gone
// (end of file, read error). bei_signal runs whenever a signal interrupts
// the wait (the front end redraws after a size change, and may start or stop
// holding keys back).
bool LiesTerminal(TastenLeser& leser, int warte_ms, void (*bei_signal)() = nullptr);

}  // namespace tasten
