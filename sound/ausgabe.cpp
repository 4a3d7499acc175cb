// The playback engine. Each stretch is played the way the hardware wants it:
// the engine takes over the timer interrupt, masks every other interrupt,
// runs the timer at the playback divisor and sends one device value per
// interrupt from its handler, then gives the machine back in its standard
// state (BIOS tick on counter 0, divisor 18 on counter 1, masks and vector as
// they were).
#include "sound/ausgabe.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "platform/dos/dateien.h"
#include "platform/dos/dos.h"
#include "platform/pc/pc.h"
#include "platform/spur/spur.h"

namespace sound {
namespace {

using pc::PortLesen;
using pc::PortSchreiben;

constexpr uint16_t kStretchEnde = 62042;  // the stretches of the phoneme table end here
constexpr const char* kStammbank = "TALVOREX.DAT";

struct AusgabeIntern {
  std::string bank_meldung;
  std::string schreib_fehler;
  bool bank_ganz = false;  // every sample of the stretches came from a file read whole
};

AusgabeZustand ausgabe;
// Set up by AusgabeEinrichten before any use, zero until then: so its 64 KB
// are memory the system hands out zeroed rather than a part of the program
// file, which would be copied in page by page at every start.
Lautbank bank{.proben = {}, .Geladen = 0, .Anfang = 0, .Ende = 0, .Teiler = 0, .Takte = 0};
AusgabeIntern intern;

// Device values, one per sample value.
struct Tabellen {
  uint8_t plus_eins[256];  // speaker and parallel port: s + 1
  uint8_t mal_vier[256];   // sound card: s * 4
  constexpr Tabellen() : plus_eins(), mal_vier() {
    for (int s = 0; s < 256; ++s) {
      plus_eins[s] = static_cast<uint8_t>((s + 1) & 0xFF);
      mal_vier[s] = static_cast<uint8_t>((s * 4) & 0xFF);
    }
  }
};
constexpr Tabellen kTabellen;

// What the interrupt handler works on: fixed places, nothing allocated.
struct Lauf {
  const uint8_t* quelle = nullptr;  // the sample being sent
  const uint8_t* tabelle = nullptr;
  uint8_t wert = 0;  // its device value
  uint16_t takte = 1;
  uint16_t takte_rest = 0;
  uint32_t proben_rest = 0;
  uint16_t port = 0;
  bool fertig = false;
  bool dsp_aufgegeben = false;
};
Lauf lauf;

bool DspBereit(uint16_t port) {
  for (int i = 0; i < kDspGeduld; ++i) {
    if (!(PortLesen(port) & 0x80)) return true;
  }
  return false;
}

// The common end of every interrupt: acknowledge, count the tick, move on to
// the next sample when this one has been sent Takte times.
void Weiterzaehlen() {
  PortSchreiben(0x20, 0x60);
  if (--lauf.takte_rest != 0) return;
  if (--lauf.proben_rest != 0) {
    lauf.wert = lauf.tabelle[*++lauf.quelle];
    lauf.takte_rest = lauf.takte;
    return;
  }
  lauf.fertig = true;
}

void LautsprecherTakt() {
  PortSchreiben(0x42, lauf.wert);
  Weiterzaehlen();
}

void LptTakt() {
  PortSchreiben(lauf.port, lauf.wert);
  Weiterzaehlen();
}

// A card that does not become ready is given up for the rest of the stretch:
// the stretch keeps its time and stays silent.
void SoundBlasterTakt() {
  if (!lauf.dsp_aufgegeben) {
    if (DspBereit(lauf.port)) {
      PortSchreiben(lauf.port, 0x10);
      if (DspBereit(lauf.port)) {
        PortSchreiben(lauf.port, lauf.wert);
      } else {
        lauf.dsp_aufgegeben = true;
      }
    } else {
      lauf.dsp_aufgegeben = true;
    }
  }
  Weiterzaehlen();
}

enum class Geraet { kLautsprecher, kLpt, kSoundBlaster };

void Spiele(Geraet geraet, uint16_t port) {
  const uint16_t ende = std::min(bank.Ende, kBankGroesse);
  if (bank.Anfang >= ende) return;
  const bool lautsprecher = geraet == Geraet::kLautsprecher;
  pc::Unterbrechung handler = &LautsprecherTakt;
  if (geraet == Geraet::kLpt) handler = &LptTakt;
  if (geraet == Geraet::kSoundBlaster) handler = &SoundBlasterTakt;

  const pc::Unterbrechung alter_vektor = pc::HoleVektor(8);
  const uint8_t maske_master = PortLesen(0x21);
  const uint8_t maske_slave = PortLesen(0xA1);
  PortSchreiben(0x21, 0xFE);
  PortSchreiben(0xA1, 0xFF);
  pc::Cli();
  pc::SetzeVektor(8, handler);
  if (lautsprecher) PortSchreiben(0x61, PortLesen(0x61) | 3);
  const auto teiler = static_cast<uint8_t>(bank.Teiler & 0xFF);
  PortSchreiben(0x43, 0x76);
  PortSchreiben(0x41, teiler);
  PortSchreiben(0x41, 0);
  PortSchreiben(0x43, 0x36);
  PortSchreiben(0x40, teiler);
  PortSchreiben(0x40, 0);
  if (lautsprecher) {
    PortSchreiben(0x43, 0xB0);
    PortSchreiben(0x42, 0x1A);
    PortSchreiben(0x42, 0);
    PortSchreiben(0x43, 0x90);
  }

  lauf = Lauf{};
  lauf.tabelle = geraet == Geraet::kSoundBlaster ? kTabellen.mal_vier : kTabellen.plus_eins;
  lauf.quelle = &bank.proben[bank.Anfang];
  lauf.wert = lauf.tabelle[*lauf.quelle];
  lauf.takte = bank.Takte ? bank.Takte : 1;
  lauf.takte_rest = lauf.takte;
  lauf.proben_rest = ende - bank.Anfang;
  lauf.port = geraet == Geraet::kSoundBlaster ? static_cast<uint16_t>(port + 0x0C) : port;

  pc::Sti();
  // The first sample goes through the handler; once it is sent (and a card
  // that does not answer has been given up), the rest of the stretch is the
  // same handler work over and over, which the PC may do in one run.
  const uint32_t gesamt = lauf.proben_rest;
  bool schnell_versucht = false;
  while (!lauf.fertig) {
    if (!schnell_versucht && lauf.proben_rest < gesamt) {
      schnell_versucht = true;
      pc::Serie serie;
      serie.ziel = geraet == Geraet::kSoundBlaster
                       ? (lauf.dsp_aufgegeben ? pc::Ziel::kKeins : pc::Ziel::kDsp)
                       : pc::Ziel::kPort;
      serie.port = lauf.port;
      serie.proben = std::span<const uint8_t>(lauf.quelle, lauf.proben_rest);
      serie.tabelle = lauf.tabelle;
      serie.takte = lauf.takte;
      if (pc::Schnelllauf(serie)) {
        lauf.quelle += lauf.proben_rest - 1;
        lauf.proben_rest = 0;
        lauf.fertig = true;
        break;
      }
    }
    if (!pc::Warten()) break;  // no interrupt can come: the stretch ends here
  }

  pc::Cli();
  pc::SetzeVektor(8, alter_vektor);
  PortSchreiben(0x43, 0x36);
  PortSchreiben(0x40, 0);
  PortSchreiben(0x40, 0);
  PortSchreiben(0x43, 0x76);
  PortSchreiben(0x41, 0x12);
  PortSchreiben(0x41, 0);
  PortSchreiben(0x21, maske_master);
  PortSchreiben(0xA1, maske_slave);
  if (lautsprecher) PortSchreiben(0x61, PortLesen(0x61) & ~1);
  pc::Sti();
  pc::Ausgeben();
}

}  // namespace

AusgabeZustand& Ausgabe() { return ausgabe; }
Lautbank& Bank() { return bank; }

void AusgabeEinrichten() {
  ausgabe = AusgabeZustand{};
  bank = Lautbank{};
  bank.proben.fill(kRuhepegel);
  intern = AusgabeIntern{};
  ausgabe.LptPort = pc::kLpt1;
  ausgabe.SoundBlasterAn = false;
}

void SetzeAusgabegeraet(Ausgabegeraet geraet) {
  ausgabe.ExternerLautsprecher = geraet == Ausgabegeraet::Lpt;
  ausgabe.SoundBlasterAn = geraet == Ausgabegeraet::SoundBlaster;
  if (ausgabe.SoundBlasterAn) DspBefehl(0xD1);
}

void SpracheEinrichten() {
  ausgabe.Abspielrate = 12000;
  SetzeAbspielrate(12000);
  ausgabe.BankName = kStammbank;
  BankLaden();
  ausgabe.ExternerLautsprecher = false;
  SbSuchen();
  ausgabe.SoundBlasterAn = false;
}

void BankLaden() {
  const bool stammbank = ausgabe.BankName == kStammbank;
  const std::string pfad = stammbank ? dos::DatenDatei(ausgabe.BankName) : ausgabe.BankName;
  size_t n = 0;
  bool fehlt = false;
  std::string problem;
  if (std::FILE* f = dos::DateiZumLesen(pfad, &problem)) {
    n = std::fread(bank.proben.data(), 1, kBankGroesse, f);
    if (std::ferror(f)) problem = std::strerror(errno);
    std::fclose(f);
  } else if (errno == ENOENT) {
    fehlt = true;
    problem.clear();
  }
  bank.Geladen = static_cast<uint16_t>(n);
  bank.Ende = static_cast<uint16_t>(n);
  const bool ganz = n >= kStretchEnde && problem.empty();
  if (!stammbank) {
    intern.bank_ganz = intern.bank_ganz || ganz;
    return;
  }
  intern.bank_ganz = ganz;
  intern.bank_meldung.clear();
  if (ganz) return;
  // Samples the file does not give stay silent rather than keep old data.
  std::fill(bank.proben.begin() + static_cast<std::ptrdiff_t>(n), bank.proben.end(), kRuhepegel);
  const std::string name = std::string("Lautbank ") + kStammbank;
  if (fehlt) {
    intern.bank_meldung = name + " fehlt; die Sprache bleibt stumm.";
  } else if (!problem.empty()) {
    intern.bank_meldung =
        name + " kann nicht gelesen werden (" + problem + "); die Sprache bleibt stumm.";
  } else {
    intern.bank_meldung =
        name + " ist zu kurz (" + std::to_string(n) + " Bytes); die fehlenden Laute bleiben stumm.";
  }
}

void BankSchreiben() {
  const size_t n = std::min(bank.Ende, kBankGroesse);
  const std::string_view daten(reinterpret_cast<const char*>(bank.proben.data()), n);
  intern.schreib_fehler.clear();
  std::string grund;
  if (!dos::SchreibeDateiAtomar(ausgabe.BankName, daten, &grund)) {
    intern.schreib_fehler = ausgabe.BankName + ": " + grund;
  }
}

std::string PegelbankFehler(std::string_view pegel) {
  if (pegel.size() < kStretchEnde) {
    return "ist zu kurz (" + std::to_string(pegel.size()) + " Bytes)";
  }
  const auto probe = [&](size_t i) { return static_cast<uint8_t>(pegel[i]); };
  size_t i = 1;
  while (i < kStretchEnde && probe(i) == probe(0)) ++i;
  if (i == kStretchEnde) return "hat überall denselben Wert";
  if (!intern.bank_ganz) return {};
  // Volume steps move every sample towards the rest level or away from it,
  // never across it, and leave the rest level itself where it is: a sample
  // off the rest level must lie on the recorded one's side of it. Every start
  // with a saved copy asks this of all its samples: first without a branch,
  // which the compiler makes a few dozen samples a step, and the first
  // sample that breaks it only when one does.
  const auto bricht = [&](size_t j) -> uint8_t {
    const uint8_t alt = bank.proben[j], neu = probe(j);
    return (neu != kRuhepegel) & ((alt == kRuhepegel) | ((alt > kRuhepegel) ^ (neu > kRuhepegel)));
  };
  uint8_t gebrochen = 0;
  for (i = 0; i < kStretchEnde; ++i) gebrochen |= bricht(i);
  if (!gebrochen) return {};
  for (i = 0; !bricht(i); ++i) {
  }
  return "passt nicht zu " + std::string(kStammbank) + " (Probe " + std::to_string(i) + ")";
}

bool BankGanz() { return intern.bank_ganz; }

const std::string& BankMeldung() { return intern.bank_meldung; }
const std::string& BankSchreibFehler() { return intern.schreib_fehler; }

void SetzeAbspielrate(uint16_t rate) {
  spur::Rate(rate);
  struct Zeile {
    uint16_t rate, teiler, takte;
  };
  static constexpr Zeile kTabelle[] = {
      {6000, 66, 3},  {7000, 57, 3},  {8000, 73, 2},  {9000, 66, 2},
      {10000, 58, 2}, {11000, 54, 2}, {12000, 50, 2}, {13000, 46, 2},
      {14000, 42, 2}, {15000, 39, 2}, {16000, 37, 2}, {20000, 59, 1},
  };
  bank.Teiler = 58;
  bank.Takte = 2;
  for (const auto& z : kTabelle) {
    if (z.rate == rate) {
      bank.Teiler = z.teiler;
      bank.Takte = z.takte;
    }
  }
}

void SpieleBereich(uint16_t anfang, uint16_t ende) {
  spur::Spiele(anfang, ende);
  bank.Anfang = anfang;
  bank.Ende = ende;
  if (ausgabe.SoundBlasterAn) {
    SpieleSoundBlaster(ausgabe.SbBasis);
  } else if (ausgabe.ExternerLautsprecher) {
    SpieleLpt(ausgabe.LptPort);
  } else {
    SpieleLautsprecher();
  }
}

void SpieleLautsprecher() { Spiele(Geraet::kLautsprecher, 0x42); }
void SpieleLpt(uint16_t port) { Spiele(Geraet::kLpt, port); }
void SpieleSoundBlaster(uint16_t basis) { Spiele(Geraet::kSoundBlaster, basis); }

uint16_t SbSuchen() {
  ausgabe.SoundBlasterDa = false;
  ausgabe.SbBasis = 0;
  for (uint16_t p = 0x216; p <= 0x266; p += 0x10) {
    PortSchreiben(p, 1);
    // The reset line must stay up a few microseconds.
    volatile int warte = 0;
    for (int i = 0; i < 999; ++i) warte = i;
    (void)warte;
    PortSchreiben(p, 0);
    for (int i = 0; i < 100; ++i) {
      if (PortLesen(p + 4) == 0xAA) {
        ausgabe.SbBasis = p - 6;
        ausgabe.SoundBlasterDa = true;
        return ausgabe.SbBasis;
      }
    }
  }
  return 0;
}

void DspBefehl(uint8_t befehl) {
  if (ausgabe.SbBasis == 0) return;
  const auto port = static_cast<uint16_t>(ausgabe.SbBasis + 0x0C);
  if (DspBereit(port)) PortSchreiben(port, befehl);
}

}  // namespace sound
