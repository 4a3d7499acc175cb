// Very large and odd inputs: a 50 MB text file (loaded up to the memory
// budget, with the warning, and never saved over by accident), a line of
// 100 000 characters, a binary file, and a lexicon holding the most records
// it can.
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "app/programm.h"
#include "editor/schleife.h"
#include "editor/test_hilfe.h"
#include "editor/text.h"
#include "editor/zustand.h"
#include "lexicon/lexdialog.h"
#include "lexicon/lexikon.h"
#include "platform/dos/dos.h"
#include "platform/pc/pc.h"
#include "platform/spur/spur.h"
#include "platform/testing/aufnahme.h"
#include "platform/testing/kopflos.h"
#include "tests/faults/ordner.h"
#include "tools/lexikon/werkzeug.h"

namespace faults {
namespace {

using editor::Zeilen;

class FaultsGrosseEingabe : public editor::EditorTest {
 protected:
  Ordner ordner_;
};

// Without its line ends (CR, or CR LF): what a load and a save may change is
// where lines break; a lone LF is text.
std::string OhneZeilenenden(std::string_view s) {
  std::string r;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\r') {
      r += s[i];
    } else if (i + 1 < s.size() && s[i + 1] == '\n') {
      ++i;
    }
  }
  return r;
}

std::string Verbunden(const std::vector<std::string>& zeilen) {
  std::string r;
  for (const auto& z : zeilen) r += z;
  return r;
}

TEST_F(FaultsGrosseEingabe, FiftyMegabytesLoadUpToTheBudgetWithTheWarning) {
  // 200 000 lines of 250 characters: the 16 MB budget runs out first, well
  // before the editor's limit on the number of lines.
  std::vector<std::string> datei_zeilen;
  std::string datei;
  for (int i = 0; i < 200000; ++i) {
    std::string z = "Zeile " + std::to_string(i) + " ";
    z.resize(250, static_cast<char>('a' + i % 26));
    datei += z + "\r\n";
    datei_zeilen.push_back(std::move(z));
  }
  ASSERT_GT(datei.size(), 50u * 1000 * 1000);
  Schreibe("GROSS.TXT", datei);

  editor::EdiText& t = Text();
  ASSERT_TRUE(editor::EdiDateiLesen("GROSS.TXT", &t));
  const std::vector<std::string> geladen = Zeilen(t);
  EXPECT_TRUE(t.unvollstaendig);
  ASSERT_GT(geladen.size(), 1000u);
  ASSERT_LT(geladen.size(), static_cast<size_t>(editor::kMaxZeilen));
  for (size_t i = 0; i < geladen.size(); ++i) {
    ASSERT_EQ(geladen[i], datei_zeilen[i]) << "line " << i;
  }
  EXPECT_LT(editor::EdiFreierSpeicher(), editor::EdiSpeicherReserve);

  Oeffne(t);
  editor::EdiSchleifenkopf();
  EXPECT_EQ(editor::Statusreihe().substr(0, 14), "SpeicherVoll! ");

  // Saving over the file it came from asks first; "no" writes nothing, and
  // another name gets what was loaded.
  std::string frage;
  editor::Edi().frage = [&](std::string_view f) {
    frage = f;
    return false;
  };
  EXPECT_FALSE(editor::EdiDateiSchreiben("GROSS.TXT", t));
  EXPECT_NE(frage.find("nicht vollst\x84ndig geladen"), std::string::npos) << frage;
  EXPECT_EQ(Lies("GROSS.TXT").size(), datei.size());
  EXPECT_TRUE(Lies("GROSS.TXT") == datei);
  frage.clear();
  EXPECT_TRUE(editor::EdiDateiSchreiben("TEIL.TXT", t));
  EXPECT_EQ(frage, "");
  EXPECT_TRUE(Lies("TEIL.TXT") == datei.substr(0, geladen.size() * 252 - 2));
}

TEST_F(FaultsGrosseEingabe, LineOfHundredThousandCharactersIsCutNotLost) {
  std::string lang;
  for (int i = 0; lang.size() < 100000; ++i) lang += "wort" + std::to_string(i) + " ";
  lang.resize(100000);
  Schreibe("LANG.TXT", "Anfang\r\n" + lang + "\r\nEnde");

  editor::EdiText& t = Text();
  ASSERT_TRUE(editor::EdiDateiLesen("LANG.TXT", &t));
  std::vector<std::string> z = Zeilen(t);
  ASSERT_EQ(z.size(), 2 + (lang.size() + 254) / 255);
  EXPECT_EQ(z.front(), "Anfang");
  EXPECT_EQ(z.back(), "Ende");
  for (const auto& s : z) EXPECT_LE(s.size(), 255u);
  EXPECT_TRUE(Verbunden({z.begin() + 1, z.end() - 1}) == lang);
  EXPECT_FALSE(t.unvollstaendig);

  // Written and read again, the pieces stay as they are.
  ASSERT_TRUE(editor::EdiDateiSchreiben("LANG.TXT", t));
  editor::EdiText& wieder = Text();
  ASSERT_TRUE(editor::EdiDateiLesen("LANG.TXT", &wieder));
  EXPECT_TRUE(Zeilen(wieder) == z);
}

// Bytes 0 to 255 in a fixed random order, no Ctrl-Z among them unless a case
// puts one in: taken byte for byte, only the line ends may change, and a
// second load of the saved file gives the same lines.
TEST_F(FaultsGrosseEingabe, BinaryFileIsTakenByteForByte) {
  std::string bytes;
  uint32_t x = 12345;
  while (bytes.size() < 256 * 1024) {
    x = x * 1103515245u + 12345u;
    const char c = static_cast<char>(x >> 16);
    if (c != '\x1A') bytes += c;
  }
  struct Fall {
    const char* name;
    size_t ctrl_z;  // where a Ctrl-Z ends the text; npos: none
  };
  for (const Fall& f : {Fall{"ohne", std::string::npos}, Fall{"mit Ctrl-Z", 1000}}) {
    SCOPED_TRACE(f.name);
    std::string datei = bytes;
    if (f.ctrl_z != std::string::npos) datei[f.ctrl_z] = '\x1A';
    Schreibe("BINAER.DAT", datei);
    editor::EdiText& t = Text();
    ASSERT_TRUE(editor::EdiDateiLesen("BINAER.DAT", &t));
    EXPECT_EQ(t.kodierung, cp437::Kodierung::Bytes);
    const std::string text = Verbunden(Zeilen(t));
    const std::string erwartet = OhneZeilenenden(datei.substr(0, f.ctrl_z));
    EXPECT_EQ(text.size(), erwartet.size());
    EXPECT_TRUE(text == erwartet);
    ASSERT_TRUE(editor::EdiDateiSchreiben("BINAER.NEU", t));
    editor::EdiText& wieder = Text();
    ASSERT_TRUE(editor::EdiDateiLesen("BINAER.NEU", &wieder));
    EXPECT_TRUE(Zeilen(wieder) == Zeilen(t));
  }
}

// The same file named on the command line of the full-screen program: the
// editor opens on what fits, warns, and F2 asks before it would cut the
// file down; "no" keeps it whole and the program goes on to a regular end.
TEST(FaultsGrosseDatei, FullScreenProgramOpensWhatFitsAndAsksBeforeSavingOver) {
  Ordner ordner;
  setenv("XDG_CONFIG_HOME", ordner.Pfad().c_str(), 1);
  std::string datei;
  for (int i = 0; datei.size() < 50u * 1000 * 1000; ++i) {
    std::string z = "Zeile " + std::to_string(i) + " ";
    z.resize(250, 'x');
    datei += z + "\r\n";
  }
  Schreibe("GROSS.TXT", datei);
  pc::Einschalten();
  aufnahme::NimmAuf();
  kopflos::Kopflos kf;
  std::string reihe4, frage;
  kf.Dann([&] { reihe4 = kopflos::ZeileUtf8(4); })
      .Erweitert(60)
      .Dann(
          [&] { frage = kopflos::ZeileUtf8(12) + kopflos::ZeileUtf8(13) + kopflos::ZeileUtf8(14); })
      .Taste('n')
      .Taste(27)
      .Taste('x');
  ASSERT_EQ(app::Programmstart("GROSS.TXT", false), -1);
  EXPECT_EQ(reihe4.rfind("SpeicherVoll!", 0), 0u) << reihe4;
  EXPECT_NE(frage.find("nicht vollständig geladen"), std::string::npos) << frage;
  EXPECT_TRUE(app::Shell().text.unvollstaendig);
  EXPECT_EQ(Lies("GROSS.TXT").size(), datei.size());
  EXPECT_TRUE(Lies("GROSS.TXT") == datei);
  editor::EdiTextFreigeben(app::Shell().text);
}

// --- The lexicon at its most records ------------------------------------------

struct Stand {
  std::string daten, index;
  ino_t knoten = 0;
};
Stand LexStand() {
  struct stat st {};
  ::stat(lexikon::kLexDaten, &st);
  return {Lies(lexikon::kLexDaten), Lies(lexikon::kLexIndexDatei), st.st_ino};
}

int Werkzeug(const std::vector<std::string>& args, std::string* aus, std::string* fehler) {
  return lexwerkzeug::Ausfuehren(args, aus, fehler);
}

TEST(FaultsGrossesLexikon, FullLexiconRefusesNewWordsAndWritesNothing) {
  Ordner ordner;
  lexikon::LexEinrichten();
  GrossesLexikon(lexikon::kLexHoechstens);
  std::string aus, fehler;
  ASSERT_EQ(Werkzeug({"check"}, &aus, &fehler), 0) << aus;
  const Stand alt = LexStand();
  auto unveraendert = [&] {
    const Stand jetzt = LexStand();
    EXPECT_TRUE(jetzt.daten == alt.daten);
    EXPECT_EQ(jetzt.index, alt.index);
    EXPECT_EQ(jetzt.knoten, alt.knoten) << "the file was written again";
  };

  EXPECT_EQ(lexikon::LexEintragenStill({"Mango", "mango"}), lexikon::LexAusgang::Voll);
  unveraendert();
  std::string spur;
  spur::Mitschneiden(&spur);
  lexikon::LexEintragen({"Mango", "mango"});
  spur::Mitschneiden(nullptr);
  std::string woerter;
  std::istringstream zeilen(spur);
  for (std::string z; std::getline(zeilen, z);) {
    if (z.rfind("word ", 0) == 0) woerter += z.substr(5) + " ";
  }
  EXPECT_EQ(woerter, "\"lexikon\" \"ist\" \"voll\" ");
  unveraendert();

  aus.clear();
  fehler.clear();
  EXPECT_EQ(Werkzeug({"add", "Mango", "mango"}, &aus, &fehler), 1);
  EXPECT_EQ(fehler, "talvorex-lexikon: the lexicon is full (32767 records): \"Mango\" not added\n");
  Schreibe("import.txt", "Kiwi\tkiwi\nLimette\tlimette\n");
  aus.clear();
  fehler.clear();
  EXPECT_EQ(Werkzeug({"import", "import.txt"}, &aus, &fehler), 1);
  EXPECT_EQ(aus, "0 added, 0 replaced\n");
  EXPECT_NE(fehler.find("import.txt:2: the lexicon is full"), std::string::npos) << fehler;
  unveraendert();
  EXPECT_EQ(lexikon::LexSuchen("Mango"), "NOT FOUND");

  // A word it holds still gets a new phoneme string.
  EXPECT_EQ(lexikon::LexEintragenStill({"M15500", "neu"}), lexikon::LexAusgang::Ueberschrieben);
  EXPECT_EQ(lexikon::LexSuchen("M15500"), "neu");
  const Stand neu = LexStand();
  EXPECT_EQ(neu.daten.size(), alt.daten.size());
  EXPECT_EQ(neu.index, alt.index);
  EXPECT_EQ(Werkzeug({"check"}, &aus, &fehler), 0);
}

}  // namespace
}  // namespace faults
