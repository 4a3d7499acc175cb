/*
 * Drives the full-screen program without a terminal and checks what it leaves behind. A test
 * queues keys and callbacks on a Kopflos object, then calls start-up, the main loop or a command
 * handler directly, and these take the queued input while they run. So input has to be queued
 * before the call that reads it, in the order the program will ask for it. Results are read from
 * the screen cells, the sound state, the files in the test's own directory and the words in the
 * trace. Two plain tests at the end check the volume arithmetic without any start-up.
 */
#include "app/programm.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/befehle.h"
#include "app/dateibefehle.h"
#include "app/einstellungen.h"
#include "app/menuebefehle.h"
#include "editor/text.h"
#include "editor/zustand.h"
#include "platform/cp437/cp437.h"
#include "platform/dos/dateien.h"
#include "platform/dos/dos.h"
#include "platform/pc/pc.h"
#include "platform/screen/bildschirm.h"
#include "platform/spur/spur.h"
#include "platform/testing/aufnahme.h"
#include "platform/testing/kopflos.h"
#include "platform/testing/ordnerdateien.h"
#include "sound/ausgabe.h"
#include "toolbox/ereignis.h"
#include "toolbox/farben.h"
#include "toolbox/menue.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using kopflos::AttributBei;
using kopflos::TextBei;
using kopflos::ZeileUtf8;

// Builds the eight lines of SETUP.DAT, a heading followed by its value four times, each ended by
// CR LF. The same text serves as input for a start and as the expected file after an exit, so a
// changed heading or line end here shows up as a byte difference in the tests that compare the
// saved file.
std::string SetupDatei(const std::string& rate, const std::string& port, const std::string& ext,
                       const std::string& sb) {
  return "BYTES_PRO_SEKUNDE:\r\n" + rate + "\r\nLPT-SCHNITTSTELLE:\r\n" + port +
         "\r\nEXTERNER LAUTSPRECHER:\r\n" + ext + "\r\nSOUNDBLASTER:\r\n" + sb + "\r\n";
}

// The words of a text as the trace names them: one per blank-separated piece.
std::string Woerter(const std::string& text) {
  // Reading with >> drops runs of blanks, so "der  editor ist nicht  aktihf" becomes "der editor
  // ist nicht aktihf". That is the form Gesprochen returns, which lets the tables keep the spoken
  // messages with their doubled blanks.
  std::istringstream s(text);
  std::string wort, alle;
  while (s >> wort) alle += (alle.empty() ? "" : " ") + wort;
  return alle;
}

// Each test runs in its own directory, with the toolbox's settings record
// there too, a recording sink and the trace in a string.
class ShellTest : public ::testing::Test, protected pruefung::Ordnerdateien {
 protected:
  void SetUp() override {
    // The process ID and the test's name make the directory unique, so tests running in parallel
    // processes do not meet in the same files.
    ordner_ = fs::temp_directory_path() /
              ("talvorex_programm_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that was broken off may have left files under the same name; a stale SETUP.DAT would
    // change the defaults the tests expect.
    fs::remove_all(ordner_);
    fs::create_directories(ordner_);
    // The old directory must be read before the change below, since afterwards current_path would
    // return the test's own.
    alt_ = fs::current_path();
    fs::current_path(ordner_);
    // Both variables have to be set before start-up. The first puts the settings record into the
    // test's directory instead of the user's; the second makes a shell started through SHELL end
    // at once, so a test never waits in an interactive one.
    setenv("XDG_CONFIG_HOME", ordner_.c_str(), 1);
    setenv("SHELL", "/bin/true", 1);
    // Keyboard, screen and machine state belong to the process, not to the fixture. They are reset
    // here so that keys or cells left by the test before do not reach this one.
    tasten::TastaturZuruecksetzen();
    bild::BildZuruecksetzen();
    pc::Einschalten();
    aufnahme::NimmAuf();
    // The trace keeps a pointer to spur_, so the string must outlive the recording; TearDown
    // detaches it first.
    spur::Mitschneiden(&spur_);
  }
  void TearDown() override {
    spur::Mitschneiden(nullptr);
    // The write-error setting and the memory budget are process-wide and some tests change them.
    // Resetting them here rather than at the end of those tests also covers a test that left early
    // through an ASSERT.
    dos::SchreibfehlerAb(0);
    dos::SetzeSpeicherBudget(16ull * 1024 * 1024);
    OrdnerVerlassen();
  }

  // Start-up up to the main loop; the key 'x' ends the title. The file named
  // opens in the editor first, which Esc leaves.
  void Starte(kopflos::Kopflos& kf, const std::string& datei = "") {
    // Esc must be queued ahead of 'x': the named file is opened before the title window, so the
    // editor takes the first key and the title the second. The trace is cleared afterwards, so
    // that Gesprochen later returns just what the commands under test said. A test that needs the
    // speech of start-up itself calls Programmstart directly instead.
    if (!datei.empty()) kf.Taste(toolbox::taste::Esc);
    kf.Taste('x');
    ASSERT_EQ(Programmstart(datei, false), -1);
    spur_.clear();
  }

  // The words spoken since the trace was last cleared.
  std::string Gesprochen() {
    // A spoken word stands in the trace as a line like word "datei", and lines of other kinds,
    // such as rate 11000, are passed over. The prefix up to the opening quote has 6 characters and
    // the closing quote one more: for word "datei" the line has 12 characters, so substr(6, 5)
    // yields datei.
    std::istringstream zeilen(spur_);
    std::string zeile, alle;
    while (std::getline(zeilen, zeile)) {
      if (zeile.rfind("word \"", 0) != 0) continue;
      alle += (alle.empty() ? "" : " ") + zeile.substr(6, zeile.size() - 7);
    }
    return alle;
  }

  // The items among Schatten, Doppelrahmen and SoundBlaster to Lpt3 that carry a
  // check mark.
  static std::set<int> Marken() {
    // Asks the menu itself for the marks instead of deriving them from the sound state, so a test
    // can catch the two drifting apart. Only the answer 1 counts as a mark; an item that is not
    // there answers -1 and is left out. The set makes the comparison independent of the order in
    // the list.
    std::set<int> an;
    for (int c : {befehl::Schatten, befehl::Doppelrahmen, befehl::SoundBlaster,
                  befehl::InternerLautsprecher, befehl::ExternerLautsprecher, befehl::Lpt1,
                  befehl::Lpt2, befehl::Lpt3}) {
      if (toolbox::MnuMarker(static_cast<int16_t>(c), toolbox::kMarkerAbfragen) == 1) an.insert(c);
    }
    return an;
  }

  std::string spur_;
};

// --- Settings at start and at exit ------------------------------------------

TEST_F(ShellTest, SettingsFilesAtStartAndTheFilesWrittenAtExit) {
  // One start with a given SETUP.DAT, the state expected after it, and the file expected after a
  // regular end. The saved file may differ from the one read, because the values are written back
  // as the program understood them.
  struct Fall {
    const char* name;
    std::string setup;  // empty: no SETUP.DAT
    uint16_t rate, port;
    bool ext, sb;
    std::set<int> marken;
    std::string geschrieben;  // SETUP.DAT after the exit
  };
  // The values are found by their position, so the last case passes with "x" for each heading and
  // bare LF line ends. With EIN in both device lines the SoundBlaster wins and the external
  // speaker is saved as AUS. EIN counts in capitals only, so "ein" reads as off. A rate that is no
  // number becomes 0, and a port such as 1000 is kept although no LPT item then carries a mark.
  const Fall faelle[] = {
      {"no file",
       "",
       12000,
       pc::kLpt1,
       false,
       false,
       {befehl::Schatten, befehl::InternerLautsprecher, befehl::Lpt1},
       SetupDatei("12000", "888", "AUS", "AUS")},
      {"EIN in both lines",
       SetupDatei("12000", "888", "EIN", "EIN"),
       12000,
       pc::kLpt1,
       false,
       true,
       {befehl::Schatten, befehl::SoundBlaster, befehl::Lpt1},
       SetupDatei("12000", "888", "AUS", "EIN")},
      {"ein in lower case",
       SetupDatei("9000", "632", "ein", "AUS"),
       9000,
       pc::kLpt2,
       false,
       false,
       {befehl::Schatten, befehl::InternerLautsprecher, befehl::Lpt2},
       SetupDatei("9000", "632", "AUS", "AUS")},
      {"abc as rate",
       SetupDatei("abc", "956", "EIN", "AUS"),
       0,
       pc::kLpt3,
       true,
       false,
       {befehl::Schatten, befehl::ExternerLautsprecher, befehl::Lpt3},
       SetupDatei("0", "956", "EIN", "AUS")},
      {"port 1000, leading blanks",
       SetupDatei("  14000", "1000", "AUS", "AUS"),
       14000,
       1000,
       false,
       false,
       {befehl::Schatten, befehl::InternerLautsprecher},
       SetupDatei("14000", "1000", "AUS", "AUS")},
      {"rate off the grid, LF only",
       "x\n12345\nx\n888\nx\nEIN\nx\nAUS\n",
       12345,
       pc::kLpt1,
       true,
       false,
       {befehl::Schatten, befehl::ExternerLautsprecher, befehl::Lpt1},
       SetupDatei("12345", "888", "EIN", "AUS")},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    // The exit at the end of the case before has written both files; left in place they would
    // decide the next start instead of f.setup.
    fs::remove(ordner_ / "SETUP.DAT");
    fs::remove(ordner_ / "LSTPEGEL.DAT");
    if (!f.setup.empty()) Datei("SETUP.DAT", f.setup);
    kopflos::Kopflos kf;
    Starte(kf);
    const auto& a = sound::Ausgabe();
    EXPECT_EQ(a.Abspielrate, f.rate);
    EXPECT_EQ(a.LptPort, f.port);
    EXPECT_EQ(a.ExternerLautsprecher, f.ext);
    EXPECT_EQ(a.SoundBlasterAn, f.sb);
    // The card's own speaker switch has to follow the setting already at start-up, not just when
    // the menu item is used.
    EXPECT_EQ(pc::Blick().dsp_lautsprecher, f.sb);
    EXPECT_EQ(Marken(), f.marken);

    // Alt+X is queued after the start, so that the title window cannot take it in place of 'x'.
    kf.Erweitert(tasten::scan::AltX);
    EXPECT_EQ(Hauptschleife(), 0);
    EXPECT_TRUE(Shell().beendet);
    EXPECT_EQ(Lies("SETUP.DAT"), f.geschrieben);
    EXPECT_EQ(Lies("LSTPEGEL.DAT").size(), kLstPegelBytes);
  }
}

// Traces which part of the sample bank comes from LSTPEGEL.DAT and which from the recording, and
// that the menu item Normal returns to the full recording. Normal must not take the saved, quieter
// copy as its source, or the original volume would be lost after a restart.
TEST_F(ShellTest, SavedBankReplacesTheRecordedOneAndNormalVolumeBringsItBack) {
  kopflos::Kopflos kf;
  Starte(kf);
  // This is a copy, not a reference: the second start and the Normal command below change the live
  // bank it is compared with.
  const auto aufgenommen = sound::Bank().proben;
  EXPECT_EQ(sound::Ausgabe().BankName, "TALVOREX.DAT");

  // The recorded bank a little quieter, as a volume step leaves it.
  std::string leiser(kLstPegelBytes, '\0');
  // Divisor 12 moves a value to about ten twelfths of its distance from the rest level 32, so 0
  // becomes 6 and 255 becomes 217.
  for (size_t i = 0; i < leiser.size(); ++i)
    leiser[i] = static_cast<char>(SkaliereProbe(aufgenommen[i], 12));
  Datei("LSTPEGEL.DAT", leiser);
  kopflos::Kopflos kf2;
  Starte(kf2);
  // The indices straddle the end of the saved part: 62041 still comes from the file, while 62042
  // already holds the recorded value. The bank's name and its recorded tail thus survive the
  // loading of the shorter file.
  for (size_t i : {size_t{0}, size_t{1000}, size_t{62041}}) {
    EXPECT_EQ(sound::Bank().proben[i], static_cast<uint8_t>(leiser[i])) << i;
  }
  EXPECT_EQ(sound::Bank().proben[62042], aufgenommen[62042]);
  EXPECT_EQ(sound::Bank().Geladen, kLstPegelBytes);
  EXPECT_EQ(sound::Ausgabe().BankName, "TALVOREX.DAT");

  BearbeiteMenuebefehl(befehl::Normal);
  EXPECT_EQ(sound::Bank().proben, aufgenommen);
}

// What the user set survives a restart: rate, port, device and volume.
TEST_F(ShellTest, RestartKeepsRatePortDeviceAndVolume) {
  // Declared outside the inner block because it carries the volume from the first run over to the
  // second, while the first Kopflos object is gone by then.
  std::array<uint8_t, sound::kBankGroesse> leiser{};
  {
    kopflos::Kopflos kf;
    Starte(kf);
    for (int16_t c :
         {befehl::Langsamer, befehl::Lpt2, befehl::ExternerLautsprecher, befehl::Leiser})
      BearbeiteMenuebefehl(c);
    // The copy is taken before Alt+X, so it holds the bank as the commands left it, independent of
    // what the end and the next start do.
    leiser = sound::Bank().proben;
    kf.Erweitert(tasten::scan::AltX);
    Hauptschleife();
  }
  kopflos::Kopflos kf;
  Starte(kf);
  const auto& a = sound::Ausgabe();
  EXPECT_EQ(a.Abspielrate, 11000);
  EXPECT_EQ(a.LptPort, pc::kLpt2);
  EXPECT_TRUE(a.ExternerLautsprecher);
  EXPECT_EQ(Marken(),
            (std::set<int>{befehl::Schatten, befehl::ExternerLautsprecher, befehl::Lpt2}));
  // Just the part that LSTPEGEL.DAT holds can be compared. A volume step reaches further into the
  // bank, up to byte 62088, and the bytes behind the saved part come back at their recorded level.
  EXPECT_TRUE(
      std::equal(leiser.begin(), leiser.begin() + kLstPegelBytes, sound::Bank().proben.begin()));
}

// 65536 is one above the largest 16-bit value and -1 one below the smallest, so both number checks
// are met at their edge. Unlike "abc", which is read as 0, a number out of range ends the program
// with exit code 201.
TEST_F(ShellTest, ValueOutsideSixteenBitsEndsThroughTheRunTimeErrorReport) {
  for (const char* rate : {"65536", "-1"}) {
    SCOPED_TRACE(rate);
    Datei("SETUP.DAT", SetupDatei(rate, "888", "AUS", "AUS"));
    // EXPECT_EXIT runs the block in a child process, so the exit does not take the test program
    // with it, and state changed in there does not come back.
    EXPECT_EXIT(
        {
          kopflos::Kopflos kf;
          Programmstart("", false);
        },
        ::testing::ExitedWithCode(201), "");
  }
}

// A failed save is shown and the end goes on; the old files stay whole.
TEST_F(ShellTest, FailedSaveAtExitIsShownAndTheExitGoesOn) {
  const std::string alt = SetupDatei("9000", "888", "AUS", "AUS");
  Datei("SETUP.DAT", alt);
  kopflos::Kopflos kf;
  Starte(kf);
  // The step changes the rate in memory from 9000 to 10000. Without a difference, the later
  // comparison of SETUP.DAT with its old content would also hold after a save that went through.
  BearbeiteMenuebefehl(befehl::Schneller);
  dos::SchreibfehlerAb(2);
  std::string box;
  // The callback runs when the program asks for input, which is while the message box is open.
  // After BeendeProgramm returns, the screen is cleared and the text could no longer be read.
  kf.Dann([&] {
    for (int z = 1; z <= 25; ++z) box += ZeileUtf8(z) + "\n";
  });
  BeendeProgramm("prohgram ist  be endet");
  EXPECT_NE(box.find("Die Einstellungen konnten nicht gesichert werden."), std::string::npos)
      << box;
  EXPECT_TRUE(Shell().beendet);
  // The old file is still complete and no LSTPEGEL.DAT appeared, so a failed save leaves neither a
  // half-written nor a new file. The blank row and attribute 0x07 below show that the end still
  // cleared the screen after the box.
  EXPECT_EQ(Lies("SETUP.DAT"), alt);
  EXPECT_FALSE(fs::exists(ordner_ / "LSTPEGEL.DAT"));
  EXPECT_EQ(ZeileUtf8(12), std::string(80, ' '));
  EXPECT_EQ(AttributBei(40, 12), 0x07);
}

// --- Start-up -------------------------------------------------------------

TEST_F(ShellTest, ScreenAfterStartUpAndTheTitleWindow) {
  kopflos::Kopflos kf;
  std::vector<std::string> titel;
  uint8_t titel_attribut = 0;
  // Queued ahead of the 'x' that Starte adds, so it reads the screen while the title window still
  // stands. The window is read from row 8 on, which makes titel[1] row 9.
  kf.Dann([&] {
    for (int z = 8; z <= 13; ++z) titel.push_back(TextBei(11, z, 58));
    titel_attribut = AttributBei(31, 9);
  });
  Starte(kf);

  ASSERT_EQ(titel.size(), 6u);
  EXPECT_EQ(titel[1], "│                   TALVOREX Version 4.01s               │");
  EXPECT_EQ(titel[2], "│   das Sprachausgabesystem für ASCII - Text - Dateien   │");
  EXPECT_EQ(titel[3], "│  " + std::string(52, '-') + "  │");
  EXPECT_EQ(titel_attribut, 0x70);

  const uint8_t status = toolbox::AktuellePalette().status;
  // Row 1: the bar, with the mouse pointer on its first cell.
  EXPECT_EQ(bild::LiesZelle(1, 1), (bild::Zelle{0xB2, 0x04}));
  const std::string leiste = ZeileUtf8(1);
  // The search for each title starts where the one before was found, so the loop checks the order
  // in the bar as well as the presence.
  size_t pos = 0;
  for (const char* t :
       {"Datei", "Edit", "Ausgabe", "Optionen", "Sprachausgabe", "Ende", "F1=Hilfe"}) {
    const size_t p = leiste.find(t, pos);
    EXPECT_NE(p, std::string::npos) << t;
    pos = p;
  }
  // Rows 2 to 23 in the background pattern, the title window gone.
  for (int z = 2; z <= 23; ++z) {
    SCOPED_TRACE(z);
    for (int s = 1; s <= 80; ++s) ASSERT_EQ(bild::LiesZelle(s, z), (bild::Zelle{0xB2, 0x71}));
  }
  const std::string legende =
      "Wiedergabe->F4-Wort F5-Zeile F6-Alles F7-Zeichen F8-Datenbank F9-Buchstabiere";
  EXPECT_EQ(ZeileUtf8(24), legende + std::string(80 - legende.size(), ' '));
  // The hint fills 26 columns but has 27 bytes, because ü takes two in UTF-8. The padding below
  // therefore uses the number 26 and not size(); the legend of row 24 is plain ASCII, where size()
  // equals the columns.
  const std::string hinweis = " Alt oder F10 = Menü      ";
  EXPECT_EQ(ZeileUtf8(25), hinweis + std::string(80 - 26, ' '));
  for (int s = 1; s <= 80; ++s) {
    EXPECT_EQ(AttributBei(s, 24), status);
    EXPECT_EQ(AttributBei(s, 25), status);
  }
  EXPECT_FALSE(Shell().EditorGestartet);
  EXPECT_EQ(bild::Bild().form, bild::CursorForm::Aus);
}

TEST_F(ShellTest, CommandLineFile) {
  // One name on the command line, the speech of start-up and the text expected at the right end of
  // row 25. For a missing file the six blanks show that no file name is displayed.
  struct Fall {
    const char* name;
    bool vorhanden;
    std::string gesprochen, zeile25_ende;
  };
  const Fall faelle[] = {
      {"brief.txt", true, "der editor wird geschtartet editor be endet", "Datei: BRIEF.TXT"},
      {"fehlt.txt", false, "", "      "},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    if (f.vorhanden) Datei(f.name, "Hallo.\r\n");
    kopflos::Kopflos kf;
    std::string titel;
    // A missing file opens no editor, so an Esc queued for it would reach the title window instead
    // and end it before the callback had read it.
    if (f.vorhanden) kf.Taste(toolbox::taste::Esc);  // leaves the editor
    kf.Dann([&] { titel = TextBei(31, 9, 22); });
    kf.Taste('x');
    // The trace of start-up is kept: the file is opened before the title.
    spur_.clear();
    ASSERT_EQ(Programmstart(f.name, false), -1);
    EXPECT_EQ(Gesprochen(), f.gesprochen);
    EXPECT_EQ(Shell().EditorGestartet, f.vorhanden);
    EXPECT_EQ(titel, "TALVOREX Version 4.01s");
    // The file-name display ends in column 79. "Datei: BRIEF.TXT" has 16 characters and so starts
    // at column 64, while Shell().AktuelleDatei keeps the name in the case it was given.
    EXPECT_EQ(TextBei(80 - f.zeile25_ende.size(), 25, f.zeile25_ende.size()), f.zeile25_ende);
    EXPECT_EQ(Shell().AktuelleDatei, f.vorhanden ? f.name : "NONAME.TXT");
    EXPECT_EQ(TextBei(2, 25, 25), "Alt oder F10 = Menü      ");
  }
}

// A file's name is its bytes from the command line to the open and the
// save, converted only to be shown: a name that is not UTF-8 opens and saves
// that file, not the one whose name its bytes would show in code page 437
// (0xE4 is Σ there), and a character without a form shows as '?'.
TEST_F(ShellTest, FileNamesStayTheSystemsBytes) {
  struct Fall {
    std::string name, anzeige;
  };
  // The three names are a lone byte 0xE4, which is not valid UTF-8, then Σ in UTF-8, which code
  // page 437 shows with that same byte, and the euro sign, which has no form there. A conversion
  // of the name on its way to the file system would make the first two meet in one file.
  const Fall faelle[] = {
      {"\xE4.txt", "Datei: ?.TXT"},
      {"\xCE\xA3.txt", "Datei: \xCE\xA3.TXT"},
      {"\xE2\x82\xAC.txt", "Datei: ?.TXT"},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.anzeige);
    // All three files are written anew in each round, each with its own name as content, so a save
    // that hits the wrong one is seen.
    for (const auto& g : faelle) Datei(g.name, "Text von " + g.name);
    kopflos::Kopflos kf;
    Starte(kf, f.name);
    editor::EdiZeileSetzen(Shell().text.erste, "neu");
    EXPECT_EQ(Shell().AktuelleDatei, f.name);
    // The column is reckoned from the length in code page 437, one byte per cell. "Datei: Σ.TXT"
    // has 13 bytes in UTF-8 but 12 cells, so it starts at column 68.
    EXPECT_EQ(TextBei(80 - static_cast<int>(cp437::AusUtf8(f.anzeige).size()), 25,
                      static_cast<int>(cp437::AusUtf8(f.anzeige).size())),
              f.anzeige);
    ASSERT_TRUE(TextSichern());
    for (const auto& g : faelle) {
      // The addresses tell whether g is the entry under test, which works because both loops take
      // references into the same table. The other two files must keep their content.
      EXPECT_EQ(Lies(g.name), &g == &f ? "neu" : "Text von " + g.name) << g.anzeige;
    }
  }
}

// A name on the command line that is there but is no regular file (a FIFO
// would stop the program in open() for good, a device give bytes for ever)
// is told in a box and not opened; the program goes on with no text.
TEST_F(ShellTest, CommandLineNameThatIsNoFileIsToldNotOpened) {
  ASSERT_EQ(::mkfifo("rohr", 0600), 0);
  fs::create_directory("ordner");
  const std::pair<const char*, const char*> faelle[] = {
      {"rohr", "Not a regular file"},
      {"/dev/zero", "Not a regular file"},
      {"ordner", "Is a directory"},
  };
  for (const auto& [name, grund] : faelle) {
    SCOPED_TRACE(name);
    kopflos::Kopflos kf;
    std::string box;
    // Resets the name and the editor flag left by the round before, so that the checks at the end
    // of the loop speak about this start.
    ShellEinrichten();
    // The order follows the program: the callback reads the box, Enter closes it, and 'x' ends the
    // title window that comes after it.
    kf.Dann([&] {
        for (int z = 1; z <= 25; ++z) box += ZeileUtf8(z) + "\n";
      })
        .Taste(toolbox::taste::Enter)
        .Taste('x');
    ASSERT_EQ(Programmstart(name, false), -1);
    EXPECT_NE(box.find("kann nicht gelesen werden:"), std::string::npos) << box;
    EXPECT_NE(box.find(grund), std::string::npos) << box;
    EXPECT_FALSE(Shell().EditorGestartet);
    EXPECT_EQ(Shell().AktuelleDatei, "NONAME.TXT");
  }
  // Still a FIFO, so the name was neither replaced nor overwritten by a regular file.
  EXPECT_TRUE(fs::is_fifo("rohr"));
}

// On SIGTERM or SIGHUP the text in hand is kept when it is not saved: beside
// its file as NAME.sav, or as NONAME.sav for a text without a name, also
// with the line being edited in the editor; nothing is written for a text
// that its file holds as it is, or for no text at all.
TEST_F(ShellTest, EmergencyCopyOfTextThatIsNotSaved) {
  struct Fall {
    const char* name;
    std::string datei;    // the file named at start; empty: none
    std::string getippt;  // typed in the editor before the signal
    bool im_editor;       // the signal comes while the editor runs
    const char* kopie;    // the copy's name, nullptr: none
    std::string kopie_inhalt;
  };
  // The cases combine changed or unchanged text, named or not, in the menus or in the editor. "neu
  // " is typed at the start of the file "Alt.", which gives "neu Alt." in the copy. "Hallo" has no
  // line end, since the line was still being edited when the signal came.
  const Fall faelle[] = {
      {"changed, in the menus", "BRIEF.TXT", "neu ", false, "BRIEF.TXT.sav", "neu Alt.\r\n"},
      {"changed, in the editor", "BRIEF.TXT", "neu ", true, "BRIEF.TXT.sav", "neu Alt.\r\n"},
      {"as saved", "BRIEF.TXT", "", false, nullptr, ""},
      {"without a name", "", "Hallo", true, "NONAME.sav", "Hallo"},
      {"without a name, empty", "", "", true, nullptr, ""},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    // A .sav file of the round before would be counted again at the end of the loop, and an old
    // BRIEF.TXT would stand beside a text that should have no name.
    for (const auto& e : fs::directory_iterator(".")) fs::remove_all(e.path());
    if (!f.datei.empty()) Datei(f.datei, "Alt.\r\n");
    ShellEinrichten();
    std::string zeile;
    kopflos::Kopflos kf;
    // The editor: at start on the file named, else on a new text (item 101).
    const auto im_editor = [&] {
      // Queues the input for one visit to the editor: the typed text, the emergency copy where the
      // case wants it during editing, then Esc. The copy is made from a callback so that it sees
      // the line in hand before the editor has been left.
      kf.Text(f.getippt);
      if (f.im_editor) kf.Dann([&] { zeile = NotkopieSchreiben(SIGTERM); });
      kf.Taste(toolbox::taste::Esc);
    };
    if (!f.datei.empty()) im_editor();
    kf.Taste('x');
    ASSERT_EQ(Programmstart(f.datei, false), -1);
    // Without a file the editor does not open during start-up, so its input is queued now and the
    // editor is called by item 101. Queued earlier, the text would have gone to the title window.
    if (f.datei.empty()) {
      im_editor();
      DateiMenuebefehl(101);
    }
    if (!f.im_editor) zeile = NotkopieSchreiben(SIGTERM);
    if (f.kopie) {
      EXPECT_EQ(Lies(f.kopie), f.kopie_inhalt);
      EXPECT_EQ(zeile, "talvorex: durch SIGTERM beendet; der nicht gesicherte Text steht in " +
                           (ordner_ / f.kopie).string() + "\n");
    } else {
      EXPECT_EQ(zeile, "");
    }
    std::vector<std::string> namen;
    for (const auto& e : fs::directory_iterator(".")) namen.push_back(e.path().filename());
    // The copy must be the one .sav file in the directory, so no second one may appear under
    // another name. The named file itself stays as it was on disk.
    EXPECT_EQ(std::count_if(namen.begin(), namen.end(),
                            [](const std::string& n) { return n.ends_with(".sav"); }),
              f.kopie ? 1 : 0);
    if (!f.datei.empty()) {
      EXPECT_EQ(Lies(f.datei), "Alt.\r\n");
    }
  }
}

TEST_F(ShellTest, TooLittleMemoryEndsWithTheMessageAndExitCodeOne) {
  kopflos::Kopflos kf;
  // The limit lies between 7999 and 8000: one below it start-up ends with code 1, and exactly at
  // it the program starts. No key is queued for the first call, since it ends before the title
  // window.
  dos::SetzeSpeicherBudget(7999);
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(Programmstart("", false), 1);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "\nNicht genug freier Speicher für das Programm vorhanden!\n\n");
  // This way out does not pass through the regular end, so no settings are saved.
  EXPECT_FALSE(fs::exists(ordner_ / "SETUP.DAT"));

  dos::SetzeSpeicherBudget(8000);
  kopflos::Kopflos kf2;
  Starte(kf2);
}

TEST_F(ShellTest, ShortSampleBankIsReportedOnceAndStartUpGoesOn) {
  Datei("TALVOREX.DAT", std::string(10, '\x20'));
  kopflos::Kopflos kf;
  std::string box;
  // The box comes up during start-up ahead of the title window, so the callback and the Enter that
  // closes it go before the 'x' from Starte. One Enter for one box also fits the single report.
  kf.Dann([&] {
    for (int z = 1; z <= 25; ++z) box += ZeileUtf8(z) + "\n";
  });
  kf.Taste(toolbox::taste::Enter);
  Starte(kf);
  EXPECT_NE(box.find("Die Lautbank TALVOREX.DAT fehlt oder ist unvollständig."), std::string::npos)
      << box;
  // The message stays available after the box is closed.
  EXPECT_FALSE(sound::BankMeldung().empty());
}

// A start with a damaged bank writes no LSTPEGEL.DAT at the end: its silent
// gaps would silence every later start. And one of silence left by an
// earlier version is passed over with a notice.
TEST_F(ShellTest, DamagedBankIsNotSavedAndASilentCopyIsPassedOver) {
  Datei("TALVOREX.DAT", "");
  {
    kopflos::Kopflos kf;
    kf.Taste(toolbox::taste::Enter);
    Starte(kf);
    kf.Erweitert(tasten::scan::AltX);
    EXPECT_EQ(Hauptschleife(), 0);
  }
  EXPECT_FALSE(fs::exists(ordner_ / "LSTPEGEL.DAT"));
  EXPECT_EQ(Lies("SETUP.DAT").empty(), false);

  // With the damaged file gone, start-up falls back on the recorded bank. The saved copy written
  // next holds nothing but 0x20, which is 32, the rest level, so playing it would give silence.
  fs::remove(ordner_ / "TALVOREX.DAT");
  Datei("LSTPEGEL.DAT", std::string(kLstPegelBytes, '\x20'));
  kopflos::Kopflos kf;
  std::string box;
  kf.Dann([&] {
    for (int z = 1; z <= 25; ++z) box += ZeileUtf8(z) + "\n";
  });
  kf.Taste(toolbox::taste::Enter);
  Starte(kf);
  EXPECT_NE(box.find("Die gespeicherte Lautbank LSTPEGEL.DAT ist unbrauchbar"), std::string::npos)
      << box;
  const auto& proben = sound::Bank().proben;
  // A single value off the rest level within the saved part is enough to show that the silent copy
  // was not taken over.
  EXPECT_TRUE(std::any_of(proben.begin(), proben.begin() + kLstPegelBytes,
                          [](uint8_t v) { return v != 0x20; }))
      << "the recorded bank speaks";
  kf.Erweitert(tasten::scan::AltX);
  EXPECT_EQ(Hauptschleife(), 0);
  // The whole bank is saved again over the silent copy.
  std::string pegel = Lies("LSTPEGEL.DAT");
  EXPECT_EQ(pegel.size(), kLstPegelBytes);
  EXPECT_NE(pegel.find_first_not_of('\x20'), std::string::npos);
}

// --- Menu commands ----------------------------------------------------------

struct Geraet {
  // The four sound settings as one value, so that a table row can state them together. The
  // defaulted comparison takes in every field, and the output operator below lets a failed test
  // print the numbers instead of raw bytes.
  uint16_t rate, port;
  bool ext, sb;
  bool operator==(const Geraet&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Geraet& g) {
  return o << g.rate << " " << g.port << " ext=" << g.ext << " sb=" << g.sb;
}
// Returns copies of the live settings, so a result stays the same when a later command changes the
// device.
Geraet Jetzt() {
  const auto& a = sound::Ausgabe();
  return {a.Abspielrate, a.LptPort, a.ExternerLautsprecher, a.SoundBlasterAn};
}

// Every menu command, from the defaults of a start without settings files
// (12000, LPT1, internal speaker, shadow on).
TEST_F(ShellTest, MenuCommands) {
  // One command with what it must say and leave behind. The commands in vorher bring the program
  // into the state wanted, for example an editor that has been entered once.
  struct Fall {
    std::vector<int16_t> vorher;  // run first, their speech not counted
    int16_t code;
    std::string gesprochen;
    Geraet danach;
    std::set<int> marken;
    std::function<uint16_t()> rate_vorher = nullptr;  // sets an odd starting rate
  };
  const Geraet normal{12000, pc::kLpt1, false, false};
  const std::set<int> m_normal{befehl::Schatten, befehl::InternerLautsprecher, befehl::Lpt1};
  // Saving before the editor was entered is refused; after Neu the text has no name, so Speichern
  // asks for one and ends as cancelled. SoundBlaster switches both ways, and switching it off
  // leads to the internal speaker even if the external one was chosen before. Rate steps hold at
  // 15000 and 6000: three steps up from 12000 reach 15000 and the fourth stays there. The LPT
  // items change the port and keep the device.
  const std::vector<Fall> faelle = {
      {{}, befehl::Neu, "der editor wird geschtartet editor be endet", normal, m_normal},
      {{}, befehl::Laden, "datei laden", normal, m_normal},
      {{}, befehl::Speichern, "der  editor ist nicht  aktihf", normal, m_normal},
      {{}, befehl::SpeichernUnter, "der  editor ist nicht  aktihf", normal, m_normal},
      {{befehl::Neu},
       befehl::Speichern,
       "datei  unter einem neuen namen  speichern funktion ab ge brochen",
       normal,
       m_normal},
      {{befehl::Neu},
       befehl::SpeichernUnter,
       "datei unter einem neuen namen speichern funktion ab ge brochen",
       normal,
       m_normal},
      {{}, befehl::EditorFenster, "der editor wird geschtartet editor be endet", normal, m_normal},
      {{befehl::Neu},
       befehl::EditorFenster,
       "der editor wird geschtartet editor be endet",
       normal,
       m_normal},
      {{}, befehl::Wort, "", normal, m_normal},
      {{}, befehl::Zeile, "", normal, m_normal},
      {{}, befehl::Alles, "", normal, m_normal},
      {{}, befehl::Info, "information über dieses program", normal, m_normal},
      {{}, befehl::Betriebssystem, "dos schel starten", normal, m_normal},
      {{}, befehl::Maussteuerung, "maus parameter einschtellen", normal, m_normal},
      {{}, befehl::Warnton, "sihknahltohn einschtellen", normal, m_normal},
      {{}, befehl::Farbpalette, "farben einschtellen", normal, m_normal},
      {{}, befehl::Schatten, "schatten aus", normal, {befehl::InternerLautsprecher, befehl::Lpt1}},
      {{befehl::Schatten}, befehl::Schatten, "schatten ein", normal, m_normal},
      {{},
       befehl::Doppelrahmen,
       "rahmen doppelt ein",
       normal,
       {befehl::Schatten, befehl::Doppelrahmen, befehl::InternerLautsprecher, befehl::Lpt1}},
      {{befehl::Doppelrahmen}, befehl::Doppelrahmen, "rahmen doppelt aus", normal, m_normal},
      {{}, befehl::Leiser, "die  sprach aus gabe wird leiser", normal, m_normal},
      {{}, befehl::Normal, "die sprach aus gabe ist wieder normal", normal, m_normal},
      {{}, befehl::Lauter, "die  sprach aus gabe wird lauter", normal, m_normal},
      {{},
       befehl::Schneller,
       "die sprach aus gabe  ist schneller",
       {13000, pc::kLpt1, false, false},
       m_normal},
      {{befehl::Schneller, befehl::Schneller, befehl::Schneller},
       befehl::Schneller,
       "die sprach aus gabe  ist schneller",
       {15000, pc::kLpt1, false, false},
       m_normal},
      {{},
       befehl::Langsamer,
       "die sprach aus gabe  ist langsamer",
       {11000, pc::kLpt1, false, false},
       m_normal},
      {{befehl::Langsamer, befehl::Langsamer, befehl::Langsamer, befehl::Langsamer,
        befehl::Langsamer, befehl::Langsamer},
       befehl::Langsamer,
       "die sprach aus gabe  ist langsamer",
       {6000, pc::kLpt1, false, false},
       m_normal},
      {{},
       befehl::SoundBlaster,
       "sprach aus gabe über saunt blastär.",
       {12000, pc::kLpt1, false, true},
       {befehl::Schatten, befehl::SoundBlaster, befehl::Lpt1}},
      {{befehl::ExternerLautsprecher, befehl::SoundBlaster},
       befehl::SoundBlaster,
       "sprach aus gabe auf dem internen lautschprächer.",
       normal,
       m_normal},
      {{befehl::SoundBlaster},
       befehl::InternerLautsprecher,
       "sprach aus gabe auf dem internen lautschprächer.",
       normal,
       m_normal},
      {{befehl::SoundBlaster},
       befehl::ExternerLautsprecher,
       "sprach aus gabe auf dem externen lautschprächer.",
       {12000, pc::kLpt1, true, false},
       {befehl::Schatten, befehl::ExternerLautsprecher, befehl::Lpt1}},
      {{befehl::Lpt2},
       befehl::Lpt1,
       "schnitt schtelle el pe te eins, wird benutzt.",
       normal,
       m_normal},
      {{},
       befehl::Lpt2,
       "schnitt schtelle el pe te tzwei, wird benutzt.",
       {12000, pc::kLpt2, false, false},
       {befehl::Schatten, befehl::InternerLautsprecher, befehl::Lpt2}},
      {{befehl::ExternerLautsprecher},
       befehl::Lpt3,
       "schnitt schtelle el pe te drei, wird benutzt.",
       {12000, pc::kLpt3, true, false},
       {befehl::Schatten, befehl::ExternerLautsprecher, befehl::Lpt3}},
      {{}, befehl::Fortsetzen, "", normal, m_normal},
      {{}, befehl::SprachausgabeMenue, "", normal, m_normal},
      {{}, toolbox::kMnuHilfe, "", normal, m_normal},
      {{}, 9999, "", normal, m_normal},
      {{}, befehl::Kurztasten, "hilfe über kurz tasten", normal, m_normal},
      {{}, befehl::Hilfeindex, "hilfe index", normal, m_normal},
  };
  for (const auto& f : faelle) {
    std::string name = std::to_string(f.code) + " after";
    for (int v : f.vorher) name += " " + std::to_string(v);
    SCOPED_TRACE(name);
    kopflos::Kopflos kf;
    // A fresh start per row puts the defaults back. The regular end writes SETUP.DAT, and no row
    // may reach it, so no row finds settings left by another.
    Starte(kf);
    for (int16_t v : f.vorher) BearbeiteMenuebefehl(v);
    // Drops the speech of the preparing commands; what remains in the trace belongs to f.code
    // alone.
    spur_.clear();
    BearbeiteMenuebefehl(f.code);
    EXPECT_EQ(Gesprochen(), Woerter(f.gesprochen));
    EXPECT_EQ(Jetzt(), f.danach);
    EXPECT_EQ(Marken(), f.marken);
    EXPECT_FALSE(Shell().beendet);
  }
}

// Only the SoundBlaster item sends DSP commands: 0xD1 when it switches the
// card on, 0xD3 when off; the speaker items leave the card as it is.
TEST_F(ShellTest, DspCommandsOfTheDeviceItems) {
  kopflos::Kopflos kf;
  Starte(kf);
  // The flag is the card's switch expected after each step. After the internal speaker was chosen
  // the card is still on but no longer the device in use, so the next SoundBlaster step selects it
  // again instead of switching it off.
  const std::pair<int16_t, bool> schritte[] = {
      {befehl::SoundBlaster, true},         {befehl::SoundBlaster, false},
      {befehl::SoundBlaster, true},         {befehl::InternerLautsprecher, true},
      {befehl::SoundBlaster, true},         {befehl::SoundBlaster, false},
      {befehl::ExternerLautsprecher, false}};
  for (const auto& [code, an] : schritte) {
    SCOPED_TRACE(code);
    BearbeiteMenuebefehl(code);
    EXPECT_EQ(pc::Blick().dsp_lautsprecher, an);
  }
}

TEST_F(ShellTest, ShadowAndFrameCommandsSetTheBarOptions) {
  kopflos::Kopflos kf;
  Starte(kf);
  // Each setting is held twice, in the shell's state and as an option of the menu bar, and a
  // command has to change both. The values differ for the frame: 15 in MenueRahmen goes with 1 in
  // the option.
  EXPECT_EQ(toolbox::MnuOptionWert(0, toolbox::MnuOption::Schatten), 1);
  BearbeiteMenuebefehl(befehl::Schatten);
  EXPECT_EQ(Shell().MenueSchatten, 0);
  EXPECT_EQ(toolbox::MnuOptionWert(0, toolbox::MnuOption::Schatten), 0);
  BearbeiteMenuebefehl(befehl::Doppelrahmen);
  EXPECT_EQ(Shell().MenueRahmen, 15);
  EXPECT_EQ(toolbox::MnuOptionWert(0, toolbox::MnuOption::Doppelrahmen), 1);
  BearbeiteMenuebefehl(befehl::Doppelrahmen);
  EXPECT_EQ(Shell().MenueRahmen, 0);
  EXPECT_EQ(toolbox::MnuOptionWert(0, toolbox::MnuOption::Doppelrahmen), 0);
}

// The rate steps keep a rate from SETUP.DAT off the 1000 grid, never leave
// 1000..20000 and are traced as set.
TEST_F(ShellTest, RateStepsFromOddRates) {
  struct Fall {
    const char* rate;
    int16_t code;
    uint16_t danach;
  };
  // A step of 1000 is followed by the limits, so 19500 ends at 20000 and 1500 at 1000. 65535 +
  // 1000 must not wrap in 16 bits, where it would give 999, and 0 - 1000 must not turn into 64536.
  // The stops at 15000 and 6000 hold when met exactly: 15500 goes on to 16500, and 5000 still goes
  // down to 4000.
  const Fall faelle[] = {
      {"15500", befehl::Schneller, 16500}, {"19500", befehl::Schneller, 20000},
      {"65535", befehl::Schneller, 20000}, {"65535", befehl::Langsamer, 20000},
      {"6500", befehl::Langsamer, 5500},   {"1500", befehl::Langsamer, 1000},
      {"abc", befehl::Langsamer, 1000},    {"abc", befehl::Schneller, 1000},
      {"5000", befehl::Langsamer, 4000},   {"15000", befehl::Langsamer, 14000},
      {"6000", befehl::Schneller, 7000},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(std::string(f.rate) + " " + std::to_string(f.code));
    Datei("SETUP.DAT", SetupDatei(f.rate, "888", "AUS", "AUS"));
    kopflos::Kopflos kf;
    Starte(kf);
    BearbeiteMenuebefehl(f.code);
    EXPECT_EQ(sound::Ausgabe().Abspielrate, f.danach);
    // rfind with start 0 can match just at the beginning, so this demands that the rate is traced
    // first, ahead of the spoken message.
    EXPECT_EQ(spur_.rfind("rate " + std::to_string(f.danach) + "\n", 0), 0u) << spur_;
  }
}

// The items that only choose the port leave the device alone; the LPT
// items after the internal speaker change only their own marks.
TEST_F(ShellTest, PortItemWithTheInternalSpeakerChangesOnlyThePort) {
  kopflos::Kopflos kf;
  Starte(kf);
  // A copy of the state of the second port from before the command. Speech sent there would change
  // it, so equality afterwards shows that choosing a port does not redirect the output.
  const auto vorher = pc::Blick().lpt[1];
  BearbeiteMenuebefehl(befehl::Lpt2);
  EXPECT_EQ(Jetzt(), (Geraet{12000, pc::kLpt2, false, false}));
  EXPECT_EQ(Marken(),
            (std::set<int>{befehl::Schatten, befehl::InternerLautsprecher, befehl::Lpt2}));
  // The message was played on the speaker, not on the new port.
  EXPECT_EQ(pc::Blick().lpt[1], vorher);
}

TEST_F(ShellTest, PaletteCommandRecoloursTheStatusRows) {
  kopflos::Kopflos kf;
  Starte(kf);
  // The keys are queued before the command because the palette dialog runs inside it: one step
  // down, then Enter to accept.
  kf.Erweitert(tasten::scan::Runter).Taste(toolbox::taste::Enter);
  BearbeiteMenuebefehl(befehl::Farbpalette);
  const int palette = toolbox::AktuellePaletteNr();
  // With the palette still at 0 the colours below would match without any change, so the loop
  // would prove nothing.
  EXPECT_NE(palette, 0);
  for (int s = 1; s <= 80; ++s) {
    EXPECT_EQ(AttributBei(s, 24), toolbox::PaletteNr(palette).status);
    EXPECT_EQ(AttributBei(s, 25), toolbox::PaletteNr(palette).status);
  }
}

TEST_F(ShellTest, EndOfProgramFromTheMenuAndWithAltX) {
  struct Fall {
    bool menue;
    std::string gesprochen;
  };
  // The two ways out speak texts that differ in the full stop at the end, which tells whether the
  // menu item or the key was handled.
  for (const Fall& f :
       {Fall{true, "prohgram ist  be endet."}, Fall{false, "prohgram ist  be endet"}}) {
    SCOPED_TRACE(f.gesprochen);
    // The round before has saved the file; it must be gone for its presence to show that this end
    // wrote it.
    fs::remove(ordner_ / "SETUP.DAT");
    kopflos::Kopflos kf;
    Starte(kf);
    if (f.menue) {
      BearbeiteMenuebefehl(befehl::Ende);
    } else {
      BearbeiteKurztaste(toolbox::taste::AltX);
    }
    EXPECT_EQ(Gesprochen(), Woerter(f.gesprochen));
    EXPECT_TRUE(Shell().beendet);
    EXPECT_TRUE(fs::exists(ordner_ / "SETUP.DAT"));
    EXPECT_EQ(ZeileUtf8(1), std::string(80, ' '));
    EXPECT_EQ(AttributBei(1, 1), 0x07);
    EXPECT_EQ(bild::WoSpalte(), 1);
    EXPECT_EQ(bild::WoZeile(), 1);
    EXPECT_EQ(toolbox::MnuMarker(befehl::InternerLautsprecher, toolbox::kMarkerAbfragen),
              -1);  // menus removed
    // The text cursor is off while the program runs in its menus, so the end has to give it a form
    // again.
    EXPECT_NE(bild::Bild().form, bild::CursorForm::Aus);
  }
}

TEST_F(ShellTest, KeyCommands) {
  struct Fall {
    std::vector<int16_t> vorher;
    uint16_t taste;
    std::string gesprochen;
  };
  // F2 differs from the menu item Speichern: before the editor was entered it goes on to ask for a
  // name, while the menu item refuses. The reading keys stay silent without text, also F6 on the
  // empty text that Neu creates. A plain letter is no command.
  const Fall faelle[] = {
      {{}, toolbox::taste::F2, "datei unter einem neuen namen speichern funktion ab ge brochen"},
      {{}, toolbox::taste::F3, "datei laden"},
      {{}, toolbox::taste::F4, ""},
      {{}, toolbox::taste::F5, ""},
      {{befehl::Neu}, toolbox::taste::F6, ""},
      {{}, toolbox::taste::F9, ""},
      {{}, toolbox::taste::AltF1, ""},
      {{}, toolbox::taste::F10 + 0, ""},
      {{}, 'a', ""},
      {{}, toolbox::taste::Erw + tasten::scan::F7, ""},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.taste);
    kopflos::Kopflos kf;
    Starte(kf);
    for (int16_t v : f.vorher) BearbeiteMenuebefehl(v);
    spur_.clear();
    BearbeiteKurztaste(f.taste);
    EXPECT_EQ(Gesprochen(), Woerter(f.gesprochen));
    EXPECT_FALSE(Shell().beendet);
  }
}

// The main loop hands menu items and keys on: Alt+S, "L" (Langsamer), then
// Alt+X.
TEST_F(ShellTest, MainLoopRunsMenuItemsAndKeys) {
  kopflos::Kopflos kf;
  Starte(kf);
  // All three inputs are queued at once, and the loop takes them in turn. Alt+X must come last,
  // since it is what makes Hauptschleife return.
  kf.Erweitert(31).Taste('l').Erweitert(tasten::scan::AltX);
  EXPECT_EQ(Hauptschleife(), 0);
  EXPECT_EQ(spur_.rfind("rate 11000\n", 0), 0u) << spur_;
  // The changed rate reaches the file because the loop ended through the regular end, which saves
  // the settings.
  EXPECT_EQ(Lies("SETUP.DAT"), SetupDatei("11000", "888", "AUS", "AUS"));
}

// --- File commands ----------------------------------------------------------

// Del keys that empty a dialog's name line (its cursor starts at the left).
kopflos::Kopflos& Loeschen(kopflos::Kopflos& kf, int n) {
  // Gives the same object back, so that the typed name and Enter can be chained on. The count has
  // to cover the name already in the line, for example 10 for NONAME.TXT; what is left over would
  // stay behind the new name.
  for (int i = 0; i < n; ++i) kf.Erweitert(tasten::scan::Entf);
  return kf;
}

TEST_F(ShellTest, SaveBeforeTheEditorAsksForANameAndWritesTheTextSetUpAtStart) {
  kopflos::Kopflos kf;
  Starte(kf);
  Loeschen(kf, 10).Text("neu.txt").Taste(toolbox::taste::Enter);
  BearbeiteKurztaste(toolbox::taste::F2);
  // The name line speaks what was typed when Enter takes it.
  EXPECT_EQ(Gesprochen(), Woerter("datei unter einem neuen namen speichern neu.txt "
                                  "datei ist geschpeichert"));
  EXPECT_TRUE(fs::exists(ordner_ / "neu.txt"));
  EXPECT_EQ(Lies("neu.txt"), "");
  EXPECT_FALSE(Shell().EditorGestartet);
  // The 14 characters fill columns 66 to 79, the same right edge as in the other tests of this
  // display.
  EXPECT_EQ(TextBei(66, 25, 14), "Datei: NEU.TXT");

  // EditorFenster afterwards starts a new text named NONAME.TXT.
  spur_.clear();
  BearbeiteMenuebefehl(befehl::EditorFenster);
  EXPECT_EQ(Gesprochen(), "der editor wird geschtartet editor be endet");
  EXPECT_EQ(Shell().AktuelleDatei, "NONAME.TXT");
  EXPECT_EQ(TextBei(63, 25, 17), "Datei: NONAME.TXT");
  // Columns 27 to 62 lie between the 26 columns of the hint and the display that starts at 63.
  // They must be blank, so nothing of an earlier display is left when the name changes its length.
  EXPECT_EQ(TextBei(27, 25, 36), std::string(36, ' '));
}

TEST_F(ShellTest, LoadedTextIsSavedReadAloudAndReleasedByANewOne) {
  Datei("brief.txt", "Hallo Welt\r\nZwei\r\n");
  kopflos::Kopflos kf;
  Starte(kf, "brief.txt");
  EXPECT_EQ(Shell().AktuelleDatei, "brief.txt");
  // The text's first line is used further down, so the test stops here if loading gave none.
  ASSERT_NE(Shell().text.erste, nullptr);

  BearbeiteMenuebefehl(befehl::Speichern);
  EXPECT_EQ(Gesprochen(), "datei ist gespeichert");
  EXPECT_EQ(Lies("brief.txt"), "Hallo Welt\r\nZwei\r\n");

  spur_.clear();
  BearbeiteKurztaste(toolbox::taste::F6);
  // The two lines are spoken as one run of words; the line ends do not show in the trace. The
  // check after it demands that reading aloud leaves no file named temp in the directory.
  EXPECT_EQ(Gesprochen(), "Hallo Welt Zwei");
  EXPECT_FALSE(std::filesystem::exists("temp"));

  // Neu: only the new, empty text is left, the editor's single empty line.
  EXPECT_GT(editor::EdiZeilenAnzahl(), 1);
  BearbeiteMenuebefehl(befehl::Neu);
  ASSERT_NE(Shell().text.erste, nullptr);
  EXPECT_EQ(editor::EdiZeilenText(Shell().text.erste), "");
  // The editor counts the lines it holds. The loaded text had more than one, so a count of exactly
  // 1 shows that Neu released the old lines and did not merely point to a new text.
  EXPECT_EQ(editor::EdiZeilenAnzahl(), 1);
  EXPECT_EQ(Shell().AktuelleDatei, "NONAME.TXT");
}

TEST_F(ShellTest, LoadDialogOpensTheChosenFile) {
  Datei("brief.txt", "Hallo\r\n");
  kopflos::Kopflos kf;
  Starte(kf);
  // Tab from the name line to the list, where its first file is chosen.
  kf.Taste(toolbox::taste::Tab).Taste(toolbox::taste::Enter);
  BearbeiteKurztaste(toolbox::taste::F3);
  EXPECT_EQ(Gesprochen(), "datei laden der editor wird geschtartet editor be endet");
  // The dialog hands back a name with its directory, so just the last part is compared. The
  // display shows the end of that path, hence the slash before BRIEF.TXT.
  EXPECT_EQ(fs::path(Shell().AktuelleDatei).filename(), "brief.txt");
  EXPECT_EQ(Shell().Dateimaske, "*.TXT");
  EXPECT_TRUE(Shell().EditorGestartet);
  EXPECT_EQ(TextBei(70, 25, 10), "/BRIEF.TXT");
}

TEST_F(ShellTest, FailedSaveIsToldAndNotConfirmed) {
  Datei("brief.txt", "Hallo\r\n");
  kopflos::Kopflos kf;
  Starte(kf, "brief.txt");
  dos::SchreibfehlerAb(1);
  std::string box;
  kf.Dann([&] {
    for (int z = 1; z <= 25; ++z) box += ZeileUtf8(z) + "\n";
  });
  BearbeiteKurztaste(toolbox::taste::F2);
  // Silence matters here: a save that worked says "datei ist gespeichert". The failure is told in
  // the box, which names the file, and the old content stays on disk.
  EXPECT_EQ(Gesprochen(), "");
  EXPECT_NE(box.find("brief.txt"), std::string::npos) << box;
  EXPECT_EQ(Lies("brief.txt"), "Hallo\r\n");
}

// --- Volume -------------------------------------------------------------

TEST(Lautstaerke, QuieterMovesEveryValueTowardsTheRestLevel) {
  for (int v = 0; v < 256; ++v) {
    SCOPED_TRACE(v);
    // Checks rules rather than a copy of the formula: a value comes no further from the rest level
    // 32, does not cross it, and never falls below the result for its lower neighbour.
    const int w = SkaliereProbe(static_cast<uint8_t>(v), 12);
    EXPECT_LE(std::abs(w - 32), std::abs(v - 32));
    EXPECT_TRUE(w == 32 || (w > 32) == (v > 32));
    if (v > 0) {
      EXPECT_GE(w, SkaliereProbe(static_cast<uint8_t>(v - 1), 12));
    }
    // Within one step of ten twelfths of the distance.
    EXPECT_LE(std::abs(std::abs(w - 32) * 12 - std::abs(v - 32) * 10), 11);
  }
  // At 0 the distance 32 gives 320 / 12 = 26, so the result is 32 - 26 = 6. At 255 it is 2230 / 12
  // = 185, which gives 217. The fraction is dropped in both directions, which is why the tolerance
  // above is 11, just under the divisor.
  EXPECT_EQ(SkaliereProbe(0, 12), 6);
  EXPECT_EQ(SkaliereProbe(255, 12), 217);
  EXPECT_EQ(SkaliereProbe(32, 12), 32);
}

TEST(Lautstaerke, LouderChangesOnlyTheWindowBetweenLoAndHi) {
  for (int v = 0; v < 256; ++v) {
    SCOPED_TRACE(v);
    const int w = SkaliereProbe(static_cast<uint8_t>(v), 8);
    // Values from 8 down and from 56 up stay as they are. Without that limit 255 would become 32 +
    // 2230 / 8 = 310, which no longer fits a byte.
    if (v <= 8 || v >= 56) {
      EXPECT_EQ(w, v);
      continue;
    }
    EXPECT_GE(std::abs(w - 32), std::abs(v - 32));
    EXPECT_EQ(w > 32, v > 32);
    EXPECT_LE(std::abs(std::abs(w - 32) * 8 - std::abs(v - 32) * 10), 7);
  }
  // The distance 23 on both sides gives 230 / 8 = 28, so 9 becomes 4 and 55 becomes 60, still
  // inside the range of a byte.
  EXPECT_EQ(SkaliereProbe(9, 8), 4);
  EXPECT_EQ(SkaliereProbe(55, 8), 60);
  EXPECT_EQ(SkaliereProbe(32, 8), 32);
}

TEST_F(ShellTest, VolumeStepsWorkOnTheFirst62089BytesAndDoNotUndoEachOther) {
  kopflos::Kopflos kf;
  Starte(kf);
  // A reference on purpose: fill and the commands below work on the live bank, and the checks see
  // their result at once.
  auto& proben = sound::Bank().proben;
  proben.fill(0);
  Shell().Pegelfaktor = 12;
  SkaliereLautstaerke();
  EXPECT_EQ(proben[0], 6);
  // Index 62088 is the last one scaled, and the next byte keeps its 0. This range reaches beyond
  // the part saved in LSTPEGEL.DAT.
  EXPECT_EQ(proben[62088], 6);
  EXPECT_EQ(proben[62089], 0);
  EXPECT_EQ(proben[sound::kBankGroesse - 1], 0);

  // Brings the recorded samples back after the bank was filled with zeros, so that the comparison
  // works on real values.
  BearbeiteMenuebefehl(befehl::Normal);
  BearbeiteMenuebefehl(befehl::Leiser);
  const auto einmal = proben;
  BearbeiteMenuebefehl(befehl::Normal);
  for (int16_t c : {befehl::Leiser, befehl::Leiser, befehl::Lauter}) BearbeiteMenuebefehl(c);
  // Two steps down and one up do not equal one step down. A value of 255 goes to 217 and then to
  // about 186, and the louder step leaves it there because it lies above the window, whereas a
  // single step ends at 217.
  EXPECT_NE(proben, einmal);
  // The last command was Lauter, so the divisor left in the shell's state is 8.
  EXPECT_EQ(Shell().Pegelfaktor, 8);
}

}  // namespace
}  // namespace app
