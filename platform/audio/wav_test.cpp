#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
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

std::string WavPfad(const char* name) {
  return (std::filesystem::temp_directory_path() /
          (std::string(name) + "_" + std::to_string(getpid()) + ".wav"))
      .string();
}

// A WAV file's sizes have 32 bits: at its limit the file is complete and
// true to its length, what came after is left out, and completing it says
// so (a file that wrapped its sizes would claim a fraction of its length).
TEST(WavSenkeTest, FullFileStopsAtItsLimitAndSaysSo) {
  EXPECT_LE(audio::kWavHoechstens * 2 + 36, 0xFFFFFFFFull);
  EXPECT_GT((audio::kWavHoechstens + 1) * 2 + 36, 0xFFFFFFFFull);
  struct Fall {
    size_t grenze;
    bool voll;
  };
  for (const Fall f : {Fall{1300, false}, Fall{1000, true}}) {
    SCOPED_TRACE(f.grenze);
    const std::string pfad = WavPfad("wav_grenze");
    std::string fehler;
    ASSERT_TRUE(audio::OeffneWav(pfad, &fehler, f.grenze)) << fehler;
    const std::vector<int16_t> eins(600, 7), zwei(400, 9);
    audio::Senke().Schreibe(eins);
    audio::Senke().Stille(300);
    audio::Senke().Schreibe(zwei);
    EXPECT_EQ(audio::Senke().Geschrieben(), 1300u);
    EXPECT_EQ(audio::SenkeAbschliessen(&fehler), !f.voll);
    EXPECT_EQ(fehler.find("das WAV-Format endet bei 4 GiB") == 0, f.voll) << fehler;

    SF_INFO info{};
    const std::vector<int16_t> datei = LiesWav(pfad, &info);
    std::remove(pfad.c_str());
    std::vector<int16_t> erwartet = eins;
    erwartet.insert(erwartet.end(), 300, 0);
    erwartet.insert(erwartet.end(), zwei.begin(), zwei.end());
    erwartet.resize(std::min(erwartet.size(), f.grenze));
    EXPECT_EQ(datei, erwartet);
  }
}

// A program started while the file is open (the full screen's shell) must
// not hold it.
TEST(WavSenkeTest, FileIsClosedOnExec) {
  const std::string pfad = WavPfad("wav_cloexec");
  std::string fehler;
  ASSERT_TRUE(audio::OeffneWav(pfad, &fehler)) << fehler;
  int gefunden = 0;
  for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code f;
    if (std::filesystem::read_symlink(e.path(), f) != pfad) continue;
    ++gefunden;
    EXPECT_NE(::fcntl(std::stoi(e.path().filename().string()), F_GETFD) & FD_CLOEXEC, 0);
  }
  EXPECT_EQ(gefunden, 1);
  audio::SetzeSenke(nullptr);
  std::remove(pfad.c_str());
}

}  // namespace
