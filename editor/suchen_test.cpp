/*
 * Checks find and replace mostly from the outside: Lauf feeds keys to the whole editor loop, and
 * the tests compare the text, the cursor and the screen it leaves behind. Tests of a single prompt
 * or of held keys call the functions directly and set the shared state Edi() themselves. Since the
 * search text and options outlive a command, the table tests set the editor up anew before each
 * case.
 */
#include "editor/suchen.h"

#include <gtest/gtest.h>

#include "editor/schleife.h"
#include "editor/test_hilfe.h"

namespace editor {
namespace {

using Strs = std::vector<std::string>;

// Keys as the editor gets them.
const std::string QF =
    "\x11"
    "F";
// Split because \x takes in all hex digits that follow: "\x11A" would be one escape, not Ctrl-Q
// and the letter A.
const std::string QA =
    "\x11"
    "A";
const std::string L = "\x0C";
const std::string CR = "\r";
const std::string Esc = "\x1B";

class EdiSuchenTest : public EditorTest {
 protected:
  // Runs the editor on the lines from a position with typed keys; the
  // script then runs out, which reads as Esc and leaves the editor.
  void Lauf(const Strs& zeilen, int zeile, int spalte, const std::string& tasten) {
    text_ = &Text(zeilen);
    // Added behind whatever the test has queued already, so a step set with Dann before Lauf runs
    // before these keys.
    tipper_.Text(tasten);
    zeile_ = zeile;
    spalte_ = spalte;
    // The window has 16 rows for text, so a start further down the text begins on the last of
    // them.
    fensterzeile_ = zeile > 16 ? 16 : zeile;
    std::string name = "x";
    EdiBearbeiten(name, *text_, spalte_, fensterzeile_, zeile_);
    // Keys left over would mean that the editor returned too early.
    EXPECT_TRUE(tipper_.Fertig());
  }
  EdiText* text_ = nullptr;
  Tipper tipper_;
  int zeile_ = 1, spalte_ = 1, fensterzeile_ = 1;
};

// One find: the text and start position, the keys, and with e_ the position expected afterwards.
struct FindFall {
  const char* name;
  Strs zeilen;
  int zeile, spalte;
  std::string tasten;
  int e_zeile, e_spalte;
};

// A forward find ends behind the match, a backward one on its start: "Haus" at 5 gives column 9,
// while searching back from 10 in "Haus Haus" gives 6, and 1 after Ctrl-L.
TEST_F(EdiSuchenTest, Find) {
  const FindFall faelle[] = {
      {"Haus forward from its H", {"ein Haus und", "noch ein Haus"}, 1, 5, QF + "Haus\r\r", 1, 9},
      {"Ctrl-L finds the next",
       {"ein Haus und", "noch ein Haus"},
       1,
       5,
       QF + "Haus\r\r" + L,
       2,
       14},
      {"backwards from just after", {"Haus Haus"}, 1, 10, QF + "Haus\rb\r", 1, 6},
      {"backwards Ctrl-L finds the one before", {"Haus Haus"}, 1, 10, QF + "Haus\rb\r" + L, 1, 1},
      {"backwards over lines", {"Haus", "nichts", "da"}, 3, 2, QF + "Haus\rB\r", 1, 1},
      {"whole words skip Mann", {"Mann an"}, 1, 1, QF + "an\rw\r", 1, 8},
      {"without W Mann matches", {"Mann an"}, 1, 1, QF + "an\r\r", 1, 4},
      {"whole word at the line end only", {"anbei", "x an"}, 1, 1, QF + "an\rW\r", 2, 5},
      {"U folds a-z",
       {"STRA\xE1"
        "E"},
       1,
       1,
       QF + "stra\xE1"
            "e\rU\r",
       1,
       7},
      {"without U case counts", {"STRASSE", "strasse"}, 1, 1, QF + "strasse\r\r", 2, 8},
      {"umlauts are not folded",
       {"\x81"
        "ber"},
       1,
       1,
       QF +
           "\x9A"
           "BER\ru\r" +
           Esc,
       1,
       1},
      {"only above the cursor: not found", {"Haus", "nichts"}, 2, 3, QF + "Haus\r\r" + Esc, 2, 3},
      {"Enter as the first key ends the command", {"Haus"}, 1, 1, QF + "\r", 1, 1},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    EdiEinrichten();
    Lauf(f.zeilen, f.zeile, f.spalte, f.tasten);
    EXPECT_EQ(zeile_, f.e_zeile);
    EXPECT_EQ(spalte_, f.e_spalte);
    // Finding must leave the text as it was.
    EXPECT_EQ(Zeilen(*text_), f.zeilen);
    // Holds too for the case where Enter ends the command before any search.
    EXPECT_EQ(Edi().EdiLetzteSuche, EdiSuchArt::Finden);
  }
}

// The search does not wrap round, so "Haus" above the cursor is not found. The step from Dann runs
// while the message waits for a key and copies row 1. Then x and y are dropped, Esc ends the
// message, and z is typed into the second line as usual.
TEST_F(EdiSuchenTest, NotFoundWaitsForEscAndDropsOtherKeys) {
  std::string zeile1;
  tipper_.Text(QF + "Haus\r\r").Dann([&] { zeile1 = bild::ZeilenText(1); });
  Lauf({"Haus", ""}, 2, 1, "xy" + Esc + "z");
  EXPECT_EQ(zeile1.substr(0, 33), "Suchbegriff nicht gefunden <ESC> ");
  EXPECT_EQ(Zeilen(*text_), (Strs{"Haus", "z"}));
  EXPECT_EQ(Statusreihe().substr(0, 9), "   Zeile ");  // drawn again
}

TEST_F(EdiSuchenTest, PromptInput) {
  struct Fall {
    const char* name;
    std::string vorher;
    std::string tasten;
    std::string e_suchtext;
  };
  const Fall faelle[] = {
      {"Enter empties", "alt", "\r", ""},
      {"Backspace first empties", "alt", "\b", ""},
      {"Ctrl-R recalls for editing", "Haus",
       "\x12"
       "e\r",
       "Hause"},
      {"Ctrl-R then Backspace", "Haus", "\x12\b\bnd\r", "Hand"},
      {"another first key starts anew", "Haus", "Baum\r", "Baum"},
      {"Esc as the first key is a character", "",
       "\x1B"
       "a\r",
       "\x1B"
       "a"},
      {"Esc later is ignored", "",
       "a\x1B"
       "b\r",
       "ab"},
      {"32 characters end the entry", "", std::string(32, 'q'), std::string(32, 'q')},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    EdiEinrichten();
    Edi().EdiSuchtext = f.vorher;
    tasten::TastaturZuruecksetzen();
    // Takes over as frontend from the fixture's tipper_ and hands back to it at the end of each
    // round.
    Tipper tipper;
    tipper.Text(f.tasten);
    // Column 9 is where the entry starts after the 8 characters of "Suchen: ".
    bild::GeheZu(9, 1);
    EdiEingabe(Edi().EdiSuchtext);
    EXPECT_EQ(Edi().EdiSuchtext, f.e_suchtext);
    // The entry is echoed after the prompt.
    EXPECT_EQ(std::string(bild::ZeilenText(1)).substr(8, f.e_suchtext.size()), f.e_suchtext);
  }
}

TEST_F(EdiSuchenTest, OptionsAreReadInEitherCaseAndOthersIgnored) {
  Tipper tipper;
  // All five letters in mixed case, with X and a comma among them that must change nothing.
  tipper.Text("gX,nUwb\r");
  EdiOptionenLesen();
  EXPECT_EQ(Edi().optionstext, "gX,nUwb");
  EXPECT_EQ(Edi().EdiSuchOptionen, (EdiOptionen{true, true, true, true, true}));
  EXPECT_EQ(std::string(bild::ZeilenText(1)).substr(0, 16), "Options: gX,nUwb");
}

// Like FindFall, with the text expected after the replacing as well.
struct ErsetzFall {
  const char* name;
  Strs zeilen;
  int zeile, spalte;
  std::string tasten;
  Strs e_zeilen;
  int e_zeile, e_spalte;
};

// The keys answer search text, replacement and options in turn, each ended by Enter, and then the
// questions. With "a a a" and JNJ, the matches at 1 and 5 change, the one at 3 stays, and the
// cursor ends behind the text at 6. In the case cut at 255, 246 + 14 characters would make 260, so
// 5 are lost and the cursor stops at 256.
TEST_F(EdiSuchenTest, Replace) {
  const ErsetzFall faelle[] = {
      {"GN replaces all from the start, cursor at the end",
       {"ein Haus", "Haus und Haus", "kein"},
       3,
       1,
       QA + "Haus\rHeim\rGN\r",
       {"ein Heim", "Heim und Heim", "kein"},
       3,
       5},
      {"without G asks once", {"Haus Haus"}, 1, 1, QA + "Haus\rHeim\r\rj", {"Heim Haus"}, 1, 5},
      {"answer N leaves the match",
       {"Haus Haus"},
       1,
       1,
       QA + "Haus\rHeim\r\rn",
       {"Haus Haus"},
       1,
       2},
      {"other answers are dropped",
       {"Haus"},
       1,
       1,
       QA + "Haus\rHeim\r\rxq" + Esc + "J",
       {"Heim"},
       1,
       5},
      {"G asks for each", {"a a a"}, 1, 1, QA + "a\rb\rg\rJNJ", {"b a b"}, 1, 6},
      {"Ctrl-U stops on the match", {"a a a"}, 1, 1, QA + "a\rb\rg\rJ\x15", {"b a a"}, 1, 3},
      {"the replacement holds the search text",
       {"a a a"},
       1,
       1,
       QA + "a\raa\rgn\r",
       {"aa aa aa"},
       1,
       9},
      {"an empty replacement deletes", {"a-b-c"}, 1, 1, QA + "-\r\rGN\r", {"abc"}, 1, 4},
      {"backwards and global from the end",
       {"x Haus", "Haus"},
       1,
       1,
       QA + "Haus\rH\rGNB\r",
       {"x H", "H"},
       1,
       1},
      {"a replacement cut at 255",
       {std::string(246, 'x') + "Haus"},
       1,
       1,
       QA + "Haus\rHausboot-Hafen\rN\r",
       {std::string(246, 'x') + "Hausboot-"},
       1,
       256},
      {"Ctrl-L after a replace asks again",
       {"Haus Haus"},
       1,
       1,
       QA + "Haus\rHeim\r\rJ" + L + "J",
       {"Heim Heim"},
       1,
       10},
      {"Ctrl-L after a global replace starts at the text start",
       {"a", "a"},
       1,
       1,
       QA + "a\rb\rGN\ra" + L,
       {"b", "bb"},
       2,
       3},
      {"Enter as the first key ends the command", {"Haus"}, 1, 1, QA + "\r", {"Haus"}, 1, 1},
      {"nothing found: Esc, then at the end with G",
       {"eins", "zwei"},
       1,
       1,
       QA + "Haus\rx\rG\r" + Esc,
       {"eins", "zwei"},
       2,
       5},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    EdiEinrichten();
    Lauf(f.zeilen, f.zeile, f.spalte, f.tasten);
    EXPECT_EQ(Zeilen(*text_), f.e_zeilen);
    EXPECT_EQ(zeile_, f.e_zeile);
    EXPECT_EQ(spalte_, f.e_spalte);
    // Each way out of a replace, even Enter at the first prompt, must leave drawing switched on.
    EXPECT_TRUE(Edi().EdiSuchAnzeige);
  }
}

// Row 1 is copied while the question waits for its answer. J then replaces 4 characters at column
// 1, so the status row shows column 5.
TEST_F(EdiSuchenTest, TheQuestionStandsOnRowOneAndTheStatusRowComesBack) {
  std::string frage;
  tipper_.Text(QA + "Haus\rHeim\r\r").Dann([&] { frage = bild::ZeilenText(1); });
  Lauf({"Haus"}, 1, 1, "J");
  EXPECT_EQ(frage.substr(0, 16), "Ersetzen (J/N)? ");
  EXPECT_EQ(Statusreihe(), "   Zeile 1     Spalte 5   Einf\x81gen");
}

// Held keys are needed here, as typed ones do not arrive when the editor merely asks whether a key
// is waiting. The x is used up at the first match, which is still replaced but not drawn; Ctrl-U
// at the second stops before replacing it. The window must show the result all the same, from the
// redraw at the end.
TEST_F(EdiSuchenTest, AKeyDuringUnaskedReplacingStopsRedrawingAndCtrlUStops) {
  text_ = &Text({"a a a"});
  Oeffne(*text_);
  auto& z = Edi();
  z.EdiSuchtext = "a";
  z.EdiErsatztext = "b";
  z.EdiSuchOptionen = EdiOptionen{false, false, false, true, true};
  tipper_.HaltenCode('x', 1).HaltenCode(Strg('U'), 1);
  EdiErsetzen(false);
  EXPECT_EQ(Zeilen(*text_), Strs{"b a a"});
  EXPECT_TRUE(z.EdiSuchAnzeige);
  EXPECT_EQ(Fensterreihe(1), "b a a");
}

TEST_F(EdiSuchenTest, AnEmptySearchTextReplacesNothingOnCtrlL) {
  text_ = &Text({"abc"});
  Oeffne(*text_);
  auto& z = Edi();
  // Sends the repeat to EdiErsetzen without prompts, where the check for an empty search text has
  // to end it.
  z.EdiLetzteSuche = EdiSuchArt::Ersetzen;
  z.EdiSuchOptionen = EdiOptionen{false, false, false, true, true};
  EdiWiederholen();  // would insert for ever
  EXPECT_EQ(Zeilen(*text_), Strs{"abc"});
}

}  // namespace
}  // namespace editor
