#include "sound/wort.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/cp437/cp437.h"
#include "platform/pc/pc.h"
#include "platform/spur/spur.h"
#include "platform/testing/aufnahme.h"
#include "platform/testing/solldatei.h"
#include "sound/ausgabe.h"

namespace {

using sound::Bereich;

class WortTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pc::Einschalten();
    sound::AusgabeEinrichten();
    sound::SetzeAbspielrate(12000);
    sound::WortEinrichten();
    aufnahme_ = &aufnahme::NimmAuf();
  }
  void TearDown() override {
    spur::Mitschneiden(nullptr);
    audio::SetzeSenke(nullptr);
  }

  static std::vector<Bereich> Liste(std::string_view p) {
    const int n = sound::BaueBereichsliste(p);
    const auto& l = sound::WortSynthese().Bereichsliste;
    return {l.begin(), l.begin() + n};
  }

  aufnahme::Rekorder* aufnahme_ = nullptr;
};

// Stretches as text: "Anfang..Ende", or "pause" for the pause marker.
std::string Beschreibe(const std::vector<Bereich>& liste) {
  std::string aus;
  for (const Bereich& b : liste) {
    if (!aus.empty()) aus += ' ';
    aus += b == Bereich{sound::kPausenmarke, sound::kPausenmarke}
               ? "pause"
               : std::to_string(b.Anfang) + ".." + std::to_string(b.Ende);
  }
  return aus.empty() ? "-" : aus;
}

// Every symbol of the notation with each of its modifiers, and what begins
// no symbol: testdata/bereiche.txt.
TEST_F(WortTest, PhonemeStringsToStretches) {
  std::string fehler;
  const auto zeilen = pruefung::LiesSolldatei(TALVOREX_TESTDATEN "/bereiche.txt", 2, &fehler);
  ASSERT_EQ(fehler, "");
  for (const auto& z : zeilen) {
    std::string erwartet;
    for (size_t i = 1; i < z.felder.size(); ++i) erwartet += (i > 1 ? " " : "") + z.felder[i];
    const std::string p = cp437::AusUtf8(z.felder[0]);
    EXPECT_EQ(Beschreibe(Liste(p)), erwartet) << z.ort << ": " << spur::Zitat(p);
  }
}

TEST_F(WortTest, StretchListKeepsTheFirst200Entries) {
  std::string p(250, 't');
  p[199] = 'a';
  p[200] = ':';  // the 200th entry takes its modifier even at the limit
  p[201] = 'h';
  const auto l = Liste(p);
  ASSERT_EQ(l.size(), 200u);
  EXPECT_EQ(l[198], (Bereich{52900, 53600}));
  EXPECT_EQ(l[199], (Bereich{0, 1800}));

  std::string spur_text;
  spur::Mitschneiden(&spur_text);
  sound::SprichPhoneme(p);
  int gespielt = 0;
  for (size_t pos = 0; (pos = spur_text.find("play ", pos)) != std::string::npos; ++pos) ++gespielt;
  EXPECT_EQ(gespielt, 200);
}

TEST_F(WortTest, SprichPhonemeTracesAndPlaysTheStringAsItStands) {
  std::string spur_text;
  spur::Mitschneiden(&spur_text);
  sound::SprichPhoneme("hauz");
  EXPECT_EQ(spur_text,
            "word \"hauz\"\nphonemes \"hauz\"\nplay 58140 59520\nplay 23100 25400\n"
            "play 49260 50890\n");
  EXPECT_FALSE(sound::WortSynthese().DirektPhoneme);
  EXPECT_GE(aufnahme_->Abgewartet(), 1) << "returns only after the sound has been played";

  spur_text.clear();
  sound::SprichPhoneme("");
  EXPECT_EQ(spur_text, "word \"\"\nphonemes \"\"\n");
}

TEST_F(WortTest, BlanksAreSilenceOf100MsEach) {
  std::string spur_text;
  spur::Mitschneiden(&spur_text);
  sound::SprichPhoneme("  ");
  EXPECT_EQ(spur_text, "word \"  \"\nphonemes \"  \"\npause 100\npause 100\n");
  EXPECT_EQ(aufnahme_->Proben().size(), 8820u);
  for (int16_t s : aufnahme_->Proben()) ASSERT_EQ(s, 0);
}

// The timeline of a spoken phoneme string on each device: every stretch lasts
// (Ende - Anfang) x Takte x Teiler timer clocks, every blank 100 ms, within one
// output sample per event; a bank at the rest level is digital silence.
TEST_F(WortTest, TimelineOfAPhonemeStringOnEachDevice) {
  const std::string p = "ha!lo: v\x84:lt";
  struct Geraet {
    const char* name;
    bool lpt, sb;
  };
  const Geraet geraete[] = {
      {"speaker", false, false}, {"lpt", true, false}, {"soundblaster", false, true}};
  for (const auto& g : geraete) {
    for (uint16_t rate : {6000, 12000, 20000}) {
      for (bool ruhe : {false, true}) {
        SCOPED_TRACE(testing::Message() << g.name << " at " << rate << (ruhe ? " silent" : ""));
        pc::Einschalten();
        sound::AusgabeEinrichten();
        if (!ruhe) {
          for (size_t i = 0; i < sound::kBankGroesse; ++i) {
            sound::Bank().proben[i] = static_cast<uint8_t>(32 + 20 * std::sin(i * 0.3));
          }
        }
        sound::SbSuchen();
        sound::DspBefehl(0xD1);
        sound::SetzeAbspielrate(rate);
        sound::Ausgabe().ExternerLautsprecher = g.lpt;
        sound::Ausgabe().SoundBlasterAn = g.sb;
        auto& a = aufnahme::NimmAuf();
        sound::SprichPhoneme(p);

        const int n = sound::BaueBereichsliste(p);
        double erwartet = 0;
        for (int k = 0; k < n; ++k) {
          const Bereich b = sound::WortSynthese().Bereichsliste[k];
          erwartet += b.Anfang == 32 ? 4410.0
                                     : (b.Ende - b.Anfang) * sound::Bank().Takte *
                                           sound::Bank().Teiler * 44100.0 / 1193182.0;
        }
        EXPECT_NEAR(static_cast<double>(a.Proben().size()), erwartet, n);
        bool stumm = true;
        for (int16_t s : a.Proben()) stumm &= s == 0;
        EXPECT_EQ(stumm, ruhe);
      }
    }
  }
}

// Every sample of a few spoken strings, pinned: on each device, at the low,
// middle and high rates and the two interrupts per sample in between, with
// pauses and the speaker's clipping. Checked to the bit, as the fast path and
// every interrupt are against each other; and once more made ahead on
// helper threads, for a sink that takes sound later, as a WAV file does.
TEST_F(WortTest, SpokenStringsGiveTheirExactSamples) {
  std::string fehler;
  const auto zeilen = pruefung::LiesSolldatei(TALVOREX_TESTDATEN "/klang.txt", 5, &fehler);
  ASSERT_TRUE(fehler.empty()) << fehler;
  for (const bool voraus : {false, true})
    for (const auto& z : zeilen) {
      const std::string& geraet = z.felder[0];
      const auto rate = static_cast<uint16_t>(std::stoi(z.felder[1]));
      const std::string& phoneme = z.felder[2];
      SCOPED_TRACE(testing::Message() << z.ort << (voraus ? " (made ahead)" : ""));
      ASSERT_TRUE(geraet == "speaker" || geraet == "lpt" || geraet == "soundblaster") << geraet;
      pc::Einschalten({.helfer = voraus ? 2 : 0});
      sound::AusgabeEinrichten();
      for (size_t i = 0; i < sound::kBankGroesse; ++i) {
        const double t = static_cast<double>(i);
        const double v =
            32 + 14 * std::sin(t * 0.21) + 9 * std::sin(t * 0.77 + 1) + 5 * std::sin(t * 1.9 + 2);
        sound::Bank().proben[i] = static_cast<uint8_t>(std::lround(v));
      }
      for (size_t i = 300; i < sound::kBankGroesse; i += 997) sound::Bank().proben[i] = 63;
      sound::SbSuchen();
      sound::DspBefehl(0xD1);
      sound::SetzeAbspielrate(rate);
      sound::Ausgabe().ExternerLautsprecher = geraet == "lpt";
      sound::Ausgabe().SoundBlasterAn = geraet == "soundblaster";
      auto& a = aufnahme::NimmAuf(voraus);
      sound::SprichPhoneme(phoneme);

      uint64_t summe = 0xcbf29ce484222325u;
      for (int16_t probe : a.Proben()) {
        const auto u = static_cast<uint16_t>(probe);
        for (uint8_t byte : {static_cast<uint8_t>(u & 0xFF), static_cast<uint8_t>(u >> 8)}) {
          summe = (summe ^ byte) * 0x100000001b3u;
        }
      }
      char gefunden[32];
      std::snprintf(gefunden, sizeof gefunden, "%016" PRIx64, summe);
      const std::string ist = std::to_string(a.Proben().size()) + " " + gefunden;
      std::string zitat;
      for (unsigned char c : phoneme) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02x", c);
        zitat += c < 0x80 ? std::string(1, static_cast<char>(c)) : std::string(hex);
      }
      EXPECT_EQ(ist, z.felder[3] + " " + z.felder[4])
          << "found: " << geraet << " " << rate << " \"" << zitat << "\" " << ist;
    }
}

}  // namespace
