// What the toolbox's screens say in the self-voicing mode: headless, with
// the speaker replaced by a list of what was said.
#include "toolbox/ansage.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/cp437/cp437.h"
#include "platform/dos/dos.h"
#include "platform/keyboard/tastatur.h"
#include "platform/screen/bildschirm.h"
#include "platform/sprachfuehrung/sprachfuehrung.h"
#include "platform/testing/kopflos.h"
#include "toolbox/bild.h"
#include "toolbox/dialoge.h"
#include "toolbox/ereignis.h"
#include "toolbox/menue.h"

namespace toolbox {
namespace {

namespace fs = std::filesystem;
using Gesagt = std::vector<std::string>;

std::string Cp(const char* utf8) { return cp437::AusUtf8(utf8); }

// Needs no screen: each case gives one item and the exact words expected for it, and the case name
// shows in a failure.
TEST(MnuPunktAnsage, TextKeyCheckMarkAndWhetherItCanBeChosen) {
  struct Fall {
    const char* name;
    MnuPunkt punkt;
    const char* gesagt;  // UTF-8
  };
  // Builds an item with the fields MnuPunktAnsage reads; the texts are turned from UTF-8 into code
  // page 437, since the announcements are made in it.
  auto P = [](const char* titel, bool marker = false, bool gesperrt = false,
              const char* sprechtext = "", bool markierbar = false) {
    MnuPunkt p;
    p.titel = cp437::AusUtf8(titel);
    p.marker = marker;
    p.gesperrt = gesperrt;
    p.sprechtext = cp437::AusUtf8(sprechtext);
    p.markierbar = markierbar;
    return p;
  };
  // In the first case the mark goes, the first run of two blanks splits "Laden..." from "F3", the
  // dots are dropped and the key name is added: "Laden, ef 3". "LPT#1 (Adr.378hex)" has single
  // blanks only, so it has no key, and its inner dot stays because dots are cut at the end alone.
  const Fall faelle[] = {
      {"the key column", P("#Laden...              F3"), "Laden, ef 3"},
      {"an Alt key", P("E#nde des Programms         Alt+X"), "Ende des Programms, alt iks"},
      {"no key column", P("LPT#1 (Adr.378hex)"), "LPT1 (Adr.378hex)"},
      {"its spoken text", P("#Speichern             F2", false, false, "schpeichern"),
       "schpeichern, ef 2"},
      {"a check mark shown", P("#Schatten ein", true), "Schatten ein, ein"},
      {"a mark it can take", P("#Schatten ein", false, false, "schatten", true), "schatten, aus"},
      {"cannot be chosen", P("#Neu", false, true), "Neu, nicht verfügbar"},
  };
  for (const Fall& f : faelle) {
    EXPECT_EQ(MnuPunktAnsage(f.punkt), Cp(f.gesagt)) << f.name;
  }
}

class AnsageTest : public ::testing::Test {
 protected:
  // The order counts: the mode is set up before its speaker is replaced by functions that write to
  // gesagt_. These hold a pointer to the fixture and must not be called once it is gone.
  void SetUp() override {
    bild::Bild().monochrom = false;
    bild::BildZuruecksetzen();
    tasten::TastaturZuruecksetzen();
    dos::VirtuelleUhr(true);
    dos::SetzeSpeicherBudget(16u * 1024 * 1024);
    ToolboxEinrichten();
    sprachfuehrung::SprachfuehrungEinrichten();
    auto& sf = sprachfuehrung::Sprachfuehrung();
    sf.an = true;
    sf.sprecher.zeile = [this](std::string_view t) { gesagt_.emplace_back(t); };
    sf.sprecher.zeichen = [this](uint8_t c) {
      // The angle brackets tell a single echoed character from a whole line in the same list.
      gesagt_.push_back("<" + std::string(1, char(c)) + ">");
    };
    tasten::SetzeProgrammtasten([](tasten::Programmtaste t) {
      if (t == tasten::Programmtaste::Ort) sprachfuehrung::SageOrt();
    });
    // Starts with a hidden cursor, so a test can tell whether a menu or dialog showed one and hid
    // it again.
    CursorAus();
  }
  void TearDown() override {
    tasten::SetzeProgrammtasten(nullptr);
    sprachfuehrung::SprachfuehrungEinrichten();
  }

  // Two menus for the cases that matter: a separator, an item that can take a mark (104), a locked
  // one (201) and a title with no spoken text (200). ASSERT_TRUE leaves this helper only, not the
  // test that called it.
  void MenuesEinrichten() {
    ASSERT_TRUE(MnuEinrichten(0, MnuDefinition({{100, "#Datei", " Dateien"},
                                                {101, "#Neu", " Neuer Text"},
                                                {102, "#Laden...   F3", " Eine Datei laden"},
                                                {kMnuTrenner, "", ""},
                                                {104, "#Schatten ein", " Schatten"}})));
    ASSERT_TRUE(MnuEinrichten(
        0, MnuDefinition({{200, "#Optionen", " Optionen"}, {201, "#Maus", " Maus einstellen"}})));
    MnuSprechtext(100, "datei");
    MnuSprechtext(104, "schatten", true);
    MnuSperren(201, true);
    MnuAktivieren(0);
  }

  // The cursor, and the text from it on, as the screen shows them.
  struct Cursor {
    int spalte, zeile;
    bild::CursorForm form;
    std::string dort;
  };
  static Cursor Jetzt() {
    return {bild::WoSpalte(), bild::WoZeile(), bild::Bild().form,
            kopflos::TextBei(bild::WoSpalte(), bild::WoZeile(), 6)};
  }

  Gesagt gesagt_;
};

// A menu says its title when it opens and each item the highlight reaches;
// Ctrl+Alt+W says the help line; the cursor stands on the highlighted item
// and is put back when the menus close.
TEST_F(AnsageTest, MenusSayTitleAndItemsAndTheCursorFollows) {
  // The keys are queued first and used up by MnuEreignis. Alt+D gives "datei" and "Neu", Down the
  // second item, the next Down passes over the separator to "schatten, aus", the program key says
  // the help line, and Right gives "Optionen" and its locked item. Esc ends the menu without a
  // choice, so the event is Kein.
  MenuesEinrichten();
  bild::GeheZu(5, 9);
  std::vector<Cursor> unterwegs;
  kopflos::Kopflos kf;
  auto merken = [&] { unterwegs.push_back(Jetzt()); };
  kf.Erweitert(32 /* Alt+D */).Dann(merken);
  kf.Erweitert(tasten::scan::Runter).Dann(merken);
  kf.Erweitert(tasten::scan::Runter).Programm(tasten::Programmtaste::Ort);
  kf.Erweitert(tasten::scan::Rechts).Taste(27);
  Ereignis e;
  MnuEreignis(e);
  EXPECT_EQ(e.art, evt::Kein);
  EXPECT_EQ(gesagt_, (Gesagt{"datei", "Neu", "Laden, ef 3", "schatten, aus", " Schatten",
                             "Optionen", Cp("Maus, nicht verfügbar")}));
  ASSERT_EQ(unterwegs.size(), 2u);
  // The menu box stands at column 2, its items from row 3, text at column 4.
  EXPECT_EQ(unterwegs[0].spalte, 4);
  EXPECT_EQ(unterwegs[0].zeile, 3);
  EXPECT_EQ(unterwegs[0].form, bild::CursorForm::Unterstrich);
  EXPECT_EQ(unterwegs[1].zeile, 4);
  // Back at the place and in the hidden form from before the menu.
  const Cursor danach = Jetzt();
  EXPECT_EQ(danach.spalte, 5);
  EXPECT_EQ(danach.zeile, 9);
  EXPECT_EQ(danach.form, bild::CursorForm::Aus);
}

TEST_F(AnsageTest, WithTheModeOffMenusAreSilentAndTheCursorStays) {
  MenuesEinrichten();
  // Switched off after the menus are built, so the same menus are shown and merely not spoken.
  sprachfuehrung::Sprachfuehrung().an = false;
  bild::GeheZu(5, 9);
  std::vector<Cursor> unterwegs;
  kopflos::Kopflos kf;
  kf.Erweitert(32 /* Alt+D */).Dann([&] { unterwegs.push_back(Jetzt()); }).Taste(27);
  Ereignis e;
  MnuEreignis(e);
  EXPECT_TRUE(gesagt_.empty());
  ASSERT_EQ(unterwegs.size(), 1u);
  EXPECT_EQ(unterwegs[0].spalte, 5);
  EXPECT_EQ(unterwegs[0].form, bild::CursorForm::Aus);
}

// Message boxes and questions are read out whole, with the answers they
// take; the cursor stands on the button meanwhile.
TEST_F(AnsageTest, MessageBoxesAndQuestionsAreReadWithTheirAnswers) {
  std::vector<Cursor> unterwegs;
  {
    kopflos::Kopflos kf;
    kf.Dann([&] { unterwegs.push_back(Jetzt()); }).Taste(13);
    // The two carriage returns make an empty line on the screen, but the spoken text joins the
    // parts with a single blank.
    EXPECT_EQ(DlgMeldung(" Es ist ein Fehler aufgetreten.\r\r Nochmals.", 1), 1);
  }
  {
    kopflos::Kopflos kf;
    kf.Taste('j');
    EXPECT_EQ(DlgJaNein(" Soll sie\r ersetzt werden?"), 1);
  }
  EXPECT_EQ(gesagt_, (Gesagt{"fehler. Es ist ein Fehler aufgetreten. Nochmals. weiter mit eingabe.",
                             Cp("frage. Soll sie ersetzt werden? jott für ja, enn für nein.")}));
  ASSERT_EQ(unterwegs.size(), 1u);
  EXPECT_EQ(unterwegs[0].dort, "<─┘=Ei") << "on the button";
  EXPECT_EQ(unterwegs[0].form, bild::CursorForm::Unterstrich);
}

// The load dialog: its title, the name line with its text, then the list
// entry under the highlight as it moves (folders said as such); the cursor
// on the highlighted entry. Typed characters are echoed while the echo is on.
TEST_F(AnsageTest, TheLoadDialogSaysTheFocusAndTheEntryUnderTheHighlight) {
  // The process number keeps test runs at the same time out of each other's folder.
  const fs::path ordner = fs::temp_directory_path() / ("ansage_test_" + std::to_string(getpid()));
  fs::remove_all(ordner);
  fs::create_directories(ordner / "unter");
  std::ofstream(ordner / "a.txt") << "a";
  std::ofstream(ordner / "b.txt") << "b";
  std::string maske = (ordner / "*.txt").string();
  std::vector<Cursor> unterwegs;
  {
    kopflos::Kopflos kf;
    // The x replaces the marked pattern. The first Down only moves the focus to entry 0, a.txt;
    // the next three reach b.txt, ".." and the folder, since files are listed before folders. Esc
    // then ends the dialog with 0.
    kf.Taste('x');
    kf.Erweitert(tasten::scan::Runter).Dann([&] { unterwegs.push_back(Jetzt()); });
    kf.Erweitert(tasten::scan::Runter).Erweitert(tasten::scan::Runter);
    kf.Erweitert(tasten::scan::Runter).Taste(27);
    EXPECT_EQ(DlgDateiLaden(maske), 0);
  }
  fs::remove_all(ordner);
  EXPECT_EQ(gesagt_, (Gesagt{"datei laden", "name, *.txt", "<x>", "a.txt", "b.txt",
                             Cp("übergeordneter ordner"), "ordner unter"}));
  ASSERT_EQ(unterwegs.size(), 1u);
  // Six cells from the row's start: the leading blank belongs to the drawn entry.
  EXPECT_EQ(unterwegs[0].dort, " a.txt");
}

// The dialogs without a field: their title, then the entry or value under
// the highlight, again whenever it changes.
TEST_F(AnsageTest, ChoiceDialogsSayTheHighlightedEntryOrValue) {
  struct Fall {
    const char* name;
    std::function<int()> dialog;
    std::vector<uint16_t> tasten;
    Gesagt gesagt;
  };
  int palette = 0;
  const Fall faelle[] = {
      {"palette",
       [&] { return DlgFarbpalette(palette); },
       {taste::Runter},
       {"farb palette", "Standard", "Blau"}},
      {"mouse speed",
       [] { return DlgMaussteuerung(); },
       {taste::Rechts},
       {"maus schteuerung", "geschwindigkeit 50", "geschwindigkeit 55"}},
      {"warning tone",
       [] { return DlgWarnton(); },
       {taste::Runter, taste::Rechts},
       {"warn ton", "frequentz 1000 herz", "dauer 200 milli sekunden", "dauer 250 milli sekunden"}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    gesagt_.clear();
    // Run again for every case; the values expected at the start, such as 50 or 1000 herz, are
    // those it leaves.
    ToolboxEinrichten();
    kopflos::Kopflos kf;
    for (uint16_t t : f.tasten) {
      // Codes from taste::Erw up are extended keys; taking Erw off leaves the scan code that
      // Erweitert expects.
      if (t >= taste::Erw) {
        kf.Erweitert(static_cast<uint8_t>(t - taste::Erw));
      } else {
        kf.Taste(static_cast<uint8_t>(t));
      }
    }
    kf.Taste(27);
    EXPECT_EQ(f.dialog(), 0);
    EXPECT_EQ(gesagt_, f.gesagt);
  }
}

TEST_F(AnsageTest, TheEchoOfTypedCharactersCanBeSwitchedOff) {
  sprachfuehrung::Sprachfuehrung().echo = false;
  std::string name = "ALT.TXT";
  kopflos::Kopflos kf;
  // "ab" replaces the marked name and leaves the cursor behind the b; Left moves it onto the b,
  // which is said although the echo is off.
  kf.Text("ab").Erweitert(tasten::scan::Links).Taste(27);
  EXPECT_EQ(DlgSpeichernUnter(name, 20), 0);
  EXPECT_EQ(gesagt_, (Gesagt{"schpeichern unter. dateiname, ALT.TXT", "<b>"}))
      << "no echo; the character Left moves onto is said";
}

}  // namespace
}  // namespace toolbox
