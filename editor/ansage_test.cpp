// What the editor says in the self-voicing mode, key by key, with the
// speaker replaced by a list of what was said.
#include "editor/ansage.h"

#include <string>
#include <vector>

#include "editor/schleife.h"
#include "editor/test_hilfe.h"
#include "platform/cp437/cp437.h"
#include "platform/sprachfuehrung/sprachfuehrung.h"

namespace editor {
namespace {

namespace scan = tasten::scan;
using Gesagt = std::vector<std::string>;

class EdiAnsageTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    sprachfuehrung::SprachfuehrungEinrichten();
    auto& sf = sprachfuehrung::Sprachfuehrung();
    sf.an = true;
    sf.sprecher.zeile = [this](std::string_view t) { gesagt_.emplace_back(t); };
    sf.sprecher.zeichen = [this](uint8_t c) {
      gesagt_.push_back("<" + std::string(1, char(c)) + ">");
    };
  }
  void TearDown() override {
    sprachfuehrung::SprachfuehrungEinrichten();
    EditorTest::TearDown();
  }
  // Runs the editor on the text with the keys; what it said, without its
  // spoken goodbye (the line speaker's own, not the mode's).
  Gesagt Bearbeiten(EdiText& t, Tipper& tipper, std::string name = "BRIEF.TXT") {
    int zeile = 1, spalte = 1, fensterzeile = 1;
    EdiBearbeiten(name, t, spalte, fensterzeile, zeile);
    EXPECT_TRUE(tipper.Fertig());
    return gesagt_;
  }
  Gesagt gesagt_;
};

// Entry says the file and the line; the arrows say the line moved to or the
// character moved onto, Ctrl+arrows the word; typing echoes, Backspace says
// what it took, Ins the new mode; Ctrl+Alt+W the line and column.
TEST_F(EdiAnsageTest, EveryMoveAndEditSaysWhatItReached) {
  EdiText& t = Text({"Guten Tag, Welt.", "", "Ende."});
  Tipper tipper;
  tipper.Erw(scan::Rechts)
      .Erw(scan::StrgRechts)
      .Erw(scan::Runter)
      .Erw(scan::Runter)
      .Erw(scan::Ende)
      .Text("x")
      .Code(8)
      .Erw(scan::Links)
      .Erw(scan::Einfg)
      .Dann([] { sprachfuehrung::SageOrt(); })
      .Erw(scan::StrgBildHoch)
      .Code(kEscTaste);
  EXPECT_EQ(Bearbeiten(t, tipper),
            (Gesagt{"editor, datei BRIEF.TXT", "Guten Tag, Welt.", "<u>", "Tag, ", "leere zeile",
                    "Ende.", "< >", "<x>", "<x>", "<.>", cp437::AusUtf8("überschreiben"),
                    "tzeile 3 schpalte 5", "Guten Tag, Welt."}));
}

TEST_F(EdiAnsageTest, WithoutEchoTypingIsSilentAndANewTextSaysSo) {
  sprachfuehrung::Sprachfuehrung().echo = false;
  EdiText& t = Text();
  Tipper tipper;
  tipper.Text("ab").Erw(scan::Links).Code(kEscTaste);
  EXPECT_EQ(Bearbeiten(t, tipper, "NONAME.TXT"),
            (Gesagt{"editor, neuer text", "leere zeile", "<b>"}));
}

TEST_F(EdiAnsageTest, WithTheModeOffTheEditorSaysNothing) {
  sprachfuehrung::Sprachfuehrung().an = false;
  EdiText& t = Text({"eins", "zwei"});
  Tipper tipper;
  tipper.Erw(scan::Runter).Erw(scan::Rechts).Text("x").Code(kEscTaste);
  EXPECT_TRUE(Bearbeiten(t, tipper).empty());
}

}  // namespace
}  // namespace editor
