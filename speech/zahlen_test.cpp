#include "speech/zahlen.h"

#include <string>

#include <gtest/gtest.h>

#include "platform/cp437/cp437.h"
#include "platform/spur/spur.h"

namespace speech {
namespace {

// Expected results are written in UTF-8 for reading; the program works in
// code page 437.
std::string Cp(const char* utf8) { return cp437::AusUtf8(utf8); }

TEST(ZahlZuPhonemen, Zahlwoerter) {
  struct Fall {
    const char* zahl;
    const char* phoneme;
  };
  const Fall faelle[] = {
      {"1", "eins "},
      {"10", "tse:n "},
      {"11", "älf "},
      {"12", "svö!lf "},
      {"13", "drei tse:n "},
      {"16", "zä:c tse:n "},
      {"17", "zi:b tse:n "},
      {"18", "a:x tse:n "},
      {"19", "neun tse:n "},
      {"21", "eins u!nt sva:nsi:k "},
      {"40", "fi:rtsi:k "},
      {"100", "ein hu!ndärt "},
      {"101", "ein hu!ndärt eins "},
      {"1000", "ein tauzä:nt  "},
      {"1995", "ein tauzä:nt  neun hu!ndärt fü!nf u!nt neuntsi:k "},
      {"10000", "tse:n tauzä:nt  "},
      {"11000", "älf tauzä:nt  "},
      {"101000", "ein hu!ndärt eins tauzä:nt  "},
      {"200001", "svei hu!ndärt tauzä:nt  eins "},
      {"1000000", "eine mi!li:o:n  "},
      {"2000000", "svei mi!li:o:nä:n  "},
      {"101000000", "ein hu!ndärt eins mi!li:o:nä:n  "},
      {"1000000000", "eine mi!li:a:rde  "},
      {"1000001000", "eine mi!li:a:rde  ein tauzä:nt  "},
      {"2000000000", "svei mi!li:a:rdä:n  "},
      {"3.14", "drei  ko!ma:  eins fi:r "},
      // a full stop always starts the decimal part
      {"1.000", "eins  ko!ma:  nu!l nu!l nu!l "},
      // a second full stop is a decimal digit 0
      {"3.1.5", "drei  ko!ma:  eins nu!l fü!nf "},
      {"0", ""},
      {"0.5", " ko!ma:  fü!nf "},
      {"007", "zi:bä:n "},
      // the blank counts as a zero units digit
      {"3 ", "dreisi:k "},
      // other characters count as 0 too
      {"1x", "tse:n "},
      // a top group of zeros still gets the plural milliard word
      {"0000000005", "mi!li:a:rdä:n  fü!nf "},
      {"000000000000", "mi!li:a:rdä:n  "},
      // a 1 in the units place of a higher group in the twenties and above
      {"21000", "ein u!nt sva:nsi:k tauzä:nt  "},
      {"121000", "ein hu!ndärt ein u!nt sva:nsi:k tauzä:nt  "},
      {"21000000", "ein u!nt sva:nsi:k mi!li:o:nä:n  "},
      {"31000001", "ein u!nt dreisi:k mi!li:o:nä:n  eins "},
      {"41000000000", "ein u!nt fi:rtsi:k mi!li:a:rdä:n  "},
      {"999999999999",
       "neun hu!ndärt neun u!nt neuntsi:k mi!li:a:rdä:n  "
       "neun hu!ndärt neun u!nt neuntsi:k mi!li:o:nä:n  "
       "neun hu!ndärt neun u!nt neuntsi:k tauzä:nt  "
       "neun hu!ndärt neun u!nt neuntsi:k "},
      // only the first 20 characters are read
      {"1.234567890123456789",
       "eins  ko!ma:  svei drei fi:r fü!nf zä:ks zi:bä:n a:xt neun nu!l "
       "eins svei drei fi:r fü!nf zä:ks zi:bä:n a:xt neun "},
      {"1.2345678901234567890",
       "eins  ko!ma:  svei drei fi:r fü!nf zä:ks zi:bä:n a:xt neun nu!l "
       "eins svei drei fi:r fü!nf zä:ks zi:bä:n a:xt neun "},
  };
  for (const Fall& f : faelle) {
    EXPECT_EQ(ZahlZuPhonemen(f.zahl), Cp(f.phoneme)) << "Zahl \"" << f.zahl << "\"";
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
