// The toolbox's dialogs. Each returns 1 when done, 0 when cancelled and 2
// when it could not run (no room or memory for its window). Every dialog
// works with the keyboard and the left mouse button; the frame's buttons
// stand for Enter, Esc and F1, and F1 shows the dialog's help topic.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace toolbox {

// Message box: lines separated by CR; kind 0 notice, 1 (or 2) error. Waits
// for Enter (or Esc, or a click on its button). Without a window it sounds
// the warning tone and returns 2.
int DlgMeldung(std::string_view text, int art);

// Yes/no question (J yes; N or Esc no): 1 yes, 0 no, 2 no window.
int DlgJaNein(std::string_view text);

// Load dialog: the mask (for example "*.TXT", may name a directory; code
// page 437) comes in, the full path of the chosen file (as the file system
// spells it) goes out. A name line, which has the focus first and shows the
// mask marked, and a list of the matching regular files (names shown in code
// page 437, '?' for what it cannot show) and of the directories to move into; Tab, Shift+Tab (and
// Down from the name line, Up from the list's top) move between them. Enter on the name line loads
// the file named there, or takes a mask or a directory typed there and shows the list anew (a name
// that differs in case only from one file stands for it, as masks match
// either case); a name that matches no file gives a message and the dialog
// stays. Enter or a
// double click on a list entry opens it; a letter in the list jumps to the
// next entry that begins with it.
int DlgDateiLaden(std::string& maske);

// True for a name (as the file system spells it) that the save dialog
// takes: not empty, no "*" or "?", no control characters or < > | ", not a
// directory, and its directory exists.
bool DateinameGueltig(std::string_view name);

// Save-as dialog: the name comes in and goes out as the file system spells
// it. It is offered marked as it is shown (code page 437, at most maxlaenge
// characters), so typing replaces it; a name typed is code page 437, a name
// left as offered stays the file's own byte for byte.
// A bad name gives "Der eingegebene Dateiname ist ungültig!"; an existing
// file is overwritten only after a yes/no question.
int DlgSpeichernUnter(std::string& name, int maxlaenge);

// Palette dialog (0 to 4, with a preview): the chosen number goes out in
// palette; on a monochrome adapter only palette 4 is offered. The caller
// makes it the menus' palette (MnuOptionen).
int DlgFarbpalette(int& palette);

// Mouse speed, 5 to 95 in steps of 5, kept in the settings record.
int DlgMaussteuerung();

// Warning tone: frequency, duration, on/off, with a test tone; kept in the
// settings record.
int DlgWarnton();

// Runs the user's command interpreter (SHELL, else COMSPEC, else /bin/sh)
// on a screen cleared to the attribute, out of full-screen mode; the screen
// is given back afterwards. 2 when the interpreter could not be started,
// after a message box that names it and says why.
int DlgDosShell(uint8_t attribut);

}  // namespace toolbox
