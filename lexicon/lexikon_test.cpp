#include "lexicon/lexikon.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "lexicon/lexdialog.h"
#include "lexicon/testing/lexikon_bytes.h"
#include "lexicon/testing/lexikon_ordner.h"
#include "platform/dos/dateien.h"
#include "platform/spur/spur.h"

namespace lexikon {
namespace {

namespace fs = std::filesystem;

using lexikon::pruefung::Datei;
using lexikon::pruefung::Index;
using lexikon::pruefung::Satz;

void Schreibe(const char* name, const std::string& inhalt) {
  ASSERT_TRUE(dos::SchreibeDateiAtomar(name, inhalt));
}

// The words spoken while f runs, one "word" trace line each.
template <typename F>
std::string Gesprochen(F f) {
  std::string spur;
  spur::Mitschneiden(&spur);
  f();
  spur::Mitschneiden(nullptr);
  std::string woerter;
  size_t anfang = 0;
  while (anfang < spur.size()) {
    const size_t ende = spur.find('\n', anfang);
    const std::string zeile = spur.substr(anfang, ende - anfang);
    if (zeile.rfind("word ", 0) == 0) woerter += zeile.substr(5) + " ";
    anfang = ende == std::string::npos ? spur.size() : ende + 1;
  }
  return woerter;
}

// Every test works in a directory of its own: the lexicon files live in the
// current directory, and the tests run in parallel.
class LexikonTest : public lexikon::pruefung::LexikonOrdnerTest {
 protected:
  LexikonTest() : LexikonOrdnerTest("lexikon_test") {}
  void TearDown() override {
    dos::SchreibfehlerAb(0);
    LexikonOrdnerTest::TearDown();
  }

  void Eintragen(const std::string& text, const std::string& phoneme) {
    LexEintragen({text, phoneme});
  }
};

TEST_F(LexikonTest, EinfuegenInDieGruppenUndUeberschreibenAnOrt) {
  Schreibe("LX.IDX", Index({}));
  Schreibe("LX.PDF", "");
  EXPECT_EQ(LexSuchen("Haus"), "NOT FOUND");

  Eintragen("Haus", "hauz");
  EXPECT_EQ(Datei("LX.PDF"), Satz("Haus", "hauz"));
  EXPECT_EQ(Datei("LX.IDX"), Index({{8, 1}}));

  // A is empty and no earlier letter has records: Auto goes first.
  Eintragen("Auto", "auto:");
  EXPECT_EQ(Datei("LX.PDF"), Satz("Auto", "auto:") + Satz("Haus", "hauz"));
  EXPECT_EQ(Datei("LX.IDX"), Index({{1, 1}, {8, 2}}));

  // B is empty: Bus goes after the nearest earlier group, A.
  Eintragen("Bus", "bu!s");
  EXPECT_EQ(Datei("LX.PDF"), Satz("Auto", "auto:") + Satz("Bus", "bu!s") + Satz("Haus", "hauz"));
  EXPECT_EQ(Datei("LX.IDX"), Index({{1, 1}, {2, 2}, {8, 3}}));

  // A second H word goes to the end of the H group.
  Eintragen("Hund", "hu!nt");
  const std::string vier = Satz("Auto", "auto:") + Satz("Bus", "bu!s");
  EXPECT_EQ(Datei("LX.PDF"), vier + Satz("Haus", "hauz") + Satz("Hund", "hu!nt"));
  EXPECT_EQ(Datei("LX.IDX"), Index({{1, 1}, {2, 2}, {8, 4}}));

  // Saving Haus again overwrites its record; nothing moves.
  Eintragen("Haus", "ha:us");
  EXPECT_EQ(Datei("LX.PDF"), vier + Satz("Haus", "ha:us") + Satz("Hund", "hu!nt"));
  EXPECT_EQ(Datei("LX.IDX"), Index({{1, 1}, {2, 2}, {8, 4}}));

  EXPECT_EQ(LexSuchen("Haus"), "ha:us");
  EXPECT_EQ(LexZuletzt(), 2);
  EXPECT_EQ(LexSuchen("Hund"), "hu!nt");
  EXPECT_EQ(LexZuletzt(), 3);
  EXPECT_EQ(LexSuchen("Auto"), "auto:");
  EXPECT_EQ(LexSuchen("Baum"), "NOT FOUND");
  EXPECT_EQ(LexSuchen("Zug"), "NOT FOUND");
}

TEST_F(LexikonTest, GrossUndKleinSindVerschiedeneEintraege) {
  Eintragen("Haus", "hauz");
  Eintragen("haus", "ha:us");
  EXPECT_EQ(Datei("LX.PDF"), Satz("Haus", "hauz") + Satz("haus", "ha:us"));
  EXPECT_EQ(Datei("LX.IDX"), Index({{8, 2}}));
  EXPECT_EQ(LexSuchen("Haus"), "hauz");
  EXPECT_EQ(LexSuchen("haus"), "ha:us");
  EXPECT_EQ(LexSuchen("HAUS"), "NOT FOUND");
  EXPECT_EQ(LexSuchen("Hau"), "NOT FOUND");
  EXPECT_EQ(LexSuchen("Hausen"), "NOT FOUND");
}

TEST_F(LexikonTest, OhneDatendateiUndOhneBuchstabe) {
  const std::string ueber =
      "\x81"
      "ber";
  EXPECT_EQ(LexSuchen("Haus"), "FILE ERROR");
  EXPECT_EQ(LexSuchen(ueber), "FILE ERROR");
  EXPECT_EQ(LexSuchen(""), "FILE ERROR");

  // A text without a letter creates only the empty data file, silently.
  EXPECT_EQ(Gesprochen([] { LexEintragen({"3D", "drei de:"}); }), "");
  EXPECT_EQ(Datei("LX.PDF"), "");
  EXPECT_FALSE(fs::exists("LX.IDX"));

  for (const std::string& text : {ueber, std::string("3D"), std::string(" Haus"), std::string()}) {
    EXPECT_EQ(LexSuchen(text), "INDEX ERROR") << text;
  }
  EXPECT_EQ(LexSuchen("Haus"), "NOT FOUND");
  // Now the data file exists: refused aloud, nothing written.
  EXPECT_EQ(LexEintragenStill({ueber, "y:bä:r"}), LexAusgang::OhneBuchstabe);
  EXPECT_EQ(Gesprochen([&] { LexEintragen({ueber, "y:bä:r"}); }), "\"Index\" \"Fehler\" ");
  EXPECT_EQ(Datei("LX.PDF"), "");
  EXPECT_FALSE(fs::exists("LX.IDX"));
}

// A lexicon that appears afterwards, in any way, is seen by the next lookup
// outside a batch, and by the next batch; a batch answers from what its first
// lookup saw, with the program's own updates.
TEST_F(LexikonTest, EinSpaeterAngelegtesLexikonWirdGesehen) {
  struct Fall {
    const char* wie;
    std::function<void()> anlegen;
    const char* wort;
    const char* ergebnis;
    bool selbst;  // an update of the program's own
  };
  const Fall faelle[] = {
      {"eingetragen",
       [] {
         LexEintragen({"Haus", "hau:s"});
       },
       "Haus", "hau:s", true},
      {"leere Datendatei", [] { Schreibe("LX.PDF", ""); }, "Haus", "NOT FOUND", false},
      // Files of long ago: their times are older than any copy.
      {"hereingeschoben",
       [] {
         ASSERT_EQ(std::rename("neben/LX.PDF", "LX.PDF"), 0);
         ASSERT_EQ(std::rename("neben/LX.IDX", "LX.IDX"), 0);
       },
       "Hase", "ha:s", false},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.wie);
    fs::remove_all(ordner_);
    fs::create_directories(ordner_ / "neben");
    fs::current_path(ordner_ / "neben");
    LexEintragen({"Hase", "ha:s"});
    struct timespec zeiten[2] = {{0, UTIME_OMIT}, {std::time(nullptr) - 3600, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, "LX.PDF", zeiten, 0), 0);
    ASSERT_EQ(utimensat(AT_FDCWD, "LX.IDX", zeiten, 0), 0);
    fs::current_path(ordner_);
    LexEinrichten();

    EXPECT_EQ(LexSuchen("Haus"), "FILE ERROR");
    {
      const LexStapel stapel;
      EXPECT_EQ(LexSuchen("Hase"), "FILE ERROR");
      f.anlegen();
      EXPECT_EQ(LexSuchen(f.wort), f.selbst ? f.ergebnis : "FILE ERROR") << "within the batch";
    }
    EXPECT_EQ(LexSuchen(f.wort), f.ergebnis);
  }
}

// Within a batch the files are looked at before its first lookup only: what
// happens to them afterwards changes nothing until the batch ends.
TEST_F(LexikonTest, EinStapelSiehtDieDateienEinmal) {
  Eintragen("Auto", "auto:");
  Eintragen("Haus", "hauz");
  {
    const LexStapel stapel;
    EXPECT_EQ(LexSuchen("Haus"), "hauz");
    fs::remove("LX.PDF");
    fs::remove("LX.IDX");
    EXPECT_EQ(LexSuchen("Auto"), "auto:");
    {
      const LexStapel innen;  // nested: the same batch
      EXPECT_EQ(LexSuchen("Haus"), "hauz");
    }
    EXPECT_EQ(LexSuchen("Haus"), "hauz");
  }
  EXPECT_EQ(LexSuchen("Haus"), "FILE ERROR");

  // An update of the program's own is seen by the next lookup of the batch.
  const LexStapel stapel;
  EXPECT_EQ(LexSuchen("Haus"), "FILE ERROR");
  Eintragen("Haus", "ha:us");
  EXPECT_EQ(LexSuchen("Haus"), "ha:us");
}

TEST_F(LexikonTest, ErsterEintragOhneIndexUeberstehtEinenNeustart) {
  Eintragen("Haus", "hauz");
  EXPECT_EQ(Datei("LX.PDF"), Satz("Haus", "hauz"));
  EXPECT_EQ(Datei("LX.IDX"), Index({{8, 1}}));

  LexEinrichten();  // as at program start
  EXPECT_EQ(LexSuchen("Haus"), "hauz");
  Eintragen("Auto", "auto:");
  EXPECT_EQ(Datei("LX.IDX"), Index({{1, 1}, {8, 2}}));
  EXPECT_EQ(LexSuchen("Haus"), "hauz");
}

TEST_F(LexikonTest, DieEntscheidungFolgtDerSucheNichtDemPhonemtext) {
  // The dialog may store a result text as a phoneme string; saving that word
  // again must neither re-create the data file nor add a duplicate.
  Eintragen("Auto", "auto:");
  Eintragen("Haus", "FILE ERROR");
  EXPECT_EQ(LexSuchen("Haus"), "FILE ERROR");
  Eintragen("Haus", "NOT FOUND");
  EXPECT_EQ(Datei("LX.PDF"), Satz("Auto", "auto:") + Satz("Haus", "NOT FOUND"));
  Eintragen("Haus", "hauz");
  EXPECT_EQ(Datei("LX.PDF"), Satz("Auto", "auto:") + Satz("Haus", "hauz"));
  EXPECT_EQ(Datei("LX.IDX"), Index({{1, 1}, {8, 2}}));
}

TEST_F(LexikonTest, FehlenderIndexVerliertKeineSaetze) {
  // The records are counted even without LX.IDX, so an insertion moves them
  // up instead of writing over record 0.
  Schreibe("LX.PDF", Satz("Auto", "auto:") + Satz("Haus", "hauz"));
  EXPECT_EQ(LexSuchen("Auto"), "NOT FOUND");
  EXPECT_EQ(Lex().anzahl, 2);
  Eintragen("Bus", "bu!s");
  EXPECT_EQ(Datei("LX.PDF"), Satz("Bus", "bu!s") + Satz("Auto", "auto:") + Satz("Haus", "hauz"));
  EXPECT_EQ(Datei("LX.IDX"), Index({{2, 1}}));
}

TEST_F(LexikonTest, IndexHinterDemDateiende) {
  // The index names five H records and a Z group, the file holds two records.
  Schreibe("LX.PDF", Satz("Auto", "auto:") + Satz("Haus", "hauz"));
  Schreibe("LX.IDX", Index({{1, 1}, {8, 5}, {26, 9}}));
  EXPECT_EQ(LexSuchen("Haus"), "hauz");
  EXPECT_EQ(LexSuchen("Hund"), "NOT FOUND");
  EXPECT_EQ(LexSuchen("Zoo"), "NOT FOUND");

  // Missing records count as absent: the new ones go right after the last
  // record there is, and the index is in step again.
  Eintragen("Hund", "hu!nt");
  Eintragen("Zoo", "tso:");
  EXPECT_EQ(Datei("LX.PDF"), Satz("Auto", "auto:") + Satz("Haus", "hauz") + Satz("Hund", "hu!nt") +
                                 Satz("Zoo", "tso:"));
  EXPECT_EQ(Datei("LX.IDX"), Index({{1, 1}, {8, 3}, {26, 4}}));
  EXPECT_EQ(LexSuchen("Zoo"), "tso:");

  // A group wholly past the end, with a lower group behind it.
  Schreibe("LX.PDF", Satz("Auto", "auto:"));
  Schreibe("LX.IDX", Index({{1, 1}, {2, 7}, {3, 8}}));
  Eintragen("Chor", "ko:r");
  EXPECT_EQ(Datei("LX.PDF"), Satz("Auto", "auto:") + Satz("Chor", "ko:r"));
  EXPECT_EQ(Datei("LX.IDX"), Index({{1, 1}, {3, 2}}));
}

TEST_F(LexikonTest, UnterbrocheneAenderungWirdVomNaechstenLeserVollendet) {
  Eintragen("Auto", "auto:");
  Eintragen("Haus", "hauz");
  const std::string alt_pdf = Datei("LX.PDF"), alt_idx = Datei("LX.IDX");

  // As a program leaves it that was stopped after the marker and the data
  // file's rename, before the index's: new data beside the old index. The
  // marker names the index's new file; earlier versions named the file alone.
  const std::string neue_daten = Satz("Auto", "auto:") + Satz("Bus", "bu!s") + Satz("Haus", "hauz");
  const std::string neuer_index = Index({{1, 1}, {2, 2}, {8, 3}});
  struct Fall {
    const char* marke;
    const char* neu;
  };
  const Fall faelle[] = {
      {"LX.PDF\tLX.PDF.k3Xq9Z.neu~\nLX.IDX\tLX.IDX.Wq81bA.neu~\n", "LX.IDX.Wq81bA.neu~"},
      {"LX.PDF\nLX.IDX\n", "LX.IDX.neu~"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.marke);
    Schreibe("LX.PDF", neue_daten);
    Schreibe("LX.IDX", alt_idx);
    Schreibe(f.neu, neuer_index);
    Schreibe("LX.NEU", f.marke);

    EXPECT_EQ(LexSuchen("Haus"), "hauz");
    EXPECT_EQ(LexSuchen("Bus"), "bu!s");
    EXPECT_EQ(Datei("LX.PDF"), neue_daten);
    EXPECT_EQ(Datei("LX.IDX"), neuer_index);
    EXPECT_FALSE(fs::exists("LX.NEU"));
    EXPECT_FALSE(fs::exists(f.neu));
  }

  // Stopped before the marker: what the program left is neither read nor
  // taken, and the next update removes it.
  Schreibe("LX.PDF", alt_pdf);
  Schreibe("LX.IDX", alt_idx);
  const char* reste[] = {"LX.PDF.neu~", "LX.PDF.q7Rt2k.neu~", "LX.IDX.Ab3dE9.neu~",
                         "LX.NEU.x0x0x0.neu~"};
  for (const char* rest : reste) Schreibe(rest, "Unsinn");
  Schreibe("ANDERE.PDF.q7Rt2k.neu~", "fremd");
  EXPECT_EQ(LexSuchen("Bus"), "NOT FOUND");
  EXPECT_EQ(Datei("LX.PDF.neu~"), "Unsinn") << "a reader leaves them";
  Eintragen("Dach", "dax");
  EXPECT_EQ(LexSuchen("Dach"), "dax");
  EXPECT_EQ(LexSuchen("Haus"), "hauz");
  for (const char* rest : reste) EXPECT_FALSE(fs::exists(rest)) << rest;
  EXPECT_EQ(Datei("ANDERE.PDF.q7Rt2k.neu~"), "fremd");
}

// Only the lexicon's two files are ever replaced, and only by new files of
// their own beside them: a marker naming other files, new files elsewhere or
// a link in a new file's place changes nothing outside.
TEST_F(LexikonTest, MarkeBenenntNurDieBeidenLexikondateien) {
  Eintragen("Haus", "hauz");
  const std::string pdf = Datei("LX.PDF"), idx = Datei("LX.IDX");
  Schreibe("ANDERE.TXT", "alt");
  Schreibe("ANDERE.TXT.neu~", "neu");
  Schreibe("LX.PDF.Abc123.neu~", "");
  fs::create_symlink("ANDERE.TXT", "LX.IDX.Link00.neu~");
  const std::string marken[] = {
      "ANDERE.TXT\n../ANDERE.TXT\n",
      "LX.PDF\tANDERE.TXT.neu~\nLX.IDX\tLX.PDF.Abc123.neu~\nLX.PDF\t../LX.PDF.Abc123.neu~\n",
      "LX.PDF\t/tmp/LX.PDF.Abc123.neu~\n",
      "LX.IDX\tLX.IDX.Link00.neu~\n",
  };
  for (const std::string& marke : marken) {
    SCOPED_TRACE(marke);
    Schreibe("LX.NEU", marke);
    EXPECT_EQ(LexSuchen("Haus"), "hauz");
    EXPECT_EQ(Datei("ANDERE.TXT"), "alt");
    EXPECT_EQ(Datei("LX.PDF"), pdf);
    EXPECT_EQ(Datei("LX.IDX"), idx);
  }
  EXPECT_TRUE(fs::is_symlink("LX.IDX.Link00.neu~"));
}

TEST_F(LexikonTest, FehlgeschlagenesSchreibenLaesstDieAltenDateienGanz) {
  Eintragen("Auto", "auto:");
  Eintragen("Haus", "hauz");
  const std::string pdf = Datei("LX.PDF"), idx = Datei("LX.IDX");

  // The data file cannot be written.
  for (const LexEintrag& e : {LexEintrag{"Bus", "bu!s"}, LexEintrag{"Haus", "ha:us"}}) {
    dos::SchreibfehlerAb(1);
    EXPECT_EQ(LexEintragenStill(e), LexAusgang::Schreibfehler) << e.text;
    EXPECT_EQ(Datei("LX.PDF"), pdf);
    EXPECT_EQ(Datei("LX.IDX"), idx);
  }
  dos::SchreibfehlerAb(0);

  // The data file is written, the index cannot be: the old data file comes back.
  dos::SchreibfehlerBei({"LX.IDX"});
  EXPECT_EQ(LexEintragenStill({"Bus", "bu!s"}), LexAusgang::Schreibfehler);
  dos::SchreibfehlerBei({});
  EXPECT_EQ(Datei("LX.PDF"), pdf);
  EXPECT_EQ(Datei("LX.IDX"), idx);
  EXPECT_EQ(LexSuchen("Haus"), "hauz");
  EXPECT_EQ(LexSuchen("Bus"), "NOT FOUND");
}

TEST_F(LexikonTest, ErstesAnlegenScheitertOhneReste) {
  dos::SchreibfehlerBei({"LX.IDX"});
  EXPECT_EQ(LexEintragenStill({"Haus", "hauz"}), LexAusgang::Schreibfehler);
  dos::SchreibfehlerBei({});
  EXPECT_FALSE(fs::exists("LX.PDF"));
  EXPECT_FALSE(fs::exists("LX.IDX"));
  for (const auto& e : fs::directory_iterator(".")) {
    if (e.path().filename() != kLexSperre) ADD_FAILURE() << "left: " << e.path();
  }
}

TEST_F(LexikonTest, SchreibfehlerBeendetDasProgrammUeberDenFehlerbericht) {
  Eintragen("Haus", "hauz");
  EXPECT_EXIT(
      {
        dos::SchreibfehlerAb(1);
        Eintragen("Auto", "auto:");
      },
      ::testing::ExitedWithCode(101), "LX.PDF");
  EXPECT_EQ(Datei("LX.PDF"), Satz("Haus", "hauz"));
}

TEST_F(LexikonTest, VollesLexikonNimmtNichtsNeuesAuf) {
  std::string pdf;
  for (int r = 0; r < kLexHoechstens; ++r) pdf += Satz("A" + std::to_string(r), "a:");
  Schreibe("LX.PDF", pdf);
  Schreibe("LX.IDX", Index({{1, kLexHoechstens}}));

  EXPECT_EQ(LexEintragenStill({"Bus", "bu!s"}), LexAusgang::Voll);
  EXPECT_EQ(Gesprochen([&] { Eintragen("Bus", "bu!s"); }), "\"lexikon\" \"ist\" \"voll\" ");
  EXPECT_EQ(Datei("LX.PDF"), pdf);
  EXPECT_EQ(Datei("LX.IDX"), Index({{1, kLexHoechstens}}));

  // An entry that is there can still be changed.
  EXPECT_EQ(LexEintragenStill({"A32766", "o:"}), LexAusgang::Ueberschrieben);
  EXPECT_EQ(LexSuchen("A32766"), "o:");
  EXPECT_EQ(LexZuletzt(), 32766);
  EXPECT_EQ(Datei("LX.PDF").size(), pdf.size());
}

TEST_F(LexikonTest, ZuLangeTexteWerdenNichtGespeichert) {
  const std::string dreissig(30, 'x');
  EXPECT_EQ(LexEintragenStill({"H" + dreissig, "hauz"}), LexAusgang::ZuLang);
  EXPECT_EQ(LexEintragenStill({"Haus", dreissig + "x"}), LexAusgang::ZuLang);
  EXPECT_FALSE(fs::exists("LX.PDF"));
  EXPECT_EQ(LexEintragenStill({"H" + std::string(29, 'x'), dreissig}), LexAusgang::Angelegt);
  EXPECT_EQ(LexSuchen("H" + std::string(29, 'x')), dreissig);
}

TEST_F(LexikonTest, VieleEintraegeInEinemSchritt) {
  Eintragen("Bus", "bu!s");
  const std::vector<LexEintrag> eintraege = {
      {"Haus", "hauz"}, {"Auto", "auto:"}, {"3D", "drei"}, {"Haus", "ha:us"}, {"Zoo", "tso:"}};
  EXPECT_EQ(LexEintragenAlle(eintraege),
            (std::vector<LexAusgang>{LexAusgang::Eingefuegt, LexAusgang::Eingefuegt,
                                     LexAusgang::OhneBuchstabe, LexAusgang::Ueberschrieben,
                                     LexAusgang::Eingefuegt}));
  const std::string pdf =
      Satz("Auto", "auto:") + Satz("Bus", "bu!s") + Satz("Haus", "ha:us") + Satz("Zoo", "tso:");
  EXPECT_EQ(Datei("LX.PDF"), pdf);
  EXPECT_EQ(Datei("LX.IDX"), Index({{1, 1}, {2, 2}, {8, 3}, {26, 4}}));

  // The update is one: when it cannot be written, nothing of it is.
  dos::SchreibfehlerAb(1);
  EXPECT_EQ(LexEintragenAlle({{"Kuh", "ku:"}, {"Bus", "bus"}}),
            (std::vector<LexAusgang>{LexAusgang::Schreibfehler, LexAusgang::Schreibfehler}));
  EXPECT_EQ(Datei("LX.PDF"), pdf);
}

TEST_F(LexikonTest, AenderungAnOrtUndStelleWirdGesehen) {
  // Another program may rewrite LX.PDF in place, keeping its size.
  auto an_ort = [](const std::string& inhalt) {
    std::FILE* f = std::fopen("LX.PDF", "r+b");
    ASSERT_NE(f, nullptr);
    std::fwrite(inhalt.data(), 1, inhalt.size(), f);
    std::fclose(f);
  };
  Eintragen("Auto", "auto:");
  Eintragen("Haus", "hauz");
  EXPECT_EQ(LexSuchen("Haus"), "hauz");
  an_ort(Satz("Auto", "auto:") + Satz("Haus", "haus"));
  EXPECT_EQ(LexSuchen("Haus"), "haus");

  // A copy of files at rest stands for them while they keep their times;
  // a change is still seen at once.
  EXPECT_FALSE(Lex().kopie.ruhig);
  std::this_thread::sleep_for(std::chrono::milliseconds(2100));
  EXPECT_EQ(LexSuchen("Haus"), "haus");
  EXPECT_TRUE(Lex().kopie.ruhig);
  an_ort(Satz("Auto", "auto:") + Satz("Haus", "hau"));
  EXPECT_EQ(LexSuchen("Haus"), "hau");
  Eintragen("Haus", "ha:us");
  EXPECT_EQ(LexSuchen("Haus"), "ha:us");
  EXPECT_EQ(LexSuchen("Auto"), "auto:");
}

// Many entries in one step go to the ends of their groups in the order
// given, an entry given twice is written over where it stands (also one new
// in this step), and records after the last group stay after it.
TEST_F(LexikonTest, VieleEintraegeFallenInIhreGruppen) {
  Schreibe("LX.PDF",
           Satz("Auto", "auto:") + Satz("Haus", "hauz") + Satz("Zoo", "tso:") + Satz("3D", "drei"));
  Schreibe("LX.IDX", Index({{1, 1}, {8, 2}, {26, 3}}));
  const std::vector<LexEintrag> eintraege = {{"Hund", "hu!nt"}, {"Bus", "bu!s"},  {"Affe", "afe"},
                                             {"Hund", "hunt"},  {"Auto", "aoto"}, {"Zug", "tsu:k"},
                                             {"Bahn", "ba:n"},  {"Affe", "a!fe"}};
  using A = LexAusgang;
  EXPECT_EQ(LexEintragenAlle(eintraege),
            (std::vector<A>{A::Eingefuegt, A::Eingefuegt, A::Eingefuegt, A::Ueberschrieben,
                            A::Ueberschrieben, A::Eingefuegt, A::Eingefuegt, A::Ueberschrieben}));
  EXPECT_EQ(Datei("LX.PDF"), Satz("Auto", "aoto") + Satz("Affe", "a!fe") + Satz("Bus", "bu!s") +
                                 Satz("Bahn", "ba:n") + Satz("Haus", "hauz") +
                                 Satz("Hund", "hunt") + Satz("Zoo", "tso:") + Satz("Zug", "tsu:k") +
                                 Satz("3D", "drei"));
  EXPECT_EQ(Datei("LX.IDX"), Index({{1, 2}, {2, 4}, {8, 6}, {26, 8}}));
  for (const auto& [wort, phoneme] : {std::pair{"Affe", "a!fe"}, std::pair{"Zug", "tsu:k"},
                                      std::pair{"Hund", "hunt"}, std::pair{"Bahn", "ba:n"}}) {
    EXPECT_EQ(LexSuchen(wort), phoneme) << wort;
  }
}

// While another update holds the lexicon, an update waits its time, then
// writes nothing and says the lexicon is busy; lookups do not wait at all.
TEST_F(LexikonTest, EineZweiteAenderungWartetUndGibtAuf) {
  Eintragen("Haus", "hauz");
  const std::string pdf = Datei("LX.PDF"), idx = Datei("LX.IDX");
  const int fd = ::open(kLexSperre, O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  Lex().sperre_ms = 100;
  std::string grund;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(LexEintragenStill({"Auto", "auto:"}, &grund), LexAusgang::Belegt);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
  EXPECT_NE(grund.find("another program"), std::string::npos) << grund;
  EXPECT_EQ(LexEintragenAlle({{"Bus", "bu!s"}, {"Haus", "ha:us"}}),
            (std::vector<LexAusgang>(2, LexAusgang::Belegt)));
  EXPECT_EQ(LexSuchen("Haus"), "hauz");
  EXPECT_EQ(Datei("LX.PDF"), pdf);
  EXPECT_EQ(Datei("LX.IDX"), idx);

  // Released: the next update goes through.
  ::close(fd);
  EXPECT_EQ(LexEintragenStill({"Auto", "auto:"}), LexAusgang::Eingefuegt);
  EXPECT_EQ(LexSuchen("Auto"), "auto:");
}

// What stands in place of the lock file or a lexicon file decides nothing
// it should not: an update refuses with the reason and writes nothing.
TEST_F(LexikonTest, KeineNormaleDateiAnStelleEinerLexikondatei) {
  struct Fall {
    const char* name;
    LexAusgang ausgang;
    const char* grund;
  };
  const Fall faelle[] = {
      {kLexSperre, LexAusgang::Schreibfehler, "LX.LCK: Is a directory"},
      {kLexDaten, LexAusgang::Lesefehler, "LX.PDF: Is a directory"},
      {kLexIndexDatei, LexAusgang::Lesefehler, "LX.IDX: Is a directory"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    fs::remove_all(kLexDaten);
    fs::remove_all(kLexIndexDatei);
    fs::remove_all(kLexSperre);
    Eintragen("Haus", "hauz");
    fs::remove(f.name);
    fs::create_directory(f.name);
    const std::string pdf = Datei("LX.PDF"), idx = Datei("LX.IDX");
    std::string grund;
    EXPECT_EQ(LexEintragenStill({"Auto", "auto:"}, &grund), f.ausgang);
    EXPECT_EQ(grund, f.grund);
    EXPECT_TRUE(fs::is_directory(f.name));
    EXPECT_EQ(Datei("LX.PDF"), pdf);
    EXPECT_EQ(Datei("LX.IDX"), idx);
    fs::remove(f.name);
  }
  // A link in place of the lock file is not followed.
  fs::remove_all(kLexSperre);
  Schreibe("ANDERE", "");
  fs::create_symlink("ANDERE", kLexSperre);
  std::string grund;
  EXPECT_EQ(LexEintragenStill({"Auto", "auto:"}, &grund), LexAusgang::Schreibfehler);
  EXPECT_EQ(grund.rfind("LX.LCK: ", 0), 0u) << grund;
}

// A reader meets an update of another program between its marker and its
// renames: it takes the new files the marker names, renames nothing while
// the update holds the lock, and the files are in place once it is gone.
TEST_F(LexikonTest, LeserNimmtDieNeuenDateienEinerLaufendenAenderung) {
  Eintragen("Auto", "auto:");
  Eintragen("Haus", "hauz");
  const std::string alt_pdf = Datei("LX.PDF"), alt_idx = Datei("LX.IDX");
  const std::string neu_pdf = Satz("Auto", "auto:") + Satz("Bus", "bu!s") + Satz("Haus", "hauz");
  const std::string neu_idx = Index({{1, 1}, {2, 2}, {8, 3}});
  Schreibe("LX.PDF.Kx81aQ.neu~", neu_pdf);
  Schreibe("LX.IDX.pP02zZ.neu~", neu_idx);
  const int fd = ::open(kLexSperre, O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  Schreibe("LX.NEU", "LX.PDF\tLX.PDF.Kx81aQ.neu~\nLX.IDX\tLX.IDX.pP02zZ.neu~\n");

  EXPECT_EQ(LexSuchen("Bus"), "bu!s");
  EXPECT_EQ(LexSuchen("Haus"), "hauz");
  const LexDateien d = LexDateienLesen();
  EXPECT_EQ(d.daten, neu_pdf);
  EXPECT_EQ(d.index, neu_idx);
  EXPECT_EQ(Datei("LX.PDF"), alt_pdf);
  EXPECT_EQ(Datei("LX.IDX"), alt_idx);
  EXPECT_TRUE(fs::exists("LX.NEU"));

  ::close(fd);
  EXPECT_EQ(LexSuchen("Bus"), "bu!s");
  EXPECT_EQ(Datei("LX.PDF"), neu_pdf);
  EXPECT_EQ(Datei("LX.IDX"), neu_idx);
  EXPECT_FALSE(fs::exists("LX.NEU"));
}

}  // namespace
}  // namespace lexikon
