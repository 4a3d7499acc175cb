#include "platform/audio/abbruch.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio/senke.h"
#include "platform/spur/spur.h"

namespace audio {
namespace {

bool antwort = false;
int gefragt = 0, nachgefragt = 0;
bool Pruefung(bool nachfragen) {
  ++gefragt;
  if (nachfragen) ++nachgefragt;
  return antwort;
}

class Zaehlsenke : public Klangsenke {
 public:
  explicit Zaehlsenke(int* verworfen) : verworfen_(verworfen) {}
  void Schreibe(std::span<const int16_t> proben) override { geschrieben_ += proben.size(); }
  void Verwerfen() override { ++*verworfen_; }

 private:
  int* verworfen_;
};

class Abbruch : public ::testing::Test {
 protected:
  void SetUp() override {
    antwort = false;
    gefragt = nachgefragt = 0;
    SetzeSenke(std::make_unique<Zaehlsenke>(&verworfen_));
    spur::Mitschneiden(&spur_);
  }
  void TearDown() override {
    spur::Mitschneiden(nullptr);
    SetzeAbbruchpruefung(nullptr);
    SetzeSenke(nullptr);
  }
  int verworfen_ = 0;
  std::string spur_;
};

TEST_F(Abbruch, WithoutACheckNothingIsAskedAndNothingStops) {
  antwort = true;
  EXPECT_FALSE(AbbruchpruefungGesetzt());
  EXPECT_FALSE(SprechenAbgebrochen());
  EXPECT_EQ(gefragt, 0);
  EXPECT_EQ(spur_, "");
}

// The first yes drops the sink's queue and is traced once; further yeses
// only keep speech stopped; a no lets speech go on, and the next key stops
// it again.
TEST_F(Abbruch, TheFirstYesDropsTheQueueAndIsTracedOnce) {
  SetzeAbbruchpruefung(&Pruefung);
  EXPECT_FALSE(SprechenAbgebrochen());
  antwort = true;
  EXPECT_TRUE(SprechenAbgebrochen());
  EXPECT_TRUE(SprechenAbgebrochen());
  EXPECT_EQ(verworfen_, 1);
  EXPECT_EQ(spur_, "stop\n");
  antwort = false;
  EXPECT_FALSE(SprechenAbgebrochen());
  antwort = true;
  EXPECT_TRUE(SprechenAbgebrochen());
  EXPECT_EQ(verworfen_, 2);
  EXPECT_EQ(spur_, "stop\nstop\n");
}

// The check asks its front end at the first call, and again once 5 ms of
// sound have gone onto the timeline (or 2 ms have passed), in between only
// looks at what came in.
TEST_F(Abbruch, TheFrontEndIsAskedEveryFiveMillisecondsOfSound) {
  SetzeAbbruchpruefung(&Pruefung);
  SprechenAbgebrochen();
  EXPECT_EQ(nachgefragt, 1);
  const std::vector<int16_t> stueck(Klangsenke::kRate / 200, 0);
  for (int i = 0; i < 3; ++i) {
    Senke().Schreibe(stueck);
    SprechenAbgebrochen();
    SprechenAbgebrochen();
  }
  EXPECT_EQ(gefragt, 7);
  EXPECT_GE(nachgefragt, 4);
}

// The stand-in for the sound device takes its samples in pieces of 5 ms
// while a check is set: a key seen between two pieces leaves the rest
// unwritten and the device silent from that moment on.
TEST_F(Abbruch, TheDeviceWritesInPiecesAndFallsSilentAtTheKey) {
  OeffneErsatzgeraet(0.5);
  const std::vector<int16_t> probe(Klangsenke::kRate / 10, 1000);  // fits its queue
  Senke().Schreibe(probe);
  EXPECT_EQ(Senke().Geschrieben(), probe.size()) << "no check: written whole";
  EXPECT_GT(ErsatzgeraetStillAb(), std::chrono::steady_clock::now());

  struct Nach3 {
    static bool Pruefung(bool) { return ++gefragt > 3; }
  };
  gefragt = 0;
  SetzeAbbruchpruefung(&Nach3::Pruefung);
  OeffneErsatzgeraet(0.5);
  Senke().Schreibe(probe);
  EXPECT_EQ(Senke().Geschrieben(), 3u * (Klangsenke::kRate / 200));
  EXPECT_LE(ErsatzgeraetStillAb(), std::chrono::steady_clock::now());
  EXPECT_EQ(spur_, "stop\n");
  Senke().Abwarten();  // returns at once: the speech has stopped
}

}  // namespace
}  // namespace audio
