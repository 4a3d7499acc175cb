/*
 * Tests the scripted front end through the same calls a program uses to read keys and mouse
 * events. Keyboard and screen state is global, so the fixture resets both before each test.
 */
#include "platform/testing/kopflos.h"

#include <gtest/gtest.h>

#include "platform/screen/bildschirm.h"

namespace kopflos {
namespace {

class KopflosTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tasten::TastaturZuruecksetzen();
    bild::BildZuruecksetzen();
  }
};

TEST_F(KopflosTest, FeedsStepsInOrderAndRunsCallbacksWhenInputIsAskedFor) {
  Kopflos fe;
  std::string gesehen;
  fe.Erweitert(tasten::scan::F10)
      .Dann([&] { gesehen = ZeileUtf8(1).substr(0, 4); })
      .Text("ä")
      .Klick(3, 4, tasten::MausTaste::Rechts);

  // The extended key arrives as two codes, and the second is already queued. Reading it pumps no
  // further step, so the callback has not run and the text drawn in between is there when it does.
  EXPECT_EQ(tasten::LiesTaste(), 0);
  bild::SchreibeText(1, 1, "Menu", 0x70);  // what the program draws after F10
  EXPECT_EQ(tasten::LiesTaste(), tasten::scan::F10);
  EXPECT_EQ(gesehen, "");  // the program has not asked for more yet
  // This read finds the queue empty: one Pumpe runs the callback and then feeds the character.
  EXPECT_EQ(tasten::LiesTaste(), 0x84);
  EXPECT_EQ(gesehen, "Menu");

  ASSERT_TRUE(tasten::MausWartet());
  auto e = tasten::LiesMaus();
  EXPECT_EQ(e.art, tasten::MausArt::Gedrueckt);
  EXPECT_EQ(e.taste, tasten::MausTaste::Rechts);
  EXPECT_EQ(e.spalte, 3);
  EXPECT_EQ(e.zeile, 4);
  // The button state follows the events read, so it holds until the release is taken.
  EXPECT_TRUE(tasten::Maus().rechts);
  ASSERT_TRUE(tasten::MausWartet());
  EXPECT_EQ(tasten::LiesMaus().art, tasten::MausArt::Losgelassen);
  EXPECT_FALSE(tasten::Maus().rechts);

  EXPECT_TRUE(fe.Fertig());
  // A direct Pumpe on the empty script does not count as an empty read; the LiesTaste below does.
  EXPECT_FALSE(fe.Pumpe(0));
  EXPECT_EQ(tasten::LeerGelesen(), 0);
  EXPECT_EQ(tasten::LiesTaste(), 27);  // the script ran out
  EXPECT_EQ(tasten::LeerGelesen(), 1);
}

TEST_F(KopflosTest, GivesTheOldFrontEndBack) {
  EXPECT_EQ(bild::AktivesFrontend(), nullptr);
  {
    Kopflos fe;
    EXPECT_EQ(bild::AktivesFrontend(), &fe);
  }
  EXPECT_EQ(bild::AktivesFrontend(), nullptr);
}

TEST_F(KopflosTest, RowsReadBackAsTerminalGlyphs) {
  bild::SetzeZelle(1, 2, 0xC9, 0x1F);  // ╔
  bild::SetzeZelle(2, 2, 0, 0x1F);     // byte 0 shows blank
  bild::SetzeZelle(3, 2, 0x81, 0x1E);  // ü
  bild::SetzeZelle(4, 2, 0x01, 0x07);  // ☺
  EXPECT_EQ(TextBei(1, 2, 4), "╔ ü☺");
  // The four glyphs take 3 + 1 + 2 + 3 = 9 bytes, and the other 76 cells are one-byte blanks.
  EXPECT_EQ(ZeileUtf8(2).size(), std::string("╔ ü☺").size() + 76);
  EXPECT_EQ(AttributBei(3, 2), 0x1E);
}

}  // namespace
}  // namespace kopflos
