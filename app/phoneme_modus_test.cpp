// The built program's --phonemes mode: what it prints, with and without a
// lexicon in the current directory, and that it writes nothing.
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "lexicon/grundlexikon.h"
#include "lexicon/lexdialog.h"
#include "lexicon/lexikon.h"
#include "lexicon/testing/grundlexikon_an.h"
#include "lexicon/testing/lexikon_ordner.h"
#include "platform/dos/dateien.h"

namespace {

namespace fs = std::filesystem;

class PhonemModusTest : public lexikon::pruefung::LexikonOrdnerTest {
 protected:
  PhonemModusTest() : LexikonOrdnerTest("phonemmodus") {}

  // Runs the program in the test's directory; standard output, or the exit
  // code when it is not 0.
  std::string Phoneme(const std::string& argumente) {
    const std::string befehl =
        "'" TALVOREX_PROGRAMM "' --phonemes " + argumente + " >ausgabe.txt 2>fehler.txt";
    const int status = std::system(befehl.c_str());
    std::string aus;
    dos::LiesDatei("ausgabe.txt", &aus);
    fs::remove("ausgabe.txt");
    fs::remove("fehler.txt");
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "exit " + std::to_string(status);
    return aus;
  }

  std::set<std::string> Dateien() const {
    std::set<std::string> namen;
    for (const auto& e : fs::directory_iterator(ordner_)) namen.insert(e.path().filename());
    return namen;
  }
};

TEST_F(PhonemModusTest, OhneLexikonDieRegeln) {
  EXPECT_EQ(Phoneme("Ich Bach KüCHE Hallo. 1995 3.14"),
            "\"i!c  \"\n"
            "\"ba!x  \"\n"
            "\"kü!ce:  \"\n"
            "\"ha!lo:.  \"\n"
            "\"ein tauzä:nt  neun hu!ndärt fü!nf u!nt neuntsi:k   \"\n"
            "\"drei  ko!ma:  eins fi:r   \"\n");
  // Trimmed to nothing; punctuation kept for the rules; ß as S, as the line
  // speaker cuts it.
  EXPECT_EQ(Phoneme("'!!!' '' 'Tür?!' Fuß"), "\"\"\n\"\"\n\"tür?A  \"\n\"fu!z  \"\n");
  EXPECT_TRUE(Dateien().empty());
}

// --phonemes prints what --say speaks: each word goes through the line
// speaker's cutter first (ß as S, capital umlauts in lower case, a text of
// several words a line for each).
TEST_F(PhonemModusTest, GibtAusWasSaySpricht) {
  for (const char* text : {"Größe", "GRÖSSE", "Straße", "ÖL", "Übermaß", "Hallo Welt.", "3,5 kg"}) {
    SCOPED_TRACE(text);
    const std::string befehl = "'" TALVOREX_PROGRAMM "' --say '" + std::string(text) +
                               "' --trace - --wav /dev/null >spur.txt";
    ASSERT_EQ(std::system(befehl.c_str()), 0);
    std::string spur, gesprochen;
    dos::LiesDatei("spur.txt", &spur);
    fs::remove("spur.txt");
    for (size_t pos = 0; (pos = spur.find("phonemes ", pos)) != std::string::npos;) {
      const size_t ende = spur.find('\n', pos);
      gesprochen += spur.substr(pos + 9, ende - pos - 9) + "\n";
      pos = ende;
    }
    EXPECT_FALSE(gesprochen.empty());
    EXPECT_EQ(Phoneme("'" + std::string(text) + "'"), gesprochen);
  }
}

TEST_F(PhonemModusTest, LexikonImAktuellenOrdner) {
  lexikon::LexEintragen({"Haus", "hauz"});
  const std::set<std::string> vorher = Dateien();
  EXPECT_EQ(Phoneme("Haus Haus, HAUS haus"), "\"hauz\"\n\"hauz\"\n\"hauz  \"\n\"hauz  \"\n");
  EXPECT_EQ(Dateien(), vorher) << "looking up writes nothing";
}

// --quelle names where each string came from; the starter lexicon comes
// from the data search path (here the test's directory) unless it is off.
TEST_F(PhonemModusTest, QuelleNenntLexikonGrundlexikonOderRegeln) {
  lexikon::LexEintragen({"Haus", "hauz"});
  lexikon::pruefung::GrundLexAnschalten an({{"Zeit", "tsait  "}, {"Haus", "haus  "}});
  const std::string erwartet =
      "\"hauz\" lexikon\n\"tsait  \" grundlexikon\n\"ba!x  \" regeln\n\"\" nichts\n";
  EXPECT_EQ(Phoneme("--quelle Haus Zeit Bach '!!!'"), erwartet);
  // The option may stand before the words or after them.
  EXPECT_EQ(Phoneme("Haus Zeit Bach '!!!' --quelle"), erwartet);
  EXPECT_EQ(Phoneme("Zeit"), "\"tsait  \"\n");
  setenv(lexikon::kGrundSchalter, "aus", 1);
  EXPECT_EQ(Phoneme("--quelle Zeit"), "\"seid  \" regeln\n");
  // Without --phonemes it means nothing: a usage error.
  EXPECT_EQ(std::system("'" TALVOREX_PROGRAMM "' --quelle --say Zeit 2>/dev/null") >> 8, 2);
}

// The words of --phonemes are the ones the command-line parser gives it,
// wherever they stand among the other options: a long run of them, which the
// program takes past the parser, makes no difference.
TEST_F(PhonemModusTest, DieWoerterSindDieDesParsers) {
  const std::string ich = "\"i!c  \"\n", bach = "\"ba!x  \"\n", du = "\"du:  \"\n";
  struct Fall {
    const char* argumente;  // after --phonemes
    std::string erwartet;   // standard output, or the exit status
  };
  const Fall faelle[] = {
      {"Ich Bach Du", ich + bach + du},
      {"Ich Bach Du --phonemes Ich Bach", ich + bach + du + ich + bach},
      {"Ich Bach - Du", ich + bach + "\"\"\n" + du},
      {"'' Bach Du", "\"\"\n" + bach + du},
      {"Ich Bach --trace /dev/null Du", "exit 512"},  // Du: a file, which --phonemes does not take
      {"Ich Bach -- Du", "exit 512"},
      {"Ich Bach --unbekannt Du", "exit 512"},
      {"--rate Bach Du", "\"ra:te:  \"\n" + bach + du},  // the first word, whatever it is
  };
  for (const Fall& f : faelle) EXPECT_EQ(Phoneme(f.argumente), f.erwartet) << f.argumente;
  // --phonemes as the value of another option: no words, and the rest does not fit.
  EXPECT_EQ(std::system("'" TALVOREX_PROGRAMM "' --say --phonemes Ich Bach Du 2>/dev/null") >> 8,
            2);
}

}  // namespace
