// The toolbox's module state and its start-up. Everything the menus,
// windows, dialogs, input lines and the settings record keep between calls
// lives in one ToolboxZustand; ToolboxEinrichten resets it (start-up, tests).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/screen/bildschirm.h"

namespace toolbox {

// The settings record's values (see konfiguration.h for the file).
struct Einstellungen {
  uint16_t maustempo = 50;  // 5 to 95 in steps of 5
  uint16_t palette = 0;     // 0 to 4; always 4 on a monochrome adapter
  uint16_t ton_hz = 1000;   // warning tone
  uint16_t ton_ms = 200;
  bool ton_an = true;
  bool operator==(const Einstellungen&) const = default;
};

// One window: where it is, its colours, and while it is shown the cells it
// covers (darunter) in row order.
struct Fenster {
  bool belegt = false;
  int spalte = 1, zeile = 1, breite = 0, hoehe = 0;
  uint8_t rahmen_attribut = 0x70, innen_attribut = 0x70;
  bool sichtbar = false;
  int knoepfe = 0;  // the labels DlgRahmen wrote
  std::vector<bild::Zelle> darunter;
};

// One menu entry as MnuEinrichten took it from its record.
struct MnuPunkt {
  int16_t code = 0;
  std::string titel;  // with the "#" before the hot letter
  std::string hilfe;
  bool marker = false;
  bool gesperrt = false;
  // In the self-voicing mode (MnuSprechtext): how it is said, and whether
  // it takes a check mark, so that "aus" is said too.
  std::string sprechtext;
  bool markierbar = false;
};

struct Mnu {
  MnuPunkt kopf;  // the menu's own title and help line
  std::vector<MnuPunkt> punkte;
};

struct MnuLeiste {
  std::vector<Mnu> menues;  // in ascending order of the title codes
  bool schatten = false;
  bool doppelrahmen = false;
  bool f1_hilfemenue = false;    // F1 outside the menus opens menu 32000
  bool f1_kontexthilfe = false;  // F1 inside a menu asks for its help topic
};

// How the input line speaks the text it copies out (eingabezeile.h).
using Feldsprecher = std::function<void(std::string_view phoneme)>;

struct ToolboxZustand {
  Einstellungen kfg;
  std::string kfg_pfad;  // empty: the default place
  // The palette the record holds. A monochrome run (TALVOREX_MONO=1, or a
  // terminal without colours) shows palette 4 for that run only and writes
  // this one back.
  uint16_t kfg_palette = 0;

  std::array<MnuLeiste, 10> leisten;
  int aktive_leiste = -1;
  std::vector<bild::Zelle> unter_leiste;  // row 1 before MnuAktivieren

  std::vector<Fenster> fenster;  // handle = index + 1
  std::vector<int> stapel;       // shown windows, bottom first
  int aktives_fenster = 0;

  bool cursor_an = true;
  bild::CursorForm cursor_form = bild::CursorForm::Unterstrich;

  bool maus_an = false;
  bool zeiger_gezeichnet = false;
  int zeiger_spalte = 1, zeiger_zeile = 1;
  bild::Zelle unter_zeiger;

  std::string feld_ergebnis;
  Feldsprecher feldsprecher;  // SetzeFeldsprecher
  bool im_fehlerbericht = false;
};

ToolboxZustand& Toolbox();

// Start-up of the toolbox: its globals, screen colours (palette 4 on a
// monochrome adapter, else 0), mouse, windows, menus, and the run-time error
// report (installed with dos::SetzeFehlerbericht). The input line's speaking
// set by the program stays.
void ToolboxEinrichten();

}  // namespace toolbox
