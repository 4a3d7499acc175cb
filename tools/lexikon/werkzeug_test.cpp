/*
 * Drives the lexicon command line tool in-process through Ausfuehren and compares exit code,
 * output, messages and the bytes left in LX.PDF and LX.IDX. Test input reaches the folder in two
 * ways: through the tool itself, or as raw file contents written by Lege, which allows damaged
 * lexicons to be staged. File names are relative, so the tool, the lexicon library and the tests
 * all work on the same files in the current directory. Since everything runs in one process,
 * settings made on the library, such as a forced write error or a shorter lock wait, also apply to
 * the tool.
 */
#include "tools/lexikon/werkzeug.h"

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include "lexicon/lexdialog.h"
#include "lexicon/lexikon.h"
#include "lexicon/testing/lexikon_bytes.h"
#include "lexicon/testing/lexikon_ordner.h"
#include "platform/dos/dateien.h"

namespace lexwerkzeug {
namespace {

namespace fs = std::filesystem;

using lexikon::pruefung::Datei;
using lexikon::pruefung::Index;
using lexikon::pruefung::Satz;

// The result of one tool call. code has no initial value; Rufe sets it before handing the struct
// out.
struct Lauf {
  int code;
  std::string aus, fehler;
};

class WerkzeugTest : public lexikon::pruefung::LexikonOrdnerTest {
 protected:
  WerkzeugTest() : LexikonOrdnerTest("lexwerkzeug_test") {}
  // The forced write error is global state, not part of the fixture, so it is switched off here or
  // it would carry over into the next test.
  void TearDown() override {
    dos::SchreibfehlerAb(0);
    LexikonOrdnerTest::TearDown();
  }

  // Both strings start out empty on each call, so a test sees only what this one command wrote.
  static Lauf Rufe(std::vector<std::string> args) {
    Lauf l;
    l.code = Ausfuehren(args, &l.aus, &l.fehler);
    return l;
  }

  // Writes a file in the current directory. It uses the same dos layer that a forced write error
  // acts on, so files have to be laid down before SchreibfehlerAb is armed. A failed ASSERT leaves
  // only this helper; the calling test goes on.
  static void Lege(const char* name, const std::string& inhalt) {
    ASSERT_TRUE(dos::SchreibeDateiAtomar(name, inhalt));
  }

  // Expects the tool's own check command to find nothing; the findings are printed if it does.
  void PruefungBestanden() {
    const Lauf l = Rufe({"check"});
    EXPECT_EQ(l.code, 0) << l.aus << l.fehler;
  }
};

TEST_F(WerkzeugTest, FalscheAufrufe) {
  const std::vector<std::vector<std::string>> aufrufe = {
      {}, {"frob"}, {"add", "Haus"}, {"lookup"}, {"list", "x"}, {"import"}, {"check", "--x"}};
  for (const auto& args : aufrufe) {
    const Lauf l = Rufe(args);
    // The first case has no arguments at all, so args[0] may only be read after the empty test.
    EXPECT_EQ(l.code, 2) << (args.empty() ? "" : args[0]);
    EXPECT_FALSE(l.fehler.empty());
  }
  EXPECT_EQ(Rufe({"--help"}).code, 0);
  const Lauf version = Rufe({"--version"});
  EXPECT_EQ(version.code, 0);
  EXPECT_EQ(version.aus, "talvorex-lexikon 4.01s\n");
  // Neither a usage error nor --help or --version may leave a data file behind.
  EXPECT_FALSE(fs::exists("LX.PDF"));
}

TEST_F(WerkzeugTest, DazuSucheUndListe) {
  EXPECT_EQ(Rufe({"add", "Haus", "hauz"}).code, 0);
  EXPECT_EQ(Rufe({"add", "Tür", "ty:r"}).code, 0);
  EXPECT_EQ(Rufe({"add", "Auto", "auto:"}).code, 0);
  // The word is already stored, so its phoneme string is replaced and no second record appears;
  // the list below shows Haus once, with ha:us.
  EXPECT_EQ(Rufe({"add", "Haus", "ha:us"}).aus, "replaced \"Haus\"\n");

  // Ä is not filed under A: a word needs a plain first letter to have a letter group, while
  // umlauts further on, as in Tür, are accepted.
  const Lauf umlaut = Rufe({"add", "Äpfel", "äpfäl"});
  EXPECT_EQ(umlaut.code, 1);
  EXPECT_NE(umlaut.fehler.find("\"Äpfel\" does not begin with a letter A to Z"), std::string::npos);

  EXPECT_EQ(Rufe({"lookup", "Tür"}).aus, "ty:r\n");
  const Lauf fehlt = Rufe({"lookup", "Maus"});
  EXPECT_EQ(fehlt.code, 1);
  EXPECT_EQ(fehlt.fehler, "NOT FOUND\n");
  // A word without a letter group gets a different message from a word that is merely absent.
  EXPECT_EQ(Rufe({"lookup", "3D"}).fehler, "INDEX ERROR\n");

  const Lauf liste = Rufe({"list"});
  EXPECT_EQ(liste.code, 0);
  // Groups come in alphabetical order whatever the order of entry: Haus, Tür, Auto went in, A, H,
  // T come out.
  EXPECT_EQ(liste.aus, "# A\nAuto\tauto:\n# H\nHaus\tha:us\n# T\nTür\tty:r\n");
  PruefungBestanden();
}

TEST_F(WerkzeugTest, UeberDreissigZeichenWirdAbgelehnt) {
  // M and 29 umlauts make 30 characters but 59 bytes in UTF-8, so this word passes only if the
  // limit is applied after conversion to code page 437. One more M in front gives 31 and is
  // refused.
  const std::string dreissig_umlaute = [] {
    std::string s = "M";
    for (int i = 0; i < 29; ++i) s += "ü";
    return s;
  }();
  const Lauf lang = Rufe({"add", "M" + dreissig_umlaute, "x"});
  EXPECT_EQ(lang.code, 1);
  EXPECT_NE(lang.fehler.find("longer than 30 characters"), std::string::npos);
  // The limit of 30 holds for phoneme strings too, and for the word given to lookup.
  EXPECT_EQ(Rufe({"add", "Maus", std::string(31, 'a')}).code, 1);
  EXPECT_EQ(Rufe({"lookup", std::string(31, 'a')}).code, 1);
  EXPECT_FALSE(fs::exists("LX.PDF"));
  // an umlaut is one character in the lexicon
  EXPECT_EQ(Rufe({"add", dreissig_umlaute, "m"}).code, 0);
  EXPECT_EQ(Rufe({"lookup", dreissig_umlaute}).aus, "m\n");
}

TEST_F(WerkzeugTest, EinlesenMeldetSchlechteZeilenUndSchreibtEinmal) {
  Lege("neu.tsv",
       "# Wörter\n"
       "Haus\thauz\n"
       "Tür\tty:r\r\n"
       "\n"
       "kein Tabulator\n"
       "zwei\tTabs\there\n"
       "Übel\ty:bäl\n"
       "Bus\tbu!s\n" +
           std::string(31, 'L') + "\tl\n" + "Haus\tha:us\n");
  const Lauf l = Rufe({"import", "neu.tsv"});
  EXPECT_EQ(l.code, 1);
  EXPECT_EQ(l.aus, "3 added, 1 replaced\n");
  EXPECT_EQ(l.fehler,
            "neu.tsv:5: no tab between word and phoneme string (line skipped)\n"
            "neu.tsv:6: more than one tab (line skipped)\n"
            "neu.tsv:7: \"Übel\" does not begin with a letter A to Z (line skipped)\n"
            "neu.tsv:9: word longer than 30 characters (line skipped)\n");
  EXPECT_EQ(Rufe({"list"}).aus, "# B\nBus\tbu!s\n# H\nHaus\tha:us\n# T\nTür\tty:r\n");
  PruefungBestanden();

  // What list prints can be read back in.
  Lege("liste.tsv", Rufe({"list"}).aus);
  fs::remove("LX.PDF");
  fs::remove("LX.IDX");
  EXPECT_EQ(Rufe({"import", "liste.tsv"}).code, 0);
  EXPECT_EQ(Rufe({"list"}).aus, "# B\nBus\tbu!s\n# H\nHaus\tha:us\n# T\nTür\tty:r\n");

  // One update: when it cannot be written, nothing of it is.
  const std::string pdf = Datei("LX.PDF"), idx = Datei("LX.IDX");
  Lege("mehr.tsv", "Auto\tauto:\nZoo\ttso:\n");
  // Armed only after mehr.tsv is written, since that write would otherwise be the one to fail.
  dos::SchreibfehlerAb(1);
  const Lauf voll = Rufe({"import", "mehr.tsv"});
  EXPECT_EQ(voll.code, 1);
  EXPECT_NE(voll.fehler.find("nothing imported"), std::string::npos);
  EXPECT_EQ(Datei("LX.PDF"), pdf);
  EXPECT_EQ(Datei("LX.IDX"), idx);

  EXPECT_EQ(Rufe({"import", "fehlt.tsv"}).code, 1);
}

TEST_F(WerkzeugTest, PruefungFindetJedenFehler) {
  const std::string auto_ = Satz("Auto", "auto:"), bus = Satz("Bus", "bu!s"),
                    haus = Satz("Haus", "hauz");
  // A record is 62 bytes: a length byte and 30 bytes of text, then the same for the phonemes. Byte
  // 0 is therefore the text length and byte 31 the phoneme length, and both are set above 30 here.
  std::string zu_lang = Satz("Haus", "hauz");
  zu_lang[0] = 31;
  std::string phonem_zu_lang = Satz("Haus", "hauz");
  phonem_zu_lang[31] = 40;
  // Index takes pairs of letter number and running record total, so a group starts where the one
  // before it ends. With {1, 2}, {2, 1}, {8, 3}, A claims records 0 and 1; Bus, record 1, is thus
  // reported in the group of A, and the drop from 2 to 1 is reported as well. The full index is 26
  // entries of 4 bytes, 104 in all.
  const struct {
    const char* name;
    std::string pdf, idx;  // "-": the file is missing
    std::vector<const char*> meldungen;
  } faelle[] = {
      {"halber Satz", auto_ + "xyz", Index({{1, 1}}), {"65 bytes are not a whole number"}},
      {"Index fehlt", auto_, "-", {"LX.IDX is missing"}},
      {"Index zu kurz", auto_, Index({{1, 1}}).substr(0, 100), {"100 bytes instead of 104"}},
      {"Daten fehlen", "-", Index({{1, 1}}), {"LX.PDF is missing"}},
      {"Index faellt",
       auto_ + bus + haus,
       Index({{1, 2}, {2, 1}, {8, 3}}),
       {"index entry B (1) does not rise above entry A (2)",
        "record 1 \"Bus\" stands in the group of A, not B"}},
      {"falsche Gruppe",
       haus + auto_,
       Index({{1, 1}, {8, 2}}),
       {"record 0 \"Haus\" stands in the group of A, not H",
        "record 1 \"Auto\" stands in the group of H, not A"}},
      {"Index hinter dem Ende",
       auto_,
       Index({{1, 1}, {8, 3}}),
       {"the index names 3 records, LX.PDF holds 1"}},
      {"Saetze hinter dem Index",
       auto_ + haus,
       Index({{1, 1}}),
       {"LX.PDF holds 2 records, the index names only 1",
        "record 1 \"Haus\" stands in no letter group"}},
      {"Text zu lang", zu_lang, Index({{8, 1}}), {"text length 31 above 30"}},
      {"Phoneme zu lang", phonem_zu_lang, Index({{8, 1}}), {"phoneme length 40 above 30"}},
      {"doppelt", haus + haus, Index({{8, 2}}), {"record 1 \"Haus\" repeats record 0"}},
      {"ohne Buchstabe",
       Satz("3D", "drei"),
       Index({{1, 1}}),
       {"record 0 \"3D\" does not begin with a letter A to Z"}},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    // The cases share one folder; without this, a case marked "-" would find the file of the case
    // before it.
    fs::remove("LX.PDF");
    fs::remove("LX.IDX");
    if (f.pdf != "-") Lege("LX.PDF", f.pdf);
    if (f.idx != "-") Lege("LX.IDX", f.idx);
    const Lauf l = Rufe({"check"});
    EXPECT_EQ(l.code, 1);
    for (const char* m : f.meldungen) EXPECT_NE(l.aus.find(m), std::string::npos) << l.aus;
    // Each finding takes one line, so the count shows that check reports nothing beyond the
    // expected messages.
    EXPECT_EQ(std::count(l.aus.begin(), l.aus.end(), '\n'), static_cast<long>(f.meldungen.size()))
        << l.aus;
  }
}

TEST_F(WerkzeugTest, PruefungBestehtWasDasProgrammSchreibt) {
  PruefungBestanden();  // no lexicon at all
  // Goes straight to the library, not through the add command, so that check is measured against
  // files as the library writes them.
  lexikon::LexEintragen({"3D", "drei"});
  ASSERT_EQ(Datei("LX.PDF"), "");
  PruefungBestanden();  // an empty data file without an index
  for (const char* wort : {"Haus", "Auto", "Zoo", "Bus", "haus", "Hund", "Auto", "Moos"}) {
    lexikon::LexEintragen({wort, "x"});
    PruefungBestanden();
  }
  // Running totals after the eight calls: A ends at 1, B at 2, H at 5 (Haus, haus and Hund), M at
  // 6, Z at 7. The second Auto replaced the first, while haus and Haus count as different words.
  ASSERT_EQ(Datei("LX.IDX"), Index({{1, 1}, {2, 2}, {8, 5}, {13, 6}, {26, 7}}));
  // A lexicon whose index points past its end is in step after one insertion.
  Lege("LX.IDX", Index({{1, 1}, {2, 2}, {8, 5}, {13, 6}, {26, 9}}));
  lexikon::LexEintragen({"Yak", "jak"});
  PruefungBestanden();
}

// list writes every storable word so that import reads it back as it was:
// a tab, a line end or a backslash in a word or phoneme string as \t, \n,
// \r and \\, everything else as it stands.
TEST_F(WerkzeugTest, ListeUndEinlesenSindEinKreis) {
  const std::string dreissig = "Abcdefghijklmnopqrstuvwxyz0123";
  // These go directly into the library and so are already in code page 437, not UTF-8. They cover
  // the characters that list must escape, blanks at the end, an empty phoneme string and the full
  // 30 characters in both fields.
  const std::vector<lexikon::LexEintrag> eintraege = {
      {"Haus", "hauz"},
      {"Zwei Worte", "tsvai vo!rt@"},
      {"Tab\tim Wort", "ta:p\tim"},
      {"Zeilen\nende\r", "\r\n"},
      {"Back\\slash\\t", "\\\\"},
      {"Anf\"hrung'", "\"zitat\""},
      {"T\x81r\x84\x94\xE1", "ty:r"},  // Türäöß in code page 437
      {"Leer ", " "},
      {"Nichts", ""},
      {"Raute#", "#"},
      {dreissig, dreissig},
      {"Ende\\", "x\\"},
  };
  ASSERT_EQ(dreissig.size(), 30u);
  std::vector<lexikon::LexAusgang> alle(eintraege.size(), lexikon::LexAusgang::Eingefuegt);
  // The first entry creates the lexicon and is reported as such; the others are plain insertions.
  alle[0] = lexikon::LexAusgang::Angelegt;
  EXPECT_EQ(lexikon::LexEintragenAlle(eintraege), alle);
  const std::string pdf = Datei("LX.PDF"), idx = Datei("LX.IDX");

  const Lauf liste = Rufe({"list"});
  ASSERT_EQ(liste.code, 0) << liste.fehler;
  EXPECT_NE(liste.aus.find("Tab\\tim Wort\tta:p\\tim\n"), std::string::npos) << liste.aus;
  // A backslash followed by t in the word must stay distinct from a real tab: each backslash is
  // doubled, so the two in the phoneme string come out as four.
  EXPECT_NE(liste.aus.find("Back\\\\slash\\\\t\t\\\\\\\\\n"), std::string::npos);
  Lege("liste.txt", liste.aus);
  fs::remove("LX.PDF");
  fs::remove("LX.IDX");
  const Lauf einlesen = Rufe({"import", "liste.txt"});
  EXPECT_EQ(einlesen.code, 0) << einlesen.fehler;
  EXPECT_EQ(einlesen.aus, std::to_string(eintraege.size()) + " added, 0 replaced\n");
  // Comparing bytes, not just entries, also proves that the order of records within a letter group
  // survives, for instance the two words under A.
  EXPECT_EQ(Datei("LX.PDF"), pdf);
  EXPECT_EQ(Datei("LX.IDX"), idx);
  for (const auto& e : eintraege) EXPECT_EQ(lexikon::LexSuchen(e.text), e.phoneme) << e.text;
}

// Anything but a regular file in place of LX.PDF or LX.IDX: every command
// says so and exits 1, and nothing changes.
TEST_F(WerkzeugTest, VerzeichnisAnStelleEinerLexikondatei) {
  Lege("wort.txt", "Auto\tauto:\n");
  for (const char* name : {"LX.PDF", "LX.IDX"}) {
    SCOPED_TRACE(name);
    // remove_all also clears a directory left under either name; the add that follows then builds
    // a sound pair before one half is swapped for a directory.
    fs::remove_all("LX.PDF");
    fs::remove_all("LX.IDX");
    EXPECT_EQ(Rufe({"add", "Haus", "hauz"}).code, 0);
    fs::remove(name);
    fs::create_directory(name);
    // The bytes of the file that stays intact, compared after each command to show that no half of
    // an update got through.
    const std::string andere = Datei(std::string(name) == "LX.PDF" ? "LX.IDX" : "LX.PDF");
    const struct {
      std::vector<std::string> args;
      const char* meldung;  // in the output or the messages
    } aufrufe[] = {
        {{"add", "Auto", "auto:"}, ": Is a directory"},
        {{"import", "wort.txt"}, "nothing imported"},
        {{"list"}, ": Is a directory"},
        {{"check"}, "cannot be read: Is a directory"},
    };
    for (const auto& a : aufrufe) {
      SCOPED_TRACE(a.args[0]);
      const Lauf l = Rufe(a.args);
      EXPECT_EQ(l.code, 1) << l.aus << l.fehler;
      EXPECT_NE((l.aus + l.fehler).find(a.meldung), std::string::npos) << l.aus << l.fehler;
      EXPECT_EQ(l.aus.find("added"), std::string::npos) << l.aus;
      EXPECT_TRUE(fs::is_directory(name));
      EXPECT_EQ(Datei(std::string(name) == "LX.PDF" ? "LX.IDX" : "LX.PDF"), andere);
    }
    fs::remove(name);
  }
  for (const char* name : {"LX.PDF", "LX.IDX"}) {
    fs::remove("LX.PDF");
    fs::remove("LX.IDX");
    EXPECT_EQ(Rufe({"add", "Haus", "hauz"}).code, 0);
    fs::remove(name);
    fs::create_directory(name);
    // Lookup has its own loop because its message is compared in full and must name whichever of
    // the two files is the directory.
    const Lauf suche = Rufe({"lookup", "Haus"});
    EXPECT_EQ(suche.code, 1);
    EXPECT_EQ(suche.fehler,
              std::string("talvorex-lexikon: cannot read ") + name + ": Is a directory\n");
    fs::remove(name);
  }
}

// While another program changes the lexicon, add and import wait their
// time and then say so; nothing is written and nothing claims success.
TEST_F(WerkzeugTest, BelegtesLexikon) {
  EXPECT_EQ(Rufe({"add", "Haus", "hauz"}).code, 0);
  Lege("wort.txt", "Auto\tauto:\n");
  const std::string pdf = Datei("LX.PDF");
  // Opened without O_CREAT, so the lock file has to exist by now; the add at the start of the test
  // comes first for that reason.
  const int fd = ::open(lexikon::kLexSperre, O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  // A flock lock belongs to the open file description, so this one blocks the tool even though
  // both run in the same process.
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  // Shortens the wait for the lock to 50 ms so that the two refused commands return quickly.
  lexikon::Lex().sperre_ms = 50;
  const Lauf dazu = Rufe({"add", "Auto", "auto:"});
  EXPECT_EQ(dazu.code, 1);
  EXPECT_EQ(dazu.fehler,
            "talvorex-lexikon: the lexicon is busy (another program is changing the lexicon); "
            "the files are unchanged, try again later\n");
  const Lauf einlesen = Rufe({"import", "wort.txt"});
  EXPECT_EQ(einlesen.code, 1);
  EXPECT_NE(einlesen.fehler.find("busy"), std::string::npos) << einlesen.fehler;
  EXPECT_EQ(einlesen.aus, "");
  EXPECT_EQ(Datei("LX.PDF"), pdf);
  // Readers do not wait.
  EXPECT_EQ(Rufe({"lookup", "Haus"}).aus, "hauz\n");
  EXPECT_EQ(Rufe({"check"}).code, 0);
  ::close(fd);
}

}  // namespace
}  // namespace lexwerkzeug
