// The command interpreter of the DOS shell command.
#pragma once

#include <string>

namespace dos {

// Runs the user's command interpreter, the one SHELL names (else COMSPEC's,
// else /bin/sh), and returns when it ends, whatever its exit code. While it
// runs, the terminal's interrupt and quit keys go to it alone. False when it
// could not be started; *grund then names it and says why.
bool StarteBefehlsinterpreter(std::string* grund = nullptr);

}  // namespace dos
