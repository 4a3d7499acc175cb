#include "editor/text.h"

#include <cstring>

#include "editor/zustand.h"
#include "platform/dos/dateien.h"
#include "platform/dos/dos.h"

namespace editor {
namespace {

constexpr uint8_t kCR = 13, kLF = 10, kCtrlZ = 26;

void ZeilenZaehlen(int delta) { Edi().zeilen += delta; }

}  // namespace

uint8_t* EdiTextAnlegen(std::string_view s) {
  if (s.size() > kMaxZeile) s = s.substr(0, kMaxZeile);
  auto* t = new uint8_t[1 + s.size()];
  t[0] = static_cast<uint8_t>(s.size());
  if (!s.empty()) std::memcpy(t + 1, s.data(), s.size());
  dos::SpeicherNehmen(1 + s.size());
  return t;
}

void EdiTextFreigeben(uint8_t*& text) {
  if (!text) return;
  dos::SpeicherGeben(1 + text[0]);
  delete[] text;
  text = nullptr;
}

std::string_view EdiTextInhalt(const uint8_t* text) {
  if (!text) return {};
  return {reinterpret_cast<const char*>(text + 1), text[0]};
}

std::string_view EdiZeilenText(const EdiZeile* zeile) {
  return zeile ? EdiTextInhalt(zeile->text) : std::string_view{};
}

void EdiZeileSetzen(EdiZeile* zeile, std::string_view s) {
  uint8_t* neu = EdiTextAnlegen(s);
  EdiTextFreigeben(zeile->text);
  zeile->text = neu;
}

void EdiZeileEinfuegen(EdiZeile*& zeile, uint8_t* text) {
  auto* neu = new EdiZeile;
  dos::SpeicherNehmen(sizeof(EdiZeile));
  ZeilenZaehlen(1);
  neu->text = text;
  neu->vorige = zeile;
  if (zeile) {
    neu->naechste = zeile->naechste;
    if (zeile->naechste) zeile->naechste->vorige = neu;
    zeile->naechste = neu;
  }
  zeile = neu;
}

void EdiZeileEntfernen(EdiZeile*& zeile) {
  if (!zeile) return;
  EdiTextFreigeben(zeile->text);
  if (zeile->naechste) zeile->naechste->vorige = zeile->vorige;
  if (zeile->vorige) zeile->vorige->naechste = zeile->naechste;
  delete zeile;
  dos::SpeicherGeben(sizeof(EdiZeile));
  ZeilenZaehlen(-1);
  zeile = nullptr;
}

void EdiListeFreigeben(EdiZeile*& zeile) {
  while (zeile) {
    EdiZeile* weiter = zeile->naechste;
    EdiTextFreigeben(zeile->text);
    delete zeile;
    dos::SpeicherGeben(sizeof(EdiZeile));
    ZeilenZaehlen(-1);
    zeile = weiter;
  }
}

void EdiTextFreigeben(EdiText& text) {
  EdiListeFreigeben(text.erste);
  text = EdiText{};
}

uint64_t EdiFreierSpeicher() { return dos::FreierSpeicher(); }

bool EdiZeilenFrei(int n) { return Edi().zeilen + n <= kMaxZeilen; }

int EdiZeilenAnzahl() { return Edi().zeilen; }

EdiText EdiTextAusBytes(std::string_view roh, bool* vollstaendig) {
  // Nothing after a Ctrl-Z belongs to the text, so it cannot decide the
  // encoding either.
  if (const size_t ende = roh.find(static_cast<char>(kCtrlZ)); ende != roh.npos)
    roh = roh.substr(0, ende);
  EdiText text;
  const std::string inhalt = cp437::TextAusDatei(roh, &text.kodierung);
  const size_t n = inhalt.size();
  EdiZeile* letzte = nullptr;
  size_t pos = 0;
  bool erster = true;
  if (vollstaendig) *vollstaendig = true;
  // The lines of this text are counted on their own: the text it replaces
  // may still be there while it is read.
  int zeilen = 0;
  while (pos < n) {
    if (EdiFreierSpeicher() < EdiSpeicherReserve || zeilen == kMaxZeilen) {
      text.unvollstaendig = true;
      if (vollstaendig) *vollstaendig = false;
      break;
    }
    if (!erster && static_cast<uint8_t>(inhalt[pos]) == kCR) {
      ++pos;
      if (pos < n && static_cast<uint8_t>(inhalt[pos]) == kLF) ++pos;
    }
    erster = false;
    const size_t anfang = pos;
    while (pos < n && pos - anfang < kMaxZeile && static_cast<uint8_t>(inhalt[pos]) != kCR) ++pos;
    EdiZeileEinfuegen(letzte,
                      EdiTextAnlegen(std::string_view(inhalt).substr(anfang, pos - anfang)));
    ++zeilen;
    if (!text.erste) text.erste = letzte;
  }
  return text;
}

std::string EdiTextAlsBytes(const EdiText& text) {
  std::string bytes;
  for (const EdiZeile* z = text.erste; z; z = z->naechste) {
    bytes += EdiZeilenText(z);
    if (z->naechste) bytes += "\r\n";
  }
  return cp437::TextFuerDatei(bytes, text.kodierung);
}

std::string EdiSystemname(const std::string& name) { return cp437::NachUtf8(name); }

std::string EdiAnzeigename(const std::string& name) { return cp437::Anzeigename(name); }

bool EdiDateiLesen(const std::string& name, EdiText* text) {
  std::string roh, grund;
  if (!dos::LiesDatei(name, &roh, &grund)) {
    if (auto& m = Edi().meldung)
      m("Datei " + EdiAnzeigename(name) + " kann nicht gelesen werden: " + cp437::AusUtf8(grund),
        meldeart::Fehler);
    return false;
  }
  EdiText neu = EdiTextAusBytes(roh);
  neu.herkunft = name;
  EdiTextFreigeben(*text);
  *text = std::move(neu);
  return true;
}

bool EdiBytesSchreiben(const std::string& name, std::string_view bytes) {
  std::string grund;
  if (!dos::SchreibeDateiAtomar(name, bytes, &grund)) {
    if (auto& m = Edi().meldung)
      m("Datei " + EdiAnzeigename(name) +
            " kann nicht geschrieben werden: " + cp437::AusUtf8(grund),
        meldeart::Fehler);
    return false;
  }
  return true;
}

bool EdiDateiSchreiben(const std::string& name, const EdiText& text) {
  if (text.unvollstaendig && dos::GleicheDatei(name, text.herkunft)) {
    auto& f = Edi().frage;
    if (!f || !f("Der Text wurde nicht vollst\x84ndig geladen. Trotzdem speichern? (J/N)"))
      return false;
  }
  return EdiBytesSchreiben(name, EdiTextAlsBytes(text));
}

}  // namespace editor
