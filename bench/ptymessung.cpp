// Times what a user of the full-screen program waits for, from outside: the
// program runs on a pseudo terminal of 80 x 25 as in a terminal window; the
// steps of a run are written on the command line and each waiting step
// prints the microseconds since the last mark (the start, or the last key).
//
//   ptymessung [--fifo PFAD] [--frist MS] SCHRITT... -- PROGRAMM [ARG...]
//
//   bild:TEXT   waits until TEXT has been written to the terminal since the
//               last mark (the terminal's bytes, so TEXT must be drawn in one
//               piece, as a line of text is)
//   zeile:TEXT  waits until a line holding TEXT has come through the FIFO
//               since the last mark (the program's trace, or the stand-in
//               sound device's notes)
//   meldung     waits for the next line through the FIFO since the last mark
//               and takes the moment it names (nanoseconds of CLOCK_MONOTONIC,
//               as the stand-in sound device writes them)
//   taste:SEQ   writes SEQ to the terminal (\e for Esc) and sets the mark
//   pause:MS    waits MS milliseconds, reading what comes
//   speicher    the program's resident memory now, in KiB (printed among the
//               times)
//
// The times go to standard output, one per waiting step, separated by
// blanks. A step not met within the deadline (--frist, default 10000 ms)
// prints -1 and ends the run with exit code 1. The program is ended with
// SIGTERM (then SIGKILL) when the steps are done.
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace {

using Uhr = std::chrono::steady_clock;

struct Schritt {
  enum Art { kBild, kZeile, kMeldung, kTaste, kPause, kSpeicher } art;
  std::string text;
};

std::string Entschluesselt(std::string_view s) {
  std::string aus;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == 'e') {
      aus += '\x1b';
      ++i;
    } else {
      aus += s[i];
    }
  }
  return aus;
}

[[noreturn]] void Abbruch(const std::string& text) {
  std::fprintf(stderr, "ptymessung: %s\n", text.c_str());
  std::exit(2);
}

class Lauf {
 public:
  Lauf(int terminal, int fifo) : terminal_(terminal), fifo_(fifo) {}

  // Reads what arrives for up to `ms` milliseconds (0: what is there).
  void Lies(int ms) {
    pollfd fds[2] = {{terminal_, POLLIN, 0}, {fifo_, POLLIN, 0}};
    const int n = fifo_ >= 0 ? 2 : 1;
    if (poll(fds, n, ms) <= 0) return;
    char puffer[65536];
    if (fds[0].revents & (POLLIN | POLLHUP)) {
      const ssize_t r = read(terminal_, puffer, sizeof puffer);
      if (r > 0) {
        bild_.append(puffer, static_cast<size_t>(r));
      } else {
        ende_ = true;
      }
    }
    if (n == 2 && (fds[1].revents & POLLIN)) {
      const ssize_t r = read(fifo_, puffer, sizeof puffer);
      if (r > 0) zeilen_.append(puffer, static_cast<size_t>(r));
    }
  }

  // Waits for the text in what came since the mark; the microseconds since
  // the mark, or -1.
  long long Warte(const std::string& text, bool bild, int frist_ms) {
    const auto frist = marke_ + std::chrono::milliseconds(frist_ms);
    for (;;) {
      const std::string& gelesen = bild ? bild_ : zeilen_;
      const size_t ab = bild ? bild_ab_ : zeilen_ab_;
      const size_t fund = gelesen.find(text, ab);
      if (fund != std::string::npos) {
        const auto jetzt = Uhr::now();
        // What follows the text belongs to the next step.
        if (bild) {
          bild_ab_ = fund + text.size();
        } else {
          zeilen_ab_ = fund + text.size();
        }
        return std::chrono::duration_cast<std::chrono::microseconds>(jetzt - marke_).count();
      }
      const auto jetzt = Uhr::now();
      if (jetzt >= frist || (ende_ && bild)) return -1;
      const auto rest = std::chrono::duration_cast<std::chrono::milliseconds>(frist - jetzt);
      Lies(static_cast<int>(std::min<long long>(rest.count() + 1, 50)));
    }
  }

  // Waits for the next whole line through the FIFO; the microseconds from
  // the mark to the moment it names, or -1.
  long long Meldung(int frist_ms) {
    const auto frist = marke_ + std::chrono::milliseconds(frist_ms);
    for (;;) {
      const size_t ende = zeilen_.find('\n', zeilen_ab_);
      if (ende != std::string::npos) {
        const long long ns = std::atoll(zeilen_.c_str() + zeilen_ab_);
        zeilen_ab_ = ende + 1;
        const long long marke_ns =
            std::chrono::duration_cast<std::chrono::nanoseconds>(marke_.time_since_epoch()).count();
        return (ns - marke_ns) / 1000;
      }
      const auto jetzt = Uhr::now();
      if (jetzt >= frist) return -1;
      const auto rest = std::chrono::duration_cast<std::chrono::milliseconds>(frist - jetzt);
      Lies(static_cast<int>(std::min<long long>(rest.count() + 1, 50)));
    }
  }

  void Taste(const std::string& folge) {
    Lies(0);
    bild_ab_ = bild_.size();
    zeilen_ab_ = zeilen_.size();
    marke_ = Uhr::now();
    if (write(terminal_, folge.data(), folge.size()) != static_cast<ssize_t>(folge.size())) {
      Abbruch("cannot write to the terminal");
    }
  }

  void Pause(int ms) {
    const auto ende = Uhr::now() + std::chrono::milliseconds(ms);
    while (Uhr::now() < ende) {
      Lies(static_cast<int>(
          std::chrono::duration_cast<std::chrono::milliseconds>(ende - Uhr::now()).count() + 1));
    }
  }

  void Start(Uhr::time_point t) { marke_ = t; }

 private:
  int terminal_;
  int fifo_;
  bool ende_ = false;
  std::string bild_, zeilen_;
  size_t bild_ab_ = 0, zeilen_ab_ = 0;
  Uhr::time_point marke_;
};

// VmRSS of a process in KiB, -1 when it cannot be read.
long Resident(pid_t pid) {
  std::FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/status").c_str(), "r");
  if (!f) return -1;
  char zeile[256];
  long kib = -1;
  while (std::fgets(zeile, sizeof zeile, f)) {
    if (std::strncmp(zeile, "VmRSS:", 6) == 0) kib = std::atol(zeile + 6);
  }
  std::fclose(f);
  return kib;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<Schritt> schritte;
  std::string fifo_pfad;
  int frist_ms = 10000;
  int i = 1;
  for (; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "--") {
      ++i;
      break;
    }
    if (a == "--fifo" && i + 1 < argc) {
      fifo_pfad = argv[++i];
    } else if (a == "--frist" && i + 1 < argc) {
      frist_ms = std::atoi(argv[++i]);
    } else if (a.starts_with("bild:")) {
      schritte.push_back({Schritt::kBild, std::string(a.substr(5))});
    } else if (a.starts_with("zeile:")) {
      schritte.push_back({Schritt::kZeile, std::string(a.substr(6))});
    } else if (a == "speicher") {
      schritte.push_back({Schritt::kSpeicher, ""});
    } else if (a == "meldung") {
      schritte.push_back({Schritt::kMeldung, ""});
    } else if (a.starts_with("taste:")) {
      schritte.push_back({Schritt::kTaste, Entschluesselt(a.substr(6))});
    } else if (a.starts_with("pause:")) {
      schritte.push_back({Schritt::kPause, std::string(a.substr(6))});
    } else {
      Abbruch("unknown step " + std::string(a));
    }
  }
  if (i >= argc) Abbruch("no program after --");

  // The FIFO is opened before the program starts, so that the program's
  // open for writing finds a reader.
  int fifo = -1;
  if (!fifo_pfad.empty()) {
    fifo = open(fifo_pfad.c_str(), O_RDONLY | O_NONBLOCK);
    if (fifo < 0) Abbruch("cannot open " + fifo_pfad + ": " + std::strerror(errno));
  }

  winsize groesse{};
  groesse.ws_row = 25;
  groesse.ws_col = 80;
  int terminal = -1;
  const auto start = Uhr::now();
  const pid_t kind = forkpty(&terminal, nullptr, nullptr, &groesse);
  if (kind < 0) Abbruch(std::string("forkpty: ") + std::strerror(errno));
  if (kind == 0) {
    execvp(argv[i], argv + i);
    std::perror("ptymessung: exec");
    _exit(127);
  }

  Lauf lauf(terminal, fifo);
  lauf.Start(start);
  int code = 0;
  std::string ausgabe;
  for (const Schritt& s : schritte) {
    if (s.art == Schritt::kTaste) {
      lauf.Taste(s.text);
    } else if (s.art == Schritt::kPause) {
      lauf.Pause(std::atoi(s.text.c_str()));
    } else if (s.art == Schritt::kSpeicher) {
      if (!ausgabe.empty()) ausgabe += ' ';
      ausgabe += std::to_string(Resident(kind));
    } else {
      const long long us = s.art == Schritt::kMeldung
                               ? lauf.Meldung(frist_ms)
                               : lauf.Warte(s.text, s.art == Schritt::kBild, frist_ms);
      if (!ausgabe.empty()) ausgabe += ' ';
      ausgabe += std::to_string(us);
      if (us < 0) {
        code = 1;
        break;
      }
    }
  }
  std::printf("%s\n", ausgabe.c_str());

  kill(kind, SIGTERM);
  for (int n = 0; n < 100; ++n) {
    lauf.Lies(10);
    if (waitpid(kind, nullptr, WNOHANG) == kind) return code;
  }
  kill(kind, SIGKILL);
  waitpid(kind, nullptr, 0);
  return code;
}
