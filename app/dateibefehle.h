// The file, editor and reading commands of the menus "Datei", "Edit" and
// "Ausgabe" and their keys F2 to F6, and the file-name display on row 25.
//
// The editor is not called from here yet: StarteEditor, the loading and the
// saving of the text and the reading of the whole text are the points where
// it joins (marked below); everything around them (messages, dialogs, the
// name, the display, EditorGestartet) works already.
#pragma once

#include <cstdint>
#include <string>

namespace app {

// Menu items 101 to 104, 201 and 301 to 303.
void DateiMenuebefehl(int16_t code);
// Keys F2 to F6 (316 to 320) in the menu screen.
void DateiKurztaste(uint16_t taste);

// Makes a new (datei empty) or loaded text the editor's text and enters the
// editor; the file-name display is renewed first.
void TextOeffnen(const std::string& datei);
// Enters the editor on AktuelleDatei and returns when the user leaves it.
void StarteEditor();
// Writes the editor's text to AktuelleDatei.
void TextSichern();
// Asks for a file name (at most 128 characters) and saves under it. Returns
// the dialog's result.
int NameErfragen();

// "Datei: " and AktuelleDatei in capitals, its last character in column 79
// of row 25, after blanking the display shown before over its length.
void DateinameZeigen();

// The two message boxes of the file commands.
void Abbruchbox();
void Fehlerbox();

}  // namespace app
