// One word to its phoneme string and on to the sound: the word trimmed,
// looked up in the user's lexicon, then in the starter lexicon, else upper-cased and given to the
// letter-to-sound rules. Word synthesis below takes phoneme strings only.
#pragma once

#include <string>
#include <string_view>

namespace speech {

// The steps before synthesis for one word.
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
// The text as word synthesis looks it up: without the trailing characters
// that are neither letters, digits nor umlauts.
std::string_view WortGestutzt(std::string_view text);

// Speaks one word: lexicon entry, starter lexicon entry, else the
// letter-to-sound rules. While
// word synthesis has DirektPhoneme on, the text is the phoneme string.
void SprichWort(std::string_view text);

// The phoneme string SprichWort would speak for the text, without speaking
// (for --phonemes). Empty when the word trims to nothing.
std::string WortPhoneme(std::string_view text);

}  // namespace speech
