// The codes of the program's menu items: the menu tree gives them to the
// toolbox, which hands the chosen one back to the command dispatcher. A
// menu's title has the code of its hundred; the help menu's title is the
// toolbox's kMnuHilfe.
#pragma once

#include <cstdint>

namespace app::befehl {

// "Datei"
constexpr int16_t DateiMenue = 100, Neu = 101, Laden = 102, Speichern = 103, SpeichernUnter = 104,
                  Info = 105, Betriebssystem = 106;
// "Edit"
constexpr int16_t EditMenue = 200, EditorFenster = 201;
// "Ausgabe": the reading commands.
constexpr int16_t AusgabeMenue = 300, Wort = 301, Zeile = 302, Alles = 303;
// "Optionen"
constexpr int16_t OptionenMenue = 400, Maussteuerung = 401, Warnton = 402, Farbpalette = 403,
                  Schatten = 404, Doppelrahmen = 405;
// "Sprachausgabe": volume, rate, device and parallel port.
constexpr int16_t SprachausgabeMenue = 500, Leiser = 501, Normal = 502, Lauter = 503,
                  Schneller = 504, Langsamer = 505, SoundBlaster = 506, InternerLautsprecher = 507,
                  ExternerLautsprecher = 508, Lpt1 = 509, Lpt2 = 510, Lpt3 = 511;
// "Ende"
constexpr int16_t EndeMenue = 600, Ende = 601, Fortsetzen = 602;
// The items of the help menu.
constexpr int16_t Kurztasten = 32001, Hilfeindex = 32002;

}  // namespace app::befehl
