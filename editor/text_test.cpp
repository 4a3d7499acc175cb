#include "editor/text.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "editor/test_hilfe.h"

namespace editor {
namespace {

namespace fs = std::filesystem;

std::string Lies(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

void Schreib(const fs::path& p, const std::string& bytes) {
  std::ofstream f(p, std::ios::binary);
  f << bytes;
}

class EdiTextTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    ordner_ = fs::temp_directory_path() /
              ("talvorex_editor_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(ordner_);
    fs::create_directories(ordner_);
    auto& z = Edi();
    z.meldung = [this](std::string_view text, int art) {
      meldungen_.emplace_back(text);
      arten_.push_back(art);
    };
    z.frage = [this](std::string_view frage) {
      fragen_.emplace_back(frage);
      return antwort_;
    };
  }
  void TearDown() override {
    fs::remove_all(ordner_);
    EditorTest::TearDown();
  }
  std::string Pfad(const std::string& name) { return (ordner_ / name).string(); }

  fs::path ordner_;
  std::vector<std::string> meldungen_;
  std::vector<int> arten_;
  std::vector<std::string> fragen_;
  bool antwort_ = false;
};

std::string X(size_t n, char c = 'x') { return std::string(n, c); }
std::string Utf8Ae(size_t n) {
  std::string s;
  for (size_t i = 0; i < n; ++i) s += "\xC3\xA4";
  return s;
}

struct DateiFall {
  const char* name;
  std::string hinein;
  std::vector<std::string> zeilen;
  std::string heraus;      // saved without an edit
  std::string bearbeitet;  // saved after an X was typed at the start of the first line
};

// Every kind of text file: its lines in the editor, the bytes saved as it
// was read, and after an edit of its first line.
TEST_F(EdiTextTest, FileBytesBecomeLinesAndGoBackOut) {
  const DateiFall faelle[] = {
      // Code page 437 with CR LF: byte for byte as DOS reads them.
      {"final CR LF gives an empty last line",
       "A\r\nB\r\n",
       {"A", "B", ""},
       "A\r\nB\r\n",
       "XA\r\nB\r\n"},
      {"no final line end", "A\r\nB", {"A", "B"}, "A\r\nB", "XA\r\nB"},
      {"a lone CR ends a line", "A\rB", {"A", "B"}, "A\r\nB", "XA\r\nB"},
      {"CR CR LF gives an empty line", "A\r\r\nB", {"A", "", "B"}, "A\r\n\r\nB", "XA\r\n\r\nB"},
      {"leading line end", "\r\nA", {"", "A"}, "\r\nA", "X\r\nA"},
      {"600 characters are cut at 255",
       X(600),
       {X(255), X(255), X(90)},
       X(255) + "\r\n" + X(255) + "\r\n" + X(90),
       "X" + X(254) + "\r\n" + X(255) + "\r\n" + X(90)},
      {"510 characters and CR LF: no empty line",
       X(510) + "\r\nC",
       {X(255), X(255), "C"},
       X(255) + "\r\n" + X(255) + "\r\nC",
       "X" + X(254) + "\r\n" + X(255) + "\r\nC"},
      {"255 characters then CR LF",
       X(255) + "\r\nB",
       {X(255), "B"},
       X(255) + "\r\nB",
       "X" + X(254) + "\r\nB"},
      {"Ctrl-Z ends the text",
       "AB\x1A"
       "CD",
       {"AB"},
       "AB",
       "XAB"},
      {"empty file", "", {}, "", ""},
      {"starts with Ctrl-Z",
       "\x1A"
       "A\r\n",
       {},
       "",
       ""},
      {"not UTF-8: byte for byte",
       "\x84\xE1\r\n\x81",
       {"\x84\xE1", "\x81"},
       "\x84\xE1\r\n\x81",
       "X\x84\xE1\r\n\x81"},
      {"code page 437 with German words",
       "Gr\x94\xE1"
       "e\r\nf\x81r",
       {"Gr\x94\xE1"
        "e",
        "f\x81r"},
       "Gr\x94\xE1"
       "e\r\nf\x81r",
       "XGr\x94\xE1"
       "e\r\nf\x81r"},
      // Linux text files: LF and no CR.
      {"LF ends the lines", "A\nB", {"A", "B"}, "A\nB", "XA\nB"},
      {"a final LF stays", "A\nB\n", {"A", "B", ""}, "A\nB\n", "XA\nB\n"},
      {"LF LF gives an empty line", "A\n\nB", {"A", "", "B"}, "A\n\nB", "XA\n\nB"},
      {"a long LF line is cut with LF",
       X(300) + "\n",
       {X(255), X(45), ""},
       X(255) + "\n" + X(45) + "\n",
       "X" + X(254) + "\n" + X(45) + "\n"},
      // Mixed: a CR anywhere, and a lone LF is a character as DOS reads it.
      {"CR LF and a lone LF",
       "A\r\nB\nC\r\n",
       {"A", "B\nC", ""},
       "A\r\nB\nC\r\n",
       "XA\r\nB\nC\r\n"},
      // UTF-8, with and without a byte-order mark.
      {"UTF-8 converted and written back",
       "Stra\xC3\x9F"
       "e\r\n\xC3\x9C"
       "ber",
       {"Stra\xE1"
        "e",
        "\x9A"
        "ber"},
       "Stra\xC3\x9F"
       "e\r\n\xC3\x9C"
       "ber",
       "XStra\xC3\x9F"
       "e\r\n\xC3\x9C"
       "ber"},
      {"UTF-8 line of 300 characters cut at 255",
       Utf8Ae(300),
       {X(255, '\x84'), X(45, '\x84')},
       Utf8Ae(255) + "\r\n" + Utf8Ae(45),
       "X" + Utf8Ae(254) + "\r\n" + Utf8Ae(45)},
      {"UTF-8 before a Ctrl-Z, garbage after",
       "\xC3\xA4\x1A\xFF",
       {"\x84"},
       "\xC3\xA4",
       "X\xC3\xA4"},
      {"a byte-order mark is kept and not shown",
       "\xEF\xBB\xBF"
       "Gr\xC3\xBC\xC3\x9F"
       "e\n",
       {"Gr\x81\xE1"
        "e",
        ""},
       "\xEF\xBB\xBF"
       "Gr\xC3\xBC\xC3\x9F"
       "e\n",
       "\xEF\xBB\xBFXGr\xC3\xBC\xC3\x9F"
       "e\n"},
      {"typographic characters: shown as their forms, written as they were",
       "\xE2\x80\x9EJa\xE2\x80\x9C \xE2\x80\x93 5 \xE2\x82\xAC\xE2\x80\xA6\n\xE2\x80\x9A"
       "a\xE2\x80\x98",
       {"\"Ja\" - 5 Euro...", "'a'"},
       "\xE2\x80\x9EJa\xE2\x80\x9C \xE2\x80\x93 5 \xE2\x82\xAC\xE2\x80\xA6\n\xE2\x80\x9A"
       "a\xE2\x80\x98",
       "X\xE2\x80\x9EJa\xE2\x80\x9C \xE2\x80\x93 5 \xE2\x82\xAC\xE2\x80\xA6\n\xE2\x80\x9A"
       "a\xE2\x80\x98"},
      {"a character without a form, and decomposed umlauts",
       "Hallo \xF0\x9F\x99\x82 Mu\xCC\x88ller",
       {"Hallo \xFE M\x81ller"},
       "Hallo \xF0\x9F\x99\x82 Mu\xCC\x88ller",
       "XHallo \xF0\x9F\x99\x82 Mu\xCC\x88ller"},
      // Latin-1, and Windows-1252 with its quotes, dashes and euro.
      {"Latin-1",
       "Gr\xF6\xDF"
       "e\nf\xFCr",
       {"Gr\x94\xE1"
        "e",
        "f\x81r"},
       "Gr\xF6\xDF"
       "e\nf\xFCr",
       "XGr\xF6\xDF"
       "e\nf\xFCr"},
      {"Windows-1252",
       "\x84Gr\xF6\xDF"
       "e\x93 \x96 5 \x80\r\n",
       {"\"Gr\x94\xE1"
        "e\" - 5 Euro",
        ""},
       "\x84Gr\xF6\xDF"
       "e\x93 \x96 5 \x80\r\n",
       "X\x84Gr\xF6\xDF"
       "e\x93 \x96 5 \x80\r\n"},
      // Could be either: code page 437 as specified.
      {"ambiguous: Windows-1252 quotes alone",
       "\x84Ja\x93",
       {"\x84Ja\x93"},
       "\x84Ja\x93",
       "X\x84Ja\x93"},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    Schreib(Pfad("t.txt"), f.hinein);
    EdiText t;
    ASSERT_TRUE(EdiDateiLesen(Pfad("t.txt"), &t));
    EXPECT_EQ(Zeilen(t), f.zeilen);
    EXPECT_TRUE(VerkettungStimmt(t));
    EXPECT_FALSE(t.unvollstaendig);
    ASSERT_TRUE(EdiDateiSchreiben(Pfad("aus.txt"), t));
    EXPECT_EQ(Lies(Pfad("aus.txt")), f.heraus);
    if (t.erste) {
      auto& z = Edi();
      z.aktuelle = t.erste;
      z.EdiZeilenpuffer = "X" + std::string(EdiZeilenText(t.erste));
      EdiZeileSichern();
      ASSERT_TRUE(EdiDateiSchreiben(Pfad("aus.txt"), t));
      EXPECT_EQ(Lies(Pfad("aus.txt")), f.bearbeitet);
      z.aktuelle = nullptr;
    }
    EdiTextFreigeben(t);
  }
  EXPECT_TRUE(meldungen_.empty());
  EXPECT_TRUE(fragen_.empty());
}

// A file larger than the reader's buffer gives what its bytes give at once:
// the format decided by bytes far in (a CR, a byte that is no UTF-8, the
// only Latin-1 word), characters and line ends across the buffer's end.
TEST_F(EdiTextTest, ALargeFileReadsAsItsBytesDo) {
  std::string zeilen;
  for (int i = 0; zeilen.size() < 600 * 1024; ++i) {
    zeilen += "Zeile " + std::to_string(i) + std::string(static_cast<size_t>(i % 13), 'x');
    zeilen += i % 5 == 0 ? "\xE2\x80\x9EJa\xE2\x80\x9C gr\xC3\xBC\xC3\x9F"
                           "e a\xCC\x88\n"
                         : "\n";
  }
  struct Fall {
    const char* name;
    std::string spaeter;  // put in after 300 KB
  };
  const Fall faelle[] = {
      {"UTF-8 with LF throughout", ""},
      {"a CR far in: CR LF rules", "\r"},
      {"a byte that is no UTF-8 far in", "\xFF"},
      {"a Ctrl-Z far in", "\x1A"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    std::string datei = zeilen;
    datei.insert(300 * 1024, f.spaeter);
    Schreib(Pfad("gross.txt"), datei);
    EdiText gelesen;
    ASSERT_TRUE(EdiDateiLesen(Pfad("gross.txt"), &gelesen));
    EdiText bytes = EdiTextAusBytes(datei);
    EXPECT_EQ(EdiFormat(gelesen), EdiFormat(bytes));
    EXPECT_EQ(Zeilen(gelesen), Zeilen(bytes));
    size_t mit_roh = 0;
    for (const EdiZeile *a = gelesen.erste, *b = bytes.erste; a && b;
         a = a->naechste, b = b->naechste) {
      ASSERT_EQ(EdiZeilenRoh(a), EdiZeilenRoh(b));
      mit_roh += a->roh != nullptr;
    }
    EXPECT_EQ(mit_roh > 0, gelesen.kodierung == cp437::Kodierung::Utf8);
    EXPECT_FALSE(gelesen.unvollstaendig);
    EXPECT_EQ(EdiTextAlsBytes(gelesen), EdiTextAlsBytes(bytes));
    EdiTextFreigeben(gelesen);
    EdiTextFreigeben(bytes);
  }
  // Latin-1 known only by a word in the second half.
  std::string latin1(400 * 1024, 'a');
  for (size_t i = 80; i < latin1.size(); i += 81) latin1[i] = '\n';
  latin1 += "f\xFCr\n";
  Schreib(Pfad("latin.txt"), latin1);
  EdiText t;
  ASSERT_TRUE(EdiDateiLesen(Pfad("latin.txt"), &t));
  EXPECT_EQ(t.kodierung, cp437::Kodierung::Latin1);
  EdiTextFreigeben(t);
}

TEST_F(EdiTextTest, EveryLineTextIsAnExactSizeAllocation) {
  const uint64_t vorher = dos::FreierSpeicher();
  EdiText t = TextAus({"abc", ""});
  EXPECT_EQ(vorher - dos::FreierSpeicher(), 2 * sizeof(EdiZeile) + 4 + 1);
  EdiZeileSetzen(t.erste, "abcdef");
  EXPECT_EQ(vorher - dos::FreierSpeicher(), 2 * sizeof(EdiZeile) + 7 + 1);
  EdiTextFreigeben(t);
  EXPECT_EQ(dos::FreierSpeicher(), vorher);
}

// A line that keeps its file bytes counts them too; an edit that leaves
// nothing special gives them back.
TEST_F(EdiTextTest, KeptFileBytesAreCountedAndGoWithWhatNeedsThem) {
  const uint64_t vorher = dos::FreierSpeicher();
  Schreib(Pfad("t.txt"), "\xE2\x80\x9EJa\xE2\x80\x9C\nnein");
  EdiText t;
  ASSERT_TRUE(EdiDateiLesen(Pfad("t.txt"), &t));
  EXPECT_EQ(EdiZeilenRoh(t.erste), "\xE2\x80\x9EJa\xE2\x80\x9C");
  EXPECT_EQ(EdiZeilenRoh(t.erste->naechste), "");
  EXPECT_EQ(vorher - dos::FreierSpeicher(), 2 * sizeof(EdiZeile) + (1 + 4) + (3 + 8) + (1 + 4));
  EdiZeileSetzen(t.erste, "Ja");
  EXPECT_EQ(EdiZeilenRoh(t.erste), "");
  EXPECT_EQ(vorher - dos::FreierSpeicher(), 2 * sizeof(EdiZeile) + (1 + 2) + (1 + 4));
  EdiTextFreigeben(t);
  EXPECT_EQ(dos::FreierSpeicher(), vorher);
}

// Lines of a block file in another encoding: what the text's encoding
// lacks is its stand-in, and the save asks first.
TEST_F(EdiTextTest, LinesFromAnotherEncodingAskBeforeTheyLoseACharacter) {
  Schreib(Pfad("latin.txt"), "f\xFCr\n");
  Schreib(Pfad("block.txt"),
          "\xE2\x80\x9E"
          "a\xE2\x80\x9C \xF0\x9F\x99\x82");
  EdiText t, block;
  ASSERT_TRUE(EdiDateiLesen(Pfad("latin.txt"), &t));
  ASSERT_TRUE(EdiDateiLesen(Pfad("block.txt"), &block));
  ASSERT_EQ(t.kodierung, cp437::Kodierung::Latin1);
  EdiListeUmkodieren(block.erste, block.kodierung, t.kodierung);
  EXPECT_EQ(EdiZeilenRoh(block.erste),
            "\x84"
            "a\x93 ?");
  // Put behind the text's last line.
  t.erste->naechste->naechste = block.erste;
  block.erste->vorige = t.erste->naechste;
  block.erste = nullptr;
  antwort_ = false;
  EXPECT_FALSE(EdiDateiSchreiben(Pfad("aus.txt"), t));
  ASSERT_EQ(fragen_.size(), 1u);
  EXPECT_EQ(fragen_[0],
            "Einige Zeichen kennt die Kodierung der Datei nicht. Trotzdem speichern? (J/N)");
  EXPECT_FALSE(fs::exists(Pfad("aus.txt")));
  antwort_ = true;
  EXPECT_TRUE(EdiDateiSchreiben(Pfad("aus.txt"), t));
  EXPECT_EQ(Lies(Pfad("aus.txt")),
            "f\xFCr\n\n\x84"
            "a\x93 ?");
  // Reading aloud (F6) writes its file without asking.
  EXPECT_TRUE(EdiDateiSchreiben(Pfad("temp"), t, false));
  EXPECT_EQ(fragen_.size(), 2u);
  EdiTextFreigeben(t);
  EdiTextFreigeben(block);
}

TEST_F(EdiTextTest, ReadingStopsAtTheMemoryReserveAndTheTextIsMarked) {
  std::string datei;
  for (int i = 0; i < 200; ++i) datei += X(50) + "\r\n";
  Schreib(Pfad("gross.txt"), datei);
  Budget(EdiSpeicherReserve - 1 + 20 * (sizeof(EdiZeile) + 51));
  EdiText& t = Text();
  ASSERT_TRUE(EdiDateiLesen(Pfad("gross.txt"), &t));
  EXPECT_TRUE(t.unvollstaendig);
  EXPECT_EQ(Zeilen(t).size(), 20u);
  EXPECT_LT(EdiFreierSpeicher(), EdiSpeicherReserve);

  // Saving over the file it came from asks first; no writes nothing.
  antwort_ = false;
  EXPECT_FALSE(EdiDateiSchreiben(Pfad("gross.txt"), t));
  ASSERT_EQ(fragen_.size(), 1u);
  EXPECT_EQ(fragen_[0], "Der Text wurde nicht vollst\x84ndig geladen. Trotzdem speichern? (J/N)");
  EXPECT_EQ(Lies(Pfad("gross.txt")), datei);
  // Also under another spelling of the same name.
  EXPECT_FALSE(EdiDateiSchreiben(ordner_.string() + "/./gross.txt", t));
  EXPECT_EQ(fragen_.size(), 2u);
  // Another file is written without asking.
  EXPECT_TRUE(EdiDateiSchreiben(Pfad("teil.txt"), t));
  EXPECT_EQ(fragen_.size(), 2u);
  antwort_ = true;
  EXPECT_TRUE(EdiDateiSchreiben(Pfad("gross.txt"), t));
  EXPECT_EQ(Lies(Pfad("gross.txt")).size(), 20 * 52u - 2);
}

// A file read while another text is held: its lines are cut as it is read
// while they fit beside that text, else once more after the old lines have
// gone. Either way the new text is whole, and a file that cannot be read
// leaves the old one as it was.
TEST_F(EdiTextTest, ATextThatFitsOnlyWithoutTheOldOneLoadsWhole) {
  std::string datei;
  for (int i = 0; i < 200; ++i) datei += X(50) + "\n";
  Schreib(Pfad("neu.txt"), datei);
  const uint64_t zeile = sizeof(EdiZeile) + 51;
  struct Fall {
    const char* name;
    int alte_zeilen;
  };
  const Fall faelle[] = {{"room beside the old text", 20}, {"room only without it", 150}};
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    Budget(EdiSpeicherReserve + 250 * zeile);
    EdiText t = TextAus(std::vector<std::string>(static_cast<size_t>(f.alte_zeilen), X(50, 'a')));
    ASSERT_TRUE(EdiDateiLesen(Pfad("neu.txt"), &t));
    EXPECT_FALSE(t.unvollstaendig);
    std::vector<std::string> erwartet(200, X(50));
    erwartet.emplace_back();
    EXPECT_EQ(Zeilen(t), erwartet);
    EXPECT_EQ(t.zeilenende, cp437::Zeilenende::Lf);
    EXPECT_EQ(EdiZeilenAnzahl(), 201);
    EXPECT_EQ(EdiFreierSpeicher(), EdiSpeicherReserve + 50 * zeile - sizeof(EdiZeile) - 1);
    EXPECT_FALSE(EdiDateiLesen(ordner_.string(), &t));
    EXPECT_EQ(Zeilen(t).size(), 201u);
    EdiTextFreigeben(t);
  }
}

// The texts of lines read from a file share blocks: a block goes with the
// last of its texts, whether the lines change, go or the text is read anew.
TEST_F(EdiTextTest, TextsReadFromAFileGoWithTheirLastLine) {
  std::string datei;
  for (int i = 0; i < 3000; ++i) datei += std::to_string(i) + X(60) + "\n";
  Schreib(Pfad("t.txt"), datei);
  const size_t vorher = EdiTextbloecke();
  EdiText t;
  ASSERT_TRUE(EdiDateiLesen(Pfad("t.txt"), &t));
  // Read anew over itself: the blocks of the old text go, but one the new
  // text shares.
  const size_t geladen = EdiTextbloecke();
  ASSERT_TRUE(EdiDateiLesen(Pfad("t.txt"), &t));
  EXPECT_LE(EdiTextbloecke(), geladen + 1);
  // Every other line changed, the others removed: the texts left are the
  // changed ones, each of its own.
  EdiZeile* z = t.erste;
  for (int i = 0; z; ++i) {
    EdiZeile* weiter = z->naechste;
    if (i % 2 == 0) {
      EdiZeileSetzen(z, "neu " + std::to_string(i));
    } else {
      EdiZeileEntfernen(z);
    }
    z = weiter;
  }
  EXPECT_EQ(EdiTextbloecke(), vorher);
  const std::vector<std::string> zeilen = Zeilen(t);
  ASSERT_EQ(zeilen.size(), 1501u);
  EXPECT_EQ(zeilen[0], "neu 0");
  EXPECT_EQ(zeilen[1500], "neu 3000");
  EdiTextFreigeben(t);
  // Read again and released at once.
  ASSERT_TRUE(EdiDateiLesen(Pfad("t.txt"), &t));
  EXPECT_EQ(Zeilen(t)[2999], "2999" + X(60));
  EdiTextFreigeben(t);
  EXPECT_EQ(EdiTextbloecke(), vorher);
}

// The line limit is not the memory reserve: a file of more lines loads its
// first 65000 and is marked, with memory to spare. Its lines are the new
// text's own: a text still held while it loads does not shorten it.
TEST_F(EdiTextTest, TheTextIsFullAt65000Lines) {
  Schreib(Pfad("viele.txt"), std::string(65010 * 2, '\r'));
  EdiText& t = Text();
  ASSERT_TRUE(EdiDateiLesen(Pfad("viele.txt"), &t));
  EXPECT_EQ(EdiZeilenAnzahl(), kMaxZeilen);
  EXPECT_TRUE(t.unvollstaendig);
  EXPECT_FALSE(EdiZeilenFrei());
  EXPECT_GE(EdiFreierSpeicher(), EdiSpeicherReserve);

  Schreib(Pfad("zehn.txt"), std::string(9, '\r'));
  EdiText& zweiter = Text();
  ASSERT_TRUE(EdiDateiLesen(Pfad("zehn.txt"), &zweiter));
  EXPECT_EQ(Zeilen(zweiter).size(), 10u);
  EXPECT_FALSE(zweiter.unvollstaendig);
  // Exactly 65000 lines, the last without a line end, load completely.
  EdiTextFreigeben(t);
  Schreib(Pfad("genau.txt"), std::string(kMaxZeilen - 1, '\r'));
  ASSERT_TRUE(EdiDateiLesen(Pfad("genau.txt"), &t));
  EXPECT_EQ(Zeilen(t).size(), static_cast<size_t>(kMaxZeilen));
  EXPECT_FALSE(t.unvollstaendig);
}

TEST_F(EdiTextTest, AFailedWriteKeepsTextAndOldFileAndTellsWhy) {
  Schreib(Pfad("alt.txt"), "alt\r\n");
  EdiText& t = Text({"neu"});
  dos::SchreibfehlerAb(1);
  EXPECT_FALSE(EdiDateiSchreiben(Pfad("alt.txt"), t));
  EXPECT_EQ(Lies(Pfad("alt.txt")), "alt\r\n");
  EXPECT_EQ(Zeilen(t), std::vector<std::string>{"neu"});
  ASSERT_EQ(meldungen_.size(), 1u);
  EXPECT_NE(meldungen_[0].find(Pfad("alt.txt")), std::string::npos) << meldungen_[0];
  EXPECT_NE(meldungen_[0].find(": "), std::string::npos);
  EXPECT_EQ(arten_[0], meldeart::Fehler);
  // A folder that does not exist fails for real; nothing is left behind.
  EXPECT_FALSE(EdiDateiSchreiben(Pfad("fehlt/neu.txt"), t));
  EXPECT_EQ(meldungen_.size(), 2u);
  EXPECT_EQ(std::distance(fs::directory_iterator(ordner_), fs::directory_iterator{}), 1);
}

TEST_F(EdiTextTest, AFailedReadKeepsTheTextAndTellsWhy) {
  EdiText& t = Text({"bleibt"});
  EXPECT_FALSE(EdiDateiLesen(Pfad("gibtsnicht.txt"), &t));
  EXPECT_EQ(Zeilen(t), std::vector<std::string>{"bleibt"});
  ASSERT_EQ(meldungen_.size(), 1u);
  EXPECT_NE(meldungen_[0].find("gibtsnicht.txt"), std::string::npos);
  // A folder opens but cannot be read.
  EXPECT_FALSE(EdiDateiLesen(ordner_.string(), &t));
  EXPECT_EQ(meldungen_.size(), 2u);
  EXPECT_EQ(Zeilen(t), std::vector<std::string>{"bleibt"});
}

TEST_F(EdiTextTest, UntilTheProgramSetsItsOwnTheQuestionIsAskedOnRowOne) {
  EdiEinrichten();
  std::string gesehen;
  Tipper tipper;
  tipper.Text("x").Dann([&] { gesehen = bild::ZeilenText(1); }).Text("n").Text("J");
  EXPECT_FALSE(Edi().frage("Speichern? (J/N)"));
  EXPECT_EQ(gesehen.substr(0, 16), "Speichern? (J/N)");
  EXPECT_EQ(bild::ZeilenText(1), std::string(80, ' '));  // cleared again
  EXPECT_TRUE(Edi().frage("Noch einmal? (J/N)"));
}

struct SichernFall {
  const char* name;
  std::string gespeichert;
  std::string puffer;
  std::string danach;
  bool neu_angelegt;
};

TEST_F(EdiTextTest, StoringTheLineTrimsAndReplacesOnlyWhatDiffers) {
  const SichernFall faelle[] = {
      {"trailing blanks of the buffer go", "abc", "abc  ", "abc", false},
      {"stored blanks go when visited", "abc  ", "abc", "abc", true},
      {"a changed line", "abc", "abd", "abd", true},
      {"a longer line", "abc", "abcd", "abcd", true},
      {"blanks only", "", "   ", "", false},
      {"inner blanks stay", "a b", "a b ", "a b", false},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    EdiText t = TextAus({f.gespeichert});
    auto& z = Edi();
    z.aktuelle = t.erste;
    const uint8_t* vorher = t.erste->text;
    z.EdiZeilenpuffer = f.puffer;
    EdiZeileSichern();
    EXPECT_EQ(EdiZeilenText(t.erste), f.danach);
    EXPECT_EQ(t.erste->text != vorher, f.neu_angelegt);
    EdiTextFreigeben(t);
  }
}

TEST_F(EdiTextTest, ListOperationsKeepBothLinks) {
  EdiText& t = Text({"a", "c"});
  EdiZeile* z = t.erste;
  EdiZeileEinfuegen(z, EdiTextAnlegen("b"));
  EXPECT_EQ(EdiZeilenText(z), "b");
  EXPECT_EQ(Zeilen(t), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_TRUE(VerkettungStimmt(t));
  EdiZeileEntfernen(z);
  EXPECT_EQ(z, nullptr);
  EXPECT_EQ(Zeilen(t), (std::vector<std::string>{"a", "c"}));
  EXPECT_TRUE(VerkettungStimmt(t));
  EdiZeile* letzte = t.erste->naechste;
  EdiZeileEntfernen(letzte);
  EXPECT_EQ(t.erste->naechste, nullptr);
  EdiZeile* nichts = nullptr;
  EdiZeileEntfernen(nichts);  // nothing happens
  EdiZeile* allein = nullptr;
  EdiZeileEinfuegen(allein, EdiTextAnlegen("x"));
  EXPECT_EQ(allein->vorige, nullptr);
  EXPECT_EQ(allein->naechste, nullptr);
  EdiListeFreigeben(allein);
  EXPECT_EQ(allein, nullptr);
}

}  // namespace
}  // namespace editor
