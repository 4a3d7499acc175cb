// What the program needs of DOS: the millisecond wait on the sound timeline,
// the clock, the program's own path and data files, the memory budget and
// the run-time error exit.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace dos {

// --- Waiting ------------------------------------------------------------
// The millisecond wait of the speech and dialog code: adds ms of silence to
// the sound timeline (and waits for it to be played on a sound device) and
// writes "pause MS" to the trace.
void Warte(uint32_t ms);

// --- Clock --------------------------------------------------------------
// BIOS ticks since start, 18.2 per second. Tests may run a virtual clock.
uint32_t Ticks();
// Milliseconds since start (same clock).
uint64_t Millisekunden();
// Sleeps for real (idle main loop); with the virtual clock it advances it.
void Schlafe(uint32_t ms);
// Switches to a virtual clock that only Schlafe and VorstellenUm move (tests).
void VirtuelleUhr(bool an);
void VorstellenUm(uint32_t ms);

// --- Files --------------------------------------------------------------
// Reading and saving files by name: platform/dos/dateien.h.

// Where a file that comes with the program lives: the current directory,
// then $TALVOREX_DATA, then share/talvorex beside the program's bin/, then,
// for a program run from its build folder, the source tree's data/ (named
// by the file talvorex-quelldaten the build writes beside the program).
// Returns the name itself when none has it.
std::string DatenDatei(const std::string& name);

// --- The working folder ------------------------------------------------------
// The program's own files (SETUP.DAT, LSTPEGEL.DAT, LX.IDX, LX.PDF, LX.NEU
// and what their updates write beside them; any other settings file of the
// program's own belongs there too) live in one folder:
//   - $TALVOREX_ORDNER when it is set and not empty ("." is the current
//     directory);
//   - else the current directory when it holds any of the five already (an
//     installation in the DOS manner keeps working);
//   - else $XDG_DATA_HOME/talvorex ($HOME/.local/share/talvorex when that is
//     unset, empty or not absolute).
// The choice is made at the first call and kept for the run; it is made
// again only when one of those three variables has changed (tests).
//
// The path of the program's own file `name`: the bare name when the folder
// is the current directory. Nothing is created.
std::string ImArbeitsordner(std::string_view name);
// The folder itself ("." for the current directory).
std::string Arbeitsordner();
// Makes the folder, and the folders above it that are missing, readable by
// the user alone (mode 0700), as a writer needs it before its first file.
// False, with the reason, when it cannot be made.
bool ArbeitsordnerAnlegen(std::string* grund = nullptr);

// The program's own path (argv[0] resolved), set at start.
void SetzeProgrammPfad(const std::string& pfad);
const std::string& ProgrammPfad();

// --- Memory -------------------------------------------------------------
// A budget that stands in for the free heap: FreierSpeicher() is the budget
// less what has been taken. The editor counts its lines against it.
void SetzeSpeicherBudget(uint64_t bytes);
uint64_t FreierSpeicher();
void SpeicherNehmen(uint64_t bytes);
void SpeicherGeben(uint64_t bytes);

// --- Run-time error -----------------------------------------------------
// Ends the program through the run-time error report (number as exit code).
// The toolbox installs the handler that shows the report box; without one
// the report goes to standard error.
[[noreturn]] void Laufzeitfehler(int nummer, std::string_view art = {});
using Fehlerbericht = std::function<void(int nummer, std::string_view art)>;
void SetzeFehlerbericht(Fehlerbericht bericht);

}  // namespace dos
