// The letter-to-sound rules: a hand-ordered decision list over single
// letters, each looking at most two characters ahead and one behind. They
// are code on purpose; their order is the knowledge.
//
// The word arrives upper-cased for a..z only; umlauts come as the lower-case
// code page 437 bytes 0x84, 0x94, 0x81. Rule output goes into a buffer of 40
// positions preset to blanks, of which at most 38 form the result; a
// position no rule writes stays a blank, which synthesis speaks as a short
// pause.
#include "speech/lautregeln.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "speech/zahlen.h"

namespace speech {

namespace {

constexpr char kAe = '\x84';
constexpr char kOe = '\x94';
constexpr char kUe = '\x81';
constexpr int kPuffer = 40;
constexpr int kHoechstens = 38;
constexpr size_t kWort = 255;  // the longest word the rules look at

bool IstVokal(char c) {
  switch (c) {
    case 'A':
    case 'E':
    case 'I':
    case 'O':
    case 'U':
    case kAe:
    case kOe:
    case kUe:
      return true;
    default:
      return false;
  }
}

bool IstTrenner(char c) { return c == ' ' || c == ',' || c == '.' || c == ';' || c == '?'; }

bool IstZiffer(char c) { return c >= '0' && c <= '9'; }

// The phoneme letter of a vowel.
char VokalLaut(char c) { return c == kAe || c == kOe || c == kUe ? c : static_cast<char>(c + 32); }

// The code 32 above, modulo 256: the lower-case letter for A..Z, and for any
// other character whatever that code is ("!" becomes "A").
char Klein(char c) { return static_cast<char>(static_cast<unsigned char>(c) + 32); }

class Regeln {
 public:
  // The word, at most kWort characters, stands at positions 1..n with blanks
  // around it, so that looking ahead or behind needs no bounds.
  explicit Regeln(std::string_view wort) : n_(static_cast<int>(wort.size())) {
    // Only the blanks that are looked at: filling the whole buffer would
    // cost more than the rules for a short word.
    w_[0] = ' ';
    std::copy(wort.begin(), wort.end(), w_.begin() + 1);
    w_[wort.size() + 1] = ' ';
    w_[wort.size() + 2] = ' ';
    aus_.fill(' ');
  }

  std::string Wandle() {
    while (i_ <= N()) {
      const char c = Zeichen(i_);
      if (c == ' ') {
        std::copy(w_.begin() + i_ + 1, w_.begin() + n_ + 1, w_.begin() + i_);
        w_[static_cast<size_t>(n_)] = ' ';
        --n_;
        continue;
      }
      if (!IstVokal(c) && Zeichen(i_ + 1) == c) {
        Schreibe(Klein(c));
        ++i_;
      } else {
        Position(c);
      }
      if (Aus(j_ - 1) == 'e' && Aus(j_) == '!') {
        Setze(j_ - 1, kAe);
        Setze(j_, ':');
      }
      ++i_;
      ++j_;
    }
    const int laenge = std::min(j_ - 1, kHoechstens);
    return std::string(aus_.data(), static_cast<size_t>(laenge));
  }

 private:
  int N() const { return n_; }
  // Outside the word every position counts as a blank; the rules look at
  // most two past the end and one before the start.
  char Zeichen(int pos) const { return w_[static_cast<size_t>(pos)]; }
  char Naechstes() const { return Zeichen(i_ + 1); }
  char Uebernaechstes() const { return Zeichen(i_ + 2); }
  char Voriges() const { return Zeichen(i_ - 1); }
  bool Erstes() const { return i_ == 1; }
  bool Letztes() const { return i_ == N(); }
  bool Vorletztes() const { return i_ == N() - 1; }

  char Aus(int pos) const { return pos >= 1 && pos <= kPuffer ? aus_[pos - 1] : ' '; }
  void Setze(int pos, char c) {
    if (pos >= 1 && pos <= kPuffer) aus_[pos - 1] = c;
  }
  // Rule output starts at j; after a rule j stands on its last character.
  void Schreibe(char c) { Setze(j_, c); }
  void Schreibe(char a, char b) {
    Setze(j_, a);
    ++j_;
    Setze(j_, b);
  }
  void Schreibe(char a, char b, char c, char d) {
    Schreibe(a, b);
    ++j_;
    Schreibe(c, d);
  }
  void Verbrauche() { ++i_; }

  void Position(char c) {
    switch (c) {
      case 'T':
        if (Naechstes() == 'I' && Uebernaechstes() == 'O') {
          Schreibe('t', 's');
        } else {
          Schreibe(Letztes() ? 'd' : 't');
        }
        return;
      case 'Y':
        if (Voriges() == 'E') {
          Schreibe('i');
        } else {
          Schreibe(kUe, '!');
        }
        return;
      case 'G':
        if (Naechstes() == 'T') {
          Schreibe('g', 'k');
        } else {
          Schreibe(Letztes() ? 'k' : 'g');
        }
        return;
      case 'N':
        if (Naechstes() == 'K' || Naechstes() == 'G') {
          Schreibe('n', '!');
        } else {
          Schreibe('n');
        }
        return;
      case 'Z':
        if (!Erstes() && Voriges() != 'T') {
          Schreibe('t', 's');
        } else {
          Schreibe('s');
        }
        return;
      case 'V':
        Schreibe('f');
        return;
      case 'X':
        Schreibe('k', 's');
        return;
      case 'P':
        if (Naechstes() == 'H') {
          Schreibe('f');
          Verbrauche();
        } else {
          Schreibe('p');
        }
        return;
      case 'W':
        if (!Letztes()) Schreibe('v');
        return;
      case 'C':
        RegelC();
        return;
      case 'S':
        RegelS();
        return;
      default:
        break;
    }
    if (IstVokal(c)) {
      RegelVokal(c);
    } else {
      Schreibe(IstTrenner(c) ? c : Klein(c));
    }
  }

  void RegelC() {
    if (Erstes()) {
      Schreibe('k');
      if (Naechstes() == 'H') Verbrauche();
      return;
    }
    if (Naechstes() == 'K') {
      Schreibe('k');
      Verbrauche();
      return;
    }
    // CH after a short vowel; after a short e the last character written is
    // the ":" of "ä:", so that CH falls to the last case.
    if (Aus(j_ - 1) == '!' && Naechstes() == 'H') {
      switch (Voriges()) {
        case 'A':
        case 'O':
        case 'U':
          Schreibe('x');
          Verbrauche();
          return;
        case 'I':
        case 'E':
        case kAe:
        case kOe:
        case kUe:
          Schreibe('c');
          Verbrauche();
          return;
        default:
          return;  // the H is handled next
      }
    }
    Schreibe('c');
    Verbrauche();
  }

  void RegelS() {
    const char n = Naechstes();
    const char nn = Uebernaechstes();
    if (n == 'C') {
      if (nn == 'H') {
        Schreibe('s', '!');
        Verbrauche();
        Verbrauche();
      }
      return;  // without H nothing is written; the C is handled next
    }
    if (n == 'P') {
      if (Erstes() || IstVokal(nn)) {
        Schreibe('s', '!');
      } else {
        Schreibe('s');
      }
      return;
    }
    if (n == 'T') {
      if (Erstes()) {
        Schreibe('s', '!');
      } else {
        Schreibe('s');
      }
      return;
    }
    Schreibe(Vorletztes() ? 's' : 'z');
  }

  void RegelVokal(char v) {
    const char laut = VokalLaut(v);
    const char n = Naechstes();
    const char nn = Uebernaechstes();
    if (Letztes()) {
      Schreibe(laut, ':');
    } else if (Vorletztes() && !IstVokal(n)) {
      Schreibe(laut, '!');
    } else if (n == 'H') {
      Schreibe(laut, ':');
      Verbrauche();
    } else if (n == 'I' || n == 'U') {
      if (v == 'E' || v == kAe) {
        Schreibe('e', Klein(n));
        Verbrauche();
      } else if (v == 'A') {
        Schreibe('a', Klein(n));
        Verbrauche();
      }
      // any other vowel writes nothing; the I or U is a vowel of its own
    } else if (!IstVokal(n) && !IstTrenner(n) && !IstVokal(nn) && !IstTrenner(nn)) {
      Schreibe(laut, '!');
    } else if (n == v) {
      Schreibe(laut, ':');
      Verbrauche();
    } else if (n == 'X') {
      Schreibe(laut, '!');
    } else if (n == 'E') {
      if (v == 'I') {
        Schreibe('i', ':');
      } else {
        Schreibe(laut, ':', 'e', ':');
      }
      Verbrauche();
    } else if (n == 'A' || n == 'O') {
      Schreibe(laut, ':', Klein(n), ':');
      Verbrauche();
    } else if (n == 'C') {
      Schreibe(laut, '!');
    } else if (IstVokal(nn) && !IstVokal(n)) {
      Schreibe(laut, ':');
    } else {
      Schreibe(laut);
    }
  }

  std::array<char, kWort + 3> w_;
  int n_;
  std::array<char, kPuffer> aus_;
  int i_ = 1;
  int j_ = 1;
};

}  // namespace

std::string LautRegeln(std::string_view wort) {
  wort = wort.substr(0, kWort);
  char trenner = '\0';
  if (!wort.empty() && IstTrenner(wort.back())) {
    trenner = wort.back();
    wort.remove_suffix(1);
  }
  std::string ergebnis =
      !wort.empty() && IstZiffer(wort.front()) ? ZahlZuPhonemen(wort) : Regeln(wort).Wandle();
  if (trenner != '\0') ergebnis += trenner;
  ergebnis += "  ";
  return ergebnis;
}

}  // namespace speech
