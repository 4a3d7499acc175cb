/*
 * Holds the module's one state and takes a help request from topic name to window. HlpThema
 * locates the files, opens the database on first use, looks the topic up, decodes it behind the
 * search notice and hands the pages to Hilfefenster. The database then stays open for later
 * requests until HlpDateiname or HlpEinrichten closes it.
 */
#include "help/hilfe.h"

#include <filesystem>

#include "help/anzeige.h"
#include "help/fenster.h"
#include "platform/dos/dos.h"

namespace hilfe {
namespace {

HlpZustand zustand;

// A file that comes with the program, as a full path; empty when not found.
std::string Finde(const std::string& name) {
  namespace fs = std::filesystem;
  if (name.empty()) return {};
  const std::string pfad = dos::DatenDatei(name);
  std::error_code fehler;
  if (!fs::is_regular_file(pfad, fehler)) return {};
  fs::path voll = fs::absolute(pfad, fehler);
  // If no absolute path can be formed, the path as found is still usable and is returned instead
  // of "not found".
  return fehler ? pfad : voll.lexically_normal().string();
}

void Schliessen() {
  HlpSchliessen(&zustand.db);
  zustand.offen = false;
}

// Opens the database on the first request; a failure is reported and the
// next request tries again.
bool Oeffnen() {
  if (zustand.offen) return true;
  switch (HlpOeffnen(zustand.hlp_pfad, &zustand.db)) {
    case HlpStatus::Ok:
      zustand.offen = true;
      return true;
    case HlpStatus::FalscheVersion:
      Meldung("Falsche Versionsnummer der .HLP-Datei.", 1);
      break;
    case HlpStatus::KeineDatenbank:
      Meldung("Datei ist keine Hilfe-Datenbank.", 1);
      break;
    case HlpStatus::Lesefehler:
      MeldeLesefehler(zustand.hlp_pfad);
      break;
    case HlpStatus::KeinSpeicher:
      MeldeKeinSpeicher();
      break;
  }
  return false;
}

}  // namespace

HlpZustand& Hlp() { return zustand; }

void HlpEinrichten() {
  Schliessen();
  // The three routines are moved out before the state is replaced and moved back afterwards; the
  // plain reset would drop them together with the file names.
  Meldungsfunktion meldung = std::move(zustand.meldung);
  Warntonfunktion warnton = std::move(zustand.warnton);
  Zeigerfunktionen zeiger = std::move(zustand.zeiger);
  zustand = HlpZustand{};
  zustand.meldung = std::move(meldung);
  zustand.warnton = std::move(warnton);
  zustand.zeiger = std::move(zeiger);
}

void SetzeMeldung(Meldungsfunktion meldung) { zustand.meldung = std::move(meldung); }
void SetzeWarnton(Warntonfunktion warnton) { zustand.warnton = std::move(warnton); }
void SetzeZeiger(Zeigerfunktionen zeiger) { zustand.zeiger = std::move(zeiger); }

void HlpDateiname(std::string_view name) {
  Schliessen();
  const std::string basis(name.substr(0, 8));
  zustand.hlp_name = basis + ".HLP";
  zustand.idx_name = basis + ".IDX";
  zustand.gesucht = false;
  zustand.hlp_pfad.clear();
  zustand.idx_pfad.clear();
}

void HlpOrten() {
  if (zustand.gesucht) return;
  // Set before the search, so a missing file counts as located too and is not looked for again
  // until HlpDateiname clears the flag.
  zustand.gesucht = true;
  zustand.hlp_pfad = Finde(zustand.hlp_name);
  zustand.idx_pfad = Finde(zustand.idx_name);
}

void MeldeLesefehler(const std::string& pfad) {
  Meldung("Lesefehler in der Hilfe-Datenbank aufgetreten.\rName: " + pfad, 1);
}

void MeldeKeinSpeicher() { Meldung(Cp("Benötigter Speicher kann nicht angefordert werden."), 2); }

void HlpThema(std::string_view thema) {
  HlpOrten();
  if (zustand.hlp_pfad.empty()) {
    Meldung("Die Hilfedatei " + zustand.hlp_name + " wurde nicht gefunden.", 1);
    return;
  }
  if (!Oeffnen()) return;
  int nummer = HlpSuchen(zustand.db, thema);
  if (nummer == 0) {
    Warnton();
    // An unknown topic costs one tone and shows H.NOTFOUND; if that is missing as well, a second
    // tone ends the request without a window.
    nummer = HlpSuchen(zustand.db, "H.NOTFOUND");
    if (nummer == 0) {
      Warnton();
      return;
    }
  }
  HlpText text;
  HlpStatus status;
  {
    // The block ends before any message or Hilfefenster, so the notice is off the screen before
    // the window saves what lies beneath it.
    Bildsicherung sicherung;
    Suchfenster();
    status = HlpLesen(zustand.db, nummer, &text);
  }
  if (status != HlpStatus::Ok) {
    MeldeLesefehler(zustand.hlp_pfad);
    return;
  }
  Hilfefenster(text);
}

}  // namespace hilfe
