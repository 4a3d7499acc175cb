#include "platform/pc/pc.h"

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/pc/ton.h"
#include "platform/spur/spur.h"
#include "platform/testing/aufnahme.h"

namespace {

int aufrufe = 0;
bool quittieren = true;
void Zaehlender() {
  ++aufrufe;
  if (quittieren) pc::PortSchreiben(0x20, 0x60);
}

class PcTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pc::Einschalten();
    aufrufe = 0;
    quittieren = true;
  }
  // Counter 0 at divisor d, the test's handler on vector 8, only IRQ 0 open.
  static void Programmiere(uint16_t d) {
    pc::SetzeVektor(8, &Zaehlender);
    pc::PortSchreiben(0x21, 0xFE);
    pc::PortSchreiben(0x43, 0x36);
    pc::PortSchreiben(0x40, d & 0xFF);
    pc::PortSchreiben(0x40, d >> 8);
  }
};

TEST_F(PcTest, TimerFiresEveryDivisorClocksWhileIrq0IsOpen) {
  Programmiere(300);  // low byte 0x2C, high byte 0x01
  EXPECT_EQ(pc::Blick().zaehler[0].teiler, 300u);
  const uint64_t start = pc::Blick().takt;
  ASSERT_TRUE(pc::Warten());
  ASSERT_TRUE(pc::Warten());
  EXPECT_EQ(aufrufe, 2);
  EXPECT_EQ(pc::Blick().takt - start, 600u);

  pc::PortSchreiben(0x21, 0xFF);  // masked: nothing can come
  EXPECT_FALSE(pc::Warten());
  pc::PortSchreiben(0x21, 0xFE);
  pc::Cli();
  EXPECT_FALSE(pc::Warten());
  pc::Sti();

  quittieren = false;  // a handler without end-of-interrupt blocks the next one
  EXPECT_TRUE(pc::Warten());
  EXPECT_FALSE(pc::Warten());
  EXPECT_EQ(aufrufe, 3);
  EXPECT_TRUE(pc::Blick().irq0_in_service);
}

void PulsSchreiber() {
  pc::PortSchreiben(0x42, 45);
  pc::PortSchreiben(0x20, 0x60);
}

// The speaker sounds only with the speaker data bit (0x61 bit 1) set; the
// pulse is as long as the count, unless the gate (bit 0) is off and the
// counter stands still in its pulse for the whole period. Raw levels, without
// the cone.
TEST_F(PcTest, SpeakerIsGatedByPort61) {
  struct Fall {
    uint8_t port61;
    int16_t erste_probe;  // level (pulse - 33) x 900, first sample through the DC blocker
  };
  const Fall faelle[] = {{0x00, 0}, {0x01, 0}, {0x03, (45 - 33) * 900}, {0x02, 32767}};
  for (const auto& f : faelle) {
    SCOPED_TRACE(int{f.port61});
    pc::Einschalten({.analog = false});
    auto& aufnahme = aufnahme::NimmAuf();
    pc::PortSchreiben(0x61, f.port61);
    pc::PortSchreiben(0x43, 0x90);
    Programmiere(100);
    pc::SetzeVektor(8, &PulsSchreiber);
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(pc::Warten());
    pc::Ausgeben();
    ASSERT_FALSE(aufnahme.Proben().empty());
    EXPECT_EQ(aufnahme.Proben()[0], f.erste_probe);
  }
  audio::SetzeSenke(nullptr);
}

// A device driven with a new value at every interrupt, as a test tone.
struct Tonquelle {
  uint16_t port = 0;
  bool dsp = false;
  std::vector<uint8_t> werte;
  size_t naechster = 0;
};
Tonquelle quelle;
void TonSchreiber() {
  const uint8_t wert = quelle.werte[quelle.naechster++ % quelle.werte.size()];
  if (quelle.dsp) pc::PortSchreiben(quelle.port, 0x10);
  pc::PortSchreiben(quelle.port, wert);
  pc::PortSchreiben(0x20, 0x60);
}

double Effektivwert(const std::vector<int16_t>& p, size_t ab) {
  double summe = 0;
  for (size_t i = ab; i < p.size(); ++i) summe += static_cast<double>(p[i]) * p[i];
  return std::sqrt(summe / static_cast<double>(p.size() - ab));
}

// What a listener hears of each device is what its analogue stage passes: a
// tone well below the cut-off comes through as the raw device gives it, one
// above it (the images of a low playback rate live there) is at least 10 dB
// weaker; a steady level stays blocked, the rest level stays exact silence,
// and the stage never changes how many samples a sound gives.
TEST_F(PcTest, EachDeviceSoundsThroughItsAnalogueStage) {
  struct Geraet {
    const char* name;
    uint16_t port;
    bool dsp;
    int ruhe, hub;  // the device's rest value and the tone's amplitude, alike in level
  };
  const Geraet geraete[] = {{"speaker", 0x42, false, 33, 10},
                            {"lpt", 0x378, false, 33, 10},
                            {"dsp", 0x22C, true, 128, 40}};
  constexpr uint16_t kTeiler = 50;  // interrupts at about 23864 Hz
  constexpr int kUnterbrechungen = 12000;
  const double rate = double{pc::kTimerTakt} / kTeiler;
  // Samples of `hz` (0: a steady level a step above rest; -1: the rest level).
  auto spiele = [&](const Geraet& g, double hz, bool analog) {
    pc::Einschalten({.analog = analog});
    auto& aufnahme = aufnahme::NimmAuf();
    quelle = Tonquelle{g.port, g.dsp, {}, 0};
    for (int i = 0; i < kUnterbrechungen; ++i) {
      const double s = hz > 0 ? std::sin(2 * std::numbers::pi * hz * i / rate) : hz == 0 ? 1 : 0;
      quelle.werte.push_back(static_cast<uint8_t>(g.ruhe + std::lround(g.hub * s)));
    }
    if (g.port == 0x42) {
      pc::PortSchreiben(0x61, 0x03);
      pc::PortSchreiben(0x43, 0x90);
    }
    if (g.dsp) pc::PortSchreiben(0x22C, 0xD1);
    Programmiere(kTeiler);
    pc::SetzeVektor(8, &TonSchreiber);
    for (int i = 0; i < kUnterbrechungen; ++i) EXPECT_TRUE(pc::Warten());
    pc::Ausgeben();
    return aufnahme.Proben();
  };
  for (const auto& g : geraete) {
    SCOPED_TRACE(g.name);
    const auto tief = spiele(g, 500, true), tief_roh = spiele(g, 500, false);
    const auto hoch = spiele(g, 10000, true), hoch_roh = spiele(g, 10000, false);
    EXPECT_EQ(tief.size(), tief_roh.size());
    EXPECT_EQ(hoch.size(), hoch_roh.size());
    const size_t ab = tief.size() / 4;  // past the DC blocker's start
    const double tief_db = 20 * std::log10(Effektivwert(tief, ab) / Effektivwert(tief_roh, ab));
    const double hoch_db = 20 * std::log10(Effektivwert(hoch, ab) / Effektivwert(hoch_roh, ab));
    EXPECT_NEAR(tief_db, 0.0, 1.0);
    EXPECT_LT(hoch_db, -10.0);

    const auto stetig = spiele(g, 0, true);
    EXPECT_GT(stetig[1], 1000) << "the step comes through";
    // (The last sample is partly silence, the end of the sound.)
    for (size_t i = stetig.size() / 2; i + 1 < stetig.size(); ++i) ASSERT_EQ(stetig[i], 0) << i;
    for (int16_t s : spiele(g, -1, true)) ASSERT_EQ(s, 0);
  }
  audio::SetzeSenke(nullptr);
}

TEST_F(PcTest, CounterAccessModesTakeTheirBytes) {
  pc::PortSchreiben(0x43, 0x76);  // counter 1, low then high
  pc::PortSchreiben(0x41, 0x12);
  EXPECT_EQ(pc::Blick().zaehler[1].teiler, 18u) << "power-on value until the high byte";
  pc::PortSchreiben(0x41, 0x01);
  EXPECT_EQ(pc::Blick().zaehler[1].teiler, 0x112u);
  pc::PortSchreiben(0x43, 0x90);  // counter 2, low byte only
  pc::PortSchreiben(0x42, 0x40);
  EXPECT_EQ(pc::Blick().zaehler[2].teiler, 0x40u);
  EXPECT_EQ(pc::Blick().zaehler[2].steuerwort, 0x90);
}

TEST_F(PcTest, DspAnswersResetAtItsBaseOnly) {
  struct Fall {
    uint16_t basis;
    uint16_t reset_port;
    uint8_t erwartet;
  };
  const Fall faelle[] = {
      {0x220, 0x226, 0xAA}, {0x240, 0x246, 0xAA}, {0x220, 0x246, 0xFF}, {0, 0x226, 0xFF}};
  for (const auto& f : faelle) {
    SCOPED_TRACE(testing::Message() << std::hex << "base " << f.basis << " reset " << f.reset_port);
    pc::Einschalten({.sb_basis = f.basis});
    pc::PortSchreiben(f.reset_port, 1);
    pc::PortSchreiben(f.reset_port, 0);
    EXPECT_EQ(pc::PortLesen(f.reset_port + 4), f.erwartet);
  }
}

TEST_F(PcTest, DspIsBusyForOneStatusReadAfterAWrite) {
  pc::PortSchreiben(0x226, 1);
  pc::PortSchreiben(0x226, 0);
  EXPECT_EQ(pc::PortLesen(0x22C) & 0x80, 0);
  pc::PortSchreiben(0x22C, 0xD1);
  EXPECT_EQ(pc::PortLesen(0x22C) & 0x80, 0x80);
  EXPECT_EQ(pc::PortLesen(0x22C) & 0x80, 0);
  EXPECT_TRUE(pc::Blick().dsp_lautsprecher);
  pc::PortSchreiben(0x22C, 0x10);
  pc::PortSchreiben(0x22C, 0x99);
  EXPECT_EQ(pc::Blick().dsp_wert, 0x99);
  pc::PortSchreiben(0x22C, 0xD3);
  EXPECT_FALSE(pc::Blick().dsp_lautsprecher);
}

TEST_F(PcTest, WarningToneIsASquareWaveOnTheTimelineAndLeavesTheSpeakerOff) {
  auto& aufnahme = aufnahme::NimmAuf();
  std::string spur_text;
  spur::Mitschneiden(&spur_text);
  const uint8_t vorher = pc::PortLesen(0x61);
  pc::Warnton(1000, 200);
  spur::Mitschneiden(nullptr);
  EXPECT_EQ(spur_text, "tone 1000 200\n");
  EXPECT_NEAR(static_cast<double>(aufnahme.Proben().size()), 8820.0, 1.0);
  EXPECT_EQ(pc::PortLesen(0x61), vorher);
  // Two sign changes per period: 400 in 200 ms of a 1000 Hz square.
  int wechsel = 0;
  const auto& p = aufnahme.Proben();
  for (size_t i = 1; i < p.size(); ++i) wechsel += (p[i - 1] < 0) != (p[i] < 0);
  EXPECT_NEAR(wechsel, 400, 4);
  EXPECT_EQ(aufnahme.Abgewartet(), 1);

  pc::Einschalten();
  aufnahme.Leeren();
  pc::Warnton(0, 50);  // no divisor fits: silence of the same length
  EXPECT_NEAR(static_cast<double>(aufnahme.Proben().size()), 2205.0, 1.0);
  for (int16_t s : aufnahme.Proben()) ASSERT_EQ(s, 0);
  audio::SetzeSenke(nullptr);
}

// A handler that drives LPT1 to one value, for sound with a large DC part.
uint8_t lpt_wert = 32;
void LptHandler() {
  pc::PortSchreiben(pc::kLpt1, lpt_wert);
  pc::PortSchreiben(0x20, 0x60);
}

// Sound made ahead on helper threads, for a sink that takes it later, is
// the sound made on the caller's thread, sample for sample: across every
// kind of gap between sounds (none, shorter than the stage's ringing, shorter
// than the rest the helpers start from, long), after sound whose DC blocker
// has not died away in a long pause (the helpers' guess is wrong and the
// stretch is made again), after a sound too long for one stretch, with a
// new sink in between and back to a sink that takes sound at once.
TEST_F(PcTest, SoundMadeAheadIsTheSoundMadeHere) {
  const auto szene = [](int helfer) {
    pc::Einschalten({.helfer = helfer});
    std::vector<std::vector<int16_t>> aufnahmen;
    auto* rekorder = &aufnahme::NimmAuf(true);
    auto fertig = [&](bool spaeter) {
      aufnahmen.push_back(rekorder->Proben());
      rekorder = &aufnahme::NimmAuf(spaeter);
    };
    auto gleichstrom = [](uint8_t wert, int interrupts) {
      lpt_wert = wert;
      pc::SetzeVektor(8, &LptHandler);
      pc::PortSchreiben(0x21, 0xFE);
      pc::PortSchreiben(0x43, 0x36);
      pc::PortSchreiben(0x40, 108);  // about 11 kHz
      pc::PortSchreiben(0x40, 0);
      for (int i = 0; i < interrupts; ++i) ASSERT_TRUE(pc::Warten());
      pc::Ausgeben();
    };
    auto pause = [](size_t n) { audio::Senke().Stille(n); };
    pc::Warnton(1000, 30);
    pause(4410);
    pc::Warnton(700, 12);
    gleichstrom(63, 900);
    pause(10);
    pc::Warnton(1500, 5);
    pause(100);
    pc::Warnton(440, 40);
    gleichstrom(60, 400);
    pause(4365);
    gleichstrom(2, 700);
    pc::Warnton(300, 7);
    pc::Warnton(310, 7);
    pause(44100);
    gleichstrom(50, 300);
    // A wrong guess changes a sample now and then, not always: many of them.
    for (int i = 0; i < 24; ++i) {
      gleichstrom(static_cast<uint8_t>(63 - i % 5), 400);
      pause(4324 + static_cast<size_t>(i) * 7);
      pc::Warnton(static_cast<uint16_t>(200 + 13 * i), 60);
    }
    // A sound longer than a stretch may be, and one right behind it.
    pause(4410);
    pc::Warnton(500, 7000);
    gleichstrom(61, 300);
    fertig(true);
    pc::Warnton(900, 20);
    pause(4410);
    gleichstrom(63, 500);
    pause(5000);
    pc::Warnton(600, 20);
    fertig(false);
    pause(3000);
    pc::Warnton(800, 15);
    pause(4410);
    gleichstrom(40, 200);
    fertig(false);
    audio::SetzeSenke(nullptr);
    return aufnahmen;
  };
  const auto hier = szene(0);
  ASSERT_EQ(hier.size(), 3u);
  const uint64_t vorher = pc::Blick().nachgerechnet;
  for (int helfer : {1, 3}) {
    SCOPED_TRACE(helfer);
    const auto voraus = szene(helfer);
    ASSERT_EQ(voraus.size(), hier.size());
    for (size_t i = 0; i < hier.size(); ++i) {
      SCOPED_TRACE(i);
      ASSERT_EQ(voraus[i].size(), hier[i].size());
      size_t abweichung = 0;
      while (abweichung < hier[i].size() && voraus[i][abweichung] == hier[i][abweichung])
        ++abweichung;
      EXPECT_EQ(abweichung, hier[i].size()) << "first difference at sample " << abweichung;
    }
  }
  EXPECT_GT(pc::Blick().nachgerechnet, vorher) << "no guess was wrong: the scene tests less";
}

}  // namespace
