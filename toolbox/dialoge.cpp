/*
 * Runs the modal dialogs of the toolbox: message and question boxes, loading and saving, palette,
 * mouse speed, warning tone and the call of the command interpreter. A dialog opens its window,
 * then loops: draw, announce what changed, wait in NaechstesEreignis, act. Guard objects take the
 * window away and put the cursor back on whichever return is taken. Results are 2 when the window
 * cannot be opened or the interpreter not started, 0 for a cancel or a no and 1 for a
 * confirmation. Choices are held locally and reach the caller's argument or the shared Toolbox
 * settings on confirmation.
 */
#include "toolbox/dialoge.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include <fnmatch.h>

#include "help/hilfe.h"
#include "platform/cp437/cp437.h"
#include "platform/dos/befehlsinterpreter.h"
#include "platform/pc/ton.h"
#include "platform/screen/bildschirm.h"
#include "platform/screen/frontend.h"
#include "platform/screen/zeichnen.h"
#include "platform/sprachfuehrung/sprachfuehrung.h"
#include "toolbox/ansage.h"
#include "toolbox/bild.h"
#include "toolbox/eingabezeile.h"
#include "toolbox/ereignis.h"
#include "toolbox/farben.h"
#include "toolbox/fenster.h"
#include "toolbox/intern.h"
#include "toolbox/toolbox.h"

namespace toolbox {
namespace {

namespace fs = std::filesystem;

// The largest gap, in event ticks, at which a second click on the same entry still counts as a
// double click: 6 does, 7 does not.
constexpr int kDoppelklickTicks = 6;

// Shows the text cursor while a dialog with an input line runs and puts
// back what was there before.
class CursorWaehrend {
 public:
  CursorWaehrend() : vorher_(CursorEin()) {}
  ~CursorWaehrend() {
    // Shown before means shown again: a dialog may have hidden the cursor meanwhile, as the load
    // dialog does while its list has the focus.
    if (vorher_) {
      CursorEin();
    } else {
      CursorAus();
    }
  }
  CursorWaehrend(const CursorWaehrend&) = delete;
  CursorWaehrend& operator=(const CursorWaehrend&) = delete;

 private:
  bool vorher_;
};

// A dialog window that goes away with the dialog.
class DlgFenster {
 public:
  DlgFenster(int spalte, int zeile, int breite, int hoehe)
      : h_(WinEinrichten(spalte, zeile, breite, hoehe)) {}
  ~DlgFenster() { WinEntfernen(h_); }
  DlgFenster(const DlgFenster&) = delete;
  DlgFenster& operator=(const DlgFenster&) = delete;
  WinHandle h() const { return h_; }
  // False when the window could not be opened; the dialogs test this before they draw and return
  // 2.
  explicit operator bool() const { return h_ != kKeinFenster; }

 private:
  WinHandle h_;
};

// The next event; a click on a frame button comes back as its key.
Ereignis NaechstesEreignis(WinHandle h) {
  intern::ZeigerZeigen();
  Ereignis e;
  intern::WarteEreignis(e);
  if (e.art == evt::LinksGedrueckt) {
    // The click's type and key are rewritten, so the loops need no code for the frame buttons: a
    // click on the Enter label arrives as taste::Enter. Zero means no button there, and the click
    // goes on as a click.
    if (const uint16_t t = DlgKnopfBei(h, e.spalte, e.zeile)) {
      e.art = evt::Taste;
      e.taste = t;
    }
  }
  return e;
}

bool IstTaste(const Ereignis& e, uint16_t t) { return e.art == evt::Taste && e.taste == t; }

std::vector<std::string> Zeilen(std::string_view text) {
  // Starting with one empty line keeps back() valid; two carriage returns in a row give an empty
  // line between, and an empty text gives one line.
  std::vector<std::string> zeilen(1);
  for (char c : text) {
    if (c == '\r') {
      zeilen.emplace_back();
    } else if (c != '\n') {
      zeilen.back() += c;
    }
  }
  return zeilen;
}

// Lines wider than the box can be are broken at the last blank that fits
// (or at the width, in a word without one); the rest goes on the next line
// with the first one's indent, so a reason at the end of a long file name
// is read in full.
std::vector<std::string> Umgebrochen(const std::vector<std::string>& zeilen, size_t breite) {
  std::vector<std::string> aus;
  for (std::string z : zeilen) {
    // For a line of blanks or an empty one the search gives npos, which min turns into half the
    // width. The cap leaves room for text behind the indent, so each pass of the loop shortens the
    // rest.
    const size_t einzug = std::min(z.find_first_not_of(' '), breite / 2);
    bool umgebrochen = false;
    while (z.size() > breite) {
      umgebrochen = true;
      // The search includes position breite itself, so a word ending exactly at the edge still
      // fits. With width 10, " abc defghijk" (13 characters) breaks at position 4 into " abc" and
      // " defghijk".
      size_t bruch = z.rfind(' ', breite);
      // A blank inside the indent is no break: it would put out an empty-looking line and could
      // leave the rest as long as before. The line is then cut at the width.
      if (bruch == std::string::npos || bruch <= einzug) bruch = breite;
      aus.push_back(z.substr(0, bruch));
      const size_t weiter = z.find_first_not_of(' ', bruch);
      z = weiter == std::string::npos ? std::string() : std::string(einzug, ' ') + z.substr(weiter);
    }
    // An empty line of the text is kept as spacing, but a rest that was nothing but trailing
    // blanks after a break is dropped.
    if (!z.empty() || !umgebrochen) aus.push_back(z);
  }
  return aus;
}

// A centred box for lines of text with a legend on its last row.
int TextBox(std::string_view text, int art, std::string_view titel, int knoepfe,
            std::string_view legende, std::string_view ansage, const auto& schleife) {
  const sprachfuehrung::Fokusstand fokus;
  // 74 characters and a margin of 4 make the widest text 78 columns. Wrapping comes before the
  // line count is cut, so the limit of 19 applies to the lines as shown.
  auto zeilen = Umgebrochen(Zeilen(text), 74);
  int breite = 15;
  for (const auto& z : zeilen) breite = std::max(breite, static_cast<int>(z.size()) + 4);
  breite = std::max(breite, static_cast<int>(legende.size()) + 6);
  if (zeilen.size() > 19) zeilen.resize(19);
  const int hoehe = static_cast<int>(zeilen.size()) + 4;
  DlgFenster f((bild::kSpalten - breite) / 2 + 1, (bild::kZeilen - hoehe) / 2 + 1, breite, hoehe);
  if (!f) {
    Warnton();
    return 2;
  }
  const auto& pal = AktuellePalette();
  if (art != 0) WinFarben(f.h(), pal.fehler_rahmen, pal.fehler);
  DlgRahmen(f.h(), titel, knoepfe);
  // With n lines the text takes window rows 1 to n, row n + 1 stays blank and the legend goes on
  // row n + 2, which is hoehe - 2.
  for (size_t i = 0; i < zeilen.size(); ++i) WinSchreiben(2, static_cast<int>(i) + 1, zeilen[i]);
  if (!legende.empty()) WinSchreiben(3, hoehe - 2, legende, pal.knopf);
  // Read out whole; the cursor on the button (or the answers).
  const sprachfuehrung::Ort ort([&] { return std::string(ansage); });
  sprachfuehrung::Sage(ansage);
  sprachfuehrung::Fokus(WinBildSpalte(f.h(), 3), WinBildZeile(f.h(), hoehe - 2));
  return schleife(f.h());
}

}  // namespace

int DlgMeldung(std::string_view text, int art) {
  return TextBox(text, art, art == 0 ? "Hinweis" : "Fehler", knopf_label::Eingabe, {},
                 MeldungAnsage(art, text), [](WinHandle h) {
                   for (;;) {
                     const Ereignis e = NaechstesEreignis(h);
                     if (IstTaste(e, taste::Enter) || IstTaste(e, taste::Esc)) return 1;
                   }
                 });
}

int DlgJaNein(std::string_view text) {
  return TextBox(text, 0, "Frage", 0, "J=Ja   N=Nein", FrageAnsage(text), [](WinHandle h) {
    for (;;) {
      const Ereignis e = NaechstesEreignis(h);
      if (e.art == evt::LinksGedrueckt && e.zeile == WinBildZeile(h, WinHoehe(h))) {
        // Counted from the start of the legend "J=Ja   N=Nein": columns 0 to 3 are the yes, 7 to
        // 12 the no, and a click on the blanks between does nothing.
        const int s = e.spalte - WinBildSpalte(h, 3);
        if (s >= 0 && s < 4) return 1;
        if (s >= 7 && s < 13) return 0;
      }
      if (e.art != evt::Taste) continue;
      // Only J says yes: an Enter pressed once too often overwrites nothing.
      if (e.taste == 'j' || e.taste == 'J') return 1;
      if (e.taste == 'n' || e.taste == 'N' || e.taste == taste::Esc) return 0;
    }
  });
}

// --- Load -------------------------------------------------------------------

namespace {

bool HatJoker(std::string_view s) { return s.find_first_of("*?") != std::string_view::npos; }

struct DateiEintrag {
  std::string name;     // as the file system spells it
  std::string anzeige;  // in code page 437, as shown and typed
  bool verzeichnis;
};

// Names are typed as the list shows them, in capitals too (the status line
// shows them so): a name that is not there as typed stands for the one
// entry of its directory that differs from it in case only.
fs::path GrossKleinEgal(const fs::path& p) {
  std::error_code fehler;
  // symlink_status looks at the link itself, so a link to a missing target also counts as being
  // there and keeps its spelling.
  if (fs::exists(fs::symlink_status(p, fehler)) || !p.has_filename()) return p;
  const std::string gesucht = GrossSchrift(cp437::Anzeigename(p.filename().string()));
  fs::path gefunden;
  int treffer = 0;
  for (fs::directory_iterator it(p.parent_path(), fehler), ende; !fehler && it != ende;
       it.increment(fehler)) {
    if (GrossSchrift(cp437::Anzeigename(it->path().filename().string())) == gesucht) {
      gefunden = it->path();
      ++treffer;
    }
  }
  // With both A.TXT and a.txt in the directory, a typed A.txt matches twice; no guess is made and
  // the path goes back as typed.
  return treffer == 1 ? gefunden : p;
}

// Two parts share the keys, the name line and the list, and liste_fokus_ says which one gets them.
// dir_ and muster_ decide what Lesen puts into liste_; wahl_ and oben_ are indexes into it and go
// back to 0 whenever it is read anew. The caller's maske_ is changed only just before a result of
// 1.
class LadeDialog {
 public:
  explicit LadeDialog(std::string& maske) : maske_(maske) {}

  int Laufen() {
    DlgFenster f(kSpalte, kZeile, kBreite, kHoehe);
    if (!f) return 2;
    const CursorWaehrend cursor;
    h_ = f.h();
    DlgRahmen(h_, "Datei laden");
    const sprachfuehrung::Fokusstand fokus;
    const sprachfuehrung::Ort ort([this] { return "datei laden, " + Fokusansage(); });
    sprachfuehrung::Sage("datei laden");
    WinSchreiben(3, 2, "Name:");
    Setze(maske_.empty() ? std::string("*") : cp437::NachUtf8(maske_));
    FeldEinrichten(feld_, WinBildSpalte(h_, 10), WinBildZeile(h_, 2), 40, 255, "",
                   AktuellePalette().feld);
    // Comes after Setze, which finds the pattern, and after FeldEinrichten, which would otherwise
    // overwrite the offered text with an empty one.
    MaskeZeigen();
    for (;;) {
      Zeichnen();
      Ansagen();
      const Ereignis e = NaechstesEreignis(h_);
      // Drawing and speaking wait for the next pass, so one key that changes several things is
      // announced once. 0 is a cancel, 1 a chosen file.
      const int r = Behandeln(e);
      if (r >= 0) return r;
    }
  }

 private:
  static constexpr int kSpalte = 13, kZeile = 4, kBreite = 54, kHoehe = 18;
  static constexpr int kListe = 5, kListenZeilen = 10, kListenBreite = 46;

  // A mask or a name (as the file system spells it): a directory part moves
  // there, the rest is the pattern.
  void Setze(const std::string& eingabe) {
    fs::path p(eingabe);
    std::error_code fehler;
    fs::path basis = dir_.empty() ? fs::current_path(fehler) : dir_;
    if (p.is_relative()) p = basis / p;
    if (!HatJoker(p.filename().string()) && fs::is_directory(p, fehler)) {
      dir_ = fs::weakly_canonical(p, fehler);
      if (muster_.empty()) muster_ = "*";
    } else {
      dir_ = fs::weakly_canonical(p.parent_path(), fehler);
      muster_ = p.filename().string();
      // fnmatch would want a dot in the name for *.*, so files without an extension would be
      // missing; under DOS it means all files.
      if (muster_ == "*.*" || muster_.empty()) muster_ = "*";
    }
    Lesen();
  }

  void Lesen() {
    // Ansagen compares this number, so a newly read list is announced even if focus and highlight
    // look the same.
    ++gelesen_;
    liste_.clear();
    std::vector<DateiEintrag> dateien, verzeichnisse;
    std::error_code fehler;
    // The root has nothing above it, so it gets no ".." entry.
    if (dir_.has_parent_path() && dir_ != dir_.root_path()) {
      verzeichnisse.push_back({"..", "..", true});
    }
    for (fs::directory_iterator it(dir_, fehler), ende; !fehler && it != ende;
         it.increment(fehler)) {
      const std::string name = it->path().filename().string();
      // An own error code per entry: one that cannot be examined is left out, whereas an error in
      // fehler would end the loop.
      std::error_code f2;
      // Only what can be opened as a text: no FIFO, device or socket.
      if (it->is_directory(f2)) {
        // Directories are listed whatever the pattern, so one can still move through them; names
        // with a leading dot are left out, as FNM_PERIOD does for files unless the pattern begins
        // with a dot.
        if (name[0] != '.') verzeichnisse.push_back({name, cp437::Anzeigename(name), true});
      } else if (it->is_regular_file(f2) &&
                 fnmatch(muster_.c_str(), name.c_str(), FNM_CASEFOLD | FNM_PERIOD) == 0) {
        dateien.push_back({name, cp437::Anzeigename(name), false});
      }
    }
    auto nach_name = [](const DateiEintrag& a, const DateiEintrag& b) {
      return GrossSchrift(a.anzeige) < GrossSchrift(b.anzeige);
    };
    std::sort(dateien.begin(), dateien.end(), nach_name);
    std::sort(
        verzeichnisse.begin() + (verzeichnisse.empty() || verzeichnisse[0].name != ".." ? 0 : 1),
        verzeichnisse.end(), nach_name);
    liste_ = std::move(dateien);
    liste_.insert(liste_.end(), verzeichnisse.begin(), verzeichnisse.end());
    wahl_ = 0;
    oben_ = 0;
  }

  // The name line offers the pattern, marked, so that typing replaces it.
  void MaskeZeigen() { Anbieten(cp437::Anzeigename(muster_)); }

  void Anbieten(const std::string& text) {
    feld_.text = text.substr(0, static_cast<size_t>(feld_.maxlaenge));
    feld_.anfang = 0;
    FeldMarkieren(feld_, AktuellePalette().auswahl);
  }

  void Zeichnen() {
    const auto& pal = AktuellePalette();
    std::string pfad = cp437::Anzeigename(dir_.string());
    // Three dots and the last 45 characters make 48, the width of the row; shorter paths are
    // padded to it, which wipes a longer one drawn before.
    if (pfad.size() > 48) pfad = "..." + pfad.substr(pfad.size() - 45);
    pfad.resize(48, ' ');
    WinSchreiben(3, 3, pfad);
    for (int i = 0; i < kListenZeilen; ++i) {
      const int n = oben_ + i;
      std::string text;
      if (n < static_cast<int>(liste_.size())) {
        const auto& d = liste_[static_cast<size_t>(n)];
        text = " " + d.anzeige + (d.verzeichnis ? "/" : "");
      }
      text.resize(kListenBreite, ' ');
      const bool hervor = n == wahl_ && !liste_.empty();
      WinSchreiben(3, kListe + i, text,
                   hervor ? (liste_fokus_ ? pal.auswahl : pal.feld) : pal.dialog);
    }
    WinSchreiben(50, kListe, oben_ > 0 ? "\x18" : " ");
    WinSchreiben(50, kListe + kListenZeilen - 1,
                 oben_ + kListenZeilen < static_cast<int>(liste_.size()) ? "\x19" : " ");
    // The cursor shows only while typing goes into the name line.
    if (liste_fokus_) {
      CursorAus();
    } else {
      CursorEin();
    }
    FeldZeigen(feld_);
  }

  // What has the focus, as said: the name line and its text, or the list
  // entry under the highlight.
  std::string Fokusansage() const {
    if (!liste_fokus_) return "name, " + feld_.text;
    if (liste_.empty()) return "liste leer";
    const auto& d = liste_[static_cast<size_t>(wahl_)];
    if (d.name == "..") return cp437::AusUtf8("übergeordneter ordner");
    return d.verzeichnis ? "ordner " + d.anzeige : d.anzeige;
  }

  // The self-voicing mode: the focus whenever it moves, the list is read
  // anew or the highlight moves; the cursor on the highlight in the list.
  void Ansagen() {
    if (!sprachfuehrung::An()) return;
    // angesagt_gelesen_ starts at -1, which no reading gives, so the first pass speaks. A changed
    // wahl_ counts in the list alone, since the name line does not show it.
    const bool neu = liste_fokus_ != angesagt_fokus_ || gelesen_ != angesagt_gelesen_ ||
                     (liste_fokus_ && wahl_ != angesagt_wahl_);
    if (neu) sprachfuehrung::Sage(Fokusansage());
    angesagt_fokus_ = liste_fokus_;
    angesagt_gelesen_ = gelesen_;
    angesagt_wahl_ = wahl_;
    // Runs after Zeichnen, which hides the cursor for the list. With oben_ 5 and wahl_ 12 the
    // window row is 5 + 12 - 5 = 12.
    if (liste_fokus_)
      sprachfuehrung::Fokus(WinBildSpalte(h_, 3), WinBildZeile(h_, kListe + wahl_ - oben_));
  }

  void Bewegen(int neu) {
    if (liste_.empty()) return;
    // Callers may pass any index; it is brought into the list. The list then scrolls just far
    // enough: from oben_ 0, entry 12 gives 12 - 10 + 1 = 3, so entries 3 to 12 show.
    wahl_ = std::clamp(neu, 0, static_cast<int>(liste_.size()) - 1);
    if (wahl_ < oben_) oben_ = wahl_;
    if (wahl_ >= oben_ + kListenZeilen) oben_ = wahl_ - kListenZeilen + 1;
    const auto& d = liste_[static_cast<size_t>(wahl_)];
    // A file's name goes into the name line, marked and ready to be edited; a directory leaves the
    // line as it is.
    if (!d.verzeichnis) Anbieten(d.anzeige);
  }

  int Oeffnen() {
    if (liste_.empty()) return -1;
    // A copy, since Lesen empties liste_ and a reference would point nowhere afterwards.
    const auto d = liste_[static_cast<size_t>(wahl_)];
    if (d.verzeichnis) {
      std::error_code fehler;
      dir_ = fs::weakly_canonical(dir_ / d.name, fehler);
      Lesen();
      MaskeZeigen();
      return -1;
    }
    maske_ = (dir_ / d.name).lexically_normal().string();
    return 1;
  }

  int NameEingegeben() {
    std::string name = feld_.text;
    while (!name.empty() && name.back() == ' ') name.pop_back();
    while (!name.empty() && name.front() == ' ') name.erase(0, 1);
    if (name.empty()) {
      MaskeZeigen();
      return -1;
    }
    // A name as the list shows it stands for that entry, also when its
    // spelling on disk is not UTF-8 or has characters without a form;
    // anything else typed is code page 437. Names shown alike stand for none.
    std::string system = cp437::NachUtf8(name);
    int gleich_gezeigt = 0;
    // If one entry is shown as typed, its own spelling on disk is used. With two shown alike the
    // first match is dropped again below and the typed text converted instead.
    for (const auto& d : liste_) {
      if (d.anzeige == name && ++gleich_gezeigt == 1) system = d.name;
    }
    if (gleich_gezeigt > 1) system = cp437::NachUtf8(name);
    if (HatJoker(system)) {
      // Emptied so that Setze cannot keep the old pattern when the wildcard stands in the
      // directory part alone.
      muster_.clear();
      Setze(system);
      MaskeZeigen();
      return -1;
    }
    fs::path p(system);
    // Made complete first, because GrossKleinEgal searches the parent directory of the path it
    // gets.
    if (p.is_relative()) p = dir_ / p;
    p = GrossKleinEgal(p);
    std::error_code fehler;
    if (fs::is_directory(p, fehler)) {
      dir_ = fs::weakly_canonical(p, fehler);
      Lesen();
      MaskeZeigen();
      return -1;
    }
    if (fs::is_regular_file(p, fehler)) {
      maske_ = p.lexically_normal().string();
      return 1;
    }
    DlgMeldung(" Die Datei " + name + "\r wurde nicht gefunden.", 1);
    return -1;
  }

  // -1: the dialog goes on; else its result.
  int Behandeln(const Ereignis& e) {
    if (IstTaste(e, taste::F1)) {
      hilfe::HlpThema("LADEN");
      return -1;
    }
    if (e.art == evt::LinksGedrueckt) {
      const int zeile = e.zeile - WinBildZeile(h_, kListe);
      const int spalte = e.spalte - WinBildSpalte(h_, 3);
      if (zeile >= 0 && zeile < kListenZeilen && spalte >= 0 && spalte < kListenBreite) {
        const int n = oben_ + zeile;
        if (n >= static_cast<int>(liste_.size())) return -1;
        // Reckoned before the two click fields are overwritten below. The entry number is
        // compared, not the screen row, so a scroll between clicks does not join two different
        // entries.
        const bool doppelt = n == klick_eintrag_ && e.ticks - letzter_klick_ <= kDoppelklickTicks;
        liste_fokus_ = true;
        Bewegen(n);
        letzter_klick_ = e.ticks;
        klick_eintrag_ = n;
        return doppelt ? Oeffnen() : -1;
      }
      if (e.zeile == feld_.zeile && e.spalte >= feld_.spalte &&
          e.spalte < feld_.spalte + feld_.breite) {
        liste_fokus_ = false;
        DlgEingabezeile(feld_, e);
      }
      return -1;
    }
    if (e.art != evt::Taste) return -1;
    if (!liste_fokus_) {
      // Caught before the field sees it; this first Down goes to the entry already highlighted and
      // does not move on.
      if (e.taste == taste::Runter) {
        liste_fokus_ = true;
        return -1;
      }
      switch (DlgEingabezeile(feld_, e)) {
        case FeldAktion::Enter:
          return NameEingegeben();
        case FeldAktion::Esc:
          return 0;
        case FeldAktion::Tab:
        case FeldAktion::UmschaltTab:
          liste_fokus_ = true;
          return -1;
        default:
          return -1;
      }
    }
    switch (e.taste) {
      case taste::Esc:
        return 0;
      case taste::Tab:
      case taste::UmschaltTab:
        liste_fokus_ = false;
        return -1;
      case taste::Enter:
        return Oeffnen();
      case taste::Hoch:
        // Up from the top goes back to the name line.
        if (wahl_ == 0) {
          liste_fokus_ = false;
        } else {
          Bewegen(wahl_ - 1);
        }
        return -1;
      case taste::Runter:
        Bewegen(wahl_ + 1);
        return -1;
      case taste::BildHoch:
        Bewegen(wahl_ - kListenZeilen);
        return -1;
      case taste::BildRunter:
        Bewegen(wahl_ + kListenZeilen);
        return -1;
      case taste::Pos1:
        Bewegen(0);
        return -1;
      case taste::Ende:
        Bewegen(static_cast<int>(liste_.size()) - 1);
        return -1;
      default:
        break;
    }
    // A letter jumps to the next entry that begins with it.
    if (e.taste > taste::Leer && e.taste < taste::Erw && !liste_.empty()) {
      const char c = GrossSchrift(std::string(1, static_cast<char>(e.taste)))[0];
      const int n = static_cast<int>(liste_.size());
      // Starts one behind the highlight and wraps round: with 3 entries and the highlight on 2 the
      // order is 0, 1, 2. Pressing the letter again thus walks through the entries beginning with
      // it; the highlighted one is tried last.
      for (int i = 1; i <= n; ++i) {
        const int k = (wahl_ + i) % n;
        if (GrossSchrift(liste_[static_cast<size_t>(k)].anzeige.substr(0, 1))[0] == c) {
          Bewegen(k);
          break;
        }
      }
    }
    return -1;
  }

  std::string& maske_;
  WinHandle h_ = kKeinFenster;
  fs::path dir_;
  std::string muster_;  // as the file system spells it
  std::vector<DateiEintrag> liste_;
  int wahl_ = 0, oben_ = 0;
  bool liste_fokus_ = false;  // typing goes into the name line first
  int gelesen_ = 0;           // how often the list was read
  int angesagt_gelesen_ = -1, angesagt_wahl_ = -1;
  bool angesagt_fokus_ = true;  // so that the name line is said first
  uint32_t letzter_klick_ = 0;
  int klick_eintrag_ = -1;  // the entry clicked last, for double clicks
  Eingabezeile feld_;
};

}  // namespace

int DlgDateiLaden(std::string& maske) {
  LadeDialog d(maske);
  return d.Laufen();
}

// --- Save as ----------------------------------------------------------------

bool DateinameGueltig(std::string_view name) {
  if (name.empty()) return false;
  for (char c : name) {
    const auto b = static_cast<uint8_t>(c);
    if (b < 32 || c == '*' || c == '?' || c == '<' || c == '>' || c == '|' || c == '"')
      return false;
  }
  if (name.back() == '/') return false;
  const fs::path p{std::string(name)};
  const std::string letzter = p.filename().string();
  if (letzter == "." || letzter == "..") return false;
  std::error_code fehler;
  if (fs::is_directory(p, fehler)) return false;
  // A bare name has no parent part and passes; with one, the directory must exist already, for
  // none is created here.
  if (p.has_parent_path() && !fs::is_directory(p.parent_path(), fehler)) return false;
  return true;
}

int DlgSpeichernUnter(std::string& name, int maxlaenge) {
  DlgFenster f(13, 9, 54, 7);
  if (!f) return 2;
  const CursorWaehrend cursor;
  const WinHandle h = f.h();
  DlgRahmen(h, "Speichern unter");
  WinSchreiben(3, 2, "Dateiname:");
  Eingabezeile feld;
  const std::string angeboten = cp437::Anzeigename(name);
  FeldEinrichten(feld, WinBildSpalte(h, 14), WinBildZeile(h, 2), 36, std::clamp(maxlaenge, 1, 255),
                 angeboten, AktuellePalette().feld);
  FeldMarkieren(feld, AktuellePalette().auswahl);
  const sprachfuehrung::Ort ort([&feld] { return "schpeichern unter, dateiname, " + feld.text; });
  sprachfuehrung::Sage("schpeichern unter. dateiname, " + feld.text);
  for (;;) {
    const Ereignis e = NaechstesEreignis(h);
    if (IstTaste(e, taste::F1)) {
      hilfe::HlpThema("SPEICHERN");
      FeldZeigen(feld);
      continue;
    }
    const FeldAktion a = DlgEingabezeile(feld, e);
    if (a == FeldAktion::Esc) return 0;
    if (a != FeldAktion::Enter) continue;
    std::string neu = feld.text;
    while (!neu.empty() && neu.back() == ' ') neu.pop_back();
    while (!neu.empty() && neu.front() == ' ') neu.erase(0, 1);
    // A name typed is code page 437, which the file system knows in UTF-8;
    // the name offered and kept stays the file's own, byte for byte.
    const std::string systemname = neu == angeboten ? name : cp437::NachUtf8(neu);
    if (!DateinameGueltig(systemname)) {
      DlgMeldung("Der eingegebene Dateiname ist ung\x81ltig!", 1);
      FeldZeigen(feld);
      continue;
    }
    std::error_code fehler;
    if (fs::exists(fs::path(systemname), fehler)) {
      // The literal is split after \x81 because the b that follows is a hex digit and would become
      // part of the escape.
      const int r = DlgJaNein(" Die Datei " + cp437::Anzeigename(systemname) +
                              "\r ist schon vorhanden. Soll sie\r \x81"
                              "berschrieben werden?");
      // Covers the 2 of a box that could not open as well, so without a clear yes nothing is
      // overwritten.
      if (r != 1) {
        FeldZeigen(feld);
        continue;
      }
    }
    name = systemname;
    return 1;
  }
}

// --- Palette ----------------------------------------------------------------

namespace {

// Draws a small model of the menu screen in the colours of p, straight at screen positions. Later
// writes lie on earlier ones: first the fill, then the word, then the hot letter's cell, so the
// order within a row counts.
void ZeigeVorschau(WinHandle h, const Palette& p) {
  const int x = WinBildSpalte(h, 18), y = WinBildZeile(h, 2);
  BldFuellen(x, y, 20, ' ', p.leiste);
  BldText(x + 1, y, " Datei  Edit", p.leiste);
  BldFuellen(x + 1, y, 7, ' ', p.hervor);
  BldText(x + 2, y, "Datei", p.hervor);
  bild::SetzeZelle(x + 2, y, 'D', p.hotkey_hervor);
  bild::SetzeZelle(x + 9, y, 'E', p.hotkey);
  bild::Rahmen(x + 1, y + 1, 12, 4, false, p.leiste);
  BldFuellen(x + 2, y + 2, 10, ' ', p.hervor);
  BldText(x + 3, y + 2, "Neu", p.hervor);
  bild::SetzeZelle(x + 3, y + 2, 'N', p.hotkey_hervor);
  BldFuellen(x + 2, y + 3, 10, ' ', p.leiste);
  BldText(x + 3, y + 3, "Laden", p.leiste);
  bild::SetzeZelle(x + 3, y + 3, 'L', p.hotkey);
  BldAttribut(x + 13, y + 2, 2, p.schatten);
  BldAttribut(x + 13, y + 3, 2, p.schatten);
  BldAttribut(x + 3, y + 5, 12, p.schatten);
  BldFuellen(x, y + 6, 20, ' ', p.status);
  BldText(x + 1, y + 6, "Statuszeile", p.status);
}

}  // namespace

int DlgFarbpalette(int& palette) {
  DlgFenster f(20, 6, 42, 13);
  if (!f) return 2;
  const WinHandle h = f.h();
  DlgRahmen(h, "Farbpalette");
  const bool mono = bild::Bild().monochrom;
  std::vector<int> wahl;
  // wahl turns a row into a palette number. On a monochrome screen the list begins at
  // kMonoPalette, so row and number may differ there.
  for (int i = mono ? kMonoPalette : 0; i < kPaletten; ++i) wahl.push_back(i);
  int sel = 0;
  for (size_t i = 0; i < wahl.size(); ++i) {
    if (wahl[i] == palette) sel = static_cast<int>(i);
  }
  uint32_t letzter_klick = 0;
  int klick_eintrag = -1;
  const int n = static_cast<int>(wahl.size());
  const sprachfuehrung::Fokusstand fokus;
  auto name_von = [&](int i) { return std::string(PaletteNr(wahl[static_cast<size_t>(i)]).name); };
  const sprachfuehrung::Ort ort([&] { return "farb palette, " + name_von(sel); });
  sprachfuehrung::Sage("farb palette");
  int angesagt = -1;
  for (;;) {
    const auto& pal = AktuellePalette();
    for (int i = 0; i < n; ++i) {
      std::string name(PaletteNr(wahl[static_cast<size_t>(i)]).name);
      name = " " + name;
      name.resize(12, ' ');
      WinSchreiben(3, 2 + i, name, i == sel ? pal.auswahl : pal.dialog);
    }
    ZeigeVorschau(h, PaletteNr(wahl[static_cast<size_t>(sel)]));
    if (sel != angesagt) sprachfuehrung::Sage(name_von(sel));
    angesagt = sel;
    sprachfuehrung::Fokus(WinBildSpalte(h, 3), WinBildZeile(h, 2 + sel));
    const Ereignis e = NaechstesEreignis(h);
    if (e.art == evt::LinksGedrueckt) {
      const int i = e.zeile - WinBildZeile(h, 2);
      const int s = e.spalte - WinBildSpalte(h, 3);
      if (i >= 0 && i < n && s >= 0 && s < 12) {
        const bool doppelt = i == klick_eintrag && e.ticks - letzter_klick <= kDoppelklickTicks;
        sel = i;
        letzter_klick = e.ticks;
        klick_eintrag = i;
        if (doppelt) {
          palette = wahl[static_cast<size_t>(sel)];
          return 1;
        }
      }
      continue;
    }
    if (e.art != evt::Taste) continue;
    switch (e.taste) {
      case taste::Hoch:
        // Adding n - 1 instead of taking 1 off keeps the value from going negative; from row 0 it
        // leads to the last.
        sel = (sel + n - 1) % n;
        break;
      case taste::Runter:
        sel = (sel + 1) % n;
        break;
      case taste::Enter:
        palette = wahl[static_cast<size_t>(sel)];
        return 1;
      case taste::Esc:
        return 0;
      case taste::F1:
        hilfe::HlpThema("FARBPALETTE");
        break;
      default:
        break;
    }
  }
}

// --- Mouse speed ------------------------------------------------------------

int DlgMaussteuerung() {
  DlgFenster f(20, 8, 42, 9);
  if (!f) return 2;
  const WinHandle h = f.h();
  DlgRahmen(h, "Maussteuerung");
  // Rounded down to a step of 5 and held in the range of the track: 52 becomes 50, 3 becomes 0 and
  // then 5.
  int wert = std::clamp<int>(Toolbox().kfg.maustempo / 5 * 5, 5, 95);
  constexpr int kSpur = 11;  // window column of the track
  const sprachfuehrung::Fokusstand fokus;
  const sprachfuehrung::Ort ort(
      [&] { return "maus schteuerung, geschwindigkeit " + std::to_string(wert); });
  sprachfuehrung::Sage("maus schteuerung");
  int angesagt = -1;
  for (;;) {
    const auto& pal = AktuellePalette();
    WinSchreiben(3, 2, "Mausgeschwindigkeit: " + std::to_string(wert) + " ");
    WinSchreiben(3, 4, "langsam");
    for (int i = 0; i < 19; ++i) {
      WinSchreiben(kSpur + i, 4, (i + 1) * 5 == wert ? "\xDB" : "\xB0", pal.feld);
    }
    WinSchreiben(kSpur + 20, 4, "schnell");
    if (wert != angesagt) sprachfuehrung::Sage("geschwindigkeit " + std::to_string(wert));
    angesagt = wert;
    // The filled block's column: 50 gives 11 + 10 - 1 = 20, the same cell that index 9 has in the
    // loop above.
    sprachfuehrung::Fokus(WinBildSpalte(h, kSpur + wert / 5 - 1), WinBildZeile(h, 4));
    const Ereignis e = NaechstesEreignis(h);
    if (e.art == evt::LinksGedrueckt && e.zeile == WinBildZeile(h, 4)) {
      const int i = e.spalte - WinBildSpalte(h, kSpur);
      if (i >= 0 && i < 19) wert = (i + 1) * 5;
      continue;
    }
    if (e.art != evt::Taste) continue;
    switch (e.taste) {
      case taste::Links:
      case '-':
        wert = std::max(5, wert - 5);
        break;
      case taste::Rechts:
      case '+':
        wert = std::min(95, wert + 5);
        break;
      case taste::Enter:
        Toolbox().kfg.maustempo = static_cast<uint16_t>(wert);
        return 1;
      case taste::Esc:
        return 0;
      case taste::F1:
        hilfe::HlpThema("MAUSTEMPO");
        break;
      default:
        break;
    }
  }
}

// --- Warning tone -----------------------------------------------------------

int DlgWarnton() {
  DlgFenster f(18, 7, 46, 11);
  if (!f) return 2;
  const WinHandle h = f.h();
  DlgRahmen(h, "Warnton");
  // All changes go into this copy, which replaces the settings on Enter; Esc simply lets it go.
  auto k = Toolbox().kfg;
  int zeile = 0;
  const sprachfuehrung::Fokusstand fokus;
  auto Wert = [&] {
    const std::string namen[3] = {"frequentz ", "dauer ", "warn ton "};
    const std::string werte[3] = {std::to_string(k.ton_hz) + " herz",
                                  std::to_string(k.ton_ms) + " milli sekunden",
                                  k.ton_an ? "ein" : "aus"};
    return namen[zeile] + werte[zeile];
  };
  const sprachfuehrung::Ort ort([&] { return "warn ton, " + Wert(); });
  sprachfuehrung::Sage("warn ton");
  std::string angesagt;
  for (;;) {
    const auto& pal = AktuellePalette();
    const std::string werte[3] = {std::to_string(k.ton_hz), std::to_string(k.ton_ms),
                                  k.ton_an ? "ein" : "aus"};
    const char* namen[3] = {"Frequenz (Hz) : ", "Dauer (ms)    : ", "Warnton       : "};
    for (int i = 0; i < 3; ++i) {
      WinSchreiben(3, 2 + i, namen[i]);
      std::string w = " " + werte[i];
      w.resize(7, ' ');
      WinSchreiben(19, 2 + i, w, i == zeile ? pal.auswahl : pal.feld);
    }
    WinSchreiben(3, 6, "T=Testton  \x18\x19=Auswahl  \x1B\x1A=\x8Endern");
    if (Wert() != angesagt) sprachfuehrung::Sage(Wert());
    angesagt = Wert();
    sprachfuehrung::Fokus(WinBildSpalte(h, 19), WinBildZeile(h, 2 + zeile));
    const Ereignis e = NaechstesEreignis(h);
    if (e.art == evt::LinksGedrueckt) {
      const int i = e.zeile - WinBildZeile(h, 2);
      if (i >= 0 && i < 3) zeile = i;
      // "T=Testton" fills window columns 3 to 11, so a click there acts as the key T.
      if (e.zeile == WinBildZeile(h, 6) && e.spalte >= WinBildSpalte(h, 3) &&
          e.spalte < WinBildSpalte(h, 12)) {
        // Calls the tone directly with the values being edited, so the test sounds even when the
        // tone is set to off.
        pc::Warnton(k.ton_hz, k.ton_ms);
      }
      continue;
    }
    if (e.art != evt::Taste) continue;
    const int richtung = e.taste == taste::Rechts || e.taste == '+'  ? 1
                         : e.taste == taste::Links || e.taste == '-' ? -1
                                                                     : 0;
    // Both directions and the space bar flip the last row. On the other two the space bar has
    // direction 0 and adds nothing; the keys step from 1000 to 1100 Hz or from 200 to 250 ms and
    // stop at the limits.
    if (richtung != 0 || e.taste == taste::Leer) {
      if (zeile == 0)
        k.ton_hz = static_cast<uint16_t>(std::clamp(k.ton_hz + 100 * richtung, 100, 5000));
      if (zeile == 1)
        k.ton_ms = static_cast<uint16_t>(std::clamp(k.ton_ms + 50 * richtung, 50, 2000));
      if (zeile == 2) k.ton_an = !k.ton_an;
      continue;
    }
    switch (e.taste) {
      case taste::Hoch:
        zeile = (zeile + 2) % 3;
        break;
      case taste::Runter:
        zeile = (zeile + 1) % 3;
        break;
      case 't':
      case 'T':
        pc::Warnton(k.ton_hz, k.ton_ms);
        break;
      case taste::Enter:
        Toolbox().kfg = k;
        return 1;
      case taste::Esc:
        return 0;
      case taste::F1:
        hilfe::HlpThema("WARNTON");
        break;
      default:
        break;
    }
  }
}

int DlgDosShell(uint8_t attribut) {
  {
    // The inner block removes this window before the screen is saved below; otherwise it would be
    // in the picture that comes back.
    DlgFenster f(17, 9, 46, 7);
    if (!f) return 2;
    const WinHandle h = f.h();
    DlgRahmen(h, "Betriebssystem");
    WinSchreiben(2, 1, "Der Befehlsinterpreter wird gestartet.");
    WinSchreiben(2, 2,
                 "Mit EXIT kehren Sie zum Programm zur\x81"
                 "ck.");
    const sprachfuehrung::Fokusstand fokus;
    const std::string ansage = cp437::AusUtf8(
        "betriebs süstem. der befehls interpreter wird geschtartet. mit exit kehren sie tsum "
        "programm tsurück. weiter mit eingabe, abbruch mit eskeip.");
    const sprachfuehrung::Ort ort([&] { return ansage; });
    sprachfuehrung::Sage(ansage);
    sprachfuehrung::Fokus(WinBildSpalte(h, 3), WinBildZeile(h, WinHoehe(h)));
    for (;;) {
      const Ereignis e = NaechstesEreignis(h);
      if (IstTaste(e, taste::Enter)) break;
      if (IstTaste(e, taste::Esc)) return 0;
      if (IstTaste(e, taste::F1)) hilfe::HlpThema("DOSSHELL");
    }
  }
  // The pointer is a cell of the screen and must be off before BildSichern, or the saved picture
  // would hold it as if it were text.
  intern::ZeigerVerbergen();
  const bild::Bildstand vorher = bild::BildSichern();
  bild::Flaeche(1, 1, bild::kSpalten, bild::kZeilen, ' ', attribut);
  bild::GeheZu(1, 1);
  bild::SetzeCursorForm(bild::CursorForm::Unterstrich);
  // There may be no active frontend, so both calls are guarded. It steps aside for the interpreter
  // and comes back before the screen is restored.
  auto* fe = bild::AktivesFrontend();
  if (fe) fe->Verlassen();
  std::string grund;
  const bool gut = dos::StarteBefehlsinterpreter(&grund);
  if (fe) fe->Zurueckkehren();
  bild::BildZurueck(vorher);
  intern::ZeigerZeigen();
  if (!gut) {
    DlgMeldung(" Der Befehlsinterpreter konnte nicht gestartet werden:\r " + cp437::AusUtf8(grund),
               1);
  }
  return gut ? 1 : 2;
}

}  // namespace toolbox
