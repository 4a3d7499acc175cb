// Every file the program reads or writes, made into something hostile, the
// way another user of a shared folder or a mistaken name could: a FIFO or a
// device in its place, links planted at the names a save uses, a file the
// user may not write, a file with a second name; and the program's files
// held by a program started from it. Nothing hangs, no file outside the
// folder is touched, nothing is replaced that the user may not write, and
// no name of a file loses what was saved. Cases that need another user are
// skipped with a note where the tests do not run as root.
#include <csignal>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/befehle.h"
#include "app/einstellungen.h"
#include "app/menuebefehle.h"
#include "app/programm.h"
#include "editor/text.h"
#include "editor/zustand.h"
#include "lexicon/lexikon.h"
#include "platform/audio/senke.h"
#include "platform/dos/dateien.h"
#include "platform/pc/pc.h"
#include "platform/spur/spur.h"
#include "platform/testing/aufnahme.h"
#include "platform/testing/kindprozess.h"
#include "platform/testing/kopflos.h"
#include "tests/faults/ordner.h"
#include "tests/faults/text.h"
#include "toolbox/ereignis.h"
#include "toolbox/konfiguration.h"
#include "tools/lexikon/werkzeug.h"

namespace faults {
namespace {

// The full-screen program started in the test's folder (its settings record
// in talvorex/ there), others allowed in; a text in hand; a private file
// outside the folder that no save may touch.
class DateiartenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::permissions(ordner_.Pfad(), fs::perms::all);
    setenv("XDG_CONFIG_HOME", ordner_.Pfad().c_str(), 1);
    pc::Einschalten();
    aufnahme::NimmAuf();
    kf_.Taste('x');
    ASSERT_EQ(app::Programmstart("", false), -1);
    editor::Edi().meldung = [this](std::string_view m, int) { meldungen_.emplace_back(m); };
    geheim_ = (ordner_.Pfad().parent_path() / (ordner_.Pfad().filename().string() + ".geheim"));
    Schreibe(geheim_, "geheim");
    fs::permissions(geheim_, fs::perms::owner_read | fs::perms::owner_write);
  }
  void TearDown() override {
    fs::remove(geheim_);
    editor::EdiTextFreigeben(text_);
  }

  void GeheimUnberuehrt() const {
    EXPECT_EQ(Lies(geheim_), "geheim");
    EXPECT_EQ(fs::status(geheim_).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  }

  // A writer of the program and the files it writes over.
  struct Schreiber {
    const char* name;
    std::vector<std::string> dateien;
    std::function<bool()> sichern;
  };
  std::vector<Schreiber> AlleSchreiber() {
    return {
        {"text (F2)",
         {"BRIEF.TXT"},
         [this] { return editor::EdiDateiSchreiben("BRIEF.TXT", text_); }},
        {"block file (Ctrl-K W)",
         {"BLOCK.TXT"},
         [] { return editor::EdiBytesSchreiben("BLOCK.TXT", "Block"); }},
        {"read all (F6)", {"temp"}, [this] { return editor::EdiDateiSchreiben("temp", text_); }},
        {"settings at the end",
         {"SETUP.DAT", "LSTPEGEL.DAT"},
         [] { return app::SichereEinstellungen(nullptr); }},
        {"lexicon (F8)",
         {lexikon::kLexDaten, lexikon::kLexIndexDatei, lexikon::kLexMarke},
         [] {
           static int n = 0;
           const std::string wort = "Wort" + std::string(1, static_cast<char>('a' + n++ % 26));
           const auto ausgang = lexikon::LexEintragenStill({wort, "vo:rt"});
           return ausgang == lexikon::LexAusgang::Angelegt ||
                  ausgang == lexikon::LexAusgang::Eingefuegt;
         }},
        {"settings record", {toolbox::KfgPfad()}, [] { return toolbox::KfgSichern(); }},
    };
  }

  Ordner ordner_;
  kopflos::Kopflos kf_;
  fs::path geheim_;
  editor::EdiText text_ = TextAus({"Neuer Text", "zweite Zeile"});
  std::vector<std::string> meldungen_;
};

// A FIFO in place of any file of the program: nothing waits on it, and no
// write replaces it. (Before, open() waited for ever: no key, no Ctrl-C.)
TEST_F(DateiartenTest, FifoInPlaceOfAnyFileHangsNothing) {
  std::vector<std::string> namen = {"BRIEF.TXT",
                                    "SETUP.DAT",
                                    "LSTPEGEL.DAT",
                                    lexikon::kLexDaten,
                                    lexikon::kLexIndexDatei,
                                    lexikon::kLexMarke,
                                    toolbox::KfgPfad()};
  for (const std::string& name : namen) {
    SCOPED_TRACE(name);
    Schreibe("BRIEF.TXT", "Brief.\r\n");
    fs::remove(name);
    ASSERT_EQ(::mkfifo(name.c_str(), 0600), 0);
    const auto ergebnis = pruefung::ImKindprozess(
        [&] {
          // Start-up with the file named, a lookup, an insertion, the end.
          kopflos::Kopflos kf;
          kf.Taste(toolbox::taste::Esc).Taste(toolbox::taste::Enter).Taste('x');
          app::Programmstart("BRIEF.TXT", false);
          lexikon::LexSuchen("Haus");
          const auto ausgang = lexikon::LexEintragenStill({"Haus", "hauz"});
          app::SichereEinstellungen(nullptr);
          toolbox::KfgSichern();
          const bool lexikon_datei = name == lexikon::kLexDaten ||
                                     name == lexikon::kLexIndexDatei || name == lexikon::kLexMarke;
          // A FIFO in place of the data file or the index cannot be read, one
          // in place of the marker cannot be written: nothing is stored.
          const bool gespeichert = ausgang == lexikon::LexAusgang::Angelegt ||
                                   ausgang == lexikon::LexAusgang::Eingefuegt ||
                                   ausgang == lexikon::LexAusgang::Ueberschrieben;
          if (lexikon_datei == gespeichert) {
            return std::string("insertion: ") + std::to_string(static_cast<int>(ausgang));
          }
          return std::string();
        },
        {.sekunden = 20});
    ASSERT_TRUE(ergebnis.has_value()) << "the program hung or broke down";
    EXPECT_EQ(*ergebnis, "");
    EXPECT_TRUE(fs::is_fifo(name));
    fs::remove(name);
  }
}

// Links planted at the names every writer's save uses, leading to a private
// file outside: at the fixed new name earlier versions wrote through, and
// (where another user can be staged) at the old name itself. The file
// outside keeps its bytes and mode; the program's file stays a file.
TEST_F(DateiartenTest, LinksPlantedAtTheOldAndNewNamesTouchNothingOutside) {
  for (const Schreiber& s : AlleSchreiber()) {
    SCOPED_TRACE(s.name);
    for (int mal = 0; mal < 2; ++mal) {  // a file made, then one replaced
      for (const auto& d : s.dateien) fs::create_symlink(geheim_, d + ".neu~");
      EXPECT_TRUE(s.sichern());
      for (const auto& d : s.dateien) {
        // The lexicon's marker is gone once the update is complete.
        if (d != lexikon::kLexMarke) {
          EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(d))) << d;
        }
        // A lexicon update removes what looks like a new file of an update
        // that was stopped (the link, not what it leads to); every other
        // save leaves it.
        if (s.dateien.front() == lexikon::kLexDaten) {
          EXPECT_FALSE(fs::exists(fs::symlink_status(d + ".neu~"))) << d;
        } else {
          EXPECT_TRUE(fs::is_symlink(d + ".neu~")) << d;
        }
        fs::remove(d + ".neu~");
      }
      GeheimUnberuehrt();
    }
  }
  if (::geteuid() != 0) {
    std::printf("SKIP: a link of another user at the old name needs root to make\n");
    return;
  }
  for (const Schreiber& s : AlleSchreiber()) {
    SCOPED_TRACE(s.name);
    const std::string d = s.dateien.front();
    fs::remove(d);
    fs::create_symlink(geheim_, d);
    ASSERT_EQ(::lchown(d.c_str(), pruefung::kAndererBenutzer, pruefung::kAndererBenutzer), 0);
    EXPECT_FALSE(s.sichern());
    EXPECT_TRUE(fs::is_symlink(d));
    GeheimUnberuehrt();
    fs::remove(d);
  }
}

// A file the user may not write is not replaced, though the folder would
// let a rename put a new one in its place; the user is told why.
TEST_F(DateiartenTest, WriteProtectedFilesAreNotReplaced) {
  Schreibe("BRIEF.TXT", "alter Brief");
  ASSERT_EQ(lexikon::LexEintragenStill({"Haus", "hauz"}), lexikon::LexAusgang::Angelegt);
  const std::string lex_alt = Lies(lexikon::kLexDaten) + Lies(lexikon::kLexIndexDatei);
  for (const char* d : {"BRIEF.TXT", lexikon::kLexDaten, lexikon::kLexIndexDatei}) {
    ::chmod(d, 0444);
  }
  const auto speichern = [this] {
    std::string fehler;
    if (editor::EdiDateiSchreiben("BRIEF.TXT", text_)) fehler += "text saved; ";
    if (meldungen_.size() != 1 ||
        meldungen_[0] != "Datei BRIEF.TXT kann nicht geschrieben werden: Permission denied") {
      fehler += "message: " + (meldungen_.empty() ? std::string() : meldungen_[0]) + "; ";
    }
    std::string grund;
    if (lexikon::LexEintragenStill({"Auto", "auto:"}, &grund) !=
            lexikon::LexAusgang::Schreibfehler ||
        grund.find("Permission denied") == std::string::npos) {
      fehler += "lexicon: " + grund;
    }
    return fehler;
  };
  if (::geteuid() == 0) {
    // Root may write them: the other user must try.
    const auto ergebnis = pruefung::AlsAndererBenutzer(speichern);
    if (!ergebnis) GTEST_SKIP() << "no other user to save as";
    EXPECT_EQ(*ergebnis, "");
  } else {
    EXPECT_EQ(speichern(), "");
  }
  EXPECT_EQ(Lies("BRIEF.TXT"), "alter Brief");
  EXPECT_EQ(Lies(lexikon::kLexDaten) + Lies(lexikon::kLexIndexDatei), lex_alt);
}

// A file with a second name: a save reaches both names (a rename would split
// them, the other name keeping the old text), for the text and the lexicon.
TEST_F(DateiartenTest, FilesWithASecondNameKeepIt) {
  Schreibe("BRIEF.TXT", "alter Brief");
  fs::create_hard_link("BRIEF.TXT", "KOPIE.TXT");
  ASSERT_EQ(lexikon::LexEintragenStill({"Haus", "hauz"}), lexikon::LexAusgang::Angelegt);
  fs::create_hard_link(lexikon::kLexDaten, "LX-KOPIE.PDF");
  fs::create_hard_link(lexikon::kLexIndexDatei, "LX-KOPIE.IDX");

  ASSERT_TRUE(editor::EdiDateiSchreiben("BRIEF.TXT", text_));
  EXPECT_EQ(Lies("KOPIE.TXT"), "Neuer Text\r\nzweite Zeile");
  ASSERT_EQ(lexikon::LexEintragenStill({"Auto", "auto:"}), lexikon::LexAusgang::Eingefuegt);
  EXPECT_EQ(Lies("LX-KOPIE.PDF"), Lies(lexikon::kLexDaten));
  EXPECT_EQ(Lies("LX-KOPIE.IDX"), Lies(lexikon::kLexIndexDatei));
  EXPECT_EQ(lexikon::LexSuchen("Auto"), "auto:");
  std::string aus, fehler;
  EXPECT_EQ(lexwerkzeug::Ausfuehren({"check"}, &aus, &fehler), 0) << fehler;
  for (const auto& e : fs::directory_iterator(".")) {
    EXPECT_FALSE(e.path().string().ends_with(".neu~")) << e.path();
  }
}

// The command interpreter started from the menu holds none of the program's
// files open: not the WAV file, not the trace.
TEST_F(DateiartenTest, CommandInterpreterHoldsNoFileOfTheProgram) {
  std::string fehler;
  ASSERT_TRUE(audio::OeffneWav((ordner_.Pfad() / "ton.wav").string(), &fehler)) << fehler;
  ASSERT_TRUE(spur::OeffneDatei((ordner_.Pfad() / "spur.txt").string()));
  Schreibe("zeige.sh", "#!/bin/sh\nls -l /proc/$$/fd > offen.txt\n");
  fs::permissions("zeige.sh", fs::perms::owner_all);
  // $SHELL is asked first; keep the user's own for afterwards.
  const char* shell = std::getenv("SHELL");
  const std::string alte_shell = shell ? shell : "";
  setenv("SHELL", (ordner_.Pfad() / "zeige.sh").c_str(), 1);
  kf_.Taste(toolbox::taste::Enter);
  app::BearbeiteMenuebefehl(app::befehl::Betriebssystem);
  if (shell) {
    setenv("SHELL", alte_shell.c_str(), 1);
  } else {
    unsetenv("SHELL");
  }
  spur::Schliessen();
  audio::SetzeSenke(nullptr);
  const std::string offen = Lies("offen.txt");
  ASSERT_NE(offen, "<fehlt>") << "the interpreter did not run";
  EXPECT_EQ(offen.find("ton.wav"), std::string::npos) << offen;
  EXPECT_EQ(offen.find("spur.txt"), std::string::npos) << offen;
}

}  // namespace
}  // namespace faults
