#include "toolbox/ansage.h"

#include "platform/cp437/cp437.h"
#include "platform/sprachfuehrung/sprachfuehrung.h"
#include "toolbox/intern.h"

namespace toolbox {
namespace {

// A title's text and its key column: the key stands after a run of two or
// more blanks ("#Laden...              F3").
struct Titelteile {
  std::string text, taste;
};

Titelteile Zerlege(std::string_view titel) {
  const std::string ohne = intern::OhneMarke(titel);
  Titelteile t;
  const size_t luecke = ohne.find("  ");
  t.text = ohne.substr(0, luecke);
  if (luecke != std::string::npos) {
    const size_t taste = ohne.find_first_not_of(' ', luecke);
    if (taste != std::string::npos) t.taste = ohne.substr(taste);
    while (!t.taste.empty() && t.taste.back() == ' ') t.taste.pop_back();
  }
  while (!t.text.empty() && (t.text.back() == '.' || t.text.back() == ' ')) t.text.pop_back();
  return t;
}

// The lines of a box, one after the other, each after one blank: each keeps
// its own punctuation.
std::string Zeilen(std::string_view text) {
  std::string aus;
  bool anfang = true;  // at the start of a line: its blanks go
  for (char c : text) {
    if (c == '\r' || c == '\n') {
      anfang = true;
    } else if (!(anfang && c == ' ')) {
      if (anfang && !aus.empty()) aus += ' ';
      anfang = false;
      aus += c;
    }
  }
  return aus;
}

}  // namespace

std::string MnuTitelAnsage(const MnuPunkt& kopf) {
  return kopf.sprechtext.empty() ? Zerlege(kopf.titel).text : kopf.sprechtext;
}

std::string MnuPunktAnsage(const MnuPunkt& punkt) {
  const Titelteile t = Zerlege(punkt.titel);
  std::string aus = punkt.sprechtext.empty() ? t.text : punkt.sprechtext;
  if (!t.taste.empty()) aus += ", " + sprachfuehrung::TastenName(t.taste);
  if (punkt.markierbar || punkt.marker) aus += punkt.marker ? ", ein" : ", aus";
  if (punkt.gesperrt) aus += cp437::AusUtf8(", nicht verfügbar");
  return aus;
}

std::string MeldungAnsage(int art, std::string_view text) {
  return std::string(art == 0 ? "hinweis. " : "fehler. ") + Zeilen(text) + " weiter mit eingabe.";
}

std::string FrageAnsage(std::string_view text) {
  return cp437::AusUtf8("frage. ") + Zeilen(text) + cp437::AusUtf8(" jott für ja, enn für nein.");
}

}  // namespace toolbox
