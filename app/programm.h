// The full-screen program: start-up in its fixed order, the title window,
// the main loop that hands menu items and keys to the command handlers, and
// the regular end (BeendeProgramm).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "editor/text.h"
#include "toolbox/fenster.h"

namespace app {

// The name of a text that has no name of its own yet.
inline constexpr std::string_view kOhneName = "NONAME.TXT";

// The shell's module state.
struct ShellZustand {
  std::string AktuelleDatei{kOhneName};  // the file's name as the system spells it
  std::string Dateimaske = "*.TXT";
  bool EditorGestartet = false;  // set at the first entry to the editor, never cleared
  int16_t MenueSchatten = 1;     // 0 or 1
  int16_t MenueRahmen = 0;       // 0 single, 15 double frames
  int16_t Pegelfaktor = 12;      // divisor of the last volume step
  toolbox::WinHandle Titelfenster = toolbox::kKeinFenster;
  int dateianzeige = 0;  // length of the file-name display on row 25 (0: none)
  // The editor's text and position, held between editor calls for the run.
  editor::EdiText text;
  int spalte = 1, fensterzeile = 1, zeilennummer = 1;
  bool beendet = false;  // BeendeProgramm has run
};
ShellZustand& Shell();
// Start-up of the shell's state (the lines of a text held before are
// released).
void ShellEinrichten();

// Start-up up to the first event (module start-ups, memory check, menus,
// settings, screen, command-line file, title window). Returns -1 when the
// main loop is to follow, else the exit code (1: not enough memory, after
// the message on standard output). geraet_oeffnen: sound goes to the sound
// device (a notice on row 25 when there is none); false keeps the sink that
// is set (a WAV file).
int Programmstart(const std::string& datei, bool geraet_oeffnen);

// The notice on row 25 that no sound device was found (Programmstart shows
// it); the file-name display keeps to the right of it.
void KeinTonHinweis();

// The main loop: until BeendeProgramm has run, or until no input can come
// any more (the terminal went away). Returns the exit code.
int Hauptschleife();

// The regular end: speaks the text, saves the settings (a failure is shown
// in a message box and the end goes on), removes the menus, clears the
// screen, saves the toolbox's settings and restores the text cursor; the
// main loop then ends with exit code 0.
void BeendeProgramm(std::string_view text);

// The whole full-screen run in the terminal: 0 at a regular end, 1 for too
// little memory, 2 when there is no terminal to run in.
int Vollbild(const std::string& datei, bool geraet_oeffnen);

// On SIGTERM or SIGHUP (from the terminal's guard, outside the signal
// handler): a text that differs from its file is written beside it as
// NAME.sav (NONAME.sav in the current folder for a text without a name;
// the current or the home folder when that cannot be written). Returns the
// line for standard error that says where it is, or empty when there was
// nothing to keep.
std::string NotkopieSchreiben(int signal);

// Speaks a message given in UTF-8 (the shell's literals) through the line
// speaker.
void Sprich(std::string_view utf8);

}  // namespace app
