/*
 * Keeps a compile-time table that maps phoneme symbols to stretches of the sample bank, and hands
 * it out whole or one row at a time. Both functions read the same constant array, so there is no
 * state to set up and no call order to keep. Rows may overlap: "o!" ends at 10400 while "o:"
 * begins at 10000, so changing samples there alters both sounds.
 */
#include "tools/bankbau/bankplan.h"

#include <array>

namespace bankbau {

namespace {

using enum Lautart;

// Symbols written with umlauts use the letters as UTF-8 here; the program itself sees code
// page 437 bytes, which does not matter for where a stretch lies.
constexpr std::array kBereiche = {
    BankBereich{"a:", 0, 1800, kVokal},
    BankBereich{"a", 0, 1000, kVokal},
    BankBereich{"e:", 2000, 3650, kVokal},
    BankBereich{"e", 2500, 3650, kVokal},
    BankBereich{"e!", 3700, 5400, kVokal},
    BankBereich{"ä:", 5800, 7200, kVokal},
    BankBereich{"ä", 6200, 7200, kVokal},
    BankBereich{"i:", 7200, 8400, kVokal},
    BankBereich{"i", 8500, 9200, kVokal},
    BankBereich{"o!", 9200, 10400, kVokal},
    BankBereich{"o:", 10000, 11600, kVokal},
    BankBereich{"o", 10800, 11600, kVokal},
    BankBereich{"ö:", 11700, 13400, kVokal},  // also plain "ö"
    BankBereich{"ö!", 13600, 14700, kVokal},
    BankBereich{"u", 14890, 15600, kVokal},
    BankBereich{"u:", 15900, 17300, kVokal},
    BankBereich{"ü", 17540, 18500, kVokal},
    BankBereich{"ü:", 18600, 19800, kVokal},
    BankBereich{"ai", 20090, 22870, kZwielaut},  // also "ei"
    BankBereich{"au", 23100, 25400, kZwielaut},
    BankBereich{"eu", 25600, 27600, kZwielaut},  // also "äu"
    BankBereich{"f", 27800, 29500, kReibelaut},
    BankBereich{"E", 29700, 30900, kVokal},
    BankBereich{"c", 32200, 33400, kReibelaut},
    BankBereich{"x", 34600, 35600, kReibelaut},
    BankBereich{"j", 35800, 36800, kSonorant},
    BankBereich{"k", 37450, 38600, kVerschluss},
    BankBereich{"l", 38760, 39960, kSonorant},
    BankBereich{"m", 40180, 41910, kSonorant},
    BankBereich{"n", 42024, 43390, kSonorant},
    BankBereich{"n!", 43600, 45700, kSonorant},
    BankBereich{"r", 46000, 47022, kSonorant},
    BankBereich{"s", 47120, 49120, kReibelaut},
    BankBereich{"z", 49260, 50890, kReibelaut},
    BankBereich{"s!", 51000, 52755, kReibelaut},
    BankBereich{"t", 52900, 53600, kVerschluss},
    BankBereich{"v", 54260, 55248, kReibelaut},
    BankBereich{"g", 55786, 56202, kVerschluss},
    BankBereich{"b", 56208, 56812, kVerschluss},
    BankBereich{"d", 57222, 57972, kVerschluss},
    BankBereich{"h", 58140, 59520, kReibelaut},
    BankBereich{"p", 59772, 62042, kVerschluss},
};

}  // namespace

// The view points into the static table without copying it, so it stays valid for the whole run.
std::span<const BankBereich> BankBereiche() { return kBereiche; }

// Compares whole names byte for byte, so case and length marks count: "e" gives 2500 to 3650, "E"
// gives 29700 to 30900. Umlauts must arrive as UTF-8, since a code page 437 byte matches no row.
std::optional<BankBereich> FindeBereich(std::string_view name) {
  for (const BankBereich& b : kBereiche) {
    // Names are unique in the table, so the first match is the only one.
    if (b.name == name) return b;
  }
  // Also reached for spellings that stand only in a row's remark, such as "ei", whose row is named
  // "ai".
  return std::nullopt;
}

}  // namespace bankbau
