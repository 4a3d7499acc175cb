#include "platform/dos/dos.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "platform/audio/senke.h"
#include "platform/dos/dateien.h"
#include "platform/spur/spur.h"

namespace {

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

TEST(SchreibeDateiAtomar, FailureLeavesTheOldFileWhole) {
  const auto dir = std::filesystem::temp_directory_path() / "talvorex_dos_test";
  std::filesystem::create_directories(dir);
  const std::string pfad = (dir / "a.txt").string();
  ASSERT_TRUE(dos::SchreibeDateiAtomar(pfad, "alt"));
  dos::SchreibfehlerAb(1);
  std::string grund;
  EXPECT_FALSE(dos::SchreibeDateiAtomar(pfad, "neu", &grund));
  EXPECT_FALSE(grund.empty());
  std::string inhalt;
  ASSERT_TRUE(dos::LiesDatei(pfad, &inhalt));
  EXPECT_EQ(inhalt, "alt");
  EXPECT_TRUE(dos::SchreibeDateiAtomar(pfad, "neu"));
  ASSERT_TRUE(dos::LiesDatei(pfad, &inhalt));
  EXPECT_EQ(inhalt, "neu");
  std::filesystem::remove_all(dir);
}

TEST(SchreibeDateiAtomar, KeepsPermissionsAndWritesThroughALink) {
  namespace fs = std::filesystem;
  const auto dir = fs::temp_directory_path() / "talvorex_dos_link_test";
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string echt = (dir / "echt.txt").string();
  const std::string link = (dir / "link.txt").string();
  ASSERT_TRUE(dos::SchreibeDateiAtomar(echt, "alt"));
  fs::permissions(echt, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  fs::create_symlink("echt.txt", link);

  ASSERT_TRUE(dos::SchreibeDateiAtomar(link, "neu"));
  EXPECT_TRUE(fs::is_symlink(link));
  std::string inhalt;
  ASSERT_TRUE(dos::LiesDatei(echt, &inhalt));
  EXPECT_EQ(inhalt, "neu");
  EXPECT_EQ(fs::status(echt).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  fs::remove_all(dir);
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

}  // namespace
