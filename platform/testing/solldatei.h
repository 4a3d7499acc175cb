// Files of expected values (testdata/*.txt) that a reviewer reads as data:
// one case a line, its fields split at blanks. A field in double quotes
// keeps its blanks and may be empty; in any field \e, \r, \n, \t, \b, \0,
// \xNN, \\ and \" stand for those bytes. "#" outside quotes starts a comment
// to the end of the line; blank and comment-only lines are skipped.
#pragma once

#include <string>
#include <vector>

namespace pruefung {

struct SollZeile {
  std::string ort;  // "file.txt:12", for failure messages
  std::vector<std::string> felder;
};

// The cases of the file at pfad. A line with fewer than `mindestens` fields,
// an unclosed quote, an unknown escape or a file that cannot be read (or holds
// no case at all) sets *fehler, naming the place.
std::vector<SollZeile> LiesSolldatei(const std::string& pfad, size_t mindestens,
                                     std::string* fehler);

}  // namespace pruefung
