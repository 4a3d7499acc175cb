/*
 * Checks the playback engine against a simulated PC. A test puts samples into the bank, sets the
 * device flags, plays a stretch and compares what it left behind: the port log, a snapshot of the
 * machine, the recorded sound or the trace text. Bank and settings are single objects shared by
 * the whole process, so a test that switches on a PC of its own calls AusgabeEinrichten again
 * before it sets rate or flags, which that call resets. The tests of the bank file work in a
 * scratch folder made the current directory.
 */
#include "sound/ausgabe.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/dos/dateien.h"
#include "platform/dos/dos.h"
#include "platform/pc/pc.h"
#include "platform/spur/spur.h"
#include "platform/testing/aufnahme.h"

namespace {

namespace fs = std::filesystem;
using pc::PortZugriff;

class AusgabeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // With schnellweg off each interrupt runs through the handler, so the port log can show its
    // writes one by one.
    pc::Einschalten({.sb_basis = 0x220, .schnellweg = false});
    sound::AusgabeEinrichten();
    // Comes after AusgabeEinrichten, which puts the bank back to divisor 58; 12000 gives divisor
    // 50 and two interrupts a sample, so one sample lasts 100 timer clocks.
    sound::SetzeAbspielrate(12000);
    aufnahme_ = &aufnahme::NimmAuf();
  }
  void TearDown() override {
    // The trace target is a string local to a test, so it is taken away here before another test
    // can trace into it.
    spur::Mitschneiden(nullptr);
    audio::SetzeSenke(nullptr);
  }

  // The card found and switched on, as start-up and the settings leave it.
  static void KarteBereit() {
    // The search has to come first: DspBefehl does nothing while SbBasis is 0.
    sound::SbSuchen();
    sound::DspBefehl(0xD1);
  }

  // Port writes of the log, reads left out.
  static std::vector<PortZugriff> Schreibzugriffe() {
    std::vector<PortZugriff> w;
    for (const auto& z : pc::Protokoll()) {
      if (z.schreiben) w.push_back(z);
    }
    return w;
  }

  aufnahme::Rekorder* aufnahme_ = nullptr;
};

struct TempOrdner {
  fs::path pfad;
  // Set before the constructor's body changes the directory, so it holds the folder to return to.
  fs::path alt = fs::current_path();
  TempOrdner() {
    pfad = fs::temp_directory_path() / ("talvorex_ausgabe_" + std::to_string(getpid()));
    fs::create_directories(pfad);
    fs::current_path(pfad);
  }
  ~TempOrdner() {
    // Leaves the folder before removing it, so that the process does not stay in a directory that
    // is gone.
    fs::current_path(alt);
    fs::remove_all(pfad);
  }
  void Datei(const std::string& name, size_t groesse, char fuellung = 7) const {
    std::ofstream(pfad / name, std::ios::binary) << std::string(groesse, fuellung);
  }
};

TEST_F(AusgabeTest, RateTableWithUnknownRatesAtTheTimingOf10000) {
  struct Fall {
    uint16_t rate, teiler, takte;
  };
  const Fall faelle[] = {
      {6000, 66, 3},  {7000, 57, 3},  {8000, 73, 2},  {9000, 66, 2},
      {10000, 58, 2}, {11000, 54, 2}, {12000, 50, 2}, {13000, 46, 2},
      {14000, 42, 2}, {15000, 39, 2}, {16000, 37, 2}, {20000, 59, 1},
      {5000, 58, 2},  {17000, 58, 2}, {0, 58, 2},     {11999, 58, 2},
  };
  std::string spur_text;
  spur::Mitschneiden(&spur_text);
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.rate);
    // Starts each case from 59 and 1, so an unknown rate such as 5000 must really set 58 and 2 and
    // cannot pass on values left by the case before.
    sound::SetzeAbspielrate(20000);
    sound::SetzeAbspielrate(f.rate);
    EXPECT_EQ(sound::Bank().Teiler, f.teiler);
    EXPECT_EQ(sound::Bank().Takte, f.takte);
  }
  EXPECT_EQ(spur_text.substr(0, 21), "rate 20000\nrate 6000\n");
}

TEST_F(AusgabeTest, BankLadenTakesAtMost65500Bytes) {
  TempOrdner ordner;
  struct Fall {
    size_t groesse;
    uint16_t geladen;
  };
  for (const Fall& f : {Fall{70000, 65500}, Fall{100, 100}, Fall{65500, 65500}}) {
    SCOPED_TRACE(f.groesse);
    // Puts the samples back to 32. BankLaden fills up the rest of the bank for TALVOREX.DAT alone,
    // so without this the 100-byte case would find the 9 of the 70000-byte case at index 100.
    sound::AusgabeEinrichten();
    ordner.Datei("BANK.DAT", f.groesse, 9);
    sound::Ausgabe().BankName = "BANK.DAT";
    sound::BankLaden();
    EXPECT_EQ(sound::Bank().Geladen, f.geladen);
    EXPECT_EQ(sound::Bank().Ende, f.geladen);
    EXPECT_EQ(sound::Bank().proben[f.geladen - 1], 9);
    if (f.geladen < sound::kBankGroesse) {
      EXPECT_EQ(sound::Bank().proben[f.geladen], 32);
    }
  }
}

TEST_F(AusgabeTest, ShortSampleBankLeavesTheMissingSamplesSilentAndSaysSo) {
  TempOrdner ordner;
  ordner.Datei("TALVOREX.DAT", 100, 50);
  for (auto& s : sound::Bank().proben) s = 5;  // stale contents from before
  sound::BankLaden();
  EXPECT_EQ(sound::Bank().Geladen, 100);
  EXPECT_EQ(sound::Bank().proben[99], 50);
  EXPECT_EQ(sound::Bank().proben[100], 32);
  EXPECT_EQ(sound::Bank().proben[65499], 32);
  EXPECT_EQ(sound::BankMeldung().rfind("Lautbank TALVOREX.DAT ist zu kurz (100 Bytes)", 0), 0u)
      << sound::BankMeldung();

  // 62042 is where the stretches end: the file is shorter than the bank but counts as whole, and
  // the earlier message must go.
  ordner.Datei("TALVOREX.DAT", 62042, 40);
  sound::BankLaden();
  EXPECT_EQ(sound::BankMeldung(), "");
}

TEST_F(AusgabeTest, BankSchreibenWritesEndeBytes) {
  TempOrdner ordner;
  ordner.Datei("IN.DAT", 100, 3);
  sound::Ausgabe().BankName = "IN.DAT";
  sound::BankLaden();
  sound::Ausgabe().BankName = "OUT.DAT";
  sound::BankSchreiben();
  EXPECT_EQ(fs::file_size("OUT.DAT"), 100u);
  std::string inhalt;
  ASSERT_TRUE(dos::LiesDatei("OUT.DAT", &inhalt));
  EXPECT_EQ(inhalt, std::string(100, 3));

  // Ende, not Geladen, sets the length written: 100 bytes were loaded, yet 62042 go out, those
  // after the first 100 at the rest level.
  sound::Bank().Ende = 62042;
  sound::BankSchreiben();
  EXPECT_EQ(fs::file_size("OUT.DAT"), 62042u);
  EXPECT_EQ(sound::BankSchreibFehler(), "");

  // From here writing fails; the file of the earlier save must keep its 62042 bytes, since a save
  // replaces it as a whole or not at all.
  dos::SchreibfehlerAb(1);
  sound::BankSchreiben();
  EXPECT_NE(sound::BankSchreibFehler(), "");
  EXPECT_EQ(fs::file_size("OUT.DAT"), 62042u);
}

// What one stretch writes to the ports before its first interrupt and after
// its last, and what the interrupts write, on each device.
TEST_F(AusgabeTest, PortSequenceOfOneStretchOnEachDevice) {
  struct Fall {
    const char* name;
    bool lpt, sb;
    std::vector<std::pair<uint16_t, uint8_t>> vorher, takt, nachher;
  };
  // Counters 1 and 0 both get the divisor of rate 12000, low byte 50, then high byte 0.
  const std::vector<std::pair<uint16_t, uint8_t>> timer = {{0x43, 0x76}, {0x41, 50}, {0x41, 0},
                                                           {0x43, 0x36}, {0x40, 50}, {0x40, 0}};
  const std::vector<std::pair<uint16_t, uint8_t>> zurueck = {{0x43, 0x36}, {0x40, 0},    {0x40, 0},
                                                             {0x43, 0x76}, {0x41, 0x12}, {0x41, 0},
                                                             {0x21, 0xB8}, {0xA1, 0x9D}};
  auto und = [](std::vector<std::pair<uint16_t, uint8_t>> a,
                const std::vector<std::pair<uint16_t, uint8_t>>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const std::vector<std::pair<uint16_t, uint8_t>> masken = {{0x21, 0xFE}, {0xA1, 0xFF}};
  // Sample value 40 goes out as 40 + 1 = 41 to the speaker and the parallel port and as 40 * 4 =
  // 160 to the card, there after the command 0x10. On port 0x61 the speaker sets the low two bits
  // (0x33) and afterwards clears bit 0 alone (0x32). The card case also has the parallel port flag
  // on, which the card flag overrides.
  const Fall faelle[] = {
      {"speaker",
       false,
       false,
       und(und(und(masken, {{0x61, 0x33}}), timer),
           {{0x43, 0xB0}, {0x42, 0x1A}, {0x42, 0}, {0x43, 0x90}}),
       {{0x42, 41}, {0x20, 0x60}},
       und(zurueck, {{0x61, 0x32}})},
      {"lpt", true, false, und(masken, timer), {{pc::kLpt2, 41}, {0x20, 0x60}}, zurueck},
      {"soundblaster",
       true,
       true,
       und(masken, timer),
       {{0x22C, 0x10}, {0x22C, 160}, {0x20, 0x60}},
       zurueck},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    pc::Einschalten({.sb_basis = 0x220, .schnellweg = false});
    sound::AusgabeEinrichten();
    KarteBereit();
    sound::SetzeAbspielrate(12000);
    sound::Ausgabe().LptPort = pc::kLpt2;
    sound::Ausgabe().ExternerLautsprecher = f.lpt;
    sound::Ausgabe().SoundBlasterAn = f.sb;
    sound::Bank().proben[1000] = 40;
    const auto vorher = pc::Blick();
    pc::Protokollieren(true);
    sound::SpieleBereich(1000, 1001);  // one sample: two interrupts at 12000

    // Set-up happens before time moves; then two interrupts; then the
    // restore.
    const auto w = Schreibzugriffe();
    ASSERT_FALSE(w.empty());
    std::vector<std::pair<uint16_t, uint8_t>> v, t, n;
    for (const auto& z : w) {
      // Writes made at the time of the first one are set-up. The next ones, up to twice the length
      // of takt, belong to the two interrupts: 4 for the speaker, 6 for the card. What follows is
      // the restore.
      auto& ziel = z.takt == w.front().takt ? v : t.size() < 2 * f.takt.size() ? t : n;
      ziel.emplace_back(z.port, z.wert);
    }
    EXPECT_EQ(v, f.vorher);
    EXPECT_EQ(t, und(f.takt, f.takt)) << "the sample goes out twice";
    EXPECT_EQ(n, f.nachher);

    const auto b = pc::Blick();
    EXPECT_EQ(b.vektor8, vorher.vektor8);
    EXPECT_EQ(b.maske_master, vorher.maske_master);
    EXPECT_EQ(b.maske_slave, vorher.maske_slave);
    EXPECT_EQ(b.zaehler[0].teiler, 0u) << "standard tick, divisor 65536";
    EXPECT_EQ(b.zaehler[1].teiler, 18u);
    EXPECT_EQ(b.unterbrechungen - vorher.unterbrechungen, 2u);
    EXPECT_EQ(b.eois - vorher.eois, 2u);
    EXPECT_TRUE(b.interrupts_an);
  }
}

TEST_F(AusgabeTest, DeviceValuesOfSampleValues) {
  struct Fall {
    uint8_t probe, lautsprecher_lpt, soundblaster;
  };
  // The device value is one byte, so the results wrap: 255 + 1 gives 0, 254 * 4 = 1016 gives 248,
  // and 255 * 4 = 1020 gives 252, the same as 63 * 4.
  const Fall faelle[] = {{63, 64, 252}, {254, 255, 248}, {255, 0, 252}, {32, 33, 128}, {0, 1, 0}};
  KarteBereit();
  for (const auto& f : faelle) {
    SCOPED_TRACE(int{f.probe});
    sound::Bank().proben[500] = f.probe;
    struct Geraet {
      bool lpt, sb;
      uint16_t port;
      uint8_t wert;
    };
    for (const Geraet& g : {Geraet{false, false, 0x42, f.lautsprecher_lpt},
                            Geraet{true, false, pc::kLpt1, f.lautsprecher_lpt},
                            Geraet{false, true, 0x22C, f.soundblaster}}) {
      sound::Ausgabe().ExternerLautsprecher = g.lpt;
      sound::Ausgabe().SoundBlasterAn = g.sb;
      pc::ProtokollLeeren();
      pc::Protokollieren(true);
      sound::SpieleBereich(500, 501);
      pc::Protokollieren(false);
      std::vector<uint8_t> gesendet;
      bool nach_dsp_befehl = false;
      for (const auto& z : Schreibzugriffe()) {
        if (z.port != g.port) continue;
        // On the card's port each value follows a 0x10, which is skipped. The flag tells the
        // command from a sample value, which might be 0x10 too.
        if (g.sb && !nach_dsp_befehl) {
          nach_dsp_befehl = z.wert == 0x10;
          continue;
        }
        nach_dsp_befehl = false;
        gesendet.push_back(z.wert);
      }
      // The speaker port also gets counter 2's set-up count (0x1A, 0) first.
      if (!g.lpt && !g.sb) gesendet.erase(gesendet.begin(), gesendet.begin() + 2);
      EXPECT_EQ(gesendet, (std::vector<uint8_t>{g.wert, g.wert})) << "port " << g.port;
    }
  }
}

TEST_F(AusgabeTest, SoundBlasterFlagWinsOverTheParallelPort) {
  KarteBereit();
  struct Fall {
    bool lpt, sb;
    uint16_t port;
  };
  for (const Fall& f : {Fall{true, true, 0x22C}, Fall{true, false, pc::kLpt1},
                        Fall{false, false, 0x42}, Fall{false, true, 0x22C}}) {
    SCOPED_TRACE(testing::Message() << "lpt " << f.lpt << " sb " << f.sb);
    sound::Ausgabe().ExternerLautsprecher = f.lpt;
    sound::Ausgabe().SoundBlasterAn = f.sb;
    pc::ProtokollLeeren();
    pc::Protokollieren(true);
    sound::SpieleBereich(0, 3);
    pc::Protokollieren(false);
    int an_ports[3] = {};
    for (const auto& z : Schreibzugriffe()) {
      an_ports[0] += z.port == 0x22C;
      an_ports[1] += z.port == pc::kLpt1;
      an_ports[2] += z.port == 0x42;
    }
    EXPECT_GT(f.port == 0x22C ? an_ports[0] : f.port == pc::kLpt1 ? an_ports[1] : an_ports[2], 0);
    // The set-up writes to 0x42 belong to the speaker alone, so a count of 0 there shows that the
    // other devices stay off it.
    EXPECT_EQ(an_ports[0] > 0, f.port == 0x22C);
    EXPECT_EQ(an_ports[1] > 0, f.port == pc::kLpt1);
    EXPECT_EQ(an_ports[2] > 0, f.port == 0x42);
  }
}

TEST_F(AusgabeTest, SbSuchenTriesTheSixResetPortsInOrder) {
  struct Fall {
    uint16_t karte;
    uint16_t gefunden;
    std::vector<uint16_t> versuchte;
  };
  // The base is the reset port less 6: a card at 0x220 answers after the reset at 0x226, the
  // second port tried. One at 0x270 would need 0x276, past the last port of the search, and so is
  // not found.
  const Fall faelle[] = {
      {0, 0, {0x216, 0x226, 0x236, 0x246, 0x256, 0x266}},
      {0x220, 0x220, {0x216, 0x226}},
      {0x260, 0x260, {0x216, 0x226, 0x236, 0x246, 0x256, 0x266}},
      {0x270, 0, {0x216, 0x226, 0x236, 0x246, 0x256, 0x266}},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.karte);
    pc::Einschalten({.sb_basis = f.karte, .schnellweg = false});
    sound::AusgabeEinrichten();
    pc::Protokollieren(true);
    EXPECT_EQ(sound::SbSuchen(), f.gefunden);
    EXPECT_EQ(sound::Ausgabe().SbBasis, f.gefunden);
    EXPECT_EQ(sound::Ausgabe().SoundBlasterDa, f.gefunden != 0);
    std::vector<uint16_t> versuchte;
    int lesen = 0;
    for (const auto& z : pc::Protokoll()) {
      if (z.schreiben && z.wert == 1) versuchte.push_back(z.port);
      lesen += !z.schreiben;
    }
    EXPECT_EQ(versuchte, f.versuchte);
    if (f.gefunden == 0) {
      EXPECT_EQ(lesen, 600) << "100 reads of each data port";
    }
  }
}

// A card that never becomes ready does not hang the stretch: it keeps its
// time and stays silent.
TEST_F(AusgabeTest, SoundBlasterWithoutCardGivesUpAndKeepsTheTime) {
  pc::Einschalten({.sb_basis = 0, .schnellweg = false});
  sound::AusgabeEinrichten();
  sound::SetzeAbspielrate(12000);
  EXPECT_EQ(sound::SbSuchen(), 0);
  sound::DspBefehl(0xD1);
  // Set by hand although no card was found: the stretch then runs with base 0 and polls port 0x0C,
  // the one counted below.
  sound::Ausgabe().SoundBlasterAn = true;
  // Values that vary, so the silence below comes from the card given up and not from a flat bank.
  for (uint16_t i = 0; i < 200; ++i) sound::Bank().proben[i] = static_cast<uint8_t>(i % 64);
  pc::Protokollieren(true);
  sound::SpieleBereich(0, 200);
  EXPECT_EQ(pc::Blick().unterbrechungen, 400u);
  int lesen = 0;
  for (const auto& z : pc::Protokoll()) lesen += !z.schreiben && z.port == 0x0C;
  EXPECT_EQ(lesen, sound::kDspGeduld) << "given up once, not at every interrupt";
  // 200 samples of 100 timer clocks at 1193182 clocks a second, recorded at 44100 a second: about
  // 739.
  EXPECT_NEAR(static_cast<double>(aufnahme_->Proben().size()), 200 * 100 * 44100.0 / 1193182, 1.0);
  for (int16_t s : aufnahme_->Proben()) ASSERT_EQ(s, 0);
}

TEST_F(AusgabeTest, EmptyStretchPlaysNothing) {
  std::string spur_text;
  spur::Mitschneiden(&spur_text);
  pc::Protokollieren(true);
  sound::SpieleBereich(700, 700);
  // An end below the start counts as empty as well. SpieleBereich writes the trace line before the
  // check, and the check comes before any port access, hence two trace lines and an empty log.
  sound::SpieleBereich(900, 800);
  EXPECT_EQ(spur_text, "play 700 700\nplay 900 800\n");
  EXPECT_TRUE(pc::Protokoll().empty());
  EXPECT_TRUE(aufnahme_->Proben().empty());
}

// The three devices are scaled alike around the rest level, so a bank that
// stays within the speaker's pulse range gives the same raw levels on each
// (their analogue stages then differ); above it the pulse cannot outlast the
// interrupt period and the speaker clips.
TEST_F(AusgabeTest, DevicesSoundAlikeAndTheSpeakerClipsAtTheDivisor) {
  auto spiele = [](bool lpt, bool sb, uint8_t obergrenze) {
    pc::Einschalten({.analog = false});
    sound::AusgabeEinrichten();
    KarteBereit();
    sound::SetzeAbspielrate(12000);  // divisor 50: pulses up to 50 clocks
    for (uint16_t i = 0; i < 2000; ++i) {
      // The pattern runs through the values 0 to 63; with a limit of 49 the longest pulse is 49 +
      // 1 = 50 clocks, just the divisor, so the speaker does not clip yet.
      sound::Bank().proben[i] = static_cast<uint8_t>(std::min<int>((i * 7) % 64, obergrenze));
    }
    sound::Ausgabe().ExternerLautsprecher = lpt;
    sound::Ausgabe().SoundBlasterAn = sb;
    auto& a = aufnahme::NimmAuf();
    sound::SpieleBereich(0, 2000);
    return a.Proben();
  };
  const auto lautsprecher = spiele(false, false, 49);
  EXPECT_TRUE(lautsprecher == spiele(true, false, 49));
  EXPECT_TRUE(lautsprecher == spiele(false, true, 49));
  EXPECT_TRUE(lautsprecher == spiele(false, false, 63)) << "values from 49 up give a full period";
  // The parallel port has no pulse to clip, so the values above 49 must make a difference there.
  EXPECT_FALSE(spiele(true, false, 63) == spiele(true, false, 49));
}

// Silence that the millisecond wait puts between two stretches counts for the
// DC blocker: a stretch at the rest level after a pause is silent, without the
// click of a level that jumped while nobody was looking.
TEST_F(AusgabeTest, StretchAfterAPauseStartsWithoutAClick) {
  // The first 1000 samples sit off the rest level; those from 1000 on are still at 32 from
  // AusgabeEinrichten.
  for (uint16_t i = 0; i < 1000; ++i) sound::Bank().proben[i] = 60;
  sound::SpieleBereich(0, 1000);
  dos::Warte(100);
  const size_t bis_hier = aufnahme_->Proben().size();
  sound::SpieleBereich(1000, 2000);
  // 1000 samples of 100 clocks give about 3696 recorded ones; the check keeps the loop from
  // passing over too few.
  ASSERT_GT(aufnahme_->Proben().size(), bis_hier + 3000);
  for (size_t i = bis_hier; i < aufnahme_->Proben().size(); ++i) {
    ASSERT_EQ(aufnahme_->Proben()[i], 0) << "sample " << i - bis_hier << " after the pause";
  }
}

// The fast path must give the very samples and the very machine state of
// interrupt-by-interrupt playing, on every device and with 1, 2 and 3
// interrupts per sample, also when the rate changes between stretches;
// without the analogue stages the timeline keeps its length and timing.
TEST_F(AusgabeTest, FastPathGivesTheSameSamplesAsEveryInterrupt) {
  struct Geraet {
    const char* name;
    bool lpt, sb;
    uint16_t sb_basis;
  };
  const Geraet geraete[] = {{"speaker", false, false, 0x220},
                            {"lpt", true, false, 0x220},
                            {"soundblaster", false, true, 0x220},
                            {"soundblaster without card", false, true, 0}};
  for (const auto& g : geraete) {
    for (uint16_t rate : {6000, 12000, 20000}) {
      SCOPED_TRACE(testing::Message() << g.name << " at " << rate);
      // Every interrupt, the fast path, every interrupt with the raw levels.
      std::vector<int16_t> proben[3];
      pc::PcBlick blick[3];
      size_t zugriffe[3];  // logged end-of-interrupt writes
      for (int schnell = 0; schnell < 3; ++schnell) {
        pc::Einschalten(
            {.sb_basis = g.sb_basis, .schnellweg = schnell == 1, .analog = schnell != 2});
        sound::AusgabeEinrichten();
        KarteBereit();
        for (uint16_t i = 0; i < 3000; ++i) {
          sound::Bank().proben[i] = static_cast<uint8_t>((i * 37 + i / 7) % 70);
        }
        sound::Bank().proben[10] = 254;
        sound::Bank().proben[11] = 255;
        sound::SetzeAbspielrate(rate);
        sound::Ausgabe().ExternerLautsprecher = g.lpt;
        sound::Ausgabe().SoundBlasterAn = g.sb;
        auto& a = aufnahme::NimmAuf();
        pc::Protokollieren(true);
        sound::SpieleBereich(0, 1200);
        // A stretch of one sample ends in the handler: the fast path is tried after the first
        // sample, when here nothing is left.
        sound::SpieleBereich(1200, 1201);
        sound::SpieleBereich(1500, 3000);
        // The same stretch again at another rate: the same samples on other
        // interrupts.
        sound::SetzeAbspielrate(rate == 20000 ? 6000 : 20000);
        sound::SpieleBereich(0, 1200);
        proben[schnell] = a.Proben();
        blick[schnell] = pc::Blick();
        zugriffe[schnell] = 0;
        // The handler ends each interrupt with one write to 0x20, so the count shows how many
        // interrupts it ran for: at 12000, 2 * 2701 + 1200 = 6602 without the fast path.
        for (const auto& z : pc::Protokoll()) zugriffe[schnell] += z.schreiben && z.port == 0x20;
      }
      EXPECT_LT(zugriffe[1] * 10, zugriffe[0]) << "the fast path took the stretches";
      EXPECT_EQ(proben[0].size(), proben[1].size());
      EXPECT_TRUE(proben[0] == proben[1]);
      // The logs of the two runs differ in length, but the clock and the machine's own counters
      // must not.
      EXPECT_EQ(blick[0].takt, blick[1].takt);
      EXPECT_EQ(blick[0].unterbrechungen, blick[1].unterbrechungen);
      EXPECT_EQ(blick[0].eois, blick[1].eois);
      EXPECT_EQ(blick[0].zaehler[2].teiler, blick[1].zaehler[2].teiler);
      EXPECT_EQ(blick[0].lpt[0], blick[1].lpt[0]);
      EXPECT_EQ(blick[0].dsp_wert, blick[1].dsp_wert);
      EXPECT_EQ(blick[0].dsp_beschaeftigt, blick[1].dsp_beschaeftigt);
      EXPECT_EQ(proben[2].size(), proben[0].size());
      EXPECT_EQ(blick[2].takt, blick[0].takt);
      // Two silent recordings would be equal too; sound must be there except when the card is
      // chosen and absent.
      bool hoerbar = false;
      for (int16_t s : proben[0]) hoerbar |= s != 0;
      EXPECT_EQ(hoerbar, g.sb_basis != 0 || !g.sb);
    }
  }
}

// Every caller that chooses a device (menus, --device, the settings record)
// goes through one function: the two flags never both on, the card's
// speaker switched on when the card is chosen and left as it was otherwise.
TEST_F(AusgabeTest, ChoosingADeviceSetsBothFlagsAndTheCardsSpeaker) {
  using G = sound::Ausgabegeraet;
  struct Fall {
    const char* name;
    bool karte_an;
    G geraet;
    bool extern_, sb, karte_danach;
  };
  const Fall faelle[] = {
      {"speaker", false, G::Lautsprecher, false, false, false},
      {"parallel port", false, G::Lpt, true, false, false},
      {"card", false, G::SoundBlaster, false, true, true},
      {"speaker after the card", true, G::Lautsprecher, false, false, true},
      {"parallel port after the card", true, G::Lpt, true, false, true},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    pc::Einschalten({.sb_basis = 0x220, .schnellweg = false});
    sound::AusgabeEinrichten();
    // Gives DspBefehl its base; without it neither the starting state nor the 0xD1 of the choice
    // would reach the card.
    sound::SbSuchen();
    sound::DspBefehl(f.karte_an ? 0xD1 : 0xD3);
    auto& a = sound::Ausgabe();
    // Both flags start on, a state SetzeAusgabegeraet itself does not leave behind, so each case
    // shows that it clears the flags it should.
    a.ExternerLautsprecher = true;
    a.SoundBlasterAn = true;
    sound::SetzeAusgabegeraet(f.geraet);
    EXPECT_EQ(a.ExternerLautsprecher, f.extern_);
    EXPECT_EQ(a.SoundBlasterAn, f.sb);
    EXPECT_EQ(pc::Blick().dsp_lautsprecher, f.karte_danach);
  }
}

}  // namespace
