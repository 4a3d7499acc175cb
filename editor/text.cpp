#include "editor/text.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <map>
#include <new>
#include <optional>
#include <vector>

#include <unistd.h>

#include "editor/zustand.h"
#include "platform/dos/adresspruefung.h"
#include "platform/dos/dateien.h"
#include "platform/dos/dos.h"

namespace editor {
namespace {

constexpr uint8_t kCtrlZ = 26;

void ZeilenZaehlen(int delta) { Edi().zeilen += delta; }

// Line records come from blocks of their own and go back to them: a large
// text is tens of thousands of them, and an allocation each cost a tenth of
// the time to load one and a tenth of its memory. Blocks stay for the next
// text.
// Under AddressSanitizer every record is an allocation of its own, so that
// a record used after its release is still caught.

class Zeilenvorrat {
 public:
  EdiZeile* Nimm() {
#ifdef TALVOREX_ADRESSPRUEFUNG
    return new EdiZeile;
#else
    if (!frei_) Nachfuellen();
    Platz* p = frei_;
    frei_ = p->naechster;
    return new (p) EdiZeile;
#endif
  }
  void Gib(EdiZeile* zeile) {
#ifdef TALVOREX_ADRESSPRUEFUNG
    delete zeile;
#else
    zeile->~EdiZeile();
    auto* p = reinterpret_cast<Platz*>(zeile);
    p->naechster = frei_;
    frei_ = p;
#endif
  }

 private:
  union Platz {
    Platz* naechster;
    alignas(EdiZeile) unsigned char zeile[sizeof(EdiZeile)];
  };
  static constexpr size_t kJeBlock = 1024;

  void Nachfuellen() {
    // Never released: the program's texts come and go, and the blocks are
    // reachable from here to the end.
    auto* block = new Platz[kJeBlock];
    for (size_t i = kJeBlock; i-- > 0;) {
      block[i].naechster = frei_;
      frei_ = &block[i];
    }
  }

  Platz* frei_ = nullptr;
};

Zeilenvorrat& Vorrat() {
  static auto* vorrat = new Zeilenvorrat;
  return *vorrat;
}

// The texts of the lines read from a file lie side by side in blocks: an
// allocation each cost a fifth of the time to load a large text. A block
// goes with the last of its texts; a line that changes gets a text of its
// own (EdiZeileSetzen), and its old place is given up. Under
// AddressSanitizer each text is an allocation of its own, so that a text
// read or written beyond its end is still caught.
class Textbloecke {
 public:
  uint8_t* Anlegen(std::string_view s) {
#ifdef TALVOREX_ADRESSPRUEFUNG
    return EdiTextAnlegen(s);
#else
    if (s.size() > kMaxZeile) s = s.substr(0, kMaxZeile);
    const size_t n = 1 + s.size();
    if (offen_ == bloecke_.end() || kGroesse - offen_->second.belegt < n) {
      offen_ = bloecke_.emplace(reinterpret_cast<uintptr_t>(new uint8_t[kGroesse]), Block{}).first;
    }
    Block& b = offen_->second;
    auto* t = reinterpret_cast<uint8_t*>(offen_->first) + b.belegt;
    t[0] = static_cast<uint8_t>(s.size());
    if (!s.empty()) std::memcpy(t + 1, s.data(), s.size());
    b.belegt += n;
    ++b.lebend;
    dos::SpeicherNehmen(n);
    return t;
#endif
  }
  size_t Anzahl() const { return bloecke_.size(); }
  // False for a text that is not in a block.
  bool Freigeben(const uint8_t* text) {
    const auto adresse = reinterpret_cast<uintptr_t>(text);
    auto i = bloecke_.upper_bound(adresse);
    if (i == bloecke_.begin()) return false;
    --i;
    if (adresse >= i->first + kGroesse) return false;
    if (--i->second.lebend == 0) {
      if (i == offen_) offen_ = bloecke_.end();
      delete[] reinterpret_cast<uint8_t*>(i->first);
      bloecke_.erase(i);
    }
    return true;
  }

 private:
  static constexpr size_t kGroesse = size_t{64} * 1024;
  struct Block {
    size_t belegt = 0;  // bytes handed out
    size_t lebend = 0;  // texts still there
  };
  std::map<uintptr_t, Block> bloecke_;  // by address
  std::map<uintptr_t, Block>::iterator offen_ = bloecke_.end();
};

Textbloecke& Bloecke() {
  static auto* bloecke = new Textbloecke;
  return *bloecke;
}

// The first byte of a line's file bytes: their encoding, and this bit when
// they hold a stand-in for a character the encoding lacks.
constexpr uint8_t kVerlust = 0x80;

uint8_t* RohAnlegen(std::string_view bytes, cp437::Kodierung kodierung, bool verlust = false) {
  const size_t n = std::min<size_t>(bytes.size(), 0xFFFF);
  auto* r = new uint8_t[3 + n];
  r[0] = static_cast<uint8_t>(static_cast<uint8_t>(kodierung) | (verlust ? kVerlust : 0));
  r[1] = static_cast<uint8_t>(n & 0xFF);
  r[2] = static_cast<uint8_t>(n >> 8);
  if (n > 0) std::memcpy(r + 3, bytes.data(), n);
  dos::SpeicherNehmen(3 + n);
  return r;
}

size_t RohLaenge(const uint8_t* r) { return r[1] | (size_t{r[2]} << 8); }

void RohFreigeben(uint8_t*& r) {
  if (!r) return;
  dos::SpeicherGeben(3 + RohLaenge(r));
  delete[] r;
  r = nullptr;
}

cp437::Kodierung RohKodierung(const uint8_t* r) {
  return static_cast<cp437::Kodierung>(r[0] & ~kVerlust);
}
bool RohVerlust(const uint8_t* r) { return (r[0] & kVerlust) != 0; }

// Gives the line the file bytes that `bytes` says (none: the text stands for
// itself).
void RohSetzen(EdiZeile* zeile, const std::string* bytes, cp437::Kodierung kodierung,
               bool verlust) {
  uint8_t* neu = bytes ? RohAnlegen(*bytes, kodierung, verlust) : nullptr;
  RohFreigeben(zeile->roh);
  zeile->roh = neu;
}

// The file bytes of a line whose text becomes s, from the vorlagen.
bool BytesFuer(std::string_view s, const EdiZeile* zeile, std::span<const cp437::Vorlage> weitere,
               std::string* bytes, cp437::Kodierung* kodierung, bool* verlust) {
  std::vector<cp437::Vorlage> vorlagen;
  if (zeile && zeile->roh) vorlagen.push_back(EdiVorlageVon(zeile));
  for (const auto& v : weitere) {
    if (!v.roh.empty()) vorlagen.push_back(v);
  }
  if (vorlagen.empty()) return false;
  *kodierung = vorlagen.front().kodierung;
  return cp437::BytesUebernehmen(s, vorlagen, *kodierung, bytes, verlust);
}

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
  if (!Bloecke().Freigeben(text)) delete[] text;
  text = nullptr;
}

std::string_view EdiTextInhalt(const uint8_t* text) {
  if (!text) return {};
  return {reinterpret_cast<const char*>(text + 1), text[0]};
}

std::string_view EdiZeilenText(const EdiZeile* zeile) {
  return zeile ? EdiTextInhalt(zeile->text) : std::string_view{};
}

void EdiZeileSetzen(EdiZeile* zeile, std::string_view s, std::span<const cp437::Vorlage> weitere) {
  if (s.size() > kMaxZeile) s = s.substr(0, kMaxZeile);
  std::string bytes;
  cp437::Kodierung kodierung = cp437::Kodierung::Bytes;
  bool verlust = false;
  const bool mit_bytes = (zeile->roh || !weitere.empty()) &&
                         BytesFuer(s, zeile, weitere, &bytes, &kodierung, &verlust);
  uint8_t* neu = EdiTextAnlegen(s);
  EdiTextFreigeben(zeile->text);
  zeile->text = neu;
  RohSetzen(zeile, mit_bytes ? &bytes : nullptr, kodierung, verlust);
}

cp437::Vorlage EdiVorlageVon(const EdiZeile* zeile) {
  if (!zeile) return {};
  if (!zeile->roh) return {EdiZeilenText(zeile), {}, cp437::Kodierung::Bytes};
  return {EdiZeilenText(zeile), EdiZeilenRoh(zeile), RohKodierung(zeile->roh)};
}

EdiVorlage EdiVorlageKopie(const EdiZeile* zeile) {
  const cp437::Vorlage v = EdiVorlageVon(zeile);
  return {std::string(v.text), std::string(v.roh), v.kodierung};
}

void EdiBytesUebernehmen(EdiZeile* zeile, std::span<const cp437::Vorlage> vorlagen) {
  std::string bytes;
  cp437::Kodierung kodierung = cp437::Kodierung::Bytes;
  bool verlust = false;
  if (BytesFuer(EdiZeilenText(zeile), nullptr, vorlagen, &bytes, &kodierung, &verlust)) {
    RohSetzen(zeile, &bytes, kodierung, verlust);
  }
}

std::string_view EdiZeilenRoh(const EdiZeile* zeile) {
  if (!zeile || !zeile->roh) return {};
  return {reinterpret_cast<const char*>(zeile->roh + 3), RohLaenge(zeile->roh)};
}

void EdiListeUmkodieren(EdiZeile* liste, cp437::Kodierung von, cp437::Kodierung nach) {
  if (von == nach) return;
  for (EdiZeile* z = liste; z; z = z->naechste) {
    std::string bytes;
    bool verlust = false;
    const bool mit_bytes = cp437::BytesUmkodieren(EdiVorlageVon(z), von, nach, &bytes, &verlust);
    RohSetzen(z, mit_bytes ? &bytes : nullptr, nach, verlust);
  }
}

cp437::Textformat EdiFormat(const EdiText& text) {
  return {text.kodierung, text.zeilenende, text.bom};
}

void EdiZeileEinfuegen(EdiZeile*& zeile, uint8_t* text) {
  EdiZeile* neu = Vorrat().Nimm();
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
  RohFreigeben(zeile->roh);
  if (zeile->naechste) zeile->naechste->vorige = zeile->vorige;
  if (zeile->vorige) zeile->vorige->naechste = zeile->naechste;
  Vorrat().Gib(zeile);
  dos::SpeicherGeben(sizeof(EdiZeile));
  ZeilenZaehlen(-1);
  zeile = nullptr;
}

void EdiListeFreigeben(EdiZeile*& zeile) {
  while (zeile) {
    EdiZeile* weiter = zeile->naechste;
    EdiTextFreigeben(zeile->text);
    RohFreigeben(zeile->roh);
    Vorrat().Gib(zeile);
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

size_t EdiTextbloecke() { return Bloecke().Anzahl(); }

namespace {

void FormatSetzen(EdiText& text, const cp437::Textformat& format) {
  text.kodierung = format.kodierung;
  text.zeilenende = format.zeilenende;
  text.bom = format.bom;
}

// Appends the lines of roh from *pos on to the text, as the reader cuts them
// (`alles`: roh holds the rest of the file). False at the memory reserve or
// the line limit; *mehr when the bytes ran out before the file did. The
// lines of this text are counted in *zeilen on their own: the text it
// replaces may still be there while it is read.
bool ZeilenAnhaengen(std::string_view roh, size_t* pos, bool alles, cp437::Zeilenschnitt& schnitt,
                     cp437::Kodierung kodierung, EdiText& text, EdiZeile*& letzte, int* zeilen,
                     bool* mehr) {
  *mehr = false;
  cp437::Dateizeile zeile;
  for (;;) {
    if (*pos >= roh.size() && alles) return true;
    if (EdiFreierSpeicher() < EdiSpeicherReserve || *zeilen == kMaxZeilen) return false;
    switch (schnitt.Naechste(roh, pos, alles, &zeile)) {
      case cp437::Zeilenschnitt::Ergebnis::Ende:
        return true;
      case cp437::Zeilenschnitt::Ergebnis::MehrBytes:
        *mehr = true;
        return true;
      case cp437::Zeilenschnitt::Ergebnis::Zeile:
        break;
    }
    EdiZeileEinfuegen(letzte, Bloecke().Anlegen(zeile.text));
    ++*zeilen;
    if (!zeile.genau) {
      letzte->roh = RohAnlegen(roh.substr(zeile.roh_anfang, zeile.roh_laenge), kodierung);
    }
    if (!text.erste) text.erste = letzte;
  }
}

ssize_t Lies(int fd, char* wohin, size_t n) {
  for (;;) {
    const ssize_t r = ::read(fd, wohin, n);
    if (r >= 0 || errno != EINTR) return r;
  }
}

// The buffer a file goes through: a large file is never in memory beside
// its text.
constexpr size_t kStueck = size_t{256} * 1024;

// Cuts a file's bytes into lines appended to the (empty) text, through the
// buffer, which holds `da` bytes from the file's start already (`alles`:
// they are all). What a line leaves is moved to the front and the rest
// filled by `lies`: at most n bytes to wohin, 0 when no more come. False at
// the memory reserve or the line limit.
template <typename Lesen>
bool ZeilenLesen(std::string& puffer, size_t da, bool alles, const cp437::Textformat& format,
                 EdiText& text, Lesen&& lies) {
  cp437::Zeilenschnitt schnitt(format);
  EdiZeile* letzte = nullptr;
  size_t pos = 0;
  int zeilen = 0;
  for (bool erstes = true;; erstes = false) {
    std::memmove(puffer.data(), puffer.data() + pos, da - pos);
    da -= pos;
    pos = 0;
    while (da < puffer.size() && !alles) {
      const size_t r = lies(puffer.data() + da, puffer.size() - da);
      alles = r == 0;
      da += r;
    }
    const std::string_view roh(puffer.data(), da);
    if (erstes) pos = cp437::TextAnfang(roh, format);
    bool mehr = false;
    if (!ZeilenAnhaengen(roh, &pos, alles, schnitt, format.kodierung, text, letzte, &zeilen,
                         &mehr)) {
      return false;
    }
    if (!mehr) return true;
  }
}

}  // namespace

EdiText EdiTextAusBytes(std::string_view roh, bool* vollstaendig, cp437::Kodierung unentschieden) {
  // Nothing after a Ctrl-Z belongs to the text, so it cannot decide the
  // format either.
  if (const void* ende = std::memchr(roh.data(), kCtrlZ, roh.size()))
    roh = roh.substr(0, static_cast<size_t>(static_cast<const char*>(ende) - roh.data()));
  EdiText text;
  const cp437::Textformat format = cp437::FormatErkennen(roh, unentschieden);
  FormatSetzen(text, format);
  cp437::Zeilenschnitt schnitt(format);
  EdiZeile* letzte = nullptr;
  size_t pos = cp437::TextAnfang(roh, format);
  bool mehr = false;
  int zeilen = 0;
  text.unvollstaendig =
      !ZeilenAnhaengen(roh, &pos, true, schnitt, format.kodierung, text, letzte, &zeilen, &mehr);
  if (vollstaendig) *vollstaendig = !text.unvollstaendig;
  return text;
}

bool EdiTextLesen(const std::string& name, EdiText* text, std::string* grund,
                  cp437::Kodierung unentschieden) {
  const int fd = dos::OeffneZumLesen(name, grund);
  if (fd < 0) return false;
  const auto scheitern = [&](int fehler) {
    if (grund) *grund = std::strerror(fehler);
    ::close(fd);
    return false;
  };
  std::string puffer(kStueck, '\0');
  cp437::Formaterkennung erkennung;
  size_t laenge = 0;  // the bytes before a Ctrl-Z
  bool strg_z = false;
  int fehler = 0;
  // The first reading: every byte before a Ctrl-Z goes through the
  // recognition of the format, once.
  const auto erstmals = [&](char* wohin, size_t n) -> size_t {
    if (strg_z || fehler) return 0;
    const ssize_t r = Lies(fd, wohin, n);
    if (r < 0) {
      fehler = errno;
      return 0;
    }
    auto m = static_cast<size_t>(r);
    if (const void* z = std::memchr(wohin, kCtrlZ, m)) {
      m = static_cast<size_t>(static_cast<const char*>(z) - wohin);
      strg_z = true;
    }
    erkennung.Weiter(std::string_view(wohin, m));
    laenge += m;
    return m;
  };
  size_t da = 0;
  bool alles = false;
  while (da < kStueck && !alles) {
    const size_t r = erstmals(puffer.data() + da, kStueck - da);
    alles = r == 0;
    da += r;
  }
  if (fehler) return scheitern(fehler);

  // A file that is UTF-8 as far as its first bytes go is cut into lines as
  // it is read, and read once; the rest of it confirms the format. Until
  // then the text in hand stays whole, as it must when the file cannot be
  // read.
  const std::optional<cp437::Textformat> vermutet = erkennung.Vorlaeufig();
  EdiText neu;
  bool ganz = false;
  if (vermutet) {
    FormatSetzen(neu, *vermutet);
    ganz = ZeilenLesen(puffer, da, alles, *vermutet, neu, erstmals);
  }
  while (erstmals(puffer.data(), kStueck) > 0) {
  }
  if (fehler) {
    EdiTextFreigeben(neu);
    return scheitern(fehler);
  }
  // A text that stopped at the reserve while the old one still took memory
  // is read again once that has gone.
  if (vermutet && erkennung.Ergebnis(unentschieden) == *vermutet && (ganz || !text->erste)) {
    EdiTextFreigeben(*text);
    neu.unvollstaendig = !ganz;
    neu.herkunft = name;
    *text = std::move(neu);
    ::close(fd);
    return true;
  }
  EdiTextFreigeben(neu);

  // Otherwise the file is read again: to tell Latin-1 from code page 437
  // by its words when it is not UTF-8, then to cut its lines, in the format
  // all of it has.
  if (::lseek(fd, 0, SEEK_SET) != 0) return scheitern(errno);
  if (erkennung.BrauchtZaehlung()) {
    for (size_t gezaehlt = 0; gezaehlt < laenge;) {
      const ssize_t r = Lies(fd, puffer.data(), std::min(kStueck, laenge - gezaehlt));
      if (r <= 0) break;
      erkennung.Zaehlen(std::string_view(puffer.data(), static_cast<size_t>(r)));
      gezaehlt += static_cast<size_t>(r);
    }
    if (::lseek(fd, 0, SEEK_SET) != 0) return scheitern(errno);
  }
  // The old lines go first, so that the new text has their memory.
  EdiTextFreigeben(*text);
  const cp437::Textformat format = erkennung.Ergebnis(unentschieden);
  FormatSetzen(*text, format);
  text->herkunft = name;
  size_t gelesen = 0;
  const auto nochmals = [&](char* wohin, size_t n) -> size_t {
    if (gelesen == laenge) return 0;
    const ssize_t r = Lies(fd, wohin, std::min(n, laenge - gelesen));
    if (r <= 0) {
      // The file changed since it was looked at, or cannot be read any
      // more: the text holds what was read and is not saved over it
      // without a question.
      text->unvollstaendig = true;
      laenge = gelesen;
      return 0;
    }
    gelesen += static_cast<size_t>(r);
    return static_cast<size_t>(r);
  };
  if (!ZeilenLesen(puffer, 0, false, format, *text, nochmals)) text->unvollstaendig = true;
  ::close(fd);
  return true;
}

std::string EdiTextAlsBytes(const EdiText& text, bool* verlust) {
  std::string bytes;
  size_t groesse = text.bom ? 3 : 0;
  for (const EdiZeile* z = text.erste; z; z = z->naechste) {
    groesse += (z->roh ? RohLaenge(z->roh) : EdiZeilenText(z).size()) + 2;
  }
  bytes.reserve(text.kodierung == cp437::Kodierung::Utf8 ? groesse + groesse / 4 : groesse);
  if (text.bom) bytes += "\xEF\xBB\xBF";
  const std::string_view ende = text.zeilenende == cp437::Zeilenende::Lf ? "\n" : "\r\n";
  for (const EdiZeile* z = text.erste; z; z = z->naechste) {
    if (z->roh) {
      const std::string_view eigen = EdiZeilenRoh(z);
      bytes += eigen;
      // Bytes with a stand-in lost a character of the line.
      if (verlust && (RohVerlust(z->roh) || RohKodierung(z->roh) != text.kodierung))
        *verlust = true;
    } else {
      cp437::TextKodieren(EdiZeilenText(z), text.kodierung, &bytes, verlust);
    }
    if (z->naechste) bytes += ende;
  }
  return bytes;
}

std::string EdiSystemname(const std::string& name) { return cp437::NachUtf8(name); }

std::string EdiAnzeigename(const std::string& name) { return cp437::Anzeigename(name); }

bool EdiDateiLesen(const std::string& name, EdiText* text, cp437::Kodierung unentschieden) {
  std::string grund;
  if (!EdiTextLesen(name, text, &grund, unentschieden)) {
    if (auto& m = Edi().meldung)
      m("Datei " + EdiAnzeigename(name) + " kann nicht gelesen werden: " + cp437::AusUtf8(grund),
        meldeart::Fehler);
    return false;
  }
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

bool EdiDateiSchreiben(const std::string& name, const EdiText& text, bool fragen) {
  auto& f = Edi().frage;
  if (text.unvollstaendig && dos::GleicheDatei(name, text.herkunft)) {
    if (!f || !f("Der Text wurde nicht vollst\x84ndig geladen. Trotzdem speichern? (J/N)"))
      return false;
  }
  bool verlust = false;
  const std::string bytes = EdiTextAlsBytes(text, &verlust);
  if (verlust && fragen) {
    if (!f || !f("Einige Zeichen kennt die Kodierung der Datei nicht. Trotzdem speichern? (J/N)"))
      return false;
  }
  return EdiBytesSchreiben(name, bytes);
}

}  // namespace editor
