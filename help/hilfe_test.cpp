/*
 * Drives the help module with files built in a temporary folder, read through the real file code
 * and shown on a headless screen. The fixture replaces the message box and the warning tone by
 * recorders and sets a virtual clock and a memory budget. Window tests first queue keys, clicks
 * and checks in Kopflos and then call HlpThema or HlpIndex, which work through that script until
 * it closes the window. Broken files come from a good one with changed bytes or are put together
 * bit by bit with Bits and RohDatei.
 */
#include "help/hilfe.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "help/datenbank.h"
#include "help/fenster.h"
#include "platform/cp437/cp437.h"
#include "platform/dos/dos.h"
#include "platform/keyboard/tastatur.h"
#include "platform/screen/bildschirm.h"
#include "platform/sprachfuehrung/sprachfuehrung.h"
#include "platform/spur/spur.h"
#include "platform/testing/kopflos.h"
#include "tools/hilfebau/hilfebau.h"

namespace hilfe {
namespace {

namespace fs = std::filesystem;
using kopflos::TextBei;
using tasten::scan::BildHoch;
using tasten::scan::BildRunter;

// The default start bit 8 lets the codes begin at the most significant bit of the topic's first
// byte.
hilfebau::Thema Thema(std::string name, std::vector<std::string> zeilen, int startbit = 8) {
  hilfebau::Thema t;
  t.name = std::move(name);
  t.zeilen = std::move(zeilen);
  t.startbit = startbit;
  return t;
}

// Expected texts are written in UTF-8 here, while screen, messages and help files hold code page
// 437; comparing needs this conversion first.
std::string Cp437(std::string_view utf8) { return cp437::AusUtf8(utf8); }

// Overwrites two bytes, low byte first, as the file format stores its words. The string must
// already reach past pos + 1; nothing is appended.
void SetzeWort(std::string* s, size_t pos, uint16_t wert) {
  (*s)[pos] = static_cast<char>(wert & 0xFF);
  (*s)[pos + 1] = static_cast<char>(wert >> 8);
}

// A bit string written most significant bit first, for hand-made files.
class Bits {
 public:
  Bits& Folge(std::string_view nullen_einsen) {
    // Any character other than '1' counts as a 0 bit, so a blank in the pattern would add a bit
    // and not act as a separator.
    for (char c : nullen_einsen) Bit(c == '1');
    return *this;
  }
  Bits& Byte(uint8_t wert) {
    for (int i = 7; i >= 0; --i) Bit(((wert >> i) & 1) != 0);
    return *this;
  }
  // The unused low bits of the last byte are 0. mindestens pads with zero bytes up to a size the
  // reader expects, but never shortens.
  std::string Bytes(size_t mindestens = 0) const {
    std::string aus = bytes_;
    if (aus.size() < mindestens) aus.resize(mindestens, '\0');
    return aus;
  }

 private:
  void Bit(bool b) {
    // A new byte is appended just before its first bit is written, so back() is the byte being
    // filled. Bit number 10, for example, lands in the second byte as 0x80 >> 2 = 0x20.
    if (n_ % 8 == 0) bytes_.push_back(0);
    if (b) bytes_.back() = static_cast<char>(bytes_.back() | (0x80 >> (n_ % 8)));
    ++n_;
  }
  std::string bytes_;
  size_t n_ = 0;
};

// The tree of the hand-made files: a = 00, b = 01, CR = 10, c = 11.
std::string KleinerBaum() {
  // Preorder: 1 root, 1 its left inner node, 0 and 'a', 0 and 'b', then 1 the right inner node, 0
  // and CR, 0 and 'c'. The 7 node bits and 4 * 8 value bits make 39 bits or 5 bytes; the format
  // reads 10 * 4 / 8 + 1 = 6, so one zero byte is added.
  return Bits()
      .Folge("110")
      .Byte('a')
      .Folge("0")
      .Byte('b')
      .Folge("10")
      .Byte('\r')
      .Folge("0")
      .Byte('c')
      .Bytes((10 * 4) / 8 + 1);
}

// A database with one topic "T" of hand-made code bits.
std::string RohDatei(const std::string& baum, uint16_t blaetter, const std::string& daten,
                     uint16_t zaehler, uint8_t startbit = 8, uint16_t puffer = 0) {
  // Starting from zero bytes leaves the banner and the fields that are not read at 0. A buffer
  // size of 0 is allowed too, since at least 320 bytes are allocated.
  std::string f(hilfe::kHlpKopfGroesse, '\0');
  SetzeWort(&f, 80, kHlpVersion);
  SetzeWort(&f, 82, kHlpSignatur);
  SetzeWort(&f, 84, 4);
  SetzeWort(&f, 88, 1);
  SetzeWort(&f, 90, puffer);
  SetzeWort(&f, 92, blaetter);
  std::string eintrag(12, '\0');
  SetzeWort(&eintrag, 0, HlpSchluessel("T"));
  SetzeWort(&eintrag, 2, HlpCrc16("T"));
  // The codes follow header, the single entry and the tree: with the 6-byte small tree that is 105
  // + 12 + 6 = 123. A tree of another length moves the offset along.
  const uint32_t offset = static_cast<uint32_t>(f.size() + 12 + baum.size());
  for (int i = 0; i < 4; ++i) eintrag[4 + i] = static_cast<char>((offset >> (8 * i)) & 0xFF);
  // This word serves twice, as the number of bytes read and as the start of the stop counter, so a
  // test that raises the counter must supply the bytes as well.
  SetzeWort(&eintrag, 8, zaehler);
  eintrag[10] = static_cast<char>(startbit);
  return f + eintrag + baum + daten;
}

// Line 1 "a" in the high half of byte 0, line 2 "bbbbbb" from there into
// byte 2, line 3 "c" in byte 2: 3 bytes, whose lines count 1 + 3 + 1.
std::string DreiZeilen() {
  return Bits().Folge("0010").Folge("01010101010110").Folge("1110").Bytes();
}

struct Gemeldet {
  std::string text;
  int art;
  // Lets EXPECT_EQ compare text and kind in one step.
  bool operator==(const Gemeldet&) const = default;
};

// gtest prints a failed comparison through this operator; the text is turned back into UTF-8 so
// that umlauts and arrows stay readable.
std::ostream& operator<<(std::ostream& os, const Gemeldet& m) {
  return os << "{\"" << cp437::NachUtf8(m.text) << "\", " << m.art << "}";
}

// Gives each test its own folder as current directory, recorders for messages and tones, and the
// help file name TEST. Derived fixtures must call this SetUp first, because Hlp and Schreibe need
// the folder.
class HilfeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Process number and test name keep runs side by side out of each other's folders.
    ordner_ = fs::temp_directory_path() /
              ("hilfe_test_" + std::to_string(::getpid()) + "_" + info->name());
    fs::create_directories(ordner_);
    alt_ = fs::current_path();
    fs::current_path(ordner_);
    // Comes before HlpDateiname because it forgets the file names; the message and tone routines
    // would survive it.
    HlpEinrichten();
    SetzeMeldung([this](std::string_view text, int art) {
      meldungen_.push_back({std::string(text), art});
    });
    SetzeWarnton([this] { ++toene_; });
    bild::BildZuruecksetzen();
    tasten::TastaturZuruecksetzen();
    // With the virtual clock, time passes only as a test or the program advances it, so double
    // clicks and key repeats give the same result on a slow machine.
    dos::VirtuelleUhr(true);
    // 16 MiB is ample for the files built here. Tests of failing allocation lower the budget
    // themselves.
    dos::SetzeSpeicherBudget(16ull * 1024 * 1024);
    HlpDateiname("TEST");
  }

  void TearDown() override {
    // The recorders hold this, and HlpEinrichten keeps the routines it finds, so they have to be
    // taken out by hand before the fixture object goes.
    SetzeMeldung({});
    SetzeWarnton({});
    // Closes a database left open by HlpThema, so that its file is no longer in use when the
    // folder is removed.
    HlpEinrichten();
    dos::VirtuelleUhr(false);
    // The process must leave the folder before deleting it, as some systems refuse to remove a
    // current directory.
    fs::current_path(alt_);
    fs::remove_all(ordner_);
  }

  void Schreibe(const std::string& name, const std::string& inhalt) {
    // Binary mode keeps CR, LF and code bytes as given. The temporary stream is closed at the end
    // of the statement, so the file is complete when the caller opens it; an older file of that
    // name is replaced.
    std::ofstream(ordner_ / name, std::ios::binary) << inhalt;
  }
  void Hlp(const std::vector<hilfebau::Thema>& themen, int tabweite = 4) {
    Schreibe("TEST.HLP", hilfebau::HlpSchreiben(themen, tabweite));
  }
  std::string Pfad(const std::string& name) const { return (ordner_ / name).string(); }

  // Opens TEST.HLP and decodes topic name; the status of the first step that failed.
  HlpStatus Lies(const std::string& name, HlpText* text) {
    // Works on a database of its own instead of the module state, so decoding can be checked
    // without window, message or tone.
    HlpDatenbank db;
    HlpStatus s = HlpOeffnen(Pfad("TEST.HLP"), &db);
    if (s != HlpStatus::Ok) return s;
    const int nummer = HlpSuchen(db, name);
    // An unknown topic has no status of its own here and comes back as Lesefehler too.
    if (nummer == 0) return HlpStatus::Lesefehler;
    s = HlpLesen(db, nummer, text);
    HlpSchliessen(&db);
    return s;
  }

  std::string Lesefehler() const {
    return "Lesefehler in der Hilfe-Datenbank aufgetreten.\rName: " + Pfad("TEST.HLP");
  }

  fs::path ordner_, alt_;
  std::vector<Gemeldet> meldungen_;
  int toene_ = 0;
};

TEST(HlpCrc16, PruefwerteDerArcPruefsumme) {
  // 0xBB3D is the usual check value of CRC-16/ARC for these nine digits. The empty text gives the
  // start value 0, as no final XOR follows.
  EXPECT_EQ(HlpCrc16("123456789"), 0xBB3D);
  EXPECT_EQ(HlpCrc16("A"), 0x30C0);
  EXPECT_EQ(HlpCrc16(""), 0);
}

TEST(HlpGross, WieGrossSchriftMitUmlauten) {
  EXPECT_EQ(HlpGross("h.about"), "H.ABOUT");
  // ä, ö and ü are raised, ß has no capital in the code page and stays.
  EXPECT_EQ(HlpGross(Cp437("m.ä.öüß")), Cp437("M.Ä.ÖÜß"));
  // The length goes into the high byte, the first character into the low one: 3 * 256 + 77 = 845.
  EXPECT_EQ(HlpSchluessel("M.D"), 3 * 256 + 'M');
}

TEST(HlpZeileAufloesen, EscapesTabsUndSchnitt) {
  // A raw line of the full 79 characters. A TAB of 4 blanks would make it 83, so the cut to 80
  // leaves just one of them.
  const std::string lang79(79, 'x');
  // Width 0 makes a TAB vanish. Three TABs of 40 would give 120 blanks, of which 80 remain, so the
  // cut acts on the expanded line and not on the raw one.
  const struct {
    std::string zeile;
    int tabweite;
    std::string gezeigt;
  } faelle[] = {
      {"a\\\\b", 4, "a\\b"},
      {"\\x41", 4, "A"},
      {"x\\x41y\\x42z", 4, "xAyBz"},
      {"\t|", 4, "    |"},
      {"a\tb", 0, "ab"},
      // The first doubled backslash is reduced before the first \x is looked for.
      {"\\\\x41", 4, "A"},
      // Without a \x a single pass reduces only the first pair.
      {"\\\\ und \\\\", 4, "\\ und \\\\"},
      // A character made by \x can start the next escape.
      {"\\x5Cx42", 4, "B"},
      // Lower-case or missing digits are no escape; the backslash is dropped.
      {"\\x4", 4, "x4"},
      {"\\x4a", 4, "x4a"},
      {lang79 + "\t", 4, lang79 + " "},
      {"\t\t\t", 40, std::string(80, ' ')},
  };
  for (const auto& f : faelle) {
    EXPECT_EQ(HlpZeileAufloesen(f.zeile, f.tabweite), f.gezeigt) << f.zeile;
  }
}

TEST_F(HilfeTest, ThemaInKleinschriftFindetGrossGespeichertes) {
  // The name goes in and is asked for in lower case; it is found because key and CRC are formed
  // from the upper-cased name on both sides.
  Hlp({Thema("h.about", {"Hallo"})});
  kopflos::Kopflos k;
  std::string gesehen;
  // The script has to be complete before HlpThema is called, since that returns only when the
  // window closes. Dann looks at the screen while the window waits for its next key, and 27 is
  // Esc.
  k.Dann([&] { gesehen = TextBei(8, 5, 5); }).Taste(27);
  HlpThema("h.about");
  EXPECT_EQ(gesehen, "Hallo");
  EXPECT_EQ(toene_, 0);
  EXPECT_TRUE(k.Fertig());
}

TEST_F(HilfeTest, GleicherSchluesselUndCrcDerFruehereGewinnt) {
  // Two names of one length and first character whose CRCs agree.
  std::map<uint16_t, std::string> gesehen;
  std::string erster, zweiter;
  // Two bytes cannot collide (the CRC maps 16 bits one to one), three can.
  for (char a = 'A'; a <= 'Z' && zweiter.empty(); ++a) {
    for (char b = 'A'; b <= 'Z' && zweiter.empty(); ++b) {
      for (char c = 'A'; c <= 'Z' && zweiter.empty(); ++c) {
        const std::string name = std::string("X") + a + b + c;
        // emplace keeps the entry already there, so when neu is false it->second is the earlier
        // name with the same CRC.
        auto [it, neu] = gesehen.emplace(HlpCrc16(name), name);
        if (!neu) {
          erster = it->second;
          zweiter = name;
        }
      }
    }
  }
  ASSERT_FALSE(zweiter.empty());
  // Both names begin with X and have 4 characters, hence equal keys 4 * 256 + 'X' and equal CRCs.
  // The unrelated topic in front makes sure that a match is found, not simply entry 1 taken.
  Hlp({Thema("anderes", {"nein"}), Thema(erster, {"erste"}), Thema(zweiter, {"zweite"})});
  HlpText text;
  ASSERT_EQ(Lies(zweiter, &text), HlpStatus::Ok);
  EXPECT_EQ(text.seiten[0].zeilen, std::vector<std::string>{"erste"});
}

TEST_F(HilfeTest, StoppzaehlerZaehltJedeZeileIhreBytes) {
  const struct {
    uint16_t zaehler;
    HlpStatus status;
    std::vector<std::string> zeilen;
  } faelle[] = {
      // The lines share bytes 0 and 2, so 3 bytes run out within line 2,
      // which is still shown whole; line 3 is not reached.
      {3, HlpStatus::Ok, {"a", "bbbbbb"}},
      {4, HlpStatus::Ok, {"a", "bbbbbb"}},
      {5, HlpStatus::Ok, {"a", "bbbbbb", "c"}},
      // Line 2 needs bytes that were never read.
      {2, HlpStatus::Lesefehler, {}},
      {1, HlpStatus::Ok, {"a"}},
      {0, HlpStatus::Ok, {}},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.zaehler);
    // The codes fill only 3 bytes. Two more are appended because a counter of 5 also asks for 5
    // bytes from the file, which would otherwise end too early.
    Schreibe("TEST.HLP",
             RohDatei(KleinerBaum(), 4, DreiZeilen() + std::string(2, '\0'), f.zaehler));
    HlpText text;
    ASSERT_EQ(Lies("T", &text), f.status);
    if (f.status == HlpStatus::Ok) {
      // at(0) holds for counter 0 as well: a decoded topic has at least one page, here one without
      // lines.
      EXPECT_EQ(text.seiten.at(0).zeilen, f.zeilen);
    }
  }
}

TEST_F(HilfeTest, StartbitWaehltDasErsteBit) {
  for (int startbit = 1; startbit <= 8; ++startbit) {
    SCOPED_TRACE(startbit);
    // The second topic gets the mirrored start bit, 1 with 8, 2 with 7 and so on, so each file
    // also holds two topics that start at different bits.
    Hlp({Thema("EINS", {":nTitel", "erste Zeile", ":p", "zweite Seite"}, startbit),
         Thema("ZWEI", {"noch ein Thema"}, 9 - startbit)});
    HlpText text;
    ASSERT_EQ(Lies("eins", &text), HlpStatus::Ok);
    ASSERT_EQ(text.seiten.size(), 2u);
    EXPECT_EQ(text.seiten[0].titel, " Titel ");
    EXPECT_EQ(text.seiten[0].zeilen, std::vector<std::string>{"erste Zeile"});
    EXPECT_EQ(text.seiten[1].zeilen, std::vector<std::string>{"zweite Seite"});
    ASSERT_EQ(Lies("zwei", &text), HlpStatus::Ok);
    EXPECT_EQ(text.seiten[0].zeilen, std::vector<std::string>{"noch ein Thema"});
  }
}

TEST_F(HilfeTest, ZeilenartenEscapesUndTabweiteAusDerDatei) {
  // The two comments, ":i" and ":x" must leave no row behind, while the empty line counts as a
  // text line. The 85 letters are cut to the raw width of 79.
  Hlp({Thema("ARTEN",
             {"; Kommentar", ". auch Kommentar", ":nErste", ":i Indextext", ":x egal", "a\\\\b",
              "\\x41", "\tT", "", std::string(85, 'L'), ":p", ":n Zweite", "z"})},
      4);
  HlpText text;
  ASSERT_EQ(Lies("ARTEN", &text), HlpStatus::Ok);
  ASSERT_EQ(text.seiten.size(), 2u);
  EXPECT_EQ(text.seiten[0].titel, " Erste ");
  EXPECT_EQ(text.seiten[0].zeilen,
            (std::vector<std::string>{"a\\b", "A", "    T", "", std::string(79, 'L')}));
  // A blank after ":n" belongs to the title and adds to the one put on each side, hence two in
  // front.
  EXPECT_EQ(text.seiten[1].titel, "  Zweite ");
}

TEST_F(HilfeTest, UeberZwoelfSeitenUndFuenfzehnZeilenWirdAbgeschnitten) {
  std::vector<std::string> zeilen;
  for (int s = 1; s <= 13; ++s) {
    if (s > 1) zeilen.push_back(":p");
    zeilen.push_back(":nS" + std::to_string(s));
    // Each line carries its page and number, so the last line kept can be recognised: 12.15 proves
    // that 12.16 was dropped.
    for (int z = 1; z <= 16; ++z) zeilen.push_back(std::to_string(s) + "." + std::to_string(z));
  }
  Hlp({Thema("VIEL", zeilen)});
  HlpText text;
  ASSERT_EQ(Lies("VIEL", &text), HlpStatus::Ok);
  ASSERT_EQ(text.seiten.size(), 12u);
  for (const auto& seite : text.seiten) EXPECT_EQ(seite.zeilen.size(), 15u);
  EXPECT_EQ(text.seiten[11].titel, " S12 ");
  EXPECT_EQ(text.seiten[11].zeilen.back(), "12.15");
}

TEST_F(HilfeTest, NachDer192stenTextzeileEndetDasDekodieren) {
  std::vector<std::string> zeilen;
  for (int s = 1; s <= 12; ++s) {
    if (s > 1) zeilen.push_back(":p");
    // 11 pages of 15 lines are 165, and 27 more on page 12 make 192. Page 12 keeps only 15 of its
    // lines, but the dropped ones count towards the limit as well.
    for (int z = 1; z <= (s < 12 ? 15 : 27); ++z) zeilen.push_back("z");
  }
  zeilen.push_back(":nZu spaet");  // after text line 192
  Hlp({Thema("LANG", zeilen)});
  HlpText text;
  ASSERT_EQ(Lies("LANG", &text), HlpStatus::Ok);
  ASSERT_EQ(text.seiten.size(), 12u);
  // A title line read after the limit would have named page 12; the empty title shows that
  // decoding had stopped.
  EXPECT_EQ(text.seiten[11].titel, "");
}

// ---- The help window ------------------------------------------------------

class HilfefensterTest : public HilfeTest {
 protected:
  // Adds a topic of two pages, long then short, for turning and leftovers, and one of a single
  // page for the ends of the list.
  void SetUp() override {
    HilfeTest::SetUp();
    Hlp({Thema("ZWEI", {":nErste Seite", "Zeile eins", "Zeile zwei", "Zeile drei", ":p", ":nZweite",
                        "nur eine"}),
         Thema("EINE", {"allein"})});
  }
  // Row 5 of the help window: the first line of the page shown.
  static std::string ErsteZeile() { return kopflos::TextBei(8, 5, 10); }
};

TEST_F(HilfefensterTest, AufbauSeitenwechselUndSchliessen) {
  // The text runs from column 1 to 8 and so lies partly under the window, whose left edge is
  // column 4. The cells are copied after it is written and must match at the end.
  bild::SchreibeText(1, 10, "darunter", 0x17);
  const auto vorher = bild::Bild().zellen;
  kopflos::Kopflos k;
  k.Dann([] {
     EXPECT_EQ(TextBei(4, 3, 1), "╔");
     EXPECT_EQ(TextBei(77, 23, 1), "╝");
     EXPECT_EQ(TextBei(6, 4, 2), "┌─");
     EXPECT_EQ(TextBei(75, 20, 1), "┘");
     EXPECT_EQ(TextBei(7, 22, 56), "Bild↓=Nächste   Bild↑=Vorherige   <─┘=Eingabe   F1=Hilfe");
     // " Erste Seite " is 13 long: (78 - 13) div 2 = 32.
     EXPECT_EQ(TextBei(30, 4, 17), "── Erste Seite ──");
     EXPECT_EQ(TextBei(8, 5, 10), "Zeile eins");
     EXPECT_EQ(TextBei(8, 7, 10), "Zeile drei");
     EXPECT_EQ(bild::LiesZelle(8, 5).attribut, kFensterFarbe);
   })
      .Erweitert(BildRunter)
      .Dann([] {
        EXPECT_EQ(TextBei(8, 4, 66).find("Erste"), std::string::npos);
        // " Zweite " starts at column (78 - 8) / 2 = 35, so column 34 shows the line again where
        // the longer first title stood.
        EXPECT_EQ(TextBei(34, 4, 10), "─ Zweite ─");
        EXPECT_EQ(TextBei(8, 5, 10), "nur eine  ");
        // Page 2 has one line; rows 6 to 19 must be blank over the 66 columns, although page 1 had
        // text down to row 7.
        EXPECT_EQ(TextBei(8, 6, 66), std::string(66, ' '));
        EXPECT_EQ(TextBei(8, 19, 66), std::string(66, ' '));
      })
      .Taste('v')
      .Dann([] { EXPECT_EQ(ErsteZeile(), "Zeile eins"); })
      .Taste(13);
  HlpThema("ZWEI");
  EXPECT_TRUE(k.Fertig());
  EXPECT_EQ(toene_, 0);
  EXPECT_TRUE(bild::Bild().zellen == vorher);
}

TEST_F(HilfefensterTest, TastenZumBlaettern) {
  // The topic opens on its first page of two: a key for the next page shows page 2 silently, a key
  // for the previous page stays and sounds a tone, and so does an unknown key.
  const struct {
    const char* was;
    bool erweitert;
    uint8_t code;
    std::string erste_zeile;
    int toene;
  } faelle[] = {
      {"N", false, 'N', "nur eine  ", 0},
      {"n", false, 'n', "nur eine  ", 0},
      {"Alt+N", true, 49, "nur eine  ", 0},
      {"Bild runter", true, BildRunter, "nur eine  ", 0},
      {"V", false, 'V', "Zeile eins", 1},
      {"Alt+V", true, 47, "Zeile eins", 1},
      {"Bild hoch", true, BildHoch, "Zeile eins", 1},
      {"x", false, 'x', "Zeile eins", 1},
      {"F2", true, tasten::scan::F2, "Zeile eins", 1},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.was);
    // The counter belongs to the fixture and would otherwise add up over the cases.
    toene_ = 0;
    kopflos::Kopflos k;
    std::string gesehen;
    if (f.erweitert) {
      k.Erweitert(f.code);
    } else {
      k.Taste(f.code);
    }
    k.Dann([&] { gesehen = ErsteZeile(); }).Taste(27);
    HlpThema("ZWEI");
    EXPECT_EQ(gesehen, f.erste_zeile);
    EXPECT_EQ(toene_, f.toene);
    EXPECT_TRUE(k.Fertig());
  }
}

TEST_F(HilfefensterTest, EineSeiteNUndBildRunterGebenDenWarnton) {
  kopflos::Kopflos k;
  // A single page is the first and the last at once, so both keys forward and the one back each
  // sound a tone: three in all.
  k.Taste('N').Erweitert(BildRunter).Erweitert(BildHoch).Taste(27);
  HlpThema("EINE");
  EXPECT_EQ(toene_, 3);
  EXPECT_TRUE(k.Fertig());
}

TEST_F(HilfefensterTest, FeinsZeigtDieTastenhilfe) {
  kopflos::Kopflos k;
  // The recorder takes the message without opening a box, so the following Esc reaches the help
  // window itself and closes it.
  k.Erweitert(tasten::scan::F1).Taste(27);
  HlpThema("EINE");
  ASSERT_EQ(meldungen_.size(), 1u);
  EXPECT_EQ(meldungen_[0],
            (Gemeldet{Cp437("Verwenden Sie folgende Tasten im Hilfefenster:\r\r"
                            "Bild↑  vorige Seite ansehen\rBild↓  nächste Seite ansehen\r\r"
                            "<─┘    Hilfe beenden"),
                      0}));
}

TEST_F(HilfefensterTest, MausAufDerKnopfzeile) {
  using tasten::MausArt;
  using tasten::MausTaste;
  kopflos::Kopflos k;
  // The buttons cover columns 7 to 19, 23 to 37, 41 to 51 and 55 to 62 of row 22. Column 37 is the
  // last of the second button, so its tone comes from being on page 1, and the second tone from
  // column 3.
  k.Klick(10, 22)
      .Dann([] { EXPECT_EQ(ErsteZeile(), "nur eine  "); })
      .Klick(30, 22)
      .Dann([] { EXPECT_EQ(ErsteZeile(), "Zeile eins"); })
      .Klick(37, 22)  // at the first page
      .Klick(58, 22)  // F1 box
      .Klick(3, 22)   // beside the buttons
      .Klick(10, 21)  // another row: nothing
      .Klick(10, 22, MausTaste::Rechts)
      .Dann([] { EXPECT_EQ(ErsteZeile(), "Zeile eins"); })
      .Maus(MausArt::Gedrueckt, MausTaste::Links, 45, 22)
      .Dann([&] { EXPECT_EQ(TextBei(41, 22, 11), "<─┘=Eingabe"); })  // open until released
      .Maus(MausArt::Losgelassen, MausTaste::Links, 45, 22);
  HlpThema("ZWEI");
  EXPECT_TRUE(k.Fertig());
  // 0 means that nothing went on asking for input after the script was used up.
  EXPECT_EQ(tasten::LeerGelesen(), 0);
  EXPECT_EQ(toene_, 2);
  EXPECT_EQ(meldungen_.size(), 1u);
}

TEST_F(HilfefensterTest, UnbekanntesThemaZeigtHNotfound) {
  // Replaces the file written by SetUp. That works without naming it again because nothing has
  // located or opened it yet.
  Hlp({Thema("EINE", {"allein"}), Thema("H.NOTFOUND", {"nicht da"})});
  kopflos::Kopflos k;
  std::string gesehen;
  k.Dann([&] { gesehen = TextBei(8, 5, 8); }).Taste(27);
  HlpThema("gibtsnicht");
  EXPECT_EQ(gesehen, "nicht da");
  EXPECT_EQ(toene_, 1);
}

TEST_F(HilfefensterTest, OhneHNotfoundZweiToeneUndKeinFenster) {
  const auto vorher = bild::Bild().zellen;
  HlpThema("gibtsnicht");
  // One tone for the topic and one for the missing H.NOTFOUND. The database itself opened well, so
  // there is no message.
  EXPECT_EQ(toene_, 2);
  EXPECT_EQ(tasten::LeerGelesen(), 0);
  EXPECT_TRUE(bild::Bild().zellen == vorher);
  EXPECT_TRUE(meldungen_.empty());
}

TEST_F(HilfefensterTest, OhneToolkitEigenerWarntonUndEigeneMeldung) {
  // Empty functions bring back the module's own tone and box in place of the recorders.
  SetzeWarnton({});
  SetzeMeldung({});
  std::string spur;
  spur::Mitschneiden(&spur);
  HlpThema("gibtsnicht");
  // Recording stops before the next part, and before the string it writes to goes out of scope.
  spur::Mitschneiden(nullptr);
  EXPECT_EQ(spur, "tone 1000 200\ntone 1000 200\n");

  // The new name closes the open database and leads to a file that does not exist, which brings up
  // the module's own message box.
  HlpDateiname("FEHLT");
  const auto vorher = bild::Bild().zellen;
  kopflos::Kopflos k;
  bool gezeigt = false;
  k.Dann([&] {
     // All 25 rows are searched because the place of the box is not what is tested.
     for (int z = 1; z <= 25; ++z) {
       if (kopflos::ZeileUtf8(z).find("Die Hilfedatei FEHLT.HLP wurde nicht gefunden.") !=
           std::string::npos) {
         gezeigt = true;
       }
     }
   }).Taste(13);
  HlpThema("EINE");
  EXPECT_TRUE(gezeigt);
  EXPECT_TRUE(k.Fertig());
  EXPECT_TRUE(bild::Bild().zellen == vorher);
}

// ---- Locating, opening and bad files -------------------------------------

TEST_F(HilfeTest, NichtGefundenBleibtBisZumNaechstenDateinamen) {
  HlpThema("X");
  ASSERT_EQ(meldungen_.size(), 1u);
  EXPECT_EQ(meldungen_[0], (Gemeldet{"Die Hilfedatei TEST.HLP wurde nicht gefunden.", 1}));
  // The file exists from here on, but the failed search still counts, so the second request
  // reports it missing again. Only a new HlpDateiname, even with the same name, makes the module
  // look once more.
  Hlp({Thema("X", {"da"})});
  HlpThema("X");
  EXPECT_EQ(meldungen_.size(), 2u);
  HlpDateiname("TESTNAMELANG");  // kept to 8 characters: TESTNAME.HLP
  HlpThema("X");
  EXPECT_EQ(meldungen_.back().text, "Die Hilfedatei TESTNAME.HLP wurde nicht gefunden.");
  HlpDateiname("TEST");
  kopflos::Kopflos k;
  k.Taste(27);
  HlpThema("X");
  EXPECT_EQ(meldungen_.size(), 3u);
  EXPECT_TRUE(k.Fertig());
}

TEST_F(HilfeTest, FehlenderSpeicherUndNeuerVersuch) {
  Hlp({Thema("X", {"da"})});
  // 100 bytes do not hold the database's buffers. The failure leaves it closed, and so the next
  // request, with a larger budget, tries again without a new file name.
  dos::SetzeSpeicherBudget(100);
  HlpThema("X");
  ASSERT_EQ(meldungen_.size(), 1u);
  EXPECT_EQ(meldungen_[0],
            (Gemeldet{Cp437("Benötigter Speicher kann nicht angefordert werden."), 2}));
  dos::SetzeSpeicherBudget(1 << 20);
  kopflos::Kopflos k;
  k.Taste(27);
  HlpThema("X");
  EXPECT_EQ(meldungen_.size(), 1u);
  EXPECT_TRUE(k.Fertig());
  EXPECT_LT(dos::FreierSpeicher(), 1u << 20);  // the open database keeps its buffers
}

TEST_F(HilfeTest, SchlechteDateienGebenIhreMeldung) {
  // X is the second topic, so damage to its entry meets a lookup that has to pass over a sound
  // entry first.
  const std::string gut = hilfebau::HlpSchreiben(
      {Thema("A", {"eins", "zwei"}), Thema("X", {":nT", "drei", ":p", "vier"})}, 4);
  const size_t n = 2;
  // The leaf count is read from the good file, because it depends on the characters used; the
  // length of the tree, 10L/8+1, follows from it.
  const uint16_t blaetter = static_cast<uint16_t>(uint8_t(gut[92]) | uint8_t(gut[93]) << 8);
  const size_t baum = 105 + 12 * n;
  // Entry 2 starts at 117. Its offset is at +4 to +7, so 0x10 at +6 adds 0x100000, far past the
  // end; the byte count is at +8 and the start bit at +10.
  const size_t eintrag_x = 105 + 12;
  auto Geaendert = [&](auto aendern) {
    std::string f = gut;
    aendern(f);
    return f;
  };
  const std::string version = "Falsche Versionsnummer der .HLP-Datei.";
  const std::string keine = "Datei ist keine Hilfe-Datenbank.";
  const std::string lesefehler = Lesefehler();
  const struct {
    const char* was;
    std::string datei;
    std::string meldung;
  } faelle[] = {
      {"falsche Version", Geaendert([](std::string& f) { SetzeWort(&f, 80, 0x0101); }), version},
      {"falsche Signatur", Geaendert([](std::string& f) { SetzeWort(&f, 82, 0x4B52); }), keine},
      {"beides falsch", Geaendert([](std::string& f) {
         // With both words wrong the signature decides: the message is that of a foreign file, not
         // that of another version.
         SetzeWort(&f, 80, 1);
         SetzeWort(&f, 82, 1);
       }),
       keine},
      {"leer", "", lesefehler},
      {"Kopf abgeschnitten", gut.substr(0, 90), lesefehler},
      {"Themen abgeschnitten", gut.substr(0, 105 + 12 * n - 5), lesefehler},
      {"Baum abgeschnitten", gut.substr(0, baum + 2), lesefehler},
      {"Text abgeschnitten", gut.substr(0, gut.size() - 2), lesefehler},
      {"Baum mit mehr Knoten als Platz", Geaendert([](std::string& f) { SetzeWort(&f, 92, 2); }),
       lesefehler},
      {"Baum nur Innenknoten", Geaendert([&](std::string& f) {
         // Only 1 bits describe inner nodes without end, and the builder has to stop when they
         // exceed the 2L - 1 nodes of its array.
         for (size_t i = baum; i < baum + (10 * blaetter) / 8 + 1; ++i) f[i] = '\xFF';
       }),
       lesefehler},
      {"Wurzel ist ein Blatt", Geaendert([&](std::string& f) { f[baum] = 0; }), lesefehler},
      {"keine Blaetter", Geaendert([](std::string& f) { SetzeWort(&f, 92, 0); }), lesefehler},
      {"Offset hinter dem Ende", Geaendert([&](std::string& f) { f[eintrag_x + 6] = 0x10; }),
       lesefehler},
      {"Bytezahl groesser als der Puffer", Geaendert([&](std::string& f) {
         // The extra 70000 bytes make sure that the read would not fail at the end of the file, so
         // the error must come from comparing the count with the buffer.
         SetzeWort(&f, eintrag_x + 8, 0xFFFF);
         f.append(70000, '\x55');  // the file would have the bytes
       }),
       lesefehler},
      {"Startbit 0", Geaendert([&](std::string& f) { f[eintrag_x + 10] = 0; }), lesefehler},
      {"Startbit 9", Geaendert([&](std::string& f) { f[eintrag_x + 10] = 9; }), lesefehler},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.was);
    meldungen_.clear();
    Schreibe("TEST.HLP", f.datei);
    // Closes the database and forgets the path, so each case locates and opens the file just
    // written. The recorders stay in place.
    HlpEinrichten();
    HlpDateiname("TEST");
    HlpThema("X");
    ASSERT_EQ(meldungen_.size(), 1u);
    EXPECT_EQ(meldungen_[0], (Gemeldet{f.meldung, 1}));
    EXPECT_EQ(tasten::LeerGelesen(), 0);  // no window waited for keys
  }
}

TEST_F(HilfeTest, KodesOhneZeilenendeLaufenNichtUeberDenPuffer) {
  // "b" again and again, never a CR: the codes run out of the bytes read.
  Schreibe("TEST.HLP", RohDatei(KleinerBaum(), 4, std::string(400, '\x55'), 400, 8, 400));
  // 0x55 is 01 four times, so 400 bytes give 1600 characters without a CR. Buffer size and byte
  // count are both 400, so the reading succeeds and the error has to come from the decoder.
  HlpThema("T");
  ASSERT_EQ(meldungen_.size(), 1u);
  EXPECT_EQ(meldungen_[0], (Gemeldet{Lesefehler(), 1}));
}

TEST_F(HilfeTest, VerstuemmelteDateienStuerzenNicht) {
  const std::string gut = hilfebau::HlpSchreiben(
      {Thema("A", {":nTitel", "eins", "zwei"}), Thema("B", {"drei", ":p", "\\x41\t"})}, 4);
  // Whether a damaged file opens or decodes does not matter here; only when decoding reports Ok
  // must the result keep to 1 to 12 pages.
  auto Alles = [&](const std::string& f) {
    Schreibe("TEST.HLP", f);
    HlpDatenbank db;
    if (HlpOeffnen(Pfad("TEST.HLP"), &db) != HlpStatus::Ok) return;
    // Counting starts at 1 because entry 0 is a placeholder.
    for (int i = 1; i < static_cast<int>(db.eintraege.size()); ++i) {
      HlpText text;
      if (HlpLesen(db, i, &text) == HlpStatus::Ok) {
        EXPECT_LE(text.seiten.size(), 12u);
        EXPECT_GE(text.seiten.size(), 1u);
      }
    }
    HlpSchliessen(&db);
  };
  // Cuts the file at each possible length, from empty to one byte short.
  for (size_t laenge = 0; laenge < gut.size(); ++laenge) Alles(gut.substr(0, laenge));
  // The first 80 bytes are the banner, which is not read, so changing them would prove nothing.
  // Each later byte is set in turn to all zeros, all ones and a mixed pattern.
  for (size_t i = 80; i < gut.size(); ++i) {
    for (uint8_t wert : {uint8_t{0}, uint8_t{0xFF}, uint8_t{0x5A}}) {
      std::string f = gut;
      f[i] = static_cast<char>(wert);
      Alles(f);
    }
  }
}

// ---- The help index -------------------------------------------------------

TEST(HlpIndexZerlegen, FormDerIndexDatei) {
  // The count is a string of its own with an explicit length: its zero byte would end a plain
  // literal, and the hex escape would take a following "A" as another digit. A count of 3 asks for
  // 6 lines, so two lines are too few.
  const struct {
    const char* was;
    std::string daten;
    IdxStatus status;
    size_t eintraege;
  } faelle[] = {
      {"zwei Eintraege", std::string("\x02\x00", 2) + "A\r\nText A\r\nB\r\nText B\r\n",
       IdxStatus::Ok, 2},
      {"leer", std::string("\x00\x00", 2), IdxStatus::Ok, 0},
      {"Leerzeile am Ende", std::string("\x01\x00", 2) + "A\r\nText\r\n\r\n", IdxStatus::Rest, 0},
      {"Rest nach null Eintraegen", std::string("\x00\x00", 2) + "A", IdxStatus::Rest, 0},
      {"letzte Zeile ohne CR", std::string("\x01\x00", 2) + "A\r\nText", IdxStatus::OhneCr, 0},
      {"CR ohne LF", std::string("\x01\x00", 2) + "A\rText\r\n", IdxStatus::OhneCr, 0},
      {"zu wenige Zeilen", std::string("\x03\x00", 2) + "A\r\nText\r\n", IdxStatus::OhneCr, 0},
      {"Zeile mit 255 Zeichen",
       std::string("\x01\x00", 2) + "A\r\n" + std::string(255, 't') + "\r\n", IdxStatus::OhneCr, 0},
      {"ein Byte", "\x01", IdxStatus::Lesefehler, 0},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.was);
    std::vector<HlpIndexEintrag> e;
    EXPECT_EQ(HlpIndexZerlegen(f.daten, &e), f.status);
    // After a failure the list must be empty, even when some lines had been read well.
    EXPECT_EQ(e.size(), f.eintraege);
  }
}

// Twenty entries are more than the 8 rows of the list, so scrolling and both arrows can be tested.
// DLGINDEX is the topic the index shows for F1.
class HilfeindexTest : public HilfeTest {
 protected:
  void SetUp() override {
    HilfeTest::SetUp();
    std::vector<hilfebau::Thema> themen{Thema("DLGINDEX", {"Hilfe zum Index"})};
    std::vector<hilfebau::IndexEintrag> index;
    for (int i = 1; i <= 20; ++i) {
      // Number, topic name, entry text and topic text belong together, so the help text on screen
      // tells which entry was opened.
      const std::string name = "T" + std::to_string(i);
      themen.push_back(Thema(name, {"Text von " + name}));
      index.push_back({name, "Eintrag " + std::to_string(i)});
    }
    Hlp(themen);
    Schreibe("TEST.IDX", hilfebau::IdxSchreiben(index));
  }
  // The entry under the bar, or "" when the bar is not on screen.
  static std::string Balken() {
    // The bar is found by its colour in column 12, one to the left of the text. Only rows 10 to 17
    // belong to the list.
    for (int z = 10; z <= 17; ++z) {
      if (bild::LiesZelle(12, z).attribut == kBalkenFarbe) {
        const std::string t = TextBei(13, z, 11);
        // Strips the trailing blanks. For a row of blanks find_last_not_of gives npos, and npos +
        // 1 is 0, which leaves an empty string.
        return t.substr(0, t.find_last_not_of(' ') + 1);
      }
    }
    return "";
  }
  static std::string Hilfetext() { return TextBei(8, 5, 12); }
};

TEST_F(HilfeindexTest, AufbauTastenUndRueckkehr) {
  const auto vorher = bild::Bild().zellen;
  kopflos::Kopflos k;
  k.Dann([] {
     EXPECT_EQ(TextBei(11, 7, 1), "╔");
     EXPECT_EQ(TextBei(25, 7, 28), " Index der Hilfsbildschirme ");
     EXPECT_EQ(TextBei(14, 19, 36), "<─┘=Eingabe   Esc=Abbruch   F1=Hilfe");
     EXPECT_EQ(TextBei(13, 10, 9), "Eintrag 1");
     EXPECT_EQ(TextBei(13, 17, 9), "Eintrag 8");
     EXPECT_EQ(Balken(), "Eintrag 1");
     EXPECT_EQ(TextBei(61, 9, 3), "  ↓");
     EXPECT_EQ(bild::LiesZelle(65, 10).attribut, kBalkenFarbe);
     EXPECT_EQ(bild::LiesZelle(66, 10).attribut, kFensterFarbe);
   })
      .Erweitert(tasten::scan::Hoch)  // first entry: tone
      .Erweitert(tasten::scan::Runter)
      .Dann([] { EXPECT_EQ(Balken(), "Eintrag 2"); });
  // Seven steps from entry 2 lead to entry 9. The list has 8 rows, so it scrolls by one and begins
  // with entry 2; now there is more in both directions and both arrows show.
  for (int i = 0; i < 7; ++i) k.Erweitert(tasten::scan::Runter);
  k.Dann([] {
     EXPECT_EQ(Balken(), "Eintrag 9");
     EXPECT_EQ(TextBei(13, 10, 9), "Eintrag 2");
     EXPECT_EQ(TextBei(61, 9, 3), "↑ ↓");
   })
      .Taste(13)
      .Dann([] { EXPECT_EQ(Hilfetext(), "Text von T9 "); })
      .Taste(27)
      .Dann([] { EXPECT_EQ(Balken(), "Eintrag 9"); })
      .Erweitert(tasten::scan::F1)
      .Dann([] { EXPECT_EQ(Hilfetext(), "Hilfe zum In"); })
      .Taste(27)
      .Taste('x')  // tone
      .Taste(27);
  HlpIndex();
  EXPECT_TRUE(k.Fertig());
  // One tone for the step up at the first entry and one for the unknown key.
  EXPECT_EQ(toene_, 2);
  EXPECT_TRUE(bild::Bild().zellen == vorher);
}

// The self-voicing mode: a page is read out when it opens and on every turn,
// title first, and Ctrl+Alt+W says which page it is; the index says its
// title and the entry under the bar. The cursor stands at the page's first
// line or on the bar, and comes back when the window closes.
class HilfeAnsageTest : public HilfeindexTest {
 protected:
  void SetUp() override {
    HilfeindexTest::SetUp();
    // Replaces the help file only; the index file with its twenty entries stays from the base
    // fixture, so T1 and T2 can still be chosen there.
    Hlp({Thema("ZWEI", {":nErste Seite", "Zeile eins", "Zeile zwei", ":p", ":nZweite", "nur eine"}),
         Thema("T1", {"Text von T1"}), Thema("T2", {"Text von T2"})});
    sprachfuehrung::SprachfuehrungEinrichten();
    auto& sf = sprachfuehrung::Sprachfuehrung();
    sf.an = true;
    // Collects each spoken text in order instead of giving it to a speaker.
    sf.sprecher.zeile = [this](std::string_view t) { gesagt_.emplace_back(t); };
    tasten::SetzeProgrammtasten([](tasten::Programmtaste) { sprachfuehrung::SageOrt(); });
  }
  void TearDown() override {
    // Key handler and speaker routine are taken out before the base class tears down, because the
    // latter writes into this fixture's gesagt_.
    tasten::SetzeProgrammtasten(nullptr);
    sprachfuehrung::SprachfuehrungEinrichten();
    HilfeindexTest::TearDown();
  }
  std::vector<std::string> gesagt_;
};

TEST_F(HilfeAnsageTest, PagesAreReadAndTheIndexSaysTheEntryUnderTheBar) {
  // A place that neither window uses, so that finding the cursor there again shows it was
  // restored.
  bild::GeheZu(3, 3);
  int spalte = 0, zeile = 0;
  kopflos::Kopflos k;
  k.Dann([&] {
     spalte = bild::WoSpalte();
     zeile = bild::WoZeile();
   })
      .Erweitert(BildRunter)
      .Programm(tasten::Programmtaste::Ort)
      .Taste(13);
  HlpThema("ZWEI");
  // The last text answers the Ctrl+Alt+W key on page 2. Its two blanks are the one after the full
  // stop and the one the title brings along.
  EXPECT_EQ(gesagt_,
            (std::vector<std::string>{" Erste Seite ", "Zeile eins", "Zeile zwei", " Zweite ",
                                      "nur eine", "hilfe, seite 2 von 2.  Zweite "}));
  EXPECT_EQ(spalte, 8);
  EXPECT_EQ(zeile, 5);
  EXPECT_EQ(bild::WoSpalte(), 3) << "the cursor is back";

  gesagt_.clear();
  kopflos::Kopflos ki;
  ki.Erweitert(tasten::scan::Runter)
      .Dann([&] { zeile = bild::WoZeile(); })
      .Taste(13)
      .Taste(27)
      .Taste(27);
  HlpIndex();
  // "Eintrag 2" comes twice: when the bar moves to it and again when the help window closes and
  // the index is back in front.
  EXPECT_EQ(gesagt_, (std::vector<std::string>{"index der hilfs bildschirme", "Eintrag 1",
                                               "Eintrag 2", "Text von T2", "Eintrag 2"}));
  // Entry 1 is on row 10, so the bar on entry 2 puts the cursor on row 11.
  EXPECT_EQ(zeile, 11);
}

TEST_F(HilfeindexTest, AmEndeDerListeWarnton) {
  kopflos::Kopflos k;
  // 19 steps lead from entry 1 to entry 20; the twentieth finds no further entry and sounds the
  // one tone.
  for (int i = 0; i < 20; ++i) k.Erweitert(tasten::scan::Runter);
  k.Dann([] {
     EXPECT_EQ(Balken(), "Eintrag 20");
     EXPECT_EQ(TextBei(61, 9, 3), "↑  ");
   }).Taste(27);
  HlpIndex();
  EXPECT_EQ(toene_, 1);
}

TEST_F(HilfeindexTest, MausKlickDoppelklickUndKnoepfe) {
  // Returns a step for the script that moves the virtual clock on, so the time between two clicks
  // is exact.
  auto Warte = [](uint32_t ms) { return [ms] { dos::VorstellenUm(ms); }; };
  kopflos::Kopflos k;
  // Row 12 is the third row of the list. The button line starts at column 14, so its texts cover
  // 14 to 24, 28 to 38 and 42 to 49; column 26 lies in a gap.
  k.Klick(30, 12)
      .Dann([] { EXPECT_EQ(Balken(), "Eintrag 3"); })
      .Dann(Warte(500))
      .Klick(30, 12)  // too late for a double click
      .Dann([] { EXPECT_EQ(Balken(), "Eintrag 3"); })
      .Dann(Warte(100))
      .Klick(30, 12)
      .Dann([] { EXPECT_EQ(Hilfetext(), "Text von T3 "); })
      .Taste(27)
      .Klick(11, 12)  // the frame beside the list: nothing
      .Klick(20, 19)  // "<─┘=Eingabe"
      .Dann([] { EXPECT_EQ(Hilfetext(), "Text von T3 "); })
      .Taste(27)
      .Klick(45, 19)  // "F1=Hilfe"
      .Dann([] { EXPECT_EQ(Hilfetext(), "Hilfe zum In"); })
      .Taste(27)
      .Klick(26, 19)  // between buttons: nothing
      .Klick(40, 9)   // arrow row, no arrow: nothing
      .Klick(5, 5)    // outside: tone
      .Maus(tasten::MausArt::Gedrueckt, tasten::MausTaste::Links, 30, 19);  // "Esc=Abbruch"
  HlpIndex();
  EXPECT_TRUE(k.Fertig());
  EXPECT_EQ(tasten::LeerGelesen(), 0);
  EXPECT_EQ(toene_, 1);
}

// A front end whose clock runs only while the program waits: each scripted
// mouse event arrives at its virtual time.
class Uhrwerk : public bild::Frontend {
 public:
  // Puts itself in as the front end and remembers the one before; the destructor restores it, so
  // the object must live as long as the window call it serves.
  Uhrwerk() : vorher_(bild::AktivesFrontend()) { bild::SetzeFrontend(this); }
  ~Uhrwerk() override { bild::SetzeFrontend(vorher_); }
  void Um(uint64_t ms, tasten::MausEreignis e) { plan_.push_back({ms, e}); }
  void Dann(std::function<void()> f) { danach_ = std::move(f); }
  bool Pumpe(int warte_ms) override {
    if (plan_.empty()) {
      // The function is taken out of danach_ before it is called, so it runs once even if Pumpe is
      // entered again. Returning false tells the caller that no more input will come.
      if (danach_) std::exchange(danach_, nullptr)();
      return false;
    }
    const uint64_t jetzt = dos::Millisekunden();
    if (plan_.front().ms > jetzt) {
      // Goes forward by the time the caller would wait, but not beyond the next event, so no event
      // arrives later than planned.
      dos::VorstellenUm(
          static_cast<uint32_t>(std::min<uint64_t>(warte_ms, plan_.front().ms - jetzt)));
    }
    // The next event is fed only after the previous one has been taken, so press and release are
    // seen one by one.
    if (plan_.front().ms <= dos::Millisekunden() && tasten::MausLeer()) {
      tasten::MausEinspeisen(plan_.front().e);
      plan_.erase(plan_.begin());
    }
    return true;
  }

 private:
  struct Geplant {
    uint64_t ms;
    tasten::MausEreignis e;
  };
  std::vector<Geplant> plan_;
  std::function<void()> danach_;
  bild::Frontend* vorher_;
};

TEST_F(HilfeindexTest, PfeilWiederholtSolangeGedrueckt) {
  using tasten::MausArt;
  using tasten::MausTaste;
  // A tick is about 55 ms, so 1000 ms hold 18. The press moves to entry 2, and ticks 6 to 18 add
  // 13 steps: entry 15.
  const struct {
    uint64_t gehalten_ms;
    std::string balken;
  } faelle[] = {
      // One step at once; the first repeat comes after 6 ticks (330 ms).
      {300, "Eintrag 2"},
      {340, "Eintrag 3"},
      // Then one every tick: ticks 6 to 18 have passed after 1000 ms.
      {1000, "Eintrag 15"},
      // The list ends at entry 20.
      {5000, "Eintrag 20"},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.gehalten_ms);
    // Sets the clock anew for each case, since the planned times count from 0.
    dos::VirtuelleUhr(true);
    Uhrwerk uhr;
    // Column 63 of row 9 holds the down arrow; the one for up is at column 61.
    uhr.Um(0, {MausArt::Gedrueckt, MausTaste::Links, 63, 9});
    uhr.Um(f.gehalten_ms, {MausArt::Losgelassen, MausTaste::Links, 63, 9});
    std::string balken;
    // Reads the bar while the index is still open, as its screen is gone after HlpIndex returns.
    uhr.Dann([&] { balken = Balken(); });
    HlpIndex();
    EXPECT_EQ(balken, f.balken);
  }
}

TEST_F(HilfeindexTest, MeldungenZurIndexdatei) {
  // The two conversion messages differ only in the CR after "Konvertieren", which tells surplus
  // data from a line without its end. The length 10 is 2 count bytes, "T1", CR, LF and "eins".
  const struct {
    const char* was;
    std::string datei;
    Gemeldet meldung;
  } faelle[] = {
      {"Leerzeile am Ende",
       hilfebau::IdxSchreiben({{"T1", "eins"}}) + "\r\n",
       {"Fehler beim Konvertieren\rdes Hilfe-Index.", 1}},
      {"ohne CR",
       std::string("\x01\x00T1\r\neins", 10),
       {"Fehler beim Konvertieren des Hilfe-Index.", 1}},
      {"zu kurz", "\x01", {"Datei TEST.IDX\rkonnte nicht gelesen werden.", 1}},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.was);
    meldungen_.clear();
    Schreibe("TEST.IDX", f.datei);
    HlpIndex();
    ASSERT_EQ(meldungen_.size(), 1u);
    EXPECT_EQ(meldungen_[0], f.meldung);
  }
  fs::remove(ordner_ / "TEST.IDX");
  // The path found earlier would still be in use; only after forgetting and naming the file again
  // does the module notice that it is gone.
  HlpEinrichten();
  HlpDateiname("TEST");
  meldungen_.clear();
  HlpIndex();
  ASSERT_EQ(meldungen_.size(), 1u);
  EXPECT_EQ(meldungen_[0], (Gemeldet{"Die Hilfedatei TEST.IDX wurde nicht gefunden.", 1}));
}

TEST_F(HilfeindexTest, OhneSpeicherFuerDasFenster) {
  // Enough for the file and its lines, not for the window's saved cells.
  dos::SetzeSpeicherBudget(2 * fs::file_size(ordner_ / "TEST.IDX") + 100);
  HlpIndex();
  ASSERT_EQ(meldungen_.size(), 1u);
  EXPECT_EQ(meldungen_[0], (Gemeldet{"Fenster kann nicht eingerichtet werden.", 1}));
  // With 10 bytes not even the index file fits, so the general memory message of kind 2 comes
  // instead of the one about the window.
  dos::SetzeSpeicherBudget(10);
  meldungen_.clear();
  HlpIndex();
  ASSERT_EQ(meldungen_.size(), 1u);
  EXPECT_EQ(meldungen_[0].art, 2);
}

}  // namespace
}  // namespace hilfe
