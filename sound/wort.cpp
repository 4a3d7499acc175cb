// Word synthesis: the phoneme notation read symbol by symbol, one stretch of
// the sample bank per symbol, the stretches played one after the other.
#include "sound/wort.h"

#include "platform/audio/abbruch.h"
#include "platform/audio/senke.h"
#include "platform/dos/dos.h"
#include "platform/spur/spur.h"
#include "sound/ausgabe.h"

namespace sound {
namespace {

// One list serves every word. Building overwrites it from index 0 without clearing the rest, so
// only the count returned by BaueBereichsliste tells which entries belong to the current string.
WortZustand wort;

// Code page 437 bytes, not UTF-8: a phoneme string must already be in that encoding for its
// umlauts to match.
constexpr char kAe = '\x84';
constexpr char kOe = '\x94';
constexpr char kUe = '\x81';
// Lies outside 0 to 255, so no modifier comparison can succeed at the end of the string.
constexpr int kKeins = -1;  // no character after the last one

// A symbol found at c: its stretch, and whether it took the next character.
struct Symbol {
  bool gefunden = false;
  Bereich bereich;
  bool nimmt_naechstes = false;
};

constexpr Symbol Mit(uint16_t a, uint16_t e) { return {true, {a, e}, true}; }
constexpr Symbol Ohne(uint16_t a, uint16_t e) { return {true, {a, e}, false}; }

// The symbol table: one character of look-ahead, the modifiers compared in a
// fixed order.
Symbol Nachschlagen(char c, int d) {
  // With "ai" the pair yields 20090..22870 and the i is consumed; with "at" the a yields 0..1000
  // and the t stays for the next round. The pairs ai and ei share one stretch, as do eu and äu.
  switch (c) {
    case 'a':
      if (d == 'i') return Mit(20090, 22870);
      if (d == 'u') return Mit(23100, 25400);
      if (d == ':') return Mit(0, 1800);
      return Ohne(0, 1000);
    case 'e':
      if (d == 'i') return Mit(20090, 22870);
      if (d == 'u') return Mit(25600, 27600);
      if (d == ':') return Mit(2000, 3650);
      if (d == '!') return Mit(3700, 5400);
      return Ohne(2500, 3650);
    case kAe:
      if (d == 'u') return Mit(25600, 27600);
      if (d == ':') return Mit(5800, 7200);
      return Ohne(6200, 7200);
    case 'i':
      if (d == ':') return Mit(7200, 8400);
      return Ohne(8500, 9200);
    case 'o':
      if (d == ':') return Mit(10000, 11600);
      if (d == '!') return Mit(9200, 10400);
      return Ohne(10800, 11600);
    case kOe:
      if (d == ':') return Mit(11700, 13400);
      if (d == '!') return Mit(13600, 14700);
      return Ohne(11700, 13400);
    case 'u':
      if (d == ':') return Mit(15900, 17300);
      return Ohne(14890, 15600);
    case kUe:
      if (d == ':') return Mit(18600, 19800);
      return Ohne(17540, 18500);
    case 'n':
      if (d == '!') return Mit(43600, 45700);
      return Ohne(42024, 43390);
    case 's':
      if (d == '!') return Mit(51000, 52755);
      return Ohne(47120, 49120);
    case 'b':
      return Ohne(56208, 56812);
    case 'c':
      return Ohne(32200, 33400);
    case 'd':
      return Ohne(57222, 57972);
    case 'E':
      return Ohne(29700, 30900);
    case 'f':
      return Ohne(27800, 29500);
    case 'g':
      return Ohne(55786, 56202);
    case 'h':
      return Ohne(58140, 59520);
    case 'j':
      return Ohne(35800, 36800);
    case 'k':
      return Ohne(37450, 38600);
    case 'l':
      return Ohne(38760, 39960);
    case 'm':
      return Ohne(40180, 41910);
    case 'p':
      return Ohne(59772, 62042);
    case 'r':
      return Ohne(46000, 47022);
    case 't':
      return Ohne(52900, 53600);
    case 'v':
      return Ohne(54260, 55248);
    case 'x':
      return Ohne(34600, 35600);
    case 'z':
      return Ohne(49260, 50890);
    case ' ':
      // The player recognises a pause by Anfang alone, so no real stretch in this table may begin
      // at 32.
      return Ohne(kPausenmarke, kPausenmarke);
    default:
      return {};
  }
}

}  // namespace

WortZustand& WortSynthese() { return wort; }

void WortEinrichten() { wort = WortZustand{}; }

int BaueBereichsliste(std::string_view p) {
  int k = 0;
  const size_t n = p.size();
  for (size_t i = 0; i < n; ++i) {
    // Without the unsigned cast, byte 0xFF would become -1 where char is signed and look like the
    // end of the string.
    const int d = i + 1 < n ? static_cast<unsigned char>(p[i + 1]) : kKeins;
    const Symbol s = Nachschlagen(p[i], d);
    // Only this one character is skipped: in "t:" the t takes no modifier, so the colon comes up
    // by itself, matches nothing and leaves no entry.
    if (!s.gefunden) continue;
    if (k < kBereicheMax) wort.Bereichsliste[k++] = s.bereich;
    // Stands apart from the limit check, so reading stays in step even when the entry was dropped.
    // Without the skip, "ai" would add 8500..9200 for the i as well.
    if (s.nimmt_naechstes) ++i;
  }
  return k;
}

void SpieleBereichsliste(int n) {
  // The second bound keeps a caller's larger n inside the array; zero or a negative n plays
  // nothing.
  for (int k = 0; k < n && k < kBereicheMax; ++k) {
    // A key in the self-voicing mode abandons the rest of the list.
    if (audio::SprechenAbgebrochen()) return;
    const Bereich& b = wort.Bereichsliste[k];
    if (b.Anfang == kPausenmarke) {
      dos::Warte(100);
    } else {
      SpieleBereich(b.Anfang, b.Ende);
    }
  }
}

void SpielePhoneme(std::string_view phoneme) {
  spur::Phoneme(phoneme);
  SpieleBereichsliste(BaueBereichsliste(phoneme));
  // Reached for an empty list and after an abandoned one too, so the wait does not depend on how
  // playback ended.
  audio::Senke().Abwarten();
}

void SprichPhoneme(std::string_view text) {
  // Set for the duration of this call and then put to false, not back to its earlier value.
  wort.DirektPhoneme = true;
  spur::Wort(text);
  SpielePhoneme(text);
  wort.DirektPhoneme = false;
}

}  // namespace sound
