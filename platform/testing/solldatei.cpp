/*
 * Turns a text file of cases into fields for table-driven tests. LiesSolldatei takes the file line
 * by line, Felder cuts a line into fields, and Escape, helped by Hexziffer, turns a backslash
 * sequence into its byte. A problem comes back as text through *fehler, empty on success, and the
 * first one ends the reading.
 */
#include "platform/testing/solldatei.h"

#include <fstream>

namespace pruefung {
namespace {

int Hexziffer(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads the escape after the backslash at zeile[i]; returns false for an
// unknown one. i ends on the escape's last character.
bool Escape(const std::string& zeile, size_t& i, std::string* feld) {
  if (i + 1 >= zeile.size()) return false;
  const char c = zeile[++i];
  switch (c) {
    case 'e':
      *feld += '\x1b';
      return true;
    case 'r':
      *feld += '\r';
      return true;
    case 'n':
      *feld += '\n';
      return true;
    case 't':
      *feld += '\t';
      return true;
    case 'b':
      *feld += '\b';
      return true;
    case '0':
      *feld += '\0';
      return true;
    case '\\':
    case '"':
      *feld += c;
      return true;
    case 'x': {
      if (i + 2 >= zeile.size()) return false;
      const int hoch = Hexziffer(zeile[i + 1]), tief = Hexziffer(zeile[i + 2]);
      // Hexziffer gives -1 for a character that is no hex digit, so \xg1 is rejected; \x1b gives 1
      // * 16 + 11 = 27.
      if (hoch < 0 || tief < 0) return false;
      *feld += static_cast<char>(hoch * 16 + tief);
      i += 2;
      return true;
    }
    default:
      return false;
  }
}

// Splits one line into its fields; returns what is wrong with it, or "".
std::string Felder(const std::string& zeile, std::vector<std::string>* felder) {
  size_t i = 0;
  while (i < zeile.size()) {
    if (zeile[i] == ' ' || zeile[i] == '\t' || zeile[i] == '\r') {
      ++i;
      continue;
    }
    // Checked just where a field would start: a#b is one field with the # in it, while a # right
    // after a closing quote opens a comment.
    if (zeile[i] == '#') break;
    std::string feld;
    const bool zitat = zeile[i] == '"';
    if (zitat) ++i;
    for (;; ++i) {
      if (i >= zeile.size()) {
        if (zitat) return "the quote is not closed";
        break;
      }
      const char c = zeile[i];
      if (zitat ? c == '"' : (c == ' ' || c == '\t' || c == '\r')) {
        if (zitat) ++i;
        break;
      }
      if (c == '\\') {
        if (!Escape(zeile, i, &feld)) return "unknown escape";
      } else {
        feld += c;
      }
    }
    // Pushed even when empty, which is how "" becomes a field.
    felder->push_back(std::move(feld));
  }
  return "";
}

}  // namespace

std::vector<SollZeile> LiesSolldatei(const std::string& pfad, size_t mindestens,
                                     std::string* fehler) {
  fehler->clear();
  std::vector<SollZeile> zeilen;
  std::ifstream ein(pfad, std::ios::binary);
  if (!ein) {
    *fehler = pfad + ": cannot be read";
    return zeilen;
  }
  // Without a slash find_last_of gives npos, and npos + 1 wraps to 0: the whole path is the name.
  const std::string name = pfad.substr(pfad.find_last_of('/') + 1);
  std::string zeile;
  for (int nummer = 1; std::getline(ein, zeile); ++nummer) {
    SollZeile z{name + ":" + std::to_string(nummer), {}};
    std::string falsch = Felder(zeile, &z.felder);
    if (falsch.empty() && !z.felder.empty() && z.felder.size() < mindestens) {
      falsch = "at least " + std::to_string(mindestens) + " fields expected";
    }
    if (!falsch.empty()) {
      *fehler = z.ort + ": " + falsch;
      // The cases before the bad line are still returned, so a caller has to look at *fehler and
      // not at the size.
      return zeilen;
    }
    if (!z.felder.empty()) zeilen.push_back(std::move(z));
  }
  if (zeilen.empty()) *fehler = pfad + ": holds no case";
  return zeilen;
}

}  // namespace pruefung
