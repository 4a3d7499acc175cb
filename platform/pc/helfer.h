// Helper threads for sound made ahead: while the PC goes on with the next
// word of a text, the words before it are made on other threads, for a sink
// that takes its sound later (a WAV file).
#pragma once

#include <functional>

namespace pc {

// How many helpers the machine has to spare: none on one or two cores (the
// PC and the writing of the file take those), at most three; or as many as
// TALVOREX_HELFER says (0 to 8).
unsigned FreieHelfer();

// Runs `arbeit` on one of at least `anzahl` (> 0) helper threads. The threads
// start at the first call and stay for the run; work is taken in order.
void Helfen(unsigned anzahl, std::function<void()> arbeit);

}  // namespace pc
