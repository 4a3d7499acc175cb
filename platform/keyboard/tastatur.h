// The keyboard and mouse as the BIOS and the mouse driver give them: a queue
// of PC key codes (a character code, or 0 followed by a scan code: F1 = 0,59,
// Alt+X = 0,45) and a queue of mouse events in screen cells. Front ends and
// tests put input in; the program takes it out.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace tasten {

// Scan codes of the keys the program knows.
namespace scan {
constexpr uint8_t F1 = 59, F2 = 60, F3 = 61, F4 = 62, F5 = 63, F6 = 64, F7 = 65, F8 = 66, F9 = 67,
                  F10 = 68, AltF1 = 104, Hoch = 72, Runter = 80, Links = 75, Rechts = 77,
                  BildHoch = 73, BildRunter = 81, Pos1 = 71, Ende = 79, Einfg = 82, Entf = 83,
                  StrgLinks = 115, StrgRechts = 116, StrgPos1 = 119, StrgEnde = 117,
                  StrgBildHoch = 132, StrgBildRunter = 118, UmschaltTab = 15, AltX = 45;
}

// Shift flags as the BIOS keeps them.
namespace umschalt {
constexpr uint8_t RechtsUmschalt = 1, LinksUmschalt = 2, Strg = 4, Alt = 8;
}

// What a loop waiting for input takes.
enum class Erwartet { Taste, TasteOderMaus, Maus };

// The one way to wait for input. Unless what the loop takes is already
// waiting, shows the screen and lets the front end wait up to warte_ms for
// input. False when none is waiting and none will ever come (no front end,
// or its input has ended); the loop then answers as if Esc had been pressed
// (LiesTaste does so itself), so no loop waits for ever.
bool WarteAufEingabe(int warte_ms, Erwartet was = Erwartet::TasteOderMaus);

// True when a key code is waiting (pumps the front end without waiting).
bool TasteWartet();
// The next key code; waits for one. A headless run whose input has run out
// gets Esc (27), so no loop waits for ever.
uint8_t LiesTaste();
// Drops every key code waiting.
void TastenVerwerfen();
uint8_t Umschaltstatus();
void SetzeUmschaltstatus(uint8_t flags);

// Input side (front ends, tests).
void Einspeisen(uint8_t code);
void EinspeisenErweitert(uint8_t scancode);  // 0, then the scan code
void EinspeisenText(std::string_view cp437);
// Headless reads that found no input left (tests check their scripts ran out
// only where expected).
int LeerGelesen();
// True when no key code is waiting; unlike TasteWartet it does not pump the
// front end (front ends ask this from inside their Pumpe).
bool TastenLeer();

// --- The program's own keys ----------------------------------------------
// Keys that have no PC key code, for the self-voicing mode: Ctrl+Alt+S
// switches the mode, Ctrl+Alt+Shift+S (or Ctrl+Alt+E) the echo of typed
// characters, Ctrl+Alt+W asks where the user is. They never enter the key
// queue, so no loop takes them for a PC key; the one wait for input hands
// them to the program.
enum class Programmtaste : uint8_t { Sprachfuehrung, Echo, Ort };
void ProgrammtasteEinspeisen(Programmtaste taste);
// True when a program key waits (does not pump the front end).
bool ProgrammtasteWartet();
// Who carries them out. WarteAufEingabe calls it for each program key that
// came, outside the front end's pump and never while it runs already (it
// may speak, and speech asks the keyboard). Unset, they are dropped.
// TastaturZuruecksetzen keeps it.
using Programmtastenfunktion = std::function<void(Programmtaste)>;
void SetzeProgrammtasten(Programmtastenfunktion funktion);

// True when a key code or a program key has come in; with nachfragen the
// front end is asked first (without waiting). The check that lets speech
// stop at once (platform/audio/abbruch.h), called between pieces of sound.
bool TasteAngekommen(bool nachfragen);

// --- Mouse --------------------------------------------------------------
enum class MausArt { Bewegt, Gedrueckt, Losgelassen };
enum class MausTaste { Keine, Links, Rechts };

struct MausEreignis {
  MausArt art = MausArt::Bewegt;
  MausTaste taste = MausTaste::Keine;
  int spalte = 1;
  int zeile = 1;
};

struct MausStand {
  int spalte = 1;
  int zeile = 1;
  bool links = false;
  bool rechts = false;
};

bool MausWartet();
// The next mouse event; only call when MausWartet().
MausEreignis LiesMaus();
void MausEinspeisen(const MausEreignis& ereignis);
// Where the mouse is and which buttons are down, after the events taken.
MausStand Maus();
// True when no mouse event is waiting; does not pump the front end.
bool MausLeer();

// Empties both queues and the counters (start-up, tests).
void TastaturZuruecksetzen();

}  // namespace tasten
