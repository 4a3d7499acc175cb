/*
 * Tests the block commands by playing typed keys into the running editor and comparing the text,
 * the cursor, the screen and the files written. The fixture gives a test its own directory and
 * collects the editor's messages; Lauf sets up a text, queues the keys, runs EdiBearbeiten and
 * keeps the resulting cursor for the checks. Tests that look at the screen between two keys, or
 * load their text from a file, drive the Tipper themselves. The last test calls EdiBlockKopie
 * directly under a memory budget.
 */
#include "editor/block.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "editor/schleife.h"
#include "editor/test_hilfe.h"
#include "platform/testing/ordnerdateien.h"

namespace editor {
namespace {

namespace fs = std::filesystem;
using Strs = std::vector<std::string>;

// Keys as the editor gets them.
const std::string K = "\x0B";
// Re, Li, Ru and Ho move the cursor right, left, down and up by one, as Ctrl-D, Ctrl-S, Ctrl-X and
// Ctrl-E.
const std::string Re = "\x04";
const std::string Li = "\x13";
const std::string Ru = "\x18";
const std::string Ho = "\x05";
// Ctrl-Q followed by S, which brings the cursor to column 1.
const std::string QS =
    "\x11"
    "S";
const std::string CR = "\r";
const std::string CtrlU = "\x15";
std::string Mal(const std::string& s, int n) {
  std::string r;
  for (int i = 0; i < n; ++i) r += s;
  return r;
}

// Block files go to a fresh directory of the test's own, the current one, so
// their names are short as a user types them.
class EdiBlockTest : public EditorTest, protected pruefung::EigenerOrdner {
 protected:
  // The messages go to meldungen_ instead of the screen, so a test can count them and look for a
  // file name in them.
  void SetUp() override {
    EditorTest::SetUp();
    OrdnerBetreten("talvorex_block");
    Edi().meldung = [this](std::string_view text, int) { meldungen_.emplace_back(text); };
  }
  void TearDown() override {
    OrdnerVerlassen();
    EditorTest::TearDown();
  }
  // Read in binary, so that CR LF and LF stay distinct. A file that is not there gives an empty
  // string, which fails a comparison with expected content.
  static std::string Lies(const std::string& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  void Lauf(const Strs& zeilen, int zeile, int spalte, const std::string& tasten) {
    text_ = &Text(zeilen);
    Tipper tipper;
    tipper.Text(tasten);
    zeile_ = zeile;
    spalte_ = spalte;
    fensterzeile_ = zeile;
    std::string name = "x";
    EdiBearbeiten(name, *text_, spalte_, fensterzeile_, zeile_);
    fertig_ = tipper.Fertig();
  }
  std::vector<std::string> meldungen_;
  EdiText* text_ = nullptr;
  int zeile_ = 1, spalte_ = 1, fensterzeile_ = 1;
  bool fertig_ = false;
};

// One run of Lauf: text, cursor and keys going in, and with the prefix e_ the text and cursor
// expected afterwards.
struct BlockFall {
  const char* name;
  Strs zeilen;
  int zeile, spalte;
  std::string tasten;
  Strs e_zeilen;
  int e_zeile, e_spalte;
};

TEST_F(EdiBlockTest, DeleteCopyMove) {
  const BlockFall faelle[] = {
      {"delete cdef", {"abcdefgh"}, 1, 3, K + "Y" + CR + Mal(Re, 4) + CR, {"abgh"}, 1, 3},
      {"delete line 2 column 5 to line 4 column 1",
       {"eins", "zweite", "dritte", "vierte", "fuenf"},
       2,
       5,
       K + "y" + CR + Ru + Ru + QS + CR,
       {"eins", "zweivierte", "fuenf"},
       2,
       5},
      {"end before start does nothing",
       {"abcdefgh"},
       1,
       5,
       K + "Y" + CR + Li + Li + CR,
       {"abcdefgh"},
       1,
       3},
      {"both marks at one place do nothing",
       {"abcdefgh"},
       1,
       5,
       K + "Y" + CR + CR,
       {"abcdefgh"},
       1,
       5},
      {"Ctrl-U cancels, the cursor stays moved",
       {"abcdefgh"},
       1,
       1,
       K + "Y" + CR + Re + Re + CtrlU,
       {"abcdefgh"},
       1,
       3},
      {"Ctrl-Y as the control code",
       {"abcdefgh"},
       1,
       1,
       K + "\x19" + CR + Re + CR,
       {"bcdefgh"},
       1,
       1},
      {"copy into another line",
       {"abc", "xyz"},
       1,
       1,
       K + "C" + CR + Re + Re + CR + Ru + Li + CR,
       {"abc", "xabyz"},
       2,
       2},
      {"copy over lines",
       {"abc", "def", "ghi"},
       1,
       2,
       K + "c" + CR + Ru + Ru + CR + Re + CR,
       {"abc", "def", "ghbc", "def", "gi"},
       3,
       3},
      {"copy into the block itself",
       {"abcd"},
       1,
       1,
       K + "C" + CR + Re + Re + CR + Li + CR,
       {"aabbcd"},
       1,
       2},
      {"copy past the end fills up",
       {"ab", "xy"},
       1,
       1,
       K + "C" + CR + Re + CR + Mal(Re, 4) + CR,
       {"ab   a", "xy"},
       1,
       6},
      {"moving three lines into themselves does nothing",
       {"1", "2x", "3", "4x", "5"},
       2,
       1,
       K + "V" + CR + Ru + Ru + Re + CR + Ho + CR,
       {"1", "2x", "3", "4x", "5"},
       3,
       2},
      {"moving three lines below themselves",
       {"a1", "b2", "c3", "d4", "e5", "f6"},
       2,
       1,
       K + "V" + CR + Ru + Ru + Re + Re + CR + Ru + Ru + QS + CR,
       {"a1", "", "e5", "b2", "c3", "d4f6"},
       4,
       1},
      {"moving lines up",
       {"a1", "b2", "c3", "d4"},
       3,
       2,
       K + "v" + CR + Ru + CR + Ho + Ho + CR,
       {"a1", "b3", "d2", "c4"},
       2,
       2},
      {"one line moved to a later column",
       {"abcdefgh"},
       1,
       2,
       K + "V" + CR + Re + Re + CR + Re + Re + Re + CR,
       {"adefbcgh"},
       1,
       5},
      {"one line moved to an earlier column",
       {"abcdefgh"},
       1,
       5,
       K + "V" + CR + Re + Re + CR + Mal(Li, 5) + CR,
       {"aefbcdgh"},
       1,
       2},
      {"target at the end mark leaves the line as it was",
       {"abcdefgh"},
       1,
       3,
       K + "V" + CR + Mal(Re, 4) + CR + CR,
       {"abcdefgh"},
       1,
       3},
      {"moving part of a line to another line",
       {"abcdef", "xy"},
       1,
       2,
       K + "V" + CR + Re + Re + CR + Ru + Li + Li + CR,
       {"adef", "xbcy"},
       2,
       2},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    // The cases share the editor's state, so it is set up afresh for each.
    EdiEinrichten();
    Lauf(f.zeilen, f.zeile, f.spalte, f.tasten);
    EXPECT_TRUE(fertig_);
    EXPECT_EQ(Zeilen(*text_), f.e_zeilen);
    // Equal text is not enough: delete, copy and move relink lines by hand, and a wrong link
    // backwards would not show in the list of texts.
    EXPECT_TRUE(VerkettungStimmt(*text_));
    EXPECT_EQ(zeile_, f.e_zeile);
    EXPECT_EQ(spalte_, f.e_spalte);
    // Window row i + 1 shows line i + 1 here, because Lauf starts with line and row equal and the
    // texts are short.
    for (size_t i = 0; i < f.e_zeilen.size(); ++i)
      EXPECT_EQ(Fensterreihe(static_cast<int>(i) + 1), f.e_zeilen[i]);
    EXPECT_EQ(Statusreihe().substr(0, 9), "   Zeile ");
    // Marking and moving clear these flags for a while; they must be set again after cancelled and
    // refused commands too.
    EXPECT_TRUE(Edi().EdiSuchenErlaubt);
    EXPECT_TRUE(Edi().EdiEinfuegeAnzeige);
  }
}

// The status row is read between the keys, while the editor waits at each of the three prompts.
// Ctrl-U at the last one gives the copy up although both block marks are set, so the text stays as
// it was.
TEST_F(EdiBlockTest, MarkPromptsOnTheStatusRow) {
  std::string anfang, ende, ziel;
  text_ = &Text({"abc", "def"});
  Tipper tipper;
  tipper.Text(K + "C")
      .Dann([&] { anfang = Statusreihe(); })
      .Text(CR)
      .Dann([&] { ende = Statusreihe(); })
      .Text(Re + CR)
      .Dann([&] { ziel = Statusreihe(); })
      .Text(CtrlU);
  std::string name = "x";
  EdiBearbeiten(name, *text_, spalte_, fensterzeile_, zeile_);
  EXPECT_EQ(anfang, "  Blockanfang <RETURN>");
  EXPECT_EQ(ende, "  Blockende <RETURN>");
  EXPECT_EQ(ziel, "  Neue Position <RETURN>");
  EXPECT_EQ(bild::LiesZelle(3, 4).attribut, 0x1E);
  EXPECT_EQ(Zeilen(*text_), (Strs{"abc", "def"}));
}

// Besides the letters, Enter leaves the editor after Ctrl-K, since its code is that of Ctrl-M;
// Down and End have to do so as well.
TEST_F(EdiBlockTest, LeaveKeys) {
  struct Fall {
    const char* name;
    std::vector<Tipper::Taste> tasten;
  };
  const Fall faelle[] = {
      {"D", {{'d'}}},
      {"X", {{'X'}}},
      {"S", {{Strg('S')}}},
      {"Q", {{'q'}}},
      {"M", {{'m'}}},
      {"Enter", {{'\r'}}},
      {"Down", {{tasten::scan::Runter, true}}},
      {"End", {{tasten::scan::Ende, true}}},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    // The case before left its "zz" unread; without the reset those keys would reach this one.
    tasten::TastaturZuruecksetzen();
    EdiEinrichten();
    EdiText& t = Text({"abc"});
    Tipper tipper;
    tipper.Code(Strg('K'));
    tipper.Tasten(f.tasten);
    tipper.Text("zz");
    std::string name = "x";
    int zeile = 1, spalte = 1, fensterzeile = 1;
    EdiBearbeiten(name, t, spalte, fensterzeile, zeile);
    EXPECT_FALSE(tipper.Fertig());  // the editor was left before zz
    EXPECT_EQ(Zeilen(t), Strs{"abc"});
  }
}

TEST_F(EdiBlockTest, WriteABlockAndReadItBackElsewhere) {
  const std::string datei = "b.txt";
  Lauf({"abcdefgh"}, 1, 3, K + "W" + CR + Mal(Re, 4) + CR + datei + CR);
  EXPECT_EQ(Lies(datei), "cdef");
  EXPECT_EQ(Zeilen(*text_), Strs{"abcdefgh"});

  const std::string mehr = "m.txt";
  Lauf({"eins", "zwei", "drei"}, 1, 3, K + "w" + CR + Ru + Ru + Re + CR + mehr + CR);
  EXPECT_EQ(Lies(mehr), "ns\r\nzwei\r\ndre");
  // Read back at the end of the last line, then into the middle of a line.
  Lauf({"xy", "12"}, 2, 3, K + "R" + mehr + CR + Ho + K + "r" + datei + CR);
  EXPECT_EQ(Zeilen(*text_), (Strs{"xycdef", "12ns", "zwei", "dre"}));
  EXPECT_TRUE(meldungen_.empty());
}

// Blocks keep the line limit: a copy over two lines into a full text rings
// and adds nothing; a block file of three lines read into a text one line
// short of full brings the lines that fit (two, which add one).
TEST_F(EdiBlockTest, BlocksKeepTheLineLimit) {
  // The count is compared with its value before the run, so earlier bells do not matter.
  const int glocken = bild::Bild().glocken;
  Lauf(Nummeriert(kMaxZeilen), 1, 1, K + "C" + CR + Ru + CR + Re + Re + CR);
  EXPECT_EQ(bild::Bild().glocken - glocken, 1);
  EXPECT_EQ(Zeilen(*text_), Nummeriert(kMaxZeilen));
  EdiTextFreigeben(*text_);

  {
    std::ofstream f("drei.txt", std::ios::binary);
    f << "a\r\nb\r\nc";
  }
  // One line is still free, so "a" and "b" are kept and "c" is dropped. "a" becomes the text
  // before the cursor, and "b" takes over the old "Zeile 1" behind it.
  Lauf(Nummeriert(kMaxZeilen - 1), 1, 1, K + "R" + "drei.txt" + CR);
  const Strs zeilen = Zeilen(*text_);
  ASSERT_EQ(zeilen.size(), static_cast<size_t>(kMaxZeilen));
  EXPECT_EQ(zeilen[0], "a");
  EXPECT_EQ(zeilen[1], "bZeile 1");
  EXPECT_EQ(zeilen[2], "Zeile 2");
}

TEST_F(EdiBlockTest, AMisspeltNameAsksAgainAndAnEmptyOneGivesUp) {
  {
    std::ofstream f("da.txt", std::ios::binary);
    f << "neu";
  }
  std::string zweite_frage;
  text_ = &Text({"ab"});
  Tipper tipper;
  // "dx.txt" does not exist, so the prompt comes again and "da.txt" is read in at column 1. The
  // second Ctrl-K R gets another unknown name and then a bare Enter, which ends the command
  // without a change.
  tipper.Text(K + "R" + "dx.txt" + CR)
      .Dann([&] { zweite_frage = bild::ZeilenText(1); })
      .Text("da.txt" + CR + K + "R" + "gibtsnicht" + CR + CR);
  std::string name = "x";
  EdiBearbeiten(name, *text_, spalte_, fensterzeile_, zeile_);
  EXPECT_EQ(zweite_frage.substr(0, 17), "Datei zum Lesen: ");
  // Column 18 is the first one behind the prompt; a leftover of "dx.txt" would stand there.
  EXPECT_EQ(zweite_frage.substr(17, 1), " ");  // the entry starts anew
  EXPECT_EQ(Zeilen(*text_), Strs{"neuab"});
  EXPECT_TRUE(tipper.Fertig());
}

TEST_F(EdiBlockTest, AFailedBlockWriteIsToldAndLosesNothing) {
  const std::string datei = "alt.txt";
  {
    std::ofstream f(datei, std::ios::binary);
    f << "alt";
  }
  // Makes the write of the block fail. The file has to keep its old content, and one message has
  // to name it.
  dos::SchreibfehlerAb(1);
  Lauf({"abcdefgh"}, 1, 1, K + "W" + CR + Re + CR + datei + CR);
  EXPECT_EQ(Lies(datei), "alt");
  ASSERT_EQ(meldungen_.size(), 1u);
  EXPECT_NE(meldungen_[0].find(datei), std::string::npos);
  EXPECT_EQ(Zeilen(*text_), Strs{"abcdefgh"});
}

TEST_F(EdiBlockTest, BlockFilesKeepTheTextsEncoding) {
  const std::string datei = "u.txt";
  {
    std::ofstream f("q.txt", std::ios::binary);
    // The literal is split because "e" is a hex digit and would be read as part of the escape
    // before it.
    f << "Gr\xC3\xBC\xC3\x9F"
         "e";
  }
  text_ = &Text();
  ASSERT_TRUE(EdiDateiLesen("q.txt", text_));
  // In the editor the characters are held in code page 437, where 81 is ü and E1 is ß.
  EXPECT_EQ(Zeilen(*text_), Strs{"Gr\x81\xE1"
                                 "e"});
  Tipper tipper;
  // The marks are columns 3 and 5, so the block is the two letters ü and ß; they must come out as
  // two UTF-8 bytes each, not as one code page 437 byte.
  tipper.Text(K + "W" + Re + Re + CR + Re + Re + CR + datei + CR);
  std::string name = "x";
  EdiBearbeiten(name, *text_, spalte_, fensterzeile_, zeile_);
  EXPECT_EQ(Lies(datei), "\xC3\xBC\xC3\x9F");
}

// Splitting, joining and the block commands move characters between lines;
// each keeps the bytes it had in the file ("„A“ b" and "c – d…" in a Linux
// UTF-8 file, shown as "A" b and c - d...).
TEST_F(EdiBlockTest, EditsKeepTheFileBytesOfTheCharactersTheyMove) {
  // The closing ellipsis is one character in the file but three dots on the screen, so the second
  // line is eight columns long and its end is column 9.
  const std::string datei =
      "\xE2\x80\x9E"
      "A\xE2\x80\x9C b\nc \xE2\x80\x93 d\xE2\x80\xA6";
  const std::string a = "\xE2\x80\x9E"
                        "A\xE2\x80\x9C",
                    b = " b", c = "c \xE2\x80\x93", d = " d\xE2\x80\xA6";
  {
    // In Windows-1252, 84 and 93 are the quotation marks and F6 and DF are ö and ß. Read into a
    // UTF-8 text they have to be saved as UTF-8.
    std::ofstream f("latin.txt", std::ios::binary);
    f << "\x84Gr\xF6\xDF"
         "e\x93";
  }
  struct Fall {
    const char* name;
    int zeile, spalte;
    std::string tasten;
    std::string gespeichert;
  };
  const Fall faelle[] = {
      {"a line split", 1, 4, CR, a + "\n" + b + "\n" + c + d},
      {"lines joined by Ctrl-G at the end", 1, 6, "\x07", a + b + c + d},
      {"lines joined by Backspace at the start", 2, 1, "\b", a + b + c + d},
      {"a block copied behind its end", 1, 1, K + "C" + CR + Ru + Mal(Re, 3) + CR + Mal(Re, 5) + CR,
       a + b + "\n" + c + d + a + b + "\n" + c},
      {"a block over two lines deleted", 1, 3, K + "Y" + CR + Ru + CR,
       "\xE2\x80\x9E"
       "A\xE2\x80\x93" +
           d},
      {"a block moved", 1, 1, K + "V" + CR + Mal(Re, 3) + CR + Ru + Mal(Re, 5) + CR,
       b + "\n" + c + d + a},
      {"a Latin-1 file read in", 2, 9, K + "R" + "latin.txt" + CR,
       a + b + "\n" + c + d +
           "\xE2\x80\x9EGr\xC3\xB6\xC3\x9F"
           "e\xE2\x80\x9C"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    {
      // Written anew for each case, because the case before saved its result under this name.
      std::ofstream o("t.txt", std::ios::binary);
      o << datei;
    }
    text_ = &Text();
    ASSERT_TRUE(EdiDateiLesen("t.txt", text_));
    // The screen form has plain quotes, a hyphen and dots; saving that form would lose the
    // original bytes, which is what the comparison after the save would catch.
    ASSERT_EQ(Zeilen(*text_), (Strs{"\"A\" b", "c - d..."}));
    Tipper tipper;
    tipper.Text(f.tasten);
    zeile_ = fensterzeile_ = f.zeile;
    spalte_ = f.spalte;
    std::string name = "t.txt";
    EdiBearbeiten(name, *text_, spalte_, fensterzeile_, zeile_);
    ASSERT_TRUE(EdiDateiSchreiben("t.txt", *text_));
    EXPECT_EQ(Lies("t.txt"), f.gespeichert);
  }
  // A block written keeps the bytes and the line ends of the text.
  text_ = &Text();
  {
    std::ofstream o("t.txt", std::ios::binary);
    o << datei;
  }
  ASSERT_TRUE(EdiDateiLesen("t.txt", text_));
  zeile_ = fensterzeile_ = spalte_ = 1;
  Tipper tipper;
  tipper.Text(K + "W" + Mal(Re, 2) + CR + Ru + Mal(Re, 6) + CR + "block.txt" + CR);
  std::string name = "t.txt";
  EdiBearbeiten(name, *text_, spalte_, fensterzeile_, zeile_);
  EXPECT_EQ(Lies("block.txt"), "\xE2\x80\x9C b\nc \xE2\x80\x93 d\xE2\x80\xA6");
}

TEST_F(EdiBlockTest, OnlyTheFirst40CharactersOfAFileNameCount) {
  // The entry runs past row 1 into the row below.
  const std::string zaehlt(40, 'n');
  // 110 characters are typed, below the limit of the entry, so none is refused and the cut to 40
  // alone decides the name.
  Lauf({"abcdefgh"}, 1, 1, K + "W" + CR + Re + CR + zaehlt + std::string(70, 'n') + CR);
  EXPECT_EQ(Lies(zaehlt), "a");
}

TEST_F(EdiBlockTest, ACopyLeavesOutMiddleLinesAtTheMemoryReserve) {
  const uint64_t zeile = sizeof(EdiZeile) + 8;  // "Zeile N"
  Budget(10 * zeile + EdiSpeicherReserve + zeile + 8);
  EdiText& t = Text(Nummeriert(10));
  EdiZeile* z1 = t.erste;
  EdiZeile* z9 = z1;
  for (int i = 1; i < 9; ++i) z9 = z9->naechste;
  // The end mark at column 8 lies behind the seven characters of "Zeile 9", so that line is copied
  // whole, although the reserve has been reached.
  EdiZeile* kopie = EdiBlockKopie({z1, 1, 1, 1}, {z9, 8, 9, 9});
  // The bare list is wrapped in a text so that Zeilen can read it and EdiTextFreigeben can release
  // it.
  EdiText k;
  k.erste = kopie;
  EXPECT_EQ(Zeilen(k), (Strs{"Zeile 1", "Zeile 2", "Zeile 9"}));
  EdiTextFreigeben(k);
}

}  // namespace
}  // namespace editor
