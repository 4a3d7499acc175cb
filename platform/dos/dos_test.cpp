#include "platform/dos/dos.h"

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

}  // namespace
