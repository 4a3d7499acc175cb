// The built program's --phonemes mode: what it prints, with and without a
// lexicon in the current directory, and that it writes nothing.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>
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

  // The same with the words from a file: --phonemes-datei woerter.txt (or
  // what vor names, such as "- <woerter.txt"), the file holding inhalt.
  std::string AusDatei(const std::string& inhalt, const std::string& optionen = "",
                       const std::string& datei = "woerter.txt") {
    {
      std::FILE* f = std::fopen("woerter.txt", "wb");
      std::fwrite(inhalt.data(), 1, inhalt.size(), f);
      std::fclose(f);
    }
    const std::string befehl = "'" TALVOREX_PROGRAMM "' " + optionen + " --phonemes-datei " +
                               datei + " >ausgabe.txt 2>fehler.txt";
    const int status = std::system(befehl.c_str());
    std::string aus;
    dos::LiesDatei("ausgabe.txt", &aus);
    dos::LiesDatei("fehler.txt", &fehler_);
    for (const char* n : {"ausgabe.txt", "fehler.txt", "woerter.txt"}) fs::remove(n);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "exit " + std::to_string(status);
    return aus;
  }

  std::string fehler_;  // standard error of the last AusDatei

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

// --phonemes-datei prints for the words of each line what --phonemes prints
// for them as arguments: the same bytes, whatever the line ends, blanks and
// empty lines between them, and a byte-order mark is none of the words.
TEST_F(PhonemModusTest, DateiGibtAusWasDieArgumenteGeben) {
  const std::string lang_a(2000, 'a');
  std::string lang_ae;
  for (int i = 0; i < 600; ++i) lang_ae += "\xC3\xA4";
  struct Fall {
    std::string inhalt;     // the file
    std::string argumente;  // the same words for --phonemes, for the shell
  };
  const Fall faelle[] = {
      {"Ich Bach Du\n", "Ich Bach Du"},
      {"Ich\r\nBach Du\r\n", "Ich Bach Du"},
      {"\n\nIch\n\n\n\t Bach  \t\r\n\nDu", "Ich Bach Du"},  // no line end at the end
      {"\xEF\xBB\xBFIch Bach\n", "Ich Bach"},
      {"\xEF\xBB\xBF Ich\n", "Ich"},
      {"Gr\xC3\xB6\xC3\x9F"
       "e T\xC3\xBCr?! !!! - Fu\xC3\x9F\n1995 3.14 Hallo. 3,5\n",
       "Gr\xC3\xB6\xC3\x9F"
       "e 'T\xC3\xBCr?!' '!!!' - Fu\xC3\x9F 1995 3.14 Hallo. 3,5"},
      {"Caf\xE9 \x81\x84\n",
       "\"$(printf 'Caf\\351')\" \"$(printf '\\201\\204')\""},  // bytes that are no UTF-8
      // Beyond the 255 characters a word is cut to, a file's word is not kept.
      {lang_a + " " + lang_ae + "\n", lang_a + " " + lang_ae},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.argumente.substr(0, 60));
    const std::string erwartet = Phoneme(f.argumente);
    ASSERT_EQ(erwartet.substr(0, 4) == "exit", false) << erwartet;
    EXPECT_EQ(AusDatei(f.inhalt), erwartet);
    EXPECT_EQ(AusDatei(f.inhalt, "", "- <woerter.txt"), erwartet) << "standard input";
    EXPECT_EQ(AusDatei(f.inhalt, "", "- <woerter.txt | cat"), erwartet) << "through a pipe";
  }
  // Nothing but blanks and line ends: no word, no line.
  EXPECT_EQ(AusDatei(""), "");
  EXPECT_EQ(AusDatei(" \r\n\n\t"), "");
}

// --quelle, the lexicon and the starter lexicon work with a file as with
// arguments, in any order of the options.
TEST_F(PhonemModusTest, DateiMitQuelleUndLexika) {
  lexikon::LexEintragen({"Haus", "hauz"});
  lexikon::pruefung::GrundLexAnschalten an({{"Zeit", "tsait  "}});
  const std::string woerter = "Haus Zeit\nBach !!!\n";
  const std::string erwartet = Phoneme("--quelle Haus Zeit Bach '!!!'");
  EXPECT_EQ(erwartet,
            "\"hauz\" lexikon\n\"tsait  \" grundlexikon\n\"ba!x  \" regeln\n\"\" nichts\n");
  EXPECT_EQ(AusDatei(woerter, "--quelle"), erwartet);
  EXPECT_EQ(AusDatei(woerter, "", "woerter.txt --quelle"), erwartet);
  EXPECT_EQ(AusDatei(woerter), Phoneme("Haus Zeit Bach '!!!'"));
  EXPECT_EQ(std::system("'" TALVOREX_PROGRAMM "' --quelle --say Zeit 2>/dev/null") >> 8, 2);
}

// A file that cannot be read is said at once, with exit code 2, as --read
// does, and one that fails while it is read with exit code 1;
// --phonemes-datei is a mode of its own beside the others.
TEST_F(PhonemModusTest, DateiDieNichtGelesenWerdenKann) {
  ASSERT_EQ(::mkfifo("rohr", 0600), 0);
  fs::create_directory("ordner");
  struct Fall {
    const char* datei;
    std::string fehler;
  };
  const Fall faelle[] = {
      {"fehlt", "die Datei fehlt kann nicht gelesen werden: " + std::string(std::strerror(ENOENT))},
      {"ordner",
       "die Datei ordner kann nicht gelesen werden: " + std::string(std::strerror(EISDIR))},
      {"rohr",
       "die Datei rohr kann nicht gelesen werden: keine gewöhnliche Datei (für eine Pipe: "
       "--phonemes-datei -)"},
      {"woerter.txt --phonemes Haus", "--phonemes und --phonemes-datei gehen nicht zusammen"},
      {"woerter.txt --say Haus", "gehen nicht zusammen"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.datei);
    EXPECT_EQ(AusDatei("Haus\n", "", f.datei), "exit 512");
    EXPECT_NE(fehler_.find(f.fehler), std::string::npos) << fehler_;
  }
  // Standard input that fails while it is read (a directory): said, exit 1.
  EXPECT_EQ(AusDatei("", "", "- <ordner"), "exit 256");
  EXPECT_NE(fehler_.find("die Standardeingabe kann nicht gelesen werden: " +
                         std::string(std::strerror(EISDIR))),
            std::string::npos)
      << fehler_;
}

// A script may write a word and wait for its line: what is read goes out
// before reading waits for more.
TEST_F(PhonemModusTest, DateiVonDerStandardeingabeAntwortetJeZeile) {
  const std::string befehl =
      "bash -c 'coproc T { \"" TALVOREX_PROGRAMM
      "\" --phonemes-datei -; }; "
      "echo Ich >&${T[1]}; read -r -t 10 a <&${T[0]}; echo Bach >&${T[1]}; "
      "read -r -t 10 b <&${T[0]}; exec {T[1]}>&-; wait; echo \"$a|$b\"' >ausgabe.txt";
  ASSERT_EQ(std::system(befehl.c_str()), 0);
  std::string aus;
  dos::LiesDatei("ausgabe.txt", &aus);
  EXPECT_EQ(aus, "\"i!c  \"|\"ba!x  \"\n");
}

}  // namespace
