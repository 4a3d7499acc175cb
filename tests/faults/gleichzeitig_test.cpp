// Several programs change one lexicon at the same time: imports by the
// companion program and single insertions as the lexicon dialog makes them,
// all started together, while other processes keep looking words up.
// Afterwards every record of every batch is there and the check passes;
// every writer said it had done its work; no reader ever saw the two files
// out of step.
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "lexicon/lexikon.h"
#include "tests/faults/ordner.h"
#include "tools/lexikon/werkzeug.h"

namespace faults {
namespace {

constexpr int kRunden = 6;
constexpr int kEinleser = 4;  // talvorex-lexikon import, each its own batch
constexpr int kEinzelne = 2;  // single insertions, as the dialog makes them
constexpr int kBatch = 150;   // entries per import, over all letters
constexpr int kEinzelEintraege = 20;
constexpr int kLeser = 2;

// The words of writer w in round r: new ones over every letter, and one
// that every writer of the round replaces.
std::string Wort(int runde, int schreiber, int i) {
  char w[24];
  std::snprintf(w, sizeof w, "%cr%dw%di%d", 'A' + (i * 7 + schreiber) % 26, runde, schreiber, i);
  return w;
}

// A child that waits on the start pipe, then runs arbeit; its exit code is
// arbeit's.
template <typename F>
pid_t Kind(int start, F arbeit) {
  std::fflush(nullptr);
  const pid_t kind = ::fork();
  if (kind == 0) {
    char los = 0;
    if (::read(start, &los, 1) != 1) ::_exit(90);
    ::_exit(arbeit());
  }
  return kind;
}

int Pruefe(std::string* aus) {
  std::string fehler;
  return lexwerkzeug::Ausfuehren({"check"}, aus, &fehler);
}

TEST(FaultsGleichzeitig, ParallelWritersLoseNothingAndReadersSeeThemInStep) {
  Ordner ordner;
  GrossesLexikon(3000);
  for (int runde = 0; runde < kRunden; ++runde) {
    SCOPED_TRACE(runde);
    for (int s = 0; s < kEinleser; ++s) {
      std::string zeilen;
      for (int i = 0; i < kBatch; ++i)
        zeilen += Wort(runde, s, i) + "\tp" + std::to_string(s) + "\n";
      zeilen += "M01420\tersetzt" + std::to_string(s) + "\n";
      Schreibe("batch" + std::to_string(s) + ".txt", zeilen);
    }
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    std::vector<pid_t> schreiber, leser;
    for (int s = 0; s < kEinleser; ++s) {
      schreiber.push_back(Kind(start[0], [s] {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        std::string datei = "batch" + std::to_string(s) + ".txt";
        std::string programm = TALVOREX_LEXIKON;
        char* argv[] = {programm.data(), const_cast<char*>("import"), datei.data(), nullptr};
        ::execv(programm.c_str(), argv);
        return 91;
      }));
    }
    for (int s = kEinleser; s < kEinleser + kEinzelne; ++s) {
      schreiber.push_back(Kind(start[0], [runde, s] {
        for (int i = 0; i < kEinzelEintraege; ++i) {
          const auto a = lexikon::LexEintragenStill({Wort(runde, s, i), "p" + std::to_string(s)});
          if (a != lexikon::LexAusgang::Eingefuegt) return 10 + static_cast<int>(a);
        }
        return 0;
      }));
    }
    // Records that are there from the start, in the first, a middle and the
    // last group: a reader that saw data and index of different updates
    // would miss them or find them in the wrong group.
    for (int l = 0; l < kLeser; ++l) {
      leser.push_back(Kind(start[0], [] {
        for (int mal = 0; mal < 400; ++mal) {
          const lexikon::LexStapel stapel;
          for (const char* w : {"A00000", "M01400", "Z02999"}) {
            if (lexikon::LexSuchen(w) != std::string("p") + (w + 1)) return 20;
          }
        }
        return 0;
      }));
    }
    ::close(start[0]);
    const std::string los(schreiber.size() + leser.size(), '\1');
    ASSERT_EQ(::write(start[1], los.data(), los.size()), static_cast<ssize_t>(los.size()));
    ::close(start[1]);
    for (const pid_t p : schreiber) {
      int status = 0;
      ::waitpid(p, &status, 0);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "writer: " << status;
    }
    for (const pid_t p : leser) {
      int status = 0;
      ::waitpid(p, &status, 0);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "reader: " << status;
    }

    lexikon::LexEinrichten();
    const lexikon::LexStapel stapel;
    for (int s = 0; s < kEinleser + kEinzelne; ++s) {
      const int n = s < kEinleser ? kBatch : kEinzelEintraege;
      for (int i = 0; i < n; ++i) {
        ASSERT_EQ(lexikon::LexSuchen(Wort(runde, s, i)), "p" + std::to_string(s))
            << Wort(runde, s, i);
      }
    }
    const std::string ersetzt = lexikon::LexSuchen("M01420");
    EXPECT_EQ(ersetzt.rfind("ersetzt", 0), 0u) << ersetzt;
    std::string aus;
    EXPECT_EQ(Pruefe(&aus), 0) << aus;
  }
  // Nothing of the updates is left beside the lexicon.
  for (const auto& e : fs::directory_iterator(".")) {
    EXPECT_FALSE(e.path().string().ends_with(".neu~")) << e.path();
    EXPECT_NE(e.path().filename(), lexikon::kLexMarke);
  }
}

}  // namespace
}  // namespace faults
