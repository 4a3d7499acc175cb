#include "platform/terminal/tastenleser.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <string_view>
#include <vector>

#include <poll.h>
#include <unistd.h>

#include "platform/terminal/terminalschutz.h"

namespace tasten {
namespace {

// A lone ESC is the Esc key when nothing follows within this time; escape
// sequences arrive in one piece far faster.
constexpr int64_t kEscWarteMs = 25;

int64_t JetztMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// A terminal row as a screen row: from the row left out on, one further down.
int ZeileAufDemBild(int zeile, int ausgelassen) {
  return ausgelassen != 0 && zeile >= ausgelassen ? zeile + 1 : zeile;
}

}  // namespace

bool LiesTerminal(TastenLeser& leser, int warte_ms, void (*bei_signal)()) {
  const int64_t ende = JetztMs() + std::max(warte_ms, 0);
  std::vector<Eingabe> eingaben;
  char puffer[4096];
  for (;;) {
    // A SIGTERM or SIGHUP noted meanwhile ends the program here.
    EndeSignalPruefen();
    int64_t jetzt = JetztMs();
    int64_t frist = ende - jetzt;
    if (DecoderWartet(leser.decoder) && !leser.zurueckhalten)
      frist = std::min(frist, leser.letztes_byte_ms + kEscWarteMs - jetzt);
    // poll passes over a negative descriptor: only the time and signals wake it.
    pollfd p{leser.zurueckhalten ? -1 : leser.fd, POLLIN, 0};
    const int r = poll(&p, 1, static_cast<int>(std::max<int64_t>(frist, 0)));
    if (r < 0) {
      if (errno != EINTR) return false;
      if (bei_signal != nullptr) bei_signal();
    } else if (r > 0) {
      if ((p.revents & POLLIN) == 0) return false;  // hung up or not readable
      const ssize_t n = read(leser.fd, puffer, sizeof puffer);
      if (n == 0) return false;
      if (n < 0 && errno != EINTR && errno != EAGAIN) return false;
      if (n > 0) {
        Dekodiere(leser.decoder, std::string_view(puffer, static_cast<size_t>(n)), &eingaben);
        leser.letztes_byte_ms = JetztMs();
      }
    }
    jetzt = JetztMs();
    if (DecoderWartet(leser.decoder) && !leser.zurueckhalten &&
        jetzt - leser.letztes_byte_ms >= kEscWarteMs)
      DekodiereZeitablauf(leser.decoder, &eingaben);
    if (!eingaben.empty()) {
      for (Eingabe& e : eingaben) {
        if (e.art == Eingabe::Art::Maus)
          e.maus.zeile = ZeileAufDemBild(e.maus.zeile, leser.ausgelassene_zeile);
      }
      EingabenEinspeisen(eingaben);
      return true;
    }
    if (jetzt >= ende) return true;
  }
}

}  // namespace tasten
