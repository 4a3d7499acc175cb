// The steps of word synthesis before the sound: trim the word, ask the
// user's lexicon, then the starter lexicon, and fall back to the
// letter-to-sound rules.
#include "speech/wortwahl.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "lexicon/grundlexikon.h"
#include "lexicon/lexikon.h"
#include "platform/dos/dos.h"
#include "platform/spur/spur.h"
#include "sound/wort.h"
#include "speech/lautregeln.h"

namespace speech {

namespace {

// Letters, digits and the six umlauts; "ß" is not among them.
bool IstWortzeichen(char c) {
  switch (static_cast<unsigned char>(c)) {
    case 0x84:
    case 0x94:
    case 0x81:
    case 0x8E:
    case 0x99:
    case 0x9A:
      return true;
    default:
      return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
  }
}

}  // namespace

std::string_view WortGestutzt(std::string_view text) {
  size_t laenge = text.size();
  while (laenge > 0 && !IstWortzeichen(text[laenge - 1])) --laenge;
  return text.substr(0, laenge);
}

WortWahl WaehleWortPhoneme(std::string_view text) {
  WortWahl wahl;
  const std::string_view t = WortGestutzt(text);
  if (t.empty()) return wahl;
  wahl.leer = false;

  using namespace std::string_view_literals;  // compared by length first
  std::string r = lexikon::LexSuchen(t);
  // The user's entries win; a word without a letter cannot be in the starter
  // lexicon either.
  if (r == "FILE ERROR"sv || r == "NOT FOUND"sv) {
    if (std::optional<std::string> g = lexikon::GrundLexSuchen(t)) {
      wahl.aus_grundlexikon = true;
      wahl.phoneme = std::move(*g);
      return wahl;
    }
  }
  if (r == "INDEX ERROR"sv || r == "FILE ERROR"sv || r == "NOT FOUND"sv) {
    // The rules get the whole text, its punctuation included, with a..z
    // raised; the umlauts stay as they are.
    std::string u(text);
    for (char& c : u) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    }
    wahl.phoneme = LautRegeln(u);
  } else {
    wahl.aus_lexikon = true;
    wahl.phoneme = std::move(r);
  }
  return wahl;
}

void SprichWort(std::string_view text) {
  spur::Wort(text);
  std::string p;
  if (sound::WortSynthese().DirektPhoneme) {
    p = text;
  } else {
    WortWahl w = WaehleWortPhoneme(text);
    if (w.leer) return;
    if (w.aus_lexikon) dos::Warte(70);
    p = std::move(w.phoneme);
  }
  sound::SpielePhoneme(p);
}

std::string WortPhoneme(std::string_view text) {
  if (sound::WortSynthese().DirektPhoneme) return std::string(text);
  WortWahl w = WaehleWortPhoneme(text);
  return w.leer ? std::string() : std::move(w.phoneme);
}

}  // namespace speech
