#include "tools/hilfebau/hilfebau.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <gtest/gtest.h>
#include <unistd.h>

#include "help/datenbank.h"
#include "help/fenster.h"
#include "platform/cp437/cp437.h"

namespace hilfebau {
namespace {

namespace fs = std::filesystem;

// Writes the database to a file and reads every topic back with the help
// window's reader: each must give the pages the compiler meant.
void RundreiseMitDemLeser(const Quellen& q, int tabweite) {
  const fs::path pfad =
      fs::temp_directory_path() / ("hilfebau_test_" + std::to_string(::getpid()) + ".HLP");
  std::ofstream(pfad, std::ios::binary) << HlpSchreiben(q.themen, tabweite);
  hilfe::HlpDatenbank db;
  ASSERT_EQ(hilfe::HlpOeffnen(pfad.string(), &db), hilfe::HlpStatus::Ok);
  for (const Thema& t : q.themen) {
    SCOPED_TRACE(cp437::NachUtf8(t.name));
    const int nummer = hilfe::HlpSuchen(db, t.name);
    ASSERT_GT(nummer, 0);
    hilfe::HlpText gelesen;
    ASSERT_EQ(hilfe::HlpLesen(db, nummer, &gelesen), hilfe::HlpStatus::Ok);
    const hilfe::HlpText erwartet = Seiten(t, tabweite);
    ASSERT_EQ(gelesen.seiten.size(), erwartet.seiten.size());
    for (size_t s = 0; s < erwartet.seiten.size(); ++s) {
      EXPECT_EQ(gelesen.seiten[s].titel, erwartet.seiten[s].titel) << "Seite " << s + 1;
      EXPECT_EQ(gelesen.seiten[s].zeilen, erwartet.seiten[s].zeilen) << "Seite " << s + 1;
    }
  }
  hilfe::HlpSchliessen(&db);
  fs::remove(pfad);
}

TEST(Hilfebau, RundreiseKleinerQuellen) {
  Quellen q;
  std::string fehler;
  ASSERT_TRUE(QuelleLesen("a.hilfe",
                          "; Kopf\n"
                          ":thema Erstes\n"
                          ":i Das erste Thema\n"
                          ":nSeite eins\n"
                          "Grüße aus \\x41ugsburg\n"
                          "\n"
                          "\tmit TAB\n"
                          ":p\r\n"
                          ":nSeite zwei\r\n"
                          "Ende   \n"
                          "\n"
                          "\n"
                          ":thema leer\n"
                          ":thema x\n"
                          "y",
                          &q, &fehler))
      << fehler;
  ASSERT_EQ(q.themen.size(), 3u);
  EXPECT_EQ(q.themen[0].zeilen.back(), "Ende");  // trailing blanks and empty lines dropped
  ASSERT_EQ(q.index.size(), 1u);
  EXPECT_EQ(q.index[0].thema, "Erstes");
  EXPECT_EQ(q.index[0].text, "Das erste Thema");
  ASSERT_TRUE(Pruefen(q, 4, &fehler)) << fehler;
  const hilfe::HlpText seiten = Seiten(q.themen[0], 4);
  ASSERT_EQ(seiten.seiten.size(), 2u);
  EXPECT_EQ(seiten.seiten[0].zeilen[0], cp437::AusUtf8("Grüße aus Augsburg"));
  EXPECT_EQ(seiten.seiten[0].zeilen[2], "    mit TAB");
  RundreiseMitDemLeser(q, 4);
}

}  // namespace
}  // namespace hilfebau
