/*
 * Checks key translation, the cells of the window and status row, and the cursor commands, reading
 * the results back from the screen and from Edi(). Some tests open a text with Oeffne and call a
 * command or drawing function directly. Others feed keys through a Tipper and run the key loop
 * EdiBearbeiten, which takes the start position by reference and leaves the final one in the same
 * variables. Window row r is screen row r + 4, and columns on the screen are text columns less the
 * sideways offset versatz.
 */
#include "editor/anzeige.h"

#include <gtest/gtest.h>

#include "editor/schleife.h"
#include "editor/test_hilfe.h"

namespace editor {
namespace {

namespace scan = tasten::scan;

using EdiAnzeigeTest = EditorTest;

// The window shows the numbered lines from erste on (blank rows past the end).
void FensterZeigtAb(int erste, int anzahl) {
  for (int r = 1; r <= 17; ++r) {
    const int n = erste + r - 1;
    SCOPED_TRACE("window row " + std::to_string(r));
    EXPECT_EQ(Fensterreihe(r), n <= anzahl ? "Zeile " + std::to_string(n) : "");
  }
}

// One key press may give two codes: a key that stands for a Ctrl-Q command gives Ctrl-Q with
// EdiErweitert set, then the second code with it cleared.
struct TastenFall {
  const char* name;
  uint8_t scan;
  std::vector<std::pair<int, bool>> erwartet;  // code, EdiErweitert
};

TEST_F(EdiAnzeigeTest, ExtendedKeysBecomeTheCodesOfTheirCommands) {
  const TastenFall faelle[] = {
      {"F1", scan::F1, {{kF1, true}}},
      {"F2", scan::F2, {{kF2, true}}},
      {"F9", scan::F9, {{kF9, true}}},
      {"F10", scan::F10, {{kF10, true}}},
      {"Up", scan::Hoch, {{Strg('E'), true}}},
      {"Down", scan::Runter, {{Strg('X'), true}}},
      {"Left", scan::Links, {{Strg('S'), true}}},
      {"Right", scan::Rechts, {{Strg('D'), true}}},
      {"PgUp", scan::BildHoch, {{Strg('R'), true}}},
      {"PgDn", scan::BildRunter, {{Strg('C'), true}}},
      {"Ins", scan::Einfg, {{Strg('V'), true}}},
      {"Del", scan::Entf, {{Strg('G'), true}}},
      {"Ctrl+Left", scan::StrgLinks, {{Strg('A'), true}}},
      {"Ctrl+Right", scan::StrgRechts, {{Strg('F'), true}}},
      {"Home", scan::Pos1, {{Strg('Q'), true}, {Strg('S'), false}}},
      {"End", scan::Ende, {{Strg('Q'), true}, {Strg('D'), false}}},
      {"Ctrl+PgUp", scan::StrgBildHoch, {{Strg('Q'), true}, {Strg('R'), false}}},
      {"Ctrl+PgDn", scan::StrgBildRunter, {{Strg('Q'), true}, {Strg('C'), false}}},
      {"Ctrl+Home", scan::StrgPos1, {{Strg('Q'), true}, {Strg('E'), false}}},
      {"Ctrl+End", scan::StrgEnde, {{Strg('Q'), true}, {Strg('X'), false}}},
      {"Alt+X is unlisted", scan::AltX, {{0, true}, {scan::AltX, false}}},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    tasten::EinspeisenErweitert(f.scan);
    // The 'a' behind the key proves that no more codes came out than listed, since a surplus
    // pending code would be read in its place. It also shows that a plain key clears EdiErweitert.
    tasten::Einspeisen('a');
    for (const auto& [code, erweitert] : f.erwartet) {
      EXPECT_EQ(EdiTaste(), code);
      EXPECT_EQ(Edi().EdiErweitert, erweitert);
    }
    EXPECT_EQ(EdiTaste(), 'a');
    EXPECT_FALSE(Edi().EdiErweitert);
  }
  // A 0 with nothing after it stays a 0.
  tasten::Einspeisen(0);
  // A lone 0 still counts as extended, so the flag is set although no scan code follows.
  EXPECT_EQ(EdiTaste(), 0);
  EXPECT_TRUE(Edi().EdiErweitert);
}

TEST_F(EdiAnzeigeTest, WindowAndStatusRowCells) {
  // Control characters show as code + 64: Tab (9) as 'I', 7 as 'G', 27 as '['. The literal is
  // split after \x07 because the following c is a hex digit and would be read as part of the
  // escape.
  EdiText& t =
      Text({"a\tb\x07"
            "c\x1B",
            "zweite"});
  Oeffne(t);
  EXPECT_EQ(Fensterreihe(1), "aIbGc[");
  // Text cells are 0x0B and control cells 0x04. The colour is what tells the 'I' of a Tab from a
  // typed I.
  const uint8_t attribute[] = {0x0B, 0x04, 0x0B, 0x04, 0x0B, 0x04, 0x0B};
  for (int s = 1; s <= 7; ++s) EXPECT_EQ(bild::LiesZelle(s, 5).attribut, attribute[s - 1]) << s;
  EXPECT_EQ(bild::LiesZelle(80, 5).attribut, 0x0B);
  EXPECT_EQ(Fensterreihe(2), "zweite");
  EXPECT_EQ(bild::LiesZelle(80, 21).attribut, 0x0B);  // the blank last row
  // After opening, the places for the numbers are still blank; EdiStatuszahlen fills them in.
  EXPECT_EQ(Statusreihe(), "   Zeile       Spalte     Einf\x81gen");
  EXPECT_EQ(bild::LiesZelle(4, 4).attribut, 0x1E);
  EXPECT_EQ(bild::LiesZelle(80, 4).attribut, 0x1E);
  EdiStatuszahlen();
  EXPECT_EQ(Statusreihe(), "   Zeile 1     Spalte 1   Einf\x81gen");
  EXPECT_EQ(bild::LiesZelle(10, 4).attribut, 0x16);
  EXPECT_EQ(bild::LiesZelle(23, 4).attribut, 0x16);
  EXPECT_EQ(bild::Bild().text_attribut, 0x16);
}

// Line numbers go up to five digits and columns to three: a blank stays
// between each number and the word after it.
TEST_F(EdiAnzeigeTest, StatusRowKeepsABlankAfterEveryNumber) {
  struct Fall {
    int zeile, spalte;
    bool ueberschreiben;
    const char* erwartet;
  };
  // 39216 fills columns 10 to 14 and 176 fills 23 to 25, which leaves columns 15 and 26 blank.
  // Column 256 can occur: it is the place after a full line of 255 characters.
  const Fall faelle[] = {
      {1, 1, false, "   Zeile 1     Spalte 1   Einf\x81gen"},
      {39216, 176, false, "   Zeile 39216 Spalte 176 Einf\x81gen"},
      {65000, 256, true,
       "   Zeile 65000 Spalte 256 \x9A"
       "berschreiben"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.erwartet);
    // Mode and position are set straight in Edi(), so no text of 65000 lines has to be built.
    Edi().EdiUeberschreiben = f.ueberschreiben;
    Edi().zeilennummer = f.zeile;
    Edi().spalte = f.spalte;
    EdiStatuszeile();
    EdiStatuszahlen();
    EXPECT_EQ(Statusreihe(), f.erwartet);
  }
}

struct BewegungsFall {
  const char* name;
  int zeilen;
  int zeile, spalte, fensterzeile;  // start
  std::vector<Tipper::Taste> tasten;
  int e_zeile, e_spalte, e_fensterzeile, e_versatz;
  int e_oben;  // line number shown in window row 1
};

// An extended key by its scan code, while C gives a plain code; with both, a command can be
// reached by its cursor key or its Ctrl key.
Tipper::Taste E(uint8_t scan) { return {scan, true}; }
Tipper::Taste C(uint8_t code) { return {code}; }

TEST_F(EdiAnzeigeTest, MovementCommands) {
  const BewegungsFall faelle[] = {
      {"Tab from 1", 3, 1, 1, 1, {C(9)}, 1, 8, 1, 0, 1},
      {"Tab from 8", 3, 1, 8, 1, {C(9)}, 1, 16, 1, 0, 1},
      {"Tab from 245", 3, 1, 245, 1, {C(9)}, 1, 248, 1, 168, 1},
      {"Tab from 246 does nothing", 3, 1, 246, 1, {C(9)}, 1, 246, 1, 167, 1},
      {"Right stops at 255",
       3,
       1,
       253,
       1,
       {E(scan::Rechts), E(scan::Rechts), E(scan::Rechts)},
       1,
       255,
       1,
       175,
       1},
      {"Left stops at 1", 3, 1, 1, 1, {C(19)}, 1, 1, 1, 0, 1},
      {"column 81 scrolls by one", 3, 1, 80, 1, {E(scan::Rechts)}, 1, 81, 1, 1, 1},
      {"back to column 1", 3, 1, 81, 1, {E(scan::Pos1)}, 1, 1, 1, 0, 1},
      {"End of line", 3, 2, 1, 2, {E(scan::Ende)}, 2, 8, 2, 0, 1},
      {"page down from line 1 of 10 lines", 10, 1, 1, 1, {E(scan::BildRunter)}, 10, 1, 1, 0, 10},
      {"page down keeps the row", 40, 3, 1, 3, {C(3)}, 18, 1, 3, 0, 16},
      {"page up by 15", 40, 30, 1, 16, {E(scan::BildHoch)}, 15, 1, 15, 0, 1},
      {"page up near the top", 40, 5, 1, 5, {C(18)}, 1, 1, 1, 0, 1},
      {"down inside the window", 40, 1, 1, 1, {C(24), C(24)}, 3, 1, 3, 0, 1},
      {"down at the bottom row scrolls", 40, 16, 1, 16, {E(scan::Runter)}, 17, 1, 16, 0, 2},
      {"down on the last line", 5, 5, 1, 5, {C(24)}, 5, 1, 5, 0, 1},
      {"up at the top row scrolls", 40, 10, 1, 1, {E(scan::Hoch)}, 9, 1, 1, 0, 9},
      {"scroll up keeps the cursor line", 40, 5, 1, 5, {C(26)}, 5, 1, 4, 0, 2},
      {"scroll up in row 1 moves the cursor", 40, 5, 1, 1, {C(26)}, 6, 1, 1, 0, 6},
      {"scroll up on the last line does nothing", 5, 5, 1, 5, {C(26)}, 5, 1, 5, 0, 1},
      {"scroll down", 40, 10, 1, 1, {C(23)}, 10, 1, 2, 0, 9},
      {"scroll down in the bottom row", 40, 20, 1, 16, {C(23)}, 19, 1, 16, 0, 4},
      {"scroll down at the first line does nothing", 40, 3, 1, 3, {C(23)}, 3, 1, 3, 0, 1},
      {"end of text", 40, 1, 1, 1, {E(scan::StrgBildRunter)}, 40, 9, 16, 0, 25},
      {"start of text", 40, 30, 5, 16, {C(17), C('r')}, 1, 1, 1, 0, 1},
      {"top of window", 40, 20, 4, 10, {E(scan::StrgPos1)}, 11, 4, 1, 0, 11},
      {"bottom of window", 40, 20, 4, 10, {C(17), C(24)}, 26, 4, 16, 0, 11},
      {"bottom of window at the text end", 12, 2, 1, 2, {C(17), C('X')}, 12, 1, 12, 0, 1},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    EdiText t = TextAus(Nummeriert(f.zeilen));
    Tipper tipper;
    tipper.Tasten(f.tasten);
    std::string name = "NONAME.TXT";
    // Copies, because EdiBearbeiten overwrites its position arguments with the final position.
    int zeile = f.zeile, spalte = f.spalte, fensterzeile = f.fensterzeile;
    EdiBearbeiten(name, t, spalte, fensterzeile, zeile);
    EXPECT_TRUE(tipper.Fertig());
    EXPECT_EQ(zeile, f.e_zeile);
    EXPECT_EQ(spalte, f.e_spalte);
    EXPECT_EQ(fensterzeile, f.e_fensterzeile);
    EXPECT_EQ(Edi().versatz, f.e_versatz);
    // A command has to clear its repeat key when it ends, or a later redraw could still be cut
    // short by that key.
    EXPECT_EQ(Edi().EdiWiederholTaste, 0);
    // FensterZeigtAb compares whole lines from column 1, which fits only a window that is not
    // scrolled sideways.
    if (Edi().versatz == 0) FensterZeigtAb(f.e_oben, f.zeilen);
    EXPECT_EQ(bild::WoSpalte(), f.e_spalte - f.e_versatz);
    EXPECT_EQ(bild::WoZeile(), 4 + f.e_fensterzeile);
    EdiTextFreigeben(t);
  }
}

TEST_F(EdiAnzeigeTest, ScrolledSidewaysTheWindowShowsTheColumnsFromTheOffset) {
  // The first line has 82 characters with b, c and d in columns 80 to 82. Two steps right from
  // column 80 reach 82, so offset 2 shows columns 3 to 82: 77 times 'a', then "bcd". The short
  // line loses its first two characters as well.
  EdiText& t = Text({std::string(79, 'a') + "bcd", "kurz"});
  Tipper tipper;
  tipper.Erw(scan::Rechts).Erw(scan::Rechts);
  std::string name = "x";
  int zeile = 1, spalte = 80, fensterzeile = 1;
  EdiBearbeiten(name, t, spalte, fensterzeile, zeile);
  EXPECT_EQ(spalte, 82);
  EXPECT_EQ(Edi().versatz, 2);
  EXPECT_EQ(Fensterreihe(1), std::string(77, 'a') + "bcd");
  EXPECT_EQ(Fensterreihe(2), "rz");
  EXPECT_EQ(bild::WoSpalte(), 80);
}

struct WortFall {
  const char* name;
  std::vector<std::string> zeilen;
  int zeile, spalte;
  uint8_t taste;
  int e_zeile, e_spalte;
};

TEST_F(EdiAnzeigeTest, WordLeftAndRight) {
  // In "ab  cd" a move right from column 1 passes the word and both blanks and stops at 5. A move
  // left from the first word of a line goes to the place after the end of the line before, column
  // 4 for "abc". With no line to go to, the cursor stays where it is.
  const WortFall faelle[] = {
      {"right to the next word", {"ab  cd"}, 1, 1, 6, 1, 5},
      {"right from inside a word", {"ab, cd"}, 1, 2, 6, 1, 5},
      {"right at the last word goes past the end", {"ab cd"}, 1, 4, 6, 1, 6},
      {"right past the end goes to the next line", {"ab", "xy"}, 1, 3, 6, 2, 1},
      {"right onto a line starting with a blank", {"ab", "  xy"}, 1, 3, 6, 2, 3},
      {"right past the end of the last line", {"ab"}, 1, 3, 6, 1, 3},
      {"umlauts are word characters", {"\x84\x94\x81\xE1 x"}, 1, 1, 6, 1, 6},
      {"left to the word start", {"ab  cd"}, 1, 6, 1, 1, 5},
      {"left to the previous word", {"ab  cd"}, 1, 5, 1, 1, 1},
      {"left from past the end", {"ab cd"}, 1, 20, 1, 1, 4},
      {"left at line 2 column 1", {"abc", "xy"}, 2, 1, 1, 1, 4},
      {"left at line 1 column 1", {"abc", "xy"}, 1, 1, 1, 1, 1},
      {"left over leading blanks", {"abc", "  xy"}, 2, 3, 1, 1, 4},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    EdiText t = TextAus(f.zeilen);
    Oeffne(t, f.zeile, f.spalte, f.zeile);
    // The commands are called without the key loop, so the current key is set by hand.
    Edi().taste = f.taste;
    if (f.taste == 6) {
      EdiWortRechts();
    } else {
      EdiWortLinks();
    }
    EXPECT_EQ(Edi().zeilennummer, f.e_zeile);
    EXPECT_EQ(Edi().spalte, f.e_spalte);
    // Moving to another line must also load that line into the buffer, because the editing
    // commands work on the buffer.
    EXPECT_EQ(Edi().EdiZeilenpuffer, f.zeilen[static_cast<size_t>(f.e_zeile - 1)]);
    EdiTextFreigeben(t);
  }
}

TEST_F(EdiAnzeigeTest, HeldDownScrollsSeveralLinesPerRedrawAndCompletesTheWindow) {
  EdiText& t = Text(Nummeriert(60));
  Tipper tipper;
  tipper.Halten(scan::Runter, 20);
  std::string name = "x";
  // The cursor starts in the bottom cursor row, so each step down has to scroll the window.
  int zeile = 16, spalte = 1, fensterzeile = 16;
  EdiBearbeiten(name, t, spalte, fensterzeile, zeile);
  EXPECT_TRUE(tipper.Fertig());
  EXPECT_EQ(fensterzeile, 16);
  // Presses that cut a redraw short also move on: fewer lines than presses,
  // more than one.
  EXPECT_GT(zeile, 18);
  EXPECT_LE(zeile, 36);
  FensterZeigtAb(zeile - 15, 60);
  // The 14 characters are the 9 of "   Zeile ", a two-digit number and three blanks; the trailing
  // blanks show that no old digits are left behind.
  EXPECT_EQ(Statusreihe().substr(0, 14), "   Zeile " + std::to_string(zeile) + "   ");
}

TEST_F(EdiAnzeigeTest, AnotherKeyDuringACutShortRedrawIsLostAndTheRedrawFinishes) {
  EdiText& t = Text(Nummeriert(40));
  Oeffne(t, 16, 1, 16);
  auto& z = Edi();
  // 24 is Ctrl-X, the code into which EdiTaste translates the Down key.
  z.EdiWiederholTaste = 24;
  // Marks window rows 1 and 2 with foreign text, so that the check below proves they were really
  // drawn again.
  bild::SchreibeText(1, 5, "alt", 0x07);
  bild::SchreibeText(1, 6, "alt", 0x07);
  tasten::Einspeisen('x');
  EdiFensterZeichnen(EdiFensterOben(), 1);
  // 0 means that the drawing ran to its end; the waiting 'x' was read and dropped, not kept as the
  // current key.
  EXPECT_EQ(z.taste, 0);
  EXPECT_TRUE(tasten::TastenLeer());
  FensterZeigtAb(1, 40);
  // The repeat key itself stops the drawing at once and stays the key.
  bild::SchreibeText(1, 6, "alt", 0x07);
  tasten::Einspeisen('x');
  EdiFensterZeichnen(EdiFensterOben(), 1);  // 'x' dropped at row 1
  tasten::EinspeisenErweitert(scan::Runter);
  EdiFensterZeichnen(EdiFensterOben(), 1);
  // The kept key is what lets a movement command see that it should take another step.
  EXPECT_EQ(z.taste, 24);
  EXPECT_EQ(Fensterreihe(1), "Zeile 1");
  // No command is running here to clear the repeat key, so the test does it.
  z.EdiWiederholTaste = 0;
}

TEST_F(EdiAnzeigeTest, HeldDownWithAnotherKeyInBetween) {
  EdiText& t = Text(Nummeriert(40));
  Tipper tipper;
  tipper.Halten(scan::Runter, 3).HaltenCode('x', 1).Halten(scan::Runter, 3);
  std::string name = "x";
  int zeile = 16, spalte = 1, fensterzeile = 16;
  EdiBearbeiten(name, t, spalte, fensterzeile, zeile);
  EXPECT_TRUE(tipper.Fertig());
  // The numbered lines contain no 'x', so finding one would mean that the key pressed between the
  // two holds was typed into the text instead of being dropped.
  for (const auto& s : Zeilen(t)) EXPECT_EQ(s.find('x'), std::string::npos) << s;
  FensterZeigtAb(zeile - 15, 40);
}

TEST_F(EdiAnzeigeTest, AltXReachesTheLoopAsAHyphen) {
  EdiText& t = Text();
  Tipper tipper;
  // Alt+X arrives as 0 and then its scan code as a plain key. That scan code is 45, the character
  // '-', and the 0 itself adds nothing to the text.
  tipper.Text("a").Erw(scan::AltX).Text("b");
  std::string name = "x";
  int zeile = 1, spalte = 1, fensterzeile = 1;
  EdiBearbeiten(name, t, spalte, fensterzeile, zeile);
  EXPECT_EQ(Zeilen(t), std::vector<std::string>{"a-b"});
}

}  // namespace
}  // namespace editor
