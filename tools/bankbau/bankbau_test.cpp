// Tests of the committed sample bank data/TALVOREX.DAT: its format, and that its
// recordings are the sounds their stretches claim to be. They read the file as it is
// committed and need no synthesiser.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "tools/bankbau/analyse.h"
#include "tools/bankbau/aufbereitung.h"
#include "tools/bankbau/bankplan.h"

namespace bankbau {
namespace {

std::vector<uint8_t> LiesBank() {
  std::ifstream datei(TALVOREX_QUELLDATEN "/TALVOREX.DAT", std::ios::binary);
  return {std::istreambuf_iterator<char>(datei), std::istreambuf_iterator<char>()};
}

class BankTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { bank_ = new std::vector<uint8_t>(LiesBank()); }
  static void TearDownTestSuite() {
    delete bank_;
    bank_ = nullptr;
  }

  static std::vector<double> Signal(std::string_view name) {
    const auto b = FindeBereich(name);
    EXPECT_TRUE(b.has_value()) << name;
    if (!b || bank_->size() < b->ende) return {};
    return AlsSignal(std::span<const uint8_t>(*bank_).subspan(b->anfang, b->ende - b->anfang));
  }

  static std::vector<uint8_t>* bank_;
};

std::vector<uint8_t>* BankTest::bank_ = nullptr;

double Dezibel(double verhaeltnis) { return 20 * std::log10(verhaeltnis); }

TEST_F(BankTest, HasTheSizeAndValueRangeOfTheFormat) {
  ASSERT_EQ(bank_->size(), kBankGroesse);
  EXPECT_LE(*std::max_element(bank_->begin(), bank_->end()), 63);
}

TEST_F(BankTest, RestLevelOutsideTheStretchesAndAtTheirEnds) {
  ASSERT_EQ(bank_->size(), kBankGroesse);
  std::vector<bool> belegt(kBankGroesse, false);
  for (const BankBereich& b : BankBereiche()) {
    SCOPED_TRACE(std::string(b.name));
    EXPECT_EQ((*bank_)[b.anfang], kRuhepegel);
    EXPECT_EQ((*bank_)[b.ende - 1u], kRuhepegel);
    std::fill(belegt.begin() + b.anfang, belegt.begin() + b.ende, true);
  }
  size_t abweichend = 0;
  for (size_t i = 0; i < kBankGroesse; ++i) {
    if (!belegt[i] && (*bank_)[i] != kRuhepegel) ++abweichend;
  }
  EXPECT_EQ(abweichend, 0u);
}

// A stretch that reaches rest level only at its very first or last sample, after a jump,
// clicks when it is joined to the next; the fades keep its first and last half
// millisecond close to rest.
TEST_F(BankTest, StretchesFadeInAndOutWithoutAJump) {
  constexpr size_t kRand = 6;
  for (const BankBereich& b : BankBereiche()) {
    SCOPED_TRACE(std::string(b.name));
    const std::vector<double> x = Signal(b.name);
    ASSERT_GT(x.size(), 2 * kRand);
    EXPECT_LE(Spitze(std::span<const double>(x).first(kRand)), 2);
    EXPECT_LE(Spitze(std::span<const double>(x).last(kRand)), 2);
  }
}

struct VokalFall {
  std::string_view name;
  double f1_min, f1_max, f2_min, f2_max;
};

// Usual ranges of the first two formants of German vowels, for a male voice.
// "e", "ä" and "E" are schwas (see below).
constexpr VokalFall kVokale[] = {
    {"a:", 600, 1000, 1000, 1600}, {"a", 600, 1000, 1000, 1600}, {"e!", 400, 700, 1600, 2300},
    {"i:", 200, 400, 1900, 2800},  {"i", 250, 450, 1800, 2600},  {"o:", 350, 600, 600, 1100},
    {"o", 350, 600, 600, 1100},    {"o!", 450, 700, 700, 1200},  {"ö:", 300, 550, 1300, 1800},
    {"ö!", 400, 650, 1200, 1700},  {"u:", 200, 450, 500, 1100},  {"u", 250, 500, 600, 1200},
    {"ü:", 200, 450, 1500, 2100},  {"ü", 250, 450, 1500, 2100},
};

TEST_F(BankTest, VowelsHaveTheFormantsOfGermanVowels) {
  for (const VokalFall& fall : kVokale) {
    const Formanten f = LpcFormanten(Signal(fall.name), kBankRate);
    SCOPED_TRACE(std::string(fall.name) + ": F1 " + std::to_string(f.f1) + " F2 " +
                 std::to_string(f.f2));
    ASSERT_TRUE(f.gefunden);
    EXPECT_GE(f.f1, fall.f1_min);
    EXPECT_LE(f.f1, fall.f1_max);
    EXPECT_GE(f.f2, fall.f2_min);
    EXPECT_LE(f.f2, fall.f2_max);
  }
}

// The first formant of the back vowels is no higher than in espeak's own rendering at its
// usual pitch (o: 490, o! 565, u: 340, u 396 Hz by the same measure) plus a few percent: a
// higher one moves o towards a and u towards o.
TEST_F(BankTest, BackVowelsHaveALowFirstFormant) {
  struct Fall {
    std::string_view name;
    double f1_max;
  };
  for (const Fall fall :
       {Fall{"o:", 515}, Fall{"o", 515}, Fall{"o!", 585}, Fall{"u:", 355}, Fall{"u", 405}}) {
    const Formanten f = LpcFormanten(Signal(fall.name), kBankRate);
    SCOPED_TRACE(std::string(fall.name) + ": F1 " + std::to_string(f.f1));
    ASSERT_TRUE(f.gefunden);
    EXPECT_LE(f.f1, fall.f1_max);
  }
}

// The rules write "e:" for a final e and the prefixes be- and ge- as well as for a long e, and
// "ä:" for the endings -en, -er, -el as well as for a short e; "e" (the end of "e:") and "ä"
// (the end of "ä:") stand for a schwa in typed and looked-up phoneme strings. So "e:" and "ä:"
// begin with their vowel and end in a schwa, and "e", "ä" and "E" are schwas: F1 about 500 Hz,
// F2 about 1500 Hz, where a long e has 2200 Hz.
TEST_F(BankTest, UnstressedEndingsSoundLikeASchwa) {
  struct Fall {
    std::string_view name;
    double von, bis;  // the part of the stretch measured, as shares of its length
    double f2_min, f2_max;
  };
  constexpr Fall kFaelle[] = {
      {"e:", 0, 0.45, 1950, 2700}, {"e:", 0.55, 1, 1300, 1750}, {"ä:", 0, 0.45, 1750, 2300},
      {"ä:", 0.55, 1, 1300, 1750}, {"e", 0, 1, 1300, 1750},     {"ä", 0, 1, 1300, 1750},
      {"E", 0, 1, 1300, 1750},
  };
  for (const Fall& fall : kFaelle) {
    const std::vector<double> x = Signal(fall.name);
    const auto von = static_cast<size_t>(fall.von * static_cast<double>(x.size()));
    const auto bis = static_cast<size_t>(fall.bis * static_cast<double>(x.size()));
    const Formanten f = LpcFormanten(std::span<const double>(x).subspan(von, bis - von), kBankRate);
    SCOPED_TRACE(std::string(fall.name) + " " + std::to_string(fall.von) + ".." +
                 std::to_string(fall.bis) + ": F1 " + std::to_string(f.f1) + " F2 " +
                 std::to_string(f.f2));
    ASSERT_TRUE(f.gefunden);
    EXPECT_GE(f.f1, 350);
    EXPECT_LE(f.f1, 650);
    EXPECT_GE(f.f2, fall.f2_min);
    EXPECT_LE(f.f2, fall.f2_max);
  }
}

// A diphthong glides from its first vowel to its second: F2 rises towards the i of "ai"
// and the ü-like end of "eu", falls towards the u of "au"; "ai" and "au" start open.
TEST_F(BankTest, DiphthongsGlideBetweenTheirVowels) {
  struct Fall {
    std::string_view name;
    double f2_aenderung;  // least change of F2 from the first to the last fifth
  };
  for (const Fall fall : {Fall{"ai", 400}, Fall{"au", -200}, Fall{"eu", 300}}) {
    const std::vector<double> x = Signal(fall.name);
    const size_t fuenftel = x.size() / 5;
    const Formanten vorn =
        LpcFormanten(std::span<const double>(x).subspan(fuenftel / 2, fuenftel * 2), kBankRate);
    const Formanten hinten = LpcFormanten(
        std::span<const double>(x).subspan(x.size() - fuenftel * 5 / 2, fuenftel * 2), kBankRate);
    SCOPED_TRACE(std::string(fall.name) + ": F1 " + std::to_string(vorn.f1) + " -> " +
                 std::to_string(hinten.f1) + ", F2 " + std::to_string(vorn.f2) + " -> " +
                 std::to_string(hinten.f2));
    ASSERT_TRUE(vorn.gefunden && hinten.gefunden);
    if (fall.f2_aenderung > 0) {
      EXPECT_GE(hinten.f2 - vorn.f2, fall.f2_aenderung);
    } else {
      EXPECT_LE(hinten.f2 - vorn.f2, fall.f2_aenderung);
    }
    if (fall.name != "eu") {
      EXPECT_GT(vorn.f1, 600);
    }
  }
}

// A nasal is its murmur, with nearly all its energy below 500 Hz in every 20 ms of the
// stretch; a stretch cut across the release into the next vowel falls towards the vowel's
// balance (below 0 dB) at its end and sounds like a vowel. n's murmur has a first resonance
// near 300 Hz where the vowel it runs into has 700. (m's weak low resonance is no steady
// measure at this pitch and is left to the balance.)
TEST_F(BankTest, NasalsAreMurmurThroughout) {
  struct Fall {
    std::string_view name;
    double balance_min;  // dB, low band 50..500 Hz against 1..4 kHz, in the weakest frame
  };
  for (const Fall fall : {Fall{"m", 5}, Fall{"n", 15}, Fall{"n!", 15}}) {
    const std::vector<double> balance = Bandverhaeltnis(Signal(fall.name), kBankRate);
    ASSERT_FALSE(balance.empty());
    const double schwaechste = *std::min_element(balance.begin(), balance.end());
    SCOPED_TRACE(std::string(fall.name) + ": weakest frame " + std::to_string(schwaechste) + " dB");
    EXPECT_GE(schwaechste, fall.balance_min);
  }
  const Formanten n = LpcFormanten(Signal("n"), kBankRate);
  ASSERT_TRUE(n.gefunden);
  EXPECT_LE(n.f1, 400);
}

// s and the hiss of its second recording sound highest, then sch, then the ich-sound, then
// the ach-sound.
TEST_F(BankTest, FricativesAreOrderedBySpectralCentroid) {
  const std::vector<double> zweites = Signal("z");
  const double s = Schwerpunkt(Signal("s"), kBankRate);
  const double z =
      Schwerpunkt(std::span<const double>(zweites).last(zweites.size() / 2), kBankRate);
  const double sch = Schwerpunkt(Signal("s!"), kBankRate);
  const double ich = Schwerpunkt(Signal("c"), kBankRate);
  const double ach = Schwerpunkt(Signal("x"), kBankRate);
  SCOPED_TRACE("s " + std::to_string(s) + " z " + std::to_string(z) + " sch " +
               std::to_string(sch) + " ich " + std::to_string(ich) + " ach " + std::to_string(ach));
  EXPECT_GT(std::min(s, z), sch);
  EXPECT_GT(sch, ich);
  EXPECT_GT(ich, ach);
}

// The rules write "z" for an s before a vowel, which is voiced, and for a final s, which is
// not: its first half is voiced (the voice's period, 100 samples, and much energy below
// 500 Hz), its second half a voiceless hiss like "s".
TEST_F(BankTest, SecondSIsVoicedThenVoiceless) {
  const std::vector<double> x = Signal("z");
  const std::span<const double> vorn = std::span<const double>(x).first(x.size() * 2 / 5);
  const std::span<const double> hinten = std::span<const double>(x).last(x.size() * 2 / 5);
  EXPECT_NEAR(Grundperiode(vorn, kBankRate), 100, 3);
  EXPECT_EQ(Grundperiode(hinten, kBankRate), 0);
  const std::vector<double> tief = Bandverhaeltnis(vorn, kBankRate);
  const std::vector<double> hoch = Bandverhaeltnis(hinten, kBankRate);
  EXPECT_GT(*std::min_element(tief.begin(), tief.end()),
            *std::max_element(hoch.begin(), hoch.end()) + 10);
}

bool IstGleichlaut(Lautart art) {
  return art == Lautart::kVokal || art == Lautart::kZwielaut || art == Lautart::kSonorant;
}

TEST_F(BankTest, VowelsAndSonorantsAreEquallyLoud) {
  double leiseste = 1e9, lauteste = 0;
  std::string_view leise, laut;
  for (const BankBereich& b : BankBereiche()) {
    if (!IstGleichlaut(b.art)) continue;
    const double rms = Effektivwert(Signal(b.name));
    if (rms < leiseste) leiseste = rms, leise = b.name;
    if (rms > lauteste) lauteste = rms, laut = b.name;
  }
  ASSERT_GT(leiseste, 0);
  EXPECT_LE(Dezibel(lauteste / leiseste), 3.0)
      << "quietest " << leise << " " << leiseste << ", loudest " << laut << " " << lauteste;
}

// The internal speaker, the default device, plays a byte as a pulse of byte + 1 timer clocks
// in an interrupt period of 50: every byte above 49 sounds like 49, while the range below rest
// is whole. The loud voiced sounds keep their peaks in that range (their taller side points
// down), where a vowel whose peaks reached as far up as down lost 3 to 4 % of its samples to
// the clipping and with them its distinctness on the speaker.
TEST_F(BankTest, VoicedSoundsFitTheSpeakersRange) {
  constexpr int kGrenze = 49;
  size_t alle = 0, gekappt = 0;
  for (const BankBereich& b : BankBereiche()) {
    if (!IstGleichlaut(b.art)) continue;
    const auto bytes = std::span<const uint8_t>(*bank_).subspan(b.anfang, b.ende - b.anfang);
    const auto hier = static_cast<size_t>(
        std::count_if(bytes.begin(), bytes.end(), [](uint8_t v) { return v > kGrenze; }));
    EXPECT_LE(static_cast<double>(hier), 0.02 * static_cast<double>(bytes.size())) << b.name;
    alle += bytes.size();
    gekappt += hier;
  }
  EXPECT_LE(static_cast<double>(gekappt), 0.01 * static_cast<double>(alle));
}

// Stretches are played one after the other, so every join of two voiced sounds is a place
// where the voice must go on: the 10 ms around the join keep the level of the 100 ms around
// it, where fades at a loud point of the period left a dip at every join.
TEST_F(BankTest, JoinsBetweenVoicedSoundsKeepTheLevel) {
  std::vector<double> verhaeltnisse;
  std::string schlechteste;
  double kleinstes = 1e9;
  for (const BankBereich& links : BankBereiche()) {
    if (!IstGleichlaut(links.art)) continue;
    const std::vector<double> x = Signal(links.name);
    for (const BankBereich& rechts : BankBereiche()) {
      if (!IstGleichlaut(rechts.art)) continue;
      const std::vector<double> y = Signal(rechts.name);
      std::vector<double> fuge(x.end() - 60, x.end()), umgebung(x.end() - 600, x.end());
      fuge.insert(fuge.end(), y.begin(), y.begin() + 60);
      umgebung.insert(umgebung.end(), y.begin(), y.begin() + 600);
      const double v = Effektivwert(fuge) / Effektivwert(umgebung);
      verhaeltnisse.push_back(v);
      if (v < kleinstes) {
        kleinstes = v;
        schlechteste = std::string(links.name) + " + " + std::string(rechts.name);
      }
    }
  }
  std::sort(verhaeltnisse.begin(), verhaeltnisse.end());
  const double median = verhaeltnisse[verhaeltnisse.size() / 2];
  const double fuenftes = verhaeltnisse[verhaeltnisse.size() / 20];
  SCOPED_TRACE("median " + std::to_string(median) + ", worst 5 % below " +
               std::to_string(fuenftes) + ", worst " + schlechteste);
  EXPECT_GE(median, 0.9);
  EXPECT_GE(fuenftes, 0.6);
}

// A sustained sound lasts as long as its stretch: no 10 ms window between the fades falls
// far below the stretch's own level, as it would where a too short recording was padded
// with rest level.
TEST_F(BankTest, SustainedSoundsFillTheirStretch) {
  const auto fenster = static_cast<size_t>(kBankRate * 0.010);
  for (const BankBereich& b : BankBereiche()) {
    if (b.art == Lautart::kVerschluss) continue;
    SCOPED_TRACE(std::string(b.name));
    const std::vector<double> x = Signal(b.name);
    const double ganz = Effektivwert(x);
    for (size_t a = fenster / 2; a + fenster + fenster / 2 <= x.size(); a += fenster / 2) {
      const double teil = Effektivwert(std::span<const double>(x).subspan(a, fenster));
      EXPECT_GT(teil, ganz / 4) << "window at " << a;  // -12 dB
    }
  }
}

// A plosive is a burst and its release, clearly above the quantisation step, and not a
// sustained sound: most of its stretch is near rest.
TEST_F(BankTest, PlosivesHoldABurst) {
  for (const BankBereich& b : BankBereiche()) {
    if (b.art != Lautart::kVerschluss) continue;
    SCOPED_TRACE(std::string(b.name));
    const std::vector<double> x = Signal(b.name);
    EXPECT_GE(Spitze(x), 8);
    EXPECT_GE(Effektivwert(x), 1.5);
  }
}

// Every plosive's closure is short and about as long as the others', so that no plosive
// sounds like a pause between two words: the burst comes 10 to 45 ms after the stretch
// begins, in silence for p, t and k (a voice bar for b, d and g), and the release runs on to
// the end of the stretch, where the next vowel begins.
TEST_F(BankTest, PlosiveClosuresAreShortAndAlike) {
  const auto millisekunde = static_cast<size_t>(kBankRate / 1000);
  for (const BankBereich& b : BankBereiche()) {
    if (b.art != Lautart::kVerschluss) continue;
    const std::vector<double> x = Signal(b.name);
    const size_t knall = Sprengstelle(x);
    const double ms = static_cast<double>(knall) * 1000 / kBankRate;
    SCOPED_TRACE(std::string(b.name) + ": burst after " + std::to_string(ms) + " ms");
    EXPECT_GE(ms, 10);
    EXPECT_LE(ms, 45);
    if (b.name == "p" || b.name == "t" || b.name == "k") {
      EXPECT_LE(Spitze(std::span<const double>(x).first(knall - 3 * millisekunde)), 1);
    }
    const std::span<const double> schluss =
        std::span<const double>(x).last(12 * millisekunde).first(8 * millisekunde);
    EXPECT_GE(Effektivwert(schluss), 1) << "silence before the vowel";
  }
}

// --- The measures themselves, on signals whose answer is known -------------------------

std::vector<double> Sinus(double frequenz, double rate, size_t n, double amplitude = 10) {
  std::vector<double> x(n);
  for (size_t i = 0; i < n; ++i) {
    x[i] = amplitude * std::sin(2 * std::numbers::pi * frequenz * static_cast<double>(i) / rate);
  }
  return x;
}

TEST(Messung, PeriodAndCentroidOfASine) {
  const std::vector<double> x = Sinus(119.32, kBankRate, 2000);
  EXPECT_NEAR(Grundperiode(x, kBankRate), kBankRate / 119.32, 0.2);
  EXPECT_NEAR(Schwerpunkt(Sinus(2000, kBankRate, 2000), kBankRate), 2000, 60);
  EXPECT_NEAR(Effektivwert(x), 10 / std::sqrt(2.0), 0.05);
  EXPECT_EQ(Grundperiode(std::vector<double>(2000, 0.0), kBankRate), 0);
}

// A pulse train of period 100 (or, with rauschen, white noise, whose spectrum has no
// harmonics for the measure to snap to) through resonators at the given frequencies.
std::vector<double> Kunstvokal(std::initializer_list<double> formanten, size_t n = 3000,
                               bool rauschen = false) {
  const double rate = kBankRate;
  std::vector<double> x(n, 0.0);
  uint32_t zufall = 1;
  for (size_t i = 0; i < x.size(); ++i) {
    zufall = zufall * 1664525u + 1013904223u;
    if (rauschen) {
      x[i] = static_cast<double>(zufall >> 8) / (1 << 24) - 0.5;
    } else if (i % 100 == 0) {
      x[i] = 1;
    }
  }
  for (double f : formanten) {
    const double r = std::exp(-std::numbers::pi * 80 / rate);
    const double c1 = 2 * r * std::cos(2 * std::numbers::pi * f / rate), c2 = -r * r;
    double y1 = 0, y2 = 0;
    for (double& v : x) {
      const double y = v + c1 * y1 + c2 * y2;
      y2 = y1;
      y1 = y;
      v = y;
    }
  }
  return x;
}

// Two resonators at 700 and 1200 Hz: the formants come back.
TEST(Messung, LpcFindsTheResonancesOfASyntheticVowel) {
  const double rate = kBankRate;
  const std::vector<double> x = Kunstvokal({700, 1200});
  const Formanten f = LpcFormanten(x, rate);
  ASSERT_TRUE(f.gefunden);
  EXPECT_NEAR(f.f1, 700, 50);
  EXPECT_NEAR(f.f2, 1200, 50);
}

TEST(Messung, BandBalanceOfSines) {
  // 200 Hz lies in the low band, 2000 Hz in the high one; equal sines balance at 0 dB.
  std::vector<double> tief = Sinus(200, kBankRate, 1200), hoch = Sinus(2000, kBankRate, 1200);
  std::vector<double> beide(tief.size());
  for (size_t i = 0; i < beide.size(); ++i) beide[i] = tief[i] + hoch[i];
  for (double b : Bandverhaeltnis(tief, kBankRate)) EXPECT_GT(b, 40);
  for (double b : Bandverhaeltnis(hoch, kBankRate)) EXPECT_LT(b, -40);
  const std::vector<double> gemischt = Bandverhaeltnis(beide, kBankRate);
  EXPECT_EQ(gemischt.size(), 1200 / static_cast<size_t>(kBankRate * 0.020));
  for (double b : gemischt) EXPECT_NEAR(b, 0, 1);
}

TEST(Aufbereitung, RateConversionKeepsPitchAndLevel) {
  const std::vector<double> x = Sinus(200, 22050, 22050);
  const std::vector<double> y = Umtasten(x, kBankRate / 22050);
  EXPECT_NEAR(static_cast<double>(y.size()), kBankRate, 1);
  const std::span<const double> mitte = std::span<const double>(y).subspan(1000, 8000);
  EXPECT_NEAR(Grundperiode(mitte, kBankRate), kBankRate / 200, 0.1);
  EXPECT_NEAR(Effektivwert(mitte), Effektivwert(x), 0.1);
}

TEST(Aufbereitung, PsolaStretchesWithoutChangingPitchOrLevel) {
  const std::vector<double> x = Sinus(119.32, kBankRate, 1000);
  for (size_t n : {800u, 3000u}) {
    SCOPED_TRACE(n);
    const std::vector<double> y = Psola(x, kBankRate / 119.32, n);
    ASSERT_EQ(y.size(), n);
    const std::span<const double> mitte = std::span<const double>(y).subspan(100, n - 200);
    EXPECT_NEAR(Grundperiode(mitte, kBankRate), kBankRate / 119.32, 1);
    EXPECT_NEAR(Effektivwert(mitte), Effektivwert(x), 0.7);
  }
}

// A voice bar (a low sine), then a burst of alternating samples and a decaying release: the
// burst is found where it begins, not in the voice bar nor in a loud vowel before it.
TEST(Aufbereitung, SprengstelleFindsTheBurstAfterTheClosure) {
  std::vector<double> x = Sinus(800, kBankRate, 200, 8);             // end of a vowel
  const std::vector<double> balken = Sinus(150, kBankRate, 300, 3);  // voice bar
  x.insert(x.end(), balken.begin(), balken.end());
  const size_t knall = x.size();
  for (size_t i = 0; i < 300; ++i) {
    x.push_back((i % 2 == 0 ? 10.0 : -10.0) * std::exp(-static_cast<double>(i) / 60));
  }
  EXPECT_NEAR(static_cast<double>(Sprengstelle(x)), static_cast<double>(knall), 12);
  EXPECT_EQ(Sprengstelle(std::vector<double>(400, 0.0)), 0u);
}

// Moving the first formant of a synthetic o (500, 900, 2500 Hz) down by a tenth leaves the
// second where it was; a voiced o keeps its pitch.
TEST(Aufbereitung, VerschiebeF1MovesTheFirstFormantOnly) {
  const std::vector<double> x = Kunstvokal({500, 900, 2500}, 8000, true);
  const std::vector<double> y = VerschiebeF1(x, kBankRate, 0.9);
  ASSERT_EQ(y.size(), x.size());
  const Formanten vorher = LpcFormanten(x, kBankRate), nachher = LpcFormanten(y, kBankRate);
  ASSERT_TRUE(vorher.gefunden && nachher.gefunden);
  EXPECT_NEAR(nachher.f1, 0.9 * vorher.f1, 15);
  EXPECT_NEAR(nachher.f2, vorher.f2, 15);
  const std::vector<double> stimme = VerschiebeF1(Kunstvokal({500, 900, 2500}), kBankRate, 0.9);
  EXPECT_NEAR(Grundperiode(std::span<const double>(stimme).subspan(500), kBankRate), 100, 0.5);
}

// Turned by a quarter, a cosine becomes a sine of the same level; away from the ends,
// where the transform lacks one side, sample by sample.
TEST(Aufbereitung, DreheTurnsThePhaseAndKeepsTheLevel) {
  constexpr size_t kN = 3000;
  std::vector<double> kosinus(kN);
  for (size_t i = 0; i < kN; ++i) kosinus[i] = 10 * std::cos(2 * std::numbers::pi * i / 100.0);
  const std::vector<double> sinus = Sinus(kBankRate / 100, kBankRate, kN);
  const std::vector<double> y = Drehe(kosinus, std::numbers::pi / 2);
  ASSERT_EQ(y.size(), kN);
  for (size_t i = 500; i < kN - 500; ++i) ASSERT_NEAR(y[i], sinus[i], 0.1) << i;
  EXPECT_EQ(Drehe(kosinus, 0), kosinus);
}

// A voice whose pulses point up (a pulse train through a resonator) reaches far above rest
// and little below; the turn chosen for a range with less room above brings its peaks into
// it at the same level, and a sound that fits as it is stays unturned.
TEST(Aufbereitung, DrehwinkelMovesTheTallPeaksToTheSideWithRoom) {
  std::vector<double> x(3000, 0.0);
  for (size_t i = 0; i < x.size(); i += 100) x[i] = 1;
  double y1 = 0, y2 = 0;
  const double r = 0.97, c = 2 * r * std::cos(2 * std::numbers::pi * 600 / kBankRate);
  for (double& v : x) {
    const double y = v + c * y1 - r * r * y2;
    y2 = y1;
    y1 = y;
    v = y;
  }
  const std::vector<double> signal = Drehe(x, std::numbers::pi / 2);  // tall peaks up
  const auto hoechste = [](std::span<const double> s) {
    return *std::max_element(s.begin() + 100, s.end() - 100) / Effektivwert(s) * 8;
  };
  ASSERT_GT(hoechste(signal), 17);
  const std::vector<double> gedreht = Drehe(signal, Drehwinkel(signal, 8, -32, 17, 100));
  EXPECT_LE(hoechste(gedreht), 17);
  EXPECT_NEAR(Effektivwert(gedreht), Effektivwert(signal), 0.02 * Effektivwert(signal));
  EXPECT_EQ(Drehwinkel(Sinus(200, kBankRate, 3000), 8, -32, 17, 100), 0);
}

TEST(Aufbereitung, PendelnJoinsWithoutAJump) {
  const std::vector<double> x = {1, 2, 3};
  EXPECT_EQ(Pendeln(x, 8), (std::vector<double>{1, 2, 3, 3, 2, 1, 1, 2}));
  EXPECT_EQ(Pendeln(std::vector<double>{1, 2, 3, 4, 5}, 3), (std::vector<double>{2, 3, 4}));
}

TEST(Aufbereitung, QuantisationHoldsTheSixBitRange) {
  struct Fall {
    double wert;
    int byte;
  };
  for (const Fall f : {Fall{0, 32}, Fall{-0.4, 32}, Fall{0.6, 33}, Fall{31, 63}, Fall{40, 63},
                       Fall{-32, 0}, Fall{-50, 0}}) {
    EXPECT_EQ(Quantisiere(f.wert), f.byte) << f.wert;
  }
}

}  // namespace
}  // namespace bankbau
