// Headless tests of the toolbox: input is scripted through the headless front
// end, results are read back from the cells of the screen.
#include "toolbox/toolbox.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "help/hilfe.h"
#include "platform/cp437/cp437.h"
#include "platform/dos/dateien.h"
#include "platform/dos/dos.h"
#include "platform/keyboard/tastatur.h"
#include "platform/screen/bildschirm.h"
#include "platform/spur/spur.h"
#include "platform/testing/kopflos.h"
#include "sound/wort.h"
#include "toolbox/bild.h"
#include "toolbox/dialoge.h"
#include "toolbox/eingabezeile.h"
#include "toolbox/ereignis.h"
#include "toolbox/farben.h"
#include "toolbox/fenster.h"
#include "toolbox/konfiguration.h"
#include "toolbox/laufzeitfehler.h"
#include "toolbox/menue.h"

namespace toolbox {
namespace {

namespace fs = std::filesystem;
using tasten::MausArt;
using tasten::MausTaste;

// A key in toolbox coding as a script step.
kopflos::Kopflos& K(kopflos::Kopflos& kf, uint16_t code) {
  // Codes from taste::Erw upward are extended keys: the offset is taken off and the remaining scan
  // code goes to Erweitert, so F2, which is 316, is fed as 316 - 256 = 60. Lower codes go in as
  // plain characters. The script object is returned so that calls nest; the innermost call is
  // queued first, as in K(K(k, F10), Enter), which presses F10 and then Enter.
  return code >= taste::Erw ? kf.Erweitert(static_cast<uint8_t>(code - taste::Erw))
                            : kf.Taste(static_cast<uint8_t>(code));
}

// Scan codes 32 and 24 belong to the D and O keys, the hot letters of "#Datei" and "#Optionen".
// These constants stop matching the menus if MenuesEinrichten gets other hot letters.
constexpr uint16_t kAltD = taste::Erw + 32, kAltO = taste::Erw + 24;

// The first row whose text holds the UTF-8 text, or 0.
int FindeZeile(std::string_view text) {
  // Rows count from 1, which leaves 0 free to mean "not found"; callers check for it before they
  // look at neighbouring rows such as z + 1. The search goes from the top, so a text that stands
  // in two rows gives the upper one, and a text broken over two rows is not found.
  for (int z = 1; z <= bild::kZeilen; ++z) {
    if (kopflos::ZeileUtf8(z).find(text) != std::string::npos) return z;
  }
  return 0;
}

// The column where a code page 437 text begins in a row, or 0.
int FindeSpalte(int zeile, std::string_view text) {
  // The search runs over the code page 437 text because that has one byte per cell, so byte
  // position plus 1 is the column. In the UTF-8 form a frame character takes three bytes and would
  // push the result to the right. The caller therefore has to pass umlauts and frame characters as
  // code page 437 bytes, as with "\xC9".
  const auto pos = bild::ZeilenText(zeile).find(text);
  return pos == std::string_view::npos ? 0 : static_cast<int>(pos) + 1;
}

// The whole screen as UTF-8, with a line end after each row so that a search cannot match across
// two rows. Scripts use it to keep a picture of a dialog that is gone by the time the call
// returns, and the assertions print it when they fail.
std::string Alles() {
  std::string s;
  for (int z = 1; z <= bild::kZeilen; ++z) s += kopflos::ZeileUtf8(z) + "\n";
  return s;
}

// The screen, the keyboard queue, the memory budget and the settings are global, so SetUp puts
// each of them into a known state. Tests that loop over cases and need a fresh screen and fresh
// menus call SetUp again inside the loop.
class ToolboxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Has to come before ToolboxEinrichten: the setup picks the palette by this flag, and with a
    // flag left over from a monochrome test the colour tests would run in kMonoPalette.
    bild::Bild().monochrom = false;
    bild::BildZuruecksetzen();
    tasten::TastaturZuruecksetzen();
    // With the virtual clock, time moves when a test moves it, which makes tick counts exact;
    // EreignisArten depends on that.
    dos::VirtuelleUhr(true);
    // Large enough for the windows the tests open. Tests of the failure paths shrink it to a few
    // bytes and don't set it back, so this line is also what restores it for the next test.
    dos::SetzeSpeicherBudget(16u * 1024 * 1024);
    ToolboxEinrichten();
    SetzeFeldsprecher(sound::SprichPhoneme);
    // Process number and test name keep parallel runs and different tests out of each other's
    // files. An aborted run may have left a directory of the same name, hence the removal before
    // it is created.
    ordner_ = fs::temp_directory_path() /
              ("toolbox_test_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(ordner_);
    fs::create_directories(ordner_);
    // Keeps KfgLaden and KfgSichern away from the user's own settings. It follows
    // ToolboxEinrichten, and the settings tests that run the setup a second time set the path
    // again afterwards as well.
    KfgPfadSetzen((ordner_ / "toolbox.cfg").string());
    spur::Mitschneiden(&spur_);
    // The main screen: background blotches, a status line.
    for (int z = 2; z <= 24; ++z) BldFuellen(1, z, 80, 0xB2, 0x71);
    BldFuellen(1, 25, 80, ' ', 0x30);
    // The text starts in column 2, so row 25 reads with a leading blank, and the comparisons
    // further down include that blank. \x81 is ü in code page 437.
    BldText(2, 25, "Alt oder F10 = Men\x81");
  }
  void TearDown() override {
    // The recorder holds a pointer to spur_, a member of this fixture, so it has to be detached
    // before the fixture is destroyed.
    spur::Mitschneiden(nullptr);
    fs::remove_all(ordner_);
  }

  // Builds the three menus that the menu tests share. The first record of each definition is the
  // title in the bar, the others are its items, and # stands before the hot letter. An ASSERT that
  // fails here leaves this helper but not the calling test.
  void MenuesEinrichten() {
    // Installed out of order: the bar sorts by code.
    ASSERT_TRUE(MnuEinrichten(0, MnuDefinition({{200, "#Optionen", " Optionen"},
                                                {201, "#Maus", " Maus einstellen"},
                                                {202, "#Farben", " Farben w\x84hlen"}})));
    // The help line of "Laden" is split into two literals because a hex escape takes in every hex
    // digit that follows: "\x84dt" would be read as the escape \x84d. In "w\x84hlen" above, h is
    // no hex digit, so no split is needed.
    ASSERT_TRUE(MnuEinrichten(0, MnuDefinition({{100, "#Datei", " Dateien"},
                                                {101, "#Neu", " Neuer Text"},
                                                {102, "#Laden...   F3",
                                                 " L\x84"
                                                 "dt eine Datei"},
                                                {kMnuTrenner, "", ""},
                                                {104, "#Schatten ein", " Schatten"}})));
    ASSERT_TRUE(MnuEinrichten(
        0, MnuDefinition({{kMnuHilfe, "F1=#Hilfe", " Hilfe"}, {32001, "#Index", " Hilfeindex"}})));
    // The options are set before MnuAktivieren puts the bar on the screen. F1Hilfemenue is what
    // makes F1 open the help menu: a test below switches it off, leaves F1Kontexthilfe on, and
    // gets F1 back as an ordinary key.
    MnuOptionen(0, MnuOption::Schatten, 1);
    MnuOptionen(0, MnuOption::F1Hilfemenue, 1);
    MnuOptionen(0, MnuOption::F1Kontexthilfe, 1);
    MnuAktivieren(0);
  }

  // Returns a copy of characters and attributes together, so comparing two of them also finds a
  // cell whose text was put back in the wrong colour.
  std::vector<bild::Zelle> Zellen() {
    return {bild::Bild().zellen.begin(), bild::Bild().zellen.end()};
  }

  // Set in SetUp and removed with its contents in TearDown.
  fs::path ordner_;
  // Grows while a test runs, as tones and spoken phonemes are appended as text. A test that
  // expects an exact trace after an earlier sound has to clear it first.
  std::string spur_;
};

// --- Menu definitions -------------------------------------------------------

TEST_F(ToolboxTest, MenueSaetzeHabenDasFesteFormat) {
  // A record holds the code in two bytes, the title as a length byte at 2 with its text from 3,
  // and the help line as a length byte at 43 with its text from 44. The third entry is too long in
  // both texts on purpose: 50 and 90 characters against limits of 40 and 80.
  const auto d = MnuDefinition({{100, "#Datei", " Hilfe"},
                                {kMnuTrenner, "", ""},
                                {101, std::string(50, 'x'), std::string(90, 'y')}});
  ASSERT_EQ(d.size(), 4u * kMnuSatz);  // the end record is added
  EXPECT_EQ(d[0], 100);
  EXPECT_EQ(d[1], 0);
  EXPECT_EQ(d[2], 6);
  EXPECT_EQ(std::string(d.begin() + 3, d.begin() + 9), "#Datei");
  EXPECT_EQ(d[43], 6);
  EXPECT_EQ(std::string(d.begin() + 44, d.begin() + 50), " Hilfe");
  // kMnuTrenner is -2, which is FFFE in 16 bits and is stored low byte first as FE FF.
  EXPECT_EQ(d[kMnuSatz], 0xFE);  // -2, signed little-endian
  EXPECT_EQ(d[kMnuSatz + 1], 0xFF);
  EXPECT_EQ(d[2 * kMnuSatz + 2], 40);   // title cut to 40
  EXPECT_EQ(d[2 * kMnuSatz + 43], 80);  // help line cut to 80
  // The code of the end record is -1, so both bytes are FF. MnuDefinition appends this record by
  // itself.
  EXPECT_EQ(d[3 * kMnuSatz], 0xFF);
  EXPECT_EQ(d[3 * kMnuSatz + 1], 0xFF);
  // Records after the end record are not read.
  auto mehr = d;
  const auto nach = MnuDefinition({{300, "#Nach", ""}});
  // The second definition is appended behind the end record of the first. Reading stops at the
  // first end record, so item 101 is known and answers 0 for "no tick", while 300 is unknown and
  // answers -1.
  mehr.insert(mehr.end(), nach.begin(), nach.end());
  ASSERT_TRUE(MnuEinrichten(1, mehr));
  EXPECT_EQ(MnuMarker(101, kMarkerAbfragen), 0);
  EXPECT_EQ(MnuMarker(300, kMarkerAbfragen), -1);
  // Two refusals: a bar number outside the range, and a definition that holds nothing but its end
  // record.
  EXPECT_FALSE(MnuEinrichten(10, d));
  EXPECT_FALSE(MnuEinrichten(0, MnuDefinition({})));
}

TEST_F(ToolboxTest, LeisteZeigtDieMenuesNachCodeMitHotkeys) {
  MenuesEinrichten();
  // Two blanks stand before each title and the # is left out. Datei thus fills columns 3 to 7,
  // Optionen 10 to 17 and F1=Hilfe 20 to 27, which puts its hot letter H in column 23. Several
  // mouse positions in the tests below rest on these columns.
  EXPECT_EQ(std::string(bild::ZeilenText(1)).substr(0, 30), "  Datei  Optionen  F1=Hilfe   ");
  const auto& pal = AktuellePalette();
  EXPECT_EQ(bild::LiesZelle(3, 1).attribut, pal.hotkey);   // D
  EXPECT_EQ(bild::LiesZelle(4, 1).attribut, pal.leiste);   // a
  EXPECT_EQ(bild::LiesZelle(23, 1).attribut, pal.hotkey);  // H of F1=Hilfe
  // The new palette shows in the bar at once, without a further MnuAktivieren.
  MnuOptionen(0, MnuOption::Palette, 1);
  EXPECT_EQ(bild::LiesZelle(4, 1).attribut, PaletteNr(1).leiste);
  // Removing the menus blanks row 1 and forgets their items, so a query for 101 now answers -1,
  // the same as for a code that was never installed.
  MnuEntfernen(0);
  EXPECT_EQ(std::string(bild::ZeilenText(1)), std::string(80, ' '));
  EXPECT_EQ(MnuMarker(101, kMarkerAbfragen), -1);
}

// --- Running the menus ------------------------------------------------------

struct MenueFall {
  const char* name;
  // Queues the input before the menu runs. MnuEreignis then takes it step by step, as if it came
  // from the keyboard or the mouse.
  std::function<void(kopflos::Kopflos&)> skript;
  int art;
  // The item code that goes with evt::MenuePunkt; the cases that end without a choice expect 0.
  int code;
};

TEST_F(ToolboxTest, MenuesLaufenMitTastenUndMaus) {
  // An open menu has its frame in row 2 and its items from row 3 down. In Datei that gives Neu in
  // row 3, Laden in 4, the separator in 5 and Schatten in 6; in Optionen, Maus is in row 3 and
  // Farben in 4. A click at (11, 4) after one on Optionen therefore means 202. Alt with a hot
  // letter opens the menu with its first item lit, while F10 only enters the bar.
  const MenueFall faelle[] = {
      {"F10 Enter Enter", [](auto& k) { K(K(K(k, taste::F10), taste::Enter), taste::Enter); },
       evt::MenuePunkt, 101},
      {"F10 Rechts Runter Runter Enter",
       [](auto& k) {
         // F10 lights Datei, Right moves to Optionen, the first Down opens that menu on item 201,
         // the second moves to 202, and Enter chooses it.
         for (uint16_t t : {taste::F10, taste::Rechts, taste::Runter, taste::Runter, taste::Enter})
           K(k, t);
       },
       evt::MenuePunkt, 202},
      {"Alt+D l", [](auto& k) { K(k, kAltD).Taste('l'); }, evt::MenuePunkt, 102},
      {"Alt+O F (hot letter in either case)", [](auto& k) { K(k, kAltO).Taste('F'); },
       evt::MenuePunkt, 202},
      {"Alt+D Runter Runter Enter skips the separator",
       [](auto& k) { K(K(K(K(k, kAltD), taste::Runter), taste::Runter), taste::Enter); },
       evt::MenuePunkt, 104},
      {"Alt+D Hoch wraps to the last item",
       [](auto& k) { K(K(K(k, kAltD), taste::Hoch), taste::Enter); }, evt::MenuePunkt, 104},
      {"Alt+D Links wraps to the last menu",
       [](auto& k) { K(K(K(k, kAltD), taste::Links), taste::Enter); }, evt::MenuePunkt, 32001},
      {"Alt+D Esc", [](auto& k) { K(K(k, kAltD), taste::Esc); }, evt::Kein, 0},
      {"F10 F10", [](auto& k) { K(K(k, taste::F10), taste::F10); }, evt::Kein, 0},
      {"F1 opens the help menu", [](auto& k) { K(K(k, taste::F1), taste::Enter); }, evt::MenuePunkt,
       32001},
      {"click on a title, click on an item", [](auto& k) { k.Klick(10, 1).Klick(11, 4); },
       evt::MenuePunkt, 202},
      {"press on a title, drag, release on an item",
       [](auto& k) {
         // Press, drag and release form one gesture. The press opens Datei, and the release in row
         // 4 chooses "Laden", item 102, with no second press.
         k.Maus(MausArt::Gedrueckt, MausTaste::Links, 3, 1)
             .Maus(MausArt::Bewegt, MausTaste::Links, 5, 4)
             .Maus(MausArt::Losgelassen, MausTaste::Links, 5, 4);
       },
       evt::MenuePunkt, 102},
      {"click on the separator does nothing",
       [](auto& k) { K(k.Klick(3, 1).Klick(5, 5), taste::Esc); }, evt::Kein, 0},
      {"click outside closes",
       [](auto& k) { k.Klick(3, 1).Maus(MausArt::Gedrueckt, MausTaste::Links, 60, 15); }, evt::Kein,
       0},
      {"right click closes",
       [](auto& k) { K(k, kAltD).Maus(MausArt::Gedrueckt, MausTaste::Rechts, 5, 4); }, evt::Kein,
       0},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    // A fresh start for each case: without it, keys or screen remains of a failed case would spoil
    // the ones after it.
    SetUp();
    MenuesEinrichten();
    // Taken with the bar already drawn, so the comparison at the end demands that the menu, its
    // shadow and the help line in row 25 are gone while the bar is still there.
    const auto vorher = Zellen();
    kopflos::Kopflos kf;
    f.skript(kf);
    Ereignis e;
    MnuEreignis(e);
    EXPECT_EQ(e.art, f.art);
    EXPECT_EQ(e.code, f.code);
    // A script with steps left over means that the menu closed too early, even if the event
    // happens to be the right one.
    EXPECT_TRUE(kf.Fertig());
    EXPECT_EQ(tasten::LeerGelesen(), 0);
    EXPECT_TRUE(Zellen() == vorher) << Alles();
  }
}

TEST_F(ToolboxTest, EreignisseOhneMenueKommenUnveraendertZurueck) {
  MenuesEinrichten();
  struct Fall {
    const char* name;
    std::function<void(kopflos::Kopflos&)> skript;
    int art;
    uint16_t taste;
  };
  // The key codes are written out as numbers to pin down the coding itself: 316 is 256 + 60, 301
  // is 256 + 45 and 360 is 256 + 104. The menus neither act on these inputs nor swallow them; the
  // caller gets them as they came.
  const Fall faelle[] = {
      {"F2", [](auto& k) { K(k, taste::F2); }, evt::Taste, 316},
      {"Alt+X (no title has X)", [](auto& k) { K(k, taste::AltX); }, evt::Taste, 301},
      {"Alt+F1", [](auto& k) { K(k, taste::AltF1); }, evt::Taste, 360},
      {"a", [](auto& k) { k.Taste('a'); }, evt::Taste, 'a'},
      {"click below the bar", [](auto& k) { k.Maus(MausArt::Gedrueckt, MausTaste::Links, 5, 9); },
       evt::LinksGedrueckt, 0},
      {"nothing", [](auto&) {}, evt::Kein, 0},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    kopflos::Kopflos kf;
    f.skript(kf);
    Ereignis e;
    MnuEreignis(e);
    EXPECT_EQ(e.art, f.art);
    EXPECT_EQ(e.taste, f.taste);
  }
  // Without the option F1 is an ordinary key.
  MnuOptionen(0, MnuOption::F1Hilfemenue, 0);
  // This script runs after the loop with F1Hilfemenue off, so the same key that opened the help
  // menu in the test before is now handed to the caller.
  kopflos::Kopflos kf;
  K(kf, taste::F1);
  Ereignis e;
  MnuEreignis(e);
  EXPECT_EQ(e.art, evt::Taste);
  EXPECT_EQ(e.taste, taste::F1);
}

TEST_F(ToolboxTest, Zeile25ZeigtDieHilfezeileDesHervorgehobenen) {
  MenuesEinrichten();
  const auto& pal = AktuellePalette();
  std::vector<std::string> gesehen;
  // The help lines have to be collected while the menu runs, since row 25 is put back when it
  // closes. Steps queued with Dann are carried out inside MnuEreignis, when the script reaches
  // them.
  auto merke = [&] { gesehen.push_back(std::string(bild::ZeilenText(25)).substr(0, 20)); };
  kopflos::Kopflos kf;
  // F10 lights the title, so the help line of the menu itself comes first. The first Down opens
  // the menu on "Neu", the second goes on to "Laden".
  K(kf, taste::F10).Dann(merke);
  K(kf, taste::Runter).Dann(merke);
  K(kf, taste::Runter).Dann([&] {
    merke();
    EXPECT_EQ(bild::LiesZelle(1, 25).attribut, pal.status);
    EXPECT_EQ(bild::LiesZelle(5, 4).attribut, pal.hervor);  // "Laden" highlighted
    EXPECT_EQ(bild::LiesZelle(4, 4).attribut, pal.hotkey_hervor);
    EXPECT_EQ(bild::LiesZelle(4, 4 - 1).attribut, pal.hotkey);     // N of "Neu"
    EXPECT_EQ(bild::LiesZelle(3, 1).attribut, pal.hotkey_hervor);  // title lit
  });
  K(kf, taste::Esc);
  Ereignis e;
  MnuEreignis(e);
  // An ASSERT, because the lines below index into the vector and must not run if a step was
  // skipped.
  ASSERT_EQ(gesehen.size(), 3u);
  EXPECT_EQ(gesehen[0], " Dateien            ");
  EXPECT_EQ(gesehen[1], " Neuer Text         ");
  EXPECT_EQ(gesehen[2],
            " L\x84"
            "dt eine Datei    ");
  // After Esc the line that SetUp wrote is back in row 25.
  EXPECT_EQ(std::string(bild::ZeilenText(25)).substr(0, 20), " Alt oder F10 = Men\x81");
}

TEST_F(ToolboxTest, HakenStehenVorDenPunkten) {
  MenuesEinrichten();
  // MnuMarker returns the state after the call: switching on gives 1, two toggles give 0 and then
  // 1, so item 104 ends up ticked. An unknown code gives -1 even when the call asks to set a tick.
  EXPECT_EQ(MnuMarker(104, kMarkerEin), 1);
  EXPECT_EQ(MnuMarker(104, kMarkerAbfragen), 1);
  EXPECT_EQ(MnuMarker(104, kMarkerUmschalten), 0);
  EXPECT_EQ(MnuMarker(104, kMarkerUmschalten), 1);
  EXPECT_EQ(MnuMarker(101, kMarkerAus), 0);
  EXPECT_EQ(MnuMarker(999, kMarkerEin), -1);
  kopflos::Kopflos kf;
  K(kf, kAltD).Dann([] {
    // Column 3 lies between the frame in column 2 and the text from column 4. It holds the tick,
    // or a blank for an item without one, as for "Neu" in row 3.
    EXPECT_EQ(bild::LiesZelle(3, 6).zeichen, 0xFB);  // √ before "Schatten ein"
    EXPECT_EQ(bild::LiesZelle(3, 3).zeichen, ' ');
  });
  K(kf, taste::Esc);
  Ereignis e;
  MnuEreignis(e);
}

TEST_F(ToolboxTest, GesperrterPunktWirdNichtGewaehlt) {
  MenuesEinrichten();
  // Locking doesn't keep the highlight off an item. After l and Enter the menu is still open on
  // "Laden", and its L shows in the plain highlight colour instead of hotkey_hervor, as it would
  // if unlocked. Esc then ends the menu with no choice.
  MnuSperren(102, true);
  kopflos::Kopflos kf;
  K(K(kf, kAltD).Taste('l'), taste::Enter).Dann([] {
    EXPECT_EQ(bild::LiesZelle(4, 4).attribut, AktuellePalette().hervor);
  });
  K(kf, taste::Esc);
  Ereignis e;
  MnuEreignis(e);
  EXPECT_EQ(e.art, evt::Kein);
}

TEST_F(ToolboxTest, SchattenUndDoppelrahmen) {
  struct Fall {
    bool schatten, doppelt;
  };
  for (const Fall f :
       {Fall{false, false}, Fall{true, false}, Fall{false, true}, Fall{true, true}}) {
    SCOPED_TRACE(::testing::Message() << "Schatten " << f.schatten << " doppelt " << f.doppelt);
    SetUp();
    MenuesEinrichten();
    MnuOptionen(0, MnuOption::Schatten, f.schatten);
    MnuOptionen(0, MnuOption::Doppelrahmen, f.doppelt);
    // The options are read back as well, so a wrong picture below can be told from an option that
    // was never stored.
    EXPECT_EQ(MnuOptionWert(0, MnuOption::Schatten), f.schatten);
    EXPECT_EQ(MnuOptionWert(0, MnuOption::Doppelrahmen), f.doppelt);
    const uint8_t schatten = AktuellePalette().schatten;
    kopflos::Kopflos kf;
    // The size follows from the items: the longest text, "Laden...   F3", has 13 characters and 4
    // more cells go to frame and margins, which makes 17 columns, 2 to 18. Four item rows and two
    // frame rows make rows 2 to 7.
    K(kf, kAltD).Dann([&] {
      // The Datei menu: columns 2 to 18, rows 2 to 7.
      EXPECT_EQ(bild::LiesZelle(2, 2).zeichen, f.doppelt ? 0xC9 : 0xDA);
      EXPECT_EQ(bild::LiesZelle(18, 7).zeichen, f.doppelt ? 0xBC : 0xD9);
      EXPECT_EQ(bild::LiesZelle(2, 5).zeichen, f.doppelt ? 0xC7 : 0xC3);
      // The shadow is the box moved two columns right and one row down, so it shows in columns 19
      // and 20 beside the box and in row 8 from column 4 on. It changes the attribute alone; the
      // background character 0xB2 has to stay readable in it.
      for (auto [s, z] : {std::pair{19, 3}, {20, 7}, {4, 8}, {20, 8}}) {
        EXPECT_EQ(bild::LiesZelle(s, z).zeichen, 0xB2) << s << "," << z;
        EXPECT_EQ(bild::LiesZelle(s, z).attribut, f.schatten ? schatten : 0x71) << s << "," << z;
      }
      // These two cells touch the box but lie outside the moved copy: the top row on the right
      // side and the first columns under the left corner. They keep the background's attribute
      // even with the shadow on.
      EXPECT_EQ(bild::LiesZelle(19, 2).attribut, 0x71);
      EXPECT_EQ(bild::LiesZelle(3, 8).attribut, 0x71);
    });
    K(kf, taste::Esc);
    Ereignis e;
    MnuEreignis(e);
  }
}

TEST_F(ToolboxTest, MenueAmRechtenRandRuecktNachLinks) {
  // Titles are cut to 40 characters: three menus fill the bar.
  ASSERT_TRUE(MnuEinrichten(0, MnuDefinition({{100, "#A" + std::string(37, 'x'), ""}})));
  // The titles are chosen to push the third menu to the edge. Without the # the first has 38
  // characters and the second 31, so they fill columns 3 to 40 and 43 to 73, and "Breit" starts in
  // column 76. A box 22 columns wide with its shadow doesn't fit there and has to move left: 80 -
  // 22 + 1 = 59.
  ASSERT_TRUE(MnuEinrichten(0, MnuDefinition({{150, "#C" + std::string(30, 'x'), ""}})));
  ASSERT_TRUE(
      MnuEinrichten(0, MnuDefinition({{200, "#Breit", ""}, {201, "#Ein langer Punkt", ""}})));
  MnuOptionen(0, MnuOption::Schatten, 1);
  MnuAktivieren(0);
  kopflos::Kopflos kf;
  // Scan code 48 is the B key, the hot letter of "#Breit".
  K(kf, taste::Erw + 48).Dann([] {
    // 20 cells wide plus 2 of shadow, so it ends at column 78.
    EXPECT_EQ(bild::LiesZelle(59, 2).zeichen, 0xDA);
    EXPECT_EQ(bild::LiesZelle(78, 2).zeichen, 0xBF);
    EXPECT_EQ(bild::LiesZelle(80, 3).attribut, AktuellePalette().schatten);
  });
  K(kf, taste::Enter);
  Ereignis e;
  MnuEreignis(e);
  EXPECT_EQ(e.code, 201);
}

TEST_F(ToolboxTest, HilfethemaImMenue) {
  // The topic is "m." and the title's hot letter, followed by the item's hot letter if an item is
  // given. The letter is the one after the #, with its case kept, so "E#nde" gives n and not E.
  // Changing a hot letter in a menu thus changes the help topic it asks for.
  EXPECT_EQ(MnuHilfethema("#Datei", ""), "m.D");
  EXPECT_EQ(MnuHilfethema("#Datei", "Speichern #unter..."), "m.D.u");
  EXPECT_EQ(MnuHilfethema("E#nde", "E#nde des Programms"), "m.n.n");
}

// --- Windows ----------------------------------------------------------------

TEST_F(ToolboxTest, FensterNurWennEsPasst) {
  struct Fall {
    int s, z, b, h;
    bool da;
  };
  // The last column is s + b - 1 and may be at most 80, the last row z + h - 1 at most 25. 75 + 10
  // - 1 = 84 is refused and 71 + 10 - 1 = 80 is accepted; 22 + 5 - 1 = 26 is one row too many. A
  // width of 2 would be all frame with no room inside.
  const Fall faelle[] = {{1, 1, 80, 25, true},  {1, 1, 81, 5, false},  {0, 1, 10, 5, false},
                         {75, 1, 10, 5, false}, {1, 22, 10, 5, false}, {71, 21, 10, 5, true},
                         {5, 5, 2, 5, false}};
  for (const auto& f : faelle) {
    const WinHandle h = WinEinrichten(f.s, f.z, f.b, f.h);
    EXPECT_EQ(h != kKeinFenster, f.da) << f.s << "," << f.z << " " << f.b << "x" << f.h;
    // Also reached with kKeinFenster for the refused cases, so removing "no window" has to be
    // harmless.
    WinEntfernen(h);
  }
  // A window costs two bytes per cell, character and attribute: 10 x 10 x 2 = 200. One byte less
  // and it is refused; with exactly 200 it opens, uses up the budget, and gives all of it back
  // when removed.
  dos::SetzeSpeicherBudget(199);
  EXPECT_EQ(WinEinrichten(1, 1, 10, 10), kKeinFenster);
  dos::SetzeSpeicherBudget(200);
  const WinHandle h = WinEinrichten(1, 1, 10, 10);
  EXPECT_NE(h, kKeinFenster);
  EXPECT_EQ(dos::FreierSpeicher(), 0u);
  WinEntfernen(h);
  EXPECT_EQ(dos::FreierSpeicher(), 200u);
}

TEST_F(ToolboxTest, EntferntesFensterGibtDieZellenZurueck) {
  // Each cell gets its own value: characters repeat after 26 cells and attributes after 256, so
  // the pair repeats only after 3328, more than the 2000 cells of the screen. A cell put back in
  // the wrong place is therefore noticed.
  for (int i = 0; i < bild::kSpalten * bild::kZeilen; ++i) {
    bild::Bild().zellen[static_cast<size_t>(i)] = {static_cast<uint8_t>('A' + i % 26),
                                                   static_cast<uint8_t>(i % 256)};
  }
  const auto vorher = Zellen();
  // Window a covers columns 5 to 24 and rows 5 to 12, window b columns 15 to 34 and rows 8 to 15.
  // They share columns 15 to 24 in rows 8 to 12, and that shared part is what the test is about.
  const WinHandle a = WinEinrichten(5, 5, 20, 8);
  const WinHandle b = WinEinrichten(15, 8, 20, 8);
  WinFarben(a, 0x1E, 0x1F);
  EXPECT_TRUE(Zellen() == vorher);  // not shown yet
  WinAktivieren(a);
  // WinSchreiben writes into the active window and counts from its inside, so (1, 1) is screen
  // cell (6, 6). The inside is 18 cells wide, and the text is cut there so that it does not run
  // over the right frame in column 24.
  WinSchreiben(1, 1, "AAAA eine sehr lange Zeile, die abgeschnitten wird");
  EXPECT_EQ(bild::LiesZelle(6, 6).zeichen, 'A');
  EXPECT_EQ(bild::LiesZelle(6, 6).attribut, 0x1F);
  EXPECT_EQ(bild::LiesZelle(5, 5).zeichen, 0xDA);
  EXPECT_EQ(bild::LiesZelle(5, 5).attribut, 0x1E);
  EXPECT_EQ(bild::LiesZelle(24, 6).zeichen, 0xB3);  // the frame stays
  WinAktivieren(b);
  WinSchreiben(1, 1, "BBBB");
  // Lower window first: the upper one stays as it is.
  auto oben = Zellen();
  // Removing the lower window has to do two things: uncover the cells of a that are in view, and
  // leave b's cells untouched. What b keeps for the cells beneath it also has to change from a's
  // contents to the original screen.
  WinEntfernen(a);
  for (int z = 1; z <= 25; ++z) {
    for (int s = 1; s <= 80; ++s) {
      // Zellen() is a flat list, row after row, counted from 0, while screen positions count from
      // 1.
      const size_t i = static_cast<size_t>((z - 1) * 80 + s - 1);
      const bool in_b = s >= 15 && s < 35 && z >= 8 && z < 16;
      ASSERT_EQ(Zellen()[i], in_b ? oben[i] : vorher[i]) << s << "," << z;
    }
  }
  // This would bring a's text back in the shared part if b still held the cells it covered when it
  // was opened over a.
  WinEntfernen(b);
  EXPECT_TRUE(Zellen() == vorher);

  // Raised again over the other, a window keeps its text.
  const WinHandle c = WinEinrichten(5, 5, 20, 8);
  const WinHandle d = WinEinrichten(15, 8, 20, 8);
  WinAktivieren(c);
  WinSchreiben(12, 3, "CCCC");  // under d later: screen 17..20, row 8
  WinAktivieren(d);
  // Row 8 is the top row of d, so its horizontal frame line now hides the "CCCC" that was written
  // into c.
  EXPECT_EQ(bild::LiesZelle(17, 8).zeichen, 0xC4);
  // Raising c has to bring back its own text from under d. The part of d that c doesn't cover
  // stays on the screen.
  WinAktivieren(c);
  EXPECT_EQ(WinAktiv(), c);
  EXPECT_EQ(std::string(bild::ZeilenText(8)).substr(16, 4), "CCCC");
  EXPECT_EQ(bild::LiesZelle(30, 12).zeichen, ' ');  // d's interior beside c
  // Now d is the lower window. Its removal may uncover the background beside c but must not
  // disturb c, which lies on top.
  WinEntfernen(d);
  EXPECT_EQ(std::string(bild::ZeilenText(8)).substr(16, 4), "CCCC");
  EXPECT_EQ(bild::LiesZelle(30, 12), vorher[11 * 80 + 29]);
  WinEntfernen(c);
  EXPECT_TRUE(Zellen() == vorher);
}

TEST_F(ToolboxTest, DialograhmenMitTitelUndKnoepfen) {
  // The window ends in row 20, so the buttons stand in row 19, just above the lower frame line.
  // The first starts three columns to the right of the frame, in column 14, and three blanks
  // separate each button from the next.
  const WinHandle h = WinEinrichten(11, 7, 56, 14);
  DlgRahmen(h, "Index der Hilfsbildschirme");
  EXPECT_EQ(kopflos::TextBei(11, 7, 4), "╔═══");
  EXPECT_NE(kopflos::ZeileUtf8(7).find("═ Index der Hilfsbildschirme ═"), std::string::npos);
  EXPECT_EQ(kopflos::TextBei(14, 19, 11), "<─┘=Eingabe");
  EXPECT_EQ(kopflos::TextBei(28, 19, 11), "Esc=Abbruch");
  EXPECT_EQ(kopflos::TextBei(42, 19, 8), "F1=Hilfe");
  struct Fall {
    int s, z;
    uint16_t taste;
  };
  // First and last column of each button, then a gap, the column after the last button and the row
  // above. Enter covers 14 to 24, Esc 28 to 38 and F1 42 to 49; a click that hits no button gives
  // 0.
  for (const Fall f : {Fall{14, 19, taste::Enter},
                       {24, 19, taste::Enter},
                       {28, 19, taste::Esc},
                       {38, 19, taste::Esc},
                       {42, 19, taste::F1},
                       {49, 19, taste::F1},
                       {26, 19, 0},
                       {50, 19, 0},
                       {14, 18, 0}}) {
    EXPECT_EQ(DlgKnopfBei(h, f.s, f.z), f.taste) << f.s << "," << f.z;
  }
  WinEntfernen(h);
  const WinHandle m = WinEinrichten(11, 7, 56, 14);
  // A frame asked for with one button draws no others, and a click where Esc would stand must not
  // count as Esc either.
  DlgRahmen(m, "Nur Eingabe", knopf_label::Eingabe);
  EXPECT_EQ(kopflos::TextBei(28, 19, 11), "           ");
  EXPECT_EQ(DlgKnopfBei(m, 30, 19), 0);
  WinEntfernen(m);
}

// --- Message boxes ----------------------------------------------------------

TEST_F(ToolboxTest, MeldungZeigtZeilenUndWartetAufEnter) {
  const auto vorher = Zellen();
  kopflos::Kopflos kf;
  // The x comes first to show that a key without meaning leaves the box open: the check that
  // follows still finds the text on the screen.
  kf.Taste('x').Dann([] {
    const int z = FindeZeile("Zeile eins");
    ASSERT_GT(z, 0);
    EXPECT_NE(kopflos::ZeileUtf8(z + 1).find("die zweite Zeile"), std::string::npos);
    EXPECT_NE(FindeZeile("<─┘=Eingabe"), 0);
  });
  K(kf, taste::Enter);
  // \r separates the lines of a message. The result 1 says that the box was shown and answered;
  // the test further down gets 2 when no window could be opened.
  EXPECT_EQ(DlgMeldung("Zeile eins\rdie zweite Zeile", 0), 1);
  EXPECT_TRUE(kf.Fertig());
  EXPECT_TRUE(Zellen() == vorher);
}

// A line wider than the box breaks at a blank (or, in one long word, at the
// box's width) and goes on below with its indent: nothing is cut off, and
// every line stands inside the frame.
TEST_F(ToolboxTest, LongMessageLinesWrapInsideTheBox) {
  struct Fall {
    std::string text;
    std::vector<std::string> zeilen;
  };
  // A line holds 74 characters. " Datei" and the path of 69 would need 6 + 1 + 69 = 76, so the
  // path moves to the next row; there, with its indent, it takes 70, and " kann" would make 75, so
  // the text breaks again. The 80 x have no blank and break after 74, leaving 6 x before " Ende".
  // Two \r in a row give an empty line.
  const Fall faelle[] = {
      {" Datei /home/anna/Briefe/an/die/Hausverwaltung/wegen/der/Heizung/Entwurf.txt kann nicht "
       "geschrieben werden: No such file or directory",
       {" Datei", " /home/anna/Briefe/an/die/Hausverwaltung/wegen/der/Heizung/Entwurf.txt",
        " kann nicht geschrieben werden: No such file or directory"}},
      {std::string(80, 'x') + " Ende", {std::string(74, 'x'), "xxxxxx Ende"}},
      {"kurz\r\rnoch eine Zeile", {"kurz", "", "noch eine Zeile"}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.text);
    kopflos::Kopflos kf;
    kf.Dann([&f] {
      // The word "Fehler" in the title marks the top row of the box, and the corner \xC9 gives its
      // left column. Searching for both keeps the test free of fixed positions, since the box
      // changes size with its text. The message text starts two columns to the right of the
      // corner.
      const int oben = FindeZeile("Fehler");
      ASSERT_GT(oben, 0);
      const int links = FindeSpalte(oben, "\xC9");
      ASSERT_GT(links, 0);
      for (size_t i = 0; i < f.zeilen.size(); ++i) {
        const int z = oben + 1 + static_cast<int>(i);
        EXPECT_EQ(kopflos::TextBei(links + 2, z, static_cast<int>(f.zeilen[i].size())), f.zeilen[i])
            << "row " << z;
        EXPECT_EQ(kopflos::TextBei(links, z, 1), "║");
      }
      // The row after the last text line still belongs to the inside of the box, so the text does
      // not sit directly on the lower frame.
      EXPECT_EQ(kopflos::TextBei(links, oben + 1 + static_cast<int>(f.zeilen.size()), 1), "║");
    });
    K(kf, taste::Enter);
    EXPECT_EQ(DlgMeldung(f.text, 1), 1);
  }
}

TEST_F(ToolboxTest, FehlermeldungInFehlerfarben) {
  kopflos::Kopflos kf;
  kf.Dann([] {
    const int z = FindeZeile("Kaputt");
    ASSERT_GT(z, 0);
    const int s = FindeSpalte(z, "Kaputt");
    EXPECT_EQ(kopflos::AttributBei(s, z), AktuellePalette().fehler);
    const int k = FindeZeile("<─┘=Eingabe");
    ASSERT_GT(k, 0);
    // A click on the button closes it.
    const int ks = FindeSpalte(k, "<");
    // The click is put in from inside the step, since the place of the button is known only once
    // the box is drawn. It takes the place of the Enter key here; without it the box would get no
    // answer.
    tasten::MausEinspeisen({MausArt::Gedrueckt, MausTaste::Links, ks + 2, k});
  });
  EXPECT_EQ(DlgMeldung("Kaputt", 1), 1);
}

TEST_F(ToolboxTest, MeldungOhneFensterGibtDenWarnton) {
  // Ten bytes are too few for the box, so DlgMeldung can't show the text. It sounds the warning
  // tone instead and returns 2.
  dos::SetzeSpeicherBudget(10);
  EXPECT_EQ(DlgMeldung("Kein Platz", 0), 2);
  EXPECT_EQ(spur_, "tone 1000 200\n");
  spur_.clear();
  // With the tone switched off the result is still 2, so the caller learns of the failure even
  // when nothing can be seen or heard.
  Toolbox().kfg.ton_an = false;
  EXPECT_EQ(DlgMeldung("Kein Platz", 0), 2);
  EXPECT_EQ(spur_, "");
  // The fields are mouse speed, palette, tone frequency, tone length and tone on. The trace shows
  // that the tone follows the settings, 440 and 80 here against the defaults 1000 and 200.
  Toolbox().kfg = {50, 0, 440, 80, true};
  EXPECT_EQ(DlgMeldung("Kein Platz", 0), 2);
  EXPECT_EQ(spur_, "tone 440 80\n");
}

// --- Input line -------------------------------------------------------------

TEST_F(ToolboxTest, EingabezeileBearbeitet) {
  struct Fall {
    const char* name;
    // The text the field starts with. It is not to be confused with feld.anfang below, which is
    // the number of characters scrolled out on the left.
    std::string anfang;
    int maxlaenge;
    std::vector<uint16_t> tasten;
    std::string text;
    int cursor;
  };
  // A new field starts with the cursor at 0 and in insert mode. "aybxc" arises so: two steps
  // right, x gives "abxc" with the cursor at 3, two steps left to 1, y gives "aybxc" with the
  // cursor at 2. At the length limit of 5 the 1 still fits, while 2 and 3 are dropped without
  // moving the cursor.
  const Fall faelle[] = {
      {"typing inserts at the cursor", "abc", 30, {'x', taste::Ende, 'y'}, "xabcy", 5},
      {"Ins switches to overwriting", "abc", 30, {taste::Einfg, 'x', 'y'}, "xyc", 2},
      {"overwriting at the end appends", "ab", 30, {taste::Einfg, taste::Ende, 'z'}, "abz", 3},
      {"cursor keys",
       "abc",
       30,
       {taste::Rechts, taste::Rechts, 'x', taste::Links, taste::Links, 'y'},
       "aybxc",
       2},
      {"Left at the start and Right at the end stay",
       "ab",
       30,
       {taste::Links, taste::Ende, taste::Rechts, '!'},
       "ab!",
       3},
      {"Home", "abc", 30, {taste::Ende, taste::Pos1, '-'}, "-abc", 1},
      {"Backspace", "abc", 30, {taste::Ende, taste::Rueck, taste::Rueck}, "a", 1},
      {"Backspace at the start does nothing", "abc", 30, {taste::Rueck}, "abc", 0},
      {"Del", "abc", 30, {taste::Rechts, taste::Entf, taste::Entf, taste::Entf}, "a", 1},
      {"the length limit", "abcd", 5, {'1', '2', '3'}, "1abcd", 1},
      {"umlauts are characters", "", 30, {0x84, 0xE1}, "\x84\xE1", 2},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    Eingabezeile feld;
    FeldEinrichten(feld, 32, 15, 10, f.maxlaenge, f.anfang, 0x1F);
    for (uint16_t t : f.tasten) {
      Ereignis e;
      e.art = evt::Taste;
      e.taste = t;
      DlgEingabezeile(feld, e);
    }
    EXPECT_EQ(feld.text, f.text);
    EXPECT_EQ(feld.cursor, f.cursor);
    // The text cursor on the screen has to follow the position in the text, less what is scrolled
    // out on the left.
    EXPECT_EQ(bild::WoSpalte(), 32 + feld.cursor - feld.anfang);
    EXPECT_EQ(bild::WoZeile(), 15);
  }
}

TEST_F(ToolboxTest, EingabezeileRolltUndSetztDenCursorMitDerMaus) {
  Eingabezeile feld;
  FeldEinrichten(feld, 32, 15, 5, 30, "abcdefgh", 0x1F);
  // The field is five cells wide, so f to h are not shown, and the sixth cell read here is
  // untouched background.
  EXPECT_EQ(kopflos::TextBei(32, 15, 6), "abcde▓");
  EXPECT_EQ(kopflos::AttributBei(36, 15), 0x1F);
  Ereignis e;
  e.art = evt::Taste;
  e.taste = taste::Ende;
  DlgEingabezeile(feld, e);
  // With the cursor behind the eighth character the field scrolls by 4 and not by 3, so that the
  // cursor has a cell of its own: 32 + 8 - 4 = 36, the last column of the field.
  EXPECT_EQ(kopflos::TextBei(32, 15, 5), "efgh ");
  EXPECT_EQ(bild::WoSpalte(), 36);
  Ereignis klick;
  klick.art = evt::LinksGedrueckt;
  klick.spalte = 33;
  klick.zeile = 15;
  // Column 33 is the second cell, and 4 characters are scrolled out, so the click means position 4
  // + 1 = 5.
  EXPECT_EQ(DlgEingabezeile(feld, klick), FeldAktion::Bearbeitet);
  EXPECT_EQ(feld.cursor, 5);  // on "f"
  klick.spalte = 38;          // beside the field
  EXPECT_EQ(DlgEingabezeile(feld, klick), FeldAktion::Keine);
  klick.spalte = 36;  // past the text's end: at its end
  // The field is set up anew with a shorter text, which also undoes the scrolling. The click in
  // the fifth cell then lies behind "ab" and is held at position 2.
  FeldEinrichten(feld, 32, 15, 5, 30, "ab", 0x1F);
  DlgEingabezeile(feld, klick);
  EXPECT_EQ(feld.cursor, 2);
}

TEST_F(ToolboxTest, EingabezeileSprichtBeiEnterUndF4UndKopiertBeiTabUndEsc) {
  struct Fall {
    uint16_t taste;
    FeldAktion aktion;
    bool spricht;
  };
  const Fall faelle[] = {{taste::Enter, FeldAktion::Enter, true},
                         {taste::F4, FeldAktion::F4, true},
                         {taste::Tab, FeldAktion::Tab, false},
                         {taste::UmschaltTab, FeldAktion::UmschaltTab, false},
                         {taste::Esc, FeldAktion::Esc, false}};
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.taste);
    spur_.clear();
    // Preset with another text so that each of the five keys, Esc included, is seen to overwrite
    // it.
    FeldErgebnis() = "alt";
    Eingabezeile feld;
    FeldEinrichten(feld, 32, 15, 30, 30, "ha:s", 0x1F);
    Ereignis e;
    e.art = evt::Taste;
    // Typed with the cursor at 0, so the u goes before "ha:s". The result must be the text as
    // edited and not the one the field was given.
    e.taste = 'u';
    DlgEingabezeile(feld, e);
    e.taste = f.taste;
    EXPECT_EQ(DlgEingabezeile(feld, e), f.aktion);
    EXPECT_EQ(FeldErgebnis(), "uha:s");
    // Speech is seen through the trace: SetUp installed SprichPhoneme as the speaker of the field.
    // Enter and F4 speak, while moving on with Tab or leaving with Esc stays silent.
    EXPECT_EQ(spur_.find("phonemes \"uha:s\"") != std::string::npos, f.spricht) << spur_;
  }
}

TEST_F(ToolboxTest, EingabeLaeuftBisEnterOderEsc) {
  kopflos::Kopflos kf;
  kf.Text("neu");
  K(kf, taste::Enter);
  Eingabezeile feld;
  FeldEinrichten(feld, 10, 10, 20, 20, "", 0x1F);
  EXPECT_EQ(DlgEingabe(feld), 1);
  EXPECT_EQ(feld.text, "neu");
  // The second call goes on with the same field, whose cursor stands behind "neu", so the x is
  // appended. Esc returns 0 but still hands over the edited text, so callers have to go by the
  // return value and not by FeldErgebnis.
  kf.Text("x");
  K(kf, taste::Esc);
  EXPECT_EQ(DlgEingabe(feld), 0);
  EXPECT_EQ(FeldErgebnis(), "neux");
}

// --- Save as ----------------------------------------------------------------

TEST_F(ToolboxTest, SpeichernUnter) {
  const std::string vorhanden = (ordner_ / "da.txt").string();
  std::ofstream(vorhanden) << "x";
  fs::create_directories(ordner_ / "verz");
  // On disk in UTF-8, typed in code page 437; the dialog gives the name on disk.
  std::ofstream(ordner_ / "b\xC3\xA4r.txt") << "x";
  // The same file in two spellings: as it is typed, with the single byte 0x84 for ä, and as it is
  // stored on disk, with the two bytes C3 A4. The dialog must find the one from the other, or it
  // would overwrite the file without asking.
  const std::string baer_getippt = (ordner_ / "b").string() + "\x84r.txt";
  const std::string baer = (ordner_ / "b\xC3\xA4r.txt").string();
  fs::create_directories(ordner_ / "verz\xC3\xA4");
  const std::string neu = (ordner_ / "neu.txt").string();
  struct Fall {
    const char* name;
    std::string eingabe;  // typed over the name
    std::vector<uint16_t> danach;
    int ergebnis;
    // The caller's string changes on result 1 alone; after a refusal or Esc it still holds
    // "NONAME.TXT".
    std::string name_danach;
    const char* meldung;  // text seen on the way, or nullptr
  };
  const std::string ungueltig = "Der eingegebene Dateiname ist ungültig!";
  // In the refused cases the first Enter brings up the message, the second closes it, and the
  // dialog is open again, so Esc is needed to leave. At the question about an existing file j
  // accepts, n goes back to the dialog, and Enter is ignored; there the first Esc ends the
  // question and the second the dialog.
  const Fall faelle[] = {
      {"a new name", neu, {taste::Enter}, 1, neu, nullptr},
      {"Esc", neu, {taste::Esc}, 0, "NONAME.TXT", nullptr},
      {"a*b is refused",
       (ordner_ / "a*b").string(),
       {taste::Enter, taste::Enter, taste::Esc},
       0,
       "NONAME.TXT",
       ungueltig.c_str()},
      {"? is refused",
       "a?",
       {taste::Enter, taste::Enter, taste::Esc},
       0,
       "NONAME.TXT",
       ungueltig.c_str()},
      {"a directory is refused",
       (ordner_ / "verz").string(),
       {taste::Enter, taste::Enter, taste::Esc},
       0,
       "NONAME.TXT",
       ungueltig.c_str()},
      {"a missing directory is refused",
       (ordner_ / "fehlt" / "x.txt").string(),
       {taste::Enter, taste::Enter, taste::Esc},
       0,
       "NONAME.TXT",
       ungueltig.c_str()},
      {"an existing file, yes", vorhanden, {taste::Enter, 'j'}, 1, vorhanden, "schon vorhanden"},
      {"an existing file, no, then Esc",
       vorhanden,
       {taste::Enter, 'n', taste::Esc},
       0,
       "NONAME.TXT",
       "schon vorhanden"},
      {"an existing file with an umlaut, yes",
       baer_getippt,
       {taste::Enter, 'j'},
       1,
       baer,
       "schon vorhanden"},
      {"an existing file with an umlaut, no, then Esc",
       baer_getippt,
       {taste::Enter, 'n', taste::Esc},
       0,
       "NONAME.TXT",
       "schon vorhanden"},
      {"a directory with an umlaut is refused",
       (ordner_ / "verz").string() + "\x84",
       {taste::Enter, taste::Enter, taste::Esc},
       0,
       "NONAME.TXT",
       ungueltig.c_str()},
      {"an existing file, Enter is no answer",
       vorhanden,
       {taste::Enter, taste::Enter, taste::Esc, taste::Esc},
       0,
       "NONAME.TXT",
       "schon vorhanden"},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    kopflos::Kopflos kf;
    std::string gesehen;
    // The main screen hides the text cursor; the dialog shows it while it runs.
    CursorAus();
    kf.Dann([] {
      EXPECT_NE(FindeZeile("Dateiname:"), 0);
      EXPECT_NE(bild::Bild().form, bild::CursorForm::Aus);
    });
    // "NONAME.TXT" has ten characters. The field has to be empty before the path is typed, or the
    // two would run together.
    for (int i = 0; i < 10; ++i) K(kf, taste::Entf);
    // The script takes UTF-8, while the cases hold code page 437, so the input is converted here.
    kf.Text(cp437::NachUtf8(f.eingabe));
    // A picture is added before each key, so a message is found in gesehen no matter which of the
    // keys brought it up.
    for (uint16_t t : f.danach) K(kf.Dann([&] { gesehen += Alles(); }), t);
    std::string name = "NONAME.TXT";
    const auto vorher = Zellen();
    EXPECT_EQ(DlgSpeichernUnter(name, 128), f.ergebnis);
    EXPECT_EQ(name, f.name_danach);
    // The dialog has to put back the cursor state it found, which was hidden, on success and on
    // Esc alike.
    EXPECT_EQ(bild::Bild().form, bild::CursorForm::Aus);
    EXPECT_TRUE(kf.Fertig());
    EXPECT_TRUE(Zellen() == vorher);
    if (f.meldung) {
      EXPECT_NE(gesehen.find(f.meldung), std::string::npos) << gesehen;
    }
  }
  // Too little memory for the window gives 2, which is neither a choice nor an Esc.
  dos::SetzeSpeicherBudget(10);
  std::string name = "X";
  EXPECT_EQ(DlgSpeichernUnter(name, 128), 2);
}

// A name the program has from the file system (not UTF-8, or with a
// character code page 437 has no form for) is offered as it can be shown;
// kept as offered it stays the file's own name, byte for byte.
TEST_F(ToolboxTest, SpeichernUnterBehaeltDenNamenDerDatei) {
  struct Fall {
    std::string name, angeboten;
  };
  // The lone byte E4 is not valid UTF-8, and the euro sign has no place in code page 437, so both
  // show as ?. If the shown text were handed back, the program would write to a file with a real ?
  // in its name. Sigma does have a form, the byte E4.
  const Fall faelle[] = {
      {"\xE4rger.txt", "?rger.txt"},
      {"\xE2\x82\xAC.txt", "?.txt"},
      {"\xCE\xA3.txt", "\xE4.txt"},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.angeboten);
    kopflos::Kopflos kf;
    K(kf.Dann([&] {
      EXPECT_EQ(kopflos::TextBei(27, 11, static_cast<int>(f.angeboten.size())),
                cp437::NachUtf8(f.angeboten));
    }),
      taste::Enter);
    std::string name = f.name;
    EXPECT_EQ(DlgSpeichernUnter(name, 128), 1);
    EXPECT_EQ(name, f.name);
    EXPECT_TRUE(kf.Fertig());
  }
}

// The name comes marked: typed over at once, cleared, or kept and edited
// after a cursor key.
TEST_F(ToolboxTest, SpeichernUnterBietetDenNamenMarkiertAn) {
  // Attributes are compared with the palette in use, so the test holds when the colour values
  // change. A marked name shows in auswahl, an unmarked one in feld.
  const auto& pal = AktuellePalette();
  struct Fall {
    const char* name;
    std::function<void(kopflos::Kopflos&)> skript;
    std::string name_danach;
  };
  // Relative and short, so that it fits the field; nothing is written.
  const std::string alt = "brief.txt";
  // In the case with Left, the cursor goes from 9 to 8, Backspace takes away the x before it, and
  // y takes its place: "brief.tyt". The click in column 28 hits the second cell of the field that
  // starts in 27, so z goes in after the b.
  const Fall faelle[] = {
      {"Enter keeps it", [](auto&) {}, alt},
      {"typing replaces it", [](auto& k) { k.Text("neu.txt"); }, "neu.txt"},
      {"Backspace clears it", [](auto& k) { K(k, taste::Rueck).Text("x"); }, "x"},
      {"End, then typing appends", [](auto& k) { K(k, taste::Ende).Text("x"); }, alt + "x"},
      {"Left, then typing inserts", [](auto& k) { K(K(k, taste::Links), taste::Rueck).Text("y"); },
       "brief.tyt"},
      {"a click into the field places the cursor there", [](auto& k) { k.Klick(28, 11).Text("z"); },
       "bzrief.txt"},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    kopflos::Kopflos kf;
    kf.Dann([&] {
      // "Dateiname:" on row 11, the field from column 27.
      EXPECT_EQ(kopflos::AttributBei(27, 11), pal.auswahl);
      // The cursor stands behind the last character, in column 27 + 9 = 36, although the whole
      // name is marked. That is why End and Left start from the end of the name.
      EXPECT_EQ(bild::Bild().cursor_spalte, 27 + static_cast<int>(alt.size()));
    });
    f.skript(kf);
    K(kf, taste::Enter);
    std::string name = alt;
    EXPECT_EQ(DlgSpeichernUnter(name, 128), 1);
    EXPECT_EQ(name, f.name_danach);
    EXPECT_TRUE(kf.Fertig());
  }
  // After a key that unmarks it the field is drawn in its own colour.
  kopflos::Kopflos kf;
  K(kf, taste::Pos1).Dann([&] { EXPECT_EQ(kopflos::AttributBei(27, 11), pal.feld); });
  K(kf, taste::Esc);
  std::string name = "x.txt";
  EXPECT_EQ(DlgSpeichernUnter(name, 128), 0);
}

TEST_F(ToolboxTest, SpeichernUnterHaeltDieHoechstlaenge) {
  kopflos::Kopflos kf;
  K(kf, taste::Ende).Text(std::string(20, 'a'));
  K(kf, taste::Enter);
  // Joining with an empty name gives the directory with a slash at its end. The limit leaves room
  // for 8 more characters, so of the 20 typed 12 are dropped. End comes first, because typing
  // would otherwise replace the marked directory.
  std::string name = (ordner_ / "").string();
  const int max = static_cast<int>(name.size()) + 8;
  EXPECT_EQ(DlgSpeichernUnter(name, max), 1);
  EXPECT_EQ(name.size(), static_cast<size_t>(max));
}

// --- Load -------------------------------------------------------------------

class LadeTest : public ToolboxTest {
 protected:
  // The base SetUp has to run first, since it creates ordner_. The endings differ in case, .TXT
  // and .txt, to show that a mask finds both, and c.dat is there to be left out.
  void SetUp() override {
    ToolboxTest::SetUp();
    for (const char* n : {"b.TXT", "a.txt", "c.dat"}) std::ofstream(ordner_ / n) << n;
    fs::create_directories(ordner_ / "sub");
    std::ofstream(ordner_ / "sub" / "d.txt") << "d";
  }
  // The full path of a name in the test directory, in the form in which the dialog returns it.
  std::string In(const std::string& n) { return (ordner_ / n).string(); }
};

TEST_F(LadeTest, ListeZeigtPassendeDateienUndVerzeichnisse) {
  std::string maske = In("*.TXT");
  kopflos::Kopflos kf;
  kf.Dann([&] {
    // Files come first in order of name, then the parent directory, then the subdirectories. The
    // mask filters files alone: "sub/" is listed although it doesn't match *.TXT.
    const int z = FindeZeile(" a.txt");
    ASSERT_GT(z, 0);
    EXPECT_NE(kopflos::ZeileUtf8(z + 1).find(" b.TXT"), std::string::npos);
    EXPECT_NE(kopflos::ZeileUtf8(z + 2).find(" ../"), std::string::npos);
    EXPECT_NE(kopflos::ZeileUtf8(z + 3).find(" sub/"), std::string::npos);
    EXPECT_EQ(FindeZeile("c.dat"), 0);
  });
  K(kf, taste::Esc);
  EXPECT_EQ(DlgDateiLaden(maske), 0);
  // Esc leaves the caller's mask as it was, even though the same string would receive the chosen
  // path.
  EXPECT_EQ(maske, In("*.TXT"));
}

// The name line has the focus first and offers the mask marked; Tab moves
// the focus to the list and back, and only the list's bar then shows as
// the selection.
TEST_F(LadeTest, NamenszeileHatZuerstDenFokus) {
  std::string maske = In("*.TXT");
  const auto& pal = AktuellePalette();
  const int erster = 9;  // screen row of the list's first entry
  kopflos::Kopflos kf;
  kf.Dann([&] {
    // The label takes 7 cells from column 16, so the name starts in 23. "*.TXT" is marked in 23 to
    // 27, and the cursor waits in 28, which already has the plain field colour.
    EXPECT_EQ(kopflos::TextBei(16, 6, 12), "Name:  *.TXT");
    EXPECT_EQ(kopflos::AttributBei(23, 6), pal.auswahl);
    EXPECT_EQ(kopflos::AttributBei(28, 6), pal.feld);
    EXPECT_NE(bild::Bild().form, bild::CursorForm::Aus);
    EXPECT_EQ(bild::Bild().cursor_spalte, 28);
    EXPECT_EQ(bild::Bild().cursor_zeile, 6);
    EXPECT_EQ(kopflos::TextBei(16, erster, 6), " a.txt");
    EXPECT_EQ(kopflos::AttributBei(16, erster), pal.feld);
  });
  // The text cursor belongs to the name line. With the list in focus it is hidden and the bar on
  // the first entry takes over as the sign of where keys go.
  K(kf, taste::Tab).Dann([&] {
    EXPECT_EQ(kopflos::AttributBei(16, erster), pal.auswahl);
    EXPECT_EQ(bild::Bild().form, bild::CursorForm::Aus);
  });
  K(kf, taste::Tab).Dann([&] {
    EXPECT_EQ(kopflos::AttributBei(16, erster), pal.feld);
    EXPECT_NE(bild::Bild().form, bild::CursorForm::Aus);
  });
  K(kf, taste::Esc);
  EXPECT_EQ(DlgDateiLaden(maske), 0);
  EXPECT_TRUE(kf.Fertig());
}

TEST_F(LadeTest, Auswahl) {
  struct Fall {
    const char* name;
    std::function<void(kopflos::Kopflos&)> skript;
    int ergebnis;
    std::string pfad;  // empty: the mask stays
  };
  // Makes a check for later use. It keeps its own copy of the text, because the step runs inside
  // the dialog, long after the view passed in may have become invalid.
  auto name_zeile = [](std::string_view text) {
    return
        [t = std::string(text)] { EXPECT_EQ(kopflos::TextBei(23, 6, 40).substr(0, t.size()), t); };
  };
  // The list starts in row 9 with a.txt, so row 10 is b.TXT, the target of the mouse cases. With
  // the focus in the name line, Down moves into the list and lights its first entry; the next Down
  // reaches b.TXT.
  const Fall faelle[] = {
      // The list.
      {"Tab, Enter on the first file", [](auto& k) { K(K(k, taste::Tab), taste::Enter); }, 1,
       In("a.txt")},
      {"Down into the list, Down, Enter",
       [](auto& k) { K(K(K(k, taste::Runter), taste::Runter), taste::Enter); }, 1, In("b.TXT")},
      {"into a directory and choose there",
       [](auto& k) {
         // End lights the last entry, "sub/", and Enter goes into it instead of returning. Home
         // then lights d.txt, the first entry there, and Enter chooses it.
         K(K(K(K(K(k, taste::Tab), taste::Ende), taste::Enter), taste::Pos1), taste::Enter);
       },
       1, In("sub/d.txt")},
      {"a letter in the list jumps to its entry",
       [](auto& k) { K(K(k, taste::Tab).Text("b"), taste::Enter); }, 1, In("b.TXT")},
      {"a double click",
       [](auto& k) { k.Klick(17, 10).Maus(MausArt::Gedrueckt, MausTaste::Links, 17, 10); }, 1,
       In("b.TXT")},
      {"a single click only selects, Enter opens",
       [](auto& k) { K(k.Klick(17, 10), taste::Enter); }, 1, In("b.TXT")},
      {"a file chosen in the list stands in the name line",
       [&](auto& k) {
         // Moving in the list copies the lit name to the name line. The Tab in the next row takes
         // the focus back there, so this Enter acts on the copied name and not on the list.
         K(K(k, taste::Tab), taste::Runter).Dann(name_zeile("b.TXT"));
         K(K(k, taste::Tab), taste::Enter);
       },
       1, In("b.TXT")},
      {"Up from the list's top goes back to the name line",
       [](auto& k) { K(K(K(k, taste::Tab), taste::Hoch).Text("c.dat"), taste::Enter); }, 1,
       In("c.dat")},
      // The name line: typing replaces the marked mask.
      {"a name typed", [](auto& k) { K(k.Text("c.dat"), taste::Enter); }, 1, In("c.dat")},
      {"a path typed", [](auto& k) { K(k.Text("sub/d.txt"), taste::Enter); }, 1, In("sub/d.txt")},
      {"a path typed in capitals", [](auto& k) { K(k.Text("sub/D.TXT"), taste::Enter); }, 1,
       In("sub/d.txt")},
      {"a name that matches no file: message, dialog stays",
       [](auto& k) {
         K(k.Text("fehlt.txt"), taste::Enter).Dann([] {
           EXPECT_NE(FindeZeile("Die Datei fehlt.txt"), 0);
           EXPECT_NE(FindeZeile("wurde nicht gefunden."), 0);
         });
         // Enter closes the message and Esc the dialog. Without the Esc the dialog would go on
         // waiting for input.
         K(K(k, taste::Enter), taste::Esc);
       },
       0, ""},
      {"after the message the name is mended",
       [&](auto& k) {
         // After the message the wrong name is still in the line and no longer counts as marked:
         // three Backspaces take off "txt" alone, and "dat" completes it to "c.dat".
         K(K(k.Text("c.txt"), taste::Enter), taste::Enter).Dann(name_zeile("c.txt"));
         for (int i = 0; i < 3; ++i) K(k, taste::Rueck);
         K(k.Text("dat"), taste::Enter);
       },
       1, In("c.dat")},
      {"Enter on the mask as it stands shows the list anew; the dialog stays",
       [&](auto& k) {
         K(k, taste::Enter).Dann(name_zeile("*.TXT"));
         K(k, taste::Esc);
       },
       0, ""},
      {"a new mask typed",
       [&](auto& k) {
         // A typed text with a wildcard is taken as a new mask. The list is built again, so c.dat
         // is now in its first row and a.txt is gone.
         K(k.Text("*.dat"), taste::Enter).Dann([&] {
           EXPECT_EQ(FindeZeile(" c.dat"), 9);
           EXPECT_EQ(FindeZeile(" a.txt"), 0);
           name_zeile("*.dat")();
         });
         K(K(k, taste::Tab), taste::Enter);
       },
       1, In("c.dat")},
      {"a directory typed moves there",
       [&](auto& k) {
         // The directory changes and the mask is kept, so the name line shows *.TXT again. The
         // name typed next is looked up in "sub", not in the directory the dialog started with.
         K(k.Text("sub"), taste::Enter).Dann([&] {
           EXPECT_NE(FindeZeile("/sub "), 0);
           EXPECT_EQ(FindeZeile(" d.txt"), 9);
           name_zeile("*.TXT")();
         });
         K(k.Text("d.txt"), taste::Enter);
       },
       1, In("sub/d.txt")},
      // Leaving.
      {"Esc in the list", [](auto& k) { K(K(k, taste::Tab), taste::Esc); }, 0, ""},
      {"the Esc button", [](auto& k) { k.Maus(MausArt::Gedrueckt, MausTaste::Links, 31, 20); }, 0,
       ""},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    std::string maske = In("*.TXT");
    kopflos::Kopflos kf;
    f.skript(kf);
    const auto vorher = Zellen();
    EXPECT_EQ(DlgDateiLaden(maske), f.ergebnis);
    // An empty pfad stands for the cases that end with Esc, where the mask must come back
    // unchanged.
    EXPECT_EQ(maske, f.pfad.empty() ? In("*.TXT") : f.pfad);
    EXPECT_TRUE(kf.Fertig());
    EXPECT_TRUE(Zellen() == vorher);
  }
  dos::SetzeSpeicherBudget(10);
  std::string maske = "*.TXT";
  EXPECT_EQ(DlgDateiLaden(maske), 2);
}

// A name that differs only in case stands for its file when it is the
// only one of that spelling; with two, the name must be typed exactly.
TEST_F(LadeTest, GrossUndKleinschreibung) {
  // The two spellings are two files only where the file system tells upper from lower case, which
  // this test needs.
  std::ofstream(ordner_ / "Zwei.txt") << "x";
  std::ofstream(ordner_ / "zwei.txt") << "x";
  std::ofstream(ordner_ / "b\xC3\xA4r.txt") << "x";
  struct Fall {
    const char* eingabe;
    int ergebnis;
    std::string pfad;
  };
  // "BÄR.TXT" matches one file, so case is ignored for umlauts too and the name on disk is
  // returned. "ZWEI.TXT" fits both files and neither exactly, so it counts as not found instead of
  // picking one of them.
  const Fall faelle[] = {
      {"BÄR.TXT", 1, In("b\xC3\xA4r.txt")},
      {"zwei.txt", 1, In("zwei.txt")},
      {"ZWEI.TXT", 0, In("*.TXT")},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.eingabe);
    std::string maske = In("*.TXT");
    kopflos::Kopflos kf;
    K(kf.Text(f.eingabe), taste::Enter);
    // A refused name leaves the dialog open with the message on top, so two more keys are needed
    // to get out. On success the first Enter has already ended the dialog, and further keys would
    // remain unread.
    if (f.ergebnis == 0) {
      kf.Dann([] { EXPECT_NE(FindeZeile("wurde nicht gefunden."), 0); });
      K(K(kf, taste::Enter), taste::Esc);
    }
    EXPECT_EQ(DlgDateiLaden(maske), f.ergebnis);
    EXPECT_EQ(maske, f.pfad);
    EXPECT_TRUE(kf.Fertig());
  }
}

// Names on disk are UTF-8 (or, seldom, other bytes); the dialog shows them
// in code page 437 ('?' for what it cannot show: never as some other file's
// name), takes names typed in code page 437 and gives back the name as it is
// on disk.
TEST_F(LadeTest, NamenMitUmlauten) {
  std::ofstream(ordner_ / "b\xC3\xA4r.txt") << "x";
  std::ofstream(ordner_ / "\xE4rger.txt") << "x";      // Latin-1, not UTF-8
  std::ofstream(ordner_ / "\xCE\xA3rger.txt") << "x";  // Σ, which code page 437 has at 0xE4
  std::ofstream(ordner_ / "\xE2\x82\xAC.txt") << "x";  // €, which it has not
  struct Fall {
    const char* name;
    std::function<void(kopflos::Kopflos&)> skript;
    std::string pfad;
  };
  // The list: "?.txt", "?rger.txt", "bär.txt", "Σrger.txt".
  const Fall faelle[] = {
      {"typed", [](auto& k) { K(k.Text("bär.txt"), taste::Enter); }, In("b\xC3\xA4r.txt")},
      {"from the list", [](auto& k) { K(K(k, taste::Tab).Text("bb"), taste::Enter); },
       In("b\xC3\xA4r.txt")},
      {"a name that is not UTF-8, through the name line",
       [](auto& k) {
         // Down from the first entry, "?.txt", leads to "?rger.txt". The name line can show just
         // the ? for its first byte, yet Enter there must open the file that was lit and not look
         // for a name with a ? in it.
         K(K(k, taste::Tab), taste::Runter);
         K(k.Dann([] { EXPECT_EQ(kopflos::TextBei(23, 6, 10), "?rger.txt "); }), taste::Tab);
         K(k, taste::Enter);
       },
       In("\xE4rger.txt")},
      {"the UTF-8 name its bytes would show", [](auto& k) { K(k.Text("Σrger.txt"), taste::Enter); },
       In("\xCE\xA3rger.txt")},
      {"a character without a form, from the list",
       [](auto& k) {
         K(k.Dann([] { EXPECT_NE(FindeZeile(" ?.txt"), 0); }), taste::Tab);
         K(k, taste::Enter);
       },
       In("\xE2\x82\xAC.txt")},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    std::string maske = In("*.txt");
    kopflos::Kopflos kf;
    // Runs before the steps of each case, so it checks the list in its first state, with the name
    // read as UTF-8 and shown with its umlaut.
    kf.Dann([] { EXPECT_NE(FindeZeile(" bär.txt"), 0); });
    f.skript(kf);
    EXPECT_EQ(DlgDateiLaden(maske), 1);
    EXPECT_EQ(maske, f.pfad);
  }
}

// Only what can be opened as a text is listed: no FIFO (which would stop the
// program when opened), no socket or device.
TEST_F(LadeTest, ListeZeigtNurGewoehnlicheDateien) {
  std::ofstream(ordner_ / "text.txt") << "x";
  ASSERT_EQ(::mkfifo((ordner_ / "rohr.txt").c_str(), 0600), 0);
  // A link to a regular file can be opened as a text and therefore has to appear, unlike the FIFO.
  // Its target is relative and is resolved in the directory of the link.
  fs::create_symlink("text.txt", ordner_ / "link.txt");
  kopflos::Kopflos kf;
  std::string liste;
  K(kf.Dann([&] { liste = Alles(); }), taste::Esc);
  std::string maske = In("*.txt");
  EXPECT_EQ(DlgDateiLaden(maske), 0);
  EXPECT_NE(liste.find(" text.txt"), std::string::npos) << liste;
  EXPECT_NE(liste.find(" link.txt"), std::string::npos) << liste;
  EXPECT_EQ(liste.find("rohr.txt"), std::string::npos) << liste;
}

TEST_F(LadeTest, LangeListeRollt) {
  // With a.txt, b.TXT, the 15 new files and the two directories the list has 19 entries, but rows
  // 9 to 18 show just ten. Page Down moves on by ten: from a.txt, entry 0, to entry 10, which is
  // z18.txt, since z10.txt is entry 2.
  for (int i = 0; i < 15; ++i) std::ofstream(ordner_ / ("z" + std::to_string(10 + i) + ".txt"));
  std::string maske = In("*.txt");
  kopflos::Kopflos kf;
  // Column 63 shows an arrow where more entries follow: at the bottom row while the list stands at
  // its start, and at the top row once something is scrolled out above.
  kf.Dann([] { EXPECT_EQ(kopflos::TextBei(63, 18, 1), "↓"); });
  K(K(kf, taste::Tab), taste::BildRunter).Dann([] {
    EXPECT_EQ(kopflos::TextBei(63, 9, 1), "↑");
    EXPECT_NE(FindeZeile(" z18.txt"), 0);
    EXPECT_EQ(FindeZeile(" a.txt"), 0);
  });
  K(kf, taste::Enter);
  EXPECT_EQ(DlgDateiLaden(maske), 1);
  EXPECT_EQ(maske, In("z18.txt"));
}

// --- Palette, mouse, warning tone, shell ------------------------------------

TEST_F(ToolboxTest, Farbpalette) {
  struct Fall {
    std::vector<uint16_t> tasten;
    int ergebnis, palette;
  };
  // Each starts with palette 1. Two steps down give 3 and one step up gives 0; Esc leaves the 1
  // although the bar had already moved.
  const Fall faelle[] = {{{taste::Runter, taste::Runter, taste::Enter}, 1, 3},
                         {{taste::Hoch, taste::Enter}, 1, 0},
                         {{taste::Runter, taste::Esc}, 0, 1}};
  for (const auto& f : faelle) {
    kopflos::Kopflos kf;
    for (uint16_t t : f.tasten) K(kf, t);
    int palette = 1;
    EXPECT_EQ(DlgFarbpalette(palette), f.ergebnis);
    EXPECT_EQ(palette, f.palette);
  }
  // The preview shows the palette under the bar.
  kopflos::Kopflos kf;
  // The preview changes as soon as the bar moves and does not wait for Enter: the dialog opens
  // with palette 0, and after one Down it already shows the colours of palette 1.
  K(kf, taste::Runter).Dann([] {
    // The preview's bar is on row 8, its " Datei " highlighted.
    const int s = FindeSpalte(8, " Datei  Edit");
    ASSERT_GT(s, 0);
    // " Datei " fills 7 cells from s, so s + 2 lies in the highlighted title. s + 9 is the d of
    // "Edit", clear of both the highlight and the first letter, and shows the plain bar colour.
    EXPECT_EQ(kopflos::AttributBei(s + 2, 8), PaletteNr(1).hervor);
    EXPECT_EQ(kopflos::AttributBei(s + 9, 8), PaletteNr(1).leiste);
  });
  K(kf, taste::Esc);
  int palette = 0;
  DlgFarbpalette(palette);
  dos::SetzeSpeicherBudget(10);
  EXPECT_EQ(DlgFarbpalette(palette), 2);
}

TEST_F(ToolboxTest, MonochromKenntNurPalette4) {
  bild::Bild().monochrom = true;
  // The setup runs again because the one in SetUp was done with the flag off.
  ToolboxEinrichten();
  EXPECT_EQ(AktuellePaletteNr(), kMonoPalette);
  MnuOptionen(0, MnuOption::Palette, 1);
  EXPECT_EQ(AktuellePaletteNr(), kMonoPalette);
  kopflos::Kopflos kf;
  K(K(kf, taste::Runter), taste::Enter);
  int palette = 0;
  // The dialog can still be confirmed, but there is nothing to choose from: the palette handed in
  // as 0 comes back as kMonoPalette, whatever key was pressed before.
  EXPECT_EQ(DlgFarbpalette(palette), 1);
  EXPECT_EQ(palette, kMonoPalette);
  bild::Bild().monochrom = false;
}

TEST_F(ToolboxTest, Maussteuerung) {
  struct Fall {
    uint16_t start;
    std::function<void(kopflos::Kopflos&)> skript;
    int ergebnis;
    uint16_t wert;
  };
  // One step is 5, and + does the same as Right: 50, 55, 60. The value stops at 5 and 95. On the
  // track each cell is one step, so column 31 gives 5 and column 49 gives 5 + 18 x 5 = 95.
  const Fall faelle[] = {
      {50, [](auto& k) { K(K(K(k, taste::Rechts), '+'), taste::Enter); }, 1, 60},
      {50, [](auto& k) { K(K(k, taste::Links), taste::Esc); }, 0, 50},
      {5, [](auto& k) { K(K(k, taste::Links), taste::Enter); }, 1, 5},
      {95, [](auto& k) { K(K(k, taste::Rechts), taste::Enter); }, 1, 95},
      // The track starts at screen column 31 (window 20, column 11) on row 12.
      {50, [](auto& k) { K(k.Klick(31, 12), taste::Enter); }, 1, 5},
      {50, [](auto& k) { K(k.Klick(49, 12), taste::Enter); }, 1, 95},
  };
  for (const auto& f : faelle) {
    Toolbox().kfg.maustempo = f.start;
    kopflos::Kopflos kf;
    f.skript(kf);
    EXPECT_EQ(DlgMaussteuerung(), f.ergebnis);
    EXPECT_EQ(Toolbox().kfg.maustempo, f.wert);
  }
  dos::SetzeSpeicherBudget(10);
  EXPECT_EQ(DlgMaussteuerung(), 2);
}

TEST_F(ToolboxTest, Warnton) {
  {
    kopflos::Kopflos kf;
    // Right raises the frequency by one step, from 1000 to 1100, and t plays the tone with the
    // values set at that moment, before they are confirmed. The trace shows the new frequency with
    // the old length.
    K(K(K(kf, taste::Rechts), 't'), taste::Enter);
    EXPECT_EQ(DlgWarnton(), 1);
    EXPECT_EQ(spur_, "tone 1100 200\n");
    EXPECT_EQ(Toolbox().kfg.ton_hz, 1100);
  }
  {
    kopflos::Kopflos kf;
    // The first Down goes to the length, where Left lowers it from 200 to 150; the second goes to
    // the switch, which the space bar turns off.
    for (uint16_t t : {taste::Runter, taste::Links, taste::Runter, taste::Leer, taste::Enter})
      K(kf, t);
    EXPECT_EQ(DlgWarnton(), 1);
    EXPECT_EQ(Toolbox().kfg.ton_ms, 150);
    EXPECT_FALSE(Toolbox().kfg.ton_an);
  }
  {
    // Compared as a whole record, so an Esc that had let one changed field through would be
    // noticed. The earlier blocks have changed the settings, so these are not the defaults.
    const auto vorher = Toolbox().kfg;
    kopflos::Kopflos kf;
    K(K(kf, taste::Rechts), taste::Esc);
    EXPECT_EQ(DlgWarnton(), 0);
    EXPECT_EQ(Toolbox().kfg, vorher);
  }
  dos::SetzeSpeicherBudget(10);
  EXPECT_EQ(DlgWarnton(), 2);
}

// The user's SHELL runs; one that cannot be started is named in a box with
// the reason once the screen is back.
TEST_F(ToolboxTest, DosShell) {
  struct Fall {
    const char* shell;
    uint16_t taste;
    int ergebnis;
    int verlassen;
  };
  // /bin/false ends with an error status but did start, so it gives 1 like /bin/true. The result 2
  // is for a shell that could not be started. The screen is left once in that case too; Esc leaves
  // it not at all.
  const Fall faelle[] = {{"/bin/true", taste::Enter, 1, 1},
                         {"/bin/false", taste::Enter, 1, 1},
                         {"/gibt/es/nicht", taste::Enter, 2, 1},
                         {"/bin/true", taste::Esc, 0, 0}};
  const char* shell_vorher = std::getenv("SHELL");
  // Copied, because the pointer from getenv need not hold once setenv has changed the variable.
  const std::string shell_alt = shell_vorher ? shell_vorher : "";
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.shell);
    setenv("SHELL", f.shell, 1);
    kopflos::Kopflos kf;
    K(kf, f.taste);
    std::string box;
    // The box appears only for the shell that can't be started, so only that case gets the check
    // and the extra Enter to close it.
    if (f.ergebnis == 2) {
      kf.Dann([&box] {
        const int z = FindeZeile("Der Befehlsinterpreter konnte nicht gestartet werden:");
        if (z > 0) box = kopflos::ZeileUtf8(z + 1);
      });
      K(kf, taste::Enter);
    }
    const auto vorher = Zellen();
    EXPECT_EQ(DlgDosShell(7), f.ergebnis);
    EXPECT_EQ(kf.VerlassenAnzahl(), f.verlassen);
    // Each time the screen is left it has to be taken back, also after a failed start, or the box
    // with the reason could not be shown.
    EXPECT_EQ(kf.ZurueckgekehrtAnzahl(), f.verlassen);
    EXPECT_TRUE(Zellen() == vorher);
    EXPECT_TRUE(kf.Fertig());
    if (f.ergebnis == 2) {
      EXPECT_NE(box.find("/gibt/es/nicht: No such file or directory"), std::string::npos) << box;
    }
  }
  // The environment belongs to the whole process. A variable that was not set has to be removed
  // again, since an empty one is not the same.
  if (shell_vorher) {
    setenv("SHELL", shell_alt.c_str(), 1);
  } else {
    unsetenv("SHELL");
  }
  dos::SetzeSpeicherBudget(10);
  EXPECT_EQ(DlgDosShell(7), 2);
}

// --- Settings record --------------------------------------------------------

TEST_F(ToolboxTest, EinstellungssatzHatSeinFormat) {
  const auto s = KfgSatz(Einstellungen{});
  // The marker is stored with its length, 24, in front, so the values start at byte 25. They are
  // four 16-bit numbers, low byte first, and one byte for the tone switch: 50, 0, 1000 as E8 03,
  // 200 and 1. In all 1 + 24 + 9 = 34 bytes.
  EXPECT_EQ(s[0], 24);
  EXPECT_EQ(std::string(s.begin() + 1, s.begin() + 25), kKfgMarke);
  const std::vector<uint8_t> werte(s.begin() + 25, s.end());
  EXPECT_EQ(werte, (std::vector<uint8_t>{50, 0, 0, 0, 0xE8, 0x03, 200, 0, 1}));
}

TEST_F(ToolboxTest, EinstellungenUeberstehenSichernUndLaden) {
  Toolbox().kfg = {35, 2, 880, 120, false};
  ASSERT_TRUE(KfgSichern());
  std::string inhalt;
  ASSERT_TRUE(dos::LiesDatei(KfgPfad(), &inhalt));
  EXPECT_EQ(inhalt.size(), 34u);
  // The setup puts the defaults back, which the next check confirms. The values found after
  // KfgLaden can therefore have come only from the file.
  ToolboxEinrichten();
  KfgPfadSetzen((ordner_ / "toolbox.cfg").string());
  EXPECT_EQ(Toolbox().kfg, Einstellungen{});
  ASSERT_TRUE(KfgLaden());
  EXPECT_EQ(Toolbox().kfg, (Einstellungen{35, 2, 880, 120, false}));
  EXPECT_EQ(AktuellePaletteNr(), 2);
  // On a monochrome adapter the stored palette does not count.
  bild::Bild().monochrom = true;
  ASSERT_TRUE(KfgLaden());
  EXPECT_EQ(AktuellePaletteNr(), kMonoPalette);
  bild::Bild().monochrom = false;
}

// A monochrome run (TALVOREX_MONO=1) shows palette 4 for that run only: the
// record keeps the palette it had, so the next colour start is in colour; a
// record made on a monochrome run gets the default palette.
TEST_F(ToolboxTest, MonochromeLastsForTheRunOnly) {
  // Stands for a new start of the program: setup, path, load, in this order. The monochrome flag
  // has to be set before it is called, since the setup and the load both look at it.
  const auto Neu = [this] {
    ToolboxEinrichten();
    KfgPfadSetzen((ordner_ / "toolbox.cfg").string());
    return KfgLaden();
  };
  Toolbox().kfg = {35, 2, 880, 120, false};
  ASSERT_TRUE(KfgSichern());
  bild::Bild().monochrom = true;
  ASSERT_TRUE(Neu());
  EXPECT_EQ(AktuellePaletteNr(), kMonoPalette);
  // Saved while palette 4 is in use. The file must still hold the 2 from before, which the next
  // start in colour shows.
  ASSERT_TRUE(KfgSichern());
  bild::Bild().monochrom = false;
  ASSERT_TRUE(Neu());
  EXPECT_EQ(Toolbox().kfg, (Einstellungen{35, 2, 880, 120, false}));

  // Without a file there is no earlier palette to keep. The record written in this run must hold
  // palette 0 and not kMonoPalette, or the next colour start would come up in the monochrome
  // colours.
  fs::remove(KfgPfad());
  bild::Bild().monochrom = true;
  ASSERT_TRUE(Neu());
  ASSERT_TRUE(KfgSichern());
  bild::Bild().monochrom = false;
  ASSERT_TRUE(Neu());
  EXPECT_EQ(AktuellePaletteNr(), 0);
}

TEST_F(ToolboxTest, FalscheMarkeGibtStandardwerteUndEinenNeuenSatz) {
  struct Fall {
    const char* name;
    std::string inhalt;  // nullopt-like: "-" means no file
  };
  // The foreign record has exactly the right length of 34, so it can be refused by its marker
  // alone. The short one is a good record cut after 20 bytes, inside the marker.
  std::string fremd(34, 'x');
  auto gut = KfgSatz({35, 2, 880, 120, false});
  std::string kurz(reinterpret_cast<const char*>(gut.data()), 20);
  const Fall faelle[] = {
      {"no file", "-"}, {"another marker", fremd}, {"too short", kurz}, {"empty", ""}};
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    fs::remove(KfgPfad());
    if (f.inhalt != "-") std::ofstream(KfgPfad(), std::ios::binary) << f.inhalt;
    // Set to values other than the defaults, so the check after loading shows that KfgLaden really
    // put the defaults in and did not just leave things as they were.
    Toolbox().kfg = {35, 2, 880, 120, false};
    // A missing or foreign record counts as success: the defaults hold and a fresh record takes
    // its place on disk. Only a file that can't be read gives false, as the test after this one
    // shows.
    ASSERT_TRUE(KfgLaden());
    EXPECT_EQ(Toolbox().kfg, Einstellungen{});
    std::string inhalt;
    ASSERT_TRUE(dos::LiesDatei(KfgPfad(), &inhalt));
    const auto neu = KfgSatz(Einstellungen{});
    EXPECT_EQ(inhalt, std::string(reinterpret_cast<const char*>(neu.data()), neu.size()));
  }
  // Values no dialog can give keep their defaults one by one.
  auto satz = KfgSatz({35, 2, 880, 120, true});
  // Bytes 25 and 27 are the low bytes of mouse speed and palette. Both fall back to their
  // defaults, 50 and 0, while the tone values 880 and 120 from the same record are kept.
  satz[25] = 7;  // mouse speed 7
  satz[27] = 9;  // palette 9
  Einstellungen e;
  ASSERT_TRUE(KfgAusSatz(std::string_view(reinterpret_cast<const char*>(satz.data()), 34), &e));
  EXPECT_EQ(e, (Einstellungen{50, 0, 880, 120, true}));
}

TEST_F(ToolboxTest, EinstellungenNichtLesbarOderNichtGesichert) {
  // A directory where the record should be cannot be read.
  fs::create_directories(KfgPfad());
  std::string gesehen;
  {
    kopflos::Kopflos kf;
    kf.Dann([&] { gesehen = Alles(); });
    // The message box waits for a key, so without this Enter KfgLaden would not return.
    K(kf, taste::Enter);
    EXPECT_FALSE(KfgLaden());
  }
  EXPECT_NE(gesehen.find("Konfigurationsdaten nicht lesbar."), std::string::npos) << gesehen;
  EXPECT_EQ(Toolbox().kfg, Einstellungen{});
  fs::remove_all(KfgPfad());
  {
    std::ofstream(KfgPfad()) << "alt";
    // Makes writing fail from the first write on. It is a global switch, hence the reset to 0
    // right after the block, before other code writes files.
    dos::SchreibfehlerAb(1);
    kopflos::Kopflos kf;
    kf.Dann([&] { gesehen = Alles(); });
    K(kf, taste::Enter);
    EXPECT_FALSE(KfgSichern());
  }
  dos::SchreibfehlerAb(0);
  EXPECT_NE(gesehen.find("Konfigurationsdaten nicht gesichert."), std::string::npos) << gesehen;
  std::string inhalt;
  ASSERT_TRUE(dos::LiesDatei(KfgPfad(), &inhalt));
  EXPECT_EQ(inhalt, "alt");  // the old file stays whole
}

TEST_F(ToolboxTest, KfgPfadFolgtXdg) {
  // Drops the path that SetUp set, so KfgPfad has to work it out from the environment.
  KfgPfadSetzen("");
  // Copies the value before the test changes it, and keeps "not set" apart from "set but empty",
  // so that zurueck can restore either state.
  auto merke = [](const char* name) -> std::optional<std::string> {
    const char* wert = std::getenv(name);
    return wert ? std::optional<std::string>(wert) : std::nullopt;
  };
  auto zurueck = [](const char* name, const std::optional<std::string>& wert) {
    if (wert) {
      setenv(name, wert->c_str(), 1);
    } else {
      unsetenv(name);
    }
  };
  const auto xdg = merke("XDG_CONFIG_HOME"), home = merke("HOME");
  setenv("XDG_CONFIG_HOME", "/etc/xdg-test", 1);
  EXPECT_EQ(KfgPfad(), "/etc/xdg-test/talvorex/toolbox.cfg");
  setenv("XDG_CONFIG_HOME", "relativ", 1);  // not absolute: ignored
  setenv("HOME", "/home/jemand", 1);
  EXPECT_EQ(KfgPfad(), "/home/jemand/.config/talvorex/toolbox.cfg");
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(KfgPfad(), "/home/jemand/.config/talvorex/toolbox.cfg");
  zurueck("XDG_CONFIG_HOME", xdg);
  zurueck("HOME", home);
}

// --- Run-time error report --------------------------------------------------

TEST_F(ToolboxTest, FehlertitelNachKlasse) {
  struct Fall {
    int nummer;
    const char* titel;
  };
  // The numbers stand on both sides of each class limit: 99 and 100, 149 and 150, 199 and 200.
  for (const Fall f : {Fall{2, "Dos-Fehler aufgetreten !"},
                       {99, "Dos-Fehler aufgetreten !"},
                       {100, "Fehler bei Dateibearbeitung !"},
                       {149, "Fehler bei Dateibearbeitung !"},
                       {150, "Kritischer Fehler aufgetreten !"},
                       {199, "Kritischer Fehler aufgetreten !"},
                       {200, "Laufzeitfehler aufgetreten !"},
                       {249, "Laufzeitfehler aufgetreten !"}}) {
    EXPECT_EQ(FehlerTitel(f.nummer), f.titel) << f.nummer;
  }
  EXPECT_EQ(FehlerArt(2), "Datei nicht gefunden");
  EXPECT_EQ(FehlerArt(101), "Schreibfehler (Datentr\x84ger voll)");
  EXPECT_EQ(FehlerArt(201),
            "Bereichs\x81"
            "berschreitung");
  EXPECT_EQ(FehlerArt(203), "Speicher voll");
  // A number without a text of its own takes the text passed in, and without one it is reported as
  // unknown.
  EXPECT_EQ(FehlerArt(240, "eigener Text"), "eigener Text");
  EXPECT_EQ(FehlerArt(240), "unbekannter Fehler");
}

TEST_F(ToolboxTest, FehlerberichtZeigtDieBox) {
  kopflos::Kopflos kf;
  kf.Taste('x');  // not Enter or Esc: the box stays
  K(kf, taste::Enter);
  // The address is shown as segment and offset: the upper 16 bits, 1234, then the lower 16 bits,
  // ABCD. The box stays on the screen after the call returns, which is why the checks below can
  // read it without a script step.
  ZeigeLaufzeitfehler(106, "", 0x1234ABCD);
  EXPECT_TRUE(kf.Fertig());
  const int z = FindeZeile("Fehler bei Dateibearbeitung !");
  ASSERT_GT(z, 0);
  EXPECT_NE(kopflos::ZeileUtf8(z + 2).find("Adresse : 1234:ABCD"), std::string::npos);
  EXPECT_NE(kopflos::ZeileUtf8(z + 3).find("Nummer  : 106"), std::string::npos);
  EXPECT_NE(kopflos::ZeileUtf8(z + 4).find("Art     : ungültiges Zahlenformat"), std::string::npos);
  EXPECT_NE(kopflos::ZeileUtf8(z + 6).find("Programmbearbeitung beendet !"), std::string::npos);
  EXPECT_NE(kopflos::ZeileUtf8(z + 8).find("<─┘=Eingabe"), std::string::npos);
  // In the middle of the screen.
  EXPECT_GE(z, 8);
  EXPECT_LE(z + 9, 18);
}

TEST_F(ToolboxTest, LaufzeitfehlerEndetMitDerNummer) {
  ::testing::FLAGS_gtest_death_test_style = "threadsafe";
  // Laufzeitfehler ends the program, so it runs in a child process and the test looks at how that
  // ended. An exit status has eight bits on this platform, and 201 fits, so the number arrives
  // unchanged.
  EXPECT_EXIT(
      {
        ToolboxEinrichten();
        dos::Laufzeitfehler(201);
      },
      ::testing::ExitedWithCode(201), "");
}

// --- Events and screen services ---------------------------------------------

TEST_F(ToolboxTest, EreignisArten) {
  struct Fall {
    const char* name;
    std::function<void()> eingabe;
    int art;
    uint16_t taste;
    uint8_t knoepfe;
  };
  // Every mouse event uses column 7 and row 9. Events from the keyboard must then still report
  // this last mouse position, which the loop checks for each case.
  auto maus = [](MausArt a, MausTaste t) { return [=] { tasten::MausEinspeisen({a, t, 7, 9}); }; };
  // The cases build on one another, because the button state carries over: left is 1, right is 2,
  // both are 3. Releasing left while right is down gives BeideLos with 2 remaining, and right
  // alone then ends at 0. Moving or removing a case changes what the later ones must expect.
  const Fall faelle[] = {
      {"left pressed", maus(MausArt::Gedrueckt, MausTaste::Links), evt::LinksGedrueckt, 0, 1},
      {"right pressed too", maus(MausArt::Gedrueckt, MausTaste::Rechts), evt::BeideGedrueckt, 0, 3},
      {"left released, right still down", maus(MausArt::Losgelassen, MausTaste::Links),
       evt::BeideLos, 0, 2},
      {"moved", maus(MausArt::Bewegt, MausTaste::Keine), evt::MausBewegt, 0, 2},
      {"right released", maus(MausArt::Losgelassen, MausTaste::Rechts), evt::RechtsLos, 0, 0},
      {"right pressed", maus(MausArt::Gedrueckt, MausTaste::Rechts), evt::RechtsGedrueckt, 0, 2},
      {"right released again", maus(MausArt::Losgelassen, MausTaste::Rechts), evt::RechtsLos, 0, 0},
      {"left pressed again", maus(MausArt::Gedrueckt, MausTaste::Links), evt::LinksGedrueckt, 0, 1},
      {"left released", maus(MausArt::Losgelassen, MausTaste::Links), evt::LinksLos, 0, 0},
      {"a character", [] { tasten::Einspeisen('a'); }, evt::Taste, 'a', 0},
      {"an umlaut", [] { tasten::Einspeisen(0x84); }, evt::Taste, 0x84, 0},
      {"F2", [] { tasten::EinspeisenErweitert(60); }, evt::Taste, 316, 0},
      {"Alt+X", [] { tasten::EinspeisenErweitert(45); }, evt::Taste, 301, 0},
      {"Alt+F1", [] { tasten::EinspeisenErweitert(104); }, evt::Taste, 360, 0},
      {"nothing", [] {}, evt::Kein, 0, 0},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    f.eingabe();
    Ereignis e;
    EvtLesen(e);
    EXPECT_EQ(e.art, f.art);
    EXPECT_EQ(e.taste, f.taste);
    EXPECT_EQ(e.knoepfe, f.knoepfe);
    EXPECT_EQ(e.spalte, 7);
    EXPECT_EQ(e.zeile, 9);
  }
  // An advance of 10000 ms at the PC timer's 18.2 ticks a second makes 182 ticks. The exact value
  // holds because the virtual clock has not moved before this in the test.
  dos::VorstellenUm(10000);
  Ereignis e;
  EvtLesen(e);
  EXPECT_EQ(e.ticks, 182u);
}

TEST_F(ToolboxTest, AltBuchstaben) {
  struct Fall {
    uint16_t taste;
    uint8_t buchstabe;
  };
  // The scan codes follow the rows of the keyboard and not the alphabet: 16 to 25 is Q to P, 30 to
  // 38 is A to L. With Alt the digits have codes of their own, from 120 for 1 to 129 for 0. F1 is
  // extended too but stands for no letter, and a plain a was typed without Alt; both give 0.
  for (const Fall f : {Fall{taste::Erw + 16, 'Q'},
                       {taste::Erw + 25, 'P'},
                       {taste::Erw + 30, 'A'},
                       {taste::Erw + 38, 'L'},
                       {taste::AltX, 'X'},
                       {taste::Erw + 50, 'M'},
                       {taste::Erw + 120, '1'},
                       {taste::Erw + 129, '0'},
                       {taste::F1, 0},
                       {'a', 0}}) {
    EXPECT_EQ(AltBuchstabe(f.taste), f.buchstabe) << f.taste;
  }
}

TEST_F(ToolboxTest, GrossSchriftKenntDieUmlaute) {
  // In code page 437 the umlauts need a mapping of their own: 84 becomes 8E, 94 becomes 99 and 81
  // becomes 9A. ß, E1, has no capital there and stays, so the text keeps its length.
  EXPECT_EQ(GrossSchrift("noname.txt \x84\x94\x81\xE1 z"), "NONAME.TXT \x8E\x99\x9A\xE1 Z");
}

TEST_F(ToolboxTest, TextOhneFarbeUndFarbeOhneText) {
  // Writing text leaves the attribute 0x71 of the background, filling without a colour changes
  // only characters, and BldAttribut changes only colours. The neighbouring cells read along with
  // the text show that nothing beyond its ends is touched.
  BldText(5, 3, "abc");
  EXPECT_EQ(kopflos::TextBei(4, 3, 5), "▓abc▓");
  EXPECT_EQ(kopflos::AttributBei(5, 3), 0x71);
  BldFuellen(5, 3, 2, '-');
  EXPECT_EQ(kopflos::TextBei(5, 3, 3), "--c");
  BldAttribut(1, 25, 80, 0x4F);
  EXPECT_EQ(kopflos::AttributBei(80, 25), 0x4F);
  EXPECT_EQ(std::string(bild::ZeilenText(25)).substr(0, 20), " Alt oder F10 = Men\x81");
}

TEST_F(ToolboxTest, CursorUndMauszeigerMeldenIhrenVorigenStand) {
  // Set before ToolboxEinrichten, and expected back later: CursorEin has to restore the form the
  // cursor had and not some standard one.
  bild::SetzeCursorForm(bild::CursorForm::Block);
  ToolboxEinrichten();
  // Both calls return whether the cursor was on before, so a caller can hide it and afterwards
  // restore the earlier state. A second CursorAus changes nothing and must not lose the remembered
  // block form.
  EXPECT_TRUE(CursorAus());
  EXPECT_EQ(bild::Bild().form, bild::CursorForm::Aus);
  EXPECT_FALSE(CursorAus());
  EXPECT_FALSE(CursorEin());
  EXPECT_EQ(bild::Bild().form, bild::CursorForm::Block);
  EXPECT_TRUE(CursorEin());

  tasten::MausEinspeisen({MausArt::Bewegt, MausTaste::Keine, 10, 5});
  Ereignis e;
  EvtLesen(e);
  // Read while the pointer is still off, so it is the true content of the cell and can be compared
  // once the pointer has moved on.
  const auto unter = bild::LiesZelle(10, 5);
  EXPECT_FALSE(MausEin());
  // The pointer is drawn into the screen cells as character B2 with attribute 04. The background
  // has the same character with 71, so here only the attribute tells them apart.
  EXPECT_EQ(bild::LiesZelle(10, 5), (bild::Zelle{0xB2, 0x04}));
  tasten::MausEinspeisen({MausArt::Bewegt, MausTaste::Keine, 11, 5});
  EvtLesen(e);
  EXPECT_EQ(bild::LiesZelle(10, 5), unter);
  EXPECT_EQ(bild::LiesZelle(11, 5), (bild::Zelle{0xB2, 0x04}));
  EXPECT_TRUE(MausEin());
  // A window opened under the pointer gives back what lay there, not the pointer.
  const auto vorher = bild::LiesZelle(11, 5);
  (void)vorher;
  // The window covers columns 5 to 24 and rows 3 to 8, and so the pointer at (11, 5). If the drawn
  // pointer were saved as background, it would stay behind when MausAus puts back what it believes
  // lay underneath.
  const WinHandle h = WinEinrichten(5, 3, 20, 6);
  WinAktivieren(h);
  WinEntfernen(h);
  EXPECT_EQ(bild::LiesZelle(11, 5), (bild::Zelle{0xB2, 0x04}));
  EXPECT_TRUE(MausAus());
  EXPECT_EQ(bild::LiesZelle(11, 5), (bild::Zelle{0xB2, 0x71}));
  EXPECT_FALSE(MausAus());
}

// The help saves the screen beneath its windows and puts it back. The pointer
// drawn into the cells must not be saved with it, nor come back at an old
// place when a toolbox box inside the help (F1 there) has moved it; while the
// help waits it follows the mouse.
TEST_F(ToolboxTest, MauszeigerImHilfefensterFolgtDerMausUndBleibtNichtZurueck) {
  hilfe::HlpEinrichten();
  hilfe::HlpDateiname("TALVOREX");
  const bild::Zelle zeiger{0xB2, 0x04};
  // Collects all cells that look like the pointer, and not just the one where it should be. A copy
  // left at an old place then shows up as an extra entry in the list.
  auto Zeiger = [&] {
    std::vector<std::pair<int, int>> wo;
    for (int z = 1; z <= bild::kZeilen; ++z) {
      for (int s = 1; s <= bild::kSpalten; ++s) {
        if (bild::LiesZelle(s, z) == zeiger) wo.emplace_back(s, z);
      }
    }
    return wo;
  };
  using Wo = std::vector<std::pair<int, int>>;
  auto Bewege = [](kopflos::Kopflos& k, int s, int z) {
    k.Maus(MausArt::Bewegt, MausTaste::Keine, s, z);
  };
  // Each script moves the mouse while a window or a box is open, so that the pointer stands
  // somewhere else when the saved cells are put back. danach is where it must be once the help has
  // closed, and it is empty when the pointer is off.
  const struct {
    const char* name;
    bool maus_an;
    std::function<void(kopflos::Kopflos&)> skript;
    std::function<void()> hilfe;
    Wo danach;
  } faelle[] = {
      {"topic: moved, the F1 box, moved again, closed", true,
       [&](kopflos::Kopflos& k) {
         // The order is move, check, open the F1 box, move again, close the box, check. The second
         // check would also find (30, 10) if the box had saved the pointer along with the cells
         // beneath it.
         Bewege(k, 30, 10);
         k.Dann([&] {
           EXPECT_NE(FindeZeile("Kurztasten im Menübildschirm"), 0);
           EXPECT_EQ(Zeiger(), (Wo{{30, 10}}));
         });
         K(k, taste::F1);
         Bewege(k, 31, 11);
         K(k, taste::Enter);
         k.Dann([&] { EXPECT_EQ(Zeiger(), (Wo{{31, 11}})); });
         K(k, taste::Esc);
       },
       [] { hilfe::HlpThema("KURZTASTEN"); }, Wo{{31, 11}}},
      {"index: a topic opened from it with its F1 box, then both closed", true,
       [&](kopflos::Kopflos& k) {
         // Here windows lie three deep: the index, the topic opened with Enter, and the F1 box.
         // Enter closes the box and the first Esc the topic; the pointer moves once more over the
         // index before the last Esc.
         Bewege(k, 30, 12);
         K(k, taste::Enter);
         Bewege(k, 50, 6);
         K(k, taste::F1);
         Bewege(k, 51, 7);
         K(k, taste::Enter);
         K(k, taste::Esc);
         k.Dann([&] { EXPECT_EQ(Zeiger(), (Wo{{51, 7}})); });
         Bewege(k, 20, 15);
         K(k, taste::Esc);
       },
       [] { hilfe::HlpIndex(); }, Wo{{20, 15}}},
      {"pointer switched off: none drawn", false,
       [&](kopflos::Kopflos& k) {
         // The same steps as in the first case, with the pointer off: moving the mouse and
         // redrawing after the box must not make it appear.
         Bewege(k, 30, 10);
         K(k, taste::F1);
         Bewege(k, 31, 11);
         K(k, taste::Enter);
         k.Dann([&] { EXPECT_EQ(Zeiger(), Wo{}); });
         K(k, taste::Esc);
       },
       [] { hilfe::HlpThema("KURZTASTEN"); }, Wo{}},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    // The pointer may still be on from the case before. It is switched off first so that
    // ohne_zeiger holds the bare screen, and EvtLesen takes in the move, so the pointer starts at
    // (3, 2) in each case.
    MausAus();
    tasten::MausEinspeisen({MausArt::Bewegt, MausTaste::Keine, 3, 2});
    Ereignis e;
    EvtLesen(e);
    const auto ohne_zeiger = Zellen();
    if (f.maus_an) {
      MausEin();
      ASSERT_EQ(Zeiger(), (Wo{{3, 2}}));
    }
    {
      kopflos::Kopflos kf;
      f.skript(kf);
      f.hilfe();
      EXPECT_TRUE(kf.Fertig());
    }
    EXPECT_EQ(Zeiger(), f.danach);
    MausAus();
    // With the pointer off again, the screen must be cell for cell what it was before the help
    // opened. A pointer saved with a background would be found here even if it no longer looked
    // like one.
    EXPECT_TRUE(Zellen() == ohne_zeiger) << Alles();
  }
}

}  // namespace
}  // namespace toolbox
