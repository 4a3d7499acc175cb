// An 80 x 24 terminal shows the 80 x 25 screen without one row. The row left
// out is one that shows only background at that moment (the same blank or
// shade cell across the whole row, not the text cursor's row), so nothing
// the user needs is hidden; the rows below it move up by one on the
// terminal, and mouse rows are mapped back.
#pragma once

#include "platform/screen/bildschirm.h"

namespace bild {

// The screen row (1 to 25) to leave out of this frame. The rows between the
// program's windows and the bottom lines come first, so that the common
// screens (menus open or not, dialogs, the editor) all leave out row 23;
// a window reaching down that far (the help) leaves out row 2 instead.
// When no row is background only, the row with the least to show goes.
int WeggelasseneZeile(const Bildschirm& b);

// The terminal row (1-based) of a screen row when weg is left out (0: none);
// the key reader maps mouse rows back (tastenleser.h).
inline int TerminalZeile(int zeile, int weg) { return weg != 0 && zeile > weg ? zeile - 1 : zeile; }

}  // namespace bild
