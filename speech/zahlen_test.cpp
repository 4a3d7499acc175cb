#include "speech/zahlen.h"

#include <string>

#include <gtest/gtest.h>

#include "platform/cp437/cp437.h"
#include "platform/spur/spur.h"
#include "platform/testing/solldatei.h"

namespace speech {
namespace {

// Expected results are written in UTF-8 for reading; the program works in
// code page 437.
std::string Cp(const char* utf8) { return cp437::AusUtf8(utf8); }

// Every number from 0 to 999 and the cases around the scale words, the
// decimals and the characters that are no digits: testdata/zahlen.txt.
TEST(ZahlZuPhonemen, Zahlwoerter) {
  std::string fehler;
  const auto zeilen = pruefung::LiesSolldatei(TALVOREX_TESTDATEN "/zahlen.txt", 2, &fehler);
  ASSERT_EQ(fehler, "");
  for (const auto& z : zeilen) {
    EXPECT_EQ(ZahlZuPhonemen(z.felder[0]), Cp(z.felder[1].c_str()))
        << z.ort << ": Zahl \"" << z.felder[0] << "\"";
  }
}

TEST(ZahlZuPhonemen, LaengsteErgebnisseWerdenBei255Abgeschnitten) {
  const std::string gruppe = Cp("zi:bä:n hu!ndärt zi:bä:n u!nt si:btsi:k ");
  std::string voll = gruppe + Cp("mi!li:a:rdä:n  ") + gruppe + Cp("mi!li:o:nä:n  ") + gruppe +
                     Cp("tauzä:nt  ") + gruppe + " ko!ma:  ";
  for (int i = 0; i < 7; ++i) voll += Cp("zi:bä:n ");
  ASSERT_GT(voll.size(), 255u);
  EXPECT_EQ(ZahlZuPhonemen("777777777777.7777777"), voll.substr(0, 255));
}

TEST(ZahlZuPhonemen, ZuLangeZahlGibtWarntonUndNichts) {
  std::string spur;
  spur::Mitschneiden(&spur);
  EXPECT_EQ(ZahlZuPhonemen("1234567890123"), "");
  EXPECT_EQ(spur, "tone 1000 200\n");
  spur.clear();
  EXPECT_EQ(ZahlZuPhonemen("1234567890123.5"), "");
  EXPECT_EQ(spur, "tone 1000 200\n");
  spur.clear();
  // twelve characters are still read, without a tone
  EXPECT_NE(ZahlZuPhonemen("123456789012"), "");
  EXPECT_EQ(spur, "");
  spur::Mitschneiden(nullptr);
}

}  // namespace
}  // namespace speech
