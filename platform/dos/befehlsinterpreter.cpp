#include "platform/dos/befehlsinterpreter.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace dos {
namespace {

// SHELL is the Linux user's own; COMSPEC comes from the DOS setting.
std::string Interpreter() {
  for (const char* name : {"SHELL", "COMSPEC"}) {
    if (const char* wert = std::getenv(name); wert && *wert) return wert;
  }
  return "/bin/sh";
}

}  // namespace

// The program ignores the interrupt and quit signals while the interpreter
// runs, and the interpreter starts with them at their defaults, so that
// Ctrl+C ends a command in the shell and not the program.
bool StarteBefehlsinterpreter(std::string* grund) {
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
  // A program that cannot be run is reported here; what the interpreter
  // answers at its end (the last command's status) is the user's business.
  if (fehler == 0) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  } else if (grund) {
    *grund = programm + ": " + std::strerror(fehler);
  }
  sigaction(SIGINT, &alt_int, nullptr);
  sigaction(SIGQUIT, &alt_quit, nullptr);
  return fehler == 0;
}

}  // namespace dos
