/*
 * Puts the help compiler and the help window's reader to the test against each other. Small
 * sources written in the tests go through QuelleLesen and Pruefen, then are either refused with a
 * known message or written out and read back. The second group takes the real help sources and
 * compares the built .HLP and .IDX files with them, with the checked-in copies and with the topics
 * the menus ask for. Names and text are held in code page 437, so expected values are converted
 * from UTF-8.
 */
#include "tools/hilfebau/hilfebau.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <gtest/gtest.h>
#include <unistd.h>

#include "help/datenbank.h"
#include "help/fenster.h"
#include "platform/cp437/cp437.h"

namespace hilfebau {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps line ends and control bytes as they are, which the byte-for-byte comparisons
// need. A file that cannot be opened gives an empty string, not an error.
std::string Lies(const fs::path& pfad) {
  std::ifstream f(pfad, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// Writes the database to a file and reads every topic back with the help
// window's reader: each must give the pages the compiler meant.
void RundreiseMitDemLeser(const Quellen& q, int tabweite) {
  // The process id keeps test programs running at the same time from writing to the same file.
  const fs::path pfad =
      fs::temp_directory_path() / ("hilfebau_test_" + std::to_string(::getpid()) + ".HLP");
  // The stream is a temporary that ends with this statement, which flushes and closes the file
  // before the reader opens it.
  std::ofstream(pfad, std::ios::binary) << HlpSchreiben(q.themen, tabweite);
  hilfe::HlpDatenbank db;
  ASSERT_EQ(hilfe::HlpOeffnen(pfad.string(), &db), hilfe::HlpStatus::Ok);
  for (const Thema& t : q.themen) {
    SCOPED_TRACE(cp437::NachUtf8(t.name));
    const int nummer = hilfe::HlpSuchen(db, t.name);
    ASSERT_GT(nummer, 0);
    hilfe::HlpText gelesen;
    ASSERT_EQ(hilfe::HlpLesen(db, nummer, &gelesen), hilfe::HlpStatus::Ok);
    const hilfe::HlpText erwartet = Seiten(t, tabweite);
    // Has to be fatal: the loop below indexes both lists up to the expected count and would run
    // past the end of a shorter one.
    ASSERT_EQ(gelesen.seiten.size(), erwartet.seiten.size());
    for (size_t s = 0; s < erwartet.seiten.size(); ++s) {
      EXPECT_EQ(gelesen.seiten[s].titel, erwartet.seiten[s].titel) << "Seite " << s + 1;
      EXPECT_EQ(gelesen.seiten[s].zeilen, erwartet.seiten[s].zeilen) << "Seite " << s + 1;
    }
  }
  hilfe::HlpSchliessen(&db);
  fs::remove(pfad);
}

// One source holds many tolerated forms: an escape, an empty line inside a page, a tab, CRLF
// beside LF, a topic with no text and a last line with no line end. The doubled backslash leaves
// \x41 in the source for the help compiler to turn into "A".
TEST(Hilfebau, RundreiseKleinerQuellen) {
  Quellen q;
  std::string fehler;
  ASSERT_TRUE(QuelleLesen("a.hilfe",
                          "; Kopf\n"
                          ":thema Erstes\n"
                          ":i Das erste Thema\n"
                          ":nSeite eins\n"
                          "Grüße aus \\x41ugsburg\n"
                          "\n"
                          "\tmit TAB\n"
                          ":p\r\n"
                          ":nSeite zwei\r\n"
                          "Ende   \n"
                          "\n"
                          "\n"
                          ":thema leer\n"
                          ":thema x\n"
                          "y",
                          &q, &fehler))
      << fehler;
  ASSERT_EQ(q.themen.size(), 3u);
  EXPECT_EQ(q.themen[0].zeilen.back(), "Ende");  // trailing blanks and empty lines dropped
  ASSERT_EQ(q.index.size(), 1u);
  EXPECT_EQ(q.index[0].thema, "Erstes");
  EXPECT_EQ(q.index[0].text, "Das erste Thema");
  ASSERT_TRUE(Pruefen(q, 4, &fehler)) << fehler;
  const hilfe::HlpText seiten = Seiten(q.themen[0], 4);
  ASSERT_EQ(seiten.seiten.size(), 2u);
  // Row 0 is the first text line, because :n sets the title and takes no row; the empty line is
  // row 1 and the tab line row 2, its tab filled to 4 blanks.
  EXPECT_EQ(seiten.seiten[0].zeilen[0], cp437::AusUtf8("Grüße aus Augsburg"));
  EXPECT_EQ(seiten.seiten[0].zeilen[2], "    mit TAB");
  RundreiseMitDemLeser(q, 4);
}

std::string Wiederholt(const std::string& zeile, int n) {
  std::string aus;
  for (int i = 1; i <= n; ++i) aus += zeile + std::to_string(i) + "\n";
  return aus;
}

TEST(Hilfebau, VerweigertQuellenUeberDenGrenzenDesLesers) {
  std::string zwoelf_seiten;
  for (int i = 0; i < 12; ++i) zwoelf_seiten += "Seite\n:p\n";
  const struct {
    const char* was;
    std::string quelle;
    std::string meldung;  // the start of the message
  } faelle[] = {
      {"13 Seiten", ":thema Viel\n" + zwoelf_seiten + "zu viel\n",
       "q.hilfe:25: Thema \"Viel\": mehr als 12 Seiten"},
      {"16 Zeilen", ":thema Voll\n:nT\n" + Wiederholt("Zeile ", 16),
       "q.hilfe:18: Thema \"Voll\": mehr als 15 Zeilen auf einer Seite"},
      {"80 Zeichen", ":thema Breit\n" + std::string(80, 'x') + "\n",
       "q.hilfe:2: Thema \"Breit\": Zeile länger als 79 Zeichen"},
      {"breiter als das Fenster", ":thema Breit\nok\n" + std::string(67, 'x') + "\n",
       "q.hilfe:3: Thema \"Breit\": Zeile breiter als 66 Zeichen"},
      {"TAB macht breit", ":thema Tab\n" + std::string(60, 'x') + "\t\t\n",
       "q.hilfe:2: Thema \"Tab\": Zeile breiter als 66 Zeichen"},
      {"langer Titel", ":thema Titel\n:n" + std::string(65, 't') + "\n",
       "q.hilfe:2: Thema \"Titel\": Seitentitel breiter als 64 Zeichen"},
      {"gleicher Name", ":thema Zwei\na\n:thema zwei\nb\n",
       "q.hilfe:3: Thema \"zwei\" ist nicht zu unterscheiden von \"Zwei\" (q.hilfe:1)"},
      {"unbekannte Anweisung", ":thema A\n:N Titel\n", "q.hilfe:2: unbekannte Anweisung"},
      {"Text vor dem ersten Thema", "\nText\n", "q.hilfe:2: Text vor dem ersten"},
      {"Thema ohne Namen", ":thema\n", "q.hilfe:1: \":thema\" ohne Namen"},
      {"Zeichen ohne Codepage 437", ":thema A\n€\n", "q.hilfe:2: Zeichen ohne Form"},
      {"Index ohne Thema", ":thema A\n:i Eintrag\nText\n", ""},
      {"breiter Indexeintrag", ":thema A\n:i " + std::string(54, 'i') + "\nText\n",
       "Index: Eintrag zu \"A\" breiter als 53 Zeichen"},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.was);
    Quellen q;
    std::string fehler;
    const bool gelesen = QuelleLesen("q.hilfe", f.quelle, &q, &fehler);
    if (f.meldung.empty()) {  // a valid source: an index entry pointing nowhere
      ASSERT_TRUE(gelesen) << fehler;
      q.index.push_back({"fehlt", "weg"});
      EXPECT_FALSE(Pruefen(q, 4, &fehler));
      EXPECT_EQ(fehler, "Index: Thema \"fehlt\" gibt es nicht");
      continue;
    }
    // The refusal may come from reading or from checking; the && keeps Pruefen from running on a
    // source that failed to read.
    const bool geprueft = gelesen && Pruefen(q, 4, &fehler);
    EXPECT_FALSE(geprueft);
    // Only the start is compared, so a message may go on with more detail; one that is too short
    // still fails.
    EXPECT_EQ(fehler.substr(0, f.meldung.size()), f.meldung);
  }
}

TEST(Hilfebau, NamenMitGleichemSchluesselUndCrcWerdenVerweigert) {
  // Three bytes after a common first character can share a CRC.
  std::map<std::pair<uint16_t, uint16_t>, std::string> gesehen;
  std::string a, b;
  // Runs through the 17576 names made of N and three letters, the first letter changing fastest: i
  // = 700 gives 24, 0 and 1, so "NYAB". When a key and CRC pair comes up again, a gets the earlier
  // name and b the new one, which ends the loop.
  for (int i = 0; i < 26 * 26 * 26 && b.empty(); ++i) {
    const std::string name =
        std::string("N") + char('A' + i % 26) + char('A' + i / 26 % 26) + char('A' + i / 676);
    auto [it, neu] =
        gesehen.emplace(std::pair(hilfe::HlpSchluessel(name), hilfe::HlpCrc16(name)), name);
    if (!neu) a = it->second, b = name;
  }
  ASSERT_FALSE(b.empty());
  Quellen q;
  std::string fehler;
  // Reading must accept both names, since they are spelled differently; the refusal has to come
  // from Pruefen.
  ASSERT_TRUE(
      QuelleLesen("q.hilfe", ":thema " + a + "\neins\n:thema " + b + "\nzwei\n", &q, &fehler));
  EXPECT_FALSE(Pruefen(q, 4, &fehler));
  EXPECT_NE(fehler.find("nicht zu unterscheiden"), std::string::npos) << fehler;
}

// ---- The help texts of the program ----------------------------------------

Quellen HilfeQuellen() {
  Quellen q;
  std::string fehler;
  // EXPECT, because ASSERT cannot be used in a function that returns a value; after a failure the
  // caller still gets whatever was read.
  EXPECT_TRUE(OrdnerLesen(HILFE_QUELLORDNER, &q, &fehler)) << fehler;
  EXPECT_TRUE(Pruefen(q, 4, &fehler)) << fehler;
  return q;
}

TEST(Hilfetexte, RundreiseAllerThemen) { RundreiseMitDemLeser(HilfeQuellen(), 4); }

TEST(Hilfetexte, GebauteDateienStimmenMitDenQuellenUndDenEingechecktenUeberein) {
  const Quellen q = HilfeQuellen();
  const std::string hlp = Lies(fs::path(HILFE_GEBAUT) / "TALVOREX.HLP");
  const std::string idx = Lies(fs::path(HILFE_GEBAUT) / "TALVOREX.IDX");
  EXPECT_EQ(hlp, HlpSchreiben(q.themen, 4));
  EXPECT_EQ(idx, IdxSchreiben(q.index));
  // The copies in data/ are what a program run from the source tree and the
  // install use; "cmake --build . --target hilfe_aktualisieren" renews them.
  EXPECT_TRUE(hlp == Lies(fs::path(TALVOREX_QUELLDATEN) / "TALVOREX.HLP"))
      << "data/TALVOREX.HLP ist veraltet";
  EXPECT_TRUE(idx == Lies(fs::path(TALVOREX_QUELLDATEN) / "TALVOREX.IDX"))
      << "data/TALVOREX.IDX ist veraltet";
}

TEST(Hilfetexte, JedesThemaDasDasProgrammErfragtGibtEs) {
  // F1 in a menu asks for "m." + the title's hot letter, and + "." + the
  // item's hot letter when an item is marked (cut to 8 characters).
  const struct {
    const char* titel;
    std::vector<const char*> punkte;
  } menues[] = {
      {"#Datei",
       {"#Neu", "#Laden...              F3", "#Speichern             F2", "Speichern #unter...",
        "#Info", "#Betriebssystem..."}},
      {"#Edit", {"zum Editor #Fenster"}},
      {"#Ausgabe", {"#Wort             F4", "#Zeile            F5", "A#lles            F6"}},
      {"#Optionen",
       {"#Maussteuerung...", "#Warnton...", "#Farbpalette wählen...", "#Schatten ein",
        "Rahmen #doppelt ein"}},
      {"#Sprachausgabe",
       {"L#eiser", "#Normal", "L#auter", "S#chneller", "#Langsamer", "S#oundblaster",
        "E#xterner Lautsprecher", "In#terner Lautsprecher", "LPT#1 (Adr.378hex)",
        "LPT#2 (Adr.278hex)", "LPT#3 (Adr.3BChex)"}},
      {"E#nde", {"E#nde des Programms         Alt+X", "Programmausführung #fortsetzen"}},
      {"F1=#Hilfe", {"Informationen Kurz#tasten  F9", "#Hilfeindex...         Alt+F1"}},
  };
  // The hot letter follows the '#': "E#nde" gives n, so its menu topic is "m.n" and its item
  // "E#nde des Programms" is "m.n.n".
  auto Hot = [](std::string_view titel) { return std::string(1, titel[titel.find('#') + 1]); };
  std::vector<std::string> namen = {"h.about",   "KURZTASTEN",  "Editor",    "LADEN",
                                    "SPEICHERN", "FARBPALETTE", "MAUSTEMPO", "WARNTON",
                                    "DOSSHELL",  "DLGINDEX",    "DATENBANK", "H.NOTFOUND"};
  std::set<std::string> menuenamen;
  for (const auto& m : menues) {
    const std::string kopf = "m." + Hot(m.titel);
    namen.push_back(kopf);
    menuenamen.insert(hilfe::HlpGross(kopf));
    for (const char* p : m.punkte) {
      const std::string name = (kopf + "." + Hot(p)).substr(0, 8);
      // Compared in upper case, because topic names that differ only in case count as the same.
      // Two items of one menu with the same hot letter would ask for one topic, and insert then
      // returns false.
      EXPECT_TRUE(menuenamen.insert(hilfe::HlpGross(name)).second) << name << " doppelt";
      namen.push_back(name);
    }
  }
  // 12 fixed names, 7 menus and 30 items; a change to the tables above has to change these numbers
  // too.
  EXPECT_EQ(namen.size(), 12u + 7u + 30u);

  hilfe::HlpDatenbank db;
  ASSERT_EQ(hilfe::HlpOeffnen((fs::path(HILFE_GEBAUT) / "TALVOREX.HLP").string(), &db),
            hilfe::HlpStatus::Ok);
  for (const auto& name : namen) {
    SCOPED_TRACE(name);
    const int nummer = hilfe::HlpSuchen(db, name);
    ASSERT_GT(nummer, 0);
    hilfe::HlpText text;
    ASSERT_EQ(hilfe::HlpLesen(db, nummer, &text), hilfe::HlpStatus::Ok);
    EXPECT_FALSE(text.seiten[0].zeilen.empty());
    EXPECT_FALSE(text.seiten[0].titel.empty());
  }
  hilfe::HlpSchliessen(&db);
}

// Every topic but the page shown for a missing one, which is no topic to
// choose (the program's own test checks that it stays out).
TEST(Hilfetexte, DerIndexNenntJedesThemaUndJederEintragOeffnetEins) {
  const Quellen q = HilfeQuellen();
  std::vector<hilfe::HlpIndexEintrag> index;
  ASSERT_EQ(hilfe::HlpIndexZerlegen(Lies(fs::path(HILFE_GEBAUT) / "TALVOREX.IDX"), &index),
            hilfe::IdxStatus::Ok);
  std::set<std::string> im_index;
  for (const auto& e : index) im_index.insert(hilfe::HlpGross(e.thema));
  for (const Thema& t : q.themen) {
    if (hilfe::HlpGross(t.name) == "H.NOTFOUND") continue;
    EXPECT_TRUE(im_index.count(hilfe::HlpGross(t.name))) << cp437::NachUtf8(t.name);
  }
  // The loop has found each of the other topics, so an equal count leaves no room for an entry
  // that names no topic or repeats one.
  EXPECT_EQ(index.size(), q.themen.size() - 1);
}

}  // namespace
}  // namespace hilfebau
