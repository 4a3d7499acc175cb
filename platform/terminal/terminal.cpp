#include "platform/terminal/terminal.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <langinfo.h>
#include <ncurses.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include "platform/screen/bildschirm.h"
#include "platform/terminal/tastenleser.h"
#include "platform/terminal/terminalfarben.h"
#include "platform/terminal/terminalschutz.h"
#include "platform/terminal/zeilenwahl.h"

namespace bild {
namespace {

// Button presses, releases and every move (1003; 1002 and 1000 for
// terminals that stop short of it), reported in SGR form (1006).
constexpr std::string_view kMausAn = "\x1b[?1000h\x1b[?1002h\x1b[?1003h\x1b[?1006h";
constexpr std::string_view kMausAus = "\x1b[?1006l\x1b[?1003l\x1b[?1002l\x1b[?1000l";

volatile sig_atomic_t groesse_geaendert = 0;
void BeiGroessenAenderung(int) { groesse_geaendert = 1; }

void SchreibeRoh(std::string_view bytes) {
  fflush(stdout);
  size_t geschrieben = 0;
  while (geschrieben < bytes.size()) {
    const ssize_t n = write(STDOUT_FILENO, bytes.data() + geschrieben, bytes.size() - geschrieben);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    geschrieben += static_cast<size_t>(n);
  }
}

// A terminfo string capability, or empty when the terminal has none.
std::string Faehigkeit(const char* name) {
  const char* s = tigetstr(name);
  if (s == nullptr || s == reinterpret_cast<const char*>(-1)) return {};
  return s;
}

// Why the terminal TERM names cannot show the full screen, or empty when it
// can. Asked before curses starts on it: a start that fails leaves memory of
// the curses library behind.
std::string TerminalUnbrauchbar() {
  const char* typ = std::getenv("TERM");
  if (typ == nullptr || *typ == '\0')
    return "TERM ist nicht gesetzt, der Terminaltyp ist also nicht bekannt";
  const std::string name = std::string("der Terminaltyp \"") + typ + "\" (TERM)";
  int fehler = 0;
  if (setupterm(typ, STDOUT_FILENO, &fehler) != OK) {
    if (fehler == 0) return name + " steht nicht in der Terminal-Datenbank";
    if (fehler == 1) return name + " ist ein Druckterminal und kann kein Vollbild zeigen";
    return "die Terminal-Datenbank (terminfo) ist nicht zu finden";
  }
  // A terminal that cannot place the cursor (TERM=dumb) would show the
  // screen as a stream of characters.
  const bool platziert = !Faehigkeit("cup").empty();
  del_curterm(cur_term);
  if (!platziert) return name + " kann den Cursor nicht setzen und so kein Vollbild zeigen";
  return {};
}

class Terminal : public Frontend {
 public:
  bool Oeffnen(std::string* grund);
  void Schliessen();
  bool Pumpe(int warte_ms) override;
  void Verlassen() override;
  void Zurueckkehren() override;

 private:
  void GroesseNeu();
  void Zeichnen();
  void ZeichneZelle(int zeile, int spalte, Zelle z);
  void ZeigeHinweis(int zeilen, int spalten);
  void ZeigeCursor();
  short Farbpaar(int vorne, int hinten);
  std::string Rueckweg() const;

  bool offen_ = false;
  bool verlassen_ = false;
  SCREEN* screen_ = nullptr;
  termios modi_vorher_{};
  int farben_ = 0;
  std::vector<short> paare_;  // (vorne * farben + hinten) -> pair number, 0 = not yet made
  short naechstes_paar_ = 1;
  std::string cursor_form_;    // terminfo Ss (DECSCUSR) or empty
  std::string cursor_normal_;  // terminfo Se
  std::array<Zelle, kSpalten * kZeilen> gezeigt_{};
  bool alles_neu_ = true;
  bool zu_klein_ = false;
  int weggelassen_ = 0;  // screen row not shown on a 24-row terminal, 0 = none
  int hinweis_zeilen_ = 0, hinweis_spalten_ = 0;
  bool form_bekannt_ = false;
  CursorForm form_gezeigt_ = CursorForm::Unterstrich;
  bool mono_gezeigt_ = false;
  int glocken_ = 0;
  tasten::TastenLeser leser_;
};

Terminal terminal;

void AmEnde() { terminal.Schliessen(); }

std::string Terminal::Rueckweg() const {
  std::string r(kMausAus);
  if (!cursor_form_.empty()) r += cursor_normal_.empty() ? "\x1b[0 q" : cursor_normal_;
  return r;
}

bool Terminal::Oeffnen(std::string* grund) {
  if (offen_) return true;
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    if (grund) *grund = "das Vollbildprogramm braucht ein Terminal";
    return false;
  }
  // Only the character type: the rest of the program keeps the C locale's
  // numbers and messages. The glyphs go out as UTF-8; a terminal set up for
  // another character set could not show most of code page 437 anyway.
  std::setlocale(LC_CTYPE, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
  if (tcgetattr(STDIN_FILENO, &modi_vorher_) != 0) {
    if (grund) *grund = "das Vollbildprogramm braucht ein Terminal";
    return false;
  }
  if (std::string warum = TerminalUnbrauchbar(); !warum.empty()) {
    if (grund) *grund = std::move(warum);
    return false;
  }
  screen_ = newterm(nullptr, stdout, stdin);
  if (screen_ == nullptr) {
    if (grund) *grund = "curses startet auf diesem Terminal nicht";
    return false;
  }
  raw();
  noecho();
  nonl();
  meta(stdscr, TRUE);
  keypad(stdscr, FALSE);  // the key decoder reads the escape sequences itself
  intrflush(stdscr, FALSE);
  typeahead(-1);  // input is read from fd 0 directly; curses must not wait for it
  if (has_colors()) {
    start_color();
    farben_ = COLORS >= 16 ? 16 : (COLORS >= 8 ? 8 : 0);
  }
  paare_.assign(static_cast<size_t>(farben_ * farben_), 0);
  naechstes_paar_ = 1;
  const char* mono = std::getenv("TALVOREX_MONO");
  if ((mono != nullptr && std::strcmp(mono, "1") == 0) || farben_ < 8) Bild().monochrom = true;
  cursor_form_ = Faehigkeit("Ss");
  cursor_normal_ = Faehigkeit("Se");

  struct sigaction neu {};
  neu.sa_handler = BeiGroessenAenderung;
  sigemptyset(&neu.sa_mask);
  sigaction(SIGWINCH, &neu, nullptr);

  offen_ = true;
  verlassen_ = false;
  alles_neu_ = true;
  weggelassen_ = 0;
  form_bekannt_ = false;
  glocken_ = Bild().glocken;
  leser_ = {};
  leser_.fd = STDIN_FILENO;
  // On a signal: mouse off, cursor shape and visibility, normal screen.
  tasten::TerminalSchuetzen(
      STDIN_FILENO, modi_vorher_, STDOUT_FILENO,
      Rueckweg() + Faehigkeit("sgr0") + Faehigkeit("cnorm") + Faehigkeit("rmcup"), AmEnde);
  SchreibeRoh(kMausAn);
  return true;
}

void Terminal::Schliessen() {
  if (!offen_) return;
  offen_ = false;
  if (!verlassen_) {
    curs_set(1);
    endwin();
    SchreibeRoh(Rueckweg());
  }
  delscreen(screen_);
  screen_ = nullptr;
  tcsetattr(STDIN_FILENO, TCSANOW, &modi_vorher_);
  tasten::TerminalSchutzAufheben();
  signal(SIGWINCH, SIG_DFL);
  if (AktivesFrontend() == this) SetzeFrontend(nullptr);
}

void Terminal::Verlassen() {
  if (!offen_ || verlassen_) return;
  def_prog_mode();
  curs_set(1);
  endwin();
  SchreibeRoh(Rueckweg());
  verlassen_ = true;
}

void Terminal::Zurueckkehren() {
  if (!offen_ || !verlassen_) return;
  verlassen_ = false;
  reset_prog_mode();
  SchreibeRoh(kMausAn);
  groesse_geaendert = 1;  // the child may have left the terminal another size
  form_bekannt_ = false;
  clearok(curscr, TRUE);
  alles_neu_ = true;
  Zeichnen();
}

void Terminal::GroesseNeu() {
  groesse_geaendert = 0;
  winsize ws{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0)
    resizeterm(ws.ws_row, ws.ws_col);
  erase();
  clearok(curscr, TRUE);
  alles_neu_ = true;
  zu_klein_ = false;
}

short Terminal::Farbpaar(int vorne, int hinten) {
  if (farben_ == 0) return 0;
  short& paar = paare_[static_cast<size_t>(vorne * farben_ + hinten)];
  if (paar == 0 && naechstes_paar_ < COLOR_PAIRS) {
    // Pairs are made when a combination is first drawn and never reused for
    // another, so cells already on the screen keep their colours.
    if (init_pair(naechstes_paar_, static_cast<short>(vorne), static_cast<short>(hinten)) == OK)
      paar = naechstes_paar_++;
  }
  return paar;
}

void Terminal::ZeichneZelle(int zeile, int spalte, Zelle z) {
  const TerminalDarstellung d = Darstellung(z.attribut, farben_, mono_gezeigt_);
  attr_t a = A_NORMAL;
  if (d.fett) a |= A_BOLD;
  if (d.unterstrichen) a |= A_UNDERLINE;
  if (d.invers) a |= A_REVERSE;
  const short paar = d.vordergrund >= 0 ? Farbpaar(d.vordergrund, d.hintergrund) : 0;
  wchar_t text[2] = {d.unsichtbar ? L' ' : static_cast<wchar_t>(Glyphe(z.zeichen)), 0};
  cchar_t zelle;
  setcchar(&zelle, text, a, paar, nullptr);
  mvadd_wch(zeile, spalte, &zelle);
}

void Terminal::ZeigeHinweis(int zeilen, int spalten) {
  if (zu_klein_ && zeilen == hinweis_zeilen_ && spalten == hinweis_spalten_) return;
  zu_klein_ = true;
  // What is typed meanwhile waits until the screen can be seen again.
  leser_.zurueckhalten = true;
  hinweis_zeilen_ = zeilen;
  hinweis_spalten_ = spalten;
  erase();
  attrset(A_NORMAL);
  char jetzt[64];
  std::snprintf(jetzt, sizeof jetzt, "(jetzt %d x %d)", spalten, zeilen);
  const char* zeilen_text[] = {"Das Fenster ist zu klein.", "Talvorex braucht 80 x 24 Zeichen",
                               jetzt};
  for (int i = 0; i < 3; ++i) {
    const int laenge = static_cast<int>(std::strlen(zeilen_text[i]));
    mvaddnstr(std::max(0, zeilen / 2 - 1 + i), std::max(0, (spalten - laenge) / 2), zeilen_text[i],
              spalten);
  }
  curs_set(0);
  form_bekannt_ = false;
  refresh();
}

void Terminal::ZeigeCursor() {
  const Bildschirm& b = Bild();
  move(TerminalZeile(b.cursor_zeile, weggelassen_) - 1, b.cursor_spalte - 1);
  if (form_bekannt_ && form_gezeigt_ == b.form) return;
  form_bekannt_ = true;
  form_gezeigt_ = b.form;
  switch (b.form) {
    case CursorForm::Aus:
      curs_set(0);
      break;
    case CursorForm::Unterstrich:
      curs_set(1);
      if (!cursor_form_.empty()) putp(tiparm(cursor_form_.c_str(), 3));
      break;
    case CursorForm::Block:
      // "Very visible" alone does not show a cursor hidden before in every
      // terminal (screen's and tmux's cvvis only change its blinking).
      curs_set(1);
      curs_set(2);
      if (!cursor_form_.empty()) putp(tiparm(cursor_form_.c_str(), 1));
      break;
  }
}

void Terminal::Zeichnen() {
  if (!offen_ || verlassen_) return;
  const int glocken = Bild().glocken;
  if (glocken < glocken_) glocken_ = glocken;
  for (; glocken_ < glocken; ++glocken_) beep();
  if (groesse_geaendert) GroesseNeu();
  int zeilen, spalten;
  getmaxyx(stdscr, zeilen, spalten);
  if (zeilen < kZeilen - 1 || spalten < kSpalten) {
    ZeigeHinweis(zeilen, spalten);
    return;
  }
  if (zu_klein_) {
    zu_klein_ = false;
    erase();
    alles_neu_ = true;
  }
  leser_.zurueckhalten = false;
  const int weg = zeilen < kZeilen ? WeggelasseneZeile(Bild()) : 0;
  if (weg != weggelassen_) {
    weggelassen_ = weg;
    leser_.ausgelassene_zeile = weg;
    alles_neu_ = true;
  }
  if (mono_gezeigt_ != Bild().monochrom) {
    mono_gezeigt_ = Bild().monochrom;
    alles_neu_ = true;
  }
  const auto& zellen = Bild().zellen;
  for (int i = 0; i < kSpalten * kZeilen; ++i) {
    const int zeile = i / kSpalten + 1;
    // The row left out is not drawn; once another row is left out, every
    // row is drawn anew in its new place.
    if (zeile == weg || (!alles_neu_ && zellen[i] == gezeigt_[i])) continue;
    ZeichneZelle(TerminalZeile(zeile, weg) - 1, i % kSpalten, zellen[i]);
    gezeigt_[i] = zellen[i];
  }
  alles_neu_ = false;
  ZeigeCursor();
  refresh();
}

bool Terminal::Pumpe(int warte_ms) {
  if (!offen_) return false;
  if (verlassen_) return true;
  Zeichnen();
  return tasten::LiesTerminal(leser_, warte_ms, [] {
    if (groesse_geaendert) terminal.Zeichnen();
  });
}

}  // namespace

Frontend* TerminalOeffnen(std::string* grund) {
  return terminal.Oeffnen(grund) ? &terminal : nullptr;
}

void TerminalSchliessen() { terminal.Schliessen(); }

}  // namespace bild
