// Word synthesis: a word (or a phoneme string) to stretches of the sample
// bank, played one after the other.
#pragma once

#include <string>
#include <string_view>

namespace sound {

// Speaks one word: lexicon entry, else the letter-to-sound rules.
void SprichWort(std::string_view text);
// Speaks a text that is already a phoneme string.
void SprichPhoneme(std::string_view text);
// The steps before synthesis: the word trimmed, looked up in the lexicon,
// else upper-cased and given to the letter-to-sound rules.
struct WortWahl {
  bool leer = true;          // the word trims to nothing: nothing is spoken
  bool aus_lexikon = false;  // a lexicon hit (spoken after a 70 ms wait)
  std::string phoneme;
};
WortWahl WaehleWortPhoneme(std::string_view text);

// The phoneme string SprichWort would speak for the text, without speaking
// (for --phonemes). Empty when the word trims to nothing.
std::string WortPhoneme(std::string_view text);

}  // namespace sound
