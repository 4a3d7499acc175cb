// Waiting a moment without sleeping. Threads that hand each other work a few
// thousand times a second (the making of sound and the writing of it) would
// spend more on going to sleep and being woken than on the waits themselves,
// most of which last a few microseconds.
#pragma once

#include <chrono>

#include "platform/audio/faden.h"

namespace audio {

inline void Verschnaufen() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#endif
}

// Whether the calling thread may run on one CPU only, asked once per thread.
inline bool AufEinerCpu() {
  thread_local const bool allein = UnsereProzessoren() < 2;
  return allein;
}

// True as soon as fertig() is, false when it still is not after `hoechstens`;
// on one CPU at once, as the thread waited for cannot run meanwhile.
template <class Bedingung>
bool KurzWarten(Bedingung fertig,
                std::chrono::microseconds hoechstens = std::chrono::microseconds(100)) {
  if (AufEinerCpu()) return fertig();
  const auto ende = std::chrono::steady_clock::now() + hoechstens;
  for (unsigned i = 1;; ++i) {
    if (fertig()) return true;
    if (i % 64 == 0 && std::chrono::steady_clock::now() >= ende) return false;
    Verschnaufen();
  }
}

}  // namespace audio
