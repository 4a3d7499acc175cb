#include "app/befehlszeile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <CLI/CLI.hpp>
#include <sys/stat.h>
#include <unistd.h>

#include "app/sprachfuehrung.h"
#include "lexicon/lexikon.h"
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
constexpr const char* kStandardausgabe = "-";

// The options every mode shares.
struct Optionen {
  std::string wav;
  std::string spur;
  std::optional<int64_t> rate;
  std::string geraet;
  bool sprechend = false;
  std::string ausgabe;           // the sound device by name (--ausgabe, TALVOREX_AUSGABE)
  const char* ausgabe_von = "";  // which of the two named it
};

// One command-line mode: its option, whether it speaks (and so needs a
// sink), whether it needs the speech set up at all, whether it prints to
// standard output itself, and its job, which returns the exit code.
struct Modus {
  CLI::Option* option = nullptr;
  bool spricht = true;
  bool sprache = true;
  bool druckt = false;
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

// The lines of --phonemes for one word as the command line gives it: the word
// as the line speaker cuts it (ß as S, capital umlauts lower case, the
// punctuation kept), a line for each piece; a word that gives no piece
// prints the empty string.
// teile: room for the pieces, reused from word to word.
void WortPhoneme(std::string_view wort, bool quelle, std::string* aus,
                 std::vector<std::string>* teile) {
  speech::ZeilenWoerter(Text(wort), teile);
  if (teile->empty()) teile->emplace_back();
  for (const std::string& teil : *teile) {
    const speech::WortWahl wahl = speech::WaehleWortPhoneme(teil);
    spur::ZitatAn(aus, wahl.leer ? "" : wahl.phoneme);
    if (quelle) (*aus += ' ') += Quelle(wahl);
    *aus += '\n';
  }
}

// A word is cut to 255 characters of code page 437, each from at most four
// bytes of UTF-8: what lies further on cannot change its phonemes, so a
// word of a file is kept only this far, and memory stays bounded whatever
// the file holds.
constexpr size_t kWortBytes = 4 * kTextGrenze;
constexpr std::string_view kBom = "\xEF\xBB\xBF";

bool IstTrennzeichen(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The words of the lines read from fd (blanks and tabs between them; CR,
// LF or CR LF end a line), in pieces, each handed to wort as the command
// line would hand it over; a UTF-8 byte-order mark at the start is none of
// them. After each piece read, geschafft is called (the lines of the words
// so far can go out before reading waits for more). False on a read error,
// with the system's reason in *grund.
template <typename Wort, typename Geschafft>
bool DateiWoerter(int fd, Wort&& wort, Geschafft&& geschafft, std::string* grund) {
  std::string w;
  bool erstes = true;  // the file's first word, which may begin with the mark
  const auto fertig = [&] {
    std::string_view v = w;
    if (erstes && v.starts_with(kBom)) {
      v.remove_prefix(kBom.size());
      if (v.empty()) {
        erstes = false;
        w.clear();
        return;
      }
    }
    erstes = false;
    wort(v);
    w.clear();
  };
  // Small enough that its pages are few: each first touch of one costs more
  // than another read.
  char puffer[1 << 14];
  for (;;) {
    const ssize_t n = ::read(fd, puffer, sizeof puffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      *grund = std::strerror(errno);
      return false;
    }
    if (n == 0) break;
    const char* c = puffer;
    const char* const ende = puffer + n;
    while (c < ende) {
      const char* wortende = c;
      while (wortende < ende && !IstTrennzeichen(*wortende)) ++wortende;
      w.append(c, std::min(static_cast<size_t>(wortende - c), kWortBytes + kBom.size() - w.size()));
      if (wortende == ende) break;
      if (!w.empty()) fertig();
      // A blank before any word ends the chance of the mark.
      erstes = false;
      c = wortende + 1;
    }
    geschafft();
  }
  if (!w.empty()) fertig();
  return true;
}

// The system's reason as the user reads it; ours in German.
std::string Grund(const std::string& grund) {
  return grund == dos::kKeineNormaleDatei ? "keine gewöhnliche Datei" : grund;
}

std::string Wav(const Optionen& o) {
  return o.wav == kStandardausgabe ? "der WAV-Strom auf der Standardausgabe"
                                   : "die WAV-Datei " + o.wav;
}

// The names, each in double quotes, one after the other.
std::string Namen(const std::vector<std::string>& namen) {
  std::string t;
  for (const std::string& n : namen) t += (t.empty() ? "\"" : ", \"") + n + "\"";
  return t.empty() ? "keins" : t;
}

// --wav - is standard output: nothing else may write there.
std::string StandardausgabeDoppelt(const Optionen& o, const Modus* modus) {
  if (o.wav != kStandardausgabe) return {};
  if (o.spur == kStandardausgabe) {
    return "--wav - und --trace - schreiben beide auf die Standardausgabe";
  }
  if (modus && modus->druckt) {
    return "--wav - und " + modus->option->get_name() + " schreiben beide auf die Standardausgabe";
  }
  return {};
}

// Whether an output the options name is a file that the run reads (the
// text of --read or of the full-screen program; "-" for --read is standard
// input), which the output would replace, or both outputs are one file. The
// line that says so, or empty.
std::string AusgabeUeberEingabe(const Optionen& o, const std::string& eingabe) {
  if (!o.wav.empty() && o.wav != kStandardausgabe && dos::GleicheDatei(o.wav, o.spur)) {
    return "--wav und --trace nennen dieselbe Datei " + o.wav;
  }
  if (eingabe.empty()) return {};
  struct stat ein {};
  const bool ein_da = eingabe == "-" && ::fstat(STDIN_FILENO, &ein) == 0;
  for (const auto& [option, name] : {std::pair{"--wav", &o.wav}, std::pair{"--trace", &o.spur}}) {
    if (name->empty() || *name == kStandardausgabe) continue;
    struct stat aus {};
    const bool gleich = eingabe == "-" ? ein_da && ::stat(name->c_str(), &aus) == 0 &&
                                             aus.st_dev == ein.st_dev && aus.st_ino == ein.st_ino
                                       : dos::GleicheDatei(*name, eingabe);
    if (gleich) {
      return std::string(option) + " " + *name + " ist " +
             (eingabe == "-" ? "die Datei auf der Standardeingabe" : "die Textdatei") +
             "; das würde den Text überschreiben";
    }
  }
  return {};
}

// The sound device the user named, among those there are. 0, or 2 after a
// line that lists them. Without the sound system nothing can be checked:
// the device stays chosen, and the notice that there is no sound names it.
int GeraetWaehlen(const Optionen& o) {
  if (o.ausgabe.empty()) return 0;
  std::vector<audio::Geraet> liste;
  if (!audio::Geraete(&liste, nullptr)) {
    audio::WaehleGeraet(o.ausgabe);
    return 0;
  }
  const std::vector<std::string> passend = audio::PassendeGeraete(liste, o.ausgabe);
  if (passend.size() == 1) {
    audio::WaehleGeraet(passend.front());
    return 0;
  }
  const std::string wahl = std::string(o.ausgabe_von) + " " + o.ausgabe;
  if (passend.empty()) {
    std::vector<std::string> alle;
    for (const audio::Geraet& g : liste) alle.push_back(g.name);
    Fehlerzeile(wahl + ": kein solches Tongerät; es gibt " + Namen(alle));
  } else {
    Fehlerzeile(wahl + " passt auf mehrere Tongeräte: " + Namen(passend));
  }
  return 2;
}

// The machine, the bank and the speech settings as start-up leaves them, the
// options applied, and the sound device opened when no WAV file was asked for.
void MaschineVorbereiten(const Optionen& o) {
  pc::Einschalten();
  sound::AusgabeEinrichten();
  sound::SpracheEinrichten();
  sound::WortEinrichten();
  if (!sound::BankMeldung().empty()) Fehlerzeile(sound::BankMeldung());
  LadeSprachEinstellungen();
  if (!PegelbankMeldung().empty()) Fehlerzeile(PegelbankMeldung());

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

  if (o.wav.empty()) {
    std::string meldung;
    if (!audio::OeffneGeraet(&meldung)) {
      const std::string& name = audio::GewaehltesGeraet();
      Fehlerzeile("kein Ton" + (name.empty() ? std::string() : " auf " + name) + " (" + meldung +
                  "); es geht ohne Ton weiter");
    }
  }
}

// Opens the sink, sets the machine up for a mode that speaks, and opens the
// trace. 0, or 2 after a one-line message. A mode that does not speak needs
// none of the machine, the sample bank or the speech settings.
int SpracheVorbereiten(const Optionen& o, bool spricht) {
  if (!o.wav.empty()) {
    std::string fehler;
    const bool offen = o.wav == kStandardausgabe ? audio::OeffneWavStrom(STDOUT_FILENO, &fehler)
                                                 : audio::OeffneWav(o.wav, &fehler);
    if (!offen) {
      Fehlerzeile(Wav(o) + " kann nicht geschrieben werden: " + fehler);
      return 2;
    }
  }
  if (spricht) MaschineVorbereiten(o);
  if (!o.spur.empty() && !spur::OeffneDatei(o.spur)) {
    Fehlerzeile("die --trace-Datei " + o.spur + " kann nicht geschrieben werden");
    audio::SetzeSenke(nullptr);
    return 2;
  }
  return 0;
}

// What went to standard output (the help, too, which CLI11 writes to
// std::cout) must have arrived; a failed write (a full disk) is said in one
// line. A write that failed before (a stream flushed on its own) left its
// reason in errno.
bool AusgabeGeschrieben() {
  const int vorher = errno;
  errno = 0;
  std::cout.flush();
  const int beim_strom = errno;
  if (std::fflush(stdout) == 0 && !std::ferror(stdout) && std::cout.good()) return true;
  const int fehler = errno != 0 ? errno : (beim_strom != 0 ? beim_strom : vorher);
  Fehlerzeile(std::string("die Standardausgabe kann nicht geschrieben werden: ") +
              (fehler != 0 ? std::strerror(fehler) : "Schreibfehler"));
  return false;
}

// Completes the WAV file, the trace and standard output. A write that failed
// on any of them (a full disk) is said in one line each, and the run then
// ends with exit code 1 instead of counting as done.
bool SpracheBeenden(const Optionen& o) {
  audio::Senke().Abwarten();
  bool gut = true;
  std::string fehler;
  if (!audio::SenkeAbschliessen(&fehler)) {
    Fehlerzeile(Wav(o) + " kann nicht geschrieben werden: " + fehler);
    gut = false;
  }
  if (!spur::Schliessen()) {
    Fehlerzeile("die --trace-Datei " + o.spur + " kann nicht geschrieben werden");
    gut = false;
  }
  return AusgabeGeschrieben() && gut;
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
    return AusgabeGeschrieben() ? 0 : 1;
  }
  if (o.rate || !o.geraet.empty()) {
    Fehlerzeile("--rate und --device gehen nur mit --say, --say-phonemes und --read");
    return 2;
  }
  for (const auto& [option, name] : {std::pair{"--trace", &o.spur}, std::pair{"--wav", &o.wav}}) {
    if (*name == kStandardausgabe) {
      Fehlerzeile(std::string(option) +
                  " - würde in den Vollbildschirm schreiben; bitte eine Datei nennen");
      return 2;
    }
  }
  if (const std::string ueber = AusgabeUeberEingabe(o, datei); !ueber.empty()) {
    Fehlerzeile(ueber);
    return 2;
  }
  if (o.wav.empty()) {
    if (const int fehler = GeraetWaehlen(o); fehler != 0) return fehler;
  }
  if (!o.wav.empty()) {
    std::string fehler;
    if (!audio::OeffneWav(o.wav, &fehler)) {
      Fehlerzeile(Wav(o) + " kann nicht geschrieben werden: " + fehler);
      return 2;
    }
  }
  if (!o.spur.empty() && !spur::OeffneDatei(o.spur)) {
    Fehlerzeile("die --trace-Datei " + o.spur + " kann nicht geschrieben werden");
    audio::SetzeSenke(nullptr);
    return 2;
  }
  const int code = vollbild(datei, o.wav.empty());
  return SpracheBeenden(o) ? code : 1;
}

// --- German for the parser -----------------------------------------------
// The parser's own messages are English sentences of a few fixed forms; each
// form is said again in German, with the names and values it holds.

bool Zerlege(std::string_view text, std::string_view vor, std::string_view mitte,
             std::string_view nach, std::string* a, std::string* b) {
  if (!text.starts_with(vor) || !text.ends_with(nach) || text.size() < vor.size() + nach.size()) {
    return false;
  }
  text = text.substr(vor.size(), text.size() - vor.size() - nach.size());
  if (mitte.empty()) {
    *a = text;
    return true;
  }
  const size_t m = text.find(mitte);
  if (m == std::string_view::npos) return false;
  *a = text.substr(0, m);
  if (b) *b = text.substr(m + mitte.size());
  return true;
}

std::string Deutsch(const CLI::ParseError& e) {
  const std::string text = e.what();
  std::string a, b;
  if (dynamic_cast<const CLI::ExtrasError*>(&e)) {
    if (Zerlege(text, "The following argument was not expected: ", "", "", &a, nullptr)) {
      return "unerwartetes Argument: " + a;
    }
    if (Zerlege(text, "The following arguments were not expected: ", "", "", &a, nullptr)) {
      return "unerwartete Argumente: " + a;
    }
  }
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&e)) {
    if (Zerlege(text, "", ": ", " missing", &a, &b)) return a + " braucht einen Wert";
    if (Zerlege(text, "", " was given a disallowed flag override", "", &a, nullptr)) {
      return a + " nimmt keinen Wert";
    }
    return "falsche Zahl von Werten: " + text;
  }
  if (dynamic_cast<const CLI::ValidationError*>(&e)) return text;  // our validators' own words
  if (dynamic_cast<const CLI::ConversionError*>(&e)) {
    if (Zerlege(text, "Could not convert: ", " = ", "", &a, &b)) {
      return a + ": " + b + " ist kein erlaubter Wert";
    }
    if (Zerlege(text, "The value ", " is not an allowed value for ", "", &a, &b)) {
      return b + ": " + a + " ist kein erlaubter Wert";
    }
  }
  if (dynamic_cast<const CLI::RequiresError*>(&e) && Zerlege(text, "", " requires ", "", &a, &b)) {
    return a + " geht nur mit " + b;
  }
  if (dynamic_cast<const CLI::ExcludesError*>(&e) && Zerlege(text, "", " excludes ", "", &a, &b)) {
    return a + " und " + b + " gehen nicht zusammen";
  }
  if (dynamic_cast<const CLI::RequiredError*>(&e) &&
      Zerlege(text, "", " is required", "", &a, nullptr)) {
    return a + " fehlt";
  }
  return "falsche Befehlszeile: " + text;
}

// --help in German: the headings and labels of the parser's help page.
void DeutscheHilfe(CLI::App& app) {
  auto format = std::make_shared<CLI::Formatter>();
  format->label("Usage", "Aufruf");
  format->label("OPTIONS", "OPTIONEN");
  format->label("Positionals", "Argumente");
  format->label("Needs", "braucht");
  format->label("Excludes", "schließt aus");
  format->label("REQUIRED", "Pflicht");
  format->label("Env", "Umgebung");
  format->column_width(32);
  app.formatter(format);
  app.option_defaults()->group("Optionen");
  app.set_help_flag("-h,--help", "diese Hilfe zeigen und enden");
  app.set_version_flag("--version", kVersion, "die Version zeigen und enden");
}

// A validator whose message is ours alone (the parser puts the option's name
// before it).
CLI::Validator Pruefung(std::function<std::string(std::string&)> pruefe) {
  return CLI::Validator(std::move(pruefe), "");
}

// A validator for an option that names a file to read ("-" = standard
// input): a regular file that can be opened.
CLI::Validator LesbareDatei(std::string option) {
  return Pruefung([option](std::string& name) {
    if (name == "-") return std::string();
    std::string grund;
    const int fd = dos::OeffneZumLesen(name, &grund);
    if (fd >= 0) {
      ::close(fd);
      return std::string();
    }
    // A pipe goes through standard input, where it is read as it comes.
    return "die Datei " + name + " kann nicht gelesen werden: " + Grund(grund) +
           (dos::KeineNormaleDatei(name) ? " (für eine Pipe: " + option + " -)" : "");
  });
}

// The lines of --phonemes go out in pieces of this size, and at the end.
constexpr size_t kAusgabeStueck = size_t{1} << 16;

// The buffer the lines gather in, as large as it will be: grown step by
// step, it would touch more fresh pages than it holds.
std::string AusgabePuffer() {
  std::string aus;
  aus.reserve(kAusgabeStueck + 4 * kWortBytes);
  return aus;
}

// Writes what is gathered to standard output and empties it. A failed write
// is seen at the end, as for every mode that prints.
void Hinaus(std::string* aus) {
  if (aus->empty()) return;
  std::fwrite(aus->data(), 1, aus->size(), stdout);
  std::fflush(stdout);
  aus->clear();
}

// The words that follow the first word of --phonemes, as far as none begins
// with "-": [von, bis) of argv, or an empty range. The parser takes every one
// of them as a word of --phonemes, after looking at each at length (for
// 20 000 words it takes longer than their phonemes), so they are handed over
// in one piece after parsing instead. Where --phonemes stands is found as the
// parser finds it, past the values of the options before it.
std::pair<int, int> PhonemLauf(CLI::App& app, const CLI::Option* phonemes, int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--") break;
    if (a.size() < 2 || a[0] != '-' || a.find('=') != std::string::npos) continue;
    const CLI::Option* option = app.get_option_no_throw(a);
    if (!option) break;  // the parser says what is wrong with it
    if (option == phonemes) {
      int bis = i + 2;
      while (bis < argc && argv[bis][0] != '-') ++bis;
      if (i + 2 < bis) return {i + 2, bis};
      break;
    }
    if (option->get_items_expected_min() > 0) ++i;  // its value, whatever it is
  }
  return {0, 0};
}

// Why LSTPEGEL.DAT was passed over at the last reading.
std::string& PegelbankMeldungText() {
  static std::string meldung;
  return meldung;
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
  const std::string setup = dos::ImArbeitsordner("SETUP.DAT");
  if (dos::DateiLesbar(setup)) {
    std::string inhalt;
    if (!dos::LiesDatei(setup, &inhalt)) dos::Laufzeitfehler(100, setup);
    SetupWerte w;
    int zeile = 0;
    if (ZerlegeSetup(inhalt, &w, &zeile) == SetupStatus::kBereichsfehler) {
      dos::Laufzeitfehler(201, setup + ", Zeile " + std::to_string(zeile));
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
  // A saved copy that cannot be one (a start with a damaged bank wrote one
  // of silence before) is passed over: it would silence every later run.
  PegelbankMeldungText().clear();
  std::string pegel;
  const std::string pegel_pfad = dos::ImArbeitsordner("LSTPEGEL.DAT");
  if (dos::DateiLesbar(pegel_pfad) && dos::LiesDatei(pegel_pfad, &pegel)) {
    if (const std::string fehler = sound::PegelbankFehler(pegel); !fehler.empty()) {
      PegelbankMeldungText() = "Die gesicherte Lautbank LSTPEGEL.DAT " + fehler +
                               "; sie wird übergangen, es gilt die Lautbank aus TALVOREX.DAT.";
      return;
    }
    a.BankName = pegel_pfad;
    sound::BankLaden();
    a.BankName = "TALVOREX.DAT";
  }
}

const std::string& PegelbankMeldung() { return PegelbankMeldungText(); }

namespace {
bool nur_noch_beenden = false;
}  // namespace

int Befehlszeile(int argc, char** argv, Vollbildprogramm vollbild) {
  nur_noch_beenden = false;
  if (argc > 0) dos::SetzeProgrammPfad(argv[0]);
  CLI::App app{"Talvorex liest deutschen Text vor.", "talvorex"};
  DeutscheHilfe(app);
  Optionen o;

  // The modes, one entry each; they exclude each other.
  std::vector<Modus> modi;
  std::string say_phonemes;
  modi.push_back({.option = app.add_option("--say-phonemes", say_phonemes,
                                           "eine Phonemfolge sprechen, wie sie dasteht, und enden")
                                ->type_name("PHONEME"),
                  .ausfuehren = [&] {
                    sound::SprichPhoneme(Text(say_phonemes));
                    return 0;
                  }});
  std::string say;
  modi.push_back(
      {.option = app.add_option("--say", say,
                                "TEXT vorlesen, wie der Editor eine Zeile liest, und enden; ein "
                                "langer Text in Stücken, die an Wortgrenzen enden")
                     ->type_name("TEXT"),
       .ausfuehren = [&] {
         for (const std::string& zeile : speech::InZeilen(cp437::AusUtf8(say))) {
           speech::SprichZeile(zeile);
         }
         return 0;
       }});
  std::string read;
  modi.push_back(
      {.option =
           app.add_option(
                  "--read", read,
                  "eine Textdatei Zeile für Zeile vorlesen und enden (\"-\" = Standardeingabe)")
               ->type_name("DATEI")
               ->check(LesbareDatei("--read")),
       .ausfuehren = [&] {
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
                     "für jedes Wort, wie es die Zeile zerlegt, die Phonemfolge ausgeben, mit der "
                     "es gesprochen würde (Lexikon, Grundlexikon oder Regeln), eine Zeile je Wort, "
                     "in doppelten Anführungszeichen")
          ->type_name("WORT");
  modi.push_back({.option = phonemes, .spricht = false, .druckt = true, .ausfuehren = [&] {
                    // The parser hands --phonemes its first argument whatever
                    // it is, so "--phonemes --quelle WORT" arrives here.
                    if (!woerter.empty() && woerter.front() == "--quelle") {
                      quelle = true;
                      woerter.erase(woerter.begin());
                    }
                    // One look at the lexicon files for the whole command;
                    // the lines go out in large pieces.
                    const lexikon::LexStapel stapel;
                    std::string aus = AusgabePuffer();
                    std::vector<std::string> teile;
                    for (const std::string& w : woerter) {
                      WortPhoneme(w, quelle, &aus, &teile);
                      if (aus.size() >= kAusgabeStueck) Hinaus(&aus);
                    }
                    Hinaus(&aus);
                    return 0;
                  }});
  std::string phonemdatei;
  CLI::Option* phonemdatei_option =
      app.add_option("--phonemes-datei", phonemdatei,
                     "wie --phonemes, für die Wörter jeder Zeile der Datei (durch Leerzeichen "
                     "getrennt; \"-\" = Standardeingabe)")
          ->type_name("DATEI")
          ->check(LesbareDatei("--phonemes-datei"));
  modi.push_back(
      {.option = phonemdatei_option, .spricht = false, .druckt = true, .ausfuehren = [&] {
         const int fd =
             phonemdatei == kStandardausgabe ? STDIN_FILENO : dos::OeffneZumLesen(phonemdatei);
         std::string grund = fd < 0 ? std::strerror(errno) : "";
         const lexikon::LexStapel stapel;
         std::string aus = AusgabePuffer();
         std::vector<std::string> teile;
         // What is done goes out before reading waits, so that a
         // script that writes a word and waits for its line gets it.
         const bool gelesen = fd >= 0 && DateiWoerter(
                                             fd,
                                             [&](std::string_view w) {
                                               WortPhoneme(w, quelle, &aus, &teile);
                                               if (aus.size() >= kAusgabeStueck) Hinaus(&aus);
                                             },
                                             [&] { Hinaus(&aus); }, &grund);
         Hinaus(&aus);
         if (fd > STDIN_FILENO) ::close(fd);
         if (gelesen) return 0;
         Fehlerzeile((phonemdatei == kStandardausgabe ? std::string("die Standardeingabe")
                                                      : "die Datei " + phonemdatei) +
                     " kann nicht gelesen werden: " + grund);
         return 1;
       }});
  CLI::Option* quelle_option = app.add_flag(
      "--quelle", quelle,
      "mit --phonemes und --phonemes-datei: hinter jeder Phonemfolge, woher sie kommt (lexikon, "
      "grundlexikon, regeln; nichts für ein Wort, das nicht gesprochen wird)");
  bool geraete = false;
  modi.push_back(
      {.option = app.add_flag("--geraete", geraete,
                              "die Tongeräte auflisten (* vor dem Standardgerät) und enden"),
       .spricht = false,
       .sprache = false,
       .druckt = true,
       .ausfuehren = [] {
         std::vector<audio::Geraet> liste;
         std::string meldung;
         if (!audio::Geraete(&liste, &meldung)) {
           Fehlerzeile("keine Tongeräte: " + meldung);
           return 1;
         }
         for (const audio::Geraet& g : liste) {
           std::printf("%s %s\n", g.standard ? "*" : " ", g.name.c_str());
         }
         if (liste.empty()) Fehlerzeile("keine Tongeräte gefunden");
         return liste.empty() ? 1 : 0;
       }});

  app.add_option("--wav", o.wav,
                 "der Ton geht in DATEI (WAV, 16 Bit mono, 44100 Hz) statt auf das Tongerät "
                 "(\"-\" = Standardausgabe, als Strom)")
      ->type_name("DATEI");
  app.add_option("--trace", o.spur,
                 "jedes Sprechereignis in DATEI schreiben, eine Zeile je Ereignis "
                 "(\"-\" = Standardausgabe)")
      ->type_name("DATEI");
  app.add_option("--rate", o.rate, "Abspielrate für diesen Aufruf (1 bis 65535)")
      ->type_name("N")
      ->check(Pruefung([](std::string& wert) {
        // What is wrong is told as what it is: no number, no whole number,
        // or a whole number outside the range.
        const char* anfang = wert.c_str();
        char* ende = nullptr;
        const long long zahl = std::strtoll(anfang, &ende, 10);
        if (ende == anfang || *ende != '\0') {
          std::strtod(anfang, &ende);
          if (ende != anfang && *ende == '\0') return wert + " ist keine ganze Zahl";
          return wert + " ist keine Zahl";
        }
        if (zahl >= 1 && zahl <= 65535) return std::string();
        return wert + " ist keine Rate von 1 bis 65535";
      }));
  app.add_flag("--sprechend", o.sprechend,
               "sprechende Führung: das Programm sagt, wohin Sie gehen, und eine Taste hält die "
               "Sprache sofort an (Strg+Alt+S schaltet sie um und wird gemerkt)");
  app.add_option("--device", o.geraet, "Ausgabegerät des Programms für diesen Aufruf")
      ->type_name("speaker|lpt|soundblaster")
      ->check(Pruefung([](std::string& wert) {
        if (wert == "speaker" || wert == "lpt" || wert == "soundblaster") return std::string();
        return wert + " ist keins von speaker, lpt, soundblaster";
      }));
  CLI::Option* ausgabe_option =
      app.add_option("--ausgabe", o.ausgabe,
                     "das Tongerät, sein Name oder ein Teil davon (wie --geraete sie nennt; "
                     "sonst TALVOREX_AUSGABE, sonst das Standardgerät)")
          ->type_name("NAME");
  std::string kodierung;
  app.add_option("--kodierung", kodierung,
                 "die Kodierung der Textdateien (des Editors und von --read), statt sie zu "
                 "erkennen")
      ->type_name("cp437|utf-8|latin-1")
      ->check(Pruefung([](std::string& name) {
        cp437::Kodierung k;
        return cp437::KodierungAusName(name, &k)
                   ? std::string()
                   : "unbekannte Kodierung " + name + " (cp437, utf-8 oder latin-1)";
      }));
  std::string datei;
  CLI::Option* datei_option =
      app.add_option("DATEI", datei, "Textdatei, die das Vollbildprogramm im Editor öffnet")
          ->type_name("");

  const auto [lauf_von, lauf_bis] = PhonemLauf(app, phonemes, argc, argv);
  std::vector<char*> befehlszeile(argv, argv + argc);
  befehlszeile.erase(befehlszeile.begin() + lauf_von, befehlszeile.begin() + lauf_bis);
  try {
    app.parse(static_cast<int>(befehlszeile.size()), befehlszeile.data());
    woerter.insert(woerter.begin() + (woerter.empty() ? 0 : 1), argv + lauf_von, argv + lauf_bis);
  } catch (const CLI::Success& e) {
    errno = 0;
    const int code = app.exit(e);
    return AusgabeGeschrieben() ? code : 1;
  } catch (const CLI::ParseError& e) {
    Fehlerzeile(Deutsch(e));
    return 2;
  }

  if (cp437::Kodierung k; cp437::KodierungAusName(kodierung, &k)) cp437::SetzeKodierungVorgabe(k);
  if (quelle_option->count() > 0 && phonemes->count() == 0 && phonemdatei_option->count() == 0) {
    Fehlerzeile("--quelle geht nur mit --phonemes oder --phonemes-datei");
    return 2;
  }

  const Modus* gewaehlt = nullptr;
  for (const auto& m : modi) {
    if (m.option->count() == 0) continue;
    if (gewaehlt) {
      Fehlerzeile(gewaehlt->option->get_name() + " und " + m.option->get_name() +
                  " gehen nicht zusammen");
      return 2;
    }
    gewaehlt = &m;
  }
  // The self-voicing mode for the run; the full-screen program switches it
  // with its key and remembers it, the command-line modes only follow it.
  if (SprechmodusBeimStart(o.sprechend)) {
    SprachfuehrungSchalten(true, LadeSprechEinstellung().echo);
  }
  if (ausgabe_option->count() > 0) {
    o.ausgabe_von = "--ausgabe";
    if (!o.wav.empty()) {
      Fehlerzeile("--ausgabe und --wav gehen nicht zusammen: der Ton geht in die WAV-Datei");
      return 2;
    }
  } else if (const char* name = std::getenv("TALVOREX_AUSGABE"); name && *name) {
    o.ausgabe = name;
    o.ausgabe_von = "TALVOREX_AUSGABE";
  }
  if (const std::string doppelt = StandardausgabeDoppelt(o, gewaehlt); !doppelt.empty()) {
    Fehlerzeile(doppelt);
    return 2;
  }
  // A file's name stays as the system spells it, byte for byte.
  if (!gewaehlt) return VollbildStarten(o, datei, vollbild, app);
  if (datei_option->count() > 0) {
    Fehlerzeile("ein Dateiname (" + datei + ") geht nur mit dem Vollbildprogramm");
    return 2;
  }
  if (!gewaehlt->sprache) return gewaehlt->ausfuehren();
  if (const std::string ueber = AusgabeUeberEingabe(o, read.empty() ? phonemdatei : read);
      !ueber.empty()) {
    Fehlerzeile(ueber);
    return 2;
  }
  if (gewaehlt->spricht && o.wav.empty()) {
    if (const int fehler = GeraetWaehlen(o); fehler != 0) return fehler;
  }
  if (const int fehler = SpracheVorbereiten(o, gewaehlt->spricht); fehler != 0) return fehler;
  const int ergebnis = gewaehlt->ausfuehren();
  const bool beendet = SpracheBeenden(o);
  // No sound device to close: the files are complete (or their fault said).
  nur_noch_beenden = !o.wav.empty();
  return beendet ? ergebnis : 1;
}

bool NurNochBeenden() { return nur_noch_beenden; }

}  // namespace app
