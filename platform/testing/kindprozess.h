// For tests whose step may hang, crash or must run as another user: the step
// runs in a child process, and what it returns comes back through a pipe.
// Only root can take another user (65534, the usual "nobody"); elsewhere the
// caller skips with a note, as a machine without a second user cannot stage
// those cases.
#pragma once

#include <cstdio>
#include <functional>
#include <optional>
#include <string>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace pruefung {

inline constexpr uid_t kAndererBenutzer = 65534;

struct Kindprozess {
  bool anderer_benutzer = false;  // run as kAndererBenutzer
  unsigned sekunden = 0;          // a step that runs longer is ended (0: no limit)
};

// What the step returns (by convention empty when all went as expected, else
// what went wrong), or nullopt when it did not return: it hung past the time,
// broke down, or the other user could not be taken.
inline std::optional<std::string> ImKindprozess(const std::function<std::string()>& schritt,
                                                Kindprozess wie = {}) {
  if (wie.anderer_benutzer && ::geteuid() != 0) return std::nullopt;
  int rohr[2];
  if (::pipe(rohr) != 0) return std::nullopt;
  std::fflush(nullptr);
  const pid_t kind = ::fork();
  if (kind < 0) return std::nullopt;
  if (kind == 0) {
    ::close(rohr[0]);
    if (wie.anderer_benutzer) {
      const gid_t g = kAndererBenutzer;
      if (::setgroups(1, &g) != 0 || ::setresgid(g, g, g) != 0 ||
          ::setresuid(kAndererBenutzer, kAndererBenutzer, kAndererBenutzer) != 0) {
        ::_exit(3);
      }
    }
    if (wie.sekunden > 0) ::alarm(wie.sekunden);  // a hang ends the child
    const std::string ergebnis = schritt();
    size_t geschrieben = 0;
    while (geschrieben < ergebnis.size()) {
      const ssize_t n =
          ::write(rohr[1], ergebnis.data() + geschrieben, ergebnis.size() - geschrieben);
      if (n <= 0) ::_exit(2);
      geschrieben += static_cast<size_t>(n);
    }
    ::_exit(0);
  }
  ::close(rohr[1]);
  std::string ergebnis;
  char puffer[512];
  for (ssize_t n; (n = ::read(rohr[0], puffer, sizeof puffer)) > 0;) {
    ergebnis.append(puffer, static_cast<size_t>(n));
  }
  ::close(rohr[0]);
  int status = 0;
  ::waitpid(kind, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return ergebnis;
}

// The step as the other user; nullopt when that user cannot be taken.
inline std::optional<std::string> AlsAndererBenutzer(const std::function<std::string()>& schritt) {
  return ImKindprozess(schritt, {.anderer_benutzer = true});
}

}  // namespace pruefung
