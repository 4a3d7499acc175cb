#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include "platform/audio/senke.h"

namespace {

std::vector<int16_t> LiesWav(const std::string& pfad, SF_INFO* info) {
  SNDFILE* f = sf_open(pfad.c_str(), SFM_READ, info);
  if (!f) return {};
  std::vector<int16_t> proben(static_cast<size_t>(info->frames));
  sf_read_short(f, proben.data(), info->frames);
  sf_close(f);
  return proben;
}

// Pieces of every size around the sink's buffer, and silence between them,
// arrive in the file in the order they were written, complete once the sink
// is replaced.
TEST(WavSenkeTest, EveryPieceArrivesInOrder) {
  const std::string pfad =
      (std::filesystem::temp_directory_path() / ("wav_test_" + std::to_string(getpid()) + ".wav"))
          .string();
  std::string fehler;
  ASSERT_TRUE(audio::OeffneWav(pfad, &fehler)) << fehler;

  std::vector<int16_t> erwartet;
  int16_t naechste = 1;
  auto schreibe = [&](size_t n) {
    std::vector<int16_t> stueck(n);
    for (auto& p : stueck) {
      p = naechste;
      naechste = static_cast<int16_t>(naechste % 30000 + 1);
    }
    audio::Senke().Schreibe(stueck);
    erwartet.insert(erwartet.end(), stueck.begin(), stueck.end());
  };
  auto stille = [&](size_t n) {
    audio::Senke().Stille(n);
    erwartet.insert(erwartet.end(), n, 0);
  };
  const size_t kGross = size_t{1} << 17;
  schreibe(1);
  stille(3);
  schreibe(kGross - 1);
  schreibe(kGross + 5);  // larger than a piece
  schreibe(7);
  stille(3 * kGross + 11);
  schreibe(kGross);
  for (int i = 0; i < 50; ++i) schreibe(8192);
  stille(1);
  EXPECT_EQ(audio::Senke().Geschrieben(), erwartet.size());
  audio::SetzeSenke(nullptr);

  SF_INFO info{};
  const std::vector<int16_t> datei = LiesWav(pfad, &info);
  std::remove(pfad.c_str());
  EXPECT_EQ(info.samplerate, audio::Klangsenke::kRate);
  EXPECT_EQ(info.channels, 1);
  ASSERT_EQ(datei.size(), erwartet.size());
  size_t erste_abweichung = 0;
  while (erste_abweichung < datei.size() && datei[erste_abweichung] == erwartet[erste_abweichung]) {
    ++erste_abweichung;
  }
  EXPECT_EQ(erste_abweichung, datei.size()) << "first difference at sample " << erste_abweichung;
}

}  // namespace
