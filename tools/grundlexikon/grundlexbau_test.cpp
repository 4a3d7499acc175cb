#include "tools/grundlexikon/grundlexbau.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/cp437/cp437.h"
#include "speech/lautregeln.h"

namespace grundlexbau {
namespace {

std::string Cp(const char* utf8) { return cp437::AusUtf8(utf8); }

// espeak-ng's phonemes (as its German voice gives them for these words) in
// the program's notation.
TEST(GrundlexbauTest, EspeakPhonemeInDerNotation) {
  const struct {
    const char* wort;
    const char* espeak;
    const char* notation;  // UTF-8
  } faelle[] = {
      // ts, long vowels, final devoicing as espeak-ng hears it
      {"Zeit", "ts 'aI t", "tsait"},
      {"Zug", "ts 'u: k", "tsu:k"},
      {"Stadt", "S t 'a t", "s!tat"},
      // glottal stops and pauses are not sounds
      {"und", "_| 'U n t", "unt"},
      {"Apfel", "_! 'a p f @ l", "apfEl"},
      // schwa and the vocalised r of -er
      {"werden", "v ,E r d @ n", "ve!rdEn"},
      {"Vater", "f 'A: t 3", "fa:ta"},
      {"durch", "d 'UR C", "durc"},
      // unstressed, long o and a take their shorter cut; e, i, u and ü stay
      // long (the bank's shorter e is a schwa)
      {"den", "d e: n", "de:n"},
      {"mehr", "m 'e: r", "me:r"},
      {"Methode", "m e: t 'o: d @", "me:to:dE"},
      {"die", "d i:", "di:"},
      {"Physik", "f y: z 'i: k", "fü:zi:k"},
      // ich and ach, ng, sch, pf, the umlauts
      {"Küche", "k 'y C @", "kücE"},
      {"Bach", "b 'a x", "bax"},
      {"Bank", "b 'a N k", "ban!k"},
      {"Pferd", "pF 'e: r t", "pfe:rt"},
      {"schön", "S 'Y: n", "s!ö:n"},
      {"können", "k 'W n @ n", "kö!nEn"},
      {"später", "S p 'E: t 3", "s!pä:ta"},
      {"heute", "h 'OY t @", "heutE"},
      {"andere", "_! 'a n d @ R @", "andErE"},
      // a gliding i after a vowel (Linie), the schwa of g_n that is not heard
      {"Linie", "l 'i: n I ; @", "li:njE"},
      {"Gnade", "g @- n 'A: d @", "gna:dE"},
      // a plain vowel before i or u is kept apart from them: no diphthong
      {"naiv", "n a 'i: f", "na-i:f"},
      {"Theater", "t e: 'A: t 3", "te:a:ta"},
      {"Museum", "m u: z e U m", "mu:ze:um"},
      // French loans
      {"Chance", "S 'A~ s @", "s!an!sE"},
      {"Passagiere", "p ,a s a Z 'i: R @", "pasas!i:rE"},
  };
  for (const auto& f : faelle) {
    std::string grund;
    const std::optional<std::string> p = InNotation(f.espeak, &grund);
    ASSERT_TRUE(p.has_value()) << f.wort << ": " << grund;
    EXPECT_EQ(*p, Cp(f.notation)) << f.wort;
  }
}

TEST(GrundlexbauTest, WasDieNotationNichtSchreibenKann) {
  std::string grund;
  EXPECT_FALSE(InNotation("(en) w 'I n d oU z (de)", &grund));
  EXPECT_NE(grund.find("switched language"), std::string::npos) << grund;
  grund.clear();
  EXPECT_FALSE(InNotation("_| ,a n 1 aI n", &grund));
  EXPECT_NE(grund.find("phoneme 1"), std::string::npos) << grund;
}

// Where the rules already give the same stretches, no entry is needed.
TEST(GrundlexbauTest, GleichKlingtWasDieselbenBereicheGibt) {
  EXPECT_TRUE(KlingtGleich("ain  ", "ein  "));  // one stretch for ai and ei
  EXPECT_TRUE(KlingtGleich("in", "i!n"));       // ! after i is nothing
  EXPECT_TRUE(KlingtGleich("fo!n  ", "fo!n  "));
  EXPECT_FALSE(KlingtGleich("haus  ", "hauz  "));
  EXPECT_FALSE(KlingtGleich("haus", "haus  "));  // the pauses count
}

// The forms are counted as the line speaker hands words to the lookup.
TEST(GrundlexbauTest, ZaehltWortformenWieDerZeilensprecherSieAbtrennt) {
  Zaehler z;
  z.Datei(
      "Die Straße, die Straße! Übel und übel.\n"
      "GRÜN ist A4 das Haus; geht's? Hauses\n"
      "; ein Kommentar: Kommentar Kommentar\n"
      "\t\t-- Johann Wolfgang von Goethe\n"
      "  -- Goethe\n"
      "die Straße\r\n"
      "Donaudampfschifffahrtsgesellschaftskapitän\n");
  std::map<std::string, int64_t> gezaehlt;
  std::map<std::string, std::string> schreibung;
  for (const Wortform& f : z.Haeufigste(1, 100)) {
    gezaehlt[cp437::NachUtf8(f.schluessel)] = f.anzahl;
    schreibung[cp437::NachUtf8(f.schluessel)] = cp437::NachUtf8(f.schreibung);
  }
  const std::map<std::string, int64_t> erwartet = {
      {"Die", 1}, {"StraSe", 3}, {"die", 2},  {"übel", 2}, {"und", 1},
      {"ist", 1}, {"das", 1},    {"Haus", 1}, {"geht", 1}, {"Hauses", 1},
  };
  EXPECT_EQ(gezaehlt, erwartet);
  EXPECT_EQ(schreibung["StraSe"], "Straße");
  EXPECT_EQ(schreibung["übel"], "übel");  // two spellings, once each: byte order
  // Every word of the spoken lines, the left-out forms included.
  EXPECT_EQ(z.Woerter(), 18);

  // The most frequent first, equal counts in byte order; the limits.
  std::vector<std::string> reihe;
  for (const Wortform& f : z.Haeufigste(2, 2)) reihe.push_back(cp437::NachUtf8(f.schluessel));
  EXPECT_EQ(reihe, (std::vector<std::string>{"StraSe", "die"}));
  EXPECT_EQ(z.Haeufigste(4, 100).size(), 0u);
}

TEST(GrundlexbauTest, KorrekturenLesen) {
  std::string fehler;
  const auto k = LiesKorrekturen(
      "# Kommentar\n\nGoethe\tgö:tE\nStraße\ts!tra:sE\r\nvi\t-\nusw\tunt  zo:  vaita\n", &fehler);
  ASSERT_TRUE(k.has_value()) << fehler;
  const std::map<std::string, std::string> erwartet = {
      {"Goethe", Cp("gö:tE")}, {"StraSe", "s!tra:sE"}, {"vi", "-"}, {"usw", "unt  zo:  vaita"}};
  EXPECT_EQ(*k, erwartet);

  const struct {
    const char* text;
    const char* fehler;
  } schlecht[] = {
      {"Goethe gö:tE\n", "line 1: not WORT<TAB>PHONEME"},
      {"# x\nGoethe\t\n", "line 2: not WORT<TAB>PHONEME"},
      {"a\tb\na\tc\n", "line 2: a second line for a"},
      {"Wort\tphoneme-ueber-achtundzwanzig!\n", "line 1: longer than a record holds"},
  };
  for (const auto& f : schlecht) {
    fehler.clear();
    EXPECT_FALSE(LiesKorrekturen(f.text, &fehler)) << f.text;
    EXPECT_EQ(fehler, f.fehler) << f.text;
  }
}

TEST(GrundlexbauTest, BauenEntscheidetJedeForm) {
  const std::map<std::string, std::string> stimme = {
      {"Zeit", "ts 'aI t"},
      {"von", "f 'O n"},
      {"Windows", "(en) w 'I n d oU z (de)"},
      {"Goethe", "g 'W t @"},
      {"vi", "r ,Y: m I S  z 'E k s"},
      {"Abendessen", "_! 'A: b @ n t _! E s @ n"},
      // 28 characters and the two blanks fill a record; 30 do not fit
      {"Lala", "l a l a l a l a l a l a l a l a l a l a l a l a l a l a"},
      {"Lalala", "l a l a l a l a l a l a l a l a l a l a l a l a l a l a l a"},
  };
  std::vector<std::string> gefragt;
  const Stimme fake = [&](const std::string& utf8) {
    gefragt.push_back(utf8);
    return stimme.at(utf8);
  };
  const std::vector<Wortform> formen = {
      {"Zeit", "Zeit", 9},
      {"von", "von", 8},
      {"\x81"
       "bel",
       "\x81"
       "bel",
       7},
      {"Windows", "Windows", 6},
      {"Goethe", "Goethe", 5},
      {"vi", "vi", 4},
      {"Abendessen", "Abendessen", 3},
      {"Lala", "Lala", 2},
      {"Lalala", "Lalala", 1},
  };
  const Ergebnis e =
      Bauen(formen, fake, {{"Goethe", Cp("gö:tE")}, {"vi", "-"}, {"Kaffee", "kafe:"}});

  const struct {
    const char* wort;
    Ausgang ausgang;
    const char* eintrag;  // UTF-8
  } erwartet[] = {
      {"Zeit", Ausgang::Eintrag, "tsait  "},
      {"von", Ausgang::WieRegeln, ""},  // the rules say "fo!n" too
      {"übel", Ausgang::OhneBuchstabe, ""},
      {"Windows", Ausgang::Fremd, ""},
      {"Goethe", Ausgang::Eintrag, "gö:tE  "},
      {"vi", Ausgang::Gestrichen, ""},
      {"Abendessen", Ausgang::Eintrag, "a:bEnte!sEn  "},
      {"Lala", Ausgang::Eintrag, "lalalalalalalalalalalalalala  "},
      {"Lalala", Ausgang::ZuLang, ""},
  };
  ASSERT_EQ(e.woerter.size(), std::size(erwartet));
  for (size_t i = 0; i < e.woerter.size(); ++i) {
    const Wortbericht& w = e.woerter[i];
    EXPECT_EQ(cp437::NachUtf8(w.form.schluessel), erwartet[i].wort);
    EXPECT_EQ(w.ausgang, erwartet[i].ausgang) << erwartet[i].wort;
    EXPECT_EQ(w.eintrag, Cp(erwartet[i].eintrag)) << erwartet[i].wort;
    std::string u = w.form.schluessel;
    for (char& c : u) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    }
    EXPECT_EQ(w.regeln, speech::LautRegeln(u)) << erwartet[i].wort;
  }
  // espeak-ng is not asked for a word the lexicon cannot hold.
  EXPECT_EQ(std::count(gefragt.begin(), gefragt.end(), "übel"), 0);
  // The records in letter groups, each in byte order.
  std::vector<std::string> texte;
  for (const lexikon::LexEintrag& r : e.eintraege) texte.push_back(r.text);
  EXPECT_EQ(texte, (std::vector<std::string>{"Abendessen", "Goethe", "Lala", "Zeit"}));
  EXPECT_EQ(e.unbenutzte_korrekturen, std::vector<std::string>{"Kaffee"});
}

}  // namespace
}  // namespace grundlexbau
