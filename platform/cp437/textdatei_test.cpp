/*
 * Checks how text files are recognised, cut into lines, decoded and written back. Expected texts
 * are code page 437 bytes, while file bytes are spelled out as hex escapes or read from the test
 * data. A format found by FormatErkennen or Formaterkennung feeds Zeilenschnitt, once over the
 * whole text and once byte by byte, and both ways must give the same lines. The later tests take
 * the opposite path, from text and kept bytes back to file bytes. Tables of cases drive most
 * tests, and the encoding named for the run is state they share, so the test that sets it clears
 * it again.
 */
#include "platform/cp437/textdatei.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace cp437 {
namespace {

// Binary mode keeps CR LF and Ctrl-Z as they stand on disk, which the line-end checks depend on. A
// file that cannot be opened gives an empty string, so the caller has to check for that.
std::string Lies(const std::string& name) {
  std::ifstream f(std::string(TALVOREX_TESTDATEN) + "/texte/" + name, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// The lines the reader takes from the bytes, all at once.
std::vector<std::string> Zeilen(std::string_view roh, const Textformat& f) {
  // One cutter serves the whole text: it remembers whether it has given its first line, and only
  // later calls skip the line end at the position.
  Zeilenschnitt schnitt(f);
  std::vector<std::string> zeilen;
  size_t pos = TextAnfang(roh, f);
  Dateizeile z;
  while (schnitt.Naechste(roh, &pos, true, &z) == Zeilenschnitt::Ergebnis::Zeile) {
    // The text is copied because z.text may point into the cutter's own buffer and is valid only
    // until the next line.
    zeilen.emplace_back(z.text);
  }
  return zeilen;
}

// The same, the bytes handed over one at a time as from a slow pipe.
std::vector<std::string> ZeilenTroepfchen(std::string_view roh, const Textformat& f) {
  Zeilenschnitt schnitt(f);
  std::vector<std::string> zeilen;
  std::string puffer;
  // Two positions in two strings: pos counts in puffer, gelesen in roh. The byte-order mark is
  // stepped over in roh and never enters puffer, so pos starts at 0.
  size_t pos = 0, gelesen = TextAnfang(roh, f);
  Dateizeile z;
  for (;;) {
    // The cutter is told that nothing follows only once the last byte is in puffer. Before that, a
    // line that may go on gives MehrBytes and leaves pos where it was.
    const auto e = schnitt.Naechste(puffer, &pos, gelesen == roh.size(), &z);
    if (e == Zeilenschnitt::Ergebnis::Ende) break;
    if (e == Zeilenschnitt::Ergebnis::Zeile) {
      zeilen.emplace_back(z.text);
    } else {
      // Reached only for MehrBytes, which is given only while bytes are outstanding, so gelesen is
      // still below roh.size(). Appending may move the buffer, which does no harm as finished
      // lines were copied.
      puffer += roh[gelesen++];
    }
  }
  return zeilen;
}

// Turns the UTF-8 of this source into code page 437, the form in which the cutter hands out text.
// Without it the umlauts would compare as two bytes against one.
std::string Form(std::string_view utf8) { return AusUtf8(utf8); }

// Letters written as a German would: the files below say the same in
// different encodings.
const std::vector<std::string> kBriefDos = {
    Form("Liebe Frau Müller,"),
    "",
    Form("vielen Dank für Ihren Brief vom 3. März. Über die Größe der neuen Räume"),
    Form("haben wir uns sehr gefreut - die Küche ist größer, als wir dachten."),
    Form("\"Das schaffen wir schon\", sagte mein Mann, als er die Maße sah."),
    "",
    Form("Die Miete beträgt 850 DM im Monat; die Nebenkosten kommen hinzu."),
    Form("Öfter als einmal im Jahr müssen wir die Heizung prüfen lassen."),
    "",
    Form("Mit freundlichen Grüßen"),
    Form("Jürgen Weiß"),
    "",
};
// The one with typographic characters, as the program shows and reads it.
const std::vector<std::string> kBrief = [] {
  std::vector<std::string> z = kBriefDos;
  z[4] = Form("\"Das schaffen wir schon\", sagte mein Mann, als er die Maße sah.");
  // Empty strings count in the index, so 6 is the line about the rent: the euro sign reads as
  // "Euro" and the ellipsis as three full stops.
  z[6] = Form("Die Miete beträgt 850 Euro im Monat; die Nebenkosten kommen hinzu...");
  return z;
}();

TEST(Textdatei, GermanFilesInEveryEncodingAreRecognised) {
  struct Fall {
    const char* datei;
    Textformat format;
    const std::vector<std::string>* zeilen;
  };
  const Fall faelle[] = {
      {"brief-utf8.txt", {Kodierung::Utf8, Zeilenende::Lf, false}, &kBrief},
      {"brief-utf8-bom.txt", {Kodierung::Utf8, Zeilenende::Lf, true}, &kBrief},
      {"brief-cp1252.txt", {Kodierung::Latin1, Zeilenende::CrLf, false}, &kBrief},
      {"brief-latin1.txt", {Kodierung::Latin1, Zeilenende::Lf, false}, &kBriefDos},
      {"brief-cp437.txt", {Kodierung::Bytes, Zeilenende::CrLf, false}, &kBriefDos},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.datei);
    const std::string roh = Lies(f.datei);
    // Empty bytes would be recognised as UTF-8 with CR LF, a misleading failure further on.
    // Stopping here shows that the test file was not read.
    ASSERT_FALSE(roh.empty());
    const Textformat format = FormatErkennen(roh);
    EXPECT_EQ(format, f.format);
    // A reader that cuts lines as it reads takes the format of the bytes so
    // far: for a UTF-8 file that is UTF-8 all along, a character the bytes
    // end inside included; for the others there is none.
    const bool utf8 = f.format.kodierung == Kodierung::Utf8;
    Formaterkennung stueckweise;
    for (const char c : roh) {
      // The view covers a single char that is gone after this turn, so the recogniser must copy
      // whatever it needs across pieces.
      stueckweise.Weiter(std::string_view(&c, 1));
      const std::optional<Textformat> vorlaeufig = stueckweise.Vorlaeufig();
      if (utf8) {
        // Only the encoding is compared on the way, since the first LF or the whole byte-order
        // mark may still be to come. The test for a value comes first because the right side
        // dereferences it.
        ASSERT_TRUE(vorlaeufig && vorlaeufig->kodierung == Kodierung::Utf8);
      }
    }
    // After the last byte the whole format must agree, line ends and byte-order mark included.
    EXPECT_EQ(stueckweise.Vorlaeufig(), utf8 ? std::optional(f.format) : std::nullopt);
    // The second pass has to start again from the first byte and come before Ergebnis, because for
    // these files the words decide between Latin-1 and code page 437.
    if (stueckweise.BrauchtZaehlung()) {
      for (const char c : roh) stueckweise.Zaehlen(std::string_view(&c, 1));
    }
    EXPECT_EQ(stueckweise.Ergebnis(), f.format);
    // The empty string that ends each expected list stands for the line after the file's final
    // line end.
    EXPECT_EQ(Zeilen(roh, format), *f.zeilen);
    EXPECT_EQ(ZeilenTroepfchen(roh, format), *f.zeilen);
  }
}

// Short texts decide by their words; where they say nothing, or both
// readings alike, the file stays code page 437 (or what the caller prefers).
TEST(Textdatei, Latin1OnlyWhereTheWordsSaySo) {
  struct Fall {
    const char* name;
    std::string roh;
    Kodierung erwartet;
    // Same default as FormatErkennen. Two cases set Latin1 instead: "caf\xE9" says nothing and
    // takes it, while "f\x81r" speaks for code page 437 and overrides it.
    Kodierung unentschieden = Kodierung::Bytes;
  };
  // A hex escape swallows every hex digit after it, so literals are split before letters such as
  // e, b or d: "\xDF" "e" is two characters, "\xDFe" would be one escape too large for a char.
  const Fall faelle[] = {
      {"Latin-1 umlaut inside a word", "f\xFCr", Kodierung::Latin1},
      {"code page 437 umlaut inside a word", "f\x81r", Kodierung::Bytes},
      {"two letters in a row",
       "Gr\xF6\xDF"
       "e",
       Kodierung::Latin1},
      {"the same in code page 437",
       "Gr\x94\xE1"
       "e",
       Kodierung::Bytes},
      {"sharp s ends a word", "Gru\xDF", Kodierung::Latin1},
      {"code page 437 sharp s ends a word", "Gru\xE1", Kodierung::Bytes},
      {"capital umlaut begins a word", "\xD6l", Kodierung::Latin1},
      {"code page 437 capital umlaut", "\x99l", Kodierung::Bytes},
      {"Windows-1252 quotes and a dash around a word", "\x84Ja\x93 \x96 gut", Kodierung::Bytes},
      {"the same with one umlaut", "\x84Sch\xF6n\x93 \x96 gut", Kodierung::Latin1},
      {"apostrophe of Windows-1252 inside a word", "geht\x92s f\xFCr", Kodierung::Latin1},
      {"code page 437 umlauts beside Windows-1252 quotes",
       "\x84M\x84"
       "dchen\x94",
       Kodierung::Bytes},
      {"box drawing between letters is no word", "Name\xC4\xC4\xC4Wert", Kodierung::Bytes},
      {"a doubled letter is no German",
       "a\xC4\xC4"
       "b",
       Kodierung::Bytes},
      {"other Latin-1 letters decide nothing", "caf\xE9 cr\xE8me", Kodierung::Bytes},
      {"a byte Windows-1252 leaves undefined", "f\xFCr \x81", Kodierung::Bytes},
      {"more words for code page 437", "f\xFCr sch\x94n B\x84r", Kodierung::Bytes},
      {"undecided: the caller's preference", "caf\xE9", Kodierung::Latin1, Kodierung::Latin1},
      {"decided against the preference", "f\x81r", Kodierung::Bytes, Kodierung::Latin1},
      {"valid UTF-8 is UTF-8", "f\xC3\xBCr", Kodierung::Utf8},
      {"plain ASCII is UTF-8", "fuer", Kodierung::Utf8},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    // The words are weighed against each other: in "f\xFCr sch\x94n B\x84r" one speaks for Latin-1
    // and two for code page 437, so Bytes is expected.
    EXPECT_EQ(FormatErkennen(f.roh, f.unentschieden).kodierung, f.erwartet);
  }
}

TEST(Textdatei, LineEndsAndTheNamedEncoding) {
  struct Fall {
    std::string roh;
    Zeilenende ende;
  };
  // A single CR anywhere rules out LF, so "A\r\nB\nC" is CrLf despite its lone LF. Text with no
  // line end at all is CrLf too.
  const Fall faelle[] = {
      {"A\nB", Zeilenende::Lf},           {"A\r\nB", Zeilenende::CrLf},
      {"A\r\nB\nC", Zeilenende::CrLf},    {"A\rB", Zeilenende::CrLf},
      {"AB", Zeilenende::CrLf},           {"", Zeilenende::CrLf},
      {"\xEF\xBB\xBF\n", Zeilenende::Lf},
  };
  for (const Fall& f : faelle) EXPECT_EQ(FormatErkennen(f.roh).zeilenende, f.ende) << f.roh;

  // A named encoding wins over what the bytes say; a BOM counts in UTF-8 only.
  const std::string bom =
      "\xEF\xBB\xBFGr\xC3\xB6\xC3\x9F"
      "e";
  // This setting holds for the whole run, not just this test. The checks up to the reset are
  // EXPECT, which go on after a failure, so the reset is still reached.
  SetzeKodierungVorgabe(Kodierung::Bytes);
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(FormatErkennen(bom), (Textformat{Kodierung::Bytes, Zeilenende::CrLf, false}));
  SetzeKodierungVorgabe(Kodierung::Latin1);
  // Left to recognition these bytes would be code page 437, as 0x81 is undefined in Windows-1252;
  // the named encoding wins even so.
  EXPECT_EQ(FormatErkennen("f\x81r").kodierung, Kodierung::Latin1);
  SetzeKodierungVorgabe(Kodierung::Utf8);
  EXPECT_EQ(FormatErkennen(bom), (Textformat{Kodierung::Utf8, Zeilenende::CrLf, true}));
  // Back to recognition; otherwise every later FormatErkennen in this process would answer UTF-8.
  SetzeKodierungVorgabe(std::nullopt);

  struct Name {
    const char* name;
    bool gut;
    Kodierung k;
  };
  // "UTF-8" shows that case does not matter, "utf8" and "latin1" that the hyphen does. The {} for
  // refused names is only a filler and is not compared.
  for (const Name& n : {Name{"cp437", true, Kodierung::Bytes}, Name{"UTF-8", true, Kodierung::Utf8},
                        Name{"latin-1", true, Kodierung::Latin1}, Name{"latin1", false, {}},
                        Name{"", false, {}}, Name{"utf8", false, {}}}) {
    Kodierung k = Kodierung::Bytes;
    EXPECT_EQ(KodierungAusName(n.name, &k), n.gut) << n.name;
    if (n.gut) {
      EXPECT_EQ(k, n.k) << n.name;
    }
  }
}

// What a character of a UTF-8 file becomes, and whether the line must keep
// the file's bytes (they are not the form written back).
TEST(Textdatei, CharactersBecomeTheirNearestForms) {
  struct Fall {
    const char* utf8;
    std::string form;
    bool genau;
  };
  // genau is about writing the form back: « returns to its own bytes, but „ became a plain quote
  // and would return as one. A no-break space alone would be exact; its line is not, because the
  // narrow one also reads as 0xFF and would come back as the ordinary one.
  const Fall faelle[] = {
      {"Stra\xC3\x9F"
       "e \xC3\xA4\xC3\xB6\xC3\xBC",
       "Stra\xE1"
       "e \x84\x94\x81",
       true},
      {"\xE2\x80\x9E"
       "Ja\xE2\x80\x9C \xE2\x80\x9A"
       "ja\xE2\x80\x98",
       "\"Ja\" 'ja'", false},
      {"\xC2\xAB"
       "Ja\xC2\xBB",
       "\xAE"
       "Ja\xAF",
       true},
      {"geht\xE2\x80\x99s", "geht's", false},
      {"a \xE2\x80\x93 b \xE2\x80\x94 c", "a - b - c", false},
      {"und\xE2\x80\xA6", "und...", false},
      {"5 \xE2\x82\xAC", "5 Euro", false},
      {"Ren\xC3\xA9 \xC3\x80 \xC5\x92uvre \xC5\x81"
       "\xC3\xB3"
       "d\xC5\xBA",
       "Ren\x82 A OEuvre L\xA2"
       "dz",
       false},
      {"\xE1\xBA\x9E", "\xE1", false},
      {"a\xCC\x88 o\xCC\x88 U\xCC\x88", "\x84 \x94 \x9A", false},  // decomposed umlauts
      {"Bundes\xC2\xAD"
       "tag",
       "Bundestag", false},  // soft hyphen
      {"Null\xE2\x80\x8B"
       "breit",
       "Nullbreit", false},
      {"1\xC2\xA0"
       "km 1\xE2\x80\xAF"
       "km",
       "1\xFF"
       "km 1\xFF"
       "km",
       false},
      {"\xE2\x86\x92 \xE2\x99\xAA", "-> \xFE", false},  // pictures of control bytes
      {"\xF0\x9F\x99\x82 \xE6\x97\xA5", "\xFE \xFE", false},
      {"\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97", "\xC9\xCD\xBB", true},
      {"\x01\t", "\x01\t", true},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.utf8);
    EXPECT_EQ(TextDekodieren(f.utf8, Kodierung::Utf8), f.form);
    const Textformat format{Kodierung::Utf8, Zeilenende::CrLf, false};
    // A fresh cutter for each case, so that each text is cut as a first line. Its text must agree
    // with what TextDekodieren makes of the same bytes.
    Zeilenschnitt schnitt(format);
    size_t pos = 0;
    Dateizeile z;
    ASSERT_EQ(schnitt.Naechste(f.utf8, &pos, true, &z), Zeilenschnitt::Ergebnis::Zeile);
    EXPECT_EQ(z.text, f.form);
    EXPECT_EQ(z.genau, f.genau);
  }
  // Windows-1252's characters in a Latin-1 file, and the bytes it leaves
  // undefined.
  EXPECT_EQ(TextDekodieren("\x84"
                           "ab\x93 \x80 \x96 \x85 \xE4\xDF\xC0 \x81",
                           Kodierung::Latin1),
            "\"ab\" Euro - ... \x84\xE1"
            "A \xFE");
}

// The 255 characters of a line count forms; a character goes whole into
// one line.
TEST(Textdatei, LongLinesAreCutBetweenCharacters) {
  // 253 letters and the three dots of an ellipsis make 256, one too many, so the ellipsis moves
  // whole to the next line. In the second text e and its combining accent give one form, the
  // 255th, and b begins the next line.
  const Textformat f{Kodierung::Utf8, Zeilenende::Lf, false};
  EXPECT_EQ(Zeilen(std::string(253, 'a') + "\xE2\x80\xA6"
                                           "b\n",
                   f),
            (std::vector<std::string>{std::string(253, 'a'), "...b", ""}));
  EXPECT_EQ(Zeilen(std::string(254, 'a') + "e\xCC\x81"
                                           "b",
                   f),
            (std::vector<std::string>{std::string(254, 'a') + "\x82", "b"}));
}

TEST(Textdatei, WritingInAnEncoding) {
  struct Fall {
    std::string text;
    Kodierung k;
    std::string bytes;
    bool verlust;
  };
  const Fall faelle[] = {
      {"Gr\x94\xE1"
       "e \xC4 \x07",
       Kodierung::Bytes,
       "Gr\x94\xE1"
       "e \xC4 \x07",
       false},
      {"Gr\x94\xE1"
       "e \xC4 \x07",
       Kodierung::Utf8,
       "Gr\xC3\xB6\xC3\x9F"
       "e \xE2\x94\x80 \x07",
       false},
      {"Gr\x94\xE1"
       "e \x9F",
       Kodierung::Latin1,
       "Gr\xF6\xDF"
       "e \x83",
       false},
      {"a\xC4\xB3\xE4\xFE", Kodierung::Latin1, "a-|S?", true},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.bytes);
    // TextKodieren appends and sets verlust on a loss, so both start afresh for each case.
    std::string aus;
    bool verlust = false;
    TextKodieren(f.text, f.k, &aus, &verlust);
    EXPECT_EQ(aus, f.bytes);
    EXPECT_EQ(verlust, f.verlust);
  }
}

// A changed line keeps the bytes of every character that stayed, from its
// own bytes and from those of the lines it took characters from.
TEST(Textdatei, AChangedLineKeepsTheBytesOfWhatStayed) {
  // A Vorlage only views its bytes, so this string must outlive eigen and every case that copies
  // it.
  const std::string zitat = "\xE2\x80\x9EHallo\xE2\x80\x9C sagte er \xF0\x9F\x99\x82";
  const Vorlage eigen{"\"Hallo\" sagte er \xFE", zitat, Kodierung::Utf8};
  const Vorlage andere{"... 5 Euro", "\xE2\x80\xA6 5 \xE2\x82\xAC", Kodierung::Utf8};
  struct Fall {
    const char* name;
    std::string text;
    std::vector<Vorlage> vorlagen;
    std::string bytes;  // empty: nothing to keep
  };
  // In "5 Eur" the euro sign's form is incomplete, so its bytes cannot be kept and plain letters
  // remain, which need no bytes of their own. In the joined line the first Vorlage supplies the
  // quotes and the picture, the second the ellipsis and the euro sign.
  const Fall faelle[] = {
      {"a word changed",
       "\"Hallo\" sagte sie \xFE",
       {eigen},
       "\xE2\x80\x9EHallo\xE2\x80\x9C sagte sie \xF0\x9F\x99\x82"},
      {"typed at both ends",
       "X\"Hallo\" sagte er \xFE!",
       {eigen},
       "X\xE2\x80\x9EHallo\xE2\x80\x9C sagte er \xF0\x9F\x99\x82!"},
      {"the quote deleted",
       "Hallo\" sagte er \xFE",
       {eigen},
       "Hallo\xE2\x80\x9C sagte er \xF0\x9F\x99\x82"},
      {"a plain quote typed in its place",
       "'Hallo\" sagte er",
       {eigen},
       "'Hallo\xE2\x80\x9C sagte er"},
      {"everything special deleted", "Hallo sagte er", {eigen}, ""},
      {"a line joined",
       "\"Hallo\" sagte er \xFE... 5 Euro",
       {eigen, andere},
       zitat + "\xE2\x80\xA6 5 \xE2\x82\xAC"},
      {"the tail of a split", " sagte er \xFE", {eigen}, " sagte er \xF0\x9F\x99\x82"},
      {"part of a form deleted: the character goes", "5 Eur", {andere}, ""},
      {"bytes in another encoding are not used",
       "\"Hallo\"",
       {Vorlage{"\"Hallo\"", "\x84Hallo\x93", Kodierung::Latin1}},
       ""},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    std::string roh;
    const bool behalten = BytesUebernehmen(f.text, f.vorlagen, Kodierung::Utf8, &roh);
    EXPECT_EQ(behalten, !f.bytes.empty());
    if (behalten) {
      EXPECT_EQ(roh, f.bytes);
      // Whatever bytes are kept must read back as exactly the line's text; otherwise the saved
      // file would differ from what the user saw.
      EXPECT_EQ(TextDekodieren(roh, Kodierung::Utf8), f.text);
    }
  }
}

TEST(Textdatei, LinesMovedIntoATextOfAnotherEncoding) {
  const Vorlage latin1{
      "\"Gr\x94\xE1"
      "e\" - 5 Euro",
      "\x84Gr\xF6\xDF"
      "e\x93 \x96 5 \x80",
      Kodierung::Latin1};
  std::string roh;
  // The characters come from the file bytes, not from the text: 0x84 is „ and becomes E2 80 9E,
  // although the text shows only a plain quote.
  ASSERT_TRUE(BytesUmkodieren(latin1, Kodierung::Latin1, Kodierung::Utf8, &roh));
  EXPECT_EQ(roh,
            "\xE2\x80\x9EGr\xC3\xB6\xC3\x9F"
            "e\xE2\x80\x9C \xE2\x80\x93 5 \xE2\x82\xAC");
  // Code page 437 keeps the forms: the line needs no bytes of its own.
  EXPECT_FALSE(BytesUmkodieren(latin1, Kodierung::Latin1, Kodierung::Bytes, &roh));
  // A character Latin-1 lacks becomes its form there.
  const Vorlage utf8{"\"a\" \xFE",
                     "\xE2\x80\x9E"
                     "a\xE2\x80\x9C \xF0\x9F\x99\x82",
                     Kodierung::Utf8};
  // The typographic quotes exist in Windows-1252 and keep their own bytes 0x84 and 0x93. The
  // picture does not, and its form, the block, has no byte either, hence '?'. roh is reused, so
  // the earlier result must be replaced, not appended to.
  ASSERT_TRUE(BytesUmkodieren(utf8, Kodierung::Utf8, Kodierung::Latin1, &roh));
  EXPECT_EQ(roh,
            "\x84"
            "a\x93 ?");
}

TEST(Textdatei, TheBytesOfSomeColumns) {
  const Vorlage z{"\"Hallo\" - 5 Euro", "\xE2\x80\x9EHallo\xE2\x80\x9C \xE2\x80\x93 5 \xE2\x82\xAC",
                  Kodierung::Utf8};
  // Columns count forms, not bytes, and the end is exclusive: the quoted word fills 1 to 7, and
  // the space in column 8 stays out.
  EXPECT_EQ(SpaltenBytes(z, Kodierung::Utf8, 1, 8), "\xE2\x80\x9EHallo\xE2\x80\x9C");
  // The dash stands in column 9. An end far beyond the line takes everything up to its last
  // character.
  EXPECT_EQ(SpaltenBytes(z, Kodierung::Utf8, 9, 100), "\xE2\x80\x93 5 \xE2\x82\xAC");
  // With no kept bytes the text itself is written in the encoding: column 1 holds 0x84, ä, which
  // is C3 A4 in UTF-8.
  EXPECT_EQ(SpaltenBytes(Vorlage{"\x84"
                                 "b",
                                 {},
                                 Kodierung::Utf8},
                         Kodierung::Utf8, 1, 2),
            "\xC3\xA4");
}

}  // namespace
}  // namespace cp437
