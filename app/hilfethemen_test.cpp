// F1 inside the program's menus asks the help for a topic named after the
// hot letters of the menu and of the marked item. This walks the menu tree
// the program installs, so a menu or item that is added or whose hot letter
// changes cannot lose its help unnoticed.
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "app/menues.h"
#include "help/datenbank.h"
#include "help/fenster.h"
#include "platform/cp437/cp437.h"
#include "platform/dos/dateien.h"
#include "platform/dos/dos.h"
#include "toolbox/menue.h"

namespace app {
namespace {

// What the page title must name: the item's text without its hot-letter
// mark and without the key name set off by two blanks ("#Laden...   F3"
// gives "Laden..."); for a menu, its name after a key prefix ("F1=#Hilfe"
// gives "Hilfe").
std::string Bezeichnung(std::string_view titel_utf8, bool menue) {
  std::string text = cp437::AusUtf8(titel_utf8);
  if (const auto pos = text.find('#'); pos != std::string::npos) text.erase(pos, 1);
  if (const auto pos = text.find("  "); pos != std::string::npos) text.erase(pos);
  if (menue) {
    if (const auto pos = text.find('='); pos != std::string::npos) text.erase(0, pos + 1);
  }
  return text;
}

TEST(HilfeZuDenMenues, JedesMenueUndJederPunktHatSeinThemaInDerGebautenHilfe) {
  hilfe::HlpDatenbank db;
  const std::string pfad = dos::DatenDatei("TALVOREX.HLP");
  ASSERT_EQ(hilfe::HlpOeffnen(pfad, &db), hilfe::HlpStatus::Ok) << pfad;
  std::set<std::string> gesehen;
  auto Pruefe = [&](const std::string& thema, const std::string& bezeichnung) {
    SCOPED_TRACE(thema + " for " + cp437::NachUtf8(bezeichnung));
    // Two entries asking for one topic would show the same help for both.
    EXPECT_TRUE(gesehen.insert(hilfe::HlpGross(thema)).second) << "asked for twice";
    const int nummer = hilfe::HlpSuchen(db, thema);
    ASSERT_GT(nummer, 0) << "not in " << pfad;
    hilfe::HlpText text;
    ASSERT_EQ(hilfe::HlpLesen(db, nummer, &text), hilfe::HlpStatus::Ok);
    EXPECT_NE(text.seiten[0].titel.find(bezeichnung), std::string::npos)
        << "page title: " << cp437::NachUtf8(text.seiten[0].titel);
    EXPECT_FALSE(text.seiten[0].zeilen.empty());
  };
  for (const auto& menue : Menuebaum()) {
    ASSERT_FALSE(menue.empty());
    const std::string kopf = cp437::AusUtf8(menue[0].titel);
    Pruefe(toolbox::MnuHilfethema(kopf, ""), Bezeichnung(menue[0].titel, true));
    for (size_t i = 1; i < menue.size(); ++i) {
      if (menue[i].code == toolbox::kMnuTrenner) continue;
      Pruefe(toolbox::MnuHilfethema(kopf, cp437::AusUtf8(menue[i].titel)),
             Bezeichnung(menue[i].titel, false));
    }
  }
  hilfe::HlpSchliessen(&db);
}

// The help tells what the program does: the page shown for a topic that is
// missing is no topic to choose from the index; the pages that say F9 shows
// all keys add that in the editor F9 spells; the lexicon page does not ask
// the user to type over the field, where typing inserts.
TEST(HilfeZuDenMenues, TheTextsSayWhatTheKeysDo) {
  std::string idx;
  ASSERT_TRUE(dos::LiesDatei(dos::DatenDatei("TALVOREX.IDX"), &idx));
  std::vector<hilfe::HlpIndexEintrag> eintraege;
  ASSERT_EQ(hilfe::HlpIndexZerlegen(idx, &eintraege), hilfe::IdxStatus::Ok);
  for (const auto& e : eintraege) EXPECT_NE(hilfe::HlpGross(e.thema), "H.NOTFOUND") << e.text;

  hilfe::HlpDatenbank db;
  ASSERT_EQ(hilfe::HlpOeffnen(dos::DatenDatei("TALVOREX.HLP"), &db), hilfe::HlpStatus::Ok);
  struct Fall {
    const char* thema;
    const char* steht;
    const char* steht_nicht;
  };
  const Fall faelle[] = {
      {"H.NOTFOUND", "Im Editor buchstabiert F9 das Wort am Cursor", nullptr},
      {"h.about", "im Editor buchstabiert F9 das Wort am Cursor", nullptr},
      {"DATENBANK", "Getippte Zeichen werden eingefügt", "Überschreiben Sie es"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.thema);
    const int nummer = hilfe::HlpSuchen(db, f.thema);
    ASSERT_GT(nummer, 0);
    hilfe::HlpText text;
    ASSERT_EQ(hilfe::HlpLesen(db, nummer, &text), hilfe::HlpStatus::Ok);
    std::string alles;
    for (const auto& seite : text.seiten) {
      for (const auto& zeile : seite.zeilen) alles += zeile + " ";
    }
    EXPECT_NE(alles.find(cp437::AusUtf8(f.steht)), std::string::npos);
    if (f.steht_nicht) {
      EXPECT_EQ(alles.find(cp437::AusUtf8(f.steht_nicht)), std::string::npos);
    }
  }
  hilfe::HlpSchliessen(&db);
}

}  // namespace
}  // namespace app
