/*
 * Starts real programs through StarteBefehlsinterpreter and checks which one is chosen, what is
 * reported on failure and which signal handlers are left behind. The fixture enters a test folder
 * where small shell scripts play the interpreter, and the tests steer the choice through SHELL and
 * COMSPEC. Both variables belong to the whole process, so TearDown removes them before the next
 * test.
 */
#include "platform/dos/befehlsinterpreter.h"

#include <csignal>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include "platform/testing/ordnerdateien.h"

namespace dos {
namespace {

namespace fs = std::filesystem;

// Only its address matters: it differs from SIG_IGN and SIG_DFL, so a handler that was not put
// back shows.
void Unterbrochen(int) {}

class BefehlsinterpreterTest : public ::testing::Test, protected pruefung::Ordnerdateien {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(OrdnerBetreten("befehlsinterpreter_test")); }
  void TearDown() override {
    unsetenv("COMSPEC");
    unsetenv("SHELL");
    OrdnerVerlassen();
  }

  // An interpreter that leaves a file of its own name behind.
  std::string Interpreter(const std::string& name) {
    Datei(name, "#!/bin/sh\n: > \"" + (ordner_ / (name + ".lief")).string() + "\"\n");
    const std::string pfad = (ordner_ / name).string();
    chmod(pfad.c_str(), 0755);
    return pfad;
  }
};

// The Linux user's SHELL comes first; COMSPEC of the DOS setting is the
// fallback.
TEST_F(BefehlsinterpreterTest, ShellVorComspec) {
  struct Fall {
    const char* wie;
    bool shell, shell_leer;
    const char* laeuft;
  };
  const Fall faelle[] = {
      {"both set", true, false, "shell"},
      {"SHELL empty", false, true, "comspec"},
      {"SHELL unset", false, false, "comspec"},
  };
  const std::string comspec = Interpreter("comspec"), shell = Interpreter("shell");
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.wie);
    // A marker left by the previous case would pass for a run of this one.
    fs::remove("comspec.lief");
    fs::remove("shell.lief");
    unsetenv("SHELL");
    // With shell_leer the variable exists but holds "", which must fall through to COMSPEC just as
    // an unset one does.
    if (f.shell || f.shell_leer) setenv("SHELL", f.shell ? shell.c_str() : "", 1);
    setenv("COMSPEC", comspec.c_str(), 1);
    EXPECT_TRUE(StarteBefehlsinterpreter());
    EXPECT_TRUE(fs::exists(std::string(f.laeuft) + ".lief"));
    // The sum is 1 only if exactly one script ran, so starting both would fail here.
    EXPECT_EQ(fs::exists("comspec.lief") + fs::exists("shell.lief"), 1);
  }
}

TEST_F(BefehlsinterpreterTest, NichtGestartetSagtWarum) {
  const std::string fehlt = (ordner_ / "gibt-es-nicht").string();
  setenv("SHELL", fehlt.c_str(), 1);
  std::string grund;
  EXPECT_FALSE(StarteBefehlsinterpreter(&grund));
  EXPECT_EQ(grund, fehlt + ": No such file or directory");
  Datei("kein-programm", "");
  setenv("SHELL", (ordner_ / "kein-programm").c_str(), 1);
  // The file exists but may not be executed, so the start itself fails; the new reason replaces
  // the earlier one in grund.
  EXPECT_FALSE(StarteBefehlsinterpreter(&grund));
  EXPECT_EQ(grund, (ordner_ / "kein-programm").string() + ": Permission denied");
  // Started, whatever it answers at its end: also 127, the status a shell
  // ends with after a command it did not find.
  Datei("ende127", "#!/bin/sh\nexit 127\n");
  chmod((ordner_ / "ende127").c_str(), 0755);
  // Exit codes 1 and 127 both count as started, because only the result of the spawn decides.
  for (const std::string& p : {std::string("/bin/false"), (ordner_ / "ende127").string()}) {
    SCOPED_TRACE(p);
    setenv("SHELL", p.c_str(), 1);
    EXPECT_TRUE(StarteBefehlsinterpreter());
  }
}

TEST_F(BefehlsinterpreterTest, DieSignaleDesProgrammsSindDanachWieVorher) {
  struct sigaction eigen {
  }, alt_int{}, alt_quit{};
  eigen.sa_handler = Unterbrochen;
  sigemptyset(&eigen.sa_mask);
  ASSERT_EQ(sigaction(SIGINT, &eigen, &alt_int), 0);
  ASSERT_EQ(sigaction(SIGQUIT, &eigen, &alt_quit), 0);
  setenv("SHELL", "/bin/true", 1);
  EXPECT_TRUE(StarteBefehlsinterpreter());
  // A failed start skips the waiting but must still restore both handlers.
  setenv("SHELL", (ordner_ / "gibt-es-nicht").c_str(), 1);
  EXPECT_FALSE(StarteBefehlsinterpreter());
  struct sigaction jetzt {};
  for (int s : {SIGINT, SIGQUIT}) {
    ASSERT_EQ(sigaction(s, nullptr, &jetzt), 0);
    EXPECT_EQ(jetzt.sa_handler, Unterbrochen) << s;
  }
  sigaction(SIGINT, &alt_int, nullptr);
  sigaction(SIGQUIT, &alt_quit, nullptr);
}

}  // namespace
}  // namespace dos
