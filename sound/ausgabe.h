// The playback engine: the sample bank in memory (Lautbank), its file, the
// rate table, and the playing of one stretch of the bank on the selected
// device (PC speaker, parallel-port DAC, sound card) through the virtual PC.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/pc/pc.h"

namespace sound {

constexpr uint16_t kBankGroesse = 65500;
constexpr uint16_t kRuhepegel = 32;

// One block for the whole run: the samples and the five control words.
struct Lautbank {
  std::array<uint8_t, kBankGroesse> proben{};
  uint16_t Geladen = 0;
  uint16_t Anfang = 0;
  uint16_t Ende = 0;
  uint16_t Teiler = 58;
  uint16_t Takte = 2;
};

// Speech and device settings; the shell sets them, every stretch reads them.
struct AusgabeZustand {
  uint16_t Abspielrate = 12000;
  uint16_t LptPort = pc::kLpt1;
  bool ExternerLautsprecher = false;
  bool SoundBlasterAn = false;
  bool SoundBlasterDa = false;
  uint16_t SbBasis = 0;
  std::string BankName = "TALVOREX.DAT";
};

AusgabeZustand& Ausgabe();
Lautbank& Bank();

// Start-up of the playback module: creates the bank, LptPort := 0x378,
// SoundBlasterAn := off.
void AusgabeEinrichten();

// The devices a stretch can play on.
enum class Ausgabegeraet { Lautsprecher, Lpt, SoundBlaster };
// The one place that selects the device (menus, --device, the settings
// record): sets ExternerLautsprecher and SoundBlasterAn for it, and switches
// the card's speaker on (DSP 0xD1) when the card is chosen. Leaving the card
// leaves its speaker as it is; a caller that switches it off sends 0xD3.
void SetzeAusgabegeraet(Ausgabegeraet geraet);
// Start-up of the speech module: rate 12000, bank loaded, card searched.
void SpracheEinrichten();

// Reads BankName (TALVOREX.DAT through the data-file search, any other name
// as it stands): at most 65500 bytes from offset 0; Geladen and
// Ende become the bytes read. A TALVOREX.DAT that is missing, unreadable or
// shorter than the stretches leaves the samples it lacks at the rest level and
// sets BankMeldung().
void BankLaden();
// Writes the first Ende samples to BankName (atomically; the caller names
// the folder). A failure leaves any old file whole and sets BankSchreibFehler().
void BankSchreiben();
// Why the bytes cannot be a saved copy of the bank at some volume (empty
// when they can): shorter than the stretches, one value throughout, or,
// when TALVOREX.DAT loaded whole, a sample on the other side of the rest
// level than the recorded one (no volume step moves one across it, nor one
// off it).
std::string PegelbankFehler(std::string_view pegel);
// Whether every sample of the stretches came from a file that was read
// whole: TALVOREX.DAT, or a saved copy loaded over it. Only such a bank is
// worth saving.
bool BankGanz();
// Why the last load of TALVOREX.DAT came short, in German for the user
// ("Lautbank TALVOREX.DAT fehlt; ..."); empty when it was whole. The program
// shows it once.
const std::string& BankMeldung();
// Why the last BankSchreiben failed; empty when it succeeded.
const std::string& BankSchreibFehler();

// Teiler and Takte from the rate table (unknown rates: the timing of 10000);
// traced as "rate N".
void SetzeAbspielrate(uint16_t rate);
// Plays [anfang, ende) on the device the flags select (SoundBlaster before the
// parallel port before the speaker); traced as "play A E". Returns when the
// stretch has been sent; an empty stretch plays nothing.
void SpieleBereich(uint16_t anfang, uint16_t ende);
// The three device routines: play [Anfang, Ende) with Teiler and Takte.
void SpieleLautsprecher();
void SpieleLpt(uint16_t port);
void SpieleSoundBlaster(uint16_t basis);
// Looks for a card at the reset ports 0x216 .. 0x266; sets SbBasis and
// SoundBlasterDa and returns the base (0: none).
uint16_t SbSuchen();
// Writes a DSP command (0xD1 speaker on, 0xD3 off) to SbBasis + 0x0C after the
// bounded wait for the ready bit; nothing when no card was found.
void DspBefehl(uint8_t befehl);
// How many status reads the DSP gets to become ready (a few milliseconds on
// the bus) before a write is given up.
constexpr int kDspGeduld = 2000;

}  // namespace sound
