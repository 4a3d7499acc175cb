/*
 * Writes terminal bytes into a pipe, lets LiesTerminal decode them and checks the key and mouse
 * queues, which live outside the reader and so are reset around each test.
 */
#include "platform/terminal/tastenleser.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace tasten {
namespace {

// The reader on a pipe standing in for the terminal.
class TastenleserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TastaturZuruecksetzen();
    ASSERT_EQ(pipe(fd_), 0);
    leser_.fd = fd_[0];
  }
  void TearDown() override {
    close(fd_[0]);
    // -1 marks a write end the test has already closed.
    if (fd_[1] >= 0) close(fd_[1]);
    TastaturZuruecksetzen();
  }
  void Sende(std::string_view bytes) {
    ASSERT_EQ(write(fd_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  int fd_[2] = {-1, -1};
  TastenLeser leser_;
};

TEST_F(TastenleserTest, ALoneEscIsTheEscKeyWithoutWaitingForMore) {
  // The write end stays open, so only the 25 ms limit can complete this key.
  Sende("\x1b");
  // The wait allowed is long; the Esc must come out by its own short rule.
  ASSERT_TRUE(LiesTerminal(leser_, 60000));
  ASSERT_FALSE(TastenLeer());
  EXPECT_EQ(LiesTaste(), 27);
  EXPECT_TRUE(TastenLeer());
}

TEST_F(TastenleserTest, SequencesAndMouseReportsReachTheQueues) {
  Sende("\x1bOP\x1b[<2;4;9M");
  ASSERT_TRUE(LiesTerminal(leser_, 60000));
  // F1 arrives as two codes, 0 and then its scan code.
  EXPECT_EQ(LiesTaste(), 0);
  EXPECT_EQ(LiesTaste(), scan::F1);
  ASSERT_FALSE(MausLeer());
  const MausEreignis m = LiesMaus();
  EXPECT_EQ(m.taste, MausTaste::Rechts);
  EXPECT_EQ(m.spalte, 4);
  EXPECT_EQ(m.zeile, 9);
}

TEST_F(TastenleserTest, NothingWithinTheWaitIsNoInput) {
  EXPECT_TRUE(LiesTerminal(leser_, 0));
  EXPECT_TRUE(TastenLeer());
}

TEST_F(TastenleserTest, AClosedTerminalEndsTheInput) {
  // With no writer left, poll reports a hang-up or read returns 0; either gives false.
  close(fd_[1]);
  fd_[1] = -1;
  EXPECT_FALSE(LiesTerminal(leser_, 60000));
}

}  // namespace
}  // namespace tasten
