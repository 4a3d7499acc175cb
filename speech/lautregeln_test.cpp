#include "speech/lautregeln.h"

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "platform/cp437/cp437.h"

namespace speech {
namespace {

// Words and results are written in UTF-8 for reading; the rules work on code
// page 437 (ä 0x84, ö 0x94, ü 0x81).
std::string Cp(const char* utf8) { return cp437::AusUtf8(utf8); }

struct Fall {
  const char* wort;
  const char* phoneme;  // without the two closing blanks
};

void Pruefe(const Fall& f) {
  EXPECT_EQ(LautRegeln(Cp(f.wort)), Cp(f.phoneme) + "  ") << "Wort \"" << f.wort << "\"";
}

TEST(LautRegeln, Woerter) {
  const Fall faelle[] = {
      {"ICH", "i!c"},
      {"BACH", "ba!x"},
      {"MILCH", "mi!lc"},
      {"KüCHE", "kü!ce:"},
      {"HäUSER", "heuzä:r"},
      {"SCHULE", "s!u:le:"},
      {"BEISPIEL", "beis!pi:l"},
      {"STEIN", "s!tein"},
      {"GAST", "ga!sd"},
      {"HAUS", "hauz"},
      {"HAUSE", "hause:"},
      {"SO", "so:"},
      {"SIE", "zi:"},
      {"ZEIT", "seid"},
      {"KATZE", "ka!tse:"},
      {"TRINKEN", "tri!n!kä:n"},
      {"BETT", "bä:t"},
      {"SAGT", "za!gkd"},
      {"PHILIPP", "fi:li!p"},
      {"NATION", "na:tsi:o:n"},
      {"CHRIST", "kri!sd"},
      {"LIEBE", "li:be:"},
      {"SAAL", "za:l"},
      {"HEXE", "hä:kse:"},
      {"MARIA", "ma:ri:a:"},
      {"PFUI", "pf i:"},
      {"DISCO", "di! c"},
      {"YACHT", "ü!a!xd"},
      // Y after E, W at the end, V, ZZ, doubled W
      {"MEYER", "me:iä:r"},
      {"LöWE", "lö:ve:"},
      {"MöWEW", "mö:vä: "},
      {"VATER", "fa:tä:r"},
      {"PIZZA", "pi!za:"},
      {"WWW", "w "},
      // S before P: first, before a vowel, otherwise
      {"SPIEL", "s!pi:l"},
      {"KASPAR", "ka!s!pa!r"},
      {"WESPE", "vä:s!pe:"},
      {"KNOSPS", "kno!spz"},
      // CH after a short e falls to the last C case and swallows the H
      {"BECHER", "bä:cä:r"},
      // CK and CH after a consonant
      {"DICK", "di!k"},
      {"MöNCH", "mö!nc"},
      // an umlaut in upper case is no vowel and gets the lower form
      {"\xc3\x84RGER", "«rgä:r"},
  };
  for (const Fall& f : faelle) Pruefe(f);
}

TEST(LautRegeln, SatzzeichenUndLeerzeichenImWort) {
  const Fall faelle[] = {
      // the full stop is cut first, so the O is last and long
      {"HALLO.", "ha!lo:."},
      // "!" is no separator: the O is second-to-last, and "!" is written as "A"
      {"HALLO!", "ha!lo!A"},
      // the comma is cut, but the blank is still in the word while the O is handled
      {"HALLO ,", "ha!lo!,"},
      {"HALLO?!", "ha!lo?A"},
      {"JA, .", "ja,."},
      // blanks inside are deleted as the scan reaches them
      {"HA US", "ha:u!z"},
      {"A  B", "ab"},
      // a separator inside the word is copied through
      {"JA;NEIN", "ja;nein"},
      {"?", "?"},
      {"", ""},
      {" ", " "},
  };
  for (const Fall& f : faelle) Pruefe(f);
}

TEST(LautRegeln, ZahlenGehenAnDieZahlwoerter) {
  const Fall faelle[] = {
      {"0", ""},
      {"12.", "svö!lf ."},
      {"1995", "ein tauzä:nt  neun hu!ndärt fü!nf u!nt neuntsi:k "},
      {"3.14", "drei  ko!ma:  eins fi:r "},
      {"3D", "dreisi:k "},
      {"7,", "zi:bä:n ,"},
  };
  for (const Fall& f : faelle) Pruefe(f);
}

TEST(LautRegeln, LangeWoerterEndenBei38Zeichen) {
  EXPECT_EQ(LautRegeln(Cp("DONAUDAMPFSCHIFFFAHRTSGESELLSCHAFTSKAPITAENSMUETZE")),
            Cp("do:nauda!mpfs!i!ffa:rtzge:zä:ls!a!ftzk") + "  ");

  // B and R give one character each: 37 of them, then the word's end.
  std::string wort;
  for (int i = 0; i < 18; ++i) wort += "BR";
  wort += "B";
  std::string laut;
  for (int i = 0; i < 18; ++i) laut += "br";
  laut += "b";
  const struct {
    std::string wort, phoneme;
  } faelle[] = {
      {wort + "R", laut + "r"},
      {wort + "RBRBRBR", laut + "r"},
      // a separator after a long word is still put back behind the limit
      {wort + "RBRBRBR.", laut + "r."},
      // two-character output at the limit: only its first character is kept
      {wort + "X", laut + "k"},
      {wort + "SCH", laut + "s"},
  };
  for (const auto& f : faelle) EXPECT_EQ(LautRegeln(f.wort), f.phoneme + "  ") << f.wort;

  // However long the word, the result stays at 38 characters and two blanks.
  for (char c : {'X', 'A', 'S', ' ', '!'}) {
    EXPECT_EQ(LautRegeln(std::string(255, c)).size(), c == ' ' ? 3u : 40u) << c;
  }
}

TEST(LautRegeln, JedesWortGibtHoechstens38ZeichenUndZweiLeerzeichen) {
  // Every short word over the characters the rules look at, and long runs of
  // them: the scan stays inside its buffer whatever it meets.
  const std::string zeichen = Cp("ACEHIKOSTUXYZäöü !.,?9") + "\xe1\x8e";
  std::string wort;
  auto pruefe = [&] {
    const std::string r = LautRegeln(wort);
    ASSERT_GE(r.size(), 2u) << wort;
    ASSERT_LE(r.size(), 38u + 1 + 2 + (wort.size() && wort[0] == '9' ? 255 : 0)) << wort;
    ASSERT_EQ(r.substr(r.size() - 2), "  ") << wort;
  };
  for (char a : zeichen) {
    for (char b : zeichen) {
      for (char c : zeichen) {
        wort = {a, b, c};
        pruefe();
      }
    }
  }
  uint32_t zufall = 1;
  for (int n = 0; n < 2000; ++n) {
    wort.clear();
    const int laenge = n % 255 + 1;
    for (int k = 0; k < laenge; ++k) {
      zufall = zufall * 1103515245 + 12345;
      wort += zeichen[(zufall >> 16) % zeichen.size()];
    }
    pruefe();
  }
}

}  // namespace
}  // namespace speech
