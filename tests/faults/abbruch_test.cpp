// The programs killed (SIGKILL) half-way through a save, at many points from
// just before it starts to just after it ends: every file is then either its
// old or its new version, never a mix of the two, and the lexicon companion
// program's check passes on what is left.
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/einstellungen.h"
#include "editor/text.h"
#include "editor/zustand.h"
#include "lexicon/lexikon.h"
#include "platform/dos/dateien.h"
#include "sound/ausgabe.h"
#include "tests/faults/ordner.h"
#include "tools/lexikon/werkzeug.h"

namespace faults {
namespace {

using Dauer = std::chrono::microseconds;
using Uhr = std::chrono::steady_clock;

// Kill points per save: enough to land in every step of a save (reading,
// the new file's bytes, its flush, the rename) on a fast or a slow disk.
constexpr int kPunkte = 40;

// Runs arbeit in a child process. The child says when it is about to begin;
// the parent then waits `vorher` and kills it (a negative wait lets it
// finish). Returns how long the child ran from its start signal, and
// whether it was killed before it ended by itself.
struct Ausgang {
  Dauer lief{};
  bool getoetet = false;
};
Ausgang Lauf(const std::function<void()>& arbeit, Dauer vorher) {
  int rohr[2];
  if (::pipe(rohr) != 0) ADD_FAILURE() << "pipe";
  std::fflush(nullptr);
  const pid_t kind = ::fork();
  if (kind == 0) {
    ::close(rohr[0]);
    const char los = 1;
    if (::write(rohr[1], &los, 1) != 1) ::_exit(3);
    ::close(rohr[1]);
    arbeit();
    ::_exit(0);
  }
  ::close(rohr[1]);
  char los = 0;
  const bool bereit = ::read(rohr[0], &los, 1) == 1;
  ::close(rohr[0]);
  const auto anfang = Uhr::now();
  EXPECT_TRUE(bereit);
  if (vorher.count() >= 0) {
    std::this_thread::sleep_for(vorher);
    ::kill(kind, SIGKILL);
  }
  int status = 0;
  ::waitpid(kind, &status, 0);
  Ausgang a;
  a.lief = std::chrono::duration_cast<Dauer>(Uhr::now() - anfang);
  a.getoetet = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  if (!a.getoetet) {
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  return a;
}

// The kill points for a save that takes `dauer` when left alone: from 0 to a
// little past its end.
std::vector<Dauer> Punkte(Dauer dauer) {
  std::vector<Dauer> p;
  for (int i = 0; i < kPunkte; ++i) p.push_back(dauer * i / (kPunkte - 4));
  return p;
}

// The companion program, run in the current directory with its output
// thrown away (exec in the child).
std::function<void()> Werkzeug(std::vector<std::string> args) {
  return [args] {
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::dup2(null, 2);
    std::vector<char*> argv;
    std::string programm = TALVOREX_LEXIKON;
    argv.push_back(programm.data());
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(programm.c_str(), argv.data());
    ::_exit(4);
  };
}

int Pruefe() {
  std::string aus, fehler;
  return lexwerkzeug::Ausfuehren({"check"}, &aus, &fehler);
}

// Leftover new files of a killed save are not part of the result.
void ResteWeg() {
  for (const auto& e : fs::directory_iterator(".")) {
    const std::string n = e.path().filename().string();
    if (n.size() > 5 && n.ends_with(".neu~")) fs::remove(e.path());
  }
}

struct Paar {
  std::string daten, index;
  bool operator==(const Paar&) const = default;
};
Paar LexJetzt() { return {Lies(lexikon::kLexDaten), Lies(lexikon::kLexIndexDatei)}; }
void LexSetzen(const Paar& p) {
  Schreibe(lexikon::kLexDaten, p.daten);
  Schreibe(lexikon::kLexIndexDatei, p.index);
}

// A large lexicon changed by `talvorex-lexikon add` (one record inserted in
// the middle) and `import` (many records over all groups), killed at many
// points. Each file is its old or its new version, and data and index belong
// to the same update once the next reader of the lexicon has finished an
// update that was stopped between its two renames.
TEST(FaultsAbbruch, LexiconToolKilledAtManyPoints) {
  Ordner ordner;
  GrossesLexikon(10000);
  std::string import;
  for (int i = 0; i < 500; ++i)
    import += static_cast<char>('A' + i % 26) + std::to_string(i) + "x\tneu\n";
  Schreibe("import.txt", import);
  const Paar alt = LexJetzt();
  ASSERT_EQ(Pruefe(), 0);

  struct Fall {
    const char* name;
    std::vector<std::string> args;
  };
  const Fall faelle[] = {
      {"add", {"add", "Mango", "mango"}},
      {"import", {"import", "import.txt"}},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    LexSetzen(alt);
    const Ausgang ganz = Lauf(Werkzeug(f.args), Dauer(-1));
    ASSERT_FALSE(ganz.getoetet);
    const Paar neu = LexJetzt();
    ASSERT_NE(neu, alt);
    ASSERT_EQ(Pruefe(), 0);

    int alte = 0, neue = 0, halb = 0;
    for (const Dauer d : Punkte(ganz.lief)) {
      SCOPED_TRACE(d.count());
      LexSetzen(alt);
      Lauf(Werkzeug(f.args), d);
      lexikon::LexVollenden();
      ResteWeg();
      const Paar jetzt = LexJetzt();
      EXPECT_TRUE(jetzt.daten == alt.daten || jetzt.daten == neu.daten) << "LX.PDF torn";
      EXPECT_TRUE(jetzt.index == alt.index || jetzt.index == neu.index) << "LX.IDX torn";
      // Both versions passed the check above, byte for byte.
      if (jetzt == alt) {
        ++alte;
      } else if (jetzt == neu) {
        ++neue;
      } else {
        ++halb;
        ADD_FAILURE() << "data and index of different updates";
        EXPECT_EQ(Pruefe(), 0);
      }
    }
    std::printf("%s: %d kills, %d old, %d new, %d out of step (run %lld us)\n", f.name, kPunkte,
                alte, neue, halb, static_cast<long long>(ganz.lief.count()));
  }
}

// An update writes both new files before it renames either. Made certain
// here without timing luck: the update runs in a child that stops for good
// once the index's new file is complete (the data file's is by then), and is
// killed there: the old pair must still stand, also for the next reader.
TEST(FaultsAbbruch, LexiconKilledBetweenDataAndIndexIsStillInStep) {
  Ordner ordner;
  GrossesLexikon(2000);
  const Paar alt = LexJetzt();
  int rohr[2];
  ASSERT_EQ(::pipe(rohr), 0);
  std::fflush(nullptr);
  const pid_t kind = ::fork();
  if (kind == 0) {
    ::close(rohr[0]);
    dos::VorDemErsetzen([&rohr](const std::string& pfad) {
      if (pfad != lexikon::kLexIndexDatei) return;
      const char da = 1;
      if (::write(rohr[1], &da, 1) != 1) ::_exit(3);
      for (;;) ::pause();
    });
    lexikon::LexEintragenStill({"Mango", "mango"});
    ::_exit(0);
  }
  ::close(rohr[1]);
  char da = 0;
  EXPECT_EQ(::read(rohr[0], &da, 1), 1) << "the update ended before the index";
  ::close(rohr[0]);
  ::kill(kind, SIGKILL);
  ::waitpid(kind, nullptr, 0);
  int neue = 0;
  for (const auto& e : fs::directory_iterator(".")) neue += e.path().string().ends_with(".neu~");
  EXPECT_EQ(neue, 2) << "both new files are beside the old ones";
  lexikon::LexVollenden();
  EXPECT_EQ(LexJetzt(), alt);
  ResteWeg();
  EXPECT_EQ(Pruefe(), 0);
}

// The editor writing a text of some megabytes, and the settings files of the
// regular end, killed at many points: each file is old or new.
TEST(FaultsAbbruch, SavesKilledAtManyPoints) {
  Ordner ordner;
  editor::EdiEinrichten();
  editor::EdiText text;
  {
    editor::EdiZeile* letzte = nullptr;
    for (int i = 0; i < 20000; ++i) {
      editor::EdiZeileEinfuegen(
          letzte, editor::EdiTextAnlegen("Zeile " + std::to_string(i) + std::string(140, 'x')));
      if (!text.erste) text.erste = letzte;
    }
  }
  sound::AusgabeEinrichten();
  sound::BankLaden();
  sound::Ausgabe().Abspielrate = 15000;

  struct Fall {
    const char* name;
    std::vector<std::pair<std::string, std::string>> alt;  // file, old bytes
    std::function<void()> sichern;
  };
  const std::vector<Fall> faelle = {
      {"text",
       {{"BRIEF.TXT", "Der alte Brief.\r\n"}},
       [&] { editor::EdiDateiSchreiben("BRIEF.TXT", text); }},
      {"settings",
       {{"SETUP.DAT", "BYTES_PRO_SEKUNDE:\r\n9000\r\n"},
        {"LSTPEGEL.DAT", std::string(app::kLstPegelBytes, '\x21')}},
       [] { app::SichereEinstellungen(nullptr); }},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    auto zuruecksetzen = [&] {
      ResteWeg();
      for (const auto& [datei, bytes] : f.alt) Schreibe(datei, bytes);
    };
    zuruecksetzen();
    const Ausgang ganz = Lauf(f.sichern, Dauer(-1));
    std::vector<std::string> neu;
    for (const auto& [datei, bytes] : f.alt) {
      neu.push_back(Lies(datei));
      ASSERT_NE(neu.back(), bytes) << datei;
    }
    int getoetet = 0;
    for (const Dauer d : Punkte(ganz.lief)) {
      SCOPED_TRACE(d.count());
      zuruecksetzen();
      getoetet += Lauf(f.sichern, d).getoetet;
      for (size_t k = 0; k < f.alt.size(); ++k) {
        const std::string jetzt = Lies(f.alt[k].first);
        EXPECT_TRUE(jetzt == f.alt[k].second || jetzt == neu[k])
            << f.alt[k].first << " is neither old nor new (" << jetzt.size() << " bytes)";
      }
    }
    EXPECT_GT(getoetet, 0);
  }
  editor::EdiTextFreigeben(text);
}

}  // namespace
}  // namespace faults
