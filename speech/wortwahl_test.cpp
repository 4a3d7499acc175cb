#include "speech/wortwahl.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "lexicon/lexdialog.h"
#include "lexicon/lexikon.h"
#include "lexicon/testing/lexikon_ordner.h"
#include "platform/cp437/cp437.h"
#include "sound/wort.h"
#include "speech/lautregeln.h"

namespace speech {
namespace {

namespace fs = std::filesystem;

std::string Cp(const char* utf8) { return cp437::AusUtf8(utf8); }

// The lexicon files live in the current directory: each test gets its own.
class WortWahlTest : public lexikon::pruefung::LexikonOrdnerTest {
 protected:
  WortWahlTest() : LexikonOrdnerTest("wortwahl_test") {}
};

struct Fall {
  const char* text;
  const char* regeln;  // what the rules receive, or nullptr for a lexicon hit
};

void Pruefe(const Fall& f, const char* lexikon_phoneme) {
  const WortWahl w = WaehleWortPhoneme(Cp(f.text));
  EXPECT_FALSE(w.leer) << f.text;
  if (f.regeln) {
    EXPECT_FALSE(w.aus_lexikon) << f.text;
    EXPECT_EQ(w.phoneme, LautRegeln(Cp(f.regeln))) << f.text;
  } else {
    EXPECT_TRUE(w.aus_lexikon) << f.text;
    EXPECT_EQ(w.phoneme, lexikon_phoneme) << f.text;
  }
}

TEST_F(WortWahlTest, OhneLexikonSprechenDieRegeln) {
  const Fall faelle[] = {
      {"Haus", "HAUS"}, {"Haus,", "HAUS,"}, {"Tür?!", "TüR?!"},
      {"über", "üBER"}, {"3D", "3D"},       {"1995.", "1995."},
      {"Fuß", "FUß"},   {"ab-", "AB-"},     {"Straße!", "STRAßE!"},
  };
  for (const Fall& f : faelle) Pruefe(f, nullptr);
}

TEST_F(WortWahlTest, LexikonVorDenRegeln) {
  lexikon::LexEintragen({"Haus", "ha:us"});
  lexikon::LexEintragen({Cp("Tür"), "ty:r"});
  lexikon::LexEintragen({"Fu", "fu:"});
  const Fall treffer[] = {{"Haus", nullptr}, {"Haus,", nullptr}, {"Haus.!?", nullptr}};
  for (const Fall& f : treffer) Pruefe(f, "ha:us");
  Pruefe({"Tür?!", nullptr}, "ty:r");
  // ß is no word character: "Fuß" is looked up as "Fu"
  Pruefe({"Fuß", nullptr}, "fu:");

  const Fall regeln[] = {
      // the lookup is case-sensitive; the rules get the raised text
      {"haus", "HAUS"},
      {"HAUS", "HAUS"},
      {"Hausen", "HAUSEN"},
      // punctuation inside is not trimmed before the lookup
      {"Haus,,x", "HAUS,,X"},
      // no letter A..Z in front: never found, even where the text is stored
      {"3D", "3D"},
      {"über", "üBER"},
      {"Über", "ÜBER"},
  };
  for (const Fall& f : regeln) Pruefe(f, nullptr);
}

TEST_F(WortWahlTest, EinGespeichertesErgebnisWortGehtAnDieRegeln) {
  // Word synthesis compares the lookup's answer with the three result texts.
  lexikon::LexEintragen({"Haus", "NOT FOUND"});
  Pruefe({"Haus", "HAUS"}, nullptr);
}

TEST_F(WortWahlTest, OhneWortzeichenWirdNichtsGesprochen) {
  lexikon::LexEintragen({"Haus", "ha:us"});
  for (const char* text : {"", "!!!", ".", " ", "ß", "-ß-", "?!"}) {
    const WortWahl w = WaehleWortPhoneme(Cp(text));
    EXPECT_TRUE(w.leer) << text;
    EXPECT_FALSE(w.aus_lexikon) << text;
    EXPECT_EQ(w.phoneme, "") << text;
  }
}

TEST_F(WortWahlTest, WortPhonemeWithDirektPhonemeIsTheTextItself) {
  sound::WortSynthese().DirektPhoneme = true;
  EXPECT_EQ(WortPhoneme("ha!lo:"), "ha!lo:");
  sound::WortSynthese().DirektPhoneme = false;
}

}  // namespace
}  // namespace speech
