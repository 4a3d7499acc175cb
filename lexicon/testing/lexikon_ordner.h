// A test fixture that works in a directory of its own: the lexicon files live
// in the current directory, and the tests run in parallel. The lexicon starts
// afresh in the new directory.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "lexicon/lexikon.h"
#include "platform/testing/ordnerdateien.h"

namespace lexikon::pruefung {

class LexikonOrdnerTest : public ::testing::Test, protected ::pruefung::EigenerOrdner {
 protected:
  // vorsilbe: the start of the directory's name, for telling leftovers apart.
  explicit LexikonOrdnerTest(const char* vorsilbe) : vorsilbe_(vorsilbe) {}

  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(OrdnerBetreten(vorsilbe_));
    LexEinrichten();
  }
  void TearDown() override { OrdnerVerlassen(); }

 private:
  std::string vorsilbe_;
};

}  // namespace lexikon::pruefung
