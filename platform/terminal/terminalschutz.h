// Puts the terminal back the way the program found it, whatever way the
// program ends: at exit, on SIGTERM, SIGHUP and SIGINT (then the program
// ends with 128 + the signal), and on a crash signal (SIGSEGV, SIGABRT,
// SIGBUS, SIGFPE, SIGILL, SIGQUIT: restored, then the signal goes on to its
// earlier action, so a core dump or a sanitizer's report still happens), and
// the same on SIGPIPE unless it was ignored.
// The front ends that change the terminal's modes register here.
#pragma once

#include <string>
#include <string_view>

#include <termios.h>

namespace tasten {

// Registers the terminal on fd with the modes to restore and the bytes to
// write to fd_aus before that (mouse reporting off, cursor shown, normal
// screen). At exit beim_ende runs instead, when given (a full ncurses
// shutdown); on a signal only the bytes and the modes are put back, which is
// safe there. One terminal at a time; a second call replaces the first.
void TerminalSchuetzen(int fd, const termios& modi, int fd_aus, std::string_view rueckweg,
                       void (*beim_ende)() = nullptr);
// The program has put the terminal back itself: nothing more to do.
void TerminalSchutzAufheben();

// What the program does on SIGTERM or SIGHUP before it ends (keep unsaved
// work), and the line it then has for standard error (empty: none). With
// one set, such a signal is only noted, and the next wait for a key
// (EndeSignalPruefen) runs it, restores the terminal, writes the line and
// ends with 128 + the signal. If no wait for a key comes within
// kNotfallSekunden, or the signal comes again, the program ends at once as
// without one. nullptr: none.
using Notfall = std::string (*)(int signal);
inline constexpr unsigned kNotfallSekunden = 10;
void BeimEndeSignal(Notfall notfall);
// Called by the key readers at every wait: ends the program as above when
// such a signal has come; else returns at once.
void EndeSignalPruefen();

}  // namespace tasten
