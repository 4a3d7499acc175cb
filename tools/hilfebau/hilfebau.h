// The help compiler: help sources (UTF-8 text files) to the help database
// NAME.HLP and the index list NAME.IDX that the help window reads.
//
// A source file holds topics, each opened by a line ":thema NAME". A topic's
// lines are the help window's markup: ":nTitel" names the current page,
// ":p" starts the next page, ":i Text" puts the topic into the help index
// with that text, lines starting with ";" or "." are comments (dropped), and
// every other line is a text line (escapes \\ and \xHH as the window
// resolves them). Empty lines at the end of a topic are dropped.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "help/datenbank.h"

namespace hilfebau {

// Widest text line and title the help window shows in full.
constexpr int kSichtbareBreite = 66;
constexpr int kTitelBreite = 64;
// Widest entry text the help index shows in full.
constexpr int kIndexBreite = 53;

struct Thema {
  std::string name;                 // as written, code page 437
  std::vector<std::string> zeilen;  // the lines written to the database
  std::vector<int> quellzeilen;     // source line of each, for messages
  std::string datei;                // source file name, for messages
  int anfang = 0;                   // source line of ":thema"
  int startbit = 8;                 // 8 = the text starts on a byte
};

struct IndexEintrag {
  std::string thema;
  std::string text;
};

struct Quellen {
  std::vector<Thema> themen;
  std::vector<IndexEintrag> index;
};

// Reads one source file into q. False with a message naming file and line.
bool QuelleLesen(std::string_view datei, std::string_view utf8, Quellen* q, std::string* fehler);
// Reads every *.hilfe file of a folder, in the order of their names.
bool OrdnerLesen(const std::string& ordner, Quellen* q, std::string* fehler);

// The pages the help window will show for a topic.
hilfe::HlpText Seiten(const Thema& thema, int tabweite);
// Refuses what breaks the help window's limits: more than 12 pages, more
// than 15 lines on a page, more than 192 text lines, lines over 79
// characters, lines or titles too wide for the window, names that clash in
// first character, length and CRC, index entries without a topic or too
// wide for the index list. False
// with a message naming topic and line.
bool Pruefen(const Quellen& q, int tabweite, std::string* fehler);

// The two files' bytes. HlpSchreiben checks nothing, so tests can also build
// databases that Pruefen would refuse.
std::string HlpSchreiben(const std::vector<Thema>& themen, int tabweite);
std::string IdxSchreiben(const std::vector<IndexEintrag>& index);

}  // namespace hilfebau
