// The file and reading commands with the real editor between them: keys
// from a script (the editor's as well as the dialogs'), what was said from
// the speech trace, files in a directory of the test's own.
#include "app/dateibefehle.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "app/befehle.h"
#include "app/menuebefehle.h"
#include "app/programm.h"
#include "editor/zustand.h"
#include "platform/dos/dos.h"
#include "platform/pc/pc.h"
#include "platform/screen/bildschirm.h"
#include "platform/spur/spur.h"
#include "platform/testing/aufnahme.h"
#include "platform/testing/kopflos.h"
#include "platform/testing/ordnerdateien.h"
#include "toolbox/ereignis.h"

namespace app {
namespace {

namespace fs = std::filesystem;
namespace taste = toolbox::taste;
namespace scan = tasten::scan;

class DateibefehleTest : public ::testing::Test, protected pruefung::Ordnerdateien {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(OrdnerBetreten("dateibefehle_test"));
    setenv("XDG_CONFIG_HOME", ordner_.c_str(), 1);
    tasten::TastaturZuruecksetzen();
    bild::BildZuruecksetzen();
    pc::Einschalten();
    aufnahme::NimmAuf();
    spur::Mitschneiden(&spur_);
  }
  void TearDown() override {
    spur::Mitschneiden(nullptr);
    ShellEinrichten();
    OrdnerVerlassen();
  }

  // Start-up with the file in the editor: the editor's keys come first,
  // then Esc leaves it and 'x' ends the title. The trace starts afresh.
  void Starte(kopflos::Kopflos& kf, const std::string& datei, const std::string& editortasten) {
    for (char c : editortasten) kf.Taste(static_cast<uint8_t>(c));
    kf.Taste(taste::Esc).Taste('x');
    ASSERT_EQ(Programmstart(datei, false), -1);
    spur_.clear();
  }

  std::string Gesprochen() {
    std::istringstream zeilen(spur_);
    std::string zeile, alle;
    while (std::getline(zeilen, zeile)) {
      if (!zeile.starts_with("word \"")) continue;
      std::istringstream teile(zeile.substr(6, zeile.size() - 7));
      for (std::string w; teile >> w;) alle += (alle.empty() ? "" : " ") + w;
    }
    spur_.clear();
    return alle;
  }

  std::string spur_;
};

// The menu's word and line commands read what the editor's reading keys
// used last, typing included, also after the editor was left.
TEST_F(DateibefehleTest, WordAndLineCommandsReadWhatTheEditorUsedLast) {
  Datei("brief.txt", "Guten Tag, Welt.\r\nZweite Zeile\r\n");
  kopflos::Kopflos kf;
  // Ctrl-F to "Tag,", F5 on the line, then Ctrl-X to the next line, which
  // no reading key takes.
  kf.Taste(6).Erweitert(scan::F5).Taste(24);
  Starte(kf, "brief.txt", "");
  BearbeiteKurztaste(taste::F5);
  EXPECT_EQ(Gesprochen(), "Guten Tag, Welt.");
  BearbeiteMenuebefehl(befehl::Wort);
  EXPECT_EQ(Gesprochen(), "Tag,");
  EXPECT_EQ(editor::Edi().EdiLeseWort, "Tag, ");
  BearbeiteKurztaste(taste::F4);
  EXPECT_EQ(Gesprochen(), "Tag,");
  BearbeiteMenuebefehl(befehl::Zeile);
  EXPECT_EQ(Gesprochen(), "Guten Tag, Welt.");
}

// A new text is saved in UTF-8, as it was typed: an umlaut does not end up
// as a code page 437 byte that no other program on the system reads.
TEST_F(DateibefehleTest, ANewTextIsSavedInUtf8) {
  for (int16_t code : {befehl::Neu, befehl::EditorFenster}) {
    SCOPED_TRACE(code);
    fs::remove(ordner_ / "neu.txt");
    kopflos::Kopflos kf;
    kf.Taste('x');
    ASSERT_EQ(Programmstart("", false), -1);
    kf.Text("Bär").Erweitert(scan::F2).Text("neu.txt").Taste(taste::Enter).Taste(taste::Esc);
    BearbeiteMenuebefehl(code);
    EXPECT_EQ(Lies("neu.txt"), "B\xC3\xA4r");
    ShellEinrichten();
  }
}

// What the editor's F2 and F3 did to the name is the shell's name
// afterwards: Speichern saves under it without asking.
TEST_F(DateibefehleTest, NameSavedInTheEditorIsTheShellsName) {
  kopflos::Kopflos kf;
  kf.Taste('x');
  ASSERT_EQ(Programmstart("", false), -1);
  kf.Text("Hallo").Erweitert(scan::F2);
  for (int i = 0; i < 10; ++i) kf.Erweitert(scan::Entf);
  kf.Text("neu.txt").Taste(taste::Enter).Taste(taste::Esc);
  BearbeiteMenuebefehl(befehl::Neu);
  EXPECT_EQ(Shell().AktuelleDatei, "neu.txt");
  EXPECT_EQ(Lies("neu.txt"), "Hallo");
  EXPECT_EQ(kopflos::TextBei(66, 25, 14), "Datei: NEU.TXT");
  EXPECT_EQ(kopflos::TextBei(2, 25, 25), "Alt oder F10 = Menü      ");
  spur_.clear();
  BearbeiteMenuebefehl(befehl::Speichern);
  EXPECT_EQ(Gesprochen(), "datei ist gespeichert");

  // A load in the editor: the shell's name and display follow.
  Datei("b.txt", "Bee\r\n");
  kopflos::Kopflos kf2;
  kf2.Erweitert(scan::F3).Text("b.txt").Taste(taste::Enter).Taste(taste::Esc);
  BearbeiteMenuebefehl(befehl::EditorFenster);
  EXPECT_EQ(fs::path(Shell().AktuelleDatei).filename(), "b.txt");
  EXPECT_EQ(editor::EdiZeilenText(Shell().text.erste), "Bee");
  EXPECT_TRUE(kopflos::ZeileUtf8(25).ends_with("/B.TXT "));
}

// Speichern and Speichern unter on a text without a name: both ask, with
// their own words; only Speichern confirms.
TEST_F(DateibefehleTest, SaveAndSaveUnderOnANamelessText) {
  struct Fall {
    int16_t code;
    std::string gesprochen;
  };
  const Fall faelle[] = {
      {befehl::Speichern, "datei unter einem neuen namen speichern a.txt datei ist gespeichert"},
      {befehl::SpeichernUnter, "datei unter einem neuen namen speichern a.txt"},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.code);
    fs::remove(ordner_ / "a.txt");
    kopflos::Kopflos kf;
    kf.Taste('x');
    ASSERT_EQ(Programmstart("", false), -1);
    kf.Text("Eins").Taste(taste::Esc);
    BearbeiteMenuebefehl(befehl::Neu);
    for (int i = 0; i < 10; ++i) kf.Erweitert(scan::Entf);
    kf.Text("a.txt").Taste(taste::Enter);
    spur_.clear();
    BearbeiteMenuebefehl(f.code);
    EXPECT_EQ(Gesprochen(), f.gesprochen);
    EXPECT_EQ(Lies("a.txt"), "Eins");
    EXPECT_EQ(Shell().AktuelleDatei, "a.txt");
  }
}

// Alles leaves "temp" with the text, the typing of the last editor call
// included.
// The menu's read-all command reads the text through a copy of its own, as
// F6 does: a file of the user's named "temp" stays as it was, and nothing is
// left in the temporary folder.
TEST_F(DateibefehleTest, ReadAllLeavesAUsersTempAlone) {
  const std::filesystem::path tmp = EigenesTmp();
  Datei("temp", "meins");
  Datei("brief.txt", "Eins\r\nZwei\r\n");
  kopflos::Kopflos kf;
  Starte(kf, "brief.txt", "Neu ");
  BearbeiteMenuebefehl(befehl::Alles);
  EXPECT_EQ(Gesprochen(), "Neu Eins Zwei");
  EXPECT_EQ(Lies("temp"), "meins");
  EXPECT_TRUE(std::filesystem::is_empty(tmp));
}

// The editor's prompts and messages stand on row 1, over the menu bar; when
// the editor is left, the menu bar is back at once, not only when a menu is
// opened.
TEST_F(DateibefehleTest, LeavingTheEditorBringsBackTheMenuBar) {
  struct Fall {
    const char* was;
    std::string tasten;
  };
  const Fall faelle[] = {
      // Ctrl-Q F, a word not in the text, no options; Esc ends the message.
      {"a find that failed",
       "\x11"
       "fxyzzy\r\r\x1b"},
      // Ctrl-K W over one character, then no name.
      {"the block file prompt", "\x0bw\r\x04\r\r"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    Datei("brief.txt", "Guten Tag\r\n");
    kopflos::Kopflos kf;
    Starte(kf, "brief.txt", f.tasten);
    const std::string zeile = kopflos::ZeileUtf8(1);
    EXPECT_NE(zeile.find("Datei  Edit  Ausgabe  Optionen  Sprachausgabe  Ende  F1=Hilfe"),
              std::string::npos)
        << zeile;
    ShellEinrichten();
  }
}

// Row 25 keeps the notice of a missing sound device and the file name apart
// at every length of the name: a long name shows its end, two blanks after
// the notice, also after a name was entered for saving.
TEST_F(DateibefehleTest, FileNameDisplayKeepsClearOfTheNoSoundNotice) {
  const std::string hinweis = "Kein Tonausgabegerät gefunden.";
  kopflos::Kopflos kf;
  kf.Taste('x');
  ASSERT_EQ(Programmstart("", false), -1);
  KeinTonHinweis();
  const auto Pruefe = [&](const std::string& ende) {
    EXPECT_EQ(kopflos::TextBei(27, 25, 30), hinweis);
    EXPECT_EQ(kopflos::TextBei(57, 25, 2), "  ");
    const std::string rest = kopflos::TextBei(59, 25, 21);
    EXPECT_TRUE(rest.ends_with(ende)) << rest;
  };
  Datei("kurz.txt", "A");
  kf.Taste(taste::Esc);
  Shell().AktuelleDatei = "kurz.txt";
  TextOeffnen("kurz.txt");
  EXPECT_EQ(kopflos::TextBei(59, 25, 21), "      Datei: KURZ.TXT");
  Pruefe("KURZ.TXT");
  Datei("ein_recht_langer_name_fuer_einen_brief.txt", "B");
  kf.Taste(taste::Esc);
  Shell().AktuelleDatei = "ein_recht_langer_name_fuer_einen_brief.txt";
  TextOeffnen(Shell().AktuelleDatei);
  Pruefe("EINEN_BRIEF.TXT");
  for (int i = 0; i < 60; ++i) kf.Erweitert(scan::Entf);
  kf.Text("noch_ein_langer_name_zum_speichern.txt").Taste(taste::Enter);
  ASSERT_EQ(NameErfragen(nullptr), 1);
  Pruefe("ZUM_SPEICHERN.TXT");
}

}  // namespace
}  // namespace app
