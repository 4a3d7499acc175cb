#include "speech/zeile.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <functional>

#include <unistd.h>

#include "lexicon/lexikon.h"
#include "platform/audio/abbruch.h"
#include "platform/cp437/cp437.h"
#include "platform/cp437/textdatei.h"
#include "platform/dos/dateien.h"
#include "platform/dos/dos.h"
#include "platform/keyboard/tastatur.h"
#include "sound/ausgabe.h"
#include "speech/buchstabiere.h"
#include "speech/wortwahl.h"

namespace speech {
namespace {

// Code page 437 bytes of the letters the cutter treats specially.
constexpr char kKleinAe = '\x84', kKleinOe = '\x94', kKleinUe = '\x81';
constexpr char kGrossAe = '\x8E', kGrossOe = '\x99', kGrossUe = '\x9A', kScharfS = '\xE1';

constexpr int kRatenAbstand = 1000;
constexpr uint32_t kPauseNachSymbol = 300;
constexpr uint32_t kPauseNachSatzglied = 400;
constexpr char kStrgZ = 26;
// The longest piece a line is spoken in (a text line of the editor).
constexpr size_t kZeilenLaenge = 255;

// Symbols named instead of read (18 of them).
constexpr std::string_view kBuchstabierzeichen = "\"#$%&()*+-/:=[\\]{}";
// Letters beyond a to z that words are made of: ä ö ü Ä Ö Ü ß.
constexpr std::string_view kUmlauteUndSz = "\x84\x94\x81\x8E\x99\x9A\xE1";

// What a character is to the line speaker, one bit for each question.
enum Klasse : uint8_t { kBuchstabier = 1, kZahl = 2, kWort = 4, kSatz = 8 };

constexpr uint8_t KlasseVon(char c) {
  uint8_t k = 0;
  if (kBuchstabierzeichen.find(c) != std::string_view::npos) k |= kBuchstabier;
  if (c == ' ' || c == ',' || c == '.' || (c >= '0' && c <= '9')) k |= kZahl;
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
      kUmlauteUndSz.find(c) != std::string_view::npos) {
    k |= kWort;
  }
  if (c == '!' || c == ',' || c == '.' || c == ';' || c == '?') k |= kSatz;
  return k;
}

// Looked up for every character of every line: a table, not a search.
constexpr std::array<uint8_t, 256> kKlassen = [] {
  std::array<uint8_t, 256> t{};
  for (int b = 0; b < 256; ++b) t[static_cast<size_t>(b)] = KlasseVon(static_cast<char>(b));
  return t;
}();

bool Ist(char c, Klasse k) { return (kKlassen[static_cast<uint8_t>(c)] & k) != 0; }

bool IstBuchstabierzeichen(char c) { return Ist(c, kBuchstabier); }

bool IstZiffer(char c) { return c >= '0' && c <= '9'; }

bool IstZahlzeichen(char c) { return Ist(c, kZahl); }

bool IstWortzeichen(char c) { return Ist(c, kWort); }

bool IstSatzzeichen(char c) { return Ist(c, kSatz); }

bool IstTrenner(char c) { return c == ' ' || c == '.'; }

struct Token {
  std::string text;
  size_t ende = 0;  // position after the token (skipped characters included)
};

Token Abtrennen(std::string_view zeile) {
  Token t;
  size_t i = 0;
  while (i < zeile.size() && !IstZahlzeichen(zeile[i]) && !IstWortzeichen(zeile[i])) ++i;
  if (i == zeile.size()) {
    // Nothing left to speak: everything skipped goes with the empty token.
    t.ende = i;
    return t;
  }
  if (IstZahlzeichen(zeile[i])) {
    bool nur_noch_trenner = false;
    for (; i < zeile.size() && IstZahlzeichen(zeile[i]); ++i) {
      const char c = zeile[i];
      const bool trenner = c == ' ' || c == ',';
      if (nur_noch_trenner && !trenner) break;
      if (trenner) nur_noch_trenner = true;
      t.text += c;
    }
  } else {
    const size_t anfang = i;
    while (i < zeile.size() && IstWortzeichen(zeile[i])) ++i;
    while (i < zeile.size() && (IstSatzzeichen(zeile[i]) || zeile[i] == ' ')) ++i;
    t.text.assign(zeile.substr(anfang, i - anfang));
    for (char& c : t.text) {
      switch (c) {
        case kScharfS:
          c = 'S';
          break;
        case kGrossAe:
          c = kKleinAe;
          break;
        case kGrossOe:
          c = kKleinOe;
          break;
        case kGrossUe:
          c = kKleinUe;
          break;
        default:
          break;
      }
    }
  }
  t.ende = i;
  return t;
}

// Plays the word at the rate offset from Abspielrate, then sets the timer
// back and lets the clause end in silence. The arithmetic wraps as the
// 16-bit rate does; SetzeAbspielrate plays an unknown rate with a default.
void SprichMitMelodie(const std::string& wort, int abstand) {
  const uint16_t rate = sound::Ausgabe().Abspielrate;
  sound::SetzeAbspielrate(static_cast<uint16_t>(rate + abstand));
  SprichWort(wort);
  sound::SetzeAbspielrate(sound::Ausgabe().Abspielrate);
  dos::Warte(kPauseNachSatzglied);
}

// The line speaker's walk through a line: symbol(rest) for each leading
// symbol it names (rest begins with it), then wort(word, end) for the token
// that follows, its trailing blanks removed, end being the position after
// it. A comment line is not looked at. The walk ends early once
// abgebrochen() says so.
template <typename Symbol, typename Wort, typename Abgebrochen>
void Gehe(std::string_view zeile, Symbol&& symbol, Wort&& wort, Abgebrochen&& abgebrochen) {
  if (zeile.empty() || zeile.front() == ';') return;
  size_t pos = 0;
  while (pos < zeile.size()) {
    // A key in the self-voicing mode leaves the rest of the line unsaid.
    if (abgebrochen()) return;
    while (pos < zeile.size() && (zeile[pos] == ' ' || IstBuchstabierzeichen(zeile[pos]))) {
      if (zeile[pos] != ' ') symbol(zeile.substr(pos));
      ++pos;
    }
    // ... also when the key came while a symbol was named.
    if (abgebrochen()) return;
    Token t = Abtrennen(zeile.substr(pos));
    pos += t.ende;
    while (!t.text.empty() && t.text.back() == ' ') t.text.pop_back();
    wort(std::move(t.text), pos);
  }
}

}  // namespace

void SprichZeile(std::string_view zeile) {
  // The lexicon files are looked at once for the line.
  const lexikon::LexStapel stapel;
  Gehe(
      zeile,
      [](std::string_view rest) {
        Buchstabiere(rest, 1);
        dos::Warte(kPauseNachSymbol);
      },
      [](std::string&& wort, size_t) {
        const char letztes = wort.empty() ? '\0' : wort.back();
        if (letztes == '.' || letztes == '!') {
          SprichMitMelodie(wort, -kRatenAbstand);
        } else if (letztes == '?' || letztes == ',') {
          SprichMitMelodie(wort, kRatenAbstand);
        } else {
          SprichWort(wort);
        }
      },
      [] { return audio::SprechenAbgebrochen(); });
}

std::vector<std::string> ZeilenWoerter(std::string_view zeile) {
  std::vector<std::string> woerter;
  ZeilenWoerter(zeile, &woerter);
  return woerter;
}

void ZeilenWoerter(std::string_view zeile, std::vector<std::string>* woerter) {
  size_t n = 0;
  Gehe(
      zeile, [](std::string_view) {},
      [woerter, &n](std::string&& wort, size_t) {
        if (n < woerter->size()) {
          (*woerter)[n].assign(wort);
        } else {
          woerter->push_back(std::move(wort));
        }
        ++n;
      },
      [] { return false; });
  woerter->resize(n);
}

std::vector<std::string> InZeilen(std::string_view text) {
  if (text.size() <= kZeilenLaenge || text.front() == ';') {
    return {std::string(text.substr(0, std::min(text.size(), kZeilenLaenge)))};
  }
  std::vector<std::string> zeilen;
  size_t anfang = 0;  // of the line being filled
  size_t grenze = 0;  // the last end of a word in it where the next line may begin
  Gehe(
      text, [](std::string_view) {},
      [&](std::string&&, size_t ende) {
        while (ende - anfang > kZeilenLaenge) {
          // Only a word longer than a line is cut within itself (never
          // before a ";" that would make the rest a comment).
          size_t schnitt = grenze > anfang ? grenze : anfang + kZeilenLaenge;
          while (schnitt > anfang + 1 && text[schnitt] == ';') --schnitt;
          zeilen.emplace_back(text.substr(anfang, schnitt - anfang));
          anfang = schnitt;
        }
        // A line that began with ";" would be a comment and say nothing.
        if (ende < text.size() && text[ende] != ';') grenze = ende;
      },
      [] { return false; });
  if (anfang < text.size()) zeilen.emplace_back(text.substr(anfang));
  return zeilen;
}

std::string WortAbtrennen(std::string_view zeile) { return Abtrennen(zeile).text; }

std::string NachschlageWort(std::string_view zeile) {
  std::string gefunden;
  Gehe(
      zeile, [](std::string_view) {},
      [&gefunden](std::string&& wort, size_t) {
        if (gefunden.empty()) gefunden = WortGestutzt(wort);
      },
      [&gefunden] { return !gefunden.empty(); });
  return gefunden;
}

std::string WortAnCursor(std::string_view zeile, int spalte) {
  const int n = static_cast<int>(zeile.size());
  int c = spalte;
  if (c >= 1 && c <= n && zeile[c - 1] == ' ') ++c;
  if (c == 1) c = 2;
  int s = 1;               // the previous delimiter, or 1 for the first piece
  int anfang = 1;          // where the current piece begins
  int letzter_anfang = 1;  // where the piece ended by the last delimiter began
  for (int d = 1; d <= n; ++d) {
    const char zeichen = zeile[d - 1];
    if (!IstTrenner(zeichen)) continue;
    if (s < c && c < d) {
      std::string stueck(zeile.substr(anfang - 1, d - anfang + 1));
      if (zeichen == '.' && d >= 2 && IstZiffer(zeile[d - 2])) {
        for (int i = d + 1; i <= n && IstZiffer(zeile[i - 1]); ++i) stueck += zeile[i - 1];
      }
      return stueck;
    }
    letzter_anfang = anfang;
    anfang = d + 1;
    s = d;
  }
  if (n == 0) return {};
  if (anfang <= n) return std::string(zeile.substr(anfang - 1));
  return std::string(zeile.substr(letzter_anfang - 1));
}

bool DateiExistiert(const std::string& name) { return dos::DateiLesbar(name); }

namespace {

// A text file's bytes are looked at this far ahead to decide their format
// (a file that ends within it is decided as a whole); beyond it a file is
// read in pieces, so that memory stays bounded whatever the input is.
constexpr size_t kVorschau = size_t{1} << 20;
constexpr size_t kStueck = size_t{1} << 16;

// Reads the bytes that lies gives (0 at the end) as a text file and hands
// over its lines until zeile says to stop. Without a format, the look ahead
// decides it.
void ZeilenLesen(const std::function<std::ptrdiff_t(char*, size_t)>& lies,
                 const std::function<bool(std::string&&)>& zeile,
                 std::optional<cp437::Textformat> format) {
  std::string roh;
  bool ende = false;
  // Reads until roh holds bis bytes or the text ended (end of file, Ctrl-Z,
  // an error).
  const auto mehr = [&](size_t bis) {
    const size_t alt = roh.size();
    size_t da = alt;
    while (da < bis) {
      // Grown a piece at a time as bytes come: a short text has no buffer of
      // the whole look-ahead zeroed (a megabyte of memory touched for a few
      // lines).
      if (da == roh.size()) roh.resize(std::min(bis, da + kStueck));
      const std::ptrdiff_t n = lies(roh.data() + da, roh.size() - da);
      if (n <= 0) {
        ende = true;
        break;
      }
      da += static_cast<size_t>(n);
    }
    roh.resize(da);
    if (const size_t z = roh.find(kStrgZ, alt); z != std::string::npos) {
      roh.resize(z);
      ende = true;
    }
  };

  roh.reserve(kVorschau);  // address space only, no memory until it is used
  mehr(kVorschau);
  if (!format) format = cp437::FormatErkennen(roh);
  cp437::Zeilenschnitt schnitt(*format);
  size_t pos = cp437::TextAnfang(roh, *format);
  cp437::Dateizeile gelesen;
  for (;;) {
    switch (schnitt.Naechste(roh, &pos, ende, &gelesen)) {
      case cp437::Zeilenschnitt::Ergebnis::Ende:
        return;
      case cp437::Zeilenschnitt::Ergebnis::Zeile:
        if (!zeile(std::string(gelesen.text))) return;
        break;
      case cp437::Zeilenschnitt::Ergebnis::MehrBytes:
        // What is left is less than a line can take: keep it, read on.
        roh.erase(0, pos);
        pos = 0;
        mehr(roh.size() + std::max(kStueck, 2 * cp437::Zeilenschnitt::kHoechstensBytes));
        break;
    }
  }
}

// Whether a text read aloud stops after its line: at a key pressed. In the
// self-voicing mode a key here is a stop like one within the line: asked for
// first, so that it is traced and the sink's queue goes.
bool HaltNachDerZeile() {
  if (audio::SprechenAbgebrochen()) return true;
  if (!tasten::TasteWartet()) return false;
  // The key came in only now, after the check last asked for keys (it does
  // so every few milliseconds): asked again, it sees the key and stops.
  if (audio::AbbruchpruefungGesetzt()) audio::SprechenAbgebrochen();
  return true;
}

// Speaks each line, stopping at a key pressed (looked at between lines).
bool ZeileSprechen(std::string&& zeile) {
  SprichZeile(zeile);
  return !HaltNachDerZeile();
}

}  // namespace

std::vector<std::string> TextZeilen(std::string_view roh, std::optional<cp437::Textformat> format) {
  std::vector<std::string> zeilen;
  ZeilenLesen(
      [&roh](char* puffer, size_t n) {
        n = std::min(n, roh.size());
        std::copy_n(roh.data(), n, puffer);
        roh.remove_prefix(n);
        return static_cast<std::ptrdiff_t>(n);
      },
      [&zeilen](std::string&& zeile) {
        zeilen.push_back(std::move(zeile));
        return true;
      },
      format);
  return zeilen;
}

void SprichText(std::string_view roh) {
  tasten::TastenVerwerfen();
  for (const std::string& zeile : TextZeilen(roh)) {
    SprichZeile(zeile);
    if (HaltNachDerZeile()) break;
  }
  tasten::TastenVerwerfen();
}

void SprichStrom(int fd, std::optional<cp437::Textformat> format) {
  tasten::TastenVerwerfen();
  ZeilenLesen(
      [fd](char* puffer, size_t n) {
        for (;;) {
          const ssize_t r = ::read(fd, puffer, n);
          if (r >= 0 || errno != EINTR) return static_cast<std::ptrdiff_t>(r);
        }
      },
      ZeileSprechen, format);
  tasten::TastenVerwerfen();
}

void SprichDatei(const std::string& name, std::optional<cp437::Textformat> format) {
  // A file that cannot be opened (missing, or no regular file) speaks
  // nothing; a read error ends the text where it happens.
  const int fd = dos::OeffneZumLesen(name);
  if (fd < 0) {
    tasten::TastenVerwerfen();
    return;
  }
  SprichStrom(fd, format);
  ::close(fd);
}

}  // namespace speech
