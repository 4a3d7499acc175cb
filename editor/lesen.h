// The editor's reading keys F4 to F9 and its file and help keys F1 to F3.
// The reading keys work on the line buffer at the cursor column, so what is
// spoken includes typing not yet stored; they leave the line and the word
// they used in EdiLeseZeile and EdiLeseWort for the menu's read-aloud
// commands. Every key speaks or shows its own confirmations.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "editor/text.h"

namespace editor {

struct EdiText;

// The characters that F4 names instead of reading a word, and on which F8
// and F9 do nothing: blank ! " # $ % & ( ) + , - . / : ; < = > ? [ \ ] { }.
bool EdiSymbolzeichen(uint8_t c);

void EdiHilfe();              // F1: the help page "Editor"
void EdiSpeichern();          // F2: save, asking for a name while the text has none
void EdiLaden();              // F3: load a file in place of the text
void EdiWortSprechen();       // F4: the word, or the symbol's name, at the cursor
void EdiZeileSprechen();      // F5: the line
void EdiAllesSprechen();      // F6: the whole text, through EdiTextSprechen
void EdiZeichenSprechen();    // F7: the character at the cursor (past the end: blank)
void EdiLexikon();            // F8: the lexicon dialog on the word at the cursor
void EdiWortBuchstabieren();  // F9: the word at the cursor, letter by letter

// The whole text read aloud, for F6 and the menu's read-all command: written
// as it would be saved to a private copy in the temporary folder
// (dos::Zwischendatei), read line by line in the text's own format until a
// key is pressed, and gone afterwards.
void EdiTextSprechen(const EdiText& text);

// The file-name display of row 25: "Datei: " and the file's name as shown
// (EdiAnzeigename), in capitals (also ä ö ü), its last character in column
// 79. A long path shows its end, so the display keeps clear of the key hint
// in columns 2 to 25 and of a notice after it: two columns stay blank to its
// left at every length.
std::string EdiDateinameText(std::string_view name);
// Blanks the display of the name shown before (its own length), then shows
// the display of the new name.
void EdiDateinameZeigen(std::string_view alt, std::string_view neu);
// Blanks the whole room of the display, from two columns before its first
// to column 78, before a name entered for saving is shown.
void EdiDateinameLeeren();
// Where the display's room begins: column 27, or further right when the
// program shows a notice on row 25 (the room ends at column 79).
void EdiDateinameAb(int spalte);

}  // namespace editor
