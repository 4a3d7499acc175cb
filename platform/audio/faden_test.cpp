#include "platform/audio/faden.h"

#include <gtest/gtest.h>
#include <sched.h>

namespace audio {
namespace {

cpu_set_t Erlaubt() {
  cpu_set_t m;
  CPU_ZERO(&m);
  EXPECT_EQ(sched_getaffinity(0, sizeof m, &m), 0);
  return m;
}

// Begun elsewhere, the thread may then run on every CPU its creator may:
// the first limit must not stay, and threads it starts inherit what it has.
// With a single CPU allowed it runs there.
TEST(FadenDaneben, RunsItsWorkWithEveryCpuItsCreatorMayUse) {
  const cpu_set_t vorher = Erlaubt();
  struct Fall {
    const char* name;
    bool eine_cpu;
  };
  for (const Fall& f : {Fall{"all CPUs of the test", false}, Fall{"one CPU only", true}}) {
    SCOPED_TRACE(f.name);
    if (f.eine_cpu) {
      cpu_set_t eine;
      CPU_ZERO(&eine);
      CPU_SET(sched_getcpu(), &eine);
      ASSERT_EQ(sched_setaffinity(0, sizeof eine, &eine), 0);
    }
    const cpu_set_t erwartet = Erlaubt();
    for (int i = 0; i < 20; ++i) {
      cpu_set_t im_faden;
      bool gelaufen = false;
      FadenDaneben([&] {
        CPU_ZERO(&im_faden);
        sched_getaffinity(0, sizeof im_faden, &im_faden);
        gelaufen = true;
      }).join();
      ASSERT_TRUE(gelaufen);
      EXPECT_TRUE(CPU_EQUAL(&im_faden, &erwartet))
          << "run " << i << ": " << CPU_COUNT(&im_faden) << " CPUs in the thread, "
          << CPU_COUNT(&erwartet) << " expected";
    }
  }
  ASSERT_EQ(sched_setaffinity(0, sizeof vorher, &vorher), 0);
}

}  // namespace
}  // namespace audio
