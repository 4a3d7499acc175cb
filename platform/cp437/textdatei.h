// Text files as the program reads and writes them. The program works in code
// page 437; a text file keeps what it is:
//
// - Encoding: code page 437 byte for byte, UTF-8 (with or without a
//   byte-order mark), or Latin-1 with the characters Windows-1252 puts in
//   0x80..0x9F. Each character of the file becomes its code page 437 form:
//   the same character where the code page has it, else its nearest form
//   („ “ as ", – as -, … as ..., € as Euro, À as A), else a block (■), which
//   the line speaker passes over silently. A line keeps the file's own bytes
//   beside its text while they are not just the text written in the
//   encoding, so that nothing the user did not change is changed on disk.
// - Line ends: CR or CR LF, a lone LF an ordinary character, as DOS reads
//   them; or, in a Linux text file (LF and no CR anywhere), LF. A line of
//   more than 255 characters is cut into pieces. Ctrl-Z ends the text.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/cp437/cp437.h"

namespace cp437 {

enum class Zeilenende { CrLf, Lf };

struct Textformat {
  Kodierung kodierung = Kodierung::Bytes;
  Zeilenende zeilenende = Zeilenende::CrLf;
  bool bom = false;  // UTF-8 that begins with a byte-order mark, kept on saving
  bool operator==(const Textformat&) const = default;
};

// The encoding the user named for the text files of this run (--kodierung);
// none: each file's is recognised.
void SetzeKodierungVorgabe(std::optional<Kodierung> kodierung);
std::optional<Kodierung> KodierungVorgabe();
// "cp437", "utf-8", "latin-1" (in any case) to the encoding; false for any
// other name.
bool KodierungAusName(std::string_view name, Kodierung* kodierung);

// The format of a text file from its bytes (Ctrl-Z and what follows it cut
// off already). The encoding is the one named for the run, else:
// - UTF-8 when the bytes begin with a byte-order mark or are valid UTF-8
//   (plain ASCII too);
// - else Latin-1 when more of its words say so than say code page 437 (see
//   textdatei.cpp, SprichtFuerLatin1) and no byte is one Windows-1252 leaves
//   undefined; a file that says neither more is taken as `unentschieden`
//   (Bytes or Latin1; code page 437 as specified unless a caller knows
//   better).
// Line ends: LF when the bytes hold an LF and no CR, else the CR LF rules.
Textformat FormatErkennen(std::string_view roh, Kodierung unentschieden = Kodierung::Bytes);
// FormatErkennen for bytes that come in pieces (a file read twice: once to
// decide its format, once to cut it into lines, in little memory).
class Formaterkennung {
 public:
  // The next bytes of the file (Ctrl-Z and what follows it cut off).
  void Weiter(std::string_view stueck);
  // Whether the file must be read once more, through Zaehlen, to tell
  // Latin-1 from code page 437 (it is not UTF-8, and no encoding is named).
  bool BrauchtZaehlung() const;
  // The next bytes again, from the first on, for that.
  void Zaehlen(std::string_view stueck);
  // The format of all the bytes so far, as FormatErkennen gives it.
  Textformat Ergebnis(Kodierung unentschieden = Kodierung::Bytes) const;
  // The format the file has if the bytes still to come change nothing, for
  // a reader that cuts lines before it has seen them all; none while the
  // words of the whole file must decide (it is not UTF-8 so far).
  std::optional<Textformat> Vorlaeufig() const;

 private:
  std::string anfang_;  // the first three bytes (a byte-order mark?)
  bool cr_ = false, lf_ = false;
  bool utf8_ = true;
  std::string offen_;         // a UTF-8 character the last piece ended inside
  bool undefiniert_ = false;  // a byte that Windows-1252 leaves undefined
  int latin1_ = 0, dos_ = 0;  // the words that speak for each
  // The run of high bytes the last piece ended in (decided by the byte after
  // it), and the byte before it (0: none).
  std::string lauf_;
  bool langer_lauf_ = false;
  uint8_t vor_ = 0;
};

// Where the text begins (after a byte-order mark that the format keeps).
size_t TextAnfang(std::string_view roh, const Textformat& format);

// One line as the reader takes it: its text (forms, at most kZeilenZeichen),
// the file bytes it came from (no line end), and whether those bytes are
// exactly the text written in the encoding (then a line need not keep them).
constexpr size_t kZeilenZeichen = 255;
struct Dateizeile {
  std::string_view text;  // into the bytes or the reader's buffer, valid until its next line
  size_t roh_anfang = 0;
  size_t roh_laenge = 0;
  bool genau = true;
};

// Cuts a text file's bytes into lines, as the editor and the reader aloud
// both do: on every call but the first a line end at the position is
// skipped, then the line's characters are taken up to a line end, 255
// characters or the end of the bytes. So a final line end gives an empty
// last line, and a line of 510 characters gives two lines and no empty one.
class Zeilenschnitt {
 public:
  explicit Zeilenschnitt(const Textformat& format) : format_(format) {}
  enum class Ergebnis { Zeile, Ende, MehrBytes };
  // The next line of roh from *pos on. `alles`: roh holds the rest of the
  // file. Without it a line that may go on beyond roh gives MehrBytes and
  // *pos stays: call again with more bytes behind what is left.
  Ergebnis Naechste(std::string_view roh, size_t* pos, bool alles, Dateizeile* zeile);
  // The most bytes one line takes (the caller of a stream keeps this many).
  static constexpr size_t kHoechstensBytes = 4096;

 private:
  Textformat format_;
  bool erste_ = true;
  char text_[kZeilenZeichen + 8];  // room for a word copied whole
};

// The program's text written in the encoding, appended to *aus. A character
// the encoding has no byte for (only Latin-1 lacks some) is written as its
// nearest form there, else as '?', and *verlust is set.
void TextKodieren(std::string_view text, Kodierung kodierung, std::string* aus,
                  bool* verlust = nullptr);
// The text a line's file bytes read as (the bytes of one line, no line end).
std::string TextDekodieren(std::string_view roh, Kodierung kodierung);

// A line's text with the file bytes it came from, in their encoding (empty:
// just the text written in the encoding).
struct Vorlage {
  std::string_view text;
  std::string_view roh;
  Kodierung kodierung = Kodierung::Bytes;
};
// The file bytes of a line whose text became `text`: every character that
// stands unchanged in a Vorlage in that encoding (they are tried in order,
// each in its own order of characters) keeps the bytes it came from, the
// others are written in the encoding. False when that gives just the text
// written in the encoding, so the line need not keep bytes of its own.
// *verlust: a character the encoding lacks was written as a stand-in.
bool BytesUebernehmen(std::string_view text, std::span<const Vorlage> vorlagen, Kodierung kodierung,
                      std::string* roh, bool* verlust = nullptr);
// A line's file bytes in the encoding `von`, for a text in `nach`: each
// character's own character where `nach` has it, else its form. False when
// that gives just the text written in `nach`.
bool BytesUmkodieren(const Vorlage& zeile, Kodierung von, Kodierung nach, std::string* roh,
                     bool* verlust = nullptr);
// The file bytes of columns von to bis - 1 (1-based) of a line: the
// characters whose forms begin there.
std::string SpaltenBytes(const Vorlage& zeile, Kodierung kodierung, int von, int bis);

}  // namespace cp437
