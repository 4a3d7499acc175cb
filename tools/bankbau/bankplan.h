// Where every phoneme symbol's stretch lies in TALVOREX.DAT. The bank is 65500 raw
// unsigned bytes at the playback rate of 12000 (about 11932 samples per second); every
// sample is a value 0..63 around the rest level 32. A stretch is [anfang, ende) in sample
// offsets; some symbols share bytes (see the table), so one recording serves several
// stretches. Bytes that no stretch covers hold the rest level.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace bankbau {

inline constexpr size_t kBankGroesse = 65500;
inline constexpr uint8_t kRuhepegel = 32;
// Samples per second at the program's default rate: 1193182 / (50 * 2).
inline constexpr double kBankRate = 1193182.0 / 100.0;

enum class Lautart {
  kVokal,      // a monophthong (its formants are measured)
  kZwielaut,   // a diphthong
  kSonorant,   // nasal, liquid or glide: voiced and as loud as a vowel
  kReibelaut,  // fricative (its spectral centroid is measured)
  kVerschluss  // plosive: burst and release, the rest at rest level
};

struct BankBereich {
  std::string_view name;  // the phoneme symbol as it is written ("a:", "n!", "ai")
  uint16_t anfang;
  uint16_t ende;
  Lautart art;
};

// Every stretch of the symbol table, in bank order; symbols that name the same stretch
// ("ai" and "ei") are one row.
std::span<const BankBereich> BankBereiche();

// The row of a symbol as it is written, or none.
std::optional<BankBereich> FindeBereich(std::string_view name);

}  // namespace bankbau
