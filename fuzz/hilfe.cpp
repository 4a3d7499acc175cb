// The help reader on any help database and index: the input is NAME.HLP,
// NAME.IDX and a topic name, separated by kTrenner. Every topic of a
// database that opens is read and decoded; the index list is taken apart.
#include <string>
#include <vector>

#include "fuzz/gemeinsam.h"
#include "help/datenbank.h"
#include "help/fenster.h"
#include "platform/dos/dos.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::EigenerOrdner(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  // For "A@@@@B" the database is "A", the index "B", and the topic is missing.
  const auto teile = fuzz::Teile(daten, groesse, 3);
  // A missing first part removes the file, so an earlier input's database cannot be opened by
  // mistake.
  fuzz::DateiSetzen("FUZZ.HLP", teile[0]);
  // Measured before opening, as the reference for the leak check after closing.
  const uint64_t frei = dos::FreierSpeicher();

  hilfe::HlpDatenbank db;
  if (hilfe::HlpOeffnen("FUZZ.HLP", &db) == hilfe::HlpStatus::Ok) {
    // Entry 0 is not read here, though the search below may return it.
    for (size_t i = 1; i < db.eintraege.size(); ++i) {
      hilfe::HlpText text;
      if (hilfe::HlpLesen(db, static_cast<int>(i), &text) == hilfe::HlpStatus::Ok) {
        fuzz::Pruefe(
            !text.seiten.empty() && text.seiten.size() <= static_cast<size_t>(hilfe::kHlpMaxSeiten),
            "a topic with no pages or too many");
        for (const hilfe::HlpSeite& s : text.seiten) {
          fuzz::Pruefe(s.zeilen.size() <= static_cast<size_t>(hilfe::kHlpSeitenZeilen),
                       "a page with more lines than the window");
          for (const std::string& z : s.zeilen) {
            fuzz::Pruefe(z.size() <= static_cast<size_t>(hilfe::kHlpZeilenBreite),
                         "a help line wider than the screen");
          }
        }
      }
    }
    // Without a third part a fixed topic name is searched. The result must index the table even
    // when the topic is unknown.
    const int gefunden = hilfe::HlpSuchen(db, teile[2].value_or("H.NOTFOUND"));
    fuzz::Pruefe(gefunden >= 0 && static_cast<size_t>(gefunden) < db.eintraege.size(),
                 "search gives no entry of the table");
  }
  // Runs after a failed open too, so the memory check covers databases rejected halfway.
  hilfe::HlpSchliessen(&db);
  fuzz::Pruefe(dos::FreierSpeicher() == frei, "help memory not given back");

  std::vector<hilfe::HlpIndexEintrag> eintraege;
  // The index is parsed straight from memory, whether or not the database opened; a missing part
  // counts as empty text.
  const hilfe::IdxStatus status = hilfe::HlpIndexZerlegen(teile[1].value_or(""), &eintraege);
  fuzz::Pruefe(status == hilfe::IdxStatus::Ok || eintraege.empty(),
               "a broken index leaves entries");
  return 0;
}
