// The editor's text-file reader on any file, byte for byte or UTF-8: the
// first byte sets the free memory (so loading may stop at the reserve), the
// rest is the file. The file reader and the reader on bytes must give the
// same lines, and a text read completely must read back the same after it
// is written. Reading aloud takes a file apart into the same lines.
#include "editor/text.h"

#include <string>
#include <vector>

#include "fuzz/gemeinsam.h"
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

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::EigenerOrdner(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  if (groesse == 0) return 0;
  const uint64_t budget = editor::EdiSpeicherReserve + uint64_t{daten[0]} * 64;
  const std::string_view roh(reinterpret_cast<const char*>(daten) + 1, groesse - 1);
  dos::SetzeSpeicherBudget(budget);

  bool vollstaendig = false;
  editor::EdiText text = editor::EdiTextAusBytes(roh, &vollstaendig);
  fuzz::Pruefe(text.unvollstaendig == !vollstaendig, "incomplete load not marked");
  const std::vector<std::string> zeilen = Zeilen(text);
  for (const std::string& z : zeilen) {
    fuzz::Pruefe(z.size() <= editor::kMaxZeile, "line longer than 255");
    fuzz::Pruefe(z.find('\r') == std::string::npos, "line end inside a line");
    fuzz::Pruefe(z.find('\x1a') == std::string::npos, "text end inside a line");
  }

  if (vollstaendig) {
    // Line ends and control characters of the text are the file's own: a
    // printable character of the file must not turn into one.
    const std::string_view bis_ende = roh.substr(0, roh.find('\x1a'));
    size_t cr = 0, steuer_datei = 0, steuer_text = 0, zeichen = 0;
    for (const char c : bis_ende) {
      if (c == '\r') ++cr;
      if (static_cast<uint8_t>(c) < 32 && c != '\r') ++steuer_datei;
    }
    for (const std::string& z : zeilen) {
      zeichen += z.size();
      for (const char c : z) steuer_text += static_cast<uint8_t>(c) < 32;
    }
    fuzz::Pruefe(steuer_text <= steuer_datei, "a control character the file does not hold");
    fuzz::Pruefe(zeilen.size() <= cr + 1 + zeichen / editor::kMaxZeile,
                 "a line end the file does not hold");
  }

  if (vollstaendig) {
    fuzz::Pruefe(speech::TextZeilen(roh) == zeilen,
                 "reading aloud and the editor take the file apart differently");
  }

  const cp437::Kodierung kodierung = text.kodierung;
  editor::EdiTextFreigeben(text);
  fuzz::Pruefe(editor::EdiZeilenAnzahl() == 0, "line records left after release");
  fuzz::Pruefe(dos::FreierSpeicher() == budget, "memory not given back");

  // The same bytes from a file, with the same memory free.
  fuzz::DateiSetzen(kName, roh);
  fuzz::Pruefe(editor::EdiDateiLesen(kName, &text), "a readable file is not read");
  fuzz::Pruefe(
      Zeilen(text) == zeilen && text.kodierung == kodierung && text.unvollstaendig == !vollstaendig,
      "file reader and byte reader differ");

  if (vollstaendig) {
    // Written and read again, with room for all of it. The format cannot
    // tell a last empty line from a final line end, so that one may go.
    dos::SetzeSpeicherBudget(kGross);
    const std::string bytes = editor::EdiTextAlsBytes(text);
    editor::EdiText wieder = editor::EdiTextAusBytes(bytes);
    const std::vector<std::string> neu = Zeilen(wieder);
    std::vector<std::string> ohne_letzte = zeilen;
    if (!ohne_letzte.empty() && ohne_letzte.back().empty()) ohne_letzte.pop_back();
    fuzz::Pruefe(neu == zeilen || neu == ohne_letzte, "a saved text reads back different");
    editor::EdiTextFreigeben(wieder);
  }

  editor::EdiTextFreigeben(text);
  fuzz::Pruefe(editor::EdiZeilenAnzahl() == 0, "line records left after release");
  return 0;
}
