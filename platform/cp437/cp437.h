// Code page 437, the character set the whole program works in, and its
// translation to and from Unicode at the edges (terminal, command line,
// standard output, UTF-8 text files).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace cp437 {

// The Unicode character that the byte shows on a PC screen (0 shows as blank
// U+0000; control bytes 1..31 as their glyphs).
char32_t ZuUnicode(uint8_t byte);

// The byte for a Unicode character, or -1 when code page 437 has none.
// Printable ASCII maps to itself; control characters below 32 map to
// themselves too (they are never glyphs in text input).
int AusUnicode(char32_t zeichen);

// Code page 437 bytes to UTF-8 (each byte by ZuUnicode, except that bytes
// below 32 stay as they are, so line ends and tabs survive).
std::string NachUtf8(std::string_view text);

// UTF-8 to code page 437; characters without a form become '?'. Invalid
// UTF-8 bytes are taken as they stand.
std::string AusUtf8(std::string_view utf8);

// A file name as the system spells it, for showing and nothing else: UTF-8
// converted, and both a character without a form and a byte that is not
// UTF-8 shown as '?' (taken as a code page 437 byte it would show as some
// other file's name). The program keeps the name itself to open the file.
std::string Anzeigename(std::string_view systemname);

// True when the bytes are valid UTF-8 and hold at least one non-ASCII
// character: such a text file is converted when read and written back as
// UTF-8. A plain ASCII file counts as UTF-8 as well (its bytes are the same
// either way); every other file is taken byte for byte.
bool IstUtf8Text(std::string_view roh);

// How a text file was encoded, so it can be written back the same way:
// code page 437 byte for byte, UTF-8, or Latin-1 with the characters that
// Windows-1252 puts in 0x80..0x9F (a Latin-1 text has none there, so one
// reading serves both).
enum class Kodierung { Bytes, Utf8, Latin1 };

// Decodes one UTF-8 character at pos into *z; returns its length, or 0 when
// the bytes there are not valid UTF-8.
size_t LiesUtf8(std::string_view s, size_t pos, char32_t* z);
// Appends the UTF-8 bytes of a character.
void HaengeUtf8An(std::string& aus, char32_t z);

// A whole file's bytes to program text for a tool that reads a UTF-8 or
// code page 437 file at once (the editor and the reader aloud keep a file's
// format, platform/cp437/textdatei.h), remembering which it was. In UTF-8 the
// pictures that code page 437 shows for its control bytes (☺, ♪, →, §, ¶ ...)
// become '?': taken as those bytes they would end lines or the whole text.
std::string TextAusDatei(std::string_view roh, Kodierung* kodierung);

}  // namespace cp437
