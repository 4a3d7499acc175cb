// The starter lexicon's builder: the most frequent word forms of a German
// text corpus, their pronunciation from espeak-ng's German voice written in
// the program's phoneme notation, hand corrections on top, and an entry only
// where that sounds different from what the letter-to-sound rules say.
//
// Everything here is plain computation; the espeak-ng voice is handed in as
// a function, so the steps are tested without it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lexicon/lexikon.h"

namespace grundlexbau {

// --- The corpus -------------------------------------------------------------

// One word form as the line speaker hands it to the lexicon lookup.
struct Wortform {
  std::string schluessel;  // the lookup key: ß as S, Ä Ö Ü as ä ö ü (code page 437)
  std::string schreibung;  // the most frequent spelling in the corpus (code page 437)
  int64_t anzahl = 0;
};

// Counts the word forms of one text file's bytes (UTF-8, or code page 437),
// line by line, words cut as the line speaker cuts them. Lines that the line speaker skips (";"
// first) and source lines of quotations ("--" first, after blanks or tabs) do not count. Forms of
// one letter, of more than 30, and forms with a capital after the first letter (abbreviations,
// shouting) are left out.
class Zaehler {
 public:
  void Datei(std::string_view roh);
  // The forms seen at least `mindestens` times, most frequent first (equal
  // counts in byte order), at most `hoechstens` of them.
  std::vector<Wortform> Haeufigste(int64_t mindestens, size_t hoechstens) const;
  int64_t Woerter() const { return woerter_; }  // every word of the corpus

 private:
  void Wort(std::string_view schreibung);
  struct Zaehlung {
    int64_t anzahl = 0;
    std::map<std::string, int64_t> schreibungen;
  };
  std::map<std::string, Zaehlung> formen_;
  int64_t woerter_ = 0;
};

// The lookup key of a word as the line speaker cuts it: ß as S, the capital
// umlauts as small ones.
std::string Schluessel(std::string_view schreibung);

// --- espeak-ng's phonemes in the program's notation --------------------------

// espeak-ng's phoneme mnemonics for a word, separated by blanks, stress marks
// (' and ,) in front of the stressed phoneme, as espeak_TextToPhonemes gives
// them with a blank as separator. The program's phoneme string (code page
// 437), or nothing with *grund set: a word for which espeak-ng switched to
// another language, or a phoneme the notation has no sound for.
std::optional<std::string> InNotation(std::string_view espeak, std::string* grund);

// True when the two phoneme strings give the same stretches of the sample bank.
bool KlingtGleich(std::string_view a, std::string_view b);

// --- Hand corrections ---------------------------------------------------------

// Lines "Wort<TAB>Phoneme" (UTF-8; "#" begins a comment line): the word's
// entry is the phoneme string as written, or none at all for "-". Keys as
// Schluessel gives them. A bad line is reported in *fehler.
std::optional<std::map<std::string, std::string>> LiesKorrekturen(std::string_view utf8,
                                                                  std::string* fehler);

// --- The whole build ----------------------------------------------------------

// What became of one word form.
enum class Ausgang {
  Eintrag,         // stored
  WieRegeln,       // the rules already say it so: no entry
  OhneBuchstabe,   // begins with an umlaut: the lexicon's letter groups cannot hold it
  Fremd,           // espeak-ng read it as another language
  NichtAbbildbar,  // a phoneme without a sound in the notation
  ZuLang,          // the phoneme string does not fit the 30 characters of a record
  Gestrichen,      // a hand correction says "-"
};

struct Wortbericht {
  Wortform form;
  std::string espeak;   // espeak-ng's phonemes
  std::string eintrag;  // the entry's phoneme string (empty when none)
  std::string regeln;   // what the rules say
  bool korrigiert = false;
  Ausgang ausgang = Ausgang::Eintrag;
  std::string grund;  // why a phoneme could not be written
};

struct Ergebnis {
  std::vector<lexikon::LexEintrag> eintraege;       // in the order of the files
  std::vector<Wortbericht> woerter;                 // every chosen form, most frequent first
  std::vector<std::string> unbenutzte_korrekturen;  // keys of corrections for no chosen form
};

// espeak-ng's phonemes (as for InNotation) for a word spelled in UTF-8.
using Stimme = std::function<std::string(const std::string& utf8)>;

Ergebnis Bauen(const std::vector<Wortform>& formen, const Stimme& stimme,
               const std::map<std::string, std::string>& korrekturen);

}  // namespace grundlexbau
