#include "platform/keyboard/tastendecoder.h"

#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/testing/solldatei.h"

namespace tasten {
namespace {

// A pause of the input (the front end's ~25 ms timeout) inside a case.
const std::string kPause = "<pause>";

// Inputs as text: "65" a character code, "0,59" a scan code; shift flags
// follow as +s (shift), +c (ctrl), +a (alt); mouse events as D (pressed),
// U (released), M (moved) with the button L, R or - and the cell; the
// program's own keys by name (sprachfuehrung, echo, ort).
std::string Beschreibe(const std::vector<Eingabe>& eingaben) {
  std::string aus;
  for (const Eingabe& e : eingaben) {
    if (!aus.empty()) aus += ' ';
    switch (e.art) {
      case Eingabe::Art::Zeichen:
        aus += std::to_string(e.code);
        break;
      case Eingabe::Art::Erweitert:
        aus += "0," + std::to_string(e.code);
        break;
      case Eingabe::Art::Maus:
        aus += e.maus.art == MausArt::Gedrueckt     ? 'D'
               : e.maus.art == MausArt::Losgelassen ? 'U'
                                                    : 'M';
        aus += e.maus.taste == MausTaste::Links    ? 'L'
               : e.maus.taste == MausTaste::Rechts ? 'R'
                                                   : '-';
        aus += '@' + std::to_string(e.maus.spalte) + ',' + std::to_string(e.maus.zeile);
        break;
      case Eingabe::Art::Programm:
        switch (static_cast<Programmtaste>(e.code)) {
          case Programmtaste::Sprachfuehrung:
            aus += "sprachfuehrung";
            break;
          case Programmtaste::Echo:
            aus += "echo";
            break;
          case Programmtaste::Ort:
            aus += "ort";
            break;
        }
        break;
    }
    if (e.umschalt & (umschalt::LinksUmschalt | umschalt::RechtsUmschalt)) aus += "+s";
    if (e.umschalt & umschalt::Strg) aus += "+c";
    if (e.umschalt & umschalt::Alt) aus += "+a";
  }
  return aus;
}

std::string Dekodiert(const std::vector<std::string>& stuecke) {
  TastenDecoder d;
  std::vector<Eingabe> aus;
  for (const std::string& s : stuecke) {
    if (s == kPause) {
      DekodiereZeitablauf(d, &aus);
    } else {
      Dekodiere(d, s, &aus);
    }
  }
  return Beschreibe(aus);
}

struct Fall {
  std::vector<std::string> stuecke;
  std::string erwartet;
  std::string name = "";  // where a case from a file stands
};

// Every key with Shift, Ctrl and Alt as terminals send them:
// testdata/tasten.txt. Each case is the key's name, its bytes and the inputs.
std::vector<Fall> Tastentabelle() {
  std::string fehler;
  const auto zeilen = pruefung::LiesSolldatei(TALVOREX_TESTDATEN "/tasten.txt", 3, &fehler);
  EXPECT_EQ(fehler, "");
  std::vector<Fall> faelle;
  for (const auto& z : zeilen) {
    faelle.push_back({{z.felder[1]}, z.felder[2], z.ort + " " + z.felder[0]});
  }
  return faelle;
}

// Sequences the program has no use for are dropped whole.
const std::vector<Fall> kVerworfen = {
    {{"\x1b[I\x1b[O\x1b[?1;2c\x1b[200~a"}, "97"},
    {{"\x1b[E\x1b[99~b"}, "98"},
};

// Characters and control keys.
const std::vector<Fall> kZeichen = {
    {{"abc XYZ"}, "97 98 99 32 88 89 90"},
    {{"\r\n\r"}, "13 13"},
    {{"\n\n"}, "13 13"},
    {{"\x7f\x08\t"}, "8 8 9"},
    {{"\x01\x13\x1a"}, "1 19 26"},
    {{std::string(1, '\0')}, "0,3+c"},
    // UTF-8 to code page 437.
    {{"äöüÄÖÜß"}, "132 148 129 142 153 154 225"},
    {{"é½░╔"}, "130 171 176 201"},
    // No code page 437 form: dropped.
    {{"a€b😀c"}, "97 98 99"},
    // Broken UTF-8: stray continuation, cut-short sequence, overlong form,
    // a surrogate, bytes that are never UTF-8.
    {{"\x80x\xc3y\xc0\xafz\xed\xa0\x80!\xff\xfe"}, "120 121 122 33"},
};

// Mouse reports, in screen cells.
const std::vector<Fall> kMaus = {
    {{"\x1b[<0;10;5M\x1b[<0;10;5m"}, "DL@10,5 UL@10,5"},
    {{"\x1b[<2;1;25M\x1b[<2;1;25m"}, "DR@1,25 UR@1,25"},
    {{"\x1b[<32;11;5M\x1b[<35;12;6M"}, "ML@11,5 M-@12,6"},
    {{"\x1b[<16;3;4M"}, "DL@3,4+c"},
    // Middle button and wheel: not the program's buttons.
    {{"\x1b[<1;3;4M\x1b[<64;3;4M\x1b[<65;3;4M"}, ""},
    // Beyond the 80 x 25 screen (a larger terminal): a press there and its
    // release are no click; a move leaves the pointer at the edge; a press
    // inside that is released outside is released at the edge.
    {{"\x1b[<0;81;5M\x1b[<0;81;5m\x1b[<2;3;26M\x1b[<2;3;26m"}, ""},
    {{"\x1b[<35;200;99M\x1b[<32;90;3M"}, "M-@80,25 ML@80,3"},
    {{"\x1b[<0;80;25M\x1b[<0;85;30m"}, "DL@80,25 UL@80,25"},
    {{"\x1b[<0;90;1M\x1b[<2;2;2M\x1b[<0;90;1m\x1b[<2;2;2m"}, "DR@2,2 UR@2,2"},
    // The old report form, where a release names no button.
    {{"\x1b[M\x22\x2a\x25\x1b[M\x23\x2a\x25"}, "DR@10,5 UR@10,5"},
};

// Splits and pauses: a sequence cut across reads, a lone Esc.
const std::vector<Fall> kZeit = {
    {{"\x1b"}, ""},
    {{"\x1b", kPause}, "27"},
    {{"\x1b", kPause, "x"}, "27 120"},
    {{"\x1b", "x"}, "0,45+a"},
    {{"\x1b\x1b", kPause}, "27 27"},
    {{"\x1b", kPause, "\x1b", kPause}, "27 27"},
    {{"\x1b[", "1;5", "D"}, "0,115+c"},
    {{"\x1b[", kPause}, "0,26+a"},
    {{"\x1bO", kPause}, "0,24+s+a"},
    {{"\x1b[1;", kPause, "x"}, "120"},
    {{"\xc3", "\xa4"}, "132"},
    {{"\xe2\x95", kPause, "x"}, "120"},
    {{"\r", "\n"}, "13"},
    {{"\x1b[<0;1", "0;5M"}, "DL@10,5"},
    // A byte that cannot be in a sequence ends it and is read on its own.
    {{"\x1b[1;\x03"}, "3"},
    {{"\x1b[12\x1b[A"}, "0,72"},
};

void PruefeTabelle(const std::vector<Fall>& faelle) {
  for (const Fall& fall : faelle) {
    const Fall* f = &fall;
    std::string eingabe;
    for (const auto& s : f->stuecke) eingabe += (eingabe.empty() ? "" : " | ") + s;
    EXPECT_EQ(Dekodiert(f->stuecke), f->erwartet)
        << f->name << " Eingabe: " << ::testing::PrintToString(eingabe);
  }
}

TEST(Tastendecoder, EscapeSequences) {
  PruefeTabelle(Tastentabelle());
  PruefeTabelle(kVerworfen);
}
TEST(Tastendecoder, CharactersAndControlKeys) { PruefeTabelle(kZeichen); }
TEST(Tastendecoder, MouseReports) { PruefeTabelle(kMaus); }
TEST(Tastendecoder, SplitReadsAndPauses) { PruefeTabelle(kZeit); }

// Whatever read boundaries the terminal makes, the inputs come out the same.
TEST(Tastendecoder, EveryCutGivesTheSameInputs) {
  const std::vector<Fall> tasten = Tastentabelle();
  for (const auto* tabelle : {&tasten, &kVerworfen, &kZeichen, &kMaus}) {
    for (const Fall& f : *tabelle) {
      std::string ganz;
      for (const std::string& s : f.stuecke) ganz += s;
      for (size_t schnitt = 1; schnitt < ganz.size(); ++schnitt) {
        EXPECT_EQ(Dekodiert({ganz.substr(0, schnitt), ganz.substr(schnitt)}), f.erwartet)
            << f.name << " Eingabe: " << ::testing::PrintToString(ganz) << " geschnitten bei "
            << schnitt;
      }
    }
  }
}

// Any byte stream, read in any pieces: no crash, the waiting rest stays
// small, a pause empties it, and every input is a valid one.
TEST(Tastendecoder, ArbitraryBytesAreSafe) {
  std::mt19937 zufall(4711);
  const std::string haeufig = "\x1b[O;<0123456789~MmABCDPZ\xc3\xa4\xe2\x95\x94";
  TastenDecoder d;
  for (int runde = 0; runde < 2000; ++runde) {
    std::string stueck;
    const int laenge = static_cast<int>(zufall() % 40);
    for (int i = 0; i < laenge; ++i) {
      stueck +=
          zufall() % 2 ? haeufig[zufall() % haeufig.size()] : static_cast<char>(zufall() % 256);
    }
    std::vector<Eingabe> aus;
    Dekodiere(d, stueck, &aus);
    EXPECT_LE(d.rest.size(), 80u);
    if (zufall() % 4 == 0) {
      DekodiereZeitablauf(d, &aus);
      EXPECT_FALSE(DecoderWartet(d));
    }
    for (const Eingabe& e : aus) {
      if (e.art == Eingabe::Art::Maus) {
        EXPECT_GE(e.maus.spalte, 1);
        EXPECT_LE(e.maus.spalte, 80);
        EXPECT_GE(e.maus.zeile, 1);
        EXPECT_LE(e.maus.zeile, 25);
      }
      if (e.art == Eingabe::Art::Zeichen) {
        EXPECT_NE(e.code, 0) << "a lone 0 eats the next key";
      }
    }
  }
}

TEST(Tastendecoder, FeedsTheQueuesAndShiftFlags) {
  TastaturZuruecksetzen();
  TastenDecoder d;
  std::vector<Eingabe> aus;
  Dekodiere(d, "\x1b[1;5D\x1b[<20;7;8M", &aus);
  EingabenEinspeisen(aus);
  EXPECT_EQ(Umschaltstatus(), umschalt::Strg | umschalt::LinksUmschalt);
  EXPECT_EQ(LiesTaste(), 0);
  EXPECT_EQ(LiesTaste(), scan::StrgLinks);
  ASSERT_TRUE(MausWartet());
  const MausEreignis m = LiesMaus();
  EXPECT_EQ(m.art, MausArt::Gedrueckt);
  EXPECT_EQ(m.spalte, 7);
  EXPECT_EQ(m.zeile, 8);
  aus.clear();
  Dekodiere(d, "a", &aus);
  EingabenEinspeisen(aus);
  EXPECT_EQ(Umschaltstatus(), 0);
  TastaturZuruecksetzen();
}

}  // namespace
}  // namespace tasten
