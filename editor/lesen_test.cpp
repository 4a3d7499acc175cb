// The editor loop with its reading, help and file keys: keys from a script,
// what was said from the speech trace, files in a directory of the test's
// own, the dialogs and message boxes of the toolbox read from the screen.
#include "editor/lesen.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "editor/schleife.h"
#include "editor/test_hilfe.h"
#include "help/hilfe.h"
#include "lexicon/lexikon.h"
#include "platform/spur/spur.h"
#include "platform/testing/ordnerdateien.h"
#include "sound/ausgabe.h"
#include "sound/wort.h"
#include "toolbox/bild.h"
#include "toolbox/eingabezeile.h"
#include "toolbox/toolbox.h"

namespace editor {
namespace {

namespace fs = std::filesystem;
namespace scan = tasten::scan;

// The words spoken, blank-separated pieces of the trace's word lines.
std::string Woerter(const std::string& spur) {
  std::istringstream zeilen(spur);
  std::string zeile, alle;
  while (std::getline(zeilen, zeile)) {
    if (!zeile.starts_with("word \"")) continue;
    std::istringstream teile(zeile.substr(6, zeile.size() - 7));
    for (std::string w; teile >> w;) alle += (alle.empty() ? "" : " ") + w;
  }
  return alle;
}

bool ZeigtText(std::string_view text) {
  for (int z = 1; z <= bild::kZeilen; ++z) {
    if (bild::ZeilenText(z).find(text) != std::string_view::npos) return true;
  }
  return false;
}

// A key pressed while a chosen word is being spoken: it arrives when the
// speech next looks at the keyboard, as a key pressed during that line.
class TipperMitZwischentaste : public Tipper {
 public:
  TipperMitZwischentaste(const std::string& spur, std::string wort, uint8_t taste)
      : spur_(spur), wort_("word \"" + std::move(wort)), taste_(taste) {}
  bool Pumpe(int warte_ms) override {
    if (!gedrueckt_ && spur_.find(wort_) != std::string::npos) {
      gedrueckt_ = true;
      tasten::Einspeisen(taste_);
      return true;
    }
    return Tipper::Pumpe(warte_ms);
  }
  bool Gedrueckt() const { return gedrueckt_; }

 private:
  const std::string& spur_;
  std::string wort_;
  uint8_t taste_;
  bool gedrueckt_ = false;
};

class EdiLesenTest : public EditorTest, protected pruefung::Ordnerdateien {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(OrdnerBetreten("edi_lesen_test"));
    dos::VirtuelleUhr(true);
    toolbox::ToolboxEinrichten();
    toolbox::SetzeFeldsprecher(sound::SprichPhoneme);
    sound::AusgabeEinrichten();
    sound::SpracheEinrichten();
    sound::WortEinrichten();
    lexikon::LexEinrichten();
    hilfe::HlpEinrichten();
    hilfe::HlpDateiname("TALVOREX");
    spur::Mitschneiden(&spur_);
  }
  void TearDown() override {
    spur::Mitschneiden(nullptr);
    dos::SchreibfehlerAb(0);
    hilfe::HlpEinrichten();
    OrdnerVerlassen();
    EditorTest::TearDown();
  }

  // Runs the editor on t from the given position and returns what it said.
  std::string Bearbeite(EdiText& t, int spalte = 1, int zeile = 1) {
    fensterzeile_ = zeile;
    spalte_ = spalte;
    zeile_ = zeile;
    spur_.clear();
    EdiBearbeiten(name_, t, spalte_, fensterzeile_, zeile_);
    return Woerter(spur_);
  }

  std::string spur_;
  std::string name_ = "NONAME.TXT";
  int spalte_ = 1, fensterzeile_ = 1, zeile_ = 1;
};

TEST_F(EdiLesenTest, SymbolCharacters) {
  const std::string symbole = " !\"#$%&()+,-./:;<=>?[\\]{}";
  for (int c = 0; c < 256; ++c) {
    const bool erwartet = symbole.find(static_cast<char>(c)) != std::string::npos && c != 0;
    EXPECT_EQ(EdiSymbolzeichen(static_cast<uint8_t>(c)), erwartet) << c;
  }
}

// Each reading key on the line "Hallo Welt, 12 Uhr." with the cursor at a
// column; what is said, and what it leaves for the menu's commands.
TEST_F(EdiLesenTest, ReadingKeys) {
  struct Fall {
    const char* name;
    int spalte;
    uint8_t scan;
    std::string gesagt;  // before "editor be endet"
    std::string lesezeile, lesewort;
  };
  const std::string zeile = "Hallo Welt, 12 Uhr.";
  const Fall faelle[] = {
      {"F4 on a word", 8, scan::F4, "Welt,", zeile, "Welt, "},
      {"F4 on a comma names it", 11, scan::F4, "komma", zeile, ""},
      {"F4 on a blank names it", 6, scan::F4, "lehr zeichen", zeile, ""},
      {"F4 past the end says nothing", 21, scan::F4, "", "", ""},
      {"F4 on a number", 13, scan::F4, "12", zeile, "12 "},
      {"F5 the line", 3, scan::F5, "Hallo Welt, 12 Uhr.", zeile, ""},
      {"F7 a letter", 2, scan::F7, "anton", zeile, ""},
      {"F7 past the end names the blank", 40, scan::F7, "lehr zeichen", zeile, ""},
      {"F9 spells", 17, scan::F9, "ullrich heinrich richard punkt", zeile, ""},
      {"F9 on a comma does nothing", 11, scan::F9, "", zeile, ""},
      {"F9 past the end does nothing", 21, scan::F9, "", "", ""},
      {"F8 on a comma does nothing", 11, scan::F8, "", zeile, ""},
      {"F8 past the end does nothing", 21, scan::F8, "", "", ""},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    EdiEinrichten();
    EdiText& t = Text({zeile});
    Tipper tipper;
    tipper.Erw(f.scan);
    const std::string gesagt = Bearbeite(t, f.spalte);
    EXPECT_EQ(gesagt, f.gesagt.empty() ? "editor be endet" : f.gesagt + " editor be endet");
    EXPECT_EQ(Edi().EdiLeseZeile, f.lesezeile);
    EXPECT_EQ(Edi().EdiLeseWort, f.lesewort);
    EXPECT_EQ(Edi().EdiLeseSpalte, f.spalte);
    EXPECT_EQ(spalte_, f.spalte) << "the reading keys do not move the cursor";
  }
}

// The reading keys and F2 take the line as displayed, typing not yet stored
// included.
TEST_F(EdiLesenTest, TypingIsReadAndSavedAsDisplayed) {
  name_ = "brief.txt";
  EdiText& t = Text({"Haus", "Zwei"});
  Tipper tipper;
  tipper.Text("Mein ").Erw(scan::F5).Erw(scan::F2);
  EXPECT_EQ(Bearbeite(t), "Mein Haus datei ist geschpeichert editor be endet");
  EXPECT_EQ(Lies("brief.txt"), "Mein Haus\r\nZwei");
  EXPECT_EQ(Edi().EdiLeseZeile, "Mein Haus");
}

TEST_F(EdiLesenTest, EscOnAnEmptyTextLeavesOneEmptyLine) {
  EdiText& t = Text();
  EXPECT_EQ(Bearbeite(t), "editor be endet");
  EXPECT_EQ(Zeilen(t), std::vector<std::string>{""});
  EXPECT_FALSE(fs::exists(ordner_ / "NONAME.TXT"));
}

TEST_F(EdiLesenTest, LeaveKeysSpeakAndSaveNothing) {
  struct Fall {
    const char* name;
    std::vector<uint8_t> tasten;
    bool erweitert;
  };
  const Fall faelle[] = {
      {"Esc", {kEscTaste}, false},           {"F10", {scan::F10}, true},
      {"Ctrl-K Q", {Strg('K'), 'q'}, false}, {"Ctrl-K D", {Strg('K'), Strg('D')}, false},
      {"Ctrl-K X", {Strg('K'), 'X'}, false}, {"Ctrl-K S", {Strg('K'), 's'}, false},
      {"Ctrl-K M", {Strg('K'), 'm'}, false}, {"Ctrl-K Enter", {Strg('K'), '\r'}, false},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    name_ = "brief.txt";
    EdiText& t = Text({"alt"});
    Tipper tipper;
    tipper.Text("p");
    for (uint8_t k : f.tasten) f.erweitert ? tipper.Erw(k) : tipper.Code(k);
    // Were the leave key not to leave, the script's end would: the x shows it.
    tipper.Text("x");
    EXPECT_EQ(Bearbeite(t), "editor be endet");
    EXPECT_EQ(Zeilen(t), std::vector<std::string>{"palt"});
    EXPECT_FALSE(fs::exists(ordner_ / "brief.txt"));
  }
}

TEST_F(EdiLesenTest, SaveUnderANewName) {
  EdiText& t = Text({"Text"});
  Tipper tipper;
  tipper.Erw(scan::F2).Erw(scan::Ende);
  for (int i = 0; i < 10; ++i) tipper.Code('\b');
  tipper.Text("neu\x84.txt").Code('\r');
  const std::string gesagt = Bearbeite(t);
  EXPECT_TRUE(gesagt.starts_with("datei unter einem neuen namen speichern")) << gesagt;
  EXPECT_TRUE(gesagt.ends_with("datei ist geschpeichert editor be endet")) << gesagt;
  // Typed in code page 437, kept as the file system spells it.
  EXPECT_EQ(name_, "neu\xC3\xA4.txt");
  EXPECT_EQ(Lies("neu\xC3\xA4.txt"), "Text");
  // The display ends at column 79 and shows the umlaut in capitals.
  EXPECT_EQ(bild::ZeilenText(25).substr(24), std::string(40, ' ') + "Datei: NEU\x8E.TXT ");
}

TEST_F(EdiLesenTest, SaveUnderANewNameCancelled) {
  EdiText& t = Text({"Text"});
  bool box = false;
  Tipper tipper;
  tipper.Erw(scan::F2)
      .Code(kEscTaste)
      .Dann([&] { box = ZeigtText("Funktion abgebrochen !"); })
      .Code('\r');
  EXPECT_EQ(Bearbeite(t),
            "datei unter einem neuen namen speichern funktion ab ge brochen editor be endet");
  EXPECT_TRUE(box);
  EXPECT_EQ(name_, "NONAME.TXT");
  EXPECT_EQ(std::distance(fs::directory_iterator(ordner_), fs::directory_iterator{}), 0);
  EXPECT_EQ(bild::Bild().form, bild::CursorForm::Block);
}

// A write that fails is reported and not confirmed; the text stays.
TEST_F(EdiLesenTest, FailedSaveIsNotConfirmed) {
  name_ = "brief.txt";
  Datei("brief.txt", "alt");
  std::vector<std::string> meldungen;
  Edi().meldung = [&](std::string_view text, int) { meldungen.emplace_back(text); };
  EdiText& t = Text({"neu"});
  dos::SchreibfehlerAb(1);
  Tipper tipper;
  tipper.Erw(scan::F2);
  EXPECT_EQ(Bearbeite(t), "editor be endet");
  EXPECT_EQ(meldungen.size(), 1u);
  EXPECT_EQ(Lies("brief.txt"), "alt");
  EXPECT_EQ(Zeilen(t), std::vector<std::string>{"neu"});
}

TEST_F(EdiLesenTest, LoadGoesToLineOneColumnOne) {
  // The name on disk is UTF-8; the editor keeps it so and shows it in code
  // page 437.
  Datei("b\xC3\xA4.txt", "eins\r\nzwei\r\n");
  Datei("c.dat", "");
  name_ = "alt.txt";
  EdiText& t = Text(Nummeriert(30));
  bild::SchreibeText(80 - 14, 25, "Datei: ALT.TXT", 0x70);
  int spalte = 0, zeile = 0;
  Tipper tipper;
  // The name typed over the mask, its umlaut in code page 437.
  tipper.Erw(scan::F3).Text("b\x84.txt").Code('\r').Dann([&] {
    spalte = bild::Bild().cursor_spalte;
    zeile = bild::Bild().cursor_zeile;
  });
  // Enter in the name line sounds the name out, as every input line does.
  EXPECT_EQ(Bearbeite(t, 3, 20), "datei laden b\xC3\xA4.txt editor be endet");
  EXPECT_EQ(Zeilen(t), (std::vector<std::string>{"eins", "zwei", ""}));
  EXPECT_EQ(spalte, 1);
  EXPECT_EQ(zeile, 5);
  EXPECT_EQ(spalte_, 1);
  EXPECT_EQ(fensterzeile_, 1);
  EXPECT_EQ(zeile_, 1);
  EXPECT_EQ(name_, (ordner_ / "b\xC3\xA4.txt").string());
  EXPECT_TRUE(bild::ZeilenText(25).ends_with(
      " Datei: " + toolbox::GrossSchrift((ordner_ / "b").string() + "\x84.txt") + " "))
      << bild::ZeilenText(25);
  EXPECT_EQ(Edi().EdiDateimaske, "*.TXT");
}

TEST_F(EdiLesenTest, LoadCancelledKeepsTheText) {
  EdiText& t = Text({"bleibt"});
  bool box = false;
  Tipper tipper;
  tipper.Erw(scan::F3)
      .Code(kEscTaste)
      .Dann([&] { box = ZeigtText("Funktion abgebrochen !"); })
      .Code('\r');
  EXPECT_EQ(Bearbeite(t), "datei laden editor be endet");
  EXPECT_TRUE(box);
  EXPECT_EQ(Zeilen(t), std::vector<std::string>{"bleibt"});
  EXPECT_EQ(name_, "NONAME.TXT");
  EXPECT_EQ(Edi().EdiDateimaske, "*.TXT");
}

// A key pressed while the second line is spoken stops the reading after it.
// The text, the typed change included, goes through a copy in a folder of
// the program's own below $TMPDIR, which goes afterwards; a file of the
// user's named "temp" is not touched.
TEST_F(EdiLesenTest, ReadAllStopsAfterTheLineDuringWhichAKeyWasPressed) {
  const fs::path tmp = EigenesTmp();
  Datei("temp", "meins\r\n");
  std::string kopie;
  fs::perms ordner_rechte{};
  dos::VorDemErsetzen([&](const std::string& pfad) {
    kopie = pfad;
    ordner_rechte = fs::status(fs::path(pfad).parent_path()).permissions();
  });
  EdiText& t = Text({"eins", "zwei", "drei"});
  TipperMitZwischentaste tipper(spur_, "zwei", 'x');
  tipper.Text("n").Erw(scan::F6);
  EXPECT_EQ(Bearbeite(t), "neins zwei editor be endet");
  dos::VorDemErsetzen(nullptr);
  EXPECT_TRUE(tipper.Gedrueckt());
  EXPECT_EQ(fs::path(kopie).parent_path().parent_path(), tmp);
  EXPECT_EQ(fs::path(kopie).filename(), "temp");
  EXPECT_EQ(ordner_rechte, fs::perms::owner_all);
  EXPECT_TRUE(fs::is_empty(tmp)) << "the copy is gone";
  EXPECT_EQ(Lies("temp"), "meins\r\n");
  EXPECT_EQ(Zeilen(t), (std::vector<std::string>{"neins", "zwei", "drei"}))
      << "the key that stopped the reading is not typed";
}

// The rates the trace names: a character without a form must not be read
// as a question (rising) or as the end of a sentence.
std::string Raten(const std::string& spur) {
  std::istringstream zeilen(spur);
  std::string zeile, alle;
  while (std::getline(zeilen, zeile)) {
    if (zeile.starts_with("rate ")) alle += (alle.empty() ? "" : " ") + zeile.substr(5);
  }
  return alle;
}

// Every kind of text file: F5 reads the first line as the editor shows it,
// F6 the whole text from its private copy, written in the file's own format
// and read back in it; no "temp" of the user's is left or touched.
TEST_F(EdiLesenTest, ReadingKeysOnEveryKindOfFile) {
  struct Fall {
    const char* name;
    std::string datei;
    std::string f5, f6;  // the words said
    std::string raten;   // the rates of F5
  };
  const Fall faelle[] = {
      {"code page 437, CR LF", "f\x81r K\x94ln.\r\nZwei", "für Köln.", "für Köln. Zwei",
       "11000 12000"},
      {"CR LF with a lone LF", "A\r\nB\nC", "A", "A B C", ""},
      {"Linux text file", "eins\nzwei\n", "eins", "eins zwei", ""},
      {"UTF-8 with a byte-order mark",
       "\xEF\xBB\xBF"
       "f\xC3\xBCr K\xC3\xB6ln.\nZwei",
       "für Köln.", "für Köln. Zwei", "11000 12000"},
      {"UTF-8 typographic characters, one without a form",
       "\xE2\x80\x9EJa\xE2\x80\x9C \xE2\x80\x93 gut \xF0\x9F\x99\x82\nZwei",
       "anführungs zeichen Ja anführungs zeichen binde strich gut",
       "anführungs zeichen Ja anführungs zeichen binde strich gut Zwei", ""},
      {"Latin-1", "f\xFCr K\xF6ln.\nZwei", "für Köln.", "für Köln. Zwei", "11000 12000"},
      {"Windows-1252", "5 \x80 f\xFCr\x85\r\nZwei", "5 Euro für...", "5 Euro für... Zwei",
       "11000 12000"},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    Datei("brief.txt", f.datei);
    EdiText& t = Text();
    ASSERT_TRUE(EdiDateiLesen("brief.txt", &t));
    name_ = "brief.txt";
    {
      Tipper tipper;
      tipper.Erw(scan::F5);
      EXPECT_EQ(Bearbeite(t), f.f5 + " editor be endet");
      EXPECT_EQ(Raten(spur_), f.raten);
    }
    {
      Tipper tipper;
      tipper.Erw(scan::F6);
      EXPECT_EQ(Bearbeite(t), f.f6 + " editor be endet");
    }
    EXPECT_FALSE(std::filesystem::exists("temp"));
  }
}

// A line edited keeps its other characters; a character the file's encoding
// lacks (a box line typed into a Latin-1 text) is asked about before the
// save, and "no" writes nothing.
TEST_F(EdiLesenTest, ASaveThatWouldLoseACharacterAsksFirst) {
  name_ = "brief.txt";
  const std::string alt =
      "\x84Gr\xF6\xDF"
      "e\x93\n";
  Datei("brief.txt", alt);
  EdiText& t = Text();
  ASSERT_TRUE(EdiDateiLesen("brief.txt", &t));
  ASSERT_EQ(t.kodierung, cp437::Kodierung::Latin1);
  std::string frage;
  {
    Tipper tipper;
    tipper.Erw(scan::Ende)
        .Text(" \xC4")
        .Erw(scan::F2)
        .Dann([&] { frage = bild::ZeilenText(1); })
        .Text("n");
    EXPECT_EQ(Bearbeite(t), "editor be endet");
  }
  EXPECT_TRUE(frage.starts_with(
      "Einige Zeichen kennt die Kodierung der Datei nicht. Trotzdem speichern? (J/N)"))
      << frage;
  EXPECT_EQ(Lies("brief.txt"), alt);
  {
    Tipper tipper;
    tipper.Erw(scan::F2).Text("j");
    EXPECT_EQ(Bearbeite(t), "datei ist geschpeichert editor be endet");
  }
  EXPECT_EQ(Lies("brief.txt"),
            "\x84Gr\xF6\xDF"
            "e\x93 -\n");
  // Without such a character nothing is asked.
  {
    Tipper tipper;
    tipper.Erw(scan::Ende).Code('\b').Code('\b').Text("!").Erw(scan::F2);
    EXPECT_EQ(Bearbeite(t), "datei ist geschpeichert editor be endet");
  }
  EXPECT_EQ(Lies("brief.txt"),
            "\x84Gr\xF6\xDF"
            "e\x93!\n");
}

TEST_F(EdiLesenTest, HelpShowsTheMousePointerWhileItIsOpen) {
  EdiText& t = Text({"Text"});
  bool maus_waehrend = false, hilfe_offen = false;
  Tipper tipper;
  tipper.Erw(scan::F1).Dann([&] {
    maus_waehrend = toolbox::Toolbox().maus_an;
    hilfe_offen = ZeigtText("Der Editor");
  });
  tipper.Code(kEscTaste);
  Bearbeite(t);
  EXPECT_TRUE(maus_waehrend);
  EXPECT_TRUE(hilfe_offen);
  EXPECT_FALSE(toolbox::Toolbox().maus_an);
  EXPECT_EQ(bild::Bild().form, bild::CursorForm::Block);
}

// F8 opens the lexicon dialog on the word at the cursor; after it the
// editor's cursor is back.
TEST_F(EdiLesenTest, LexiconDialogOnTheWordAtTheCursor) {
  EdiText& t = Text({"Das Haus."});
  std::string feld;
  Tipper tipper;
  tipper.Erw(scan::F8).Dann([&] { feld = std::string(bild::ZeilenText(12).substr(31, 30)); });
  tipper.Code(kEscTaste);
  const std::string gesagt = Bearbeite(t, 6);
  EXPECT_EQ(Edi().EdiLeseWort, "Haus.");
  EXPECT_TRUE(feld.starts_with("Haus ")) << feld;
  EXPECT_TRUE(gesagt.ends_with("ab ge brochen editor be endet")) << gesagt;
  EXPECT_FALSE(toolbox::Toolbox().maus_an);
  EXPECT_EQ(bild::Bild().form, bild::CursorForm::Block);
}

}  // namespace
}  // namespace editor
