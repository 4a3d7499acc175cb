// The command interpreter of the DOS shell command.
#pragma once

namespace dos {

// Runs the command interpreter named by COMSPEC, else SHELL, else /bin/sh,
// and returns when it ends. While it runs, the terminal's interrupt and quit
// keys go to it alone. False when it could not be started.
bool StarteBefehlsinterpreter();

}  // namespace dos
