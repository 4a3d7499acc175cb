#include "speech/buchstabiere.h"

#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/cp437/cp437.h"
#include "platform/pc/pc.h"
#include "platform/spur/spur.h"
#include "platform/testing/solldatei.h"
#include "sound/ausgabe.h"
#include "sound/wort.h"

namespace speech {
namespace {

std::string Cp(const char* utf8) { return cp437::AusUtf8(utf8); }

// The words handed to word synthesis and the pauses of 300 ms, one per line;
// what word synthesis makes of each word is left out.
std::string Gesagt(const std::string& spur) {
  std::istringstream ein(spur);
  std::string zeile, aus;
  while (std::getline(ein, zeile)) {
    if (zeile.starts_with("word ")) aus += zeile.substr(5) + "\n";
    if (zeile == "pause 300") aus += "-\n";
  }
  return aus;
}

class Buchstabieren : public ::testing::Test {
 protected:
  void SetUp() override {
    // The start-up of the command-line modes.
    pc::Einschalten();
    sound::AusgabeEinrichten();
    sound::SpracheEinrichten();
    sound::WortEinrichten();
    spur::Mitschneiden(&spur_);
  }
  void TearDown() override { spur::Mitschneiden(nullptr); }
  std::string spur_;
};

// Every character with a name: testdata/buchstaben.txt (the trace is UTF-8
// as the file is).
TEST_F(Buchstabieren, JedesZeichenMitNamen) {
  std::string fehler;
  const auto zeilen = pruefung::LiesSolldatei(TALVOREX_TESTDATEN "/buchstaben.txt", 2, &fehler);
  ASSERT_EQ(fehler, "");
  for (const auto& z : zeilen) {
    std::string erwartet, wort;
    std::istringstream woerter(z.felder[1]);
    while (woerter >> wort) erwartet += "\"" + wort + "\"\n";
    Buchstabiere(Cp(z.felder[0].c_str()), 1);
    EXPECT_EQ(Gesagt(spur_), erwartet) << z.ort << ": " << z.felder[0];
    spur_.clear();
  }
}

// Folding, positions, and the characters without a name.
TEST_F(Buchstabieren, NamenDerZeichen) {
  struct Fall {
    const char* text;  // UTF-8
    int spalte;
    const char* gesagt;  // as traced, in UTF-8; empty: silent, not even a pause
  };
  const Fall faelle[] = {
      {"a", 1, "\"anton\"\n"},
      {"z", 1, "\"säht\"\n"},
      {"ä", 1, "\"ä\"\n"},
      {"Ä", 1, "\"ä\"\n"},
      {"ö", 1, "\"öster\"\n\"reich\"\n"},
      {"ü", 1, "\"ü\"\n"},
      {"ab", 2, "\"bärta\"\n"},
      {"ab", 3, "\"lehr\"\n\"zeichen\"\n"},
      {"", 1, "\"lehr\"\n\"zeichen\"\n"},
      {"'", 1, ""},
      {"@", 1, ""},
      {"|", 1, ""},
      {"~", 1, ""},
      {"^", 1, ""},
      {"`", 1, ""},
      {"é", 1, ""},
      {"\t", 1, ""},
  };
  for (const Fall& f : faelle) {
    Buchstabiere(Cp(f.text), f.spalte);
    EXPECT_EQ(Gesagt(spur_), f.gesagt) << f.text << " @" << f.spalte;
    if (*f.gesagt == '\0') {
      EXPECT_EQ(spur_, "") << f.text;
    }
    spur_.clear();
  }
}

TEST_F(Buchstabieren, WortAmCursor) {
  struct Fall {
    const char* zeile;
    int spalte;
    const char* gesagt;
  };
  const Fall faelle[] = {
      // The full stop belongs to the piece and is spelled too.
      {"Hallo Welt.", 8,
       "\"wiski\"\n-\n\"emiel\"\n-\n\"luhdwieg\"\n-\n\"teodor\"\n-\n\"punkt\"\n-\n"},
      // The blank that ends the piece is not spelled.
      {"Ja nein", 2, "\"julia\"\n-\n\"anton\"\n-\n"},
      {"Pi ist 3.14 genau", 8, "\"drei\"\n-\n\"punkt\"\n-\n\"eins\"\n-\n\"fier\"\n-\n"},
      {"", 1, ""},
  };
  for (const Fall& f : faelle) {
    BuchstabiereWort(f.zeile, f.spalte);
    EXPECT_EQ(Gesagt(spur_), f.gesagt) << f.zeile << " @" << f.spalte;
    spur_.clear();
  }
}

}  // namespace
}  // namespace speech
