// The editor's text-file reader on any file, in every format: the first byte
// sets the free memory (its upper six bits, so loading may stop at the
// reserve) and the encoding named for the run (its lower two: code page 437,
// UTF-8, Latin-1, or none: recognised); the rest is the file. The file reader
// and the reader on bytes must give the same lines, and so must reading
// aloud. A text read completely must read back the same after it is
// written, and after one of its lines is edited the line's file bytes must
// still read as its text.
#include "editor/text.h"

#include <string>
#include <vector>

#include "fuzz/gemeinsam.h"
#include "platform/cp437/textdatei.h"
#include "platform/dos/dos.h"
#include "speech/zeile.h"

namespace {

constexpr const char* kName = "TEXT.TXT";
constexpr uint64_t kGross = 64ull * 1024 * 1024;

std::vector<std::string> Zeilen(const editor::EdiText& text) {
  std::vector<std::string> z;
  for (const editor::EdiZeile* l = text.erste; l; l = l->naechste) {
    z.emplace_back(editor::EdiZeilenText(l));
  }
  return z;
}

// Edits one line as a user might: a character typed in front, one deleted
// from the middle, the line cut short; each keeps what stayed.
void Bearbeiten(editor::EdiZeile* zeile, uint8_t wie) {
  std::string neu(editor::EdiZeilenText(zeile));
  if (wie % 3 == 0) neu.insert(0, "X");
  if (wie % 3 == 1 && !neu.empty()) neu.erase(neu.size() / 2, 1);
  if (wie % 3 == 2) neu.resize(neu.size() / 2);
  editor::EdiZeileSetzen(zeile, neu);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::EigenerOrdner(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  if (groesse == 0) return 0;
  const uint64_t budget = editor::EdiSpeicherReserve + uint64_t{daten[0]} / 4 * 256;
  static constexpr cp437::Kodierung kKodierungen[] = {
      cp437::Kodierung::Bytes, cp437::Kodierung::Utf8, cp437::Kodierung::Latin1};
  const int vorgabe = daten[0] & 3;
  cp437::SetzeKodierungVorgabe(vorgabe == 3 ? std::nullopt : std::optional(kKodierungen[vorgabe]));
  const std::string_view roh(reinterpret_cast<const char*>(daten) + 1, groesse - 1);
  dos::SetzeSpeicherBudget(budget);

  bool vollstaendig = false;
  editor::EdiText text = editor::EdiTextAusBytes(roh, &vollstaendig);
  fuzz::Pruefe(text.unvollstaendig == !vollstaendig, "incomplete load not marked");
  const char zeilenende = text.zeilenende == cp437::Zeilenende::Lf ? '\n' : '\r';
  const std::vector<std::string> zeilen = Zeilen(text);
  for (const std::string& z : zeilen) {
    fuzz::Pruefe(z.size() <= editor::kMaxZeile, "line longer than 255");
    fuzz::Pruefe(z.find(zeilenende) == std::string::npos, "line end inside a line");
    fuzz::Pruefe(z.find('\x1a') == std::string::npos, "text end inside a line");
  }
  for (const editor::EdiZeile* l = text.erste; l; l = l->naechste) {
    if (l->roh) {
      fuzz::Pruefe(cp437::TextDekodieren(editor::EdiZeilenRoh(l), text.kodierung) ==
                       editor::EdiZeilenText(l),
                   "a line's file bytes do not read as its text");
    }
  }

  if (vollstaendig) {
    // Line ends and control characters of the text are the file's own: a
    // printable character of the file must not turn into one. A line is cut
    // short only after 252 characters (a form of up to four did not fit) or
    // at a line's most bytes, and one byte gives at most four characters.
    const std::string_view bis_ende = roh.substr(0, roh.find('\x1a'));
    size_t enden = 0, steuer_datei = 0, steuer_text = 0;
    for (const char c : bis_ende) {
      if (c == zeilenende) ++enden;
      if (static_cast<uint8_t>(c) < 32 && c != zeilenende) ++steuer_datei;
    }
    for (const std::string& z : zeilen) {
      for (const char c : z) steuer_text += static_cast<uint8_t>(c) < 32;
    }
    fuzz::Pruefe(steuer_text <= steuer_datei, "a control character the file does not hold");
    fuzz::Pruefe(zeilen.size() <= enden + 1 + bis_ende.size() / 63,
                 "a line end the file does not hold");
    fuzz::Pruefe(speech::TextZeilen(roh) == zeilen,
                 "reading aloud and the editor take the file apart differently");
  }

  const cp437::Textformat format = editor::EdiFormat(text);
  editor::EdiTextFreigeben(text);

  // The reader's quick ways give what the long way gives (each line's bytes
  // decoded alone), and bytes handed over a few at a time give the same
  // format and lines as all at once.
  {
    const std::string_view bis_ende = roh.substr(0, roh.find('\x1a'));
    cp437::Formaterkennung erkennung;
    for (const bool zaehlen : {false, true}) {
      if (zaehlen && !erkennung.BrauchtZaehlung()) break;
      for (size_t i = 0, schritt = 1; i < bis_ende.size();) {
        const size_t n = std::min(schritt++ % 5 + 1, bis_ende.size() - i);
        zaehlen ? erkennung.Zaehlen(bis_ende.substr(i, n))
                : erkennung.Weiter(bis_ende.substr(i, n));
        i += n;
      }
    }
    fuzz::Pruefe(erkennung.Ergebnis() == format, "the format decided in pieces differs");
    cp437::Zeilenschnitt ganz(format), stueckweise(format);
    size_t pos = cp437::TextAnfang(bis_ende, format), pos2 = 0, da = pos;
    std::string puffer;
    cp437::Dateizeile z, z2;
    size_t schritt = 1;
    for (;;) {
      const auto e = ganz.Naechste(bis_ende, &pos, true, &z);
      if (e != cp437::Zeilenschnitt::Ergebnis::Zeile) break;
      fuzz::Pruefe(cp437::TextDekodieren(bis_ende.substr(z.roh_anfang, z.roh_laenge),
                                         format.kodierung) == z.text,
                   "a line read the quick way differs from its bytes read the long way");
      cp437::Zeilenschnitt::Ergebnis e2;
      while ((e2 = stueckweise.Naechste(puffer, &pos2, da == bis_ende.size(), &z2)) ==
             cp437::Zeilenschnitt::Ergebnis::MehrBytes) {
        const size_t mehr = std::min(schritt++ % 7 + 1, bis_ende.size() - da);
        puffer.append(bis_ende.substr(da, mehr));
        da += mehr;
      }
      fuzz::Pruefe(e2 == cp437::Zeilenschnitt::Ergebnis::Zeile && z2.text == z.text,
                   "bytes handed over in pieces give other lines");
    }
  }
  fuzz::Pruefe(editor::EdiZeilenAnzahl() == 0, "line records left after release");
  fuzz::Pruefe(dos::FreierSpeicher() == budget, "memory not given back");

  // The same bytes from a file, with the same memory free.
  fuzz::DateiSetzen(kName, roh);
  fuzz::Pruefe(editor::EdiDateiLesen(kName, &text), "a readable file is not read");
  fuzz::Pruefe(Zeilen(text) == zeilen && editor::EdiFormat(text) == format &&
                   text.unvollstaendig == !vollstaendig,
               "file reader and byte reader differ");

  if (vollstaendig) {
    // Written and read again in its encoding, with room for all of it. The
    // format cannot tell a last empty line from a final line end, so that
    // one may go.
    dos::SetzeSpeicherBudget(kGross);
    bool verlust = false;
    const std::string bytes = editor::EdiTextAlsBytes(text, &verlust);
    fuzz::Pruefe(!verlust, "a text read and not changed loses a character");
    cp437::SetzeKodierungVorgabe(text.kodierung);
    editor::EdiText wieder = editor::EdiTextAusBytes(bytes);
    const std::vector<std::string> neu = Zeilen(wieder);
    std::vector<std::string> ohne_letzte = zeilen;
    if (!ohne_letzte.empty() && ohne_letzte.back().empty()) ohne_letzte.pop_back();
    fuzz::Pruefe(neu == zeilen || neu == ohne_letzte, "a saved text reads back different");
    editor::EdiTextFreigeben(wieder);

    // Each line edited keeps file bytes that read as its new text.
    uint8_t wie = 0;
    for (editor::EdiZeile* l = text.erste; l; l = l->naechste) {
      Bearbeiten(l, wie++);
      if (l->roh) {
        fuzz::Pruefe(cp437::TextDekodieren(editor::EdiZeilenRoh(l), text.kodierung) ==
                         editor::EdiZeilenText(l),
                     "an edited line's file bytes do not read as its text");
      }
    }
    if (text.kodierung != cp437::Kodierung::Latin1) {
      verlust = false;
      editor::EdiTextAlsBytes(text, &verlust);
      fuzz::Pruefe(!verlust, "an edit loses a character of a text in code page 437 or UTF-8");
    }
  }

  editor::EdiTextFreigeben(text);
  fuzz::Pruefe(editor::EdiZeilenAnzahl() == 0, "line records left after release");
  cp437::SetzeKodierungVorgabe(std::nullopt);
  return 0;
}
