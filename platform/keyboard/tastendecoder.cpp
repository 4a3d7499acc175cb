#include "platform/keyboard/tastendecoder.h"

#include <algorithm>
#include <array>

#include "platform/cp437/cp437.h"
#include "platform/screen/bildschirm.h"

namespace tasten {
namespace {

constexpr uint8_t kEsc = 0x1B;
// Longer escape sequences are garbage: dropped, so the rest stays small.
constexpr size_t kLaengsteFolge = 64;

// The keys that escape sequences name, with the PC scan codes they give
// alone and with Shift, Ctrl or Alt held (Shift keeps the plain code for the
// cursor keys, as the BIOS does).
struct Sondertaste {
  uint8_t normal, umschalt, strg, alt;
};
constexpr Sondertaste kHoch{72, 72, 141, 152}, kRunter{80, 80, 145, 160}, kLinks{75, 75, 115, 155},
    kRechts{77, 77, 116, 157}, kPos1{71, 71, 119, 151}, kEnde{79, 79, 117, 159},
    kBildHoch{73, 73, 132, 153}, kBildRunter{81, 81, 118, 161}, kEinfg{82, 82, 146, 162},
    kEntf{83, 83, 147, 163}, kF11{133, 135, 137, 139}, kF12{134, 136, 138, 140};

constexpr Sondertaste Funktionstaste(int n) {  // F1..F10
  return {static_cast<uint8_t>(58 + n), static_cast<uint8_t>(83 + n), static_cast<uint8_t>(93 + n),
          static_cast<uint8_t>(103 + n)};
}

// Scan codes of the main keyboard's keys, indexed by the ASCII character.
constexpr std::array<uint8_t, 128> kAltScancodes = [] {
  std::array<uint8_t, 128> t{};
  const char* reihen[] = {"qwertyuiop[]", "asdfghjkl;'`", "\\zxcvbnm,./"};
  const uint8_t anfang[] = {16, 30, 43};
  for (int r = 0; r < 3; ++r) {
    for (int i = 0; reihen[r][i] != 0; ++i) {
      const auto c = static_cast<unsigned char>(reihen[r][i]);
      t[c] = static_cast<uint8_t>(anfang[r] + i);
      if (c >= 'a' && c <= 'z') t[c - 32] = t[c];
    }
  }
  const char* ziffern = "1234567890-=";
  for (int i = 0; ziffern[i] != 0; ++i)
    t[static_cast<unsigned char>(ziffern[i])] = static_cast<uint8_t>(120 + i);
  return t;
}();

// xterm's modifier parameter (1 + shift 1, alt 2, ctrl 4, meta 8) as shift flags.
uint8_t Umschalt(int modifikator) {
  const int bits = modifikator > 1 ? modifikator - 1 : 0;
  uint8_t u = 0;
  if (bits & 1) u |= umschalt::LinksUmschalt;
  if (bits & (2 | 8)) u |= umschalt::Alt;
  if (bits & 4) u |= umschalt::Strg;
  return u;
}

class Leser {
 public:
  Leser(TastenDecoder& d, std::vector<Eingabe>* aus) : d_(d), aus_(aus) {}

  // Decodes one input at the front of s; returns the bytes it took, or 0
  // when s holds only the beginning of a sequence and ende is false.
  size_t Einheit(std::string_view s, bool ende) {
    const auto b = static_cast<uint8_t>(s[0]);
    const bool war_cr = d_.nach_cr;
    d_.nach_cr = false;
    if (b == kEsc) return Escape(s, ende);
    if (b >= 0x80) return Utf8(s, ende);
    switch (b) {
      case 0:  // Ctrl+@ gives 0,3 on a PC; a lone 0 would swallow the next key
        Erweitert(3, umschalt::Strg);
        return 1;
      case '\r':
        d_.nach_cr = true;
        Zeichen(13);
        return 1;
      case '\n':
        if (!war_cr) Zeichen(13);
        return 1;
      case 0x7F:
      case 8:
        Zeichen(8);
        return 1;
      default:
        Zeichen(b);
        return 1;
    }
  }

 private:
  void Zeichen(uint8_t code, uint8_t u = 0) {
    aus_->push_back({Eingabe::Art::Zeichen, code, u, {}});
  }
  void Erweitert(uint8_t scan, uint8_t u = 0) {
    aus_->push_back({Eingabe::Art::Erweitert, scan, u, {}});
  }
  void Taste(const Sondertaste& t, uint8_t u) {
    if (u & umschalt::Strg) {
      Erweitert(t.strg, u);
    } else if (u & umschalt::Alt) {
      Erweitert(t.alt, u);
    } else if (u & umschalt::LinksUmschalt) {
      Erweitert(t.umschalt, u);
    } else {
      Erweitert(t.normal, u);
    }
  }
  // The program's own key for a letter with Ctrl and Alt held (Shift makes
  // S the echo key); false, with nothing added, for the other letters.
  bool Programm(uint8_t buchstabe, uint8_t u) {
    const bool gross = buchstabe >= 'A' && buchstabe <= 'Z';
    if (gross) buchstabe = static_cast<uint8_t>(buchstabe - 'A' + 'a');
    const bool umschalt = gross || (u & umschalt::LinksUmschalt);
    Programmtaste t;
    if (buchstabe == 's') {
      t = umschalt ? Programmtaste::Echo : Programmtaste::Sprachfuehrung;
    } else if (buchstabe == 'e') {
      t = Programmtaste::Echo;
    } else if (buchstabe == 'w') {
      t = Programmtaste::Ort;
    } else {
      return false;
    }
    aus_->push_back({Eingabe::Art::Programm,
                     static_cast<uint8_t>(t),
                     static_cast<uint8_t>(u | umschalt::Strg | umschalt::Alt),
                     {}});
    return true;
  }

  // A key that a terminal reports with all its modifiers, as CSI-u
  // ("ESC [ code ; m u") and xterm's modifyOtherKeys ("ESC [ 27 ; m ; code
  // ~") do: of these only Ctrl+Alt with a letter of the program's keys
  // means anything here.
  void MitModifikatoren(int code, int modifikator) {
    const uint8_t u = Umschalt(modifikator);
    if ((u & umschalt::Strg) && (u & umschalt::Alt) && code > 0 && code < 128) {
      Programm(static_cast<uint8_t>(code), u & umschalt::LinksUmschalt);
    }
  }

  void AltZeichen(uint8_t c) {
    const uint8_t scan = AltScancode(static_cast<char>(c));
    const uint8_t u = umschalt::Alt | ((c >= 'A' && c <= 'Z') ? umschalt::LinksUmschalt : 0);
    if (scan != 0) {
      Erweitert(scan, u);
    } else {  // no Alt code on a PC: Esc, then the character
      Zeichen(27);
      Zeichen(c);
    }
  }

  size_t Escape(std::string_view s, bool ende) {
    if (s.size() < 2) {
      if (!ende) return 0;
      Zeichen(27);
      return 1;
    }
    const auto b1 = static_cast<uint8_t>(s[1]);
    if (b1 == '[' || b1 == 'O') {
      if (s.size() == 2 && ende) {  // Alt+[ or Alt+O after all
        AltZeichen(b1);
        return 2;
      }
      return Folge(s, 1, 0, ende);
    }
    if (b1 == kEsc) {
      // ESC before a sequence is Alt held with that key.
      if (s.size() < 3) {
        if (!ende) return 0;
        Zeichen(27);
        return 1;
      }
      const auto b2 = static_cast<uint8_t>(s[2]);
      if ((b2 == '[' || b2 == 'O') && !(s.size() == 3 && ende)) {
        return Folge(s, 2, umschalt::Alt, ende);
      }
      Zeichen(27);
      return 1;
    }
    if (b1 >= 0x20 && b1 < 0x7F) {
      AltZeichen(b1);
      return 2;
    }
    // Ctrl+Alt with a letter: the program's own keys for three letters;
    // with any other, as with a non-ASCII byte, Esc was pressed alone.
    if (b1 >= 1 && b1 <= 26 && Programm(static_cast<uint8_t>('a' + b1 - 1), 0)) return 2;
    Zeichen(27);
    return 1;
  }

  // A CSI or SS3 sequence whose introducer ('[' or 'O') is at s[p]. Returns
  // the bytes taken (a broken sequence is dropped), or 0 for more needed.
  size_t Folge(std::string_view s, size_t p, uint8_t alt, bool ende) {
    const bool csi = s[p] == '[';
    size_t i = p + 1;
    if (csi && i < s.size() && s[i] == '[') {  // linux console: ESC [ [ A .. E = F1..F5
      if (i + 1 >= s.size()) return ende ? s.size() : 0;
      const auto f = static_cast<uint8_t>(s[i + 1]);
      if (f < 0x40 || f > 0x7E) return i + 1;
      if (f >= 'A' && f <= 'E') Taste(Funktionstaste(f - 'A' + 1), alt);
      return i + 2;
    }
    if (csi && i < s.size() && s[i] == 'M') return X10Maus(s, i + 1, ende);
    char marke = 0;
    if (i < s.size() && (s[i] == '<' || s[i] == '=' || s[i] == '>' || s[i] == '?')) marke = s[i++];
    std::array<int, 4> zahl{};
    size_t anzahl = 0;
    bool ziffer_gesehen = false;
    for (;; ++i) {
      if (i >= s.size()) {
        if (s.size() > kLaengsteFolge) return s.size();
        return ende ? s.size() : 0;
      }
      if (i > kLaengsteFolge) return i;
      const auto c = static_cast<uint8_t>(s[i]);
      if (c >= '0' && c <= '9') {
        if (anzahl < zahl.size()) zahl[anzahl] = std::min(zahl[anzahl] * 10 + (c - '0'), 9999);
        ziffer_gesehen = true;
      } else if (c == ';' || c == ':') {
        ++anzahl;
        ziffer_gesehen = false;
      } else if (c >= 0x20 && c <= 0x3F && !(c == '$' && csi && marke == 0)) {
        // other parameter and intermediate bytes: nothing we know uses them
      } else if (c >= 0x20 && c <= 0x7E) {
        // A final byte, or '$', which ends rxvt's Shift+editing keys.
        if (ziffer_gesehen || anzahl > 0) ++anzahl;
        Ende(static_cast<char>(c), csi, marke, zahl, anzahl, alt);
        return i + 1;
      } else {
        // A byte that cannot be in a sequence: the sequence is dropped and
        // the byte read on its own.
        return std::max<size_t>(i, 2);
      }
    }
  }

  // The key a VT220-style "ESC [ n ~" names, or nullptr.
  static const Sondertaste* TildeTaste(int n, uint8_t* u) {
    static constexpr Sondertaste kF[] = {Funktionstaste(1), Funktionstaste(2), Funktionstaste(3),
                                         Funktionstaste(4), Funktionstaste(5), Funktionstaste(6),
                                         Funktionstaste(7), Funktionstaste(8), Funktionstaste(9),
                                         Funktionstaste(10)};
    switch (n) {
      case 1:
      case 7:
        return &kPos1;
      case 2:
        return &kEinfg;
      case 3:
        return &kEntf;
      case 4:
      case 8:
        return &kEnde;
      case 5:
        return &kBildHoch;
      case 6:
        return &kBildRunter;
      case 11:
      case 12:
      case 13:
      case 14:
      case 15:
        return &kF[n - 11];
      case 17:
      case 18:
      case 19:
      case 20:
      case 21:
        return &kF[n - 12];
      case 23:
        return &kF11;
      case 24:
        return &kF12;
      // Shift+F1..F8 on the linux console and in rxvt (F13..F20).
      case 25:
      case 26:
        *u |= umschalt::LinksUmschalt;
        return &kF[n - 25];
      case 28:
      case 29:
        *u |= umschalt::LinksUmschalt;
        return &kF[n - 26];
      case 31:
      case 32:
      case 33:
      case 34:
        *u |= umschalt::LinksUmschalt;
        return &kF[n - 27];
      default:
        return nullptr;
    }
  }

  void Ende(char f, bool csi, char marke, const std::array<int, 4>& zahl, size_t anzahl,
            uint8_t alt) {
    if (marke == '<') {
      if ((f == 'M' || f == 'm') && anzahl >= 3) SgrMaus(zahl[0], zahl[1], zahl[2], f == 'M');
      return;
    }
    if (marke != 0) return;  // replies to queries, not keys
    // rxvt ends the editing keys with $ (Shift), ^ (Ctrl) or @ (both) for ~,
    // and gives Shift+cursor as ESC [ a..d, Ctrl+cursor as ESC O a..d.
    uint8_t u = alt;
    if (csi && (f == '$' || f == '^' || f == '@')) {
      u |= f == '^'
               ? umschalt::Strg
               : (f == '$' ? umschalt::LinksUmschalt : umschalt::Strg | umschalt::LinksUmschalt);
      f = '~';
    }
    if (f >= 'a' && f <= 'd') {
      u |= csi ? umschalt::LinksUmschalt : umschalt::Strg;
      f = static_cast<char>(f - 'a' + 'A');
    }
    // xterm puts the modifier second ("ESC [ 1 ; 5 D"); SS3 forms with one
    // parameter carry it there ("ESC O 5 P").
    const int modifikator = anzahl >= 2 ? zahl[1] : (anzahl == 1 && f != '~' ? zahl[0] : 1);
    u |= Umschalt(modifikator);
    switch (f) {
      case 'A':
        return Taste(kHoch, u);
      case 'B':
        return Taste(kRunter, u);
      case 'C':
        return Taste(kRechts, u);
      case 'D':
        return Taste(kLinks, u);
      case 'H':
        return Taste(kPos1, u);
      case 'F':
        return Taste(kEnde, u);
      case 'P':
        return Taste(Funktionstaste(1), u);
      case 'Q':
        return Taste(Funktionstaste(2), u);
      case 'R':
        return Taste(Funktionstaste(3), u);
      case 'S':
        return Taste(Funktionstaste(4), u);
      case 'Z':
        return Erweitert(tasten::scan::UmschaltTab, umschalt::LinksUmschalt | alt);
      case 'u':
        if (csi && anzahl >= 1) MitModifikatoren(zahl[0], anzahl >= 2 ? zahl[1] : 1);
        return;
      case '~':
        if (csi && anzahl >= 3 && zahl[0] == 27) {
          MitModifikatoren(zahl[2], zahl[1]);
          return;
        }
        if (anzahl > 0) {
          if (const Sondertaste* t = TildeTaste(zahl[0], &u)) Taste(*t, u);
        }
        return;
      default:
        return;  // focus reports, keypad 5 and the like
    }
  }

  // A terminal larger than the screen reports cells beyond it: a press
  // there (and its release) is no click on the screen and is dropped; a move
  // there leaves the pointer at the screen's edge.
  void Maus(MausArt art, MausTaste taste, int x, int y, uint8_t u) {
    const bool aussen = x < 1 || x > bild::kSpalten || y < 1 || y > bild::kZeilen;
    const uint8_t bit = taste == MausTaste::Links ? 1 : (taste == MausTaste::Rechts ? 2 : 0);
    if (art == MausArt::Gedrueckt) {
      if (aussen) {
        d_.aussen_gedrueckt |= bit;
        return;
      }
      d_.aussen_gedrueckt &= static_cast<uint8_t>(~bit);
    } else if (art == MausArt::Losgelassen && (d_.aussen_gedrueckt & bit)) {
      d_.aussen_gedrueckt &= static_cast<uint8_t>(~bit);
      return;
    }
    Eingabe e{Eingabe::Art::Maus, 0, u, {}};
    e.maus = {art, taste, std::clamp(x, 1, bild::kSpalten), std::clamp(y, 1, bild::kZeilen)};
    aus_->push_back(e);
  }

  static uint8_t MausUmschalt(int b) {
    uint8_t u = 0;
    if (b & 4) u |= umschalt::LinksUmschalt;
    if (b & 8) u |= umschalt::Alt;
    if (b & 16) u |= umschalt::Strg;
    return u;
  }

  static MausTaste Knopf(int b) {
    switch (b & 3) {
      case 0:
        return MausTaste::Links;
      case 2:
        return MausTaste::Rechts;
      default:
        return MausTaste::Keine;
    }
  }

  // ESC [ < b ; x ; y M (pressed, or moved) / m (released).
  void SgrMaus(int b, int x, int y, bool gedrueckt) {
    if (b & (64 | 128)) return;  // wheel and extra buttons
    const MausTaste taste = Knopf(b);
    const uint8_t u = MausUmschalt(b);
    if (b & 32) {
      Maus(MausArt::Bewegt, taste, x, y, u);
    } else if (taste != MausTaste::Keine) {
      Maus(gedrueckt ? MausArt::Gedrueckt : MausArt::Losgelassen, taste, x, y, u);
    }
  }

  // ESC [ M b x y, each byte offset by 32; a release does not say which
  // button, so the one pressed last is taken.
  size_t X10Maus(std::string_view s, size_t i, bool ende) {
    if (s.size() < i + 3) return ende ? s.size() : 0;
    const int b = static_cast<uint8_t>(s[i]) - 32;
    const int x = static_cast<uint8_t>(s[i + 1]) - 32;
    const int y = static_cast<uint8_t>(s[i + 2]) - 32;
    if (b >= 0 && !(b & (64 | 128))) {
      const uint8_t u = MausUmschalt(b);
      if (b & 32) {
        Maus(MausArt::Bewegt, Knopf(b), x, y, u);
      } else if ((b & 3) == 3) {
        if (d_.x10_taste != MausTaste::Keine) Maus(MausArt::Losgelassen, d_.x10_taste, x, y, u);
        d_.x10_taste = MausTaste::Keine;
      } else if (Knopf(b) != MausTaste::Keine) {
        d_.x10_taste = Knopf(b);
        Maus(MausArt::Gedrueckt, d_.x10_taste, x, y, u);
      }
    }
    return i + 3;
  }

  size_t Utf8(std::string_view s, bool ende) {
    const auto b0 = static_cast<uint8_t>(s[0]);
    size_t laenge;
    char32_t wert, kleinster;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
      laenge = 2, wert = b0 & 0x1F, kleinster = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
      laenge = 3, wert = b0 & 0x0F, kleinster = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
      laenge = 4, wert = b0 & 0x07, kleinster = 0x10000;
    } else {
      return 1;  // not a lead byte: dropped
    }
    for (size_t i = 1; i < laenge; ++i) {
      if (i >= s.size()) return ende ? s.size() : 0;
      const auto b = static_cast<uint8_t>(s[i]);
      if ((b & 0xC0) != 0x80) return i;  // cut short: dropped, the byte read anew
      wert = (wert << 6) | (b & 0x3F);
    }
    if (wert < kleinster || wert > 0x10FFFF || (wert >= 0xD800 && wert <= 0xDFFF)) return laenge;
    const int byte = cp437::AusUnicode(wert);
    if (byte > 0) Zeichen(static_cast<uint8_t>(byte));
    return laenge;
  }

  TastenDecoder& d_;
  std::vector<Eingabe>* aus_;
};

void Lauf(TastenDecoder& d, bool ende, std::vector<Eingabe>* aus) {
  Leser leser(d, aus);
  std::string_view s = d.rest;
  size_t pos = 0;
  while (pos < s.size()) {
    const size_t n = leser.Einheit(s.substr(pos), ende);
    if (n == 0) break;
    pos += n;
  }
  d.rest.erase(0, pos);
}

}  // namespace

void Dekodiere(TastenDecoder& decoder, std::string_view bytes, std::vector<Eingabe>* aus) {
  decoder.rest.append(bytes);
  Lauf(decoder, false, aus);
}

void DekodiereZeitablauf(TastenDecoder& decoder, std::vector<Eingabe>* aus) {
  Lauf(decoder, true, aus);
}

uint8_t AltScancode(char zeichen) {
  const auto c = static_cast<unsigned char>(zeichen);
  return c < kAltScancodes.size() ? kAltScancodes[c] : 0;
}

void EingabenEinspeisen(const std::vector<Eingabe>& eingaben) {
  for (const Eingabe& e : eingaben) {
    SetzeUmschaltstatus(e.umschalt);
    switch (e.art) {
      case Eingabe::Art::Zeichen:
        Einspeisen(e.code);
        break;
      case Eingabe::Art::Erweitert:
        EinspeisenErweitert(e.code);
        break;
      case Eingabe::Art::Maus:
        MausEinspeisen(e.maus);
        break;
      case Eingabe::Art::Programm:
        ProgrammtasteEinspeisen(static_cast<Programmtaste>(e.code));
        break;
    }
  }
}

}  // namespace tasten
