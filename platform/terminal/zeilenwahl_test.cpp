/*
 * Checks which screen row is dropped on a 24-row terminal and how the rows below it shift. The
 * helpers paint cells straight into a Bildschirm, and each table case builds its own, so cases
 * share no state. The expected rows follow the search order: 23, 22, 2, 3, then 21 up to 4, and
 * 24, 1, 25 last.
 */
#include "platform/terminal/zeilenwahl.h"

#include <functional>
#include <string_view>

#include <gtest/gtest.h>

namespace bild {
namespace {

// Rows and columns count from 1 and bis is included: row 2, column 1 is index (2 - 1) * 80 + 0 =
// 80. Nothing checks the range.
void Fuelle(Bildschirm& b, int zeile, uint8_t zeichen, uint8_t attribut, int von = 1,
            int bis = kSpalten) {
  for (int s = von; s <= bis; ++s)
    b.zellen[static_cast<size_t>((zeile - 1) * kSpalten + s - 1)] = {zeichen, attribut};
}

// Takes one cell per byte, so text must be in code page bytes, not UTF-8; past column 80 it would
// run on into the next row.
void Text(Bildschirm& b, int zeile, int spalte, std::string_view text, uint8_t attribut) {
  for (char c : text) Fuelle(b, zeile, static_cast<uint8_t>(c), attribut, spalte, spalte), ++spalte;
}

// The main screen as start-up draws it: bar, background, legend, status.
Bildschirm Hauptbild() {
  Bildschirm b;
  b.form = CursorForm::Aus;
  Fuelle(b, 1, ' ', 0x70);
  Text(b, 1, 3, "Datei  Edit  Ausgabe", 0x70);
  // Row 24 is overwritten by the legend next, which leaves 2 to 23 as pure background.
  for (int z = 2; z <= 24; ++z) Fuelle(b, z, 0xB2, 0x71);
  Fuelle(b, 24, ' ', 0x30);
  Text(b, 24, 1, "Wiedergabe->F4-Wort", 0x30);
  Fuelle(b, 25, ' ', 0x30);
  Text(b, 25, 2, "Alt oder F10 = Men\x81", 0x30);
  return b;
}

// The editor's screen: status row 4, text rows 5 to 21, the cursor shown.
Bildschirm Editorbild() {
  Bildschirm b = Hauptbild();
  Fuelle(b, 4, ' ', 0x07);
  Text(b, 4, 4, "Zeile 1", 0x0F);
  for (int z = 5; z <= 21; ++z) Fuelle(b, z, ' ', 0x07);
  Text(b, 5, 1, "Guten Tag", 0x07);
  b.form = CursorForm::Unterstrich;
  b.cursor_zeile = 5;
  return b;
}

struct Fall {
  const char* was;
  // Holds both the plain builder functions and the lambdas of the table.
  std::function<Bildschirm()> bild;
  int weg;
};

TEST(Zeilenwahl, LeavesOutARowOfBackgroundOnly) {
  const Fall faelle[] = {
      {"main screen", Hauptbild, 23},
      {"the mouse pointer on row 23",
       [] {
         Bildschirm b = Hauptbild();
         // One cell with another attribute is enough to stop row 23 counting as background.
         Fuelle(b, 23, 0xB2, 0x04, 40, 40);
         return b;
       },
       22},
      {"a menu open below the bar",
       [] {
         Bildschirm b = Hauptbild();
         for (int z = 2; z <= 15; ++z) Fuelle(b, z, ' ', 0x70, 3, 25);
         return b;
       },
       23},
      {"the help window down to row 23",
       [] {
         Bildschirm b = Hauptbild();
         // The shade left at both edges makes rows 3 to 23 mixed, so 2 is the first uniform row in
         // the order.
         for (int z = 3; z <= 23; ++z) Fuelle(b, z, ' ', 0x70, 4, 77);
         return b;
       },
       2},
      {"the editor", Editorbild, 23},
      {"blanks in another foreground look the same",
       [] {
         Bildschirm b = Hauptbild();
         Fuelle(b, 23, ' ', 0x07);
         // For a blank only the high half of the attribute counts: 0x07 and 0x0F both give 0x00,
         // while 0x17 in the next case gives 0x10.
         Fuelle(b, 23, ' ', 0x0F, 10, 20);
         return b;
       },
       23},
      {"blanks on another background do not",
       [] {
         Bildschirm b = Hauptbild();
         Fuelle(b, 23, ' ', 0x07);
         Fuelle(b, 23, ' ', 0x17, 10, 20);
         return b;
       },
       22},
      {"a row of one line-drawing character is no background",
       [] {
         Bildschirm b = Hauptbild();
         for (int z = 2; z <= 23; ++z) Fuelle(b, z, 0xC4, 0x70);
         Fuelle(b, 9, ' ', 0x70);
         return b;
       },
       9},
      {"not the row of the text cursor",
       [] {
         // Relies on a default Bildschirm having blank rows and a visible cursor.
         Bildschirm b;
         b.cursor_zeile = 23;
         return b;
       },
       22},
      {"a hidden cursor does not count",
       [] {
         Bildschirm b;
         b.cursor_zeile = 23;
         b.form = CursorForm::Aus;
         return b;
       },
       23},
      {"no background row: the row with the least on it",
       [] {
         Bildschirm b;
         for (int z = 1; z <= kZeilen; ++z) Text(b, z, 1, "Zeile mit Text", 0x07);
         // Row 12 ends up with 79 blanks alike; the others carry 12 letters each, so at most 68 of
         // their cells match.
         Fuelle(b, 12, ' ', 0x07);
         Text(b, 12, 40, "x", 0x07);
         return b;
       },
       12},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    EXPECT_EQ(WeggelasseneZeile(f.bild()), f.weg);
  }
}

TEST(Zeilenwahl, RowsBelowTheOneLeftOutMoveUp) {
  EXPECT_EQ(TerminalZeile(1, 23), 1);
  EXPECT_EQ(TerminalZeile(22, 23), 22);
  EXPECT_EQ(TerminalZeile(24, 23), 23);
  EXPECT_EQ(TerminalZeile(25, 23), 24);
  EXPECT_EQ(TerminalZeile(25, 0), 25);
}

}  // namespace
}  // namespace bild
