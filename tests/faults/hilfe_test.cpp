// The full-screen program with its help files missing or broken: F1 and
// Alt+F1 tell the user in a message box, and the program goes on to a
// regular end.
#include "help/hilfe.h"

#include <string>

#include <gtest/gtest.h>

#include "app/programm.h"
#include "platform/pc/pc.h"
#include "platform/testing/aufnahme.h"
#include "platform/testing/kopflos.h"
#include "tests/faults/ordner.h"
#include "toolbox/ereignis.h"

namespace faults {
namespace {

std::string Bildschirm() {
  std::string s;
  for (int z = 1; z <= 25; ++z) s += kopflos::ZeileUtf8(z) + "\n";
  return s;
}

TEST(FaultsHilfedatei, MissingOrBrokenHelpIsToldAndTheProgramGoesOn) {
  struct Fall {
    const char* name;
    const char* basis;  // the name the help files are looked for under
    const char* hlp;    // bytes of a help file in the current directory, nullptr: none
    const char* idx;
    uint8_t taste;  // F1 (its help menu's first item then chosen) or Alt+F1
    const char* meldung;
  };
  const Fall faelle[] = {
      {"no help file", "FEHLT", nullptr, nullptr, 59,
       "Die Hilfedatei FEHLT.HLP wurde nicht gefunden."},
      {"no index file", "FEHLT", nullptr, nullptr, 104,
       "Die Hilfedatei FEHLT.IDX wurde nicht gefunden."},
      {"empty help file", "KAPUTT", "", "", 59, "Lesefehler in der Hilfe-Datenbank"},
      {"short index file", "KAPUTT", "", "xyz", 104, "Fehler beim Konvertieren des Hilfe-Index."},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    Ordner ordner;
    setenv("XDG_CONFIG_HOME", ordner.Pfad().c_str(), 1);
    if (f.hlp) Schreibe(std::string(f.basis) + ".HLP", f.hlp);
    if (f.idx) Schreibe(std::string(f.basis) + ".IDX", f.idx);
    pc::Einschalten();
    aufnahme::NimmAuf();
    kopflos::Kopflos kf;
    kf.Taste('x');
    ASSERT_EQ(app::Programmstart("", false), -1);
    hilfe::HlpDateiname(f.basis);

    std::string box;
    kf.Erweitert(f.taste);
    if (f.taste == 59) kf.Taste(13);
    kf.Dann([&] { box = Bildschirm(); });
    kf.Taste(27).Taste(27).Erweitert(45);
    EXPECT_EQ(app::Hauptschleife(), 0);
    EXPECT_NE(box.find(f.meldung), std::string::npos) << box;
    EXPECT_TRUE(app::Shell().beendet);
    EXPECT_TRUE(fs::exists("SETUP.DAT"));
  }
}

}  // namespace
}  // namespace faults
