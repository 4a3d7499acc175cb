#include "app/menues.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/testing/solldatei.h"

namespace app {
namespace {

// The menu tree record by record in the fields of testdata/menues.txt: the
// kind (record 0 of a menu is its title), code, text and help line.
std::vector<std::vector<std::string>> Datensaetze() {
  std::vector<std::vector<std::string>> aus;
  for (const auto& menue : Menuebaum()) {
    for (size_t i = 0; i < menue.size(); ++i) {
      const toolbox::MnuZeile& m = menue[i];
      if (m.code == toolbox::kMnuTrenner) {
        aus.push_back({"Trenner"});
      } else {
        aus.push_back({i == 0 ? "Titel" : "Punkt", std::to_string(m.code), m.titel, m.hilfe});
      }
    }
  }
  return aus;
}

// Codes, texts with their blanks and hot letters, help lines, and where each
// menu starts.
TEST(Menuebaum, MenuesWieAngezeigt) {
  std::string fehler;
  const auto soll = pruefung::LiesSolldatei(TALVOREX_TESTDATEN "/menues.txt", 1, &fehler);
  ASSERT_EQ(fehler, "");
  const auto ist = Datensaetze();
  for (size_t i = 0; i < std::min(ist.size(), soll.size()); ++i) {
    EXPECT_EQ(ist[i], soll[i].felder) << soll[i].ort;
  }
  EXPECT_EQ(ist.size(), soll.size()) << "records in the tree and lines in the file";
  EXPECT_EQ(Menuebaum().size(), 7u);
}

}  // namespace
}  // namespace app
