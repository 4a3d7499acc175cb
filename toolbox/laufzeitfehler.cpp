/*
 * Draws the run-time error box and keeps it up until it is acknowledged. The installed handler
 * takes an address from the call stack and passes it with number and text to the drawing routine,
 * which looks up title and wording by number. That routine then waits for Enter, Esc or a click on
 * its button, and its return hands control back to the code that called the handler.
 */
#include "toolbox/laufzeitfehler.h"

#include <cstdio>

#include <execinfo.h>

#include "platform/dos/dos.h"
#include "platform/screen/bildschirm.h"
#include "platform/screen/zeichnen.h"
#include "toolbox/bild.h"
#include "toolbox/farben.h"
#include "toolbox/intern.h"
#include "toolbox/toolbox.h"

namespace toolbox {
namespace {

// Some literals in the table are split after an escape because the compiler takes every following
// hex digit into it: in "\x81ber" the b and e would be read as part of the number, while \x81
// before an l needs no split.
struct FehlerText {
  int nummer;
  const char* text;
};

// Texts in code page 437.
constexpr FehlerText kTexte[] = {
    {2, "Datei nicht gefunden"},
    {3, "Pfad nicht gefunden"},
    {4, "zu viele offene Dateien"},
    {5, "Zugriff verweigert"},
    {6, "ung\x81ltige Dateikennung"},
    {12, "ung\x81ltiger Zugriffscode"},
    {15, "ung\x81ltige Laufwerksnummer"},
    {16, "Verzeichnis kann nicht entfernt werden"},
    {17,
     "Umbenennen \x81"
     "ber Laufwerke nicht m\x94glich"},
    {18, "keine weiteren Dateien"},
    {100, "Lesefehler"},
    {101, "Schreibfehler (Datentr\x84ger voll)"},
    {102, "Datei nicht zugeordnet"},
    {103,
     "Datei nicht ge\x94"
     "ffnet"},
    {104,
     "Datei nicht zum Lesen ge\x94"
     "ffnet"},
    {105,
     "Datei nicht zum Schreiben ge\x94"
     "ffnet"},
    {106, "ung\x81ltiges Zahlenformat"},
    {150, "Datentr\x84ger schreibgesch\x81tzt"},
    {151, "unbekannte Ger\x84teeinheit"},
    {152, "Laufwerk nicht bereit"},
    {154,
     "Pr\x81"
     "fsummenfehler in den Daten"},
    {156, "Suchfehler auf dem Datentr\x84ger"},
    {157, "unbekannter Datentr\x84gertyp"},
    {158, "Sektor nicht gefunden"},
    {159, "Drucker hat kein Papier"},
    {160, "Schreibfehler am Ger\x84t"},
    {161, "Lesefehler am Ger\x84t"},
    {162, "Hardwarefehler"},
    {200, "Division durch Null"},
    {201,
     "Bereichs\x81"
     "berschreitung"},
    {202,
     "Stapel\x81"
     "berlauf"},
    {203, "Speicher voll"},
    {204, "ung\x81ltige Zeigeroperation"},
    {205,
     "Gleitkomma\x81"
     "berlauf"},
    {206, "Gleitkommaunterlauf"},
    {207, "ung\x81ltige Gleitkommaoperation"},
    {215,
     "arithmetischer \x9A"
     "berlauf"},
};

constexpr int kBreite = 50, kHoehe = 11;

}  // namespace

// The limits are tested in rising order, so each test covers the range up to its own limit: 103
// fails the first, passes the second and gets the file title.
std::string_view FehlerTitel(int nummer) {
  if (nummer < 100) return "Dos-Fehler aufgetreten !";
  if (nummer < 150) return "Fehler bei Dateibearbeitung !";
  if (nummer < 200) return "Kritischer Fehler aufgetreten !";
  return "Laufzeitfehler aufgetreten !";
}

// The table wins over the caller's text: 201 gives its own wording whatever art says. art serves
// for an unlisted number, and an empty art ends in the general text.
std::string FehlerArt(int nummer, std::string_view art) {
  for (const auto& t : kTexte) {
    if (t.nummer == nummer) return t.text;
  }
  if (!art.empty()) return std::string(art);
  return "unbekannter Fehler";
}

void ZeigeLaufzeitfehler(int nummer, std::string_view art, uintptr_t adresse) {
  intern::ZeigerVerbergen();
  const auto& pal = AktuellePalette();
  // Centred, counting from 1: on 80 x 25 cells x = 30 / 2 + 1 = 16 and y = 14 / 2 + 1 = 8.
  const int x = (bild::kSpalten - kBreite) / 2 + 1, y = (bild::kZeilen - kHoehe) / 2 + 1;
  bild::Rahmen(x, y, kBreite, kHoehe, true, pal.fehler_rahmen);
  bild::Flaeche(x + 1, y + 1, kBreite - 2, kHoehe - 2, ' ', pal.fehler);
  const std::string_view titel = FehlerTitel(nummer);
  BldText(x + (kBreite - static_cast<int>(titel.size())) / 2, y + 1, titel, pal.fehler);
  char puffer[32];
  // Only the low 32 bits appear, as two groups of four digits: 12345678 hex becomes 1234:5678.
  std::snprintf(puffer, sizeof puffer, "%04X:%04X", static_cast<unsigned>((adresse >> 16) & 0xFFFF),
                static_cast<unsigned>(adresse & 0xFFFF));
  BldText(x + 3, y + 3, std::string("Adresse : ") + puffer, pal.fehler);
  BldText(x + 3, y + 4, "Nummer  : " + std::to_string(nummer), pal.fehler);
  std::string text = "Art     : " + FehlerArt(nummer, art);
  // The text starts at x + 3, so 45 characters end at x + 47 and leave one blank before the frame
  // at x + 49.
  if (text.size() > kBreite - 5) text.resize(kBreite - 5);
  BldText(x + 3, y + 5, text, pal.fehler);
  const std::string_view ende = "Programmbearbeitung beendet !";
  BldText(x + (kBreite - static_cast<int>(ende.size())) / 2, y + 7, ende, pal.fehler);
  const std::string_view knopf = "<\xC4\xD9=Eingabe";
  const int ks = x + 3, kz = y + kHoehe - 2;
  BldText(ks, kz, knopf, pal.knopf);
  CursorAus();
  for (;;) {
    Ereignis e;
    intern::WarteEreignis(e);
    if (e.art == evt::Taste && (e.taste == taste::Enter || e.taste == taste::Esc)) return;
    if (e.art == evt::LinksGedrueckt && e.zeile == kz && e.spalte >= ks &&
        e.spalte < ks + static_cast<int>(knopf.size())) {
      return;
    }
  }
}

void LaufzeitberichtEinrichten() {
  dos::SetzeFehlerbericht([](int nummer, std::string_view art) {
    auto& t = Toolbox();
    // An error while the report is up ends the program without a second box.
    if (t.im_fehlerbericht) return;
    // Set before anything is drawn and not reset here, so an error raised while drawing returns at
    // the test above.
    t.im_fehlerbericht = true;
    // The address of the code that raised the error: above this handler,
    // its std::function call and dos::Laufzeitfehler.
    void* rahmen[4] = {};
    // backtrace fills the array from the innermost call outwards, so the last entry is the
    // outermost of at most four. With no entry the address is shown as 0000:0000.
    const int n = backtrace(rahmen, 4);
    const auto adresse = reinterpret_cast<uintptr_t>(n > 0 ? rahmen[n - 1] : nullptr);
    ZeigeLaufzeitfehler(nummer, art, adresse);
  });
}

}  // namespace toolbox
