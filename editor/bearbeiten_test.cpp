/*
 * Runs the editing commands through the key loop and checks the resulting lines, cursor, bell
 * count and screen. Most cases sit in one table, where a Tipper feeds the keys to EdiBearbeiten
 * and the lines are compared with the text left in the list. Separate tests cover held keys, the
 * status row, the memory reserve, the line limit and how the loop ends. The Ctrl-P test calls its
 * command directly, so it sets the current key itself and reads the line buffer instead of the
 * stored text.
 */
#include "editor/bearbeiten.h"

#include <gtest/gtest.h>

#include "editor/schleife.h"
#include "editor/test_hilfe.h"

namespace editor {
namespace {

namespace scan = tasten::scan;
using Strs = std::vector<std::string>;

using EdiBearbeitenTest = EditorTest;

std::string X(size_t n, char c = 'x') { return std::string(n, c); }

// The e_ fields are the state after the last key. e_glocken counts the bells rung in that case, so
// 0 also asserts that no key was refused.
struct EditFall {
  const char* name;
  Strs zeilen;
  int zeile, spalte;  // start, in window row = line number
  bool ueberschreiben;
  std::vector<Tipper::Taste> tasten;
  Strs e_zeilen;
  int e_zeile, e_spalte;
  int e_glocken;
};

Tipper::Taste E(uint8_t scan) { return {scan, true}; }
Tipper::Taste C(uint8_t code) { return {code}; }
// Turns each character into one plain key press.
std::vector<Tipper::Taste> T(std::string_view s) {
  std::vector<Tipper::Taste> v;
  for (char c : s) v.push_back({static_cast<uint8_t>(c)});
  return v;
}
// Joins two key lists, so that a case can type text and then give commands. The first list is a
// copy, so neither argument changes.
std::vector<Tipper::Taste> operator+(std::vector<Tipper::Taste> a,
                                     const std::vector<Tipper::Taste>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST_F(EdiBearbeitenTest, EditingCommands) {
  const EditFall faelle[] = {
      // Typing.
      {"x at column 10 of an empty line", {""}, 1, 10, false, T("x"), {X(9, ' ') + "x"}, 1, 11, 0},
      {"insert moves the rest right", {"abc"}, 1, 2, false, T("XY"), {"aXYbc"}, 1, 4, 0},
      {"overwrite replaces", {"abc"}, 1, 2, true, T("XYZW"), {"aXYZW"}, 1, 6, 0},
      {"a full line ending in a blank loses it",
       {X(254) + " "},
       1,
       1,
       false,
       T("y"),
       {"y" + X(254)},
       1,
       2,
       0},
      {"a full line rings the bell", {X(255)}, 1, 1, false, T("y"), {X(255)}, 1, 1, 1},
      {"also in overwrite mode", {X(255)}, 1, 1, true, T("y"), {X(255)}, 1, 1, 1},
      {"column 255 of 254 characters", {X(254)}, 1, 255, false, T("ab"), {X(254) + "a"}, 1, 256, 1},
      {"Ins switches to overwrite",
       {"abc"},
       1,
       1,
       false,
       {E(scan::Einfg), C('Z')},
       {"Zbc"},
       1,
       2,
       0},
      // Line breaks.
      {"Enter splits", {"abcd", "z"}, 1, 3, false, {C('\r')}, {"ab", "cd", "z"}, 2, 1, 0},
      {"Enter past the end adds an empty line",
       {"ab"},
       1,
       5,
       false,
       {C('\r')},
       {"ab", ""},
       2,
       1,
       0},
      {"Enter in overwrite mode only moves",
       {"ab", "cd"},
       1,
       2,
       true,
       {C('\r')},
       {"ab", "cd"},
       2,
       1,
       0},
      {"Enter in overwrite mode on the last line",
       {"ab", "cd"},
       2,
       2,
       true,
       {C('\r')},
       {"ab", "cd"},
       2,
       1,
       0},
      {"Ctrl-N breaks and stays", {"abcd"}, 1, 3, false, {C(Strg('N'))}, {"ab", "cd"}, 1, 3, 0},
      {"Ctrl-N twice adds an empty line",
       {"abcd"},
       1,
       3,
       false,
       {C(Strg('N')), C(Strg('N'))},
       {"ab", "", "cd"},
       1,
       3,
       0},
      // Deleting and joining.
      {"Backspace deletes left", {"abc"}, 1, 3, false, {C('\b')}, {"ac"}, 1, 2, 0},
      {"Backspace past the end only moves", {"ab"}, 1, 5, false, {C('\b')}, {"ab"}, 1, 4, 0},
      {"Backspace at line 1 column 1", {"ab"}, 1, 1, false, {C('\b')}, {"ab"}, 1, 1, 0},
      {"Backspace joins line 5 onto line 4",
       {"1", "2", "3", "vier", "fuenf"},
       5,
       1,
       false,
       {C('\b')},
       {"1", "2", "3", "vierfuenf"},
       4,
       5,
       0},
      {"Backspace join too long",
       {X(200), X(100)},
       2,
       1,
       false,
       {C('\b')},
       {X(200), X(100)},
       1,
       201,
       1},
      {"Delete at the cursor", {"abc"}, 1, 2, false, {E(scan::Entf)}, {"ac"}, 1, 2, 0},
      {"Delete at the end joins", {"ab", "cd"}, 1, 3, false, {C(Strg('G'))}, {"abcd"}, 1, 3, 0},
      {"Delete past the end fills up",
       {"ab", "cd"},
       1,
       5,
       false,
       {C(Strg('G'))},
       {"ab  cd"},
       1,
       5,
       0},
      {"Delete refuses a join over 255",
       {X(200), X(100)},
       1,
       201,
       false,
       {C(Strg('G'))},
       {X(200), X(100)},
       1,
       201,
       1},
      {"Delete on the last line at its end", {"ab"}, 1, 3, false, {C(Strg('G'))}, {"ab"}, 1, 3, 0},
      {"Ctrl-T removes the word and blanks",
       {"ab  cd"},
       1,
       1,
       false,
       {C(Strg('T'))},
       {"cd"},
       1,
       1,
       0},
      {"Ctrl-T from inside a word", {"abc de"}, 1, 2, false, {C(Strg('T'))}, {"ade"}, 1, 2, 0},
      {"Ctrl-T on a comma and two blanks", {"a,  b"}, 1, 2, false, {C(Strg('T'))}, {"ab"}, 1, 2, 0},
      {"Ctrl-T past the end joins", {"ab", "cd"}, 1, 4, false, {C(Strg('T'))}, {"ab cd"}, 1, 4, 0},
      {"Ctrl-Y on the last line empties it",
       {"ab", "cd"},
       2,
       2,
       false,
       {C(Strg('Y'))},
       {"ab", ""},
       2,
       1,
       0},
      {"Ctrl-Y on the first line",
       {"a", "b", "c"},
       1,
       2,
       false,
       {C(Strg('Y'))},
       {"b", "c"},
       1,
       1,
       0},
      {"Ctrl-Y in the middle", {"a", "b", "c"}, 2, 1, false, {C(Strg('Y'))}, {"a", "c"}, 2, 1, 0},
      {"Ctrl-Q Y", {"abcdef"}, 1, 3, false, {C(Strg('Q')), C('y')}, {"ab"}, 1, 3, 0},
      {"Ctrl-Q Y past the end", {"ab"}, 1, 5, false, {C(Strg('Q')), C(Strg('Y'))}, {"ab"}, 1, 5, 0},
      {"Ctrl-Q L brings the line back",
       {"abc"},
       1,
       4,
       false,
       T("xyz") + std::vector{C(Strg('Q')), C('L')},
       {"abc"},
       1,
       4,
       0},
      {"Ctrl-Q L drops stored trailing blanks",
       {"abc   "},
       1,
       7,
       false,
       {C(Strg('Q')), C(Strg('L'))},
       {"abc"},
       1,
       4,
       0},
      // Control characters.
      {"Ctrl-P A", {""}, 1, 1, false, {C(Strg('P')), C('A')}, {"\x01"}, 1, 2, 0},
      {"Ctrl-P a", {""}, 1, 1, false, {C(Strg('P')), C('a')}, {"\x01"}, 1, 2, 0},
      {"Ctrl-P Esc", {""}, 1, 1, false, {C(Strg('P')), C(kEscTaste)}, {"\x1B"}, 1, 2, 0},
      {"Ctrl-P M is refused", {""}, 1, 1, false, {C(Strg('P')), C('M')}, {""}, 1, 1, 0},
      {"Ctrl-P Z is refused", {""}, 1, 1, false, {C(Strg('P')), C('z')}, {""}, 1, 1, 0},
      {"Ctrl-P J is refused", {""}, 1, 1, false, {C(Strg('P')), C(Strg('J'))}, {""}, 1, 1, 0},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    EdiEinrichten();
    // The mode outlives a run, so each case sets its own; the Ins case would otherwise hand
    // overwrite mode to the next one.
    Edi().EdiUeberschreiben = f.ueberschreiben;
    EdiText t = TextAus(f.zeilen);
    Tipper tipper;
    tipper.Tasten(f.tasten);
    // The bell counter runs on over all cases, so just the difference belongs to this one.
    const int glocken = bild::Bild().glocken;
    std::string name = "x";
    int zeile = f.zeile, spalte = f.spalte, fensterzeile = f.zeile;
    EdiBearbeiten(name, t, spalte, fensterzeile, zeile);
    EXPECT_TRUE(tipper.Fertig());
    EXPECT_EQ(Zeilen(t), f.e_zeilen);
    EXPECT_TRUE(VerkettungStimmt(t));
    EXPECT_EQ(zeile, f.e_zeile);
    EXPECT_EQ(spalte, f.e_spalte);
    EXPECT_EQ(bild::Bild().glocken - glocken, f.e_glocken);
    // The window shows the text as it now stands.
    for (size_t i = 0; i < f.e_zeilen.size() && i < 17; ++i) {
      // Builds the expected row the way the window shows it: the first 80 columns, a control
      // character as code + 64 (1 becomes 'A'), and no trailing blanks.
      std::string erwartet = f.e_zeilen[i].substr(0, 80);
      for (auto& c : erwartet)
        if (static_cast<uint8_t>(c) < 32) c = static_cast<char>(c + 64);
      while (!erwartet.empty() && erwartet.back() == ' ') erwartet.pop_back();
      // Cases that end far to the right, such as column 201, have scrolled the window sideways, so
      // their rows no longer start at column 1.
      if (Edi().versatz == 0) {
        EXPECT_EQ(Fensterreihe(static_cast<int>(i) + 1), erwartet) << i;
      }
    }
    EdiTextFreigeben(t);
  }
}

TEST_F(EdiBearbeitenTest, CursorAndRowAfterTypingAndTheModeWord) {
  EdiText& t = Text({""});
  Tipper tipper;
  tipper.Text("ab").Erw(scan::Einfg);
  std::string name = "x";
  int zeile = 1, spalte = 1, fensterzeile = 1;
  EdiBearbeiten(name, t, spalte, fensterzeile, zeile);
  // The two typed characters move the cursor to column 3, and the mode word is replaced in place
  // from column 27.
  EXPECT_EQ(Statusreihe(),
            "   Zeile 1     Spalte 3   \x9A"
            "berschreiben");
  EXPECT_EQ(bild::LiesZelle(27, 4).attribut, 0x1E);
  // Switching the mode writes its word in 0x1E and must then put the text attribute back to 0x16.
  EXPECT_EQ(bild::Bild().text_attribut, 0x16);
  EXPECT_EQ(bild::LiesZelle(1, 5).attribut, 0x0B);
  EXPECT_TRUE(Edi().EdiUeberschreiben);  // kept for the next call
}

TEST_F(EdiBearbeitenTest, CtrlPShowsItsMarkAndAnEscapeShowsAsARedBracket) {
  EdiText& t = Text({""});
  Oeffne(t);
  // 16 is Ctrl-P. The command reads the next key itself, so the 27 has to be waiting before the
  // call.
  Edi().taste = 16;
  tasten::Einspeisen(27);
  EdiSteuerzeichen();
  EXPECT_EQ(Edi().taste, 0);  // so the Esc does not end the editor
  EXPECT_EQ(Edi().EdiZeilenpuffer, "\x1B");
  // 27 + 64 is 91, the code of '['; the red attribute 0x04 marks it as a control character.
  EXPECT_EQ(bild::LiesZelle(1, 5).zeichen, '[');
  EXPECT_EQ(bild::LiesZelle(1, 5).attribut, 0x04);
  // The "^P" shown in the top left corner while waiting for the key must be wiped again.
  EXPECT_EQ(std::string(bild::ZeilenText(1)).substr(0, 2), "  ");
}

TEST_F(EdiBearbeitenTest, DeletingLinesWithAHeldCtrlY) {
  EdiText& t = Text(Nummeriert(30));
  Tipper tipper;
  tipper.HaltenCode(Strg('Y'), 10);
  std::string name = "x";
  int zeile = 5, spalte = 3, fensterzeile = 5;
  EdiBearbeiten(name, t, spalte, fensterzeile, zeile);
  EXPECT_TRUE(tipper.Fertig());
  auto zeilen = Zeilen(t);
  ASSERT_EQ(zeilen.size(), 20u);
  EXPECT_EQ(zeilen[4], "Zeile 15");
  EXPECT_EQ(zeile, 5);
  EXPECT_EQ(spalte, 1);
  EXPECT_EQ(Fensterreihe(1), "Zeile 1");
  EXPECT_EQ(Fensterreihe(5), "Zeile 15");
  EXPECT_EQ(Fensterreihe(17), "Zeile 27");
}

TEST_F(EdiBearbeitenTest, WhileMemoryIsBelowTheReserveEveryKeyRings) {
  // Each of the two lines takes an EdiZeile and 3 bytes for its two characters, so once the text
  // exists, one byte less than the reserve is left.
  Budget(EdiSpeicherReserve - 1 + 2 * (sizeof(EdiZeile) + 3));
  EdiText& t = Text({"ab", "cd"});
  std::string zeile4;
  Tipper tipper;
  // The status row is read between the two keys, while the loop is still running.
  tipper.Text("x").Dann([&] { zeile4 = Statusreihe(); }).Text("\r");
  const int glocken = bild::Bild().glocken;
  std::string name = "x";
  int zeile = 1, spalte = 1, fensterzeile = 1;
  EdiBearbeiten(name, t, spalte, fensterzeile, zeile);
  EXPECT_EQ(zeile4.substr(0, 14), "SpeicherVoll! ");
  // One bell per pass of the key loop: before x, before Enter, before Esc.
  EXPECT_EQ(bild::Bild().glocken - glocken, 3);
  // Editing goes on: the split is not refused.
  EXPECT_EQ(Zeilen(t), (Strs{"x", "ab", "cd"}));
}

// At kMaxZeilen lines Enter and Ctrl-N ring and add nothing, and the status
// row says that the text is full (not that memory ran out); once a line is
// deleted (Ctrl-Y, which goes to column 1), the message goes and Enter
// splits again.
TEST_F(EdiBearbeitenTest, AtTheLineLimitNoKeyAddsALineAndTheStatusRowSaysWhy) {
  EdiText& t = Text(Nummeriert(kMaxZeilen));
  // Split because the c after \x94 is a hex digit and would be read into the escape.
  const std::string voll =
      "Text voll: h\x94"
      "chstens 65000 Zeilen";
  std::string zeile4_voll, zeile4_danach;
  Tipper tipper;
  tipper.Text("\r").Code(Strg('N')).Dann([&] { zeile4_voll = Statusreihe(); });
  // Deleting "Zeile 1" makes room for one line. The last Enter, at column 1 of "Zeile 2", puts an
  // empty line before it, so the text is back at the limit.
  tipper.Code(Strg('Y')).Dann([&] { zeile4_danach = Statusreihe(); }).Text("\r");
  const int glocken = bild::Bild().glocken;
  std::string name = "x";
  int zeile = 1, spalte = 3, fensterzeile = 1;
  EdiBearbeiten(name, t, spalte, fensterzeile, zeile);
  // One bell for Enter and one for Ctrl-N; the Enter after the deletion must not ring.
  EXPECT_EQ(bild::Bild().glocken - glocken, 2);
  // The seven blanks after the mode word, which ends in column 34, bring the message to column 42.
  EXPECT_EQ(zeile4_voll, "   Zeile 1     Spalte 3   Einf\x81gen       " + voll);
  EXPECT_EQ(zeile4_danach, "   Zeile 1     Spalte 1   Einf\x81gen");
  const Strs zeilen = Zeilen(t);
  ASSERT_EQ(zeilen.size(), static_cast<size_t>(kMaxZeilen));
  EXPECT_EQ(zeilen[0], "");
  EXPECT_EQ(zeilen[1], "Zeile 2");
}

TEST_F(EdiBearbeitenTest, F10LeavesButACharacter112IsText) {
  EdiText& t = Text({""});
  Tipper tipper;
  // 'p' has the code 112 and must be typed as text, while the extended F10 must end the loop.
  tipper.Text("p").Erw(tasten::scan::F10).Text("q");
  std::string name = "x";
  int zeile = 1, spalte = 1, fensterzeile = 1;
  EdiBearbeiten(name, t, spalte, fensterzeile, zeile);
  // The 'q' behind F10 is never read, so the Tipper still has a key left.
  EXPECT_FALSE(tipper.Fertig());
  EXPECT_EQ(Zeilen(t), Strs{"p"});
}

TEST_F(EdiBearbeitenTest, AnEmptyTextGetsOneEmptyLine) {
  EdiText& t = Text();
  // No keys are given, so the line found afterwards comes from setting up the window and not from
  // typing.
  Tipper tipper;
  std::string name = "NONAME.TXT";
  int zeile = 1, spalte = 1, fensterzeile = 1;
  EdiBearbeiten(name, t, spalte, fensterzeile, zeile);
  EXPECT_EQ(Zeilen(t), Strs{""});
  // The cursor has the block form once the editor has returned.
  EXPECT_EQ(bild::Bild().form, bild::CursorForm::Block);
}

}  // namespace
}  // namespace editor
