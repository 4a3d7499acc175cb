// The key reader of the command-line modes: a front end with no screen that
// reads key presses from the controlling terminal (/dev/tty), so a key can
// stop reading aloud even when standard input is a file or a pipe. While it
// is open the terminal does not echo and hands over each key at once; the
// keys read are consumed and never reach the shell afterwards.
#pragma once

#include "platform/screen/frontend.h"

namespace tasten {

// Opens the controlling terminal and returns the front end (the caller makes
// it active with bild::SetzeFrontend). Null when the program has no
// controlling terminal or runs in the background: then there are no keys.
// The terminal's modes are restored at exit and on fatal signals.
bild::Frontend* TtyOeffnen();
// Restores the terminal's modes now, dropping keys typed but not read; the
// reader stops being the active front end. Does nothing when not open.
void TtySchliessen();

}  // namespace tasten
