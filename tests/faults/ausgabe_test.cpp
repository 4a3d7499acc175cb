// The command-line modes writing their outputs (the WAV file, the trace,
// standard output) onto a disk that is full: the program ends by itself and,
// once the fault below is mended, says so and does not report success.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>
#include <sys/wait.h>

#include "tests/faults/ordner.h"

namespace faults {
namespace {

struct Fall {
  const char* name;
  std::string argumente;  // after the program, for sh; $D is the full folder
  bool platte;            // needs the small filesystem (else /dev/full does it)
  const char* ausgabe;    // what the message must name
};

const Fall kFaelle[] = {
    // The header fits, the samples do not.
    {"wav", "--say \"hallo welt das ist ein satz der nicht passt\" --wav \"$D/ton.wav\"", true,
     "ton.wav"},
    {"trace", "--say \"hallo welt\" --wav \"$D/../ton.wav\" --trace /dev/full", false, "trace"},
    {"trace to standard output",
     "--say \"hallo welt\" --wav \"$D/../ton.wav\" --trace - >/dev/full", false, "Standardausgabe"},
    {"phonemes", "--phonemes hallo welt >/dev/full", false, "Standardausgabe"},
    // The program's own bytes as words: more lines than one piece of output.
    {"phonemes from a file", "--phonemes-datei '" TALVOREX_PROGRAMM "' >/dev/full", false,
     "Standardausgabe"},
    {"wav to standard output", "--say \"hallo welt\" --wav - >/dev/full", false, "WAV-Strom"},
};

struct Ergebnis {
  bool von_selbst = false;  // ended with an exit code, not by a signal
  int code = -1;
  std::string meldung;
};

// Runs the case with its outputs in a 16 KB filesystem; false when the
// machine does not allow mounting one.
bool Laufen(const Fall& f, Ordner& ordner, Ergebnis* e) {
  const fs::path voll = ordner.Pfad() / "voll";
  fs::create_directories(voll);
  if (f.platte) {
    const std::string optionen = "size=16k";
    if (::mount("tmpfs", voll.c_str(), "tmpfs", 0, optionen.c_str()) != 0) return false;
  }
  const std::string meldung = (ordner.Pfad() / "meldung.txt").string();
  const std::string befehl = "D='" + voll.string() + "'; \"" + TALVOREX_PROGRAMM + "\" " +
                             f.argumente + " 2>'" + meldung + "'";
  const int status = std::system(befehl.c_str());
  if (f.platte) ::umount2(voll.c_str(), MNT_DETACH);
  e->von_selbst = WIFEXITED(status);
  e->code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  e->meldung = Lies(meldung);
  return true;
}

TEST(FaultsAusgabe, FullOutputEndsTheProgramByItself) {
  for (const Fall& f : kFaelle) {
    SCOPED_TRACE(f.name);
    Ordner ordner;
    Ergebnis e;
    if (!Laufen(f, ordner, &e)) {
      std::printf("skipped %s: this machine does not allow mounting a small tmpfs\n", f.name);
      continue;
    }
    EXPECT_TRUE(e.von_selbst);
    EXPECT_NE(e.code, 127) << "the program did not run";
  }
}

// A WAV file, trace or standard output cut off by a full disk is no success:
// one line on standard error names the output, and the exit code is not 0.
TEST(FaultsAusgabe, FullOutputIsReportedAndNotASuccess) {
  for (const Fall& f : kFaelle) {
    SCOPED_TRACE(f.name);
    Ordner ordner;
    Ergebnis e;
    if (!Laufen(f, ordner, &e)) continue;
    EXPECT_TRUE(e.von_selbst);
    EXPECT_NE(e.code, 0);
    EXPECT_NE(e.meldung.find(f.ausgabe), std::string::npos) << e.meldung;
  }
}

}  // namespace
}  // namespace faults
