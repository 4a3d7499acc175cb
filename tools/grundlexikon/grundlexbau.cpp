#include "tools/grundlexikon/grundlexbau.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/cp437/cp437.h"
#include "sound/wort.h"
#include "speech/lautregeln.h"

namespace grundlexbau {

namespace {

// Code page 437 bytes of the letters beyond a to z that words are made of.
constexpr char kKleinAe = '\x84', kKleinOe = '\x94', kKleinUe = '\x81';
constexpr char kGrossAe = '\x8E', kGrossOe = '\x99', kGrossUe = '\x9A', kScharfS = '\xE1';

// The characters the line speaker takes into a word.
bool IstWortzeichen(char c) {
  switch (c) {
    case kKleinAe:
    case kKleinOe:
    case kKleinUe:
    case kGrossAe:
    case kGrossOe:
    case kGrossUe:
    case kScharfS:
      return true;
    default:
      return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  }
}

bool IstGross(char c) {
  return (c >= 'A' && c <= 'Z') || c == kGrossAe || c == kGrossOe || c == kGrossUe;
}

bool IstUmlaut(char c) { return c == kKleinAe || c == kKleinOe || c == kKleinUe; }

// A vowel of espeak-ng's German voice: written one way where it carries a
// stress mark and another where it does not. Unstressed, the long o and a
// take the shorter cut of the same recording, as German shortens them there;
// i, u and ü have no such cut (their short symbols are other vowels), and
// neither has e: the bank's shorter cut of the long e, "e", is a schwa, so an
// unstressed long e (den, je, Methode) keeps "e:", whose vowel comes first.
struct Vokal {
  std::string_view espeak;
  const char* betont;
  const char* unbetont;
};
constexpr std::array kVokale = {
    Vokal{"a", "a", "a"},
    Vokal{"A:", "a:", "a"},
    Vokal{"A", "a", "a"},
    Vokal{"E", "e!", "e!"},
    Vokal{"E2", "e!", "e!"},
    Vokal{"E:", "\x84:", "\x84:"},
    Vokal{"e:", "e:", "e:"},
    Vokal{"e", "e:", "e:"},
    // Schwa: the recording of its own that only the lexicon uses.
    Vokal{"@", "E", "E"},
    // The vocalised r of -er: nearest to the short a.
    Vokal{"3", "a", "a"},
    Vokal{"I", "i", "i"},
    Vokal{"I2", "i", "i"},
    Vokal{"i:", "i:", "i:"},
    Vokal{"i", "i", "i"},
    Vokal{"O", "o!", "o!"},
    Vokal{"o:", "o:", "o"},
    Vokal{"o", "o", "o"},
    Vokal{"U", "u", "u"},
    Vokal{"u:", "u:", "u:"},
    Vokal{"u", "u", "u"},
    Vokal{"UR", "ur", "ur"},
    Vokal{"y", "\x81", "\x81"},
    Vokal{"y:", "\x81:", "\x81:"},
    Vokal{"Y:", "\x94:", "\x94:"},
    Vokal{"Y", "\x94", "\x94"},
    Vokal{"W", "\x94!", "\x94!"},
    Vokal{"aI", "ai", "ai"},
    Vokal{"aU", "au", "au"},
    Vokal{"OY", "eu", "eu"},
    Vokal{"EI", "e:i", "e:i"},
    // Nasal vowels of French loans, as German speakers say them: vowel and ng.
    Vokal{"A~", "an!", "an!"},
    Vokal{"E~", "\x84n!", "\x84n!"},
    Vokal{"O~", "o!n!", "o!n!"},
    Vokal{"W~", "\x94!n!", "\x94!n!"},
};

constexpr std::array<std::pair<std::string_view, const char*>, 28> kKonsonanten = {{
    {"p", "p"},  {"b", "b"},   {"t", "t"},    {"d", "d"},    {"k", "k"},   {"g", "g"},  {"f", "f"},
    {"v", "v"},  {"s", "s"},   {"z", "z"},    {"h", "h"},    {"j", "j"},   {"m", "m"},  {"n", "n"},
    {"l", "l"},  {"r", "r"},   {"R", "r"},    {"S", "s!"},   {"Z", "s!"},  {"C", "c"},  {"x", "x"},
    {"N", "n!"}, {"ts", "ts"}, {"tS", "ts!"}, {"dZ", "ds!"}, {"pF", "pf"}, {"l/", "l"}, {"r-", "r"},
}};

const Vokal* FindeVokal(std::string_view t) {
  for (const Vokal& v : kVokale) {
    if (v.espeak == t) return &v;
  }
  return nullptr;
}

const char* FindeKonsonant(std::string_view t) {
  for (const auto& [espeak, notation] : kKonsonanten) {
    if (espeak == t) return notation;
  }
  return nullptr;
}

// Appends one sound. A plain a, e or ä followed by i or u would be read as
// a diphthong; a character that begins no symbol keeps them apart.
void Anhaengen(std::string& aus, std::string_view stueck) {
  if (!aus.empty() && !stueck.empty() && (stueck[0] == 'i' || stueck[0] == 'u')) {
    const char letztes = aus.back();
    if (letztes == 'a' || letztes == 'e' || letztes == kKleinAe) aus += '-';
  }
  aus += stueck;
}

}  // namespace

std::string Schluessel(std::string_view schreibung) {
  std::string s;
  s.reserve(schreibung.size());
  for (const char c : schreibung) {
    switch (c) {
      case kScharfS:
        s += 'S';
        break;
      case kGrossAe:
        s += kKleinAe;
        break;
      case kGrossOe:
        s += kKleinOe;
        break;
      case kGrossUe:
        s += kKleinUe;
        break;
      default:
        s += c;
    }
  }
  return s;
}

void Zaehler::Datei(std::string_view roh) {
  // The corpus is Linux text: LF ends a line even in a file that holds a
  // stray CR (where the program would keep a lone LF as a character).
  const std::string text = cp437::TextAusDatei(roh, nullptr);
  size_t anfang = 0;
  while (anfang < text.size()) {
    size_t schluss = text.find_first_of("\r\n", anfang);
    if (schluss == std::string::npos) schluss = text.size();
    const std::string_view zeile = std::string_view(text).substr(anfang, schluss - anfang);
    anfang = schluss + 1;
    const size_t erstes = zeile.find_first_not_of(" \t");
    if (erstes == std::string::npos || zeile[0] == ';') continue;
    if (zeile.compare(erstes, 2, "--") == 0) continue;
    size_t i = 0;
    while (i < zeile.size()) {
      if (!IstWortzeichen(zeile[i])) {
        ++i;
        continue;
      }
      size_t ende = i;
      while (ende < zeile.size() && IstWortzeichen(zeile[ende])) ++ende;
      Wort(zeile.substr(i, ende - i));
      i = ende;
    }
  }
}

void Zaehler::Wort(std::string_view schreibung) {
  ++woerter_;
  if (schreibung.size() < 2 || schreibung.size() > static_cast<size_t>(lexikon::kLexFeld)) return;
  if (std::any_of(schreibung.begin() + 1, schreibung.end(), IstGross)) return;
  Zaehlung& z = formen_[Schluessel(schreibung)];
  ++z.anzahl;
  ++z.schreibungen[std::string(schreibung)];
}

std::vector<Wortform> Zaehler::Haeufigste(int64_t mindestens, size_t hoechstens) const {
  std::vector<Wortform> formen;
  for (const auto& [schluessel, z] : formen_) {
    if (z.anzahl < mindestens) continue;
    // The most frequent spelling; of equal ones the first in byte order.
    auto beste = z.schreibungen.begin();
    for (auto it = z.schreibungen.begin(); it != z.schreibungen.end(); ++it) {
      if (it->second > beste->second) beste = it;
    }
    formen.push_back({schluessel, beste->first, z.anzahl});
  }
  std::stable_sort(formen.begin(), formen.end(),
                   [](const Wortform& a, const Wortform& b) { return a.anzahl > b.anzahl; });
  if (formen.size() > hoechstens) formen.resize(hoechstens);
  return formen;
}

std::optional<std::string> InNotation(std::string_view espeak, std::string* grund) {
  std::string aus;
  size_t i = 0;
  while (i < espeak.size()) {
    size_t ende = espeak.find(' ', i);
    if (ende == std::string_view::npos) ende = espeak.size();
    std::string_view t = espeak.substr(i, ende - i);
    i = ende + 1;
    if (t.find('(') != std::string_view::npos) {
      *grund = "espeak-ng switched language: " + std::string(t);
      return std::nullopt;
    }
    bool betont = false;
    while (!t.empty() && (t[0] == '\'' || t[0] == ',' || t[0] == '%' || t[0] == '=')) {
      if (t[0] == '\'' || t[0] == ',') betont = true;
      t.remove_prefix(1);
    }
    // Pauses and glottal stops; the short schwa espeak-ng puts between a
    // plosive and a nasal (g_n) is not heard either.
    if (t.empty() || t[0] == '_' || t == "@-") continue;
    // A non-syllabic i (Linie, Familie): the i before it glides as j.
    if (t == ";") {
      if (!aus.empty() && aus.back() == 'i') aus.back() = 'j';
      continue;
    }
    if (const Vokal* v = FindeVokal(t)) {
      Anhaengen(aus, betont ? v->betont : v->unbetont);
    } else if (const char* k = FindeKonsonant(t)) {
      Anhaengen(aus, k);
    } else {
      *grund = "no sound for espeak-ng's phoneme " + std::string(t);
      return std::nullopt;
    }
  }
  return aus;
}

bool KlingtGleich(std::string_view a, std::string_view b) {
  auto bereiche = [](std::string_view p) {
    const int n = sound::BaueBereichsliste(p);
    const auto& liste = sound::WortSynthese().Bereichsliste;
    return std::vector<sound::Bereich>(liste.begin(), liste.begin() + n);
  };
  return bereiche(a) == bereiche(b);
}

std::optional<std::map<std::string, std::string>> LiesKorrekturen(std::string_view utf8,
                                                                  std::string* fehler) {
  std::map<std::string, std::string> k;
  int nummer = 0;
  size_t i = 0;
  while (i < utf8.size()) {
    size_t ende = utf8.find('\n', i);
    if (ende == std::string_view::npos) ende = utf8.size();
    std::string_view zeile = utf8.substr(i, ende - i);
    i = ende + 1;
    ++nummer;
    if (!zeile.empty() && zeile.back() == '\r') zeile.remove_suffix(1);
    if (zeile.empty() || zeile[0] == '#') continue;
    const size_t tab = zeile.find('\t');
    const std::string wort =
        tab == std::string_view::npos ? "" : cp437::AusUtf8(zeile.substr(0, tab));
    const std::string phoneme =
        tab == std::string_view::npos ? "" : cp437::AusUtf8(zeile.substr(tab + 1));
    auto schlecht = [&](const std::string& was) {
      *fehler = "line " + std::to_string(nummer) + ": " + was;
      return std::nullopt;
    };
    if (wort.empty() || phoneme.empty()) return schlecht("not WORT<TAB>PHONEME");
    if (wort.size() > static_cast<size_t>(lexikon::kLexFeld) ||
        phoneme.size() + 2 > static_cast<size_t>(lexikon::kLexFeld)) {
      return schlecht("longer than a record holds");
    }
    if (!k.emplace(Schluessel(wort), phoneme).second)
      return schlecht("a second line for " + std::string(zeile.substr(0, tab)));
  }
  return k;
}

Ergebnis Bauen(const std::vector<Wortform>& formen, const Stimme& stimme,
               const std::map<std::string, std::string>& korrekturen) {
  Ergebnis e;
  std::map<std::string, bool> benutzt;
  for (const Wortform& form : formen) {
    Wortbericht w;
    w.form = form;
    std::string u = form.schluessel;
    for (char& c : u) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    }
    w.regeln = speech::LautRegeln(u);
    if (IstUmlaut(form.schluessel[0])) {
      w.ausgang = Ausgang::OhneBuchstabe;
      e.woerter.push_back(std::move(w));
      continue;
    }
    w.espeak = stimme(cp437::NachUtf8(form.schreibung));
    std::optional<std::string> p;
    if (const auto k = korrekturen.find(form.schluessel); k != korrekturen.end()) {
      benutzt[k->first] = true;
      w.korrigiert = true;
      if (k->second == "-") {
        w.ausgang = Ausgang::Gestrichen;
        e.woerter.push_back(std::move(w));
        continue;
      }
      p = k->second;
    } else {
      p = InNotation(w.espeak, &w.grund);
    }
    if (!p) {
      w.ausgang =
          w.grund.starts_with("espeak-ng switched") ? Ausgang::Fremd : Ausgang::NichtAbbildbar;
      e.woerter.push_back(std::move(w));
      continue;
    }
    // The two blanks the rules end every word with: the same pause after it.
    const std::string eintrag = *p + "  ";
    if (eintrag.size() > static_cast<size_t>(lexikon::kLexFeld)) {
      w.ausgang = Ausgang::ZuLang;
    } else if (KlingtGleich(eintrag, w.regeln)) {
      w.ausgang = Ausgang::WieRegeln;
    } else {
      w.eintrag = eintrag;
      w.ausgang = Ausgang::Eintrag;
      e.eintraege.push_back({form.schluessel, eintrag});
    }
    e.woerter.push_back(std::move(w));
  }
  for (const auto& [schluessel, phoneme] : korrekturen) {
    if (!benutzt.count(schluessel)) e.unbenutzte_korrekturen.push_back(schluessel);
  }
  // Letter groups in byte order: the same files for the same words, whatever
  // their counts.
  std::sort(e.eintraege.begin(), e.eintraege.end(),
            [](const lexikon::LexEintrag& a, const lexikon::LexEintrag& b) {
              const int la = lexikon::LexBuchstabe(a.text), lb = lexikon::LexBuchstabe(b.text);
              return la != lb ? la < lb : a.text < b.text;
            });
  return e;
}

}  // namespace grundlexbau
