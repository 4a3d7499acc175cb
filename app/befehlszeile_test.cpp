#include "app/befehlszeile.h"

#include <algorithm>
#include <cstdlib>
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

TEST_F(EinstellungenTest, SavedBankReplacesTheLoadedOneAndNothingIsWritten) {
  TempOrdner ordner;
  ordner.Datei("LSTPEGEL.DAT", std::string(62042, '\x28'));
  app::LadeSprachEinstellungen();
  EXPECT_EQ(sound::Bank().Geladen, 62042);
  EXPECT_EQ(sound::Bank().proben[62041], 0x28);
  EXPECT_EQ(sound::Ausgabe().BankName, "TALVOREX.DAT");
  EXPECT_EQ(sound::Ausgabe().Abspielrate, 12000) << "no SETUP.DAT: start-up values stay";
  std::vector<std::string> dateien;
  for (const auto& e : fs::directory_iterator(ordner.pfad)) dateien.push_back(e.path().filename());
  EXPECT_EQ(dateien, std::vector<std::string>{"LSTPEGEL.DAT"});
}

// --- The built program ------------------------------------------------------

struct Lauf {
  int code;
  std::string aus, fehler;
};

Lauf Starte(const TempOrdner& ordner, const std::string& argumente) {
  const fs::path aus = ordner.pfad / "stdout.txt", fehler = ordner.pfad / "stderr.txt";
  const std::string befehl = "cd '" + ordner.pfad.string() + "' && '" TALVOREX_PROGRAMM "' " +
                             argumente + " >'" + aus.string() + "' 2>'" + fehler.string() + "'";
  const int status = std::system(befehl.c_str());
  Lauf l{WIFEXITED(status) ? WEXITSTATUS(status) : -1, {}, {}};
  dos::LiesDatei(aus.string(), &l.aus);
  dos::LiesDatei(fehler.string(), &l.fehler);
  return l;
}

TEST(Programm, BadInputGivesOneLineAndExitCode2) {
  TempOrdner ordner(false);
  const char* faelle[] = {
      "--bogus",
      "--device radio --say-phonemes a",
      "--rate 0 --say-phonemes a",
      "--rate 65536 --say-phonemes a",
      "--rate zwoelf --say-phonemes a",
      "--say-phonemes a --wav /nonexistent-folder/x.wav",
      "--say-phonemes a --trace /nonexistent-folder/x.txt --wav x.wav",
      "--kodierung latin1 --say-phonemes a",
      "--kodierung --read x.txt",
  };
  for (const char* f : faelle) {
    SCOPED_TRACE(f);
    const Lauf l = Starte(ordner, f);
    EXPECT_EQ(l.code, 2);
    EXPECT_EQ(l.fehler.rfind("talvorex: ", 0), 0u) << l.fehler;
    EXPECT_EQ(std::count(l.fehler.begin(), l.fehler.end(), '\n'), 1) << l.fehler;
  }
}

TEST(Programm, HelpAndVersion) {
  TempOrdner ordner(false);
  const Lauf l = Starte(ordner, "--help");
  EXPECT_EQ(l.code, 0);
  EXPECT_NE(l.aus.find("--say-phonemes"), std::string::npos);
  EXPECT_EQ(Starte(ordner, "--version").aus, "talvorex 4.01s\n");
}

// Without a mode the full-screen program runs; its options are checked
// before it looks for a terminal, and without one it ends at once.
TEST(Programm, FullScreenProgramWithoutATerminalOrWithModeOptions) {
  TempOrdner ordner(false);
  for (const char* f :
       {"", "text.txt", "--rate 9000", "--device lpt", "--say a text.txt", "--trace -"}) {
    SCOPED_TRACE(f);
    const Lauf l = Starte(ordner, std::string(f) + " </dev/null");
    EXPECT_EQ(l.code, 2);
    EXPECT_EQ(std::count(l.fehler.begin(), l.fehler.end(), '\n'), 1) << l.fehler;
  }
  // Nothing was written: no settings without a regular end.
  EXPECT_FALSE(fs::exists(ordner.pfad / "SETUP.DAT"));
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
    const char* fehler;
  };
  const Fall faelle[] = {
      {"--read rohr", "cannot read file rohr: Not a regular file (use --read - for a pipe)"},
      {"--read /dev/zero", "cannot read file /dev/zero: Not a regular file"},
      {"--read ordner", "cannot read file ordner: Is a directory"},
      {"--read fehlt", "cannot read file fehlt: No such file or directory"},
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
  EXPECT_NE(l.fehler.find("unknown encoding ascii (cp437, utf-8 or latin-1)"), std::string::npos)
      << l.fehler;
}

}  // namespace
