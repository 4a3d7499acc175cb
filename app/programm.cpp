#include "app/programm.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "app/befehle.h"
#include "app/befehlszeile.h"
#include "app/dateibefehle.h"
#include "app/einstellungen.h"
#include "app/menuebefehle.h"
#include "app/menues.h"
#include "app/sprachfuehrung.h"
#include "editor/lesen.h"
#include "editor/zustand.h"
#include "help/hilfe.h"
#include "lexicon/grundlexikon.h"
#include "lexicon/lexikon.h"
#include "platform/audio/senke.h"
#include "platform/cp437/cp437.h"
#include "platform/dos/dateien.h"
#include "platform/dos/dos.h"
#include "platform/keyboard/tastatur.h"
#include "platform/pc/pc.h"
#include "platform/screen/bildschirm.h"
#include "platform/screen/frontend.h"
#include "platform/sprachfuehrung/sprachfuehrung.h"
#include "platform/terminal/terminal.h"
#include "platform/terminal/terminalschutz.h"
#include "sound/ausgabe.h"
#include "sound/wort.h"
#include "speech/zeile.h"
#include "toolbox/bild.h"
#include "toolbox/dialoge.h"
#include "toolbox/eingabezeile.h"
#include "toolbox/ereignis.h"
#include "toolbox/farben.h"
#include "toolbox/konfiguration.h"
#include "toolbox/menue.h"
#include "toolbox/toolbox.h"

namespace app {
namespace {

ShellZustand zustand;

constexpr uint64_t kMindestSpeicher = 8000;
constexpr const char* kVersion = "4.01s";
constexpr int kStatuszeile = 25, kLegendenzeile = 24;
constexpr int kMeldungSpalte = 27;
// The title window as the self-voicing mode says it.
constexpr const char* kTitelAnsage =
    "talworex, version vier punkt null eins es. das sprach aus gabe süstem für aski text "
    "dateien.";

// Waits a little for input when none came. False when none can come any
// more (the front end's input has ended).
bool Leerlauf() { return tasten::WarteAufEingabe(50); }

void Bildaufbau() {
  using toolbox::BldFuellen;
  using toolbox::BldText;
  const uint8_t status = toolbox::AktuellePalette().status;
  BldFuellen(1, kStatuszeile, 80, ' ', status);
  BldText(2, kStatuszeile, cp437::AusUtf8("Alt oder F10 = Menü      "));
  for (int z = 2; z <= 24; ++z) BldFuellen(1, z, 80, 0xB2, 0x71);
  BldFuellen(1, kLegendenzeile, 80, ' ', status);
  BldText(1, kLegendenzeile,
          "Wiedergabe->F4-Wort F5-Zeile F6-Alles F7-Zeichen F8-Datenbank F9-Buchstabiere");
}

void TitelZeigen() {
  const auto fenster = Shell().Titelfenster;
  if (fenster == toolbox::kKeinFenster) return;
  toolbox::WinAktivieren(fenster);
  toolbox::WinSchreiben(20, 1, std::string("TALVOREX Version ") + kVersion);
  toolbox::WinSchreiben(3, 2,
                        cp437::AusUtf8(" das Sprachausgabesystem für ASCII - Text - Dateien "));
  toolbox::WinSchreiben(3, 3, std::string(52, '-'));
}

// Any event ends the title; none coming at all ends it too.
void ErstesEreignis() {
  toolbox::Ereignis e;
  for (;;) {
    toolbox::EvtLesen(e);
    if (e.art != toolbox::evt::Kein || !Leerlauf()) break;
  }
  if (Shell().Titelfenster != toolbox::kKeinFenster) {
    toolbox::WinEntfernen(Shell().Titelfenster);
    Shell().Titelfenster = toolbox::kKeinFenster;
  }
}

}  // namespace

ShellZustand& Shell() { return zustand; }
void ShellEinrichten() {
  editor::EdiTextFreigeben(zustand.text);
  zustand = ShellZustand{};
}

void Sprich(std::string_view utf8) { speech::SprichZeile(cp437::AusUtf8(utf8)); }

int Programmstart(const std::string& datei, bool geraet_oeffnen) {
  // The modules, each in turn.
  toolbox::ToolboxEinrichten();
  hilfe::HlpEinrichten();
  sound::AusgabeEinrichten();
  sound::SpracheEinrichten();
  sound::WortEinrichten();
  lexikon::LexEinrichten();
  lexikon::GrundLexEinrichten();
  editor::EdiEinrichten();
  // The editor tells and asks through the toolbox's boxes.
  editor::Edi().meldung = [](std::string_view text, int art) { toolbox::DlgMeldung(text, art); };
  editor::Edi().frage = [](std::string_view frage) { return toolbox::DlgJaNein(frage) == 1; };
  // The toolbox's input line speaks what Enter and F4 copy out.
  toolbox::SetzeFeldsprecher(sound::SprichPhoneme);
  // The program's own keys (the self-voicing mode's) come from every wait.
  tasten::SetzeProgrammtasten(ProgrammtasteAusfuehren);
  ShellEinrichten();
  // The sound system looks for a device while the screen is built and a text
  // is loaded; the first sound waits for it, and so does the title.
  if (geraet_oeffnen) {
    audio::SucheGeraet([](const std::string&) { KeinTonHinweis(); });
  }

  // Too little free memory ends the program before anything is shown.
  if (dos::FreierSpeicher() < kMindestSpeicher) {
    bild::TerminalSchliessen();
    std::fputs("\nNicht genug freier Speicher für das Programm vorhanden!\n\n", stdout);
    std::fflush(stdout);
    return 1;
  }

  // The rate set again and the cursor hidden. Ctrl+Break does not end the
  // program: the terminal is in raw mode, so Ctrl+C arrives as an ordinary key.
  auto& a = sound::Ausgabe();
  a.Abspielrate = 12000;
  zustand.EditorGestartet = false;
  toolbox::CursorAus();

  // The title window, made now and shown last; the toolbox's settings.
  zustand.Titelfenster = toolbox::WinEinrichten(11, 8, 58, 6);
  toolbox::WinFarben(zustand.Titelfenster, 0x70, 0x70);
  toolbox::KfgLaden();

  // The menus on bar 0 with their F1 help, and the help files.
  toolbox::MnuOptionen(0, toolbox::MnuOption::Schatten, zustand.MenueSchatten);
  toolbox::MnuOptionen(0, toolbox::MnuOption::F1Hilfemenue, 1);
  MenuesEinrichten();
  toolbox::MnuOptionen(0, toolbox::MnuOption::F1Kontexthilfe, 1);
  hilfe::HlpDateiname("TALVOREX");

  // The speech settings, then the screen: menu bar, background, mouse and
  // the check marks of the saved options.
  LadeEinstellungen();
  toolbox::MnuAktivieren(0);
  Bildaufbau();
  toolbox::MausEin();
  if (zustand.MenueSchatten == 1) toolbox::MnuMarker(befehl::Schatten, toolbox::kMarkerEin);
  if (zustand.MenueRahmen == 15) toolbox::MnuMarker(befehl::Doppelrahmen, toolbox::kMarkerEin);

  // What the user must know before speech is heard (or not).
  if (!sound::BankMeldung().empty()) {
    toolbox::DlgMeldung(cp437::AusUtf8(" Die Lautbank TALVOREX.DAT fehlt oder ist unvollständig."),
                        1);
  }
  if (!PegelbankMeldung().empty()) {
    toolbox::DlgMeldung(cp437::AusUtf8(" Die gespeicherte Lautbank LSTPEGEL.DAT ist unbrauchbar"
                                       "\r und wird übergangen."),
                        1);
  }

  // The self-voicing mode begins with the title.
  sprachfuehrung::Sage(cp437::AusUtf8(kTitelAnsage));

  // The file named on the command line goes to the editor; a missing one is
  // passed over without a word. A name that is there but is no regular file
  // (a FIFO, a device) is told and not opened.
  const bool im_editor = !datei.empty() && speech::DateiExistiert(datei);
  if (im_editor) {
    zustand.AktuelleDatei = datei;
    TextOeffnen(datei);
  } else if (dos::KeineNormaleDatei(datei)) {
    TextOeffnen(datei);
  }

  // The title, until the first event takes it away. It is on the screen
  // before the sound device is waited for, and the notice of none with it.
  // Leaving the editor has said where the user is.
  TitelZeigen();
  if (geraet_oeffnen) {
    if (bild::Frontend* fe = bild::AktivesFrontend()) fe->Pumpe(0);
    audio::UebernimmGeraet();
  }
  if (!im_editor) sprachfuehrung::Sage(cp437::AusUtf8("menü"));
  ErstesEreignis();
  return -1;
}

void KeinTonHinweis() {
  // A device the user chose is named, as far as the row has room.
  const std::string& gewaehlt = audio::GewaehltesGeraet();
  const std::string hinweis =
      cp437::AusUtf8(gewaehlt.empty() ? std::string("Kein Tonausgabegerät gefunden.")
                                      : "Kein Ton auf " + gewaehlt)
          .substr(0, bild::kSpalten - kMeldungSpalte);
  toolbox::BldText(kMeldungSpalte, kStatuszeile, hinweis);
  editor::EdiDateinameAb(kMeldungSpalte + static_cast<int>(hinweis.size()) + 2);
}

int Hauptschleife() {
  const sprachfuehrung::Ort ort(
      [] { return cp437::AusUtf8("menü. alt oder ef 10 öffnet die menüs."); });
  while (!zustand.beendet) {
    toolbox::Ereignis e;
    toolbox::MnuEreignis(e);
    if (e.art == toolbox::evt::MenuePunkt) {
      BearbeiteMenuebefehl(e.code);
    } else if (e.art == toolbox::evt::Taste) {
      BearbeiteKurztaste(e.taste);
    } else if (e.art == toolbox::evt::Kein && !Leerlauf()) {
      break;
    }
  }
  return 0;
}

void BeendeProgramm(std::string_view text) {
  Sprich(text);
  std::string fehler;
  if (!SichereEinstellungen(&fehler)) {
    toolbox::DlgMeldung(
        cp437::AusUtf8(" Die Einstellungen konnten nicht gesichert werden.\r\r " + fehler), 1);
  }
  toolbox::MnuEntfernen(0);
  toolbox::MausAus();
  for (int z = 1; z <= bild::kZeilen; ++z) toolbox::BldFuellen(1, z, bild::kSpalten, ' ', 0x07);
  bild::GeheZu(1, 1);
  toolbox::KfgSichern();
  toolbox::CursorEin();
  zustand.beendet = true;
}

std::string NotkopieSchreiben(int signal) {
  auto& s = Shell();
  if (!s.EditorGestartet) return {};
  auto& e = editor::Edi();
  // In the editor the line being edited is part of the text, and the name
  // is the one it saved or loaded last.
  const bool im_editor = e.text != nullptr;
  if (im_editor) editor::EdiZeileSichern();
  const std::string name = im_editor ? e.dateiname : s.AktuelleDatei;
  const std::string bytes = editor::EdiTextAlsBytes(s.text);
  const bool ohne_name = name == kOhneName;
  std::string auf_platte;
  if (ohne_name ? bytes.empty() : dos::LiesDatei(name, &auf_platte) && auf_platte == bytes) {
    return {};  // nothing that is not saved
  }
  const std::string signalname = signal == SIGHUP ? "SIGHUP" : "SIGTERM";
  // Beside the text; else, in a folder the user may not write, in the
  // current folder or the home folder.
  std::vector<std::string> orte = {ohne_name ? std::string("NONAME.sav") : name + ".sav"};
  const std::string nur_name = std::filesystem::path(orte[0]).filename().string();
  if (nur_name != orte[0]) orte.push_back(nur_name);
  if (const char* home = std::getenv("HOME"); home && *home == '/') {
    orte.push_back((std::filesystem::path(home) / nur_name).string());
  }
  std::string grund;
  for (const std::string& ort : orte) {
    if (dos::SchreibeDateiAtomar(ort, bytes, &grund)) {
      std::error_code f;
      const auto voll = std::filesystem::absolute(ort, f);
      return "talvorex: durch " + signalname + " beendet; der nicht gesicherte Text steht in " +
             (f ? ort : voll.string()) + "\n";
    }
  }
  return "talvorex: durch " + signalname +
         " beendet; der nicht gesicherte Text ist verloren: " + grund + "\n";
}

int Vollbild(const std::string& datei, bool geraet_oeffnen) {
  std::string grund;
  bild::Frontend* fe = bild::TerminalOeffnen(&grund);
  if (!fe) {
    std::fprintf(stderr, "talvorex: %s\n", grund.c_str());
    return 2;
  }
  bild::SetzeFrontend(fe);
  tasten::BeimEndeSignal(NotkopieSchreiben);
  pc::Einschalten();
  int code = Programmstart(datei, geraet_oeffnen);
  if (code < 0) code = Hauptschleife();
  bild::TerminalSchliessen();
  return code;
}

}  // namespace app
