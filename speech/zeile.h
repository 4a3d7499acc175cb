// The line speaker: the one entry through which text is spoken. A line (code
// page 437, up to 255 characters) is cut into words and number tokens; symbols
// are named instead of read; a word ending in a full stop or an exclamation
// mark is played 1000 samples per second slower, one ending in a question mark
// or a comma 1000 faster, each followed by 400 ms of silence.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp437/textdatei.h"

namespace speech {

// Speaks the line; returns when everything has been played. A line that
// begins with ";" is a comment and speaks nothing.
void SprichZeile(std::string_view zeile);
// The words of the line as SprichZeile hands them to SprichWort, in order
// (an empty token too; the symbols it names are not among them).
std::vector<std::string> ZeilenWoerter(std::string_view zeile);
// The same into *woerter, whose strings are reused (for many lines in turn).
void ZeilenWoerter(std::string_view zeile, std::vector<std::string>* woerter);
// A text of any length as lines for SprichZeile: pieces of at most 255
// characters, each ending where the line speaker ends a word, so that they
// say one after the other what the text says as one line. Only a word longer
// than a line is cut within itself; a comment stays one line.
std::vector<std::string> InZeilen(std::string_view text);
// The first number token or word of the line, with ß, Ä, Ö, Ü replaced and a
// word's trailing punctuation and blanks attached.
std::string WortAbtrennen(std::string_view zeile);
// The text under which the line speaker looks up the first word of the line
// it speaks: symbols and blanks before it skipped, cut as WortAbtrennen cuts
// (ß, Ä, Ö, Ü replaced) and trimmed as word synthesis trims. Empty when the
// line speaks no word.
std::string NachschlageWort(std::string_view zeile);
// The blank- or full-stop-delimited piece of the line around the column
// (1-based), its delimiter included; a decimal number stays whole when the
// column is on its integer part.
std::string WortAnCursor(std::string_view zeile, int spalte);
// Reads the text file aloud line by line, until its end or until a key is
// pressed (looked at between lines; at once while speech stops at once, see
// platform/audio/abbruch.h). Leaves no key behind. A file that cannot be
// read, or is no regular file, speaks nothing. The file is read as it is
// spoken, so any length takes little memory. Its format is the one given,
// else recognised from its first megabyte (platform/cp437/textdatei.h).
void SprichDatei(const std::string& name, std::optional<cp437::Textformat> format = {});
// The same for what an open descriptor gives (standard input: a pipe, a
// device or a file), read to its end.
void SprichStrom(int fd, std::optional<cp437::Textformat> format = {});
// True when the name is not empty and the file can be opened for reading.
bool DateiExistiert(const std::string& name);

// SprichDatei on bytes already read (standard input of the command line):
// the same lines, the same keyboard handling.
void SprichText(std::string_view roh);
// The lines of a text file as the program reads them (the editor's reader
// gives the same): cut as platform/cp437/textdatei.h says, in the format
// given or the one recognised from the first megabyte.
std::vector<std::string> TextZeilen(std::string_view roh,
                                    std::optional<cp437::Textformat> format = {});

}  // namespace speech
