#include "platform/dos/dos.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/audio/senke.h"
#include "platform/spur/spur.h"
#include "platform/testing/ordnerdateien.h"

namespace {

namespace fs = std::filesystem;

// Each test writes in a fresh directory of its own.
class SchreibeDateiAtomar : public ::testing::Test, protected pruefung::EigenerOrdner {
 protected:
  void SetUp() override { OrdnerBetreten("talvorex_dos"); }
  void TearDown() override { OrdnerVerlassen(); }
};

TEST(Warte, AddsSilenceToTheTimelineAndTracesIt) {
  audio::SetzeSenke(audio::StummeSenke());
  std::string spur_text;
  spur::Mitschneiden(&spur_text);
  dos::Warte(100);
  dos::Warte(70);
  spur::Mitschneiden(nullptr);
  EXPECT_EQ(audio::Senke().Geschrieben(), 4410u + 3087u);
  EXPECT_EQ(spur_text, "pause 100\npause 70\n");
}

TEST(Uhr, VirtualClockTicksAt18Point2PerSecond) {
  dos::VirtuelleUhr(true);
  EXPECT_EQ(dos::Ticks(), 0u);
  dos::Schlafe(1000);
  EXPECT_EQ(dos::Ticks(), 18u);
  dos::VorstellenUm(9000);
  EXPECT_EQ(dos::Ticks(), 182u);
  dos::VirtuelleUhr(false);
}

// The working folder named by TALVOREX_ORDNER: the names of the program's
// files in it, and the folders made for the first write, the user's alone;
// a file in the way is said, with its name.
TEST_F(SchreibeDateiAtomar, ArbeitsordnerWirdBeimErstenSchreibenAngelegt) {
  const std::string ordner = (ordner_ / "a" / "b").string();
  setenv("TALVOREX_ORDNER", ordner.c_str(), 1);
  EXPECT_EQ(dos::Arbeitsordner(), ordner);
  EXPECT_EQ(dos::ImArbeitsordner("SETUP.DAT"), ordner + "/SETUP.DAT");
  EXPECT_FALSE(fs::exists(ordner_ / "a"));
  std::string grund;
  EXPECT_TRUE(dos::ArbeitsordnerAnlegen(&grund)) << grund;
  EXPECT_EQ(fs::status(ordner_ / "a").permissions(), fs::perms::owner_all);
  EXPECT_EQ(fs::status(ordner).permissions(), fs::perms::owner_all);
  EXPECT_TRUE(dos::ArbeitsordnerAnlegen(&grund)) << "a second time";

  std::ofstream(ordner_ / "datei") << "x";
  const std::string versperrt = (ordner_ / "datei" / "c").string();
  setenv("TALVOREX_ORDNER", versperrt.c_str(), 1);
  EXPECT_FALSE(dos::ArbeitsordnerAnlegen(&grund));
  EXPECT_EQ(grund, versperrt + ": " + std::strerror(ENOTDIR));
  setenv("TALVOREX_ORDNER", (ordner_ / "datei").c_str(), 1);
  EXPECT_FALSE(dos::ArbeitsordnerAnlegen(&grund));

  setenv("TALVOREX_ORDNER", ".", 1);
  EXPECT_EQ(dos::Arbeitsordner(), ".");
  EXPECT_EQ(dos::ImArbeitsordner("LX.PDF"), "LX.PDF");
  EXPECT_TRUE(dos::ArbeitsordnerAnlegen(&grund));
}

}  // namespace
