/*
 * Reads keys straight from the controlling terminal through one static object. Opening saves the
 * terminal's modes, switches off line buffering and echo, and registers the saved copy with the
 * terminal guard; while open, each Pumpe passes its wait on to LiesTerminal. Closing puts the
 * saved modes back, and the guard's exit hook takes that same path.
 */
#include "platform/terminal/tty.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include "platform/terminal/tastenleser.h"
#include "platform/terminal/terminalschutz.h"

namespace tasten {
namespace {

class Tty : public bild::Frontend {
 public:
  bool Oeffnen() {
    if (offen_) return true;
    const int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    // A background job must not take the terminal's keys (nor be stopped
    // for changing its modes).
    if (!isatty(fd) || tcgetpgrp(fd) != getpgrp() || tcgetattr(fd, &modi_vorher_) != 0) {
      close(fd);
      return false;
    }
    termios roh = modi_vorher_;
    // Signals stay: Ctrl+C still ends the program (and restores the modes).
    roh.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    // A read returns as soon as one byte is there, with no timer between bytes.
    roh.c_cc[VMIN] = 1;
    roh.c_cc[VTIME] = 0;
    if (tcsetattr(fd, TCSANOW, &roh) != 0) {
      close(fd);
      return false;
    }
    leser_ = {};
    leser_.fd = fd;
    offen_ = true;
    TerminalSchuetzen(fd, modi_vorher_, fd, {}, [] { TtySchliessen(); });
    return true;
  }

  void Schliessen() {
    if (!offen_) return;
    // Cleared first, so a repeated close returns before it touches the old descriptor.
    offen_ = false;
    tcsetattr(leser_.fd, TCSAFLUSH, &modi_vorher_);
    // Lifted only after the modes are back, so a signal in between still restores them.
    TerminalSchutzAufheben();
    close(leser_.fd);
    leser_.fd = -1;
    if (bild::AktivesFrontend() == this) bild::SetzeFrontend(nullptr);
  }

  bool Pumpe(int warte_ms) override {
    if (!offen_) return false;
    return LiesTerminal(leser_, warte_ms);
  }

 private:
  bool offen_ = false;
  termios modi_vorher_{};
  TastenLeser leser_;
};

Tty tty;

}  // namespace

bild::Frontend* TtyOeffnen() { return tty.Oeffnen() ? &tty : nullptr; }
void TtySchliessen() { tty.Schliessen(); }

}  // namespace tasten
