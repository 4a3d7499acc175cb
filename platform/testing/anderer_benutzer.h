// For tests of what a user may and may not do with files of others: a step
// run in a child process as another user (65534, the usual "nobody"). Only
// root can switch; elsewhere the caller skips with a note, as a machine
// without a second user cannot stage these cases.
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

// What the step returns (by convention empty when all went as expected,
// else what went wrong), or nullopt when no other user can be taken.
inline std::optional<std::string> AlsAndererBenutzer(const std::function<std::string()>& schritt) {
  if (::geteuid() != 0) return std::nullopt;
  int rohr[2];
  if (::pipe(rohr) != 0) return std::nullopt;
  std::fflush(nullptr);
  const pid_t kind = ::fork();
  if (kind < 0) return std::nullopt;
  if (kind == 0) {
    ::close(rohr[0]);
    const gid_t g = kAndererBenutzer;
    if (::setgroups(1, &g) != 0 || ::setresgid(g, g, g) != 0 ||
        ::setresuid(kAndererBenutzer, kAndererBenutzer, kAndererBenutzer) != 0) {
      ::_exit(3);
    }
    const std::string ergebnis = schritt();
    size_t geschrieben = 0;
    while (geschrieben < ergebnis.size()) {
      const ssize_t n =
          ::write(rohr[1], ergebnis.data() + geschrieben, ergebnis.size() - geschrieben);
      if (n <= 0) break;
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
  if (!WIFEXITED(status) || WEXITSTATUS(status) == 3) return std::nullopt;
  if (WEXITSTATUS(status) != 0) return "the step ended with " + std::to_string(status);
  return ergebnis;
}

}  // namespace pruefung
