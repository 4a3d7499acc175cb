/*
 * Checks frames, clipping at the screen edge and saved screens by drawing into the shared screen
 * and reading cells back. Each test resets that screen first, because it keeps what an earlier
 * test drew. Reihe turns a row into a string in which single and double lines look alike, so the
 * frame test also compares one raw corner byte.
 */
#include "platform/screen/zeichnen.h"

#include <string>
#include <utility>

#include <gtest/gtest.h>

namespace bild {
namespace {

// Rows of the screen as characters from column 1 to bis; code page 437 box
// glyphs become the letters below so a frame reads as a picture.
std::string Reihe(int zeile, int bis) {
  static constexpr std::pair<uint8_t, char> kBilder[] = {
      {0xDA, 'r'}, {0xC9, 'r'}, {0xBF, '7'}, {0xBB, '7'}, {0xC0, 'L'}, {0xC8, 'L'},
      {0xD9, 'J'}, {0xBC, 'J'}, {0xC4, '-'}, {0xCD, '-'}, {0xB3, '|'}, {0xBA, '|'}};
  std::string aus;
  for (int s = 1; s <= bis; ++s) {
    const uint8_t c = LiesZelle(s, zeile).zeichen;
    char zeichen = static_cast<char>(c);
    for (const auto& [glyphe, buchstabe] : kBilder) {
      if (glyphe == c) zeichen = buchstabe;
    }
    aus += zeichen;
  }
  return aus;
}

TEST(Zeichnen, FramesKeepTheirInsideAndShowTheirEnds) {
  struct Fall {
    const char* name;
    int breite, hoehe;
    bool doppelt;
    const char* reihen[3];
    uint8_t ecke;
  };
  const Fall faelle[] = {
      {"single", 4, 3, false, {"r--7", "|..|", "L--J"}, 0xDA},
      {"double", 4, 3, true, {"r--7", "|..|", "L--J"}, 0xC9},
      {"one row high", 4, 1, false, {"L--J", "....", "...."}, 0xC0},
      {"one column wide", 1, 3, false, {"7...", "|...", "J..."}, 0xBF},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    BildZuruecksetzen();
    Flaeche(1, 1, 4, 3, '.', 0x17);
    Rahmen(1, 1, f.breite, f.hoehe, f.doppelt, 0x1F);
    for (int z = 0; z < 3; ++z) EXPECT_EQ(Reihe(z + 1, 4), f.reihen[z]) << "row " << z + 1;
    // The raw byte tells single from double, and which corner was written last: 0xC0 is the bottom
    // left over the top left, 0xBF the top right.
    EXPECT_EQ(LiesZelle(1, 1), (Zelle{f.ecke, 0x1F}));
    EXPECT_EQ(LiesZelle(2, 2).attribut, 0x17) << "a cell the frame does not cross";
  }
}

TEST(Zeichnen, DrawingStopsAtTheScreenEdge) {
  BildZuruecksetzen();
  Flaeche(79, 24, 5, 5, '#', 0x70);
  // Right and bottom edges would fall on column 87 and row 32, so only the top and left lines
  // show.
  Rahmen(78, 23, 10, 10, false, 0x70);
  EXPECT_EQ(Reihe(23, 80).substr(77), "r--");
  EXPECT_EQ(Reihe(24, 80).substr(77), "|##");
  EXPECT_EQ(Reihe(25, 80).substr(77), "|##");
  // Columns 75 to 77 take "abc"; the substring compared below starts at column 74.
  SchreibeText(75, 1, "abcdefgh", 0x07, 77);
  EXPECT_EQ(Reihe(1, 80).substr(73), " abc   ");
}

TEST(Zeichnen, ASaveGivesBackCellsAndCursorOnly) {
  BildZuruecksetzen();
  SchreibeText(1, 1, "vorher", 0x1E);
  GeheZu(5, 6);
  SetzeCursorForm(CursorForm::Block);
  const Bildstand stand = BildSichern();
  Flaeche(1, 1, kSpalten, kZeilen, ' ', 0x40);
  GeheZu(1, 1);
  SetzeCursorForm(CursorForm::Aus);
  SetzeTextAttribut(0x4F);
  Glocke();
  // Counted after the bell, so a restore that also put back the count would fail.
  const int glocken = Bild().glocken;
  BildZurueck(stand);
  EXPECT_EQ(Reihe(1, 6), "vorher");
  EXPECT_EQ(LiesZelle(1, 1).attribut, 0x1E);
  EXPECT_EQ(LiesZelle(80, 25), Zelle{});
  EXPECT_EQ(WoSpalte(), 5);
  EXPECT_EQ(WoZeile(), 6);
  EXPECT_EQ(Bild().form, CursorForm::Block);
  EXPECT_EQ(Bild().text_attribut, 0x4F);
  EXPECT_EQ(Bild().glocken, glocken);
}

}  // namespace
}  // namespace bild
