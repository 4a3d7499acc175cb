// Wall times of two or more commands, run in turn (A, B, A, B, ...) so that
// a machine that is busier at one moment than at another weighs on all of
// them alike, which a run of all of A and then all of B does not.
//
//   wechselzeit [--laeufe N] [--vorlauf N] [--entferne PFAD]... -- A... [--- B...]...
//
// Each command runs with standard input from /dev/null and its output
// discarded; every PFAD is removed before each run (so that a command that
// writes a file writes it anew). --vorlauf runs that many rounds first
// without timing them. For each command, one line on standard output:
//
//   median q1 q3 (seconds)
//
// or "-1 -1 -1" when it failed (exit code other than 0) in any run.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using Uhr = std::chrono::steady_clock;

// The seconds of one run, or a negative number when it failed.
double Lauf(std::vector<char*>& befehl, const std::vector<std::string>& entfernen) {
  for (const std::string& pfad : entfernen) unlink(pfad.c_str());
  posix_spawn_file_actions_t umleitung;
  posix_spawn_file_actions_init(&umleitung);
  posix_spawn_file_actions_addopen(&umleitung, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&umleitung, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&umleitung, 2, "/dev/null", O_WRONLY, 0);
  const auto start = Uhr::now();
  pid_t kind = 0;
  const int fehler = posix_spawnp(&kind, befehl[0], &umleitung, nullptr, befehl.data(), environ);
  posix_spawn_file_actions_destroy(&umleitung);
  if (fehler != 0) return -1;
  int status = 0;
  if (waitpid(kind, &status, 0) != kind) return -1;
  const double sekunden = std::chrono::duration<double>(Uhr::now() - start).count();
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? sekunden : -1;
}

double Quantil(std::vector<double> werte, double q) {
  std::sort(werte.begin(), werte.end());
  const double stelle = q * static_cast<double>(werte.size() - 1);
  const auto unten = static_cast<size_t>(stelle);
  const size_t oben = std::min(unten + 1, werte.size() - 1);
  const double anteil = stelle - static_cast<double>(unten);
  return werte[unten] * (1 - anteil) + werte[oben] * anteil;
}

}  // namespace

int main(int argc, char** argv) {
  int laeufe = 10, vorlauf = 1;
  std::vector<std::string> entfernen;
  int i = 1;
  for (; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "--") {
      ++i;
      break;
    }
    if (a == "--laeufe" && i + 1 < argc) {
      laeufe = std::max(1, std::atoi(argv[++i]));
    } else if (a == "--vorlauf" && i + 1 < argc) {
      vorlauf = std::max(0, std::atoi(argv[++i]));
    } else if (a == "--entferne" && i + 1 < argc) {
      entfernen.emplace_back(argv[++i]);
    } else {
      std::fprintf(stderr, "wechselzeit: unknown option %s\n", argv[i]);
      return 2;
    }
  }
  std::vector<std::vector<char*>> befehle(1);
  for (; i < argc; ++i) {
    if (std::string_view(argv[i]) == "---") {
      befehle.emplace_back();
    } else {
      befehle.back().push_back(argv[i]);
    }
  }
  for (auto& b : befehle) {
    if (b.empty()) {
      std::fputs("wechselzeit: an empty command\n", stderr);
      return 2;
    }
    b.push_back(nullptr);
  }

  std::vector<std::vector<double>> zeiten(befehle.size());
  std::vector<bool> gescheitert(befehle.size(), false);
  for (int runde = 0; runde < vorlauf + laeufe; ++runde) {
    for (size_t k = 0; k < befehle.size(); ++k) {
      const double t = Lauf(befehle[k], entfernen);
      if (t < 0) gescheitert[k] = true;
      if (runde >= vorlauf) zeiten[k].push_back(t);
    }
  }
  for (size_t k = 0; k < befehle.size(); ++k) {
    if (gescheitert[k]) {
      std::puts("-1 -1 -1");
    } else {
      std::printf("%.6f %.6f %.6f\n", Quantil(zeiten[k], 0.5), Quantil(zeiten[k], 0.25),
                  Quantil(zeiten[k], 0.75));
    }
  }
  return 0;
}
