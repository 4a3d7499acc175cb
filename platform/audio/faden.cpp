#include "platform/audio/faden.h"

#include <atomic>
#include <memory>

#include <pthread.h>
#include <sched.h>

namespace audio {

std::thread FadenDaneben(std::function<void()> arbeit) {
  cpu_set_t erlaubt;
  CPU_ZERO(&erlaubt);
  const int hier = sched_getcpu();
  if (hier < 0 || sched_getaffinity(0, sizeof erlaubt, &erlaubt) != 0 ||
      !CPU_ISSET(hier, &erlaubt) || CPU_COUNT(&erlaubt) < 2) {
    return std::thread(std::move(arbeit));
  }
  // The thread may run only elsewhere until it has begun; it then takes
  // every CPU again, once that first limit is set, so that the limit cannot
  // come after and stay.
  auto gesetzt = std::make_shared<std::atomic<bool>>(false);
  std::thread faden([arbeit = std::move(arbeit), gesetzt, erlaubt] {
    gesetzt->wait(false, std::memory_order_acquire);
    sched_setaffinity(0, sizeof erlaubt, &erlaubt);
    arbeit();
  });
  cpu_set_t anderswo = erlaubt;
  CPU_CLR(hier, &anderswo);
  pthread_setaffinity_np(faden.native_handle(), sizeof anderswo, &anderswo);
  gesetzt->store(true, std::memory_order_release);
  gesetzt->notify_one();
  return faden;
}

}  // namespace audio
