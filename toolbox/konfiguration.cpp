/*
 * Moves the settings between the toolbox state and a fixed 34-byte record on disk. Loading finds
 * the path, checks the marker, takes each value that is in range and then applies the palette; a
 * missing or foreign record leads straight to a save of the defaults. A monochrome run works with
 * its own palette, while kfg_palette remembers the recorded one so that saving does not lose it.
 */
#include "toolbox/konfiguration.h"

#include <cstdlib>
#include <filesystem>

#include "platform/dos/dateien.h"
#include "platform/screen/bildschirm.h"
#include "toolbox/dialoge.h"
#include "toolbox/farben.h"

namespace toolbox {
namespace {

// Low byte first: 1000 (03E8 hex) is stored as E8, 03.
void Schreibe16(std::array<uint8_t, kKfgSatz>& s, size_t o, uint16_t v) {
  s[o] = static_cast<uint8_t>(v & 0xFF);
  s[o + 1] = static_cast<uint8_t>(v >> 8);
}

uint16_t Lies16(std::string_view s, size_t o) {
  // The casts to uint8_t keep a byte above 127 from being sign-extended where char is signed.
  return static_cast<uint16_t>(static_cast<uint8_t>(s[o]) | (static_cast<uint8_t>(s[o + 1]) << 8));
}

bool Sichern(Einstellungen e) {
  // e is a copy, so the palette in use stays as it is while the file gets the recorded one.
  if (bild::Bild().monochrom) e.palette = Toolbox().kfg_palette;
  const std::string pfad = KfgPfad();
  std::error_code fehler;
  const auto ordner = std::filesystem::path(pfad).parent_path();
  if (!ordner.empty()) std::filesystem::create_directories(ordner, fehler);
  const auto satz = KfgSatz(e);
  if (!dos::SchreibeDateiAtomar(
          pfad, std::string_view(reinterpret_cast<const char*>(satz.data()), satz.size()))) {
    DlgMeldung("Konfigurationsdaten nicht gesichert.", 1);
    return false;
  }
  return true;
}

}  // namespace

std::array<uint8_t, kKfgSatz> KfgSatz(const Einstellungen& e) {
  std::array<uint8_t, kKfgSatz> s{};
  s[0] = static_cast<uint8_t>(kKfgMarke.size());
  std::copy(kKfgMarke.begin(), kKfgMarke.end(), s.begin() + 1);
  Schreibe16(s, 25, e.maustempo);
  Schreibe16(s, 27, e.palette);
  Schreibe16(s, 29, e.ton_hz);
  Schreibe16(s, 31, e.ton_ms);
  s[33] = e.ton_an ? 1 : 0;
  return s;
}

bool KfgAusSatz(std::string_view satz, Einstellungen* e) {
  // The size is tested first, so no byte of a short or empty record is read; on false, e stays
  // untouched.
  if (satz.size() != kKfgSatz || static_cast<uint8_t>(satz[0]) != kKfgMarke.size() ||
      satz.substr(1, kKfgMarke.size()) != kKfgMarke) {
    return false;
  }
  // A record with values no dialog can set is taken value by value.
  const Einstellungen standard;
  const uint16_t maus = Lies16(satz, 25);
  // 52 is in range but no multiple of 5, so it falls back to the default.
  e->maustempo = (maus >= 5 && maus <= 95 && maus % 5 == 0) ? maus : standard.maustempo;
  const uint16_t palette = Lies16(satz, 27);
  e->palette = palette < kPaletten ? palette : standard.palette;
  const uint16_t hz = Lies16(satz, 29);
  e->ton_hz = hz > 0 ? hz : standard.ton_hz;
  const uint16_t ms = Lies16(satz, 31);
  e->ton_ms = ms > 0 ? ms : standard.ton_ms;
  e->ton_an = satz[33] != 0;
  return true;
}

void KfgPfadSetzen(std::string pfad) { Toolbox().kfg_pfad = std::move(pfad); }

std::string KfgPfad() {
  if (!Toolbox().kfg_pfad.empty()) return Toolbox().kfg_pfad;
  namespace fs = std::filesystem;
  fs::path basis;
  // A relative XDG_CONFIG_HOME is passed over in favour of HOME; with neither usable the path is
  // relative to the current directory.
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') {
    basis = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    basis = fs::path(home) / ".config";
  }
  return (basis / "talvorex" / "toolbox.cfg").string();
}

bool KfgLaden() {
  auto& t = Toolbox();
  const std::string pfad = KfgPfad();
  Einstellungen e;
  std::error_code fehler;
  bool neu = !std::filesystem::exists(pfad, fehler);
  if (!neu) {
    std::string daten;
    if (!dos::LiesDatei(pfad, &daten)) {
      DlgMeldung("Konfigurationsdaten nicht lesbar.", 1);
      return false;
    }
    // The last 34 bytes count, so anything in front of the record is ignored; a shorter file goes
    // in whole and fails the size test.
    const std::string_view satz =
        daten.size() >= kKfgSatz ? std::string_view(daten).substr(daten.size() - kKfgSatz) : daten;
    neu = !KfgAusSatz(satz, &e);
  }
  // Kept before the monochrome override below, because Sichern writes this value back.
  t.kfg_palette = e.palette;
  if (bild::Bild().monochrom) e.palette = kMonoPalette;
  t.kfg = e;
  SetzePalette(e.palette);
  if (neu) return Sichern(e);
  return true;
}

bool KfgSichern() { return Sichern(Toolbox().kfg); }

}  // namespace toolbox
