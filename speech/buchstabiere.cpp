/*
 * Speaks characters by name: a byte of a code page 437 line is folded to its capital, looked up in
 * a table indexed by byte, and the name found there goes to the line speaker as ordinary text.
 * Spelling a word cuts the piece at the cursor out of the line and sends each of its characters
 * down the same path, with a pause after each. Columns count from 1 throughout. The name table is
 * built on first use and is not changed afterwards.
 */
#include "speech/buchstabiere.h"

#include <array>
#include <string>

#include "platform/audio/abbruch.h"
#include "platform/cp437/cp437.h"
#include "platform/dos/dos.h"
#include "speech/zeile.h"

namespace speech {
namespace {

// Milliseconds.
constexpr uint32_t kPauseNachBuchstabe = 300;

// The names are phonetic German so that the lexicon and the rules pronounce
// them well. None holds a character the line speaker would name again.
struct Name {
  // Must convert to a single code page 437 byte, because only the first byte becomes the index.
  const char* zeichen;  // UTF-8
  const char* name;     // UTF-8
};
// Letters are listed as capitals only, since lookups are folded first; a lower-case entry for a to
// z would never be reached. A blank inside a name splits it into separately spoken words, as in
// "öster reich". If a character were listed twice, the later entry would win.
constexpr Name kNamen[] = {
    {"A", "anton"},
    {"B", "bärta"},
    {"C", "säsar"},
    {"D", "dora"},
    {"E", "emiel"},
    {"F", "friedrich"},
    {"G", "gustaf"},
    {"H", "heinrich"},
    {"I", "irma"},
    {"J", "julia"},
    {"K", "konrad"},
    {"L", "luhdwieg"},
    {"M", "maarta"},
    {"N", "nordpool"},
    {"O", "oskar"},
    {"P", "pappah"},
    {"Q", "kwälle"},
    {"R", "richard"},
    {"S", "siekfried"},
    {"T", "teodor"},
    {"U", "ullrich"},
    {"V", "wiktor"},
    {"W", "wiski"},
    {"X", "iks"},
    {"Y", "üpsielon"},
    {"Z", "säht"},
    {"Ä", "ä"},
    {"Ö", "öster reich"},
    {"Ü", "ü"},
    {"ß", "äs zett"},
    {"0", "null"},
    {"1", "eins"},
    {"2", "zwei"},
    {"3", "drei"},
    {"4", "fier"},
    {"5", "fünf"},
    {"6", "säks"},
    {"7", "sieben"},
    {"8", "acht"},
    {"9", "neun"},
    {" ", "lehr zeichen"},
    {"!", "ausrufe zeichen"},
    {"\"", "anführungs zeichen"},
    {"#", "nummern zeichen"},
    {"$", "dollar zeichen"},
    {"%", "prozent"},
    {"&", "kauf männisches und"},
    {"(", "runde klammer auf"},
    {")", "runde klammer zu"},
    {"*", "mahl"},
    {"+", "plus"},
    {",", "komma"},
    {"-", "binde strich"},
    {".", "punkt"},
    {"/", "schräg strich"},
    {":", "doppel punkt"},
    {";", "semi kolonn"},
    {"<", "kleiner als"},
    {"=", "gleich heits zeichen"},
    {">", "größer als"},
    {"?", "frage zeichen"},
    {"[", "eckige klammer auf"},
    {"\\", "bäck släsch"},
    {"]", "eckige klammer zu"},
    {"_", "unter strich"},
    {"{", "geschweifte klammer auf"},
    {"}", "geschweifte klammer zu"},
};

// The table by code page 437 byte; an empty entry has no name.
const std::array<std::string, 256>& Namenstabelle() {
  // A local static is initialised once, on the first call, so the conversions are not repeated for
  // each character spoken.
  static const std::array<std::string, 256> tabelle = [] {
    std::array<std::string, 256> t;
    for (const Name& n : kNamen) {
      const std::string zeichen = cp437::AusUtf8(n.zeichen);
      // The cast keeps the index in 0 to 255. Ä is byte 0x8E, which would be negative where char
      // is signed.
      t[static_cast<uint8_t>(zeichen[0])] = cp437::AusUtf8(n.name);
    }
    return t;
  }();
  return tabelle;
}

// Umlauts of either case share the capital's entry; otherwise only a to z
// are folded.
uint8_t Gefaltet(uint8_t c) {
  // For example, 0x84 becomes 0x8E and finds the entry for Ä, while b (0x62) becomes B (0x42).
  // Digits, signs and ß pass through unchanged.
  switch (c) {
    case 0x81:
    case 0x9A:
      return 0x9A;  // ü, Ü
    case 0x94:
    case 0x99:
      return 0x99;  // ö, Ö
    case 0x84:
    case 0x8E:
      return 0x8E;  // ä, Ä
    default:
      return c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - 'a' + 'A') : c;
  }
}

}  // namespace

void Buchstabiere(std::string_view zeile, int spalte) {
  // The lower bound matters for column 0, which would pass the size test and then read before the
  // start of the line.
  const bool drin = spalte >= 1 && static_cast<size_t>(spalte) <= zeile.size();
  const uint8_t zeichen = drin ? static_cast<uint8_t>(zeile[spalte - 1]) : ' ';
  const std::string& name = Namenstabelle()[Gefaltet(zeichen)];
  // Characters without an entry, such as @ or a tab, stay silent.
  if (!name.empty()) SprichZeile(name);
}

void BuchstabiereWort(std::string_view zeile, int spalte) {
  std::string wort = WortAnCursor(zeile, spalte);
  // A piece cut from "Ja nein" can end in its separating blank, which would otherwise be spelled
  // as "lehr zeichen".
  if (!wort.empty() && wort.back() == ' ') wort.pop_back();
  // Runs from 1 because Buchstabiere takes a column, not an index.
  for (size_t i = 1; i <= wort.size(); ++i) {
    if (audio::SprechenAbgebrochen()) return;
    Buchstabiere(wort, static_cast<int>(i));
    // Follows the last character and unnamed ones too, so the pauses match the characters spelled,
    // not the names spoken.
    dos::Warte(kPauseNachBuchstabe);
  }
}

}  // namespace speech
