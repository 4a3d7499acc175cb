/*
 * Replaces both speakers with recorders and checks what would be said, where the cursor goes and
 * how keys and letters are named. The fixture resets the speech state and the screen before each
 * of its tests, since both are shared. The naming tests run without it, as they touch neither.
 */
#include "platform/sprachfuehrung/sprachfuehrung.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/cp437/cp437.h"

namespace sprachfuehrung {
namespace {

class Sprachfuehrungstest : public ::testing::Test {
 protected:
  void SetUp() override {
    SprachfuehrungEinrichten();
    bild::BildZuruecksetzen();
    Sprachfuehrung().sprecher.zeile = [this](std::string_view t) { gesagt_.emplace_back(t); };
    Sprachfuehrung().sprecher.zeichen = [this](uint8_t c) {
      // The brackets mark a spoken character, so it cannot pass for a text said through the line
      // speaker.
      gesagt_.push_back({'<', char(c), '>'});
    };
  }
  // The speakers capture this fixture, so the shared state must drop them before it is destroyed.
  void TearDown() override { SprachfuehrungEinrichten(); }
  std::vector<std::string> gesagt_;
};

TEST_F(Sprachfuehrungstest, SaysNothingWhileTheModeIsOff) {
  Ort ort([] { return std::string("hier"); });
  Sage("men\x81");
  SageZeichen('a');
  SageOrt();
  Fokus(10, 5);
  EXPECT_TRUE(gesagt_.empty());
  EXPECT_EQ(bild::WoSpalte(), 1) << "the cursor stays where the screen put it";

  // Ort registers its answer whatever the mode, so the one created while it was off answers now.
  Sprachfuehrung().an = true;
  Sage("men\x81");
  SageZeichen('a');
  SageOrt();
  EXPECT_EQ(gesagt_, (std::vector<std::string>{"men\x81", "<a>", "hier"}));
  Sprachfuehrung().echo = false;
  EXPECT_FALSE(EchoAn());
  EXPECT_TRUE(An());
}

// Where the user is: the innermost screen answers, and when it goes the
// one around it again.
TEST_F(Sprachfuehrungstest, TheInnermostScreenSaysWhereTheUserIs) {
  Sprachfuehrung().an = true;
  Ort aussen([] { return std::string("editor"); });
  {
    // Its destructor at the end of the block removes this answer, which uncovers the editor's.
    Ort innen([] { return std::string("datei laden"); });
    SageOrt();
  }
  SageOrt();
  EXPECT_EQ(gesagt_, (std::vector<std::string>{"datei laden", "editor"}));
}

// The cursor goes onto the focus and is shown; the Fokusstand puts back
// place and shape.
TEST_F(Sprachfuehrungstest, TheCursorStandsOnTheFocusAndComesBack) {
  Sprachfuehrung().an = true;
  bild::GeheZu(3, 4);
  bild::SetzeCursorForm(bild::CursorForm::Aus);
  {
    // Must come before Fokus, because its constructor records column 3, row 4 and the hidden
    // shape.
    Fokusstand stand;
    Fokus(12, 7);
    EXPECT_EQ(bild::WoSpalte(), 12);
    EXPECT_EQ(bild::WoZeile(), 7);
    EXPECT_EQ(bild::Bild().form, bild::CursorForm::Unterstrich);
  }
  EXPECT_EQ(bild::WoSpalte(), 3);
  EXPECT_EQ(bild::WoZeile(), 4);
  EXPECT_EQ(bild::Bild().form, bild::CursorForm::Aus);
}

TEST(TastenName, KeysAsMenusShowThem) {
  struct Fall {
    const char* taste;
    const char* gesagt;
  };
  const Fall faelle[] = {
      {"F3", "ef 3"},         {"F10", "ef 10"},  {"Alt+X", "alt iks"},
      {"Alt+F1", "alt ef 1"}, {"Esc", "eskeip"}, {"Strg+Y", "schteuerung üpsilon"},
  };
  for (const Fall& f : faelle) {
    // The expected names are written in UTF-8, so they are converted before comparing.
    EXPECT_EQ(TastenName(f.taste), cp437::AusUtf8(f.gesagt)) << f.taste;
  }
}

TEST(Buchstabenname, LettersAsTheyAreCalled) {
  EXPECT_EQ(Buchstabenname('h'), "ha");
  EXPECT_EQ(Buchstabenname('H'), "ha");
  EXPECT_EQ(Buchstabenname('z'), "tset");
  EXPECT_EQ(Buchstabenname(0x8E), "\x84");  // Ä as ä
  EXPECT_EQ(Buchstabenname(0xE1), "es tset");
  EXPECT_EQ(Buchstabenname('1'), "");
  EXPECT_EQ(Buchstabenname(','), "");
}

}  // namespace
}  // namespace sprachfuehrung
