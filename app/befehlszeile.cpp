#include "app/befehlszeile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/audio/senke.h"
#include "platform/cp437/cp437.h"
#include "platform/cp437/textdatei.h"
#include "platform/dos/dateien.h"
#include "platform/dos/dos.h"
#include "platform/pc/pc.h"
#include "platform/spur/spur.h"
#include "platform/terminal/tty.h"
#include "sound/ausgabe.h"
#include "sound/wort.h"
#include "speech/wortwahl.h"
#include "speech/zeile.h"

namespace app {
namespace {

constexpr const char* kVersion = "talvorex 4.01s";
constexpr size_t kTextGrenze = 255;

// The options every mode shares.
struct Optionen {
  std::string wav;
  std::string spur;
  std::optional<int64_t> rate;
  std::string geraet;
};

// One command-line mode: its option, whether it speaks (and so needs the
// speech set-up and a sink), and its job, which returns the exit code.
struct Modus {
  CLI::Option* option = nullptr;
  bool spricht = true;
  std::function<int()> ausfuehren;
};

void Fehlerzeile(const std::string& text) {
  std::string zeile = text;
  for (char& c : zeile) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  std::fprintf(stderr, "talvorex: %s\n", zeile.c_str());
}

// An argument (UTF-8) as program text: code page 437, at most 255 bytes.
std::string Text(std::string_view argument) {
  std::string t = cp437::AusUtf8(argument);
  if (t.size() > kTextGrenze) t.resize(kTextGrenze);
  return t;
}

// Where --phonemes --quelle says a word's string came from.
const char* Quelle(const speech::WortWahl& wahl) {
  if (wahl.leer) return "nichts";
  if (wahl.aus_lexikon) return "lexikon";
  if (wahl.aus_grundlexikon) return "grundlexikon";
  return "regeln";
}

// Standard input typed at the terminal, whole (up to Ctrl-D), before the
// keys that stop reading come from that terminal too.
std::string StandardEingabe() {
  std::string roh;
  char puffer[65536];
  size_t n;
  while ((n = std::fread(puffer, 1, sizeof puffer, stdin)) > 0) roh.append(puffer, n);
  return roh;
}

// Whether an output the options name is a file that the run reads (the
// text of --read or of the full-screen program; "-" for --read is standard
// input), which the output would replace, or both outputs are one file. The
// line that says so, or empty.
std::string AusgabeUeberEingabe(const Optionen& o, const std::string& eingabe) {
  if (!o.wav.empty() && dos::GleicheDatei(o.wav, o.spur)) {
    return "--wav and --trace name the same file " + o.wav;
  }
  if (eingabe.empty()) return {};
  struct stat ein {};
  const bool ein_da = eingabe == "-" && ::fstat(STDIN_FILENO, &ein) == 0;
  for (const auto& [option, name] : {std::pair{"--wav", &o.wav}, std::pair{"--trace", &o.spur}}) {
    if (name->empty() || *name == "-") continue;
    struct stat aus {};
    const bool gleich = eingabe == "-" ? ein_da && ::stat(name->c_str(), &aus) == 0 &&
                                             aus.st_dev == ein.st_dev && aus.st_ino == ein.st_ino
                                       : dos::GleicheDatei(*name, eingabe);
    if (gleich) {
      return std::string(option) + " " + *name + " names the " +
             (eingabe == "-" ? "file on standard input" : "text file") +
             "; writing it would replace the text";
    }
  }
  return {};
}

// Sets the machine up as start-up does, applies the settings files and the
// options, opens the sink and the trace. 0, or 2 after a one-line message.
int SpracheVorbereiten(const Optionen& o, bool spricht) {
  if (!o.wav.empty()) {
    std::string fehler;
    if (!audio::OeffneWav(o.wav, &fehler)) {
      Fehlerzeile("cannot write WAV file " + o.wav + ": " + fehler);
      return 2;
    }
  }
  pc::Einschalten();
  sound::AusgabeEinrichten();
  sound::SpracheEinrichten();
  sound::WortEinrichten();
  if (spricht && !sound::BankMeldung().empty()) Fehlerzeile(sound::BankMeldung());
  LadeSprachEinstellungen();

  auto& a = sound::Ausgabe();
  if (o.rate) {
    a.Abspielrate = static_cast<uint16_t>(*o.rate);
    sound::SetzeAbspielrate(a.Abspielrate);
  }
  if (o.geraet == "speaker") {
    sound::SetzeAusgabegeraet(sound::Ausgabegeraet::Lautsprecher);
  } else if (o.geraet == "lpt") {
    sound::SetzeAusgabegeraet(sound::Ausgabegeraet::Lpt);
  } else if (o.geraet == "soundblaster") {
    sound::SetzeAusgabegeraet(sound::Ausgabegeraet::SoundBlaster);
  }

  if (spricht && o.wav.empty()) {
    std::string meldung;
    if (!audio::OeffneGeraet(&meldung)) {
      Fehlerzeile("no sound (" + meldung + "); going on without it");
    }
  }
  if (!o.spur.empty() && !spur::OeffneDatei(o.spur)) {
    Fehlerzeile("cannot write trace file " + o.spur);
    audio::SetzeSenke(nullptr);
    return 2;
  }
  return 0;
}

// Completes the WAV file, the trace and standard output. A write that failed
// on any of them (a full disk) is said in one line each, and the run then
// ends with exit code 1 instead of counting as done.
bool SpracheBeenden(const Optionen& o) {
  audio::Senke().Abwarten();
  bool gut = true;
  std::string fehler;
  if (!audio::SenkeAbschliessen(&fehler)) {
    Fehlerzeile("cannot write WAV file " + o.wav + ": " + fehler);
    gut = false;
  }
  if (!spur::Schliessen()) {
    Fehlerzeile("cannot write trace file " + o.spur);
    gut = false;
  }
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    Fehlerzeile(std::string("cannot write standard output: ") + std::strerror(errno));
    gut = false;
  }
  return gut;
}

// Parses a decimal number as start-up does: leading blanks, an optional
// sign, digits to the end. Not a number: 0.
std::optional<int64_t> Zahl(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  bool minus = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) minus = s[i++] == '-';
  if (i == s.size()) return 0;
  int64_t wert = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return 0;
    if (wert <= 1'000'000) wert = wert * 10 + (s[i] - '0');
  }
  return minus ? -wert : wert;
}

// The full-screen program with the sink and the trace the options ask for.
// --rate and --device belong to the command-line modes: the full-screen
// program keeps the settings of SETUP.DAT and its menus.
int VollbildStarten(const Optionen& o, const std::string& datei, Vollbildprogramm vollbild,
                    const CLI::App& app) {
  if (!vollbild) {
    std::fputs(app.help().c_str(), stdout);
    return 0;
  }
  if (o.rate || !o.geraet.empty()) {
    Fehlerzeile("--rate and --device go with --say, --say-phonemes and --read only");
    return 2;
  }
  if (o.spur == "-") {
    Fehlerzeile("--trace - would write into the full screen; name a file");
    return 2;
  }
  if (const std::string ueber = AusgabeUeberEingabe(o, datei); !ueber.empty()) {
    Fehlerzeile(ueber);
    return 2;
  }
  if (!o.wav.empty()) {
    std::string fehler;
    if (!audio::OeffneWav(o.wav, &fehler)) {
      Fehlerzeile("cannot write WAV file " + o.wav + ": " + fehler);
      return 2;
    }
  }
  if (!o.spur.empty() && !spur::OeffneDatei(o.spur)) {
    Fehlerzeile("cannot write trace file " + o.spur);
    audio::SetzeSenke(nullptr);
    return 2;
  }
  const int code = vollbild(datei, o.wav.empty());
  return SpracheBeenden(o) ? code : 1;
}

}  // namespace

SetupStatus ZerlegeSetup(std::string_view inhalt, SetupWerte* werte, int* zeile) {
  std::vector<std::string_view> zeilen;
  while (!inhalt.empty() && zeilen.size() < 8) {
    const size_t ende = inhalt.find('\n');
    std::string_view z = inhalt.substr(0, ende);
    if (!z.empty() && z.back() == '\r') z.remove_suffix(1);
    zeilen.push_back(z);
    inhalt = ende == std::string_view::npos ? std::string_view() : inhalt.substr(ende + 1);
  }
  zeilen.resize(8);
  const auto rate = *Zahl(zeilen[1]);
  const auto port = *Zahl(zeilen[3]);
  for (auto [wert, nr] : {std::pair{rate, 2}, std::pair{port, 4}}) {
    if (wert < 0 || wert > 65535) {
      if (zeile) *zeile = nr;
      return SetupStatus::kBereichsfehler;
    }
  }
  werte->Abspielrate = static_cast<uint16_t>(rate);
  werte->LptPort = static_cast<uint16_t>(port);
  werte->ExternerLautsprecher = zeilen[5] == "EIN";
  werte->SoundBlasterAn = zeilen[7] == "EIN";
  return SetupStatus::kGelesen;
}

void LadeSprachEinstellungen() {
  auto& a = sound::Ausgabe();
  if (dos::DateiLesbar("SETUP.DAT")) {
    std::string inhalt;
    if (!dos::LiesDatei("SETUP.DAT", &inhalt)) dos::Laufzeitfehler(100, "SETUP.DAT");
    SetupWerte w;
    int zeile = 0;
    if (ZerlegeSetup(inhalt, &w, &zeile) == SetupStatus::kBereichsfehler) {
      dos::Laufzeitfehler(201, "SETUP.DAT, Zeile " + std::to_string(zeile));
    }
    a.Abspielrate = w.Abspielrate;
    sound::SetzeAbspielrate(w.Abspielrate);
    a.LptPort = w.LptPort;
    if (w.SoundBlasterAn) {
      sound::SetzeAusgabegeraet(sound::Ausgabegeraet::SoundBlaster);
    } else {
      sound::SetzeAusgabegeraet(w.ExternerLautsprecher ? sound::Ausgabegeraet::Lpt
                                                       : sound::Ausgabegeraet::Lautsprecher);
      sound::DspBefehl(0xD3);
    }
  }
  if (dos::DateiLesbar("LSTPEGEL.DAT")) {
    a.BankName = "LSTPEGEL.DAT";
    sound::BankLaden();
    a.BankName = "TALVOREX.DAT";
  }
}

int Befehlszeile(int argc, char** argv, Vollbildprogramm vollbild) {
  if (argc > 0) dos::SetzeProgrammPfad(argv[0]);
  CLI::App app{"Talvorex reads German text aloud.", "talvorex"};
  app.set_version_flag("--version", kVersion);
  Optionen o;

  // The modes, one entry each; they exclude each other.
  std::vector<Modus> modi;
  std::string say_phonemes;
  modi.push_back({app.add_option("--say-phonemes", say_phonemes,
                                 "speak a phoneme string as it stands and exit")
                      ->type_name("PHONEME"),
                  true, [&] {
                    sound::SprichPhoneme(Text(say_phonemes));
                    return 0;
                  }});
  std::string say;
  modi.push_back(
      {app.add_option("--say", say, "speak TEXT as one line and exit")->type_name("TEXT"), true,
       [&] {
         speech::SprichZeile(Text(say));
         return 0;
       }});
  std::string read;
  modi.push_back(
      {app.add_option("--read", read,
                      "read a text file aloud line by line and exit (\"-\" = standard input)")
           ->type_name("DATEI")
           ->check(CLI::Validator(
               [](std::string& name) {
                 if (name == "-") return std::string();
                 std::string grund;
                 const int fd = dos::OeffneZumLesen(name, &grund);
                 if (fd >= 0) {
                   ::close(fd);
                   return std::string();
                 }
                 // A pipe goes through standard input, where it is read as it comes.
                 return "cannot read file " + name + ": " + grund +
                        (dos::KeineNormaleDatei(name) ? " (use --read - for a pipe)" : "");
               },
               "")),
       true, [&] {
         const bool getippt = read == "-" && ::isatty(STDIN_FILENO);
         const std::string eingabe = getippt ? StandardEingabe() : std::string();
         // Keys come from the controlling terminal, so a key press stops
         // reading even when the text comes through a pipe; without one,
         // reading goes to the end.
         if (bild::Frontend* tastatur = tasten::TtyOeffnen()) bild::SetzeFrontend(tastatur);
         if (getippt) {
           speech::SprichText(eingabe);
         } else if (read == "-") {
           speech::SprichStrom(STDIN_FILENO);
         } else {
           speech::SprichDatei(read);
         }
         tasten::TtySchliessen();
         return 0;
       }});
  std::vector<std::string> woerter;
  bool quelle = false;
  CLI::Option* phonemes =
      app.add_option("--phonemes", woerter,
                     "print, for each word, the phoneme string that word synthesis "
                     "would speak (lexicon, starter lexicon or rules), one line each, in double "
                     "quotes")
          ->type_name("WORT");
  modi.push_back({phonemes, false, [&] {
                    // The parser hands --phonemes its first argument whatever
                    // it is, so "--phonemes --quelle WORT" arrives here.
                    if (!woerter.empty() && woerter.front() == "--quelle") {
                      quelle = true;
                      woerter.erase(woerter.begin());
                    }
                    for (const std::string& w : woerter) {
                      const speech::WortWahl wahl = speech::WaehleWortPhoneme(Text(w));
                      std::string zeile = spur::Zitat(wahl.leer ? "" : wahl.phoneme);
                      if (quelle) zeile += std::string(" ") + Quelle(wahl);
                      std::printf("%s\n", zeile.c_str());
                    }
                    return 0;
                  }});
  app.add_flag("--quelle", quelle,
               "with --phonemes: after each string, where it came from (lexikon, grundlexikon, "
               "regeln; nichts for a word that is not spoken)")
      ->needs(phonemes);

  app.add_option("--wav", o.wav,
                 "sound goes to FILE (WAV, 16-bit mono PCM, 44100 Hz) instead of the sound device")
      ->type_name("FILE");
  app.add_option("--trace", o.spur,
                 "write every speech event to FILE, one line each (\"-\" = standard output)")
      ->type_name("FILE");
  app.add_option("--rate", o.rate, "playback rate for this run (1 to 65535)")
      ->type_name("N")
      ->check(CLI::Range(int64_t{1}, int64_t{65535}).description(""));
  app.add_option("--device", o.geraet, "output device for this run")
      ->type_name("speaker|lpt|soundblaster")
      ->check(CLI::IsMember({"speaker", "lpt", "soundblaster"}).description(""));
  std::string kodierung;
  app.add_option("--kodierung", kodierung,
                 "the encoding of the text files (of the editor and --read), instead of "
                 "recognising it")
      ->type_name("cp437|utf-8|latin-1")
      ->check(CLI::Validator(
          [](std::string& name) {
            cp437::Kodierung k;
            return cp437::KodierungAusName(name, &k)
                       ? std::string()
                       : "unknown encoding " + name + " (cp437, utf-8 or latin-1)";
          },
          ""));
  std::string datei;
  CLI::Option* datei_option =
      app.add_option("DATEI", datei, "text file to open in the editor of the full-screen program");

  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    Fehlerzeile(e.what());
    return 2;
  }

  if (cp437::Kodierung k; cp437::KodierungAusName(kodierung, &k)) cp437::SetzeKodierungVorgabe(k);

  const Modus* gewaehlt = nullptr;
  for (const auto& m : modi) {
    if (m.option->count() == 0) continue;
    if (gewaehlt) {
      Fehlerzeile(gewaehlt->option->get_name() + " and " + m.option->get_name() +
                  " cannot be used together");
      return 2;
    }
    gewaehlt = &m;
  }
  // A file's name stays as the system spells it, byte for byte.
  if (!gewaehlt) return VollbildStarten(o, datei, vollbild, app);
  if (datei_option->count() > 0) {
    Fehlerzeile("a file name (" + datei + ") goes with the full-screen program only");
    return 2;
  }
  if (const std::string ueber = AusgabeUeberEingabe(o, read); !ueber.empty()) {
    Fehlerzeile(ueber);
    return 2;
  }
  if (const int fehler = SpracheVorbereiten(o, gewaehlt->spricht); fehler != 0) return fehler;
  const int ergebnis = gewaehlt->ausfuehren();
  return SpracheBeenden(o) ? ergebnis : 1;
}

}  // namespace app
