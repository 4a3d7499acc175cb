/*
 * Turns menu codes and keys into actions on the toolbox, the help and the sound output, many of
 * them announced through Sprich. File commands are passed on to their own handlers, while the
 * sound and display commands are carried out here. These change the state shared through Shell()
 * and sound::Ausgabe() and keep the related menu marks in step. Volume works differently from the
 * other settings: it rewrites the loaded sample bank itself, so a change lasts until the bank is
 * loaded again.
 */
#include "app/befehle.h"

#include <algorithm>

#include "app/dateibefehle.h"
#include "app/menuebefehle.h"
#include "app/programm.h"
#include "help/hilfe.h"
#include "platform/pc/pc.h"
#include "sound/ausgabe.h"
#include "toolbox/bild.h"
#include "toolbox/dialoge.h"
#include "toolbox/ereignis.h"
#include "toolbox/farben.h"
#include "toolbox/menue.h"

namespace app {
namespace {

constexpr int kSkalierBytes = 62089;
constexpr int kMitte = sound::kRuhepegel;

void Marker(int16_t code, bool an) {
  toolbox::MnuMarker(code, an ? toolbox::kMarkerEin : toolbox::kMarkerAus);
}

// The three marks act as one choice: each caller passes exactly one true, and the other two are
// cleared in the same call.
void GeraeteMarker(bool soundblaster, bool extern_, bool intern_) {
  Marker(befehl::ExternerLautsprecher, extern_);
  Marker(befehl::InternerLautsprecher, intern_);
  Marker(befehl::SoundBlaster, soundblaster);
}

void PortMarker(int16_t code) {
  for (int16_t c : {befehl::Lpt1, befehl::Lpt2, befehl::Lpt3}) Marker(c, c == code);
}

// A rate step. A rate off the 1000 grid (from SETUP.DAT) passes the two
// limit checks; it is still kept inside the range the rate table plays.
void Rate(int schritt) {
  auto& a = sound::Ausgabe();
  // Computed as int, so a step below zero reaches the clamp as a negative number instead of
  // wrapping: 500 - 1000 gives -500, then 1000.
  int rate = a.Abspielrate + schritt;
  // On the 1000 grid these two checks are the real stops: 15000 + 1000 comes back to 15000, and
  // 6000 - 1000 to 6000.
  if (rate == 16000) rate = 15000;
  if (rate == 5000) rate = 6000;
  a.Abspielrate = static_cast<uint16_t>(std::clamp(rate, kRateMin, kRateMax));
  sound::SetzeAbspielrate(a.Abspielrate);
}

void Port(uint16_t port, int16_t code, std::string_view text) {
  sound::Ausgabe().LptPort = port;
  Sprich(text);
  PortMarker(code);
}

// The factor must be stored first, because SkaliereLautstaerke reads it from Shell(). Each call
// scales what the last one left, so steps add up: with factor 12 a byte of 56 becomes 52, then 48.
void Lautstaerke(int16_t faktor, std::string_view text) {
  Shell().Pegelfaktor = faktor;
  SkaliereLautstaerke();
  Sprich(text);
}

void Palette() {
  Sprich("farben einschtellen");
  int palette = toolbox::AktuellePaletteNr();
  toolbox::DlgFarbpalette(palette);
  toolbox::MnuOptionen(0, toolbox::MnuOption::Palette, palette);
  // Read after MnuOptionen has been given the palette number, so that both rows get the status
  // colour in force by then.
  const uint8_t status = toolbox::AktuellePalette().status;
  toolbox::BldAttribut(1, 25, 80, status);
  toolbox::BldAttribut(1, 24, 80, status);
}

}  // namespace

// Scales the distance from kMitte by 10 / f; kMitte itself stays put. Both sides divide a positive
// distance, so rounding pulls them evenly towards the middle: with f = 12, 56 becomes 52 and 8
// becomes 12. f must not be 0.
uint8_t SkaliereProbe(uint8_t v, int f) {
  if (f > 10) {
    return static_cast<uint8_t>(v > kMitte ? ((v - kMitte) * 10) / f + kMitte
                                           : kMitte - ((kMitte - v) * 10) / f);
  }
  // Bytes at or beyond these limits are returned unchanged. With f = 8 they are 8 and 56, so 9
  // becomes 4 and 55 becomes 60, while 8 and 56 stay.
  const int lo = 320 / f - kMitte, hi = 3 * f + kMitte;
  if (v <= lo || v >= hi) return v;
  if (v > kMitte) return static_cast<uint8_t>(std::min(((v - kMitte) * 10) / f + kMitte, 254));
  return static_cast<uint8_t>(std::max(kMitte - ((kMitte - v) * 10) / f, 0));
}

void SkaliereLautstaerke() {
  const int f = Shell().Pegelfaktor;
  auto& proben = sound::Bank().proben;
  // The loop does not ask for the size of proben, which must hold at least kSkalierBytes bytes;
  // anything after them keeps its level.
  for (int i = 0; i < kSkalierBytes; ++i) proben[i] = SkaliereProbe(proben[i], f);
}

void BearbeiteMenuebefehl(int16_t code) {
  auto& s = Shell();
  auto& a = sound::Ausgabe();
  switch (code) {
    case befehl::Neu:
    case befehl::Laden:
    case befehl::Speichern:
    case befehl::SpeichernUnter:
    case befehl::EditorFenster:
    case befehl::Wort:
    case befehl::Zeile:
    case befehl::Alles:
      // A file command needs its label in this group too; without one it ends in default and never
      // reaches DateiMenuebefehl.
      DateiMenuebefehl(code);
      break;
    case befehl::Info:
      Sprich("information über dieses program");
      hilfe::HlpThema("h.about");
      break;
    case befehl::Betriebssystem:
      Sprich("dos schel starten");
      toolbox::DlgDosShell(7);
      break;
    case befehl::Maussteuerung:
      Sprich("maus parameter einschtellen");
      toolbox::DlgMaussteuerung();
      break;
    case befehl::Warnton:
      Sprich("sihknahltohn einschtellen");
      toolbox::DlgWarnton();
      break;
    case befehl::Farbpalette:
      Palette();
      break;
    case befehl::Schatten:
      // Here the menu mark holds the state: it is toggled first, and MenueSchatten follows the
      // result.
      if (toolbox::MnuMarker(befehl::Schatten, toolbox::kMarkerUmschalten) == 1) {
        Sprich("schatten ein");
        s.MenueSchatten = 1;
      } else {
        Sprich("schatten aus");
        s.MenueSchatten = 0;
      }
      toolbox::MnuOptionen(0, toolbox::MnuOption::Schatten, s.MenueSchatten);
      break;
    case befehl::Doppelrahmen:
      // Here the shell field leads and the mark follows. Any value other than 15 switches to 15.
      s.MenueRahmen = s.MenueRahmen == 15 ? 0 : 15;
      toolbox::MnuOptionen(0, toolbox::MnuOption::Doppelrahmen, s.MenueRahmen == 15);
      if (s.MenueRahmen == 0) {
        Sprich("rahmen doppelt aus");
        Marker(befehl::Doppelrahmen, false);
      } else {
        Sprich("rahmen doppelt ein");
        Marker(befehl::Doppelrahmen, true);
      }
      break;
    case befehl::Leiser:
      Lautstaerke(12, "die  sprach aus gabe wird leiser");
      break;
    case befehl::Normal:
      // Reloads the bank instead of scaling back, since rounding makes the steps inexact: 56 made
      // quieter is 52, and made louder again 57.
      sound::BankLaden();
      Sprich("die sprach aus gabe ist wieder normal");
      break;
    case befehl::Lauter:
      Lautstaerke(8, "die  sprach aus gabe wird lauter");
      break;
    case befehl::Schneller:
      Rate(1000);
      Sprich("die sprach aus gabe  ist schneller");
      break;
    case befehl::Langsamer:
      Rate(-1000);
      Sprich("die sprach aus gabe  ist langsamer");
      break;
    case befehl::SoundBlaster:
      // Choosing the item while it is on switches back to the internal speaker, so this command
      // works as a toggle, unlike the other two devices.
      if (a.SoundBlasterAn) {
        sound::SetzeAusgabegeraet(sound::Ausgabegeraet::Lautsprecher);
        sound::DspBefehl(0xD3);
        Sprich("sprach aus gabe auf dem internen lautschprächer.");
        GeraeteMarker(false, false, true);
      } else {
        sound::SetzeAusgabegeraet(sound::Ausgabegeraet::SoundBlaster);
        Sprich("sprach aus gabe über saunt blastär.");
        GeraeteMarker(true, false, false);
      }
      break;
    case befehl::InternerLautsprecher:
      sound::SetzeAusgabegeraet(sound::Ausgabegeraet::Lautsprecher);
      Sprich("sprach aus gabe auf dem internen lautschprächer.");
      GeraeteMarker(false, false, true);
      break;
    case befehl::ExternerLautsprecher:
      // Said on the device used so far.
      Sprich("sprach aus gabe auf dem externen lautschprächer.");
      sound::SetzeAusgabegeraet(sound::Ausgabegeraet::Lpt);
      GeraeteMarker(false, true, false);
      break;
    case befehl::Lpt1:
      Port(pc::kLpt1, befehl::Lpt1, "schnitt schtelle el pe te eins, wird benutzt.");
      break;
    case befehl::Lpt2:
      Port(pc::kLpt2, befehl::Lpt2, "schnitt schtelle el pe te tzwei, wird benutzt.");
      break;
    case befehl::Lpt3:
      Port(pc::kLpt3, befehl::Lpt3, "schnitt schtelle el pe te drei, wird benutzt.");
      break;
    case befehl::Ende:
      BeendeProgramm("prohgram ist  be endet.");
      break;
    case befehl::Kurztasten:
      Sprich("hilfe über kurz tasten");
      hilfe::HlpThema("KURZTASTEN");
      break;
    case befehl::Hilfeindex:
      Sprich("hilfe index");
      hilfe::HlpIndex();
      break;
    default:  // Fortsetzen, the menu titles and every other code
      break;
  }
}

// F9 and Alt+F1 open the same help as their menu items, but without the spoken announcement.
void BearbeiteKurztaste(uint16_t taste) {
  switch (taste) {
    case toolbox::taste::F2:
    case toolbox::taste::F3:
    case toolbox::taste::F4:
    case toolbox::taste::F5:
    case toolbox::taste::F6:
      DateiKurztaste(taste);
      break;
    case toolbox::taste::AltX:
      BeendeProgramm("prohgram ist  be endet");
      break;
    case toolbox::taste::F9:
      hilfe::HlpThema("KURZTASTEN");
      break;
    case toolbox::taste::AltF1:
      hilfe::HlpIndex();
      break;
    default:
      break;
  }
}

}  // namespace app
