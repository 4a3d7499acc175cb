// A test fixture that works in a directory of its own: the lexicon files live
// in the current directory, and the tests run in parallel. The lexicon starts
// afresh in the new directory.
#pragma once

#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <stdlib.h>

#include "lexicon/lexikon.h"

namespace lexikon::pruefung {

class LexikonOrdnerTest : public ::testing::Test {
 protected:
  // vorsilbe: the start of the directory's name, for telling leftovers apart.
  explicit LexikonOrdnerTest(const char* vorsilbe) : vorsilbe_(vorsilbe) {}

  void SetUp() override {
    alt_ = std::filesystem::current_path();
    std::string muster =
        (std::filesystem::temp_directory_path() / (vorsilbe_ + ".XXXXXX")).string();
    ASSERT_NE(mkdtemp(muster.data()), nullptr);
    ordner_ = muster;
    std::filesystem::current_path(ordner_);
    LexEinrichten();
  }
  void TearDown() override {
    std::filesystem::current_path(alt_);
    std::filesystem::remove_all(ordner_);
  }

  std::filesystem::path alt_, ordner_;

 private:
  std::string vorsilbe_;
};

}  // namespace lexikon::pruefung
