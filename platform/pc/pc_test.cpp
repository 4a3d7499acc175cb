#include "platform/pc/pc.h"

#include <string>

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
// counter stands still in its pulse for the whole period.
TEST_F(PcTest, SpeakerIsGatedByPort61) {
  struct Fall {
    uint8_t port61;
    int16_t erste_probe;  // level (pulse - 33) x 900, first sample through the DC blocker
  };
  const Fall faelle[] = {{0x00, 0}, {0x01, 0}, {0x03, (45 - 33) * 900}, {0x02, 32767}};
  for (const auto& f : faelle) {
    SCOPED_TRACE(int{f.port61});
    pc::Einschalten();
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

}  // namespace
