#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio/senke.h"

namespace {

// While the device is looked for, the run's sink counts what it is given and
// waits for the search at the first sound; without a device it says so once,
// at that sound, and drops the samples. (Where this machine has a device the
// samples would be played, so the case is left out.)
TEST(GeraetTest, SoundWhileTheDeviceIsLookedForWaitsForTheSearch) {
  if (std::string m; audio::OeffneGeraet(&m)) {
    audio::SetzeSenke(nullptr);
    GTEST_SKIP() << "this machine has a sound device";
  }
  std::vector<std::string> gesagt;
  audio::SucheGeraet([&](const std::string& meldung) { gesagt.push_back(meldung); });
  EXPECT_TRUE(gesagt.empty()) << "nothing is said before a sound";
  const std::vector<int16_t> proben(1000, 7);
  audio::Senke().Schreibe(proben);
  audio::Senke().Stille(500);
  audio::Senke().Abwarten();
  EXPECT_EQ(audio::Senke().Geschrieben(), 1500u);
  ASSERT_EQ(gesagt.size(), 1u);
  EXPECT_FALSE(gesagt[0].empty());
  EXPECT_FALSE(audio::UebernimmGeraet());
  EXPECT_EQ(gesagt.size(), 1u) << "asking again says nothing more";
  std::string fehler;
  EXPECT_TRUE(audio::SenkeAbschliessen(&fehler)) << fehler;
}

// A search that nobody waited for ends with the sink: the program can end
// before its first sound.
TEST(GeraetTest, ASearchNobodyWaitedForEndsWithTheSink) {
  int gesagt = 0;
  audio::SucheGeraet([&](const std::string&) { ++gesagt; });
  audio::SetzeSenke(nullptr);
  EXPECT_EQ(gesagt, 0);
  EXPECT_EQ(audio::Senke().Geschrieben(), 0u);
}

}  // namespace
