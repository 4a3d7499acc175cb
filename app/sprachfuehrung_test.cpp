// The program's self-voicing mode: how it is switched on and remembered, its
// keys, and what the whole program says from start-up on.
#include "app/sprachfuehrung.h"

#include <cstdlib>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/programm.h"
#include "platform/audio/abbruch.h"
#include "platform/cp437/cp437.h"
#include "platform/pc/pc.h"
#include "platform/screen/bildschirm.h"
#include "platform/sprachfuehrung/sprachfuehrung.h"
#include "platform/spur/spur.h"
#include "platform/testing/aufnahme.h"
#include "platform/testing/kopflos.h"
#include "platform/testing/ordnerdateien.h"
#include "toolbox/ereignis.h"

namespace app {
namespace {

TEST(SprechDatei, FourLinesAndWhatAnyOtherContentMeans) {
  struct Fall {
    const char* inhalt;
    SprechEinstellung erwartet;
  };
  const Fall faelle[] = {
      {"SPRACHFUEHRUNG:\r\nEIN\r\nECHO:\r\nAUS\r\n", {true, false}},
      {"SPRACHFUEHRUNG:\r\nAUS\r\nECHO:\r\nEIN\r\n", {false, true}},
      {"SPRACHFUEHRUNG:\nEIN\n", {true, true}},       // LF ends, missing lines
      {"SPRACHFUEHRUNG:\r\nein\r\n", {false, true}},  // exactly EIN, as in SETUP.DAT
      {"", {false, true}},
  };
  for (const Fall& f : faelle) {
    EXPECT_EQ(ZerlegeSprechDatei(f.inhalt), f.erwartet) << f.inhalt;
  }
  for (const SprechEinstellung e :
       {SprechEinstellung{true, false}, SprechEinstellung{false, true}}) {
    EXPECT_EQ(ZerlegeSprechDatei(SprechDateiText(e)), e);
  }
  EXPECT_EQ(SprechDateiText({true, true}), "SPRACHFUEHRUNG:\r\nEIN\r\nECHO:\r\nEIN\r\n");
}

class SprechmodusTest : public ::testing::Test, protected pruefung::Ordnerdateien {
 protected:
  void SetUp() override {
    OrdnerBetreten("talvorex_sprechmodus");
    setenv("XDG_CONFIG_HOME", ordner_.c_str(), 1);
    unsetenv("TALVOREX_SPRECHEND");
    tasten::TastaturZuruecksetzen();
    bild::BildZuruecksetzen();
    pc::Einschalten();
    aufnahme::NimmAuf();
    spur::Mitschneiden(&spur_);
  }
  void TearDown() override {
    SprachfuehrungSchalten(false);
    unsetenv("TALVOREX_SPRECHEND");
    spur::Mitschneiden(nullptr);
    OrdnerVerlassen();
  }
  // The words spoken since the trace was last cleared, one text.
  std::string Gesprochen() {
    std::istringstream zeilen(spur_);
    std::string zeile, alle;
    while (std::getline(zeilen, zeile)) {
      if (zeile.rfind("word \"", 0) != 0) continue;
      alle += (alle.empty() ? "" : " ") + zeile.substr(6, zeile.size() - 7);
    }
    spur_.clear();
    return alle;
  }
  std::string spur_;
};

// The option wins, then TALVOREX_SPRECHEND, then what the file remembers.
TEST_F(SprechmodusTest, OptionThenEnvironmentThenTheFile) {
  EXPECT_FALSE(SprechmodusBeimStart(false)) << "nothing asks for it";
  Datei(kSprechDatei, SprechDateiText({true, true}));
  EXPECT_TRUE(SprechmodusBeimStart(false));
  setenv("TALVOREX_SPRECHEND", "0", 1);
  EXPECT_FALSE(SprechmodusBeimStart(false));
  EXPECT_TRUE(SprechmodusBeimStart(true));
  Datei(kSprechDatei, SprechDateiText({false, true}));
  setenv("TALVOREX_SPRECHEND", "1", 1);
  EXPECT_TRUE(SprechmodusBeimStart(false));
}

// Switching on sets the speaker and the check that stops speech at once;
// switching off takes both away.
TEST_F(SprechmodusTest, SwitchingSetsTheSpeakerAndTheStop) {
  SprachfuehrungSchalten(true, false);
  EXPECT_TRUE(sprachfuehrung::An());
  EXPECT_FALSE(sprachfuehrung::EchoAn());
  EXPECT_TRUE(audio::AbbruchpruefungGesetzt());
  sprachfuehrung::Sage(";x");
  EXPECT_EQ(Gesprochen(), "semi kolonn x") << "a comment line is a line of the text too";
  SprachfuehrungSchalten(false);
  EXPECT_FALSE(sprachfuehrung::An());
  EXPECT_FALSE(audio::AbbruchpruefungGesetzt());
}

// The whole program in the mode (the trace in UTF-8): the title and where
// the user is at start, the menus as they open; the mode key says so and
// is remembered, and the echo key means nothing while the mode is off.
TEST_F(SprechmodusTest, TheProgramSpeaksFromStartUpAndTheKeyIsRemembered) {
  SprachfuehrungSchalten(true);
  // Scripted keys come faster than any user: they would cut every word.
  audio::SetzeAbbruchpruefung(nullptr);
  kopflos::Kopflos kf;
  kf.Taste('x')
      .Erweitert(tasten::scan::F10)
      .Erweitert(tasten::scan::Runter)
      .Taste(toolbox::taste::Esc)
      .Programm(tasten::Programmtaste::Ort)
      .Programm(tasten::Programmtaste::Sprachfuehrung)
      .Programm(tasten::Programmtaste::Echo)
      .Erweitert(tasten::scan::F10)
      .Taste(toolbox::taste::Esc)
      .Erweitert(tasten::scan::AltX);
  ASSERT_EQ(Programmstart("", false), -1);
  EXPECT_EQ(Gesprochen(),
            "talworex, version vier punkt null eins es. das sprach aus gabe süstem für aski text "
            "dateien. menü");
  EXPECT_EQ(Hauptschleife(), 0);
  EXPECT_EQ(Gesprochen(),
            "datei neu menü. alt oder ef 10 öffnet die menüs. sprach führung aus prohgram "
            "ist be endet");
  EXPECT_EQ(Lies(kSprechDatei), SprechDateiText({false, true}));
  EXPECT_FALSE(audio::AbbruchpruefungGesetzt());
}

}  // namespace
}  // namespace app
