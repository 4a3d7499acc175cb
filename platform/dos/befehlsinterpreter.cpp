#include "platform/dos/befehlsinterpreter.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace dos {
namespace {

std::string Interpreter() {
  for (const char* name : {"COMSPEC", "SHELL"}) {
    if (const char* wert = std::getenv(name); wert && *wert) return wert;
  }
  return "/bin/sh";
}

}  // namespace

// The program ignores the interrupt and quit signals while the interpreter
// runs, and the interpreter starts with them at their defaults, so that
// Ctrl+C ends a command in the shell and not the program.
bool StarteBefehlsinterpreter() {
  const std::string programm = Interpreter();
  struct sigaction ignorieren {};
  ignorieren.sa_handler = SIG_IGN;
  sigemptyset(&ignorieren.sa_mask);
  struct sigaction alt_int {
  }, alt_quit{};
  sigaction(SIGINT, &ignorieren, &alt_int);
  sigaction(SIGQUIT, &ignorieren, &alt_quit);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t standard;
  sigemptyset(&standard);
  sigaddset(&standard, SIGINT);
  sigaddset(&standard, SIGQUIT);
  posix_spawnattr_setsigdefault(&attr, &standard);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
  std::vector<char> arg0(programm.begin(), programm.end());
  arg0.push_back('\0');
  char* argv[] = {arg0.data(), nullptr};
  pid_t pid = 0;
  const int fehler = posix_spawnp(&pid, programm.c_str(), nullptr, &attr, argv, environ);
  posix_spawnattr_destroy(&attr);
  bool gut = fehler == 0;
  if (gut) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // 127: the interpreter's own shell could not run it.
    gut = !(WIFEXITED(status) && WEXITSTATUS(status) == 127);
  }
  sigaction(SIGINT, &alt_int, nullptr);
  sigaction(SIGQUIT, &alt_quit, nullptr);
  return gut;
}

}  // namespace dos
