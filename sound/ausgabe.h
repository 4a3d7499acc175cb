// The playback engine: the sample bank in memory (Lautbank), its file, the
// rate table, and the playing of one stretch of the bank on the selected
// device (PC speaker, parallel-port DAC, sound card) through the virtual PC.
#pragma once

#include <array>
#include <cstdint>
#include <string>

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
  uint16_t LptPort = 0x378;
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
// Start-up of the speech module: rate 12000, bank loaded, card searched.
void SpracheEinrichten();

void BankLaden();
void BankSchreiben();
void SetzeAbspielrate(uint16_t rate);
void SpieleBereich(uint16_t anfang, uint16_t ende);
uint16_t SbSuchen();
// Writes a DSP command (0xD1 speaker on, 0xD3 off) to SbBasis + 0x0C after the
// bounded wait for the ready bit.
void DspBefehl(uint8_t befehl);

}  // namespace sound
