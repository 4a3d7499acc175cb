// Threads that work beside the one that starts them. Linux may put a new
// thread on its creator's CPU, and the two then share it until the load
// balancer moves one of them: here that took up to 9 ms, as long as loading
// a large text, in a run where all other CPUs were idle. A thread started here
// begins on another CPU the program may use, and from then on goes wherever
// the scheduler puts it.
#pragma once

#include <functional>
#include <thread>

namespace audio {

// A thread running arbeit, begun off the caller's CPU (on it when the
// program may use no other).
std::thread FadenDaneben(std::function<void()> arbeit);

// The CPUs the calling thread, and the threads it starts, may run on
// (taskset, a container's share), not all that the machine has.
unsigned UnsereProzessoren();

}  // namespace audio
