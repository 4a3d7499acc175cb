// The full-screen terminal front end (ncursesw): shows the 80 x 25 cell
// screen on the terminal of standard input/output and feeds the key and
// mouse queues from the terminal's bytes (through the key decoder).
//
// Only changed cells are redrawn. The screen sits at the terminal's top left;
// a terminal of 24 rows shows it without one row that is only background at
// the time (zeilenwahl.h); a smaller one shows a notice until it is large
// enough, and what is typed meanwhile waits until the screen is back.
// Bells rung on the screen ring the terminal's bell. The terminal is restored
// at exit and on fatal signals (see terminalschutz.h).
#pragma once

#include <string>

#include "platform/screen/frontend.h"

namespace bild {

// Starts full-screen mode and returns the front end (the caller makes it
// active with SetzeFrontend). Null when standard input or output is not a
// terminal or curses cannot start on it; *grund then says which (a terminal
// type the terminal database does not know, say). TALVOREX_MONO=1 in the
// environment, or a terminal without colours, sets Bild().monochrom.
Frontend* TerminalOeffnen(std::string* grund = nullptr);
// Ends full-screen mode and restores the terminal now; does nothing when it
// is not open. The terminal front end stops being the active one.
void TerminalSchliessen();

}  // namespace bild
