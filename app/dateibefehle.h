// The file, editor and reading commands of the menus "Datei", "Edit" and
// "Ausgabe" and their keys F2 to F6, and the file-name display on row 25.
//
// The text and its position are the shell's (ShellZustand) for the whole
// run and are handed to the editor on every call; the word and line
// commands read what the editor's reading keys used last (EdiLeseZeile,
// EdiLeseSpalte).
#pragma once

#include <cstdint>
#include <string>

namespace app {

// Menu items 101 to 104, 201 and 301 to 303.
void DateiMenuebefehl(int16_t code);
// Keys F2 to F6 (316 to 320) in the menu screen.
void DateiKurztaste(uint16_t taste);

// Makes a new (datei empty) or loaded text the editor's text and enters the
// editor (file names here are the system's, byte for byte); the file-name display is renewed first.
// False, with the old text kept and the user told, when the file cannot be read.
bool TextOeffnen(const std::string& datei);
// Enters the editor on AktuelleDatei and returns when the user leaves it.
void StarteEditor();
// Writes the editor's text to AktuelleDatei. False when it could not be
// written (the user has been told; the old file stays whole).
bool TextSichern();
// Asks for a file name (at most 128 characters) and saves under it. Returns
// the dialog's result; *gesichert tells whether the text was written.
int NameErfragen(bool* gesichert);

// "Datei: " and AktuelleDatei in capitals, its last character in column 79
// of row 25, after blanking the display shown before over its length.
void DateinameZeigen();

// The two message boxes of the file commands.
void Abbruchbox();
void Fehlerbox();

}  // namespace app
