// Editing commands: typing in insert or overwrite mode, line breaks,
// deleting characters, words and lines, joining lines, restoring a line and
// entering control characters. They change the line buffer and the line
// list; no line ever grows past 255 characters: such a change rings the bell
// and changes nothing.
#pragma once

#include <array>
#include <cstdint>

namespace editor {

// Control codes that Ctrl-P does not insert: LF, CR and Ctrl-Z.
constexpr std::array<uint8_t, 3> EdiGesperrteSteuerzeichen = {10, 13, 26};
bool EdiGesperrt(uint8_t code);

void EdiZeichenTippen(uint8_t c);  // a character (also a control code after Ctrl-P)
void EdiModusWechseln();           // Ctrl-V, Ins
// The split under Enter and Ctrl-N; false (with the bell, nothing changed)
// when the text already holds kMaxZeilen lines.
bool EdiZeileTeilen();
void EdiZeilenumbruch();           // Ctrl-N [14]: break after the cursor
void EdiNeueZeile();               // Enter
void EdiNaechsteZeileAnhaengen();  // joins the next line onto the buffer
void EdiLoeschenLinks();           // Backspace, Ctrl-H
void EdiLoeschenHier();            // Ctrl-G, Del
void EdiWortLoeschen();            // Ctrl-T
void EdiZeileLoeschen();           // Ctrl-Y [25]
void EdiBisZeilenendeLoeschen();   // Ctrl-Q Y
void EdiZeileWiederherstellen();   // Ctrl-Q L
void EdiSteuerzeichen();           // Ctrl-P, then a key

// Blanks appended until the buffer reaches column - 1.
void EdiAuffuellen();

}  // namespace editor
