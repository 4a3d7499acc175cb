#include "platform/cp437/cp437.h"

#include <string>

#include <gtest/gtest.h>

#include "platform/testing/solldatei.h"

namespace {

// Every byte's character against the code chart in testdata/zeichen.txt, both
// ways: the glyph a byte shows, and the byte a glyph from outside becomes.
TEST(Cp437, CodeChart) {
  std::string fehler;
  const auto zeilen = pruefung::LiesSolldatei(TALVOREX_TESTDATEN "/zeichen.txt", 17, &fehler);
  ASSERT_EQ(fehler, "");
  ASSERT_EQ(zeilen.size(), 16u);
  for (int reihe = 0; reihe < 16; ++reihe) {
    const auto& z = zeilen[reihe];
    ASSERT_EQ(z.felder.size(), 17u) << z.ort;
    for (int spalte = 0; spalte < 16; ++spalte) {
      const auto byte = static_cast<uint8_t>(reihe * 16 + spalte);
      const std::string& glyphe = z.felder[spalte + 1];
      SCOPED_TRACE(z.ort + ": byte " + std::to_string(byte));
      const std::string als_byte(1, static_cast<char>(byte));
      EXPECT_EQ(cp437::AusUtf8(glyphe), als_byte);
      // ASCII stays as it is on the way out, so line ends and tabs survive.
      if (byte >= 0x80) {
        EXPECT_EQ(cp437::NachUtf8(als_byte), glyphe);
      }
    }
  }
}

TEST(Cp437, GermanLettersBothWays) {
  struct Fall {
    const char* utf8;
    std::string cp;
  };
  const Fall faelle[] = {
      {"ä", "\x84"}, {"ö", "\x94"}, {"ü", "\x81"}, {"Ä", "\x8E"},      {"Ö", "\x99"},
      {"Ü", "\x9A"}, {"ß", "\xE1"}, {"▓", "\xB2"}, {"─┘", "\xC4\xD9"}, {"abc", "abc"},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.utf8);
    EXPECT_EQ(cp437::AusUtf8(f.utf8), f.cp);
    EXPECT_EQ(cp437::NachUtf8(f.cp), f.utf8);
  }
}

TEST(Cp437, EveryByteComesBackFromItsGlyph) {
  for (int b = 1; b < 256; ++b) {
    SCOPED_TRACE(b);
    EXPECT_EQ(cp437::AusUnicode(cp437::ZuUnicode(static_cast<uint8_t>(b))), b);
  }
  // Around and between the blocks the code page's glyphs come from.
  for (char32_t z : {0x7FU, 0x3FFU, 0x400U, 0x1FFFU, 0x2680U, 0x20ACU, 0xFFFDU, 0x10FFFFU}) {
    SCOPED_TRACE(static_cast<uint32_t>(z));
    EXPECT_EQ(cp437::AusUnicode(z), -1);
  }
}

TEST(Cp437, CharacterWithoutFormBecomesQuestionMark) { EXPECT_EQ(cp437::AusUtf8("a€b"), "a?b"); }

TEST(Cp437, PicturesOfControlBytesAreNoText) {
  // Read from a UTF-8 file, "→" must not end the text nor "♪" the line.
  struct Fall {
    const char* utf8;
    std::string cp;
  };
  const Fall faelle[] = {
      {"Pfeil → weiter", "Pfeil ? weiter"}, {"Note ♪ weiter", "Note ? weiter"},
      {"§ 5 Absatz 2 ¶", "? 5 Absatz 2 ?"}, {"☺", "?"},
      {"tab\tbleibt", "tab\tbleibt"},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.utf8);
    cp437::Kodierung k;
    EXPECT_EQ(cp437::TextAusDatei(f.utf8, &k), f.cp);
  }
  // Text of the program itself keeps its arrows.
  EXPECT_EQ(cp437::AusUtf8("Bild↓"), "Bild\x19");
}

TEST(Cp437, ControlBytesSurviveTheRoundTrip) {
  const std::string text =
      "a\r\n\t\x1A"
      "b";
  EXPECT_EQ(cp437::NachUtf8(text), text);
}

TEST(Cp437, TextFileEncodingRule) {
  cp437::Kodierung k;
  EXPECT_EQ(cp437::TextAusDatei("Stra\xC3\x9F"
                                "e",
                                &k),
            "Stra\xE1"
            "e");
  EXPECT_EQ(k, cp437::Kodierung::Utf8);
  // A file in code page 437 (not valid UTF-8) is taken byte for byte.
  EXPECT_EQ(cp437::TextAusDatei("Stra\xE1"
                                "e",
                                &k),
            "Stra\xE1"
            "e");
  EXPECT_EQ(k, cp437::Kodierung::Bytes);
  // Plain ASCII stays as it is, and counts as UTF-8.
  EXPECT_EQ(cp437::TextAusDatei("abc\r\n", &k), "abc\r\n");
  EXPECT_EQ(k, cp437::Kodierung::Utf8);
}

}  // namespace
