#include "platform/audio/faden.h"

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>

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
  struct Freigabe {
    std::mutex mutex;
    std::condition_variable cv;
    bool gesetzt = false;
  };
  auto freigabe = std::make_shared<Freigabe>();
  std::thread faden([arbeit = std::move(arbeit), freigabe, erlaubt] {
    {
      std::unique_lock sperre(freigabe->mutex);
      freigabe->cv.wait(sperre, [&] { return freigabe->gesetzt; });
    }
    sched_setaffinity(0, sizeof erlaubt, &erlaubt);
    arbeit();
  });
  cpu_set_t anderswo = erlaubt;
  CPU_CLR(hier, &anderswo);
  pthread_setaffinity_np(faden.native_handle(), sizeof anderswo, &anderswo);
  {
    const std::lock_guard sperre(freigabe->mutex);
    freigabe->gesetzt = true;
  }
  freigabe->cv.notify_one();
  return faden;
}

unsigned UnsereProzessoren() {
  cpu_set_t menge;
  CPU_ZERO(&menge);
  return sched_getaffinity(0, sizeof menge, &menge) == 0
             ? static_cast<unsigned>(CPU_COUNT(&menge))
             : std::max(std::thread::hardware_concurrency(), 1u);
}

}  // namespace audio
