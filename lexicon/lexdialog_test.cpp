// Headless tests of the lexicon dialog: keys and clicks come from a script,
// the window is read back from the screen's cells, what was said from the
// speech trace, and what was stored from the lexicon files in a directory of
// the test's own.
#include "lexicon/lexdialog.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "help/hilfe.h"
#include "lexicon/lexikon.h"
#include "lexicon/testing/grundlexikon_an.h"
#include "platform/cp437/cp437.h"
#include "platform/dos/dateien.h"
#include "platform/dos/dos.h"
#include "platform/keyboard/tastatur.h"
#include "platform/screen/bildschirm.h"
#include "platform/spur/spur.h"
#include "platform/testing/kopflos.h"
#include "platform/testing/ordnerdateien.h"
#include "sound/ausgabe.h"
#include "sound/wort.h"
#include "speech/zeile.h"
#include "toolbox/bild.h"
#include "toolbox/dialoge.h"
#include "toolbox/eingabezeile.h"
#include "toolbox/ereignis.h"
#include "toolbox/farben.h"
#include "toolbox/toolbox.h"

namespace lexikon {
namespace {

namespace fs = std::filesystem;
namespace taste = toolbox::taste;
using tasten::MausTaste;

std::string Cp(std::string_view utf8) { return cp437::AusUtf8(utf8); }

kopflos::Kopflos& K(kopflos::Kopflos& kf, uint16_t code) {
  return code >= taste::Erw ? kf.Erweitert(static_cast<uint8_t>(code - taste::Erw))
                            : kf.Taste(static_cast<uint8_t>(code));
}

// What was said, in one line: each word spoken, a phoneme string spoken as it
// stands (its phonemes are the text itself: no lexicon, no rules) in
// brackets, and the dialog's 500 ms wait as <500>.
std::string Gesagt(const std::string& spur) {
  std::vector<std::string> zeilen;
  std::istringstream ein(spur);
  for (std::string z; std::getline(ein, z);) zeilen.push_back(z);
  std::string aus;
  auto dazu = [&](const std::string& s) { aus += (aus.empty() ? "" : " ") + s; };
  for (size_t i = 0; i < zeilen.size(); ++i) {
    const std::string& z = zeilen[i];
    if (z.starts_with("word \"")) {
      const std::string text = z.substr(6, z.size() - 7);
      if (i + 1 < zeilen.size() && zeilen[i + 1] == "phonemes \"" + text + "\"") {
        dazu("[" + text + "]");
        ++i;
      } else {
        dazu(text);
      }
    } else if (z == "pause 500") {
      dazu("<500>");
    }
  }
  return aus;
}

// The records of LX.PDF, text to phoneme string (UTF-8).
std::map<std::string, std::string> Eintraege() {
  std::string daten;
  std::map<std::string, std::string> aus;
  if (!dos::LiesDatei(kLexDaten, &daten)) return aus;
  for (size_t r = 0; r + kLexSatz <= daten.size(); r += kLexSatz) {
    const auto tl = static_cast<size_t>(static_cast<uint8_t>(daten[r]));
    const auto pl = static_cast<size_t>(static_cast<uint8_t>(daten[r + 31]));
    aus[cp437::NachUtf8(daten.substr(r + 1, tl))] = cp437::NachUtf8(daten.substr(r + 32, pl));
  }
  return aus;
}

std::vector<bild::Zelle> Zellen() {
  return {bild::Bild().zellen.begin(), bild::Bild().zellen.end()};
}

// Cells as UTF-8 without the blanks at the end.
std::string Zelltext(int spalte, int zeile, int laenge) {
  std::string t = kopflos::TextBei(spalte, zeile, laenge);
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

bool ZeigtText(std::string_view utf8) {
  for (int z = 1; z <= bild::kZeilen; ++z) {
    if (kopflos::ZeileUtf8(z).find(utf8) != std::string::npos) return true;
  }
  return false;
}

// The lexicon files live in the current directory, and the tests run in
// parallel: every test works in a directory of its own.
class LexDialogTest : public ::testing::Test, protected ::pruefung::EigenerOrdner {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(OrdnerBetreten("lexdialog_test"));
    bild::Bild().monochrom = false;
    dos::VirtuelleUhr(true);
    dos::SetzeSpeicherBudget(16u * 1024 * 1024);
    sound::AusgabeEinrichten();
    sound::SpracheEinrichten();
    sound::WortEinrichten();
    hilfe::HlpEinrichten();
    hilfe::HlpDateiname("TALVOREX");
    NeuerBildschirm();
  }
  void TearDown() override {
    spur::Mitschneiden(nullptr);
    OrdnerVerlassen();
  }

  // The editor's screen as the dialog finds it, and a fresh trace.
  void NeuerBildschirm() {
    bild::BildZuruecksetzen();
    tasten::TastaturZuruecksetzen();
    toolbox::ToolboxEinrichten();
    toolbox::SetzeFeldsprecher(sound::SprichPhoneme);
    for (int z = 1; z <= bild::kZeilen; ++z) toolbox::BldFuellen(1, z, 80, 0xB2, 0x71);
    toolbox::BldText(3, 12, "Ein Text unter dem Fenster", 0x1E);
    unter_ = Zellen();
    spur_.clear();
    spur::Mitschneiden(&spur_);
  }

  // An empty lexicon (26 zeros, no records) with the given entries.
  void Lexikon(const std::vector<LexEintrag>& eintraege) {
    ASSERT_TRUE(dos::SchreibeDateiAtomar(kLexIndexDatei, std::string(kLexIndexBytes, '\0')));
    ASSERT_TRUE(dos::SchreibeDateiAtomar(kLexDaten, ""));
    LexEinrichten();
    for (const auto& e : eintraege) ASSERT_EQ(LexEintragenStill(e), LexAusgang::Eingefuegt);
  }

  // Runs the dialog on a word (UTF-8) and returns what was said.
  std::string Bearbeiten(std::string_view wort) {
    spur_.clear();
    LexBearbeiten(Cp(wort));
    return Gesagt(spur_);
  }

  std::vector<bild::Zelle> unter_;
  std::string spur_;
};

TEST_F(LexDialogTest, FensterMitWortFeldUndKnopfzeile) {
  Lexikon({{"Haus", "hauz"}});
  std::vector<std::string> bild;
  bool cursor_im_feld = false, maus_an = false;
  uint8_t rahmen = 0, feld = 0, knopf = 0, innen = 0;
  kopflos::Kopflos kf;
  kf.Dann([&] {
    for (int z = 8; z <= 19; ++z) bild.push_back(kopflos::TextBei(15, z, 50));
    const auto& b = bild::Bild();
    cursor_im_feld =
        b.cursor_spalte == 32 && b.cursor_zeile == 15 && b.form != bild::CursorForm::Aus;
    maus_an = toolbox::Toolbox().maus_an;
    rahmen = kopflos::AttributBei(31, 14);
    feld = kopflos::AttributBei(40, 15);
    knopf = kopflos::AttributBei(19, 18);
    innen = kopflos::AttributBei(18, 12);
  });
  K(kf, taste::Esc);
  EXPECT_EQ(Bearbeiten("Haus."), "Daten Bank Daten Bank ab ge brochen");

  const std::vector<std::string> erwartet = {
      "╔══════════════════ Datenbank ═══════════════════╗",
      "║                                                ║",
      "║                                                ║",
      "║               ┌──────────────────────────────┐ ║",
      "║  ASCII-Text:  │Haus                          │ ║",
      "║               └──────────────────────────────┘ ║",
      "║               ┌──────────────────────────────┐ ║",
      "║  Phoneme   :  │hauz                          │ ║",
      "║               └──────────────────────────────┘ ║",
      "║                                                ║",
      "║   <-RETURN  ESC=Abbruch  F1=Hilfe  F4=Test     ║",
      "╚════════════════════════════════════════════════╝",
  };
  EXPECT_EQ(bild, erwartet);
  EXPECT_TRUE(cursor_im_feld);
  EXPECT_TRUE(maus_an);
  const auto& pal = toolbox::AktuellePalette();
  EXPECT_EQ(rahmen, pal.feld);
  EXPECT_EQ(feld, pal.feld);
  EXPECT_EQ(knopf, pal.knopf);
  EXPECT_EQ(innen, pal.dialog);

  // Closed: the screen beneath is back, the pointer is off, the cursor on.
  EXPECT_TRUE(Zellen() == unter_);
  EXPECT_FALSE(toolbox::Toolbox().maus_an);
  EXPECT_NE(bild::Bild().form, bild::CursorForm::Aus);
  EXPECT_EQ(tasten::LeerGelesen(), 0);
}

// The dialog's word is the one the reading keys look up for the word at the
// cursor (F4 and F5 speak through the line speaker), cut to 30 characters:
// what is stored there is what they find.
TEST_F(LexDialogTest, WortWieDieLesetastenEsNachschlagen) {
  struct Fall {
    const char* wort;
    const char* gezeigt;  // and stored under
    const char* feld;
  };
  const Fall faelle[] = {
      {"Haus.", "Haus", "hauz"},
      {"Haus!?\",", "Haus", "hauz"},
      {"(Haus)", "Haus", "hauz"},
      {"Auto", "Auto", "NOT FOUND"},
      // The line speaker turns ß into S and Ä, Ö, Ü into ä, ö, ü; an umlaut
      // at the end stays, a digit begins a number of its own.
      {"Fuß", "FuS", "fu:s"},
      {"Straße ", "StraSe", "NOT FOUND"},
      {"TÜR", "T\u00fcR", "NOT FOUND"},
      {"Tür3", "Tür", "NOT FOUND"},
      // 31 characters: the first 30 are kept.
      {"Straßenbahnhaltestellenhäuschen", "StraSenbahnhaltestellenhäusche", "NOT FOUND"},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.wort);
    NeuerBildschirm();
    Lexikon({{"Haus", "hauz"}, {Cp("FuS"), "fu:s"}, {Cp("Fuß"), "nie"}});
    std::string wort, feld;
    kopflos::Kopflos kf;
    kf.Dann([&] {
      wort = Zelltext(32, 12, 30);
      feld = Zelltext(32, 15, 30);
    });
    K(kf, taste::Enter);
    Bearbeiten(f.wort);
    EXPECT_EQ(wort, f.gezeigt);
    EXPECT_EQ(feld, f.feld);
    // Accepted unchanged: the field's text is stored as it stood, also
    // "NOT FOUND".
    const auto e = Eintraege();
    ASSERT_TRUE(e.contains(f.gezeigt));
    EXPECT_EQ(e.at(f.gezeigt), f.feld);
  }
}

// Stored through F8, found by the line speaker: the entry is the one the
// reading keys speak.
TEST_F(LexDialogTest, GespeichertWirdWasDieLesetastenFinden) {
  for (const char* wort : {"Straße.", "Fuß", "TÜR"}) {
    SCOPED_TRACE(wort);
    NeuerBildschirm();
    Lexikon({});
    kopflos::Kopflos kf;
    K(kf, taste::Ende);
    for (int i = 0; i < 12; ++i) K(kf, taste::Rueck);
    kf.Text("xyz");
    K(kf, taste::Enter);
    Bearbeiten(wort);
    spur_.clear();
    speech::SprichZeile(Cp(std::string("Die ") + wort));
    EXPECT_NE(spur_.find("phonemes \"xyz\""), std::string::npos) << spur_;
  }
}

// Where the user's lexicon has no entry, the field starts with the starter
// lexicon's; accepting it stores it in the user's lexicon, which wins from
// then on. The user's own entry is shown before the starter's.
TEST_F(LexDialogTest, FeldBeginntMitDemEintragDesGrundlexikons) {
  pruefung::GrundLexAnschalten an({{"Zeit", "tsait  "}, {"Haus", "haus  "}});
  const struct {
    const char* wort;
    bool lexikon_da;  // LX files with Haus = "hauz"
    const char* feld;
  } faelle[] = {
      {"Zeit.", true, "tsait"},  // NOT FOUND in the user's lexicon
      {"Zeit", false, "tsait"},  // FILE ERROR
      {"Haus", true, "hauz"},   {"zeit", true, "NOT FOUND"}, {"über", true, "INDEX ERROR"},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.wort);
    NeuerBildschirm();
    if (f.lexikon_da) {
      Lexikon({{"Haus", "hauz"}});
    } else {
      fs::remove(kLexDaten);
      fs::remove(kLexIndexDatei);
    }
    std::string feld;
    kopflos::Kopflos kf;
    kf.Dann([&] { feld = Zelltext(32, 15, 30); });
    K(kf, taste::Esc);
    Bearbeiten(f.wort);
    EXPECT_EQ(feld, f.feld);
  }

  // Edited and accepted: the user's entry, the two blanks and all.
  Lexikon({});
  kopflos::Kopflos kf;
  kf.Text("x");  // the cursor starts in the field's first column
  K(kf, taste::Enter);
  EXPECT_EQ(Bearbeiten("Zeit"), "Daten Bank [xtsait  ] <500> Daten Bank be endet");
  EXPECT_EQ(LexSuchen("Zeit"), "xtsait  ");
}

// Every way out of the dialog, with the field edited to "xhauz" first (the
// lexicon holds Haus as "hauz"): what is said, what is stored, whether the
// help window showed. Each way closes the dialog by itself (the script never
// runs out) and gives the screen back.
TEST_F(LexDialogTest, WegeAusDemDialog) {
  // A script after the typed "x"; siehe looks at the screen while the help
  // window waits for its key.
  using Skript = std::function<void(kopflos::Kopflos&, const std::function<void()>& siehe)>;
  struct Fall {
    const char* name;
    Skript skript;
    const char* gesagt;
    const char* gespeichert;
    bool hilfe = false;
  };
  const auto Klick = [](int spalte, MausTaste t = MausTaste::Links) -> Skript {
    return [=](kopflos::Kopflos& kf, const auto&) { kf.Klick(spalte, 18, t); };
  };
  const auto Taste = [](uint16_t code) -> Skript {
    return [=](kopflos::Kopflos& kf, const auto&) { K(kf, code); };
  };
  const auto HilfeKlick = [](int spalte) -> Skript {
    return [=](kopflos::Kopflos& kf, const std::function<void()>& siehe) {
      kf.Klick(spalte, 18).Dann(siehe);
      K(kf, taste::Esc);
    };
  };
  const char* kAngenommen = "Daten Bank [xhauz] <500> Daten Bank be endet";
  const char* kEsc = "Daten Bank Daten Bank ab ge brochen";
  const char* kKnopfAbbruch = "Daten Bank Daten Bank ab gebrochen";
  const Fall faelle[] = {
      {"Enter", Taste(taste::Enter), kAngenommen, "xhauz"},
      {"<-RETURN links", Klick(19), kAngenommen, "xhauz"},
      {"<-RETURN rechts", Klick(26), kAngenommen, "xhauz"},
      {"Esc", Taste(taste::Esc), kEsc, "hauz"},
      {"ESC=Abbruch links", Klick(29), kKnopfAbbruch, "hauz"},
      {"ESC=Abbruch rechts", Klick(39), kKnopfAbbruch, "hauz"},
      {"F1=Hilfe links", HilfeKlick(42), "Daten Bank Hilfe zur Daten bank", "hauz", true},
      {"F1=Hilfe rechts", HilfeKlick(49), "Daten Bank Hilfe zur Daten bank", "hauz", true},
      {"F4=Test links", Klick(52), "Daten Bank [xhauz]", "hauz"},
      {"F4=Test rechts", Klick(58), "Daten Bank [xhauz]", "hauz"},
      {"rechte Taste irgendwo",
       [](kopflos::Kopflos& kf, const auto&) { kf.Klick(1, 1, MausTaste::Rechts); },
       "Daten Bank Daten Bank be endet", "hauz"},
      {"rechte Taste auf <-RETURN", Klick(20, MausTaste::Rechts), "Daten Bank Daten Bank be endet",
       "hauz"},
      {"Klicks neben die Knoepfe",
       [](kopflos::Kopflos& kf, const auto&) {
         for (int s : {17, 18, 27, 28, 40, 41, 50, 51, 59, 60}) kf.Klick(s, 18);
         kf.Klick(20, 17).Klick(20, 19);
         K(kf, taste::Esc);
       },
       kEsc, "hauz"},
      // F4 goes to the field and F1 from the keyboard shows help: the dialog
      // stays open for the key after.
      {"F4, dann Esc",
       [](kopflos::Kopflos& kf, const auto&) {
         K(kf, taste::F4);
         K(kf, taste::Esc);
       },
       "Daten Bank [xhauz] Daten Bank ab ge brochen", "hauz"},
      {"F1, dann Enter",
       [](kopflos::Kopflos& kf, const std::function<void()>& siehe) {
         K(kf, taste::F1);
         kf.Dann(siehe);
         K(kf, taste::Esc);
         K(kf, taste::Enter);
       },
       "Daten Bank Hilfe zur Daten bank [xhauz] <500> Daten Bank be endet", "xhauz", true},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    NeuerBildschirm();
    Lexikon({{"Haus", "hauz"}});
    bool hilfe = false;
    kopflos::Kopflos kf;
    kf.Text("x");
    f.skript(kf, [&] { hilfe = ZeigtText("Aussprache-Lexikon"); });
    EXPECT_EQ(Bearbeiten("Haus."), f.gesagt);
    EXPECT_EQ(hilfe, f.hilfe);
    EXPECT_EQ(Eintraege().at("Haus"), f.gespeichert);
    EXPECT_EQ(tasten::LeerGelesen(), 0);
    EXPECT_TRUE(Zellen() == unter_);
    EXPECT_FALSE(toolbox::Toolbox().maus_an);
  }
}

TEST_F(LexDialogTest, OhneBuchstabeAmAnfangUndOhneDatendatei) {
  // A word that does not begin with A..Z: shown as "INDEX ERROR"; accepting
  // stores nothing and the lexicon says so.
  Lexikon({{"Haus", "hauz"}});
  std::string feld;
  {
    kopflos::Kopflos kf;
    kf.Dann([&] { feld = Zelltext(32, 15, 30); });
    K(kf, taste::Enter);
    EXPECT_EQ(Bearbeiten("über"),
              "Daten Bank [INDEX ERROR] <500> Index Fehler Daten Bank be endet");
  }
  EXPECT_EQ(feld, "INDEX ERROR");
  EXPECT_EQ(Eintraege().size(), 1u);

  // No lexicon files: "FILE ERROR"; accepting creates the data file.
  fs::remove(kLexDaten);
  fs::remove(kLexIndexDatei);
  NeuerBildschirm();
  {
    kopflos::Kopflos kf;
    kf.Dann([&] { feld = Zelltext(32, 15, 30); });
    K(kf, taste::Ende);
    for (int i = 0; i < 10; ++i) K(kf, taste::Rueck);
    kf.Text("hauz");
    K(kf, taste::Enter);
    EXPECT_EQ(Bearbeiten("Haus"), "Daten Bank [hauz] <500> Daten Bank be endet");
  }
  EXPECT_EQ(feld, "FILE ERROR");
  EXPECT_EQ(Eintraege(), (std::map<std::string, std::string>{{"Haus", "hauz"}}));
  EXPECT_EQ(LexSuchen("Haus"), "hauz");
}

TEST_F(LexDialogTest, SpeicherfehlerWirdGemeldetUndNichtsGehtVerloren) {
  // A store that cannot be written is reported in a message box; the program
  // goes on and the lexicon files stay as they were.
  Lexikon({{"Haus", "hauz"}});
  std::string alt_daten, alt_index;
  ASSERT_TRUE(dos::LiesDatei(kLexDaten, &alt_daten));
  ASSERT_TRUE(dos::LiesDatei(kLexIndexDatei, &alt_index));
  bool gemeldet = false;
  {
    kopflos::Kopflos kf;
    kf.Text("bu:s");
    K(kf, taste::Enter);
    kf.Dann([&] { gemeldet = ZeigtText("nicht gespeichert"); });
    K(kf, taste::Enter);
    dos::SchreibfehlerAb(1);
    EXPECT_EQ(Bearbeiten("Bus"), "Daten Bank [bu:sNOT FOUND] <500> Daten Bank be endet");
    dos::SchreibfehlerAb(0);
  }
  EXPECT_TRUE(gemeldet);
  std::string daten, index;
  ASSERT_TRUE(dos::LiesDatei(kLexDaten, &daten));
  ASSERT_TRUE(dos::LiesDatei(kLexIndexDatei, &index));
  EXPECT_EQ(daten, alt_daten);
  EXPECT_EQ(index, alt_index);
}

TEST_F(LexDialogTest, F4SprichtDasFeldOhneLexikon) {
  // "Haus" is in the lexicon as "hauz", but F4 speaks the field as phonemes:
  // no lookup (no 70 ms wait, no "hauz").
  Lexikon({{"Haus", "hauz"}});
  std::string nach_f4;
  kopflos::Kopflos kf;
  for (int i = 0; i < 9; ++i) K(kf, taste::Entf);
  kf.Text("Haus");
  K(kf, taste::F4);
  kf.Dann([&] { nach_f4 = Zelltext(15, 8, 50); });
  K(kf, taste::Esc);
  EXPECT_EQ(Bearbeiten("Auto"), "Daten Bank [Haus] Daten Bank ab ge brochen");
  EXPECT_EQ(spur_.find("pause 70"), std::string::npos) << spur_;
  EXPECT_NE(nach_f4.find("Datenbank"), std::string::npos) << "closed by F4";
  EXPECT_FALSE(Eintraege().contains("Auto"));
}

TEST_F(LexDialogTest, F1AusDerTastaturLaesstDenDialogOffen) {
  Lexikon({{"Haus", "hauz"}});
  bool hilfe = false, fenster = false, maus_an = false, cursor_im_feld = false;
  kopflos::Kopflos kf;
  K(kf, taste::F1);
  kf.Dann([&] { hilfe = ZeigtText("Aussprache-Lexikon"); });
  K(kf, taste::Esc);
  kf.Dann([&] {
    fenster = Zelltext(15, 8, 50).find("Datenbank") != std::string::npos;
    maus_an = toolbox::Toolbox().maus_an;
    const auto& b = bild::Bild();
    cursor_im_feld =
        b.cursor_spalte == 32 && b.cursor_zeile == 15 && b.form != bild::CursorForm::Aus;
  });
  K(kf, taste::Esc);
  EXPECT_EQ(Bearbeiten("Haus"), "Daten Bank Hilfe zur Daten bank Daten Bank ab ge brochen");
  EXPECT_TRUE(hilfe);
  EXPECT_TRUE(fenster);
  // The dialog still takes clicks, so its pointer is back.
  EXPECT_TRUE(maus_an);
  EXPECT_TRUE(cursor_im_feld);
}

TEST_F(LexDialogTest, KlickInsFeldSetztDenCursor) {
  Lexikon({{"Haus", "hauz"}});
  kopflos::Kopflos kf;
  kf.Klick(34, 15).Text("x");  // before the "u"
  K(kf, taste::Enter);
  Bearbeiten("Haus");
  EXPECT_EQ(Eintraege().at("Haus"), "haxuz");
}

TEST_F(LexDialogTest, OhneBuchstabenKeinDialog) {
  for (const char* wort : {"", "...", "3.14", "äöü ß", "«1»"}) {
    SCOPED_TRACE(wort);
    NeuerBildschirm();
    EXPECT_EQ(Bearbeiten(wort), "kein wort");
    EXPECT_TRUE(Zellen() == unter_);
    EXPECT_EQ(tasten::LeerGelesen(), 0) << "the dialog waited for input";
    EXPECT_FALSE(fs::exists(kLexDaten));
  }
}

// The same speaking input line in another dialog: a file name is sounded
// out by its phoneme letters on F4 and Enter; Tab and Esc copy it silently.
TEST_F(LexDialogTest, EingabezeileAndererDialogeSprichtBeiF4UndEnter) {
  struct Fall {
    std::vector<uint16_t> tasten;
    int ergebnis;
    const char* gesagt;
  };
  const Fall faelle[] = {
      {{taste::F4, taste::Enter}, 1, "[brief.txt] [brief.txt]"},
      {{taste::Tab, taste::Esc}, 0, ""},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.gesagt);
    NeuerBildschirm();
    toolbox::FeldErgebnis().clear();
    kopflos::Kopflos kf;
    for (uint16_t t : f.tasten) K(kf, t);
    std::string name = "brief.txt";
    EXPECT_EQ(toolbox::DlgSpeichernUnter(name, 64), f.ergebnis);
    EXPECT_EQ(Gesagt(spur_), f.gesagt);
    EXPECT_EQ(toolbox::FeldErgebnis(), "brief.txt");
  }
}

}  // namespace
}  // namespace lexikon
