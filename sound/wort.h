// Word synthesis: a word (or a phoneme string) to stretches of the sample
// bank, played one after the other.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace sound {

// One stretch of the sample bank, [Anfang, Ende); Anfang = Ende = 32 is a
// 100 ms pause.
struct Bereich {
  uint16_t Anfang = 0;
  uint16_t Ende = 0;
  bool operator==(const Bereich&) const = default;
};
constexpr int kBereicheMax = 200;
constexpr uint16_t kPausenmarke = 32;

// State of word synthesis: the stretch list of the word being spoken and the
// flag that makes SprichWort take its text as a phoneme string.
struct WortZustand {
  std::array<Bereich, kBereicheMax> Bereichsliste{};  // entry k at index k - 1
  bool DirektPhoneme = false;
};
WortZustand& WortSynthese();
// Start-up: the stretch list emptied, DirektPhoneme off.
void WortEinrichten();

// Fills the Bereichsliste from a phoneme string and returns the number of
// entries; symbols past the 200th entry are dropped.
int BaueBereichsliste(std::string_view phoneme);
// Plays entries 1..n: a pause marker waits 100 ms, every other entry is one
// SpieleBereich.
void SpieleBereichsliste(int n);

// Speaks one word: lexicon entry, starter lexicon entry, else the
// letter-to-sound rules.
void SprichWort(std::string_view text);
// Speaks a text that is already a phoneme string.
void SprichPhoneme(std::string_view text);
// The steps before synthesis: the word trimmed, looked up in the user's
// lexicon, then in the starter lexicon, else upper-cased and given to the
// letter-to-sound rules.
struct WortWahl {
  bool leer = true;          // the word trims to nothing: nothing is spoken
  bool aus_lexikon = false;  // a hit in the user's lexicon (spoken after a 70 ms wait)
  // A hit in the starter lexicon, spoken at once like a rule-converted word:
  // the wait belongs to the user's lexicon, and frequent words would all
  // carry it.
  bool aus_grundlexikon = false;
  std::string phoneme;
};
WortWahl WaehleWortPhoneme(std::string_view text);

// The phoneme string SprichWort would speak for the text, without speaking
// (for --phonemes). Empty when the word trims to nothing.
std::string WortPhoneme(std::string_view text);

}  // namespace sound
