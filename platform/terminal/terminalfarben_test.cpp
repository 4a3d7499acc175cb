/*
 * Compares the colours, video attributes and characters chosen for a cell with values written out
 * here. The results depend on the arguments alone, so each table row is a complete case.
 */
#include "platform/terminal/terminalfarben.h"

#include <gtest/gtest.h>

namespace bild {
namespace {

// The PC colours in ANSI order: blue and red, cyan and brown trade places.
TEST(Terminalfarben, PcColoursInCursesOrder) {
  // The conversion swaps bits 0 and 2 and keeps bit 3: 1 becomes 4, and 14 (1110) becomes 11
  // (1011).
  const int erwartet[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(CursesFarbe(pc), erwartet[pc]) << "PC colour " << pc;
}

// Rows fill these by position; fields left out of erwartet stay -1 or false.
struct Fall {
  uint8_t attribut;
  int farben;
  bool monochrom;
  TerminalDarstellung erwartet;
};

TEST(Terminalfarben, AttributesOnEachKindOfTerminal) {
  // 0xC7 on 8 colours loses bit 7: background 12 becomes 4, which is curses colour 1. 0x88 in
  // monochrome loses bits 3 and 7, so both parts are 0 and the cell is invisible.
  const Fall faelle[] = {
      // 16 colours: exact, bit 7 is a bright background.
      {0x1F, 16, false, {15, 4}},
      {0x4E, 16, false, {11, 1}},
      {0x07, 16, false, {7, 0}},
      {0x70, 16, false, {0, 7}},
      {0xF1, 16, false, {4, 15}},
      // 8 colours: bright foreground in bold, background kept dark.
      {0x1F, 8, false, {7, 4, true}},
      {0x08, 8, false, {0, 0, true}},
      {0xC7, 8, false, {7, 1}},
      // Monochrome adapter, and a terminal without colours.
      {0x07, 16, true, {-1, -1}},
      {0x0F, 16, true, {-1, -1, true}},
      {0x70, 16, true, {-1, -1, false, false, true}},
      {0x01, 16, true, {-1, -1, false, true}},
      {0x09, 16, true, {-1, -1, true, true}},
      {0x00, 16, true, {-1, -1, false, false, false, true}},
      {0x88, 16, true, {-1, -1, false, false, false, true}},
      {0x1F, 16, true, {-1, -1, true}},
      {0x70, 0, false, {-1, -1, false, false, true}},
  };
  for (const Fall& f : faelle) {
    const TerminalDarstellung d = Darstellung(f.attribut, f.farben, f.monochrom);
    // The attribute is widened to int because a uint8_t would be streamed as a character.
    EXPECT_EQ(d, f.erwartet) << "attribute 0x" << std::hex << int{f.attribut} << std::dec << ", "
                             << f.farben << " colours, mono " << f.monochrom << ": got "
                             << d.vordergrund << "/" << d.hintergrund << " fett " << d.fett
                             << " unter " << d.unterstrichen << " invers " << d.invers
                             << " unsichtbar " << d.unsichtbar;
  }
}

TEST(Terminalfarben, GlyphsOfCodePage437) {
  const struct {
    uint8_t byte;
    char32_t glyphe;
  } faelle[] = {{0x00, U' '},      {0x01, U'\u263A'}, {0x41, U'A'},      {0x84, U'ä'},
                {0xC9, U'\u2554'}, {0xB0, U'\u2591'}, {0xDB, U'\u2588'}, {0xE1, U'ß'}};
  // Byte 0 becomes a blank before the code page lookup.
  for (const auto& f : faelle) EXPECT_EQ(Glyphe(f.byte), f.glyphe) << "byte " << int{f.byte};
}

}  // namespace
}  // namespace bild
