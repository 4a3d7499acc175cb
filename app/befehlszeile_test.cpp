#include "app/befehlszeile.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/dos/dateien.h"
#include "platform/pc/pc.h"
#include "platform/testing/aufnahme.h"
#include "sound/ausgabe.h"

namespace {

namespace fs = std::filesystem;

struct TempOrdner {
  fs::path pfad;
  fs::path alt = fs::current_path();
  explicit TempOrdner(bool hinein = true) {
    static int nummer = 0;
    pfad = fs::temp_directory_path() /
           ("talvorex_befehlszeile_" + std::to_string(getpid()) + "_" + std::to_string(++nummer));
    fs::create_directories(pfad);
    if (hinein) fs::current_path(pfad);
  }
  ~TempOrdner() {
    fs::current_path(alt);
    fs::remove_all(pfad);
  }
  void Datei(const std::string& name, const std::string& inhalt) const {
    std::ofstream(pfad / name, std::ios::binary) << inhalt;
  }
};

std::string SetupDatei(const std::string& rate, const std::string& port, const std::string& extern_,
                       const std::string& sb) {
  return "BYTES_PRO_SEKUNDE:\r\n" + rate + "\r\nLPT-SCHNITTSTELLE:\r\n" + port +
         "\r\nEXTERNER LAUTSPRECHER:\r\n" + extern_ + "\r\nSOUNDBLASTER:\r\n" + sb + "\r\n";
}

TEST(ZerlegeSetup, ReadsTheEightLinesAsStartUpDoes) {
  struct Fall {
    std::string name, inhalt;
    app::SetupStatus status;
    app::SetupWerte werte;
    int zeile;
  };
  using enum app::SetupStatus;
  const Fall faelle[] = {
      {"as written at exit",
       SetupDatei("12000", "888", "AUS", "AUS"),
       kGelesen,
       {12000, pc::kLpt1, false, false},
       0},
      {"both devices on",
       SetupDatei("20000", "632", "EIN", "EIN"),
       kGelesen,
       {20000, pc::kLpt2, true, true},
       0},
      {"LF line ends, leading blanks",
       "X\n  9000\nX\n956\nX\nEIN\nX\nAUS\n",
       kGelesen,
       {9000, pc::kLpt3, true, false},
       0},
      {"not a number gives 0",
       SetupDatei("abc", "12000 ", "AUS", "AUS"),
       kGelesen,
       {0, 0, false, false},
       0},
      {"EIN is case-sensitive",
       SetupDatei("12000", "888", "ein", "Ein"),
       kGelesen,
       {12000, pc::kLpt1, false, false},
       0},
      {"missing lines are empty", "X\r\n11000\r\n", kGelesen, {11000, 0, false, false}, 0},
      {"rate out of range", SetupDatei("70000", "888", "AUS", "AUS"), kBereichsfehler, {}, 2},
      {"negative port", SetupDatei("12000", "-1", "AUS", "AUS"), kBereichsfehler, {}, 4},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    app::SetupWerte w;
    int zeile = 0;
    ASSERT_EQ(app::ZerlegeSetup(f.inhalt, &w, &zeile), f.status);
    EXPECT_EQ(zeile, f.zeile);
    if (f.status != kGelesen) continue;
    EXPECT_EQ(w.Abspielrate, f.werte.Abspielrate);
    EXPECT_EQ(w.LptPort, f.werte.LptPort);
    EXPECT_EQ(w.ExternerLautsprecher, f.werte.ExternerLautsprecher);
    EXPECT_EQ(w.SoundBlasterAn, f.werte.SoundBlasterAn);
  }
}

class EinstellungenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pc::Einschalten();
    sound::AusgabeEinrichten();
    sound::SpracheEinrichten();
  }
};

TEST_F(EinstellungenTest, SoundBlasterWinsAndIsSwitchedOn) {
  TempOrdner ordner;
  const std::string setup = SetupDatei("20000", "632", "EIN", "EIN");
  ordner.Datei("SETUP.DAT", setup);
  app::LadeSprachEinstellungen();
  const auto& a = sound::Ausgabe();
  EXPECT_TRUE(a.SoundBlasterAn);
  EXPECT_FALSE(a.ExternerLautsprecher);
  EXPECT_EQ(a.LptPort, pc::kLpt2);
  EXPECT_EQ(a.Abspielrate, 20000);
  EXPECT_EQ(sound::Bank().Teiler, 59);
  EXPECT_TRUE(pc::Blick().dsp_lautsprecher) << "DSP command 0xD1";

  ordner.Datei("SETUP.DAT", SetupDatei("12000", "888", "EIN", "AUS"));
  app::LadeSprachEinstellungen();
  EXPECT_FALSE(a.SoundBlasterAn);
  EXPECT_TRUE(a.ExternerLautsprecher);
  EXPECT_FALSE(pc::Blick().dsp_lautsprecher) << "DSP command 0xD3";
}

// The recorded bank at another volume: every sample moved towards the rest
// level, as the volume steps move them.
std::string Leiser() {
  std::string pegel(62042, '\0');
  for (size_t i = 0; i < pegel.size(); ++i) {
    const int v = sound::Bank().proben[i];
    pegel[i] = static_cast<char>(32 + (v - 32) / 2);
  }
  return pegel;
}

TEST_F(EinstellungenTest, SavedBankReplacesTheLoadedOneAndNothingIsWritten) {
  TempOrdner ordner;
  const std::string pegel = Leiser();
  ordner.Datei("LSTPEGEL.DAT", pegel);
  app::LadeSprachEinstellungen();
  EXPECT_EQ(sound::Bank().Geladen, 62042);
  EXPECT_EQ(sound::Bank().proben[62041], static_cast<uint8_t>(pegel[62041]));
  EXPECT_EQ(app::PegelbankMeldung(), "");
  EXPECT_EQ(sound::Ausgabe().BankName, "TALVOREX.DAT");
  EXPECT_EQ(sound::Ausgabe().Abspielrate, 12000) << "no SETUP.DAT: start-up values stay";
  std::vector<std::string> dateien;
  for (const auto& e : fs::directory_iterator(ordner.pfad)) dateien.push_back(e.path().filename());
  EXPECT_EQ(dateien, std::vector<std::string>{"LSTPEGEL.DAT"});
}

// A saved bank that cannot be the recorded one at any volume is passed over
// with a notice, and the recorded bank speaks.
TEST_F(EinstellungenTest, ImpossibleSavedBankIsPassedOver) {
  const auto aufgenommen = sound::Bank().proben;
  std::string gekreuzt = Leiser();
  for (char& c : gekreuzt) c = static_cast<char>(64 - static_cast<uint8_t>(c));  // mirrored
  std::string kurz = Leiser();
  kurz.resize(62041);
  // The recorded bank itself, with one sample put across the rest level,
  // and one moved off it: the first sample that breaks it is named.
  std::string einer_gekreuzt(aufgenommen.begin(), aufgenommen.begin() + 62042);
  std::string einer_weg = einer_gekreuzt;
  size_t gekreuzt_bei = 40000, weg_bei = 30000;
  while (aufgenommen[gekreuzt_bei] <= 32) ++gekreuzt_bei;
  while (aufgenommen[weg_bei] != 32) ++weg_bei;
  einer_gekreuzt[gekreuzt_bei] = '\x14';
  einer_weg[weg_bei] = '\x14';         // below it, where the recorded one is on it
  einer_weg[weg_bei + 1000] = '\x00';  // later faults are not the first
  const struct {
    const char* name;
    std::string pegel;
    std::string grund;
  } faelle[] = {
      {"silence", std::string(62042, '\x20'), "hat überall denselben Wert"},
      {"one value", std::string(65500, '\x28'), "hat überall denselben Wert"},
      {"short", kurz, "ist zu kurz (62041 Bytes)"},
      {"empty", "", "ist zu kurz (0 Bytes)"},
      {"across the rest level", gekreuzt, "passt nicht zu TALVOREX.DAT (Probe "},
      {"one sample across the rest level", einer_gekreuzt,
       "passt nicht zu TALVOREX.DAT (Probe " + std::to_string(gekreuzt_bei) + ");"},
      {"one sample off the rest level", einer_weg,
       "passt nicht zu TALVOREX.DAT (Probe " + std::to_string(weg_bei) + ");"},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    TempOrdner ordner;
    ordner.Datei("LSTPEGEL.DAT", f.pegel);
    app::LadeSprachEinstellungen();
    EXPECT_EQ(sound::Bank().proben, aufgenommen);
    EXPECT_EQ(app::PegelbankMeldung().rfind(
                  std::string("Die gesicherte Lautbank LSTPEGEL.DAT ") + f.grund, 0),
              0u)
        << app::PegelbankMeldung();
    EXPECT_TRUE(sound::BankGanz());
  }
}

// --- The built program ------------------------------------------------------

struct Lauf {
  int code;
  std::string aus, fehler;
};

// Runs a command line in the folder, as a user whose home is the folder's
// "heim" (no XDG folders of the machine's user); umgebung is shell text
// before the program (TALVOREX_ORDNER is "." unless it changes that);
// ausgabe is where standard output goes (default: a file read back into aus).
Lauf StarteMit(const TempOrdner& ordner, const std::string& programm, const std::string& argumente,
               const std::string& umgebung = "", const std::string& ausgabe = "") {
  const fs::path aus = ordner.pfad / "stdout.txt", fehler = ordner.pfad / "stderr.txt";
  const std::string befehl =
      "cd '" + ordner.pfad.string() + "' && unset XDG_DATA_HOME XDG_CONFIG_HOME && export HOME='" +
      (ordner.pfad / "heim").string() + "' && " + umgebung + " '" + programm + "' " + argumente +
      " >'" + (ausgabe.empty() ? aus.string() : ausgabe) + "' 2>'" + fehler.string() + "'";
  const int status = std::system(befehl.c_str());
  Lauf l{WIFEXITED(status) ? WEXITSTATUS(status) : -1, {}, {}};
  dos::LiesDatei(aus.string(), &l.aus);
  dos::LiesDatei(fehler.string(), &l.fehler);
  return l;
}

Lauf Starte(const TempOrdner& ordner, const std::string& argumente,
            const std::string& umgebung = "") {
  return StarteMit(ordner, TALVOREX_PROGRAMM, argumente, umgebung);
}

// Bad input: one line in German on standard error, naming what was wrong
// (the option names as they are), and exit code 2.
TEST(Programm, BadInputGivesOneGermanLineAndExitCode2) {
  TempOrdner ordner(false);
  struct Fall {
    const char* argumente;
    const char* meldung;
  };
  const Fall faelle[] = {
      {"--bogus", "unerwartetes Argument: --bogus"},
      {"a.txt b.txt", "unerwartetes Argument: b.txt"},
      {"--say", "--say braucht einen Wert"},
      {"--device radio --say-phonemes a",
       "--device: radio ist keins von speaker, lpt, soundblaster"},
      {"--rate 0 --say-phonemes a", "--rate: 0 ist keine Rate von 1 bis 65535"},
      {"--rate 65536 --say-phonemes a", "--rate: 65536 ist keine Rate von 1 bis 65535"},
      {"--rate zwoelf --say-phonemes a", "--rate: zwoelf ist keine Zahl"},
      {"--quelle --say a", "--quelle geht nur mit --phonemes oder --phonemes-datei"},
      {"--say a --say-phonemes b", "--say-phonemes und --say gehen nicht zusammen"},
      {"--say a text.txt", "ein Dateiname (text.txt) geht nur mit dem Vollbildprogramm"},
      {"--say-phonemes a --wav /nonexistent-folder/x.wav",
       "die WAV-Datei /nonexistent-folder/x.wav kann nicht geschrieben werden"},
      {"--say-phonemes a --trace /nonexistent-folder/x.txt --wav x.wav",
       "die --trace-Datei /nonexistent-folder/x.txt kann nicht geschrieben werden"},
      {"--kodierung latin1 --say-phonemes a",
       "--kodierung: unbekannte Kodierung latin1 (cp437, utf-8 oder latin-1)"},
      {"--kodierung --read x.txt", "--kodierung: unbekannte Kodierung --read"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.argumente);
    const Lauf l = Starte(ordner, f.argumente);
    EXPECT_EQ(l.code, 2);
    EXPECT_EQ(l.fehler.rfind(std::string("talvorex: ") + f.meldung, 0), 0u) << l.fehler;
    EXPECT_EQ(std::count(l.fehler.begin(), l.fehler.end(), '\n'), 1) << l.fehler;
  }
}

// The line says what is wrong with the value.
TEST(Programm, ARateThatIsNoNumberIsToldSo) {
  TempOrdner ordner(false);
  const struct {
    const char* rate;
    const char* fehler;
  } faelle[] = {
      {"abc", "talvorex: --rate: abc ist keine Zahl\n"},
      {"1.5", "talvorex: --rate: 1.5 ist keine ganze Zahl\n"},
      {"0", "talvorex: --rate: 0 ist keine Rate von 1 bis 65535\n"},
      {"70000", "talvorex: --rate: 70000 ist keine Rate von 1 bis 65535\n"},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.rate);
    const Lauf l = Starte(ordner, std::string("--rate ") + f.rate + " --say-phonemes a");
    EXPECT_EQ(l.code, 2);
    EXPECT_EQ(l.fehler, f.fehler);
  }
}

// Help and version that cannot be written (a full disk) are no success.
TEST(Programm, HelpAndVersionThatCannotBeWrittenFail) {
  std::error_code fehler;
  if (!fs::is_character_file("/dev/full", fehler)) GTEST_SKIP() << "no /dev/full here";
  TempOrdner ordner(false);
  for (const char* f : {"--help", "--version"}) {
    SCOPED_TRACE(f);
    const Lauf l = StarteMit(ordner, TALVOREX_PROGRAMM, f, "", "/dev/full");
    EXPECT_EQ(l.code, 1);
    EXPECT_EQ(
        l.fehler,
        "talvorex: die Standardausgabe kann nicht geschrieben werden: No space left on device\n");
  }
}

TEST(Programm, GermanHelpAndVersion) {
  TempOrdner ordner(false);
  const Lauf l = Starte(ordner, "--help");
  EXPECT_EQ(l.code, 0);
  for (const char* teil :
       {"Talvorex liest deutschen Text vor.", "Aufruf: talvorex [OPTIONEN] [DATEI]",
        "Optionen:", "--say-phonemes PHONEME", "--wav DATEI", "--geraete", "--ausgabe NAME",
        "diese Hilfe zeigen"}) {
    EXPECT_NE(l.aus.find(teil), std::string::npos) << teil << "\n" << l.aus;
  }
  for (const char* englisch : {"Usage", "Options", "Print this help", "Positionals", "Needs"}) {
    EXPECT_EQ(l.aus.find(englisch), std::string::npos) << englisch;
  }
  EXPECT_EQ(Starte(ordner, "--version").aus, "talvorex 4.01s\n");
}

// Without a mode the full-screen program runs; its options are checked
// before it looks for a terminal, and without one it ends at once.
TEST(Programm, FullScreenProgramWithoutATerminalOrWithModeOptions) {
  TempOrdner ordner(false);
  for (const char* f : {"", "text.txt", "--rate 9000", "--device lpt", "--say a text.txt",
                        "--trace -", "--wav -"}) {
    SCOPED_TRACE(f);
    const Lauf l = Starte(ordner, std::string(f) + " </dev/null", "unset TALVOREX_ORDNER;");
    EXPECT_EQ(l.code, 2);
    EXPECT_EQ(std::count(l.fehler.begin(), l.fehler.end(), '\n'), 1) << l.fehler;
  }
  // Nothing was written: no settings without a regular end, and no working
  // folder either.
  EXPECT_FALSE(fs::exists(ordner.pfad / "SETUP.DAT"));
  EXPECT_FALSE(fs::exists(ordner.pfad / "heim"));
}

// A saved bank of silence is passed over with a line on standard error, and
// the word is heard.
TEST(Programm, SilentSavedBankIsPassedOverWithANotice) {
  TempOrdner ordner(false);
  ordner.Datei("LSTPEGEL.DAT", std::string(62042, '\x20'));
  const Lauf l = Starte(ordner, "--say Haus --wav x.wav");
  EXPECT_EQ(l.code, 0);
  EXPECT_EQ(l.fehler,
            "talvorex: Die gesicherte Lautbank LSTPEGEL.DAT hat überall denselben Wert; sie wird "
            "übergangen, es gilt die Lautbank aus TALVOREX.DAT.\n");
  std::string wav;
  ASSERT_TRUE(dos::LiesDatei((ordner.pfad / "x.wav").string(), &wav));
  const std::string daten = wav.substr(44);
  EXPECT_NE(daten.find_first_not_of(daten.substr(0, 2)), std::string::npos) << "all silence";
}

TEST(Programm, SayPhonemesTracesToStandardOutput) {
  TempOrdner ordner(false);
  const Lauf l = Starte(ordner, "--say-phonemes hauz --trace - --wav x.wav");
  EXPECT_EQ(l.code, 0) << l.fehler;
  EXPECT_EQ(l.aus,
            "word \"hauz\"\nphonemes \"hauz\"\nplay 58140 59520\nplay 23100 25400\n"
            "play 49260 50890\n");
}

// The WAV lasts as long as the trace says: every stretch (Ende - Anfang) x
// Takte x Teiler timer clocks, every pause its milliseconds, within one
// sample per event; on each device, and with the rate that SETUP.DAT sets.
TEST(Programm, WavFileLastsAsLongAsItsStretchesAndPauses) {
  struct Fall {
    std::string optionen, setup;
    int teiler, takte;
  };
  const Fall faelle[] = {
      {"--device speaker", "", 50, 2},
      {"--device lpt", "", 50, 2},
      {"--device soundblaster", "", 50, 2},
      {"--device lpt --rate 20000", "", 59, 1},
      {"", SetupDatei("6000", "888", "EIN", "EIN"), 66, 3},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.optionen + " " + f.setup);
    TempOrdner ordner(false);
    if (!f.setup.empty()) ordner.Datei("SETUP.DAT", f.setup);
    const Lauf l =
        Starte(ordner,
               "--say-phonemes 'ha!lo: v\xC3\xA4:lt' --wav out.wav --trace spur.txt " + f.optionen);
    ASSERT_EQ(l.code, 0) << l.fehler;
    std::string spur;
    ASSERT_TRUE(dos::LiesDatei((ordner.pfad / "spur.txt").string(), &spur));
    std::istringstream zeilen(spur);
    std::string art;
    double erwartet = 0;
    int ereignisse = 0;
    while (zeilen >> art) {
      if (art == "play") {
        double a, e;
        zeilen >> a >> e;
        erwartet += (e - a) * f.takte * f.teiler * 44100.0 / 1193182.0;
        ++ereignisse;
      } else if (art == "pause") {
        double ms;
        zeilen >> ms;
        erwartet += ms * 44.1;
        ++ereignisse;
      }
      std::getline(zeilen, art);
    }
    EXPECT_EQ(ereignisse, 9);
    SF_INFO info{};
    SNDFILE* wav = sf_open((ordner.pfad / "out.wav").c_str(), SFM_READ, &info);
    ASSERT_NE(wav, nullptr);
    sf_close(wav);
    EXPECT_EQ(info.samplerate, 44100);
    EXPECT_EQ(info.channels, 1);
    EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    EXPECT_NEAR(static_cast<double>(info.frames), erwartet, ereignisse);
    EXPECT_GT(info.frames, 0);
  }
}

// An output named as the file the run reads, under any of its names, would
// replace the text with sound or a trace: refused before anything is
// written, for --read and for the full-screen program's text alike.
TEST(Programm, OutputThatWouldReplaceTheTextIsRefused) {
  TempOrdner ordner(false);
  const std::string text = "Hallo Welt.\r\n";
  ordner.Datei("text.txt", text);
  fs::create_hard_link(ordner.pfad / "text.txt", ordner.pfad / "hart.txt");
  fs::create_symlink("text.txt", ordner.pfad / "weich.txt");
  const char* faelle[] = {
      "--read text.txt --wav text.txt",
      "--read text.txt --trace ./text.txt",
      "--read text.txt --wav hart.txt",
      "--read weich.txt --trace text.txt",
      "--read - --wav text.txt <text.txt",
      "--wav weich.txt text.txt </dev/null",
      "--say-phonemes a --wav x.out --trace x.out",
  };
  for (const char* f : faelle) {
    SCOPED_TRACE(f);
    const Lauf l = Starte(ordner, f);
    EXPECT_EQ(l.code, 2);
    EXPECT_EQ(std::count(l.fehler.begin(), l.fehler.end(), '\n'), 1) << l.fehler;
    std::string jetzt;
    ASSERT_TRUE(dos::LiesDatei((ordner.pfad / "text.txt").string(), &jetzt));
    EXPECT_EQ(jetzt, text);
    EXPECT_FALSE(fs::exists(ordner.pfad / "x.out"));
  }
  EXPECT_EQ(Starte(ordner, "--read text.txt --wav anders.wav --trace spur.txt").code, 0);
}

// --read takes a regular file; a FIFO or a device is refused at once (a
// pipe goes through standard input, which is read as it comes).
TEST(Programm, ReadTakesRegularFilesAndStreamsStandardInput) {
  TempOrdner ordner(false);
  ASSERT_EQ(::mkfifo((ordner.pfad / "rohr").c_str(), 0600), 0);
  fs::create_directory(ordner.pfad / "ordner");
  struct Fall {
    const char* argumente;
    std::string fehler;
  };
  const Fall faelle[] = {
      {"--read rohr",
       "die Datei rohr kann nicht gelesen werden: keine gewöhnliche Datei (für eine Pipe: --read "
       "-)"},
      {"--read /dev/zero",
       "die Datei /dev/zero kann nicht gelesen werden: keine gewöhnliche Datei"},
      {"--read ordner",
       "die Datei ordner kann nicht gelesen werden: " + std::string(std::strerror(EISDIR))},
      {"--read fehlt",
       "die Datei fehlt kann nicht gelesen werden: " + std::string(std::strerror(ENOENT))},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.argumente);
    const Lauf l = Starte(ordner, std::string(f.argumente) + " --wav x.wav");
    EXPECT_EQ(l.code, 2);
    EXPECT_NE(l.fehler.find(f.fehler), std::string::npos) << l.fehler;
  }
  // Standard input from a FIFO that a writer fills once the program runs.
  const std::string befehl = "cd '" + ordner.pfad.string() +
                             "' && { '" TALVOREX_PROGRAMM
                             "' --read - --trace - --wav x.wav <rohr >spur.txt & "
                             "echo 'Eins. Zwei.' >rohr; wait $!; }";
  const int status = std::system(befehl.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  std::string spur;
  ASSERT_TRUE(dos::LiesDatei((ordner.pfad / "spur.txt").string(), &spur));
  EXPECT_NE(spur.find("word \"Zwei.\""), std::string::npos) << spur;
}

// --- The working folder ------------------------------------------------------

// SETUP.DAT, LSTPEGEL.DAT and the lexicon live in one folder, found the same
// way by the program and by the lexicon tool: TALVOREX_ORDNER; else the
// current directory when it holds one of them already; else
// $XDG_DATA_HOME/talvorex, else ~/.local/share/talvorex. It is made (for the
// user alone) by the first write, never by a run that writes nothing.
TEST(Arbeitsordner, WhereTheProgramsFilesLive) {
  struct Fall {
    const char* name;
    std::string umgebung;           // shell text; the folder is $D
    std::vector<const char*> hier;  // files in the current directory before
    std::string ordner;             // where the files must be, below $D
  };
  const std::string ohne = "unset TALVOREX_ORDNER;";
  const Fall faelle[] = {
      {"a fresh user", ohne, {}, "heim/.local/share/talvorex"},
      {"XDG_DATA_HOME", ohne + "export XDG_DATA_HOME=\"$D/daten\";", {}, "daten/talvorex"},
      {"a relative XDG_DATA_HOME counts as none",
       ohne + "export XDG_DATA_HOME=daten;",
       {},
       "heim/.local/share/talvorex"},
      {"a DOS installation: SETUP.DAT here", ohne, {"SETUP.DAT"}, "."},
      {"a lexicon here", ohne + "export XDG_DATA_HOME=\"$D/daten\";", {"LX.IDX"}, "."},
      {"TALVOREX_ORDNER",
       "export TALVOREX_ORDNER=\"$D/eigen/ordner\";",
       {"SETUP.DAT"},
       "eigen/ordner"},
      {"TALVOREX_ORDNER=.", "export TALVOREX_ORDNER=.;", {}, "."},
      {"an empty TALVOREX_ORDNER counts as none",
       "export TALVOREX_ORDNER=;",
       {},
       "heim/.local/share/talvorex"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    TempOrdner ordner(false);
    const std::string umgebung = "D='" + ordner.pfad.string() + "'; " + f.umgebung;
    for (const char* name : f.hier) {
      ordner.Datei(name, name == std::string("LX.IDX") ? std::string(104, '\0')
                                                       : SetupDatei("7000", "888", "AUS", "AUS"));
    }
    const fs::path ziel = ordner.pfad / f.ordner;

    // Runs that only read make nothing; a SETUP.DAT here counts only when
    // this is the working folder.
    EXPECT_EQ(Starte(ordner, "--phonemes Haus", umgebung).code, 0);
    // "Ja." is spoken 1000 below the rate of SETUP.DAT.
    const Lauf lesen = Starte(ordner, "--say Ja. --wav x.wav --trace -", umgebung);
    EXPECT_EQ(lesen.code, 0) << lesen.fehler;
    const bool setup_hier = !f.hier.empty() && f.hier.front() == std::string("SETUP.DAT");
    EXPECT_EQ(lesen.aus.find("rate 6000\n") != std::string::npos, setup_hier && f.ordner == ".");
    if (f.ordner != ".") {
      EXPECT_FALSE(fs::exists(ziel)) << "made by a run that writes nothing";
    }

    // The lexicon tool writes there, and the program reads it there.
    const Lauf dazu = StarteMit(ordner, TALVOREX_LEXIKON, "add Haus hauz", umgebung);
    ASSERT_EQ(dazu.code, 0) << dazu.fehler;
    EXPECT_TRUE(fs::exists(ziel / "LX.PDF"));
    EXPECT_TRUE(fs::exists(ziel / "LX.IDX"));
    if (f.ordner != ".") {
      EXPECT_FALSE(fs::exists(ordner.pfad / "LX.PDF"));
      EXPECT_EQ(fs::status(ziel).permissions(), fs::perms::owner_all);
    }
    EXPECT_EQ(Starte(ordner, "--phonemes Haus", umgebung).aus, "\"hauz\"\n");

    // SETUP.DAT is read from there too.
    ordner.Datei((fs::path(f.ordner) / "SETUP.DAT").string(),
                 SetupDatei("9000", "888", "AUS", "AUS"));
    const Lauf rate = Starte(ordner, "--say Ja. --wav x.wav --trace -", umgebung);
    EXPECT_NE(rate.aus.find("rate 8000\n"), std::string::npos) << rate.aus;
  }
}

// --- --say, --wav - -------------------------------------------------------------

// --say speaks the whole text, however long, cut at word boundaries.
TEST(Programm, SaySpeaksALongTextWhole) {
  TempOrdner ordner(false);
  std::string text;
  for (int i = 1; i <= 100; ++i)
    text += "wort" + std::string(1, static_cast<char>('a' + i % 26)) + " ";
  ASSERT_GT(text.size(), 549u);
  const Lauf l = Starte(ordner, "--say '" + text + "' --wav x.wav --trace -");
  ASSERT_EQ(l.code, 0) << l.fehler;
  std::string woerter;
  for (size_t pos = 0; (pos = l.aus.find("word \"", pos)) != std::string::npos; pos += 6) {
    woerter += l.aus.substr(pos + 6, l.aus.find('"', pos + 6) - pos - 6) + " ";
  }
  EXPECT_EQ(woerter, text);
}

std::string Kopf(uint32_t riff, uint32_t daten) {
  std::string k(
      "RIFF....WAVEfmt \x10\0\0\0\x01\0\x01\0\x44\xAC\0\0\x88\x58\x01\0\x02\0\x10\0data....", 44);
  for (int i = 0; i < 4; ++i) {
    k[4 + i] = static_cast<char>(riff >> (8 * i) & 0xFF);
    k[40 + i] = static_cast<char>(daten >> (8 * i) & 0xFF);
  }
  return k;
}

// A shell command in the folder, with P the program; its exit status.
int Sh(const TempOrdner& ordner, const std::string& befehl) {
  const std::string ganz =
      "cd '" + ordner.pfad.string() + "' && P='" TALVOREX_PROGRAMM "' && " + befehl;
  return std::system(ganz.c_str());
}

// --wav - streams the WAV to standard output: into a pipe with the sizes
// streaming writers give (0xFFFFFFFF), into a file with the sizes put right
// (unless it is opened to append); the samples are those of --wav FILE.
// Standard output holds nothing else.
TEST(Programm, WavToStandardOutput) {
  TempOrdner ordner(false);
  const std::string sprich = "\"$P\" --say 'Guten Tag, wie geht es?' ";
  ASSERT_EQ(
      Sh(ordner, sprich + "--wav datei.wav && " + sprich + "--wav - | cat >rohr.wav && " + sprich +
                     "--wav - >umgeleitet.wav && " + sprich + "--wav - >>angehaengt.wav"),
      0);
  std::string datei, rohr, umgeleitet, angehaengt;
  ASSERT_TRUE(dos::LiesDatei((ordner.pfad / "datei.wav").string(), &datei));
  ASSERT_TRUE(dos::LiesDatei((ordner.pfad / "rohr.wav").string(), &rohr));
  ASSERT_TRUE(dos::LiesDatei((ordner.pfad / "umgeleitet.wav").string(), &umgeleitet));
  ASSERT_TRUE(dos::LiesDatei((ordner.pfad / "angehaengt.wav").string(), &angehaengt));
  ASSERT_GT(datei.size(), 44u + 44100);
  const auto daten = static_cast<uint32_t>(datei.size() - 44);
  EXPECT_EQ(datei.substr(0, 44), Kopf(daten + 36, daten));
  EXPECT_EQ(rohr.substr(0, 44), Kopf(0xFFFFFFFF, 0xFFFFFFFF));
  EXPECT_EQ(rohr.substr(44), datei.substr(44));
  EXPECT_EQ(umgeleitet, datei);
  EXPECT_EQ(angehaengt, rohr);

  for (const char* f : {"--say a --wav - --trace -", "--phonemes a --wav -", "--geraete --wav -"}) {
    SCOPED_TRACE(f);
    const Lauf l = Starte(ordner, f);
    EXPECT_EQ(l.code, 2);
    EXPECT_NE(l.fehler.find("schreiben beide auf die Standardausgabe"), std::string::npos)
        << l.fehler;
    EXPECT_TRUE(l.aus.empty());
  }
}

// A player that goes away ends the run at once and without a word: by
// SIGPIPE, as a pipe's writers end; with the signal ignored, exit code 1.
TEST(Programm, ClosedPipeEndsTheRunQuietly) {
  TempOrdner ordner(false);
  std::string lang;
  for (int i = 0; i < 2000; ++i) lang += "Das ist eine lange Zeile eines langen Textes.\r\n";
  ordner.Datei("lang.txt", lang);
  for (const auto& [vorher, code] :
       {std::pair{std::string(), 128 + SIGPIPE}, std::pair{std::string("trap '' PIPE; "), 1}}) {
    SCOPED_TRACE(vorher);
    const int status =
        Sh(ordner, "bash -c \"" + vorher +
                       "\\\"$P\\\" --read lang.txt --wav - 2>fehler.txt | head -c 1000 >/dev/null; "
                       "exit \\${PIPESTATUS[0]}\"");
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), code);
    std::string fehler;
    dos::LiesDatei((ordner.pfad / "fehler.txt").string(), &fehler);
    EXPECT_EQ(fehler, "");
  }
}

// --- The sound device ------------------------------------------------------------

// This machine has no sound card: ALSA's null device and a file recorder
// (the "file" plugin) in the user's ~/.asoundrc stand in for sound devices.
class Tongeraete : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(ordner_.pfad / "heim");
    ordner_.Datei("heim/.asoundrc",
                  "pcm.!default { type null }\n"
                  "pcm.talvorex_kopfhoerer { type null }\n"
                  "pcm.talvorex_mitschnitt { type file slave.pcm null format raw file \"" +
                      (ordner_.pfad / "mitschnitt.raw").string() + "\" }\n");
    const Lauf l = Starte(ordner_, "--geraete");
    if (l.code != 0) GTEST_SKIP() << "no sound system to ask: " << l.fehler;
    liste_ = l.aus;
  }
  TempOrdner ordner_{false};
  std::string liste_;
};

TEST_F(Tongeraete, ListedWithTheDefaultMarked) {
  for (const char* zeile : {"  talvorex_kopfhoerer\n", "  talvorex_mitschnitt\n", "* default\n"}) {
    EXPECT_NE(liste_.find(zeile), std::string::npos) << zeile << liste_;
  }
}

// --ausgabe and TALVOREX_AUSGABE choose a device by its name or a part of
// it; what the chosen one plays is what --wav would hold. A name that fits
// none, or several, is refused with the names there are.
TEST_F(Tongeraete, ChosenByNameOrPart) {
  struct Fall {
    const char* argumente;
    const char* umgebung;
    int code;
    const char* meldung;  // the start of the line on standard error; "" for none
    bool mitschnitt;      // the recorder played it
  };
  const Fall faelle[] = {
      {"--ausgabe MITSCHNITT", "", 0, "", true},
      {"--ausgabe talvorex_mitschnitt", "export TALVOREX_AUSGABE=kopf;", 0, "", true},
      {"", "export TALVOREX_AUSGABE=mitschnitt;", 0, "", true},
      {"--ausgabe kopf", "", 0, "", false},
      {"--ausgabe default", "", 0, "", false},
      {"--ausgabe nix", "", 2, "--ausgabe nix: kein solches Tongerät; es gibt ", false},
      {"", "export TALVOREX_AUSGABE=nix;", 2, "TALVOREX_AUSGABE nix: kein solches Tongerät", false},
      {"--ausgabe talvorex", "", 2, "--ausgabe talvorex passt auf mehrere Tongeräte: ", false},
      {"--ausgabe kopf --wav x.wav", "", 2, "--ausgabe und --wav gehen nicht zusammen", false},
      // A WAV file is no device: the variable does not matter then.
      {"--wav x.wav", "export TALVOREX_AUSGABE=nix;", 0, "", false},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(std::string(f.argumente) + " " + f.umgebung);
    fs::remove(ordner_.pfad / "mitschnitt.raw");
    const Lauf l = Starte(ordner_, std::string("--say 'Hallo Welt' ") + f.argumente, f.umgebung);
    EXPECT_EQ(l.code, f.code) << l.fehler;
    if (*f.meldung) {
      EXPECT_EQ(l.fehler.rfind(std::string("talvorex: ") + f.meldung, 0), 0u) << l.fehler;
      EXPECT_EQ(std::count(l.fehler.begin(), l.fehler.end(), '\n'), 1) << l.fehler;
    } else {
      EXPECT_EQ(l.fehler, "");
    }
    EXPECT_EQ(fs::exists(ordner_.pfad / "mitschnitt.raw"), f.mitschnitt);
  }
  // The names offered are those --geraete lists.
  const Lauf l = Starte(ordner_, "--say a --ausgabe nix");
  EXPECT_NE(l.fehler.find("\"talvorex_kopfhoerer\""), std::string::npos) << l.fehler;
  EXPECT_NE(l.fehler.find("\"default\""), std::string::npos) << l.fehler;

  ASSERT_EQ(Starte(ordner_, "--say 'Hallo Welt' --ausgabe mitschnitt").code, 0);
  ASSERT_EQ(Starte(ordner_, "--say 'Hallo Welt' --wav x.wav").code, 0);
  std::string gespielt, wav;
  ASSERT_TRUE(dos::LiesDatei((ordner_.pfad / "mitschnitt.raw").string(), &gespielt));
  ASSERT_TRUE(dos::LiesDatei((ordner_.pfad / "x.wav").string(), &wav));
  EXPECT_EQ(gespielt, wav.substr(44));
}

// The sound library is loaded only where sound goes to a device.
TEST_F(Tongeraete, NotLoadedWhereNoDeviceIsNeeded) {
  for (const auto& [argumente, geladen] :
       {std::pair{"--say Hallo --wav x.wav", false}, std::pair{"--phonemes Hallo", false},
        std::pair{"--say Hallo --wav -", false}, std::pair{"--say Hallo", true}}) {
    SCOPED_TRACE(argumente);
    // The dynamic loader names every library it loads on standard error.
    const Lauf l = Starte(ordner_, argumente, "export LD_DEBUG=libs;");
    EXPECT_EQ(l.fehler.find("libportaudio") != std::string::npos, geladen);
  }
}

// The words of a trace, as --read spoke them.
std::string GesagteWoerter(const std::string& spur) {
  std::string woerter;
  size_t pos = 0;
  while ((pos = spur.find("word \"", pos)) != std::string::npos) {
    const size_t ende = spur.find("\"\n", pos);
    const std::string wort = spur.substr(pos + 6, ende - pos - 6);
    if (!wort.empty()) woerter += (woerter.empty() ? "" : " ") + wort;
    pos = ende;
  }
  return woerter;
}

// --read takes every kind of text file as the editor does, and the
// encoding named by --kodierung instead of the one recognised.
TEST(Programm, ReadTakesEveryKindOfTextFile) {
  TempOrdner ordner(false);
  struct Fall {
    const char* name;
    std::string datei;
    const char* optionen;
    const char* woerter;
  };
  const Fall faelle[] = {
      {"code page 437, CR LF", "f\x81r Kartoffel\r\nund Salat", "", "für Kartoffel und Salat"},
      {"Linux text file", "Kartoffel\nund Salat\n", "", "Kartoffel und Salat"},
      {"UTF-8 with a byte-order mark",
       "\xEF\xBB\xBF"
       "f\xC3\xBCr\xE2\x80\xA6 \xF0\x9F\x99\x82\n",
       "", "für..."},
      {"Latin-1", "f\xFCr K\xF6ln\n", "", "für Köln"},
      {"Windows-1252", "f\xFCr 5 \x80\r\n", "", "für 5 Euro"},
      {"could be either: code page 437", "\x84Ja\x93", "", "äJa"},
      {"named Latin-1", "\x84Ja\x93", "--kodierung latin-1",
       "anführungs zeichen Ja anführungs zeichen"},
      {"named code page 437", "f\xC3\xBCr", "--kodierung cp437", "f r"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    ASSERT_TRUE(dos::SchreibeDateiAtomar((ordner.pfad / "text.txt").string(), f.datei));
    const Lauf l =
        Starte(ordner, std::string(f.optionen) + " --read text.txt --trace - --wav x.wav");
    EXPECT_EQ(l.code, 0) << l.fehler;
    EXPECT_EQ(GesagteWoerter(l.aus), f.woerter) << l.aus;
  }
  const Lauf l = Starte(ordner, "--kodierung ascii --read text.txt --wav x.wav");
  EXPECT_EQ(l.code, 2);
  EXPECT_NE(l.fehler.find("unbekannte Kodierung ascii (cp437, utf-8 oder latin-1)"),
            std::string::npos)
      << l.fehler;
}

}  // namespace
