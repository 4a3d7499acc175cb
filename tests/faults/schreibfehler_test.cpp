// Every file the program writes over, saved while the write cannot succeed:
// the failure injected in platform/dos, a disk that is really full, a
// read-only folder, and a failure of just the named files (which makes one
// file of a pair fail). Each time the old file must stay whole,
// what is in memory must stay as it was, the user must be told, and the
// same save must succeed once the fault is gone.
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/befehle.h"
#include "app/einstellungen.h"
#include "app/programm.h"
#include "editor/text.h"
#include "editor/zustand.h"
#include "lexicon/lexdialog.h"
#include "lexicon/lexikon.h"
#include "platform/dos/dateien.h"
#include "platform/dos/dos.h"
#include "platform/pc/pc.h"
#include "platform/spur/spur.h"
#include "platform/testing/aufnahme.h"
#include "platform/testing/kopflos.h"
#include "sound/ausgabe.h"
#include "tests/faults/ordner.h"
#include "tests/faults/text.h"
#include "toolbox/ereignis.h"
#include "toolbox/konfiguration.h"
#include "toolbox/toolbox.h"
#include "tools/lexikon/werkzeug.h"

namespace faults {
namespace {

enum class Fehlerart { Eingespeist, PlatteVoll, NurLesen, EineDatei };

std::string Name(const ::testing::TestParamInfo<Fehlerart>& info) {
  switch (info.param) {
    case Fehlerart::Eingespeist:
      return "Eingespeist";
    case Fehlerart::PlatteVoll:
      return "PlatteVoll";
    case Fehlerart::NurLesen:
      return "NurLesen";
    case Fehlerart::EineDatei:
      return "EineDatei";
  }
  return "?";
}

// The full-screen program started in the test's folder (the settings
// record in talvorex/ there), its sound recorded and its speech traced; one kind of write
// fault that a test switches on and off around a save.
class SchreibfehlerTest : public ::testing::TestWithParam<Fehlerart> {
 protected:
  void SetUp() override {
    if (GetParam() == Fehlerart::PlatteVoll || GetParam() == Fehlerart::NurLesen) {
      if (!ordner_.Einhaengen(1 << 20) && (GetParam() == Fehlerart::PlatteVoll || geteuid() == 0)) {
        GTEST_SKIP() << "this machine does not allow mounting a small tmpfs";
      }
    }
    setenv("XDG_CONFIG_HOME", ordner_.Pfad().c_str(), 1);
    pc::Einschalten();
    aufnahme::NimmAuf();
    spur::Mitschneiden(&spur_);
    kf_.Taste('x');
    ASSERT_EQ(app::Programmstart("", false), -1);
    spur_.clear();
  }
  void TearDown() override {
    Aufheben();
    spur::Mitschneiden(nullptr);
    dos::SetzeSpeicherBudget(16ull * 1024 * 1024);
  }

  // The fault on. For EineDatei the names whose save fails.
  void Stoeren(std::vector<std::string> versperrt) {
    switch (GetParam()) {
      case Fehlerart::Eingespeist:
        dos::SchreibfehlerAb(1000);
        break;
      case Fehlerart::PlatteVoll:
        ordner_.Fuellen();
        break;
      case Fehlerart::NurLesen:
        ASSERT_TRUE(ordner_.NurLesen());
        break;
      case Fehlerart::EineDatei:
        dos::SchreibfehlerBei(std::move(versperrt));
        break;
    }
  }
  void Aufheben() {
    dos::SchreibfehlerAb(0);
    ordner_.Leeren();
    ordner_.Beschreibbar();
    dos::SchreibfehlerBei({});
  }
  // Whether a save that writes several files fails for all of them.
  bool AlleVersperrt() const { return GetParam() != Fehlerart::EineDatei; }

  // Nothing but the test's own files is left: no half-written new file.
  void KeineResteAusser(const std::vector<std::string>& erlaubt) {
    for (const auto& e : fs::directory_iterator(ordner_.Pfad())) {
      const std::string n = e.path().filename().string();
      if (n == "FUELLUNG" || n == "talvorex") continue;  // the settings record's folder
      bool ok = false;
      for (const auto& a : erlaubt) ok = ok || n == a;
      EXPECT_TRUE(ok) << "left behind: " << n;
    }
  }

  // The screen's rows as UTF-8, for a message box read while it is shown.
  static std::string Bildschirm() {
    std::string s;
    for (int z = 1; z <= 25; ++z) s += kopflos::ZeileUtf8(z) + "\n";
    return s;
  }

  Ordner ordner_;
  kopflos::Kopflos kf_;
  std::string spur_;
};

// --- Text and block files -----------------------------------------------------

std::vector<std::string> Zeilen(const editor::EdiText& t) {
  std::vector<std::string> v;
  for (const auto* z = t.erste; z; z = z->naechste) v.emplace_back(editor::EdiZeilenText(z));
  return v;
}

TEST_P(SchreibfehlerTest, TextAndBlockFiles) {
  struct Fall {
    const char* name;
    bool block;       // written as a block file (bytes) instead of the text
    const char* alt;  // the file before, nullptr: none
  };
  const Fall faelle[] = {
      {"BRIEF.TXT", false, "Der alte Brief.\r\nZweite Zeile."},
      {"NEU.TXT", false, nullptr},
      {"BLOCK.TXT", true, "alter Block"},
  };
  // Large enough that it cannot sit in what a nearly full disk has left.
  std::vector<std::string> zeilen;
  for (int i = 0; i < 2000; ++i) zeilen.push_back("Zeile " + std::to_string(i) + " \x84\x94\x81");
  editor::EdiText text = TextAus(zeilen);
  std::vector<std::string> meldungen;
  editor::Edi().meldung = [&](std::string_view m, int) { meldungen.emplace_back(m); };

  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    if (f.alt) Schreibe(f.name, f.alt);
    meldungen.clear();
    const std::string bytes = editor::EdiTextAlsBytes(text);
    auto sichern = [&] {
      return f.block ? editor::EdiBytesSchreiben(f.name, bytes)
                     : editor::EdiDateiSchreiben(f.name, text);
    };
    Stoeren({f.name});
    EXPECT_FALSE(sichern());
    EXPECT_EQ(Lies(f.name), f.alt ? f.alt : "<fehlt>");
    EXPECT_EQ(Zeilen(text), zeilen);
    ASSERT_EQ(meldungen.size(), 1u);
    EXPECT_EQ(
        meldungen[0].rfind("Datei " + std::string(f.name) + " kann nicht geschrieben werden: ", 0),
        0u)
        << meldungen[0];
    KeineResteAusser({"BRIEF.TXT", "BLOCK.TXT"});
    Aufheben();

    EXPECT_TRUE(sichern());
    EXPECT_EQ(Lies(f.name), bytes);
    fs::remove(f.name);
  }
  editor::EdiTextFreigeben(text);
}

// The whole program: a file named on the command line, a block of it
// written with Ctrl-K W, the text edited and saved with the editor's F2,
// all while the writes fail (each box tells it, the editor goes on with the
// text), then the same again once the fault is gone; the menu's F2 after
// leaving the editor likewise.
TEST_P(SchreibfehlerTest, ProgramSavesTheEditedTextOnceItCan) {
  const std::string alt = "Alter Brief.\r\nZweite Zeile.";
  Schreibe("BRIEF.TXT", alt);
  Schreibe("BLOCK.TXT", "alter Block");
  // Ctrl-K W from the cursor over five characters into BLOCK.TXT; Ctrl-Q S
  // back to the start of the line.
  const std::string block_schreiben = "\x0BW\r\x04\x04\x04\x04\x04\rBLOCK.TXT\r";
  const std::string zeilenanfang = "\x11S";
  std::vector<std::string> boxen;
  auto box_merken = [&] { boxen.push_back(Bildschirm()); };
  std::vector<std::string> nach_fehler;
  kopflos::Kopflos kf;
  kf.Dann([&] {
      Stoeren({"BRIEF.TXT", "BLOCK.TXT"});
    })
      .Text(block_schreiben)
      .Dann(box_merken)
      .Taste(13)
      .Text(zeilenanfang)
      .Text("Neu ")
      .Erweitert(60)
      .Dann(box_merken)
      .Taste(13)
      .Dann([&] {
        nach_fehler = {Lies("BRIEF.TXT"), Lies("BLOCK.TXT")};
        Aufheben();
      })
      .Text(block_schreiben)
      .Text(zeilenanfang)
      .Text("x")
      .Erweitert(60)
      .Taste(27)
      .Taste('x');
  ASSERT_EQ(app::Programmstart("BRIEF.TXT", false), -1);
  ASSERT_EQ(boxen.size(), 2u);
  EXPECT_NE(boxen[0].find("BLOCK.TXT kann nicht geschrieben werden"), std::string::npos)
      << boxen[0];
  EXPECT_NE(boxen[1].find("BRIEF.TXT kann nicht geschrieben werden"), std::string::npos)
      << boxen[1];
  EXPECT_EQ(nach_fehler, (std::vector<std::string>{alt, "alter Block"}));
  EXPECT_EQ(Lies("BLOCK.TXT"), "Alter");
  EXPECT_EQ(Lies("BRIEF.TXT"), "xNeu Alter Brief.\r\nZweite Zeile.");

  // In the menu screen: the text in hand is saved by F2 once it can be.
  Stoeren({"BRIEF.TXT"});
  boxen.clear();
  kf.Dann(box_merken).Taste(13);
  app::BearbeiteKurztaste(toolbox::taste::F2);
  ASSERT_EQ(boxen.size(), 1u);
  EXPECT_NE(boxen[0].find("BRIEF.TXT kann nicht geschrieben werden"), std::string::npos)
      << boxen[0];
  EXPECT_EQ(Lies("BRIEF.TXT"), "xNeu Alter Brief.\r\nZweite Zeile.");
  EXPECT_EQ(Zeilen(app::Shell().text),
            (std::vector<std::string>{"xNeu Alter Brief.", "Zweite Zeile."}));
  Aufheben();
}

// --- The lexicon --------------------------------------------------------------

struct LexDateien {
  std::string daten, index;
  bool operator==(const LexDateien&) const = default;
};
LexDateien LexJetzt() { return {Lies(lexikon::kLexDaten), Lies(lexikon::kLexIndexDatei)}; }

int Werkzeug(const std::vector<std::string>& args, std::string* aus = nullptr,
             std::string* fehler = nullptr) {
  std::string a, f;
  const int code = lexwerkzeug::Ausfuehren(args, aus ? aus : &a, fehler ? fehler : &f);
  return code;
}

// Every way into the lexicon fails as a whole: the still insertion, an
// import, the companion program, and the spoken insertion (which ends the
// program through the run-time error report). With one file of the update
// blocked, the other's new version is already written and must not land.
TEST_P(SchreibfehlerTest, LexiconInsertionsLeaveTheOldFiles) {
  GrossesLexikon(600);
  Schreibe("import.txt", "Pflaume\tpflaume\nQuitte\tquitte\n");
  const LexDateien alt = LexJetzt();
  ASSERT_EQ(Werkzeug({"check"}), 0);
  // Blocked: the index's new file (the data file's is written by then), or
  // the marker that lets the renames begin.
  for (const char* gesperrt : {lexikon::kLexIndexDatei, lexikon::kLexMarke}) {
    SCOPED_TRACE(gesperrt);
    // The other faults stop every write alike: once is enough.
    if (AlleVersperrt() && gesperrt == lexikon::kLexMarke) continue;
    Stoeren({gesperrt});

    std::string grund;
    EXPECT_EQ(lexikon::LexEintragenStill({"Banane", "banane"}, &grund),
              lexikon::LexAusgang::Schreibfehler);
    EXPECT_FALSE(grund.empty());
    EXPECT_EQ(lexikon::LexEintragenAlle({{"Kiwi", "kiwi"}, {"Z00599", "neu"}}),
              (std::vector<lexikon::LexAusgang>(2, lexikon::LexAusgang::Schreibfehler)));
    EXPECT_EQ(LexJetzt(), alt);

    std::string fehler;
    EXPECT_EQ(Werkzeug({"add", "Melone", "melone"}, nullptr, &fehler), 1);
    EXPECT_NE(fehler.find("cannot write the lexicon (the old files are unchanged)"),
              std::string::npos)
        << fehler;
    fehler.clear();
    EXPECT_EQ(Werkzeug({"import", "import.txt"}, nullptr, &fehler), 1);
    EXPECT_NE(fehler.find("nothing imported"), std::string::npos) << fehler;
    EXPECT_EQ(LexJetzt(), alt);

    EXPECT_EXIT(lexikon::LexEintragen({"Traube", "traube"}), ::testing::ExitedWithCode(101),
                "Laufzeitfehler 101");
    EXPECT_EQ(LexJetzt(), alt);
    EXPECT_EQ(lexikon::LexSuchen("Banane"), "NOT FOUND");
    EXPECT_EQ(lexikon::LexSuchen("Z00599"), "p00599");
    KeineResteAusser(
        {lexikon::kLexDaten, lexikon::kLexIndexDatei, lexikon::kLexSperre, "import.txt"});
    Aufheben();
  }

  // A new phoneme string for a word it has rewrites the data file alone.
  Stoeren({lexikon::kLexDaten});
  EXPECT_EQ(lexikon::LexEintragenStill({"B00030", "neu"}), lexikon::LexAusgang::Schreibfehler);
  EXPECT_EQ(LexJetzt(), alt);
  Aufheben();

  EXPECT_EQ(Werkzeug({"check"}), 0);
  EXPECT_EQ(lexikon::LexEintragenStill({"Banane", "banane"}), lexikon::LexAusgang::Eingefuegt);
  EXPECT_EQ(lexikon::LexSuchen("Banane"), "banane");
  EXPECT_EQ(Werkzeug({"check"}), 0);
}

// A lexicon that does not exist yet is not half made either.
TEST_P(SchreibfehlerTest, NewLexiconIsNotHalfMade) {
  Stoeren({lexikon::kLexIndexDatei});
  EXPECT_EQ(lexikon::LexEintragenStill({"Apfel", "apfel"}), lexikon::LexAusgang::Schreibfehler);
  EXPECT_FALSE(fs::exists(lexikon::kLexDaten));
  EXPECT_FALSE(fs::exists(lexikon::kLexIndexDatei));
  Aufheben();
  EXPECT_EQ(lexikon::LexEintragenStill({"Apfel", "apfel"}), lexikon::LexAusgang::Angelegt);
  EXPECT_EQ(Werkzeug({"check"}), 0);
}

// --- SETUP.DAT and LSTPEGEL.DAT ---------------------------------------------

TEST_P(SchreibfehlerTest, SettingsFilesAtTheEnd) {
  const std::string setup_alt =
      "BYTES_PRO_SEKUNDE:\r\n9000\r\nLPT-SCHNITTSTELLE:\r\n888\r\nEXTERNER LAUTSPRECHER:\r\n"
      "AUS\r\nSOUNDBLASTER:\r\nAUS\r\n";
  const std::string pegel_alt(app::kLstPegelBytes, '\x21');
  Schreibe("SETUP.DAT", setup_alt);
  Schreibe("LSTPEGEL.DAT", pegel_alt);
  sound::Ausgabe().Abspielrate = 15000;
  const auto bank_vorher = sound::Bank().proben;
  const std::string setup_neu = app::SetupText();
  const std::string pegel_neu(reinterpret_cast<const char*>(bank_vorher.data()),
                              app::kLstPegelBytes);

  // Only SETUP.DAT blocked: LSTPEGEL.DAT is written all the same.
  Stoeren({"SETUP.DAT"});
  std::string fehler;
  EXPECT_FALSE(app::SichereEinstellungen(&fehler));
  EXPECT_EQ(fehler.rfind("SETUP.DAT: ", 0), 0u) << fehler;
  EXPECT_EQ(fehler.find("LSTPEGEL.DAT") != std::string::npos, AlleVersperrt()) << fehler;
  EXPECT_EQ(Lies("SETUP.DAT"), setup_alt);
  EXPECT_EQ(Lies("LSTPEGEL.DAT"), AlleVersperrt() ? pegel_alt : pegel_neu);
  EXPECT_EQ(sound::Ausgabe().Abspielrate, 15000);
  EXPECT_EQ(sound::Bank().proben, bank_vorher);
  EXPECT_EQ(sound::Ausgabe().BankName, "TALVOREX.DAT");

  // The regular end: the user is told, the end goes on, the screen is cleared.
  std::string box;
  kf_.Dann([&] { box = Bildschirm(); });
  app::BeendeProgramm("prohgram ist  be endet");
  EXPECT_NE(box.find("Die Einstellungen konnten nicht gesichert werden."), std::string::npos)
      << box;
  EXPECT_TRUE(app::Shell().beendet);
  EXPECT_EQ(kopflos::ZeileUtf8(12), std::string(80, ' '));
  EXPECT_EQ(Lies("SETUP.DAT"), setup_alt);
  KeineResteAusser({"SETUP.DAT", "LSTPEGEL.DAT"});
  Aufheben();

  EXPECT_TRUE(app::SichereEinstellungen(&fehler));
  EXPECT_EQ(Lies("SETUP.DAT"), setup_neu);
  EXPECT_EQ(Lies("LSTPEGEL.DAT"), pegel_neu);
}

// --- The toolbox's settings record --------------------------------------------

TEST_P(SchreibfehlerTest, SettingsRecord) {
  const std::string pfad = toolbox::KfgPfad();
  const std::string alt = Lies(pfad);
  ASSERT_EQ(alt.size(), static_cast<size_t>(toolbox::kKfgSatz));
  toolbox::Toolbox().kfg.maustempo = 75;

  Stoeren({pfad});
  std::string box;
  kf_.Dann([&] { box = Bildschirm(); });
  EXPECT_FALSE(toolbox::KfgSichern());
  EXPECT_NE(box.find("Konfigurationsdaten nicht gesichert."), std::string::npos) << box;
  EXPECT_EQ(Lies(pfad), alt);
  EXPECT_EQ(toolbox::Toolbox().kfg.maustempo, 75);
  Aufheben();

  EXPECT_TRUE(toolbox::KfgSichern());
  toolbox::Einstellungen e;
  ASSERT_TRUE(toolbox::KfgAusSatz(Lies(pfad), &e));
  EXPECT_EQ(e.maustempo, 75);
}

INSTANTIATE_TEST_SUITE_P(Faults, SchreibfehlerTest,
                         ::testing::Values(Fehlerart::Eingespeist, Fehlerart::PlatteVoll,
                                           Fehlerart::NurLesen, Fehlerart::EineDatei),
                         Name);

}  // namespace
}  // namespace faults
