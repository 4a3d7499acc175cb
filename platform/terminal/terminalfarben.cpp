#include "platform/terminal/terminalfarben.h"

#include <array>

#include "platform/cp437/cp437.h"

namespace bild {
namespace {

// PC order: black, blue, green, cyan, red, magenta, brown, grey, then the
// bright ones; ANSI order: black, red, green, yellow, blue, magenta, cyan,
// white.
constexpr std::array<int, 16> kPcZuCurses = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

}  // namespace

int CursesFarbe(int pc_farbe) { return kPcZuCurses[static_cast<size_t>(pc_farbe & 0x0F)]; }

TerminalDarstellung Darstellung(uint8_t attribut, int farben, bool monochrom) {
  TerminalDarstellung d;
  const int vorne = attribut & 0x0F;
  if (monochrom || farben < 8) {
    const int vorne3 = attribut & 0x07;
    const int hinten = (attribut >> 4) & 0x07;
    if (vorne3 == 0 && hinten == 0) {
      d.unsichtbar = true;
    } else if (vorne3 == 0 && hinten == 7) {
      d.invers = true;
    } else {
      d.unterstrichen = vorne3 == 1;
      d.fett = (attribut & 0x08) != 0;
    }
    return d;
  }
  if (farben >= 16) {
    d.vordergrund = CursesFarbe(vorne);
    d.hintergrund = CursesFarbe(attribut >> 4);
  } else {
    d.vordergrund = CursesFarbe(vorne & 0x07);
    d.hintergrund = CursesFarbe((attribut >> 4) & 0x07);
    d.fett = (vorne & 0x08) != 0;
  }
  return d;
}

char32_t Glyphe(uint8_t zeichen) { return zeichen == 0 ? U' ' : cp437::ZuUnicode(zeichen); }

}  // namespace bild
