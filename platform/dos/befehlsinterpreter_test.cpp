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

TEST_F(BefehlsinterpreterTest, ComspecVorShell) {
  struct Fall {
    const char* wie;
    bool comspec, comspec_leer, shell;
    const char* laeuft;
  };
  const Fall faelle[] = {
      {"both set", true, false, true, "comspec"},
      {"COMSPEC empty", false, true, true, "shell"},
      {"COMSPEC unset", false, false, true, "shell"},
  };
  const std::string comspec = Interpreter("comspec"), shell = Interpreter("shell");
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.wie);
    fs::remove("comspec.lief");
    fs::remove("shell.lief");
    unsetenv("COMSPEC");
    if (f.comspec || f.comspec_leer) setenv("COMSPEC", f.comspec ? comspec.c_str() : "", 1);
    setenv("SHELL", shell.c_str(), 1);
    EXPECT_TRUE(StarteBefehlsinterpreter());
    EXPECT_TRUE(fs::exists(std::string(f.laeuft) + ".lief"));
    EXPECT_EQ(fs::exists("comspec.lief") + fs::exists("shell.lief"), 1);
  }
}

TEST_F(BefehlsinterpreterTest, NichtGestartetIstFalsch) {
  setenv("COMSPEC", (ordner_ / "gibt-es-nicht").c_str(), 1);
  EXPECT_FALSE(StarteBefehlsinterpreter());
  // Started, whatever it answers at its end.
  setenv("COMSPEC", "/bin/false", 1);
  EXPECT_TRUE(StarteBefehlsinterpreter());
}

TEST_F(BefehlsinterpreterTest, DieSignaleDesProgrammsSindDanachWieVorher) {
  struct sigaction eigen {
  }, alt_int{}, alt_quit{};
  eigen.sa_handler = Unterbrochen;
  sigemptyset(&eigen.sa_mask);
  ASSERT_EQ(sigaction(SIGINT, &eigen, &alt_int), 0);
  ASSERT_EQ(sigaction(SIGQUIT, &eigen, &alt_quit), 0);
  setenv("COMSPEC", "/bin/true", 1);
  EXPECT_TRUE(StarteBefehlsinterpreter());
  setenv("COMSPEC", (ordner_ / "gibt-es-nicht").c_str(), 1);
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
