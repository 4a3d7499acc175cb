#include "platform/pc/helfer.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/audio/faden.h"
#include "platform/audio/kurz_warten.h"

namespace pc {
namespace {

class Helfer {
 public:
  void Mindestens(unsigned anzahl) {
    const std::lock_guard sperre(mutex_);
    // Never joined: the threads wait for work until the program ends, and
    // the object outlives every sink that may still give them work at exit.
    for (; gestartet_ < anzahl; ++gestartet_) audio::FadenDaneben([this] { Arbeiten(); }).detach();
  }

  void Gib(std::function<void()> arbeit) {
    bool wecken;
    {
      const std::lock_guard sperre(mutex_);
      arbeit_.push_back(std::move(arbeit));
      anstehend_.store(true, std::memory_order_release);
      wecken = schlafend_ > 0;
    }
    if (wecken) da_.notify_one();
  }

 private:
  void Arbeiten() {
    std::unique_lock sperre(mutex_);
    for (;;) {
      if (arbeit_.empty()) {
        // Work comes every few hundred microseconds while a text is read:
        // a short wait awake costs less than sleeping and being woken.
        sperre.unlock();
        audio::KurzWarten([this] { return anstehend_.load(std::memory_order_acquire); },
                          std::chrono::milliseconds(1));
        sperre.lock();
      }
      if (arbeit_.empty()) {
        ++schlafend_;
        da_.wait(sperre, [this] { return !arbeit_.empty(); });
        --schlafend_;
      }
      std::function<void()> a = std::move(arbeit_.front());
      arbeit_.pop_front();
      anstehend_.store(!arbeit_.empty(), std::memory_order_relaxed);
      sperre.unlock();
      a();
      sperre.lock();
    }
  }

  std::mutex mutex_;
  std::condition_variable da_;
  std::deque<std::function<void()>> arbeit_;
  std::atomic<bool> anstehend_{false};
  unsigned gestartet_ = 0;
  unsigned schlafend_ = 0;
};

Helfer& DieHelfer() {
  static Helfer* helfer = new Helfer;
  return *helfer;
}

}  // namespace

unsigned FreieHelfer() {
  // Asked once: the answer is read from the system's files.
  static const unsigned freie = [] {
    // TALVOREX_HELFER=0 .. 8 says how many, for a machine the user shares.
    if (const char* wert = std::getenv("TALVOREX_HELFER");
        wert && wert[0] >= '0' && wert[0] <= '8' && wert[1] == '\0') {
      return static_cast<unsigned>(wert[0] - '0');
    }
    const unsigned kerne = audio::UnsereProzessoren();
    return kerne <= 2 ? 0 : std::min(kerne - 2, 3u);
  }();
  return freie;
}

void Helfen(unsigned anzahl, std::function<void()> arbeit) {
  DieHelfer().Mindestens(anzahl);
  DieHelfer().Gib(std::move(arbeit));
}

}  // namespace pc
