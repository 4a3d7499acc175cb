// German number words for a number token, already in phoneme notation.
//
// The integer part (at most 12 characters) is read in groups of three from
// the right; every group is the places 3j+1..3j+3, so a hundreds place is
// recognised by its position being a multiple of 3. Units come before tens
// ("fü!nf u!nt neuntsi:k "). Every word ends in one or two blanks, which
// synthesis turns into short pauses between the words.
#include "speech/zahlen.h"

#include <array>
#include <string>

#include "platform/pc/ton.h"

namespace speech {

namespace {

constexpr size_t kEingabe = 20;    // only this many characters are read
constexpr int kStellen = 12;       // longest integer part
constexpr size_t kErgebnis = 255;  // a text string
constexpr size_t kWoerter = 40;    // entries of the word list

constexpr std::array<const char*, 10> kEinerWort = {
    "nu!l ",     "eins ",     "svei ",       "drei ", "fi:r ",
    "f\x81!nf ", "z\x84:ks ", "zi:b\x84:n ", "a:xt ", "neun ",
};
constexpr std::array<const char*, 10> kZehnerWort = {
    "",           "tse:n ",         "sva:nsi:k ",    "dreisi:k ",
    "fi:rtsi:k ", "f\x81!nftsi:k ", "s\x84:ctsi:k ", "si:btsi:k ",
    "a:xtsi:k ",  "neuntsi:k ",
};

constexpr const char* kHundert = "hu!nd\x84rt ";
constexpr const char* kUnd = "u!nt ";
constexpr const char* kTausend = "tauz\x84:nt  ";
constexpr const char* kMillion = "mi!li:o:n  ";
constexpr const char* kMillionen = "mi!li:o:n\x84:n  ";
constexpr const char* kMilliarde = "mi!li:a:rde  ";
constexpr const char* kMilliarden = "mi!li:a:rd\x84:n  ";
constexpr const char* kKomma = " ko!ma:  ";

// The working state of one call; every call starts from a fresh one, so no
// word of an earlier number can leak into the next.
struct Zahl {
  std::array<int, 41> d{};  // d[k]: digit of 10^(k-1); d[1] is the units digit
  int p = 0;                // integer length
  std::array<std::string, kWoerter> woerter;
  size_t frei = 0;  // next free entry of the word list
  bool eine_million = false;
  bool eine_milliarde = false;
  bool dezimal = false;

  void Dazu(const char* wort) {
    if (frei < woerter.size()) woerter[frei++] = wort;
  }

  // The unit word of `ziffer` standing at place k ("eins ", "ein " or "eine "
  // for a 1, by where it stands). Sets the singular flags.
  const char* EinerWort(int k, int ziffer) {
    if (ziffer != 1) return kEinerWort[ziffer];
    if (dezimal) {
      dezimal = false;
      return "eins ";
    }
    if (k % 3 == 0) return "ein ";
    if (k == 1) return "eins ";
    if (k == 4) return p == 4 || d[5] != 0 || d[6] == 0 ? "ein " : "eins ";
    // k is 7 or 10: "eine" and the singular scale word when the 1 stands
    // alone in its group; after a hundreds digit "eins" and the plural; in
    // the twenties and above "ein" before "u!nt" and the plural.
    bool& einzeln = k == 7 ? eine_million : eine_milliarde;
    if (p == k || (d[k + 1] == 0 && d[k + 2] == 0)) {
      einzeln = true;
      return "eine ";
    }
    return d[k + 1] == 0 ? "eins " : "ein ";
  }

  void Einer(int k) { Dazu(EinerWort(k, d[k])); }

  void Zehner(int k) { Dazu(kZehnerWort[d[k + 1]]); }

  // Units and tens of the group whose units place is k.
  void EinerUndZehner(int k, bool hat_zehner) {
    const int einer = d[k];
    const int zehner = hat_zehner ? d[k + 1] : 0;
    if (einer != 0 && zehner == 1) {
      switch (einer) {
        case 1:
          Dazu("\x84lf ");
          return;
        case 2:
          Dazu("sv\x94!lf ");
          return;
        case 6:
          Dazu("z\x84:c ");
          break;
        case 7:
          Dazu("zi:b ");
          break;
        case 8:
          Dazu("a:x ");
          break;
        default:
          Einer(k);
          break;
      }
      Dazu("tse:n ");
    } else if (einer != 0) {
      Einer(k);
      if (zehner != 0) {
        Dazu(kUnd);
        Zehner(k);
      }
    } else if (zehner != 0) {
      Zehner(k);
    }
  }

  bool GruppeBesetzt(int unten) const { return d[unten] || d[unten + 1] || d[unten + 2]; }

  void Gruppen() {
    int g = p;
    while (g > 0) {
      int k = g;
      if (k % 3 == 0) {
        if (d[k] == 0) {
          --k;
        } else {
          Einer(k);
          Dazu(kHundert);
          k -= 2;
        }
      }
      if ((k + 1) % 3 == 0) --k;
      EinerUndZehner(k, g > k);

      if (g <= 3) break;
      if (g >= 10) {
        Dazu(eine_milliarde ? kMilliarde : kMilliarden);
        eine_milliarde = false;
        g = 9;
      } else if (g >= 7) {
        if (GruppeBesetzt(7)) Dazu(eine_million ? kMillion : kMillionen);
        eine_million = false;
        g = 6;
      } else {
        if (GruppeBesetzt(4)) Dazu(kTausend);
        g = 3;
      }
    }
  }
};

int Ziffer(char c) { return c >= '0' && c <= '9' ? c - '0' : 0; }

}  // namespace

std::string ZahlZuPhonemen(std::string_view zahl) {
  zahl = zahl.substr(0, kEingabe);
  const size_t punkt = zahl.find('.');
  const std::string_view ganz = zahl.substr(0, punkt);
  if (ganz.size() > kStellen) {
    pc::Warnton(1000, 200);
    return {};
  }

  Zahl z;
  z.p = static_cast<int>(ganz.size());
  for (int k = 1; k <= z.p; ++k) z.d[k] = Ziffer(ganz[ganz.size() - k]);
  z.Gruppen();

  std::string ergebnis;
  for (size_t w = 0; w < z.frei; ++w) ergebnis += z.woerter[w];

  if (punkt != std::string_view::npos && punkt + 1 < zahl.size()) {
    ergebnis += kKomma;
    for (char c : zahl.substr(punkt + 1)) {
      z.dezimal = true;
      ergebnis += z.EinerWort(1, Ziffer(c));
    }
  }
  if (ergebnis.size() > kErgebnis) ergebnis.resize(kErgebnis);
  return ergebnis;
}

}  // namespace speech
