// Word synthesis: a phoneme string to stretches of the sample bank, played
// one after the other. Which phoneme string a word gets is decided above, in
// speech/wortwahl.h.
#pragma once

#include <array>
#include <cstdint>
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
// flag that makes the word choice (speech::SprichWort) take its text as a
// phoneme string.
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

// Traces the phoneme string, plays its stretches and returns when the sound
// is out: the part of speaking a word that follows its choice.
void SpielePhoneme(std::string_view phoneme);
// Speaks a text that is already a phoneme string, as a word is spoken with
// DirektPhoneme on (the word traced as given, no lexicon, no rules).
void SprichPhoneme(std::string_view text);

}  // namespace sound
