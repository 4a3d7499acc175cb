#include "app/befehle.h"

#include <algorithm>

#include "app/dateibefehle.h"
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

void GeraeteMarker(bool soundblaster, bool extern_, bool intern_) {
  Marker(508, extern_);
  Marker(507, intern_);
  Marker(506, soundblaster);
}

void PortMarker(int16_t code) {
  for (int16_t c : {509, 510, 511}) Marker(c, c == code);
}

// A rate step. A rate off the 1000 grid (from SETUP.DAT) passes the two
// limit checks; it is still kept inside the range the rate table plays.
void Rate(int schritt) {
  auto& a = sound::Ausgabe();
  int rate = a.Abspielrate + schritt;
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
  const uint8_t status = toolbox::AktuellePalette().status;
  toolbox::BldAttribut(1, 25, 80, status);
  toolbox::BldAttribut(1, 24, 80, status);
}

}  // namespace

uint8_t SkaliereProbe(uint8_t v, int f) {
  if (f > 10) {
    return static_cast<uint8_t>(v > kMitte ? ((v - kMitte) * 10) / f + kMitte
                                           : kMitte - ((kMitte - v) * 10) / f);
  }
  const int lo = 320 / f - kMitte, hi = 3 * f + kMitte;
  if (v <= lo || v >= hi) return v;
  if (v > kMitte) return static_cast<uint8_t>(std::min(((v - kMitte) * 10) / f + kMitte, 254));
  return static_cast<uint8_t>(std::max(kMitte - ((kMitte - v) * 10) / f, 0));
}

void SkaliereLautstaerke() {
  const int f = Shell().Pegelfaktor;
  auto& proben = sound::Bank().proben;
  for (int i = 0; i < kSkalierBytes; ++i) proben[i] = SkaliereProbe(proben[i], f);
}

void BearbeiteMenuebefehl(int16_t code) {
  auto& s = Shell();
  auto& a = sound::Ausgabe();
  switch (code) {
    case 101:
    case 102:
    case 103:
    case 104:
    case 201:
    case 301:
    case 302:
    case 303:
      DateiMenuebefehl(code);
      break;
    case 105:
      Sprich("information über dieses program");
      hilfe::HlpThema("h.about");
      break;
    case 106:
      Sprich("dos schel starten");
      toolbox::DlgDosShell(7);
      break;
    case 401:
      Sprich("maus parameter einschtellen");
      toolbox::DlgMaussteuerung();
      break;
    case 402:
      Sprich("sihknahltohn einschtellen");
      toolbox::DlgWarnton();
      break;
    case 403:
      Palette();
      break;
    case 404:
      if (toolbox::MnuMarker(404, toolbox::kMarkerUmschalten) == 1) {
        Sprich("schatten ein");
        s.MenueSchatten = 1;
      } else {
        Sprich("schatten aus");
        s.MenueSchatten = 0;
      }
      toolbox::MnuOptionen(0, toolbox::MnuOption::Schatten, s.MenueSchatten);
      break;
    case 405:
      s.MenueRahmen = s.MenueRahmen == 15 ? 0 : 15;
      toolbox::MnuOptionen(0, toolbox::MnuOption::Doppelrahmen, s.MenueRahmen == 15);
      if (s.MenueRahmen == 0) {
        Sprich("rahmen doppelt aus");
        Marker(405, false);
      } else {
        Sprich("rahmen doppelt ein");
        Marker(405, true);
      }
      break;
    case 501:
      Lautstaerke(12, "die  sprach aus gabe wird leiser");
      break;
    case 502:
      sound::BankLaden();
      Sprich("die sprach aus gabe ist wieder normal");
      break;
    case 503:
      Lautstaerke(8, "die  sprach aus gabe wird lauter");
      break;
    case 504:
      Rate(1000);
      Sprich("die sprach aus gabe  ist schneller");
      break;
    case 505:
      Rate(-1000);
      Sprich("die sprach aus gabe  ist langsamer");
      break;
    case 506:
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
    case 507:
      sound::SetzeAusgabegeraet(sound::Ausgabegeraet::Lautsprecher);
      Sprich("sprach aus gabe auf dem internen lautschprächer.");
      GeraeteMarker(false, false, true);
      break;
    case 508:
      // Said on the device used so far.
      Sprich("sprach aus gabe auf dem externen lautschprächer.");
      sound::SetzeAusgabegeraet(sound::Ausgabegeraet::Lpt);
      GeraeteMarker(false, true, false);
      break;
    case 509:
      Port(pc::kLpt1, 509, "schnitt schtelle el pe te eins, wird benutzt.");
      break;
    case 510:
      Port(pc::kLpt2, 510, "schnitt schtelle el pe te tzwei, wird benutzt.");
      break;
    case 511:
      Port(pc::kLpt3, 511, "schnitt schtelle el pe te drei, wird benutzt.");
      break;
    case 601:
      BeendeProgramm("prohgram ist  be endet.");
      break;
    case 32001:
      Sprich("hilfe über kurz tasten");
      hilfe::HlpThema("KURZTASTEN");
      break;
    case 32002:
      Sprich("hilfe index");
      hilfe::HlpIndex();
      break;
    default:  // 602, the menu titles and every other code
      break;
  }
}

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
