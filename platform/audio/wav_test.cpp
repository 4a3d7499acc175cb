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

// A step of a test: n samples written (counting up), or n of silence.
struct Schritt {
  bool stille;
  size_t n;
};

// Pieces of every size around the sink's buffer, and silence between them,
// arrive in the file in the order they were written, complete once the sink
// is replaced: a short sound that never fills the buffer, and a long one that
// goes through it many times.
TEST(WavSenkeTest, EveryPieceArrivesInOrder) {
  const size_t kGross = size_t{1} << 17;
  struct Fall {
    const char* name;
    std::vector<Schritt> schritte;
  };
  std::vector<Schritt> lang = {{false, 1},          {true, 3},    {false, kGross - 1},
                               {false, kGross + 5}, {false, 7},   {true, 3 * kGross + 11},
                               {false, kGross},     {false, 8192}};
  for (int i = 0; i < 50; ++i) lang.push_back({false, 8192});
  lang.push_back({true, 1});
  const Fall faelle[] = {
      {"kurz", {{false, 1}, {true, 3}, {false, 4410}, {true, 100}, {false, 7}}},
      {"lang", lang},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    const std::string pfad =
        (std::filesystem::temp_directory_path() / ("wav_test_" + std::to_string(getpid()) + ".wav"))
            .string();
    std::string fehler;
    ASSERT_TRUE(audio::OeffneWav(pfad, &fehler)) << fehler;

    std::vector<int16_t> erwartet;
    int16_t naechste = 1;
    for (const Schritt& s : f.schritte) {
      if (s.stille) {
        audio::Senke().Stille(s.n);
        erwartet.insert(erwartet.end(), s.n, 0);
        continue;
      }
      std::vector<int16_t> stueck(s.n);
      for (auto& p : stueck) {
        p = naechste;
        naechste = static_cast<int16_t>(naechste % 30000 + 1);
      }
      audio::Senke().Schreibe(stueck);
      erwartet.insert(erwartet.end(), stueck.begin(), stueck.end());
    }
    EXPECT_EQ(audio::Senke().Geschrieben(), erwartet.size());
    audio::SetzeSenke(nullptr);

    SF_INFO info{};
    const std::vector<int16_t> datei = LiesWav(pfad, &info);
    std::remove(pfad.c_str());
    EXPECT_EQ(info.samplerate, audio::Klangsenke::kRate);
    EXPECT_EQ(info.channels, 1);
    ASSERT_EQ(datei.size(), erwartet.size());
    size_t abweichung = 0;
    while (abweichung < datei.size() && datei[abweichung] == erwartet[abweichung]) ++abweichung;
    EXPECT_EQ(abweichung, datei.size()) << "first difference at sample " << abweichung;
  }
}

}  // namespace
