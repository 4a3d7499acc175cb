/*
 * Routes spoken text from the screens to the speakers held in one shared state, and turns keys and
 * letters into their spoken names. Speaking goes through An, so a mode that is on without a line
 * speaker counts as off. Ort objects maintain a stack of answers whose last entry SageOrt speaks,
 * while Fokus moves the screen cursor and Fokusstand later puts it back.
 */
#include "platform/sprachfuehrung/sprachfuehrung.h"

#include <utility>

#include "platform/cp437/cp437.h"

namespace sprachfuehrung {
namespace {

SprachfuehrungZustand z;

// The letters as they are called, a to z.
constexpr std::string_view kBuchstaben[26] = {
    "a",  "be", "tse", "de", "e",  "ef", "ge", "ha", "i",   "jott", "ka",  "el",      "em",
    "en", "o",  "pe",  "ku", "er", "es", "te", "u",  "fau", "we",   "iks", "üpsilon", "tset"};

}  // namespace

SprachfuehrungZustand& Sprachfuehrung() { return z; }
void SprachfuehrungEinrichten() { z = SprachfuehrungZustand{}; }

bool An() { return z.an && z.sprecher.zeile; }
bool EchoAn() { return An() && z.echo; }

void Sage(std::string_view text) {
  if (An() && !text.empty()) z.sprecher.zeile(text);
}

void SageZeichen(uint8_t zeichen) {
  if (An() && z.sprecher.zeichen) z.sprecher.zeichen(zeichen);
}

void SageOrt() {
  if (!An() || z.orte.empty()) return;
  // A copy: what is said may be a screen that goes while it speaks.
  const std::function<std::string()> antwort = z.orte.back();
  Sage(antwort());
}

Ort::Ort(std::function<std::string()> antwort) { z.orte.push_back(std::move(antwort)); }
Ort::~Ort() {
  // Removes the last answer, whichever it is, so Ort objects must end in reverse order of
  // creation; the check covers a reset while one was alive.
  if (!z.orte.empty()) z.orte.pop_back();
}

void Fokus(int spalte, int zeile) {
  if (!An()) return;
  bild::GeheZu(spalte, zeile);
  if (bild::Bild().form == bild::CursorForm::Aus)
    bild::SetzeCursorForm(bild::CursorForm::Unterstrich);
}

Fokusstand::Fokusstand()
    : an_(An()), spalte_(bild::WoSpalte()), zeile_(bild::WoZeile()), form_(bild::Bild().form) {}

Fokusstand::~Fokusstand() {
  // The cursor is left alone only if the mode was off at both ends; otherwise Fokus may have moved
  // it.
  if (!an_ && !An()) return;
  bild::GeheZu(spalte_, zeile_);
  bild::SetzeCursorForm(form_);
}

std::string TastenName(std::string_view taste) {
  std::string aus;
  auto Teil = [&](std::string_view t) {
    if (!aus.empty()) aus += ' ';
    aus += t;
  };
  while (!taste.empty()) {
    const size_t plus = taste.find('+');
    std::string_view teil = taste.substr(0, plus);
    taste = plus == std::string_view::npos ? std::string_view() : taste.substr(plus + 1);
    if (teil == "Alt") {
      Teil("alt");
    } else if (teil == "Strg" || teil == "Ctrl") {
      Teil("schteuerung");
    } else if (teil == "Esc") {
      Teil("eskeip");
    } else if (teil.size() >= 2 && (teil[0] == 'F' || teil[0] == 'f') && teil[1] >= '0' &&
               teil[1] <= '9') {
      // Needs a digit after the F, so F10 gives "ef 10" while a lone F is named as a letter below.
      Teil("ef " + std::string(teil.substr(1)));
    } else if (teil.size() == 1) {
      Teil(Buchstabenname(static_cast<uint8_t>(teil[0])));
    } else {
      Teil(teil);
    }
  }
  return aus;
}

std::string Buchstabenname(uint8_t zeichen) {
  if (zeichen >= 'A' && zeichen <= 'Z') zeichen = static_cast<uint8_t>(zeichen - 'A' + 'a');
  // The table is UTF-8, so the name is converted: 'Y' folds to 'y', index 24, and its ü becomes
  // one code page byte.
  if (zeichen >= 'a' && zeichen <= 'z') return cp437::AusUtf8(kBuchstaben[zeichen - 'a']);
  switch (zeichen) {
    case 0x84:
    case 0x8E:
      return "\x84";  // ä
    case 0x94:
    case 0x99:
      return "\x94";  // ö
    case 0x81:
    case 0x9A:
      return "\x81";  // ü
    case 0xE1:
      return "es tset";  // ß
    default:
      return {};
  }
}

}  // namespace sprachfuehrung
