// The command line: options, the command-line modes and the speech set-up
// they share with start-up.
//
// A mode is one option that does a job and ends the program (--say-phonemes
// and the others in Befehlszeile's table of modes). Without a mode the
// full-screen program runs, on the file named by the one positional
// argument.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/pc/pc.h"

namespace app {

// The speech settings of SETUP.DAT.
struct SetupWerte {
  uint16_t Abspielrate = 12000;
  uint16_t LptPort = pc::kLpt1;
  bool ExternerLautsprecher = false;
  bool SoundBlasterAn = false;
};

enum class SetupStatus { kGelesen, kBereichsfehler };

// Reads the eight lines of SETUP.DAT (CR LF or LF ends a line; missing lines
// are empty). Lines 1, 3, 5, 7 are ignored; 2 and 4 are decimal numbers
// (leading blanks allowed, anything else that is not a number gives 0); 6 and
// 8 are on when they are exactly "EIN". A number outside 0..65535 is a range
// error; *zeile then names its line.
SetupStatus ZerlegeSetup(std::string_view inhalt, SetupWerte* werte, int* zeile = nullptr);

// What start-up does with SETUP.DAT and LSTPEGEL.DAT of the working folder
// (dos::ImArbeitsordner), without the menus: rate, port and device flags into the sound
// module (SoundBlaster wins over the parallel port, with DSP command 0xD1, or
// 0xD3 when it is off), and the saved copy of the bank over the one from
// TALVOREX.DAT. A missing file changes nothing; nothing is written. A range
// error or a read error in SETUP.DAT ends the program with a run-time error.
void LadeSprachEinstellungen();
// Why the last LadeSprachEinstellungen passed over LSTPEGEL.DAT (too short,
// one value throughout, not the recorded bank at any volume); empty when it
// was loaded or not there.
const std::string& PegelbankMeldung();

// The full-screen program: the file named on the command line (as the
// system spells it; may be empty), and whether sound goes to the sound device (false
// when --wav set a WAV file as the sink). Returns the exit code.
using Vollbildprogramm = int (*)(const std::string& datei, bool geraet_oeffnen);

// Runs the command line and returns the exit code: 0 done, 2 bad input (one
// line on standard error; an output that would replace the file being read
// is bad input too). Without a mode it runs vollbild, with the trace
// and the WAV file of --trace and --wav open for the whole run; without
// vollbild it prints its help.
int Befehlszeile(int argc, char** argv, Vollbildprogramm vollbild = nullptr);

// Whether the run Befehlszeile returned from was a command-line mode that
// spoke into a WAV file and has completed, flushed and closed everything it
// wrote (SpracheBeenden), reporting what failed. What an ordinary exit then
// still does (destructors, exit handlers, unloading the libraries) is freeing
// what the system frees at once when the process ends.
bool NurNochBeenden();

}  // namespace app
