#include "platform/terminal/terminalschutz.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

#include <signal.h>
#include <unistd.h>

namespace tasten {
namespace {

constexpr std::array<int, 3> kEndeSignale = {SIGTERM, SIGHUP, SIGINT};
constexpr std::array<int, 6> kAbsturzSignale = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGQUIT};
// A write into a pipe whose reader has gone (--wav - | aplay, --trace - | head)
// ends the program as that signal does, quietly, but with the terminal put
// back first, as after a crash signal. Inherited as ignored it stays so (the
// write then fails with EPIPE).
constexpr int kRohrSignal = SIGPIPE;

// Read by the signal handler: fixed storage, no allocation.
struct Schutz {
  volatile sig_atomic_t aktiv = 0;
  int fd = -1;
  int fd_aus = -1;
  termios modi{};
  char rueckweg[512] = {};
  size_t laenge = 0;
  void (*beim_ende)() = nullptr;
  bool handler_gesetzt = false;
  bool atexit_gesetzt = false;
  Notfall notfall = nullptr;
  volatile sig_atomic_t signal_wartet = 0;  // SIGTERM or SIGHUP noted for the next wait
  struct sigaction vorher[NSIG] = {};
};
Schutz schutz;

void Zuruecksetzen() {
  if (!schutz.aktiv) return;
  schutz.aktiv = 0;
  size_t geschrieben = 0;
  while (geschrieben < schutz.laenge) {
    const ssize_t n =
        write(schutz.fd_aus, schutz.rueckweg + geschrieben, schutz.laenge - geschrieben);
    if (n <= 0) break;
    geschrieben += static_cast<size_t>(n);
  }
  // From the background, changing the modes would stop the program (SIGTTOU)
  // unless that signal is blocked.
  sigset_t ttou, vorher;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  sigprocmask(SIG_BLOCK, &ttou, &vorher);
  tcsetattr(schutz.fd, TCSANOW, &schutz.modi);
  sigprocmask(SIG_SETMASK, &vorher, nullptr);
}

void BeimSignal(int signal, siginfo_t* info, void* /*kontext*/) {
  // Unsaved work is kept outside the handler, at the program's next wait
  // for a key, where its state is whole.
  if ((signal == SIGTERM || signal == SIGHUP) && schutz.notfall != nullptr &&
      schutz.signal_wartet == 0) {
    schutz.signal_wartet = signal;
    alarm(kNotfallSekunden);
    return;
  }
  Zuruecksetzen();
  if (signal == SIGALRM) _exit(128 + schutz.signal_wartet);
  if (std::find(kEndeSignale.begin(), kEndeSignale.end(), signal) != kEndeSignale.end())
    _exit(128 + signal);
  // The earlier action (the default, or a sanitizer's report) takes the
  // signal: a fault happens again when this handler returns; a signal sent
  // by kill or abort is sent once more, delivered when the handler returns.
  sigaction(signal, &schutz.vorher[signal], nullptr);
  if (info == nullptr || info->si_code <= 0) raise(signal);
}

void BeimExit() {
  if (!schutz.aktiv) return;
  if (schutz.beim_ende != nullptr) {
    schutz.beim_ende();
  }
  Zuruecksetzen();
}

void HandlerSetzen() {
  if (schutz.handler_gesetzt) return;
  schutz.handler_gesetzt = true;
  struct sigaction neu {};
  neu.sa_sigaction = BeimSignal;
  neu.sa_flags = SA_SIGINFO;
  sigemptyset(&neu.sa_mask);
  for (int s : kEndeSignale) {
    sigaction(s, nullptr, &schutz.vorher[s]);
    if (schutz.vorher[s].sa_handler == SIG_IGN) continue;  // nohup and the like stay in force
    sigaction(s, &neu, nullptr);
  }
  for (int s : kAbsturzSignale) sigaction(s, &neu, &schutz.vorher[s]);
  sigaction(kRohrSignal, nullptr, &schutz.vorher[kRohrSignal]);
  if (schutz.vorher[kRohrSignal].sa_handler != SIG_IGN) sigaction(kRohrSignal, &neu, nullptr);
  sigaction(SIGALRM, &neu, &schutz.vorher[SIGALRM]);
}

void HandlerEntfernen() {
  if (!schutz.handler_gesetzt) return;
  schutz.handler_gesetzt = false;
  for (int s : kEndeSignale) sigaction(s, &schutz.vorher[s], nullptr);
  for (int s : kAbsturzSignale) sigaction(s, &schutz.vorher[s], nullptr);
  sigaction(kRohrSignal, &schutz.vorher[kRohrSignal], nullptr);
  sigaction(SIGALRM, &schutz.vorher[SIGALRM], nullptr);
}

}  // namespace

void TerminalSchuetzen(int fd, const termios& modi, int fd_aus, std::string_view rueckweg,
                       void (*beim_ende)()) {
  schutz.aktiv = 0;
  schutz.fd = fd;
  schutz.fd_aus = fd_aus;
  schutz.modi = modi;
  schutz.laenge = std::min(rueckweg.size(), sizeof schutz.rueckweg);
  if (schutz.laenge > 0) std::memcpy(schutz.rueckweg, rueckweg.data(), schutz.laenge);
  schutz.beim_ende = beim_ende;
  HandlerSetzen();
  if (!schutz.atexit_gesetzt) {
    schutz.atexit_gesetzt = true;
    std::atexit(BeimExit);
  }
  schutz.aktiv = 1;
}

void TerminalSchutzAufheben() {
  schutz.aktiv = 0;
  HandlerEntfernen();
}

void BeimEndeSignal(Notfall notfall) { schutz.notfall = notfall; }

void EndeSignalPruefen() {
  const int signal = schutz.signal_wartet;
  if (signal == 0) return;
  alarm(0);
  const std::string zeile = schutz.notfall != nullptr ? schutz.notfall(signal) : std::string();
  BeimExit();
  size_t geschrieben = 0;
  while (geschrieben < zeile.size()) {
    const ssize_t n = write(STDERR_FILENO, zeile.data() + geschrieben, zeile.size() - geschrieben);
    if (n <= 0) break;
    geschrieben += static_cast<size_t>(n);
  }
  _exit(128 + signal);
}

}  // namespace tasten
