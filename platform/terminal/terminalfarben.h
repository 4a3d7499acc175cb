// How the terminal front end shows a cell: the code page 437 glyph as a
// Unicode character, and the PC attribute byte as terminal colours and
// video attributes. Constant tables, no terminal needed.
//
// Colour terminals: foreground bits 0-3, background bits 4-6, and bit 7 as a
// bright background (as on a VGA with blinking switched off; blinking text
// in a terminal is more often unsupported or a nuisance than useful). With 16
// or more colours the 16 PC colours are exact; with 8, a bright foreground is
// the dark colour in bold and the background stays dark.
//
// Monochrome (TALVOREX_MONO=1, or a terminal without colours) follows the
// monochrome adapter: background 0 with foreground 0 is invisible,
// background 7 with foreground 0 is reverse video, foreground 1 is
// underlined, every other attribute is normal text; bit 3 is bold (high
// intensity); bit 7 is not shown.
#pragma once

#include <cstdint>

namespace bild {

struct TerminalDarstellung {
  int vordergrund = -1;  // curses colour number, -1 = the terminal's own (monochrome)
  int hintergrund = -1;
  bool fett = false;
  bool unterstrichen = false;
  bool invers = false;
  bool unsichtbar = false;
  bool operator==(const TerminalDarstellung&) const = default;
};

// The curses colour number (ANSI order) of a PC colour 0..15.
int CursesFarbe(int pc_farbe);

// farben: the colours the terminal has (16 or more, 8, or fewer = none).
TerminalDarstellung Darstellung(uint8_t attribut, int farben, bool monochrom);

// The character a cell shows: its code page 437 glyph, byte 0 as a blank.
char32_t Glyphe(uint8_t zeichen);

}  // namespace bild
