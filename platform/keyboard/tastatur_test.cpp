#include "platform/keyboard/tastatur.h"

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "platform/screen/frontend.h"

namespace tasten {
namespace {

// A front end that delivers at most one key or mouse event per pump and
// then reports whether input goes on.
class Vorgabe : public bild::Frontend {
 public:
  enum class Liefert { Nichts, Taste, Maus };
  Vorgabe(Liefert liefert, bool weiter) : liefert_(liefert), weiter_(weiter) {
    bild::SetzeFrontend(this);
  }
  ~Vorgabe() override { bild::SetzeFrontend(nullptr); }
  bool Pumpe(int /*warte_ms*/) override {
    ++pumpen;
    if (liefert_ == Liefert::Taste) Einspeisen('k');
    if (liefert_ == Liefert::Maus) MausEinspeisen({});
    liefert_ = Liefert::Nichts;
    return weiter_;
  }
  int pumpen = 0;

 private:
  Liefert liefert_;
  bool weiter_;
};

TEST(WarteAufEingabe, PumpsOnlyForWhatTheLoopTakesAndReportsTheEnd) {
  using L = Vorgabe::Liefert;
  struct Fall {
    const char* name;
    Erwartet was;
    bool taste_da, maus_da;
    L liefert;
    bool weiter;
    bool erwartet;
    int pumpen;
  };
  const Fall faelle[] = {
      {"a waiting key is taken at once", Erwartet::Taste, true, false, L::Nichts, false, true, 0},
      {"a waiting mouse event too", Erwartet::TasteOderMaus, false, true, L::Nichts, false, true,
       0},
      // A loop for keys must not take a mouse event left over for input:
      // it would wait for ever without pumping.
      {"a key loop pumps past a mouse event", Erwartet::Taste, false, true, L::Nichts, false, false,
       1},
      {"a mouse loop pumps past a key", Erwartet::Maus, true, false, L::Nichts, true, true, 1},
      {"a mouse loop ends past a key", Erwartet::Maus, true, false, L::Nichts, false, false, 1},
      {"input goes on, none came", Erwartet::TasteOderMaus, false, false, L::Nichts, true, true, 1},
      {"input has ended", Erwartet::TasteOderMaus, false, false, L::Nichts, false, false, 1},
      {"the last key came with the end", Erwartet::Taste, false, false, L::Taste, false, true, 1},
      {"the last mouse event came with the end", Erwartet::TasteOderMaus, false, false, L::Maus,
       false, true, 1},
      {"a key loop ends on a last mouse event", Erwartet::Taste, false, false, L::Maus, false,
       false, 1},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    TastaturZuruecksetzen();
    if (f.taste_da) Einspeisen('a');
    if (f.maus_da) MausEinspeisen({});
    Vorgabe fe(f.liefert, f.weiter);
    EXPECT_EQ(WarteAufEingabe(50, f.was), f.erwartet);
    EXPECT_EQ(fe.pumpen, f.pumpen);
  }
}

TEST(WarteAufEingabe, WithoutAFrontEndNothingWillCome) {
  TastaturZuruecksetzen();
  EXPECT_FALSE(WarteAufEingabe(50));
  Einspeisen('a');
  EXPECT_TRUE(WarteAufEingabe(50));
}

TEST(WarteAufEingabe, AKeyReadAfterTheEndIsEscAndCounted) {
  TastaturZuruecksetzen();
  Vorgabe fe(Vorgabe::Liefert::Taste, false);
  EXPECT_EQ(LiesTaste(), 'k');
  EXPECT_EQ(LeerGelesen(), 0);
  EXPECT_EQ(LiesTaste(), 27);
  EXPECT_EQ(LeerGelesen(), 1);
}

// The program's own keys go to the program's function from the wait, never
// into the key queue; one that comes while the function runs waits for the
// next wait instead of running it again inside itself.
TEST(Programmtasten, GoToTheProgramFromTheWaitNotToTheQueue) {
  TastaturZuruecksetzen();
  std::vector<Programmtaste> gesehen;
  int tiefe = 0, tiefste = 0;
  SetzeProgrammtasten([&](Programmtaste t) {
    gesehen.push_back(t);
    tiefste = std::max(tiefste, ++tiefe);
    if (gesehen.size() == 1) {
      ProgrammtasteEinspeisen(Programmtaste::Ort);
      WarteAufEingabe(0);  // as speech inside it would ask
    }
    --tiefe;
  });
  ProgrammtasteEinspeisen(Programmtaste::Sprachfuehrung);
  EXPECT_TRUE(TastenLeer());
  EXPECT_TRUE(TasteAngekommen(false)) << "a waiting program key stops speech too";
  Einspeisen('a');
  EXPECT_TRUE(WarteAufEingabe(50, Erwartet::Taste));
  EXPECT_EQ(gesehen,
            (std::vector<Programmtaste>{Programmtaste::Sprachfuehrung, Programmtaste::Ort}));
  EXPECT_EQ(tiefste, 1);
  EXPECT_FALSE(ProgrammtasteWartet());
  EXPECT_EQ(LiesTaste(), 'a');

  // Unset, they are dropped; resetting the keyboard keeps the function.
  SetzeProgrammtasten(nullptr);
  ProgrammtasteEinspeisen(Programmtaste::Echo);
  EXPECT_FALSE(WarteAufEingabe(0));
  EXPECT_FALSE(ProgrammtasteWartet());
  SetzeProgrammtasten([&](Programmtaste t) { gesehen.push_back(t); });
  TastaturZuruecksetzen();
  ProgrammtasteEinspeisen(Programmtaste::Echo);
  WarteAufEingabe(0);
  EXPECT_EQ(gesehen.back(), Programmtaste::Echo);
  SetzeProgrammtasten(nullptr);
}

// The check of speech that stops at once: a key already in the queue is
// seen without asking the front end; asked, the front end's keys count.
TEST(TasteAngekommen, SeesTheQueueAndAsksTheFrontEndOnlyWhenTold) {
  TastaturZuruecksetzen();
  Vorgabe fe(Vorgabe::Liefert::Taste, true);
  EXPECT_FALSE(TasteAngekommen(false));
  EXPECT_EQ(fe.pumpen, 0);
  EXPECT_TRUE(TasteAngekommen(true));
  EXPECT_EQ(fe.pumpen, 1);
  EXPECT_TRUE(TasteAngekommen(true));
  EXPECT_EQ(fe.pumpen, 1) << "the key in the queue is enough";
  EXPECT_EQ(LiesTaste(), 'k');
  ProgrammtasteEinspeisen(Programmtaste::Ort);
  EXPECT_TRUE(TasteAngekommen(false));
  TastaturZuruecksetzen();
}

}  // namespace
}  // namespace tasten
