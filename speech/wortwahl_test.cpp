#include "speech/wortwahl.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "lexicon/grundlexikon.h"
#include "lexicon/lexdialog.h"
#include "lexicon/lexikon.h"
#include "lexicon/testing/grundlexikon_an.h"
#include "lexicon/testing/lexikon_ordner.h"
#include "platform/cp437/cp437.h"
#include "platform/pc/pc.h"
#include "platform/spur/spur.h"
#include "platform/testing/aufnahme.h"
#include "sound/ausgabe.h"
#include "sound/wort.h"
#include "speech/lautregeln.h"
#include "speech/zeile.h"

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

// Where a word's phoneme string comes from: the user's lexicon, then the
// starter lexicon, then the rules.
TEST_F(WortWahlTest, BenutzerlexikonVorGrundlexikonVorRegeln) {
  lexikon::pruefung::GrundLexAnschalten an(
      {{"Haus", "haus  "}, {"Zeit", "tsait  "}, {"StraSe", "s!tra:sE  "}, {"NOT", "no!t  "}});
  enum Quelle { Lexikon, Grundlexikon, Regeln };
  struct Erwartung {
    const char* text;
    Quelle quelle;
    const char* phoneme;  // what the rules receive, for the rules
  };
  auto pruefe = [](const Erwartung& f) {
    const WortWahl w = WaehleWortPhoneme(Cp(f.text));
    EXPECT_FALSE(w.leer) << f.text;
    EXPECT_EQ(w.aus_lexikon, f.quelle == Lexikon) << f.text;
    EXPECT_EQ(w.aus_grundlexikon, f.quelle == Grundlexikon) << f.text;
    EXPECT_EQ(w.phoneme, f.quelle == Regeln ? speech::LautRegeln(Cp(f.phoneme)) : f.phoneme)
        << f.text;
  };
  // No lexicon data file: FILE ERROR, so the starter lexicon answers.
  const Erwartung ohne_datei[] = {
      {"Zeit", Grundlexikon, "tsait  "},      {"Zeit.", Grundlexikon, "tsait  "},
      {"Haus", Grundlexikon, "haus  "},       {"zeit", Regeln, "ZEIT"},
      {"StraSe", Grundlexikon, "s!tra:sE  "}, {"Tür", Regeln, "TüR"},
  };
  for (const Erwartung& f : ohne_datei) pruefe(f);

  // The user's entry wins; NOT FOUND goes on to the starter lexicon; a word
  // without a letter goes to the rules.
  lexikon::LexEintragen({"Haus", "ha:us"});
  const Erwartung mit_lexikon[] = {
      {"Haus", Lexikon, "ha:us"}, {"Haus,", Lexikon, "ha:us"}, {"Zeit", Grundlexikon, "tsait  "},
      {"Übung", Regeln, "ÜBUNG"}, {"Bach", Regeln, "BACH"},
  };
  for (const Erwartung& f : mit_lexikon) pruefe(f);
  // A stored result text answers as if the word were not there: the
  // starter lexicon is asked.
  lexikon::LexEintragen({"NOT", "NOT FOUND"});
  pruefe({"NOT", Grundlexikon, "no!t  "});
}

TEST_F(WortWahlTest, AusgeschaltetSprechenDieRegeln) {
  lexikon::pruefung::GrundLexAnschalten an({{"Zeit", "tsait  "}});
  setenv(lexikon::kGrundSchalter, "aus", 1);
  lexikon::GrundLexEinrichten();
  const WortWahl w = WaehleWortPhoneme("Zeit");
  EXPECT_FALSE(w.aus_grundlexikon);
  EXPECT_EQ(w.phoneme, speech::LautRegeln("ZEIT"));
}

// A starter lexicon hit is spoken at once, as a rule-converted word is; the
// 70 ms wait stays the user's lexicon's. Switched off, the line speaks
// exactly as the rules have it: trace and timeline.
TEST_F(WortWahlTest, ZeitlinieMitUndOhneGrundlexikon) {
  lexikon::pruefung::GrundLexAnschalten an({{"Zeit", "tsait  "}, {"StraSe", "s!tra:sE  "}});
  lexikon::LexEintragen({"Haus", "ha:us"});
  pc::Einschalten();
  sound::AusgabeEinrichten();
  sound::SetzeAbspielrate(12000);
  sound::WortEinrichten();
  aufnahme::Rekorder& rekorder = aufnahme::NimmAuf();
  std::string spur;
  spur::Mitschneiden(&spur);
  auto sprich = [&](const char* zeile) {
    spur.clear();
    rekorder.Leeren();
    speech::SprichZeile(Cp(zeile));
    return std::make_pair(spur, rekorder.Proben().size());
  };
  const auto [mit, mit_proben] = sprich("Haus Zeit Straße");
  EXPECT_NE(mit.find("word \"Haus\"\npause 70\nphonemes \"ha:us\"\n"), std::string::npos) << mit;
  EXPECT_NE(mit.find("word \"Zeit\"\nphonemes \"tsait  \"\n"), std::string::npos) << mit;
  EXPECT_NE(mit.find("word \"StraSe\"\nphonemes \"s!tra:sE  \"\n"), std::string::npos) << mit;
  EXPECT_EQ(mit.find("pause 70", mit.find("Zeit")), std::string::npos) << mit;

  setenv(lexikon::kGrundSchalter, "aus", 1);
  lexikon::GrundLexEinrichten();
  const auto [aus, aus_proben] = sprich("Haus Zeit Straße");
  lexikon::GrundLexEinrichten();
  lexikon::pruefung::GrundLexAnschalten weg({});
  const auto [leer, leer_proben] = sprich("Haus Zeit Straße");
  EXPECT_EQ(aus, leer);
  EXPECT_EQ(aus_proben, leer_proben);
  EXPECT_NE(aus.find("phonemes \"seid  \""), std::string::npos) << aus;
  spur::Mitschneiden(nullptr);
  audio::SetzeSenke(nullptr);
}

}  // namespace
}  // namespace speech
