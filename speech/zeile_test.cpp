#include "speech/zeile.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/audio/abbruch.h"
#include "platform/audio/senke.h"
#include "platform/cp437/cp437.h"
#include "platform/keyboard/tastatur.h"
#include "platform/pc/pc.h"
#include "platform/screen/frontend.h"
#include "platform/spur/spur.h"
#include "sound/ausgabe.h"
#include "sound/wort.h"

namespace speech {
namespace {

std::string Cp(const char* utf8) { return cp437::AusUtf8(utf8); }

// The events the line speaker is responsible for: the words it hands to word
// synthesis, the rates it sets and its own pauses. Word synthesis adds
// phonemes, stretches and 100 ms / 70 ms pauses of its own, which depend on
// the rules and the lexicon, so they are left out.
std::string Ereignisse(const std::string& spur) {
  std::istringstream ein(spur);
  std::string zeile, aus;
  while (std::getline(ein, zeile)) {
    const bool eigen = zeile.starts_with("word ") || zeile.starts_with("rate ") ||
                       zeile == "pause 300" || zeile == "pause 400" || zeile == "stop";
    if (eigen) aus += zeile + "\n";
  }
  return aus;
}

class Zeilensprecher : public ::testing::Test {
 protected:
  void SetUp() override {
    // The start-up of the command-line modes.
    pc::Einschalten();
    sound::AusgabeEinrichten();
    sound::SpracheEinrichten();
    sound::WortEinrichten();
    tasten::TastaturZuruecksetzen();
    spur::Mitschneiden(&spur_);
  }
  void TearDown() override {
    spur::Mitschneiden(nullptr);
    audio::SetzeSenke(nullptr);
  }
  std::string Gesprochen() {
    std::string e = Ereignisse(spur_);
    spur_.clear();
    return e;
  }
  std::string spur_;
};

TEST_F(Zeilensprecher, Beispielzeilen) {
  struct Fall {
    const char* zeile;       // UTF-8
    const char* ereignisse;  // as traced, in UTF-8
  };
  const Fall faelle[] = {
      {";Kommentar", ""},
      {"", ""},
      {"Hallo Welt.", "word \"Hallo\"\nrate 11000\nword \"Welt.\"\nrate 12000\npause 400\n"},
      {"Wirklich?", "rate 13000\nword \"Wirklich?\"\nrate 12000\npause 400\n"},
      {"Ja!", "rate 11000\nword \"Ja!\"\nrate 12000\npause 400\n"},
      // The closing bracket leaves an empty line behind; its empty token is
      // still handed on, and word synthesis ignores it.
      {"(Test)",
       "word \"runde\"\nword \"klammer\"\nword \"auf\"\npause 300\nword \"Test\"\n"
       "word \"runde\"\nword \"klammer\"\nword \"zu\"\npause 300\nword \"\"\n"},
      {"E-Mail", "word \"E\"\nword \"binde\"\nword \"strich\"\npause 300\nword \"Mail\"\n"},
      {"geht's?", "word \"geht\"\nrate 13000\nword \"s?\"\nrate 12000\npause 400\n"},
      {"3,5 kg", "rate 13000\nword \"3,\"\nrate 12000\npause 400\nword \"5\"\nword \"kg\"\n"},
      {"Straße", "word \"StraSe\"\n"},
      {"Öl", "word \"öl\"\n"},
      {"ÄRGER über Ü", "word \"äRGER\"\nword \"über\"\nword \"ü\"\n"},
      // Leading blanks go; symbols at the front are named one by one.
      {"  #1", "word \"nummern\"\nword \"zeichen\"\npause 300\nword \"1\"\n"},
      // Unnamed characters vanish together with the token after them.
      {"@home 'x", "word \"home\"\nword \"x\"\n"},
      // A semicolon is a comment marker only at the very start.
      {"ja; nein", "word \"ja;\"\nword \"nein\"\n"},
  };
  for (const Fall& f : faelle) {
    SprichZeile(Cp(f.zeile));
    EXPECT_EQ(Gesprochen(), f.ereignisse) << f.zeile;
  }
}

TEST_F(Zeilensprecher, WelcheZeichenBenanntWerden) {
  // Leading symbols are named and followed by 300 ms; the other printable
  // characters that are neither letters nor number characters are skipped
  // without a sound (< > _ ! ? have names, but only for spelling).
  for (char c : std::string_view("\"#$%&()*+-/:=[\\]{}")) {
    SprichZeile(std::string(1, c) + "x");
    EXPECT_NE(Gesprochen().find("pause 300\nword \"x\""), std::string::npos) << c;
  }
  for (char c : std::string_view("'@^`|~<>_!?")) {
    SprichZeile(std::string(1, c) + "x");
    EXPECT_EQ(Gesprochen(), "word \"x\"\n") << c;
  }
}

TEST_F(Zeilensprecher, RateGiltVomNaechstenWortAn) {
  // The line speaker reads the rate at every clause-final word and sets the
  // timer back to it, so a changed setting holds from the next word on.
  sound::Ausgabe().Abspielrate = 8000;
  SprichZeile("Gut, gut.");
  EXPECT_EQ(Gesprochen(),
            "rate 9000\nword \"Gut,\"\nrate 8000\npause 400\n"
            "rate 7000\nword \"gut.\"\nrate 8000\npause 400\n");
  EXPECT_EQ(sound::Ausgabe().Abspielrate, 8000);
}

// A text longer than a line goes to the line speaker in pieces of at most
// 255 characters that end where it ends a word: spoken one after the other
// they give every event that the text spoken as one line gives.
TEST_F(Zeilensprecher, LangerTextInZeilenWieEineZeile) {
  const auto mal = [](const std::string& stueck, int n) {
    std::string t;
    for (int i = 0; i < n; ++i) t += stueck;
    return t;
  };
  std::string woerter;
  for (int i = 1; i <= 80; ++i) woerter += "wort" + std::to_string(i) + " ";
  const std::string texte[] = {
      woerter,
      mal("12 345 3,5 kg. ", 40),
      "Anfang" + std::string(300, ' ') + "Ende",
      // A piece must not begin with ";", which would make it a comment.
      mal("ab ", 83) + "x ;y " + mal("cd ", 30),
      mal("(Test) E-Mail, ", 30),
      mal(Cp("Größe ÄRGER Straße? "), 20),
  };
  for (const std::string& text : texte) {
    SCOPED_TRACE(text.substr(0, 40));
    ASSERT_GT(text.size(), 255u);
    SprichZeile(text);
    const std::string ganz = spur_;
    spur_.clear();
    const std::vector<std::string> zeilen = InZeilen(text);
    EXPECT_GT(zeilen.size(), 1u);
    std::string zusammen;
    for (const std::string& z : zeilen) {
      EXPECT_LE(z.size(), 255u);
      EXPECT_NE(z.front(), ';');
      zusammen += z;
      SprichZeile(z);
    }
    EXPECT_EQ(zusammen, text);
    EXPECT_EQ(spur_, ganz);
    spur_.clear();
  }
  // Only a word longer than a line is cut within itself; a comment stays one
  // line, and so does a text that fits.
  const std::string lang(300, 'a');
  EXPECT_EQ(InZeilen(lang + " b"),
            (std::vector<std::string>{std::string(255, 'a'), std::string(45, 'a') + " b"}));
  EXPECT_EQ(InZeilen(std::string(254, 'a') + ";;; b").front(), std::string(253, 'a'));
  EXPECT_EQ(InZeilen(";" + woerter).size(), 1u);
  EXPECT_EQ(InZeilen("kurz"), std::vector<std::string>{"kurz"});
}

// The words SprichZeile hands to word synthesis, without speaking.
TEST(ZeilenWoerter, WieDerZeilensprecherSieAbgibt) {
  EXPECT_EQ(ZeilenWoerter(Cp("Größe, E-Mail (Test) 3,5 kg.")),
            (std::vector<std::string>{Cp("GröSe,"), "E", "Mail", "Test", "3,", "5", "kg."}));
  EXPECT_EQ(ZeilenWoerter(Cp("ÖL")), std::vector<std::string>{Cp("öL")});
  EXPECT_TRUE(ZeilenWoerter(";Kommentar").empty());
  EXPECT_TRUE(ZeilenWoerter("").empty());
  EXPECT_EQ(ZeilenWoerter("'!!!'"), std::vector<std::string>{""});
}

TEST(WortAbtrennen, ErstesTokenDerZeile) {
  struct Fall {
    const char* zeile;  // UTF-8
    const char* token;  // UTF-8
  };
  const Fall faelle[] = {
      {"", ""},
      {"'@^", ""},
      {"Hallo Welt.", "Hallo "},
      {"Welt.", "Welt."},
      {"Wie?! Na", "Wie?! "},
      {"Haus) ja", "Haus"},
      {"3,5 kg", "3,"},
      {"1.000.000 Euro", "1.000.000 "},
      {"12 345", "12 "},
      {"12 ,, 3", "12 ,, "},
      {"A4", "A"},
      {"4A", "4"},
      {"'s?", "s?"},
      {"Straße", "StraSe"},
      {"ÖL und Übel, Ärger", "öL "},
      {"Übel, Ärger", "übel, "},
      {"ärger", "ärger"},
      {"(x", "x"},
  };
  for (const Fall& f : faelle) {
    EXPECT_EQ(WortAbtrennen(Cp(f.zeile)), Cp(f.token)) << f.zeile;
  }
}

TEST(WortAnCursor, StueckUmDieSpalte) {
  struct Fall {
    const char* zeile;
    int spalte;
    const char* stueck;
  };
  const Fall faelle[] = {
      {"Hallo Welt.", 8, "Welt."},
      {"Hallo Welt.", 3, "Hallo "},
      // On the blank the column moves to the next piece.
      {"Hallo Welt.", 6, "Welt."},
      {"Pi ist 3.14 genau", 8, "3.14"},
      {"Pi ist 3.14 genau", 10, "14 "},
      {"Pi ist 3.14 genau", 14, "genau"},
      // On a full stop no piece holds the column: the last piece answers.
      {"Hallo Welt.", 11, "Welt."},
      {"Ende. Neu", 5, "Neu"},
      // Column 1 becomes 2, which here is the delimiter.
      {"a b", 1, "b"},
      {"Hallo Welt", 1, "Hallo "},
      {"Hallo Welt", 40, "Welt"},
      {"", 1, ""},
      {"Hallo  Welt", 6, "Welt"},
  };
  for (const Fall& f : faelle) {
    EXPECT_EQ(WortAnCursor(f.zeile, f.spalte), f.stueck) << f.zeile << " @" << f.spalte;
  }
}

TEST(TextZeilen, ZeilenendenUndLaenge) {
  const std::string a600(600, 'a');
  const std::string a510(510, 'a');
  struct Fall {
    std::string roh;
    std::vector<std::string> zeilen;
  };
  const Fall faelle[] = {
      {"", {}},
      {"A\r\nB\r\n", {"A", "B", ""}},
      {"A\r\nB", {"A", "B"}},
      {"A\rB\r", {"A", "B", ""}},
      // A Linux text file: LF ends its lines; with a CR anywhere a lone LF
      // is an ordinary character.
      {"A\nB", {"A", "B"}},
      {"A\nB\n", {"A", "B", ""}},
      {"\nA", {"", "A"}},
      {"A\r\nB\nC", {"A", "B\nC"}},
      {"\r\nA", {"", "A"}},
      {"A\r\r\nB", {"A", "", "B"}},
      {"AB\x1A"
       "CD",
       {"AB"}},
      {"\x1A"
       "AB",
       {}},
      {a600, {std::string(255, 'a'), std::string(255, 'a'), std::string(90, 'a')}},
      {a510 + "\r\nB", {std::string(255, 'a'), std::string(255, 'a'), "B"}},
      // A UTF-8 file is converted; the limit counts the converted characters.
      {"Gr\xC3\xBC\xC3\x9F"
       "e\r\n\xE2\x82\xAC",
       {"Gr\x81\xE1"
        "e",
        "Euro"}},
      // Its byte-order mark is no character; typographic characters are read
      // as their nearest forms, one without a form is passed over.
      {"\xEF\xBB\xBF\xE2\x80\x9EJa\xE2\x80\x9C \xE2\x80\x93 gut\xE2\x80\xA6 \xF0\x9F\x99\x82\n",
       {"\"Ja\" - gut... \xFE", ""}},
      // Latin-1 (here with Windows-1252's quotes) is converted too.
      {"\x84Gr\xF6\xDF"
       "e\x93\n",
       {"\"Gr\x94\xE1"
        "e\"",
        ""}},
      {std::string(255, 'a') + "\xC3\xA4", {std::string(255, 'a'), "\x84"}},
      // Not valid UTF-8: taken byte for byte.
      {"Gr\x81\xE1"
       "e",
       {"Gr\x81\xE1"
        "e"}},
  };
  for (const Fall& f : faelle) {
    EXPECT_EQ(TextZeilen(f.roh), f.zeilen) << f.roh.substr(0, 20);
  }
}

// A text longer than the look-ahead that decides its encoding is read in
// pieces: lines, characters and line ends across the pieces' borders come
// out as from a short text; a UTF-8 text is converted to its end, a text in
// code page 437 taken byte for byte, Ctrl-Z still ends it.
TEST(TextZeilen, LangerTextInStuecken) {
  struct Fall {
    const char* name;
    std::string zeile_roh, zeile;
    std::string ende;
  };
  const Fall faelle[] = {
      {"UTF-8",
       "Gr\xC3\xBC\xC3\x9F"
       "e \xE2\x82\xAC",
       "Gr\x81\xE1"
       "e Euro",
       ""},
      {"Latin-1",
       "Gr\xFC\xDF"
       "e \x80",
       "Gr\x81\xE1"
       "e Euro",
       ""},
      {"code page 437",
       "Gr\x81\xE1"
       "e \x84",
       "Gr\x81\xE1"
       "e \x84",
       ""},
      {"Ctrl-Z far in", "abc", "abc",
       "\x1A"
       "danach"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    std::string roh;
    std::vector<std::string> erwartet;
    // Lines of changing length, so that the borders fall everywhere.
    for (int i = 0; roh.size() < 3 * 1024 * 1024; ++i) {
      const std::string nummer = std::to_string(i) + std::string(static_cast<size_t>(i % 7), ' ');
      roh += nummer + f.zeile_roh + "\r\n";
      erwartet.push_back(nummer + f.zeile);
    }
    roh += f.ende;
    erwartet.emplace_back();  // after the last line end
    const std::vector<std::string> zeilen = TextZeilen(roh);
    ASSERT_EQ(zeilen.size(), erwartet.size());
    for (size_t i = 0; i < zeilen.size(); ++i) ASSERT_EQ(zeilen[i], erwartet[i]) << "line " << i;
  }
}

// A sink that presses a key the first time silence is played, so the key
// arrives while the first line is still being spoken.
class TasteImKlang : public audio::Klangsenke {
 public:
  void Schreibe(std::span<const int16_t> proben) override { geschrieben_ += proben.size(); }
  void Stille(size_t n) override {
    if (!gedrueckt_) tasten::Einspeisen('x');
    gedrueckt_ = true;
    geschrieben_ += n;
  }

 private:
  bool gedrueckt_ = false;
};

class Dateisprecher : public Zeilensprecher {
 protected:
  void SetUp() override {
    Zeilensprecher::SetUp();
    pfad_ = (std::filesystem::temp_directory_path() /
             ("zeile_test_" + std::to_string(::getpid()) + ".txt"))
                .string();
    std::ofstream(pfad_, std::ios::binary) << "Eins.\r\nZwei.\r\nDrei.";
  }
  void TearDown() override {
    std::filesystem::remove(pfad_);
    Zeilensprecher::TearDown();
  }
  std::string pfad_;
};

TEST_F(Dateisprecher, LiestAlleZeilenUndVerwirftAlteTasten) {
  tasten::Einspeisen('a');  // pressed before reading began: does not stop it
  SprichDatei(pfad_);
  const std::string erwartet =
      "rate 11000\nword \"Eins.\"\nrate 12000\npause 400\n"
      "rate 11000\nword \"Zwei.\"\nrate 12000\npause 400\n"
      "rate 11000\nword \"Drei.\"\nrate 12000\npause 400\n";
  EXPECT_EQ(Gesprochen(), erwartet);
  EXPECT_FALSE(tasten::TasteWartet());
}

TEST_F(Dateisprecher, TasteHaeltNachDerZeileAn) {
  audio::SetzeSenke(std::make_unique<TasteImKlang>());
  SprichDatei(pfad_);
  EXPECT_EQ(Gesprochen(), "rate 11000\nword \"Eins.\"\nrate 12000\npause 400\n");
  EXPECT_FALSE(tasten::TasteWartet()) << "the key that stopped reading must be consumed";
}

// What comes through a pipe is read as it comes, to its end.
TEST_F(Dateisprecher, LiestEinenStrom) {
  int rohr[2];
  ASSERT_EQ(::pipe(rohr), 0);
  const std::string text = "Eins.\r\nZwei.";
  ASSERT_EQ(::write(rohr[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
  ::close(rohr[1]);
  SprichStrom(rohr[0]);
  ::close(rohr[0]);
  EXPECT_EQ(Gesprochen(),
            "rate 11000\nword \"Eins.\"\nrate 12000\npause 400\n"
            "rate 11000\nword \"Zwei.\"\nrate 12000\npause 400\n");
}

// Missing, or no regular file (a FIFO would stop the program until someone
// wrote to it): nothing is spoken, and nothing waits.
TEST_F(Dateisprecher, FehlendeDateiSprichtNichts) {
  const std::string rohr = pfad_ + ".rohr";
  ASSERT_EQ(::mkfifo(rohr.c_str(), 0600), 0);
  tasten::Einspeisen('a');
  SprichDatei(pfad_ + ".fehlt");
  SprichDatei(rohr);
  SprichDatei("/dev/zero");
  std::filesystem::remove(rohr);
  SprichDatei("");
  EXPECT_EQ(spur_, "");
  EXPECT_FALSE(tasten::TasteWartet());
}

TEST_F(Dateisprecher, DateiExistiert) {
  EXPECT_TRUE(DateiExistiert(pfad_));
  EXPECT_FALSE(DateiExistiert(pfad_ + ".fehlt"));
  EXPECT_FALSE(DateiExistiert(""));
  EXPECT_FALSE(DateiExistiert(std::filesystem::temp_directory_path().string()));
}

// A sink that presses a key with the first samples of sound, so the key
// arrives while the first word is being played.
class TasteImWort : public audio::Klangsenke {
 public:
  void Schreibe(std::span<const int16_t> proben) override {
    if (!gedrueckt_) tasten::Einspeisen('x');
    gedrueckt_ = true;
    geschrieben_ += proben.size();
  }
  void Neu() { gedrueckt_ = false; }

 private:
  bool gedrueckt_ = false;
};

// Speech that stops at once (the self-voicing mode): the key stops the
// first word after its first stretch; the rest of the line, its pauses and
// the rest of the file are not said, and "stop" is traced. Once the key
// has been taken, speech plays to its end again. Without the check the
// same key waits until the line has been said.
TEST_F(Dateisprecher, ImSofortmodusHaeltEineTasteDasSprechenSofortAn) {
  auto senke = std::make_unique<TasteImWort>();
  TasteImWort* taste = senke.get();
  audio::SetzeSenke(std::move(senke));
  audio::SetzeAbbruchpruefung(&tasten::TasteAngekommen);
  SprichZeile("Eins zwei, drei.");
  EXPECT_EQ(Gesprochen(), "word \"Eins\"\nstop\n");
  EXPECT_EQ(tasten::LiesTaste(), 'x') << "the key waits for its own work";
  SprichZeile("vier sechs");
  EXPECT_EQ(Gesprochen(), "word \"vier\"\nword \"sechs\"\n");

  // A key while a symbol is named leaves the words after it unsaid too.
  taste->Neu();
  SprichZeile("(eins zwei");
  EXPECT_EQ(Gesprochen(), "word \"runde\"\nstop\n");
  EXPECT_EQ(tasten::LiesTaste(), 'x');

  taste->Neu();
  SprichDatei(pfad_);
  EXPECT_EQ(Gesprochen(), "rate 11000\nword \"Eins.\"\nstop\nrate 12000\n");
  EXPECT_FALSE(tasten::TasteWartet()) << "reading consumes the key that stopped it";

  audio::SetzeAbbruchpruefung(nullptr);
  taste->Neu();
  SprichZeile("Eins zwei");
  EXPECT_EQ(Gesprochen(), "word \"Eins\"\nword \"zwei\"\n");
}

// A key that reaches the terminal while a line's closing pause is made: it
// comes in only when the keys are next looked for, after the line, where
// the reader looks for a key before the next line; or only at the look
// after that (the key came a moment later).
class TasteNachDerPause : public audio::Klangsenke, public bild::Frontend {
 public:
  explicit TasteNachDerPause(int beim_blick) : beim_blick_(beim_blick) {}
  void Schreibe(std::span<const int16_t> proben) override { geschrieben_ += proben.size(); }
  void Stille(size_t n) override {
    geschrieben_ += n;
    if (n >= kRate * 4 / 10) unterwegs_ = true;  // the line's 400 ms
  }
  bool Pumpe(int) override {
    if (unterwegs_ && --beim_blick_ == 0) tasten::Einspeisen('x');
    return true;
  }

 private:
  bool unterwegs_ = false;
  int beim_blick_;  // the look after the pause that finds the key
};

// In the self-voicing mode a key found between two lines is a stop like one
// found within a line: traced, the sink's queue dropped, nothing more said.
TEST_F(Dateisprecher, ImSofortmodusIstEineTasteZwischenDenZeilenEinHalt) {
  for (const int blick : {1, 2})
    for (const bool datei : {true, false}) {
      SCOPED_TRACE(datei ? "SprichDatei" : "SprichText");
      SCOPED_TRACE(blick == 1 ? "found at the first look" : "found at the second look");
      auto senke = std::make_unique<TasteNachDerPause>(blick);
      bild::SetzeFrontend(senke.get());
      audio::SetzeSenke(std::move(senke));
      audio::SetzeAbbruchpruefung(&tasten::TasteAngekommen);
      if (datei) {
        SprichDatei(pfad_);
      } else {
        SprichText("Eins.\r\nZwei.\r\nDrei.");
      }
      audio::SetzeAbbruchpruefung(nullptr);
      bild::SetzeFrontend(nullptr);
      EXPECT_EQ(Gesprochen(), "rate 11000\nword \"Eins.\"\nrate 12000\npause 400\nstop\n");
      EXPECT_FALSE(tasten::TasteWartet()) << "reading consumes the key that stopped it";
    }
}

}  // namespace
}  // namespace speech
