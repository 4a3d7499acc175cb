// Placeholder until the playback engine lands.
#include "sound/ausgabe.h"

namespace sound {
namespace {
AusgabeZustand ausgabe;
Lautbank bank;
}  // namespace
AusgabeZustand& Ausgabe() { return ausgabe; }
Lautbank& Bank() { return bank; }
void AusgabeEinrichten() {}
void SpracheEinrichten() {}
void BankLaden() {}
void BankSchreiben() {}
void SetzeAbspielrate(uint16_t) {}
void SpieleBereich(uint16_t, uint16_t) {}
uint16_t SbSuchen() { return 0; }
void DspBefehl(uint8_t) {}
}  // namespace sound
