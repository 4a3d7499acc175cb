#include "lexicon/grundlexikon.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "lexicon/testing/grundlexikon_an.h"
#include "lexicon/testing/lexikon_bytes.h"
#include "platform/testing/ordnerdateien.h"

namespace lexikon {
namespace {

using pruefung::GrundLexAnschalten;
using pruefung::Index;
using pruefung::Satz;

class GrundLexikonTest : public ::testing::Test, protected ::pruefung::Ordnerdateien {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(OrdnerBetreten("grundlexikon_test"));
    if (const char* alt = std::getenv(kGrundSchalter)) schalter_ = alt;
    GrundLexEinrichten();
  }
  void TearDown() override {
    if (schalter_) {
      ::setenv(kGrundSchalter, schalter_->c_str(), 1);
    } else {
      ::unsetenv(kGrundSchalter);
    }
    GrundLexEinrichten();
    OrdnerVerlassen();
  }

  // The starter lexicon's files as they stand, and the switch on.
  void Dateien(const std::string& index, const std::string& daten) {
    Datei(kGrundIndex, index);
    Datei(kGrundDaten, daten);
    ::unsetenv(kGrundSchalter);
    GrundLexEinrichten();
  }
  static std::string Gefunden(std::string_view text) {
    return GrundLexSuchen(text).value_or("<nichts>");
  }

 private:
  std::optional<std::string> schalter_;
};

TEST_F(GrundLexikonTest, DieDateienHabenDasFormatDesLexikons) {
  // The groups in the order A..Z, each in the order given; what cannot be
  // stored is left out.
  const GrundLexDateien d = GrundLexBauen({{"Haus", "haus  "},
                                           {"Auto", "auto  "},
                                           {"bus", "bus  "},
                                           {"Hand", "hant  "},
                                           {"\x81"
                                            "ber",
                                            "ü:ba"},
                                           {std::string(31, 'x'), "x"},
                                           {"Lang", std::string(31, 'l')}});
  EXPECT_EQ(d.index, Index({{1, 1}, {2, 2}, {8, 4}}));
  EXPECT_EQ(d.daten, Satz("Auto", "auto  ") + Satz("bus", "bus  ") + Satz("Haus", "haus  ") +
                         Satz("Hand", "hant  "));
}

TEST_F(GrundLexikonTest, FindetJedenEintragMitDenBytesSeinesTextes) {
  GrundLexAnschalten an({{"Zeit", "tsait  "}, {"zeit", "tsait"}, {"StraSe", "s!tra:sE  "}});
  const struct {
    const char* text;
    const char* erwartet;
  } faelle[] = {
      {"Zeit", "tsait  "},
      {"zeit", "tsait"},
      {"ZEIT", "<nichts>"},
      {"Zeit.", "<nichts>"},
      {"StraSe", "s!tra:sE  "},
      {"Stra\xE1"
       "e",
       "<nichts>"},
      {"Zei", "<nichts>"},
      {"", "<nichts>"},
  };
  for (const auto& f : faelle) EXPECT_EQ(Gefunden(f.text), f.erwartet) << f.text;
}

TEST_F(GrundLexikonTest, WirdEinmalGelesenUndImSpeicherGehalten) {
  GrundLexAnschalten an({{"Zeit", "tsait  "}, {"Auto", "auto  "}});
  EXPECT_FALSE(GrundLex().gelesen) << "start-up reads nothing";
  EXPECT_EQ(Gefunden("Zeit"), "tsait  ");
  // A letter's group is read at its first word, from the files as the run
  // found them: taking them away, or putting others there, changes nothing.
  std::remove(kGrundIndex);
  std::remove(kGrundDaten);
  const GrundLexDateien andere = GrundLexBauen({{"Auto", "anders  "}});
  Datei(kGrundIndex, andere.index);
  Datei(kGrundDaten, andere.daten);
  EXPECT_EQ(Gefunden("Zeit"), "tsait  ");
  EXPECT_EQ(Gefunden("Auto"), "auto  ");
}

TEST_F(GrundLexikonTest, AusGeschaltetWirdNichtsGelesen) {
  GrundLexAnschalten an({{"Zeit", "tsait  "}});
  for (const char* wert : {"aus", "AUS", "Aus"}) {
    ::setenv(kGrundSchalter, wert, 1);
    GrundLexEinrichten();
    EXPECT_FALSE(GrundLexAn()) << wert;
    EXPECT_EQ(Gefunden("Zeit"), "<nichts>") << wert;
    EXPECT_FALSE(GrundLex().da) << wert;
    // The switch is looked at once per run.
    ::unsetenv(kGrundSchalter);
    EXPECT_EQ(Gefunden("Zeit"), "<nichts>") << wert;
  }
  for (const char* wert : {"an", "", "0"}) {
    ::setenv(kGrundSchalter, wert, 1);
    GrundLexEinrichten();
    EXPECT_TRUE(GrundLexAn()) << wert;
    EXPECT_EQ(Gefunden("Zeit"), "tsait  ") << wert;
  }
}

TEST_F(GrundLexikonTest, FehlendeOderKaputteDateienLassenEsLeer) {
  const std::string daten = Satz("Zeit", "tsait  ");
  const std::string index = Index({{26, 1}});
  const struct {
    const char* fall;
    std::string index, daten;
  } faelle[] = {
      {"no index", "", ""},
      {"short index", index.substr(0, 100), daten},
      {"long index", index + "x", daten},
      // groups that do not follow one another: files out of step
      {"falling index", Index({{1, 2}, {26, 1}}), Satz("Auto", "auto  ") + daten},
      {"negative index", Index({{1, -1}, {26, 1}}), daten},
  };
  for (const auto& f : faelle) {
    Dateien(f.index, f.daten);
    if (f.index.empty()) std::remove(kGrundIndex);
    EXPECT_EQ(Gefunden("Zeit"), "<nichts>") << f.fall;
  }
  Dateien(index, daten);
  std::remove(kGrundDaten);
  EXPECT_EQ(Gefunden("Zeit"), "<nichts>") << "no data file";
}

TEST_F(GrundLexikonTest, NurWasEineSucheImLexikonFaendeZaehlt) {
  std::string zu_lang = Satz("Lang", "lan!");
  zu_lang[0] = 31;
  Dateien(Index({{1, 1}, {8, 3}, {12, 4}, {26, 9}}),
          // A: a record of another letter; H: two texts alike, the first
          // counts; L: a length beyond 30; Z: the index points past the end.
          Satz("Haus", "falsch") + Satz("Haus", "haus  ") + Satz("Haus", "zweites") + zu_lang +
              Satz("Zeit", "tsait  "));
  EXPECT_EQ(Gefunden("Haus"), "haus  ");
  EXPECT_EQ(Gefunden("Lang"), "<nichts>");
  EXPECT_EQ(Gefunden("Zeit"), "tsait  ");
}

}  // namespace
}  // namespace lexikon
