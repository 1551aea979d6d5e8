/*
 * Checks run_limited with real child processes: each way the code can end, the address-space limit
 * and the CPU limit. The tests run small lambdas in children and compare the reported ending,
 * message or signal.
 */
#include "testing/limited_child.h"

#include <csignal>
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include "base/failure.h"

namespace {

TEST(LimitedChild, TellsHowTheCodeEnded) {
  ChildOutcome returned = run_limited([] { return std::string("kész"); }, {});
  EXPECT_EQ(returned.end, ChildEnd::kReturned) << returned;
  EXPECT_EQ(returned.message, "kész");

  ChildOutcome failed = run_limited([]() -> std::string { throw Failure("Hiba\nsorok"); }, {});
  EXPECT_EQ(failed.end, ChildEnd::kFailed) << failed;
  EXPECT_EQ(failed.message, "Hiba\nsorok");

  ChildOutcome threw = run_limited([]() -> std::string { throw std::logic_error("x"); }, {});
  EXPECT_EQ(threw.end, ChildEnd::kThrew) << threw;

  ChildOutcome died = run_limited([]() -> std::string { std::abort(); return ""; }, {});
  EXPECT_EQ(died.end, ChildEnd::kDied) << died;
  EXPECT_EQ(died.signal, SIGABRT);
}

// The limit is what makes the hostile-document tests meaningful: an allocation beyond it must
// fail in the child, while the same amount below it must succeed.
TEST(LimitedChild, MemoryLimitStopsLargeAllocations) {
  if (address_sanitizer_active()) GTEST_SKIP() << "no address-space limit under AddressSanitizer";
  ChildLimits limits;
  limits.extra_memory = 64 << 20;
  auto allocate = [](size_t bytes) {
    return [bytes] {
      // Filling the block with ones touches all its pages, so that it counts towards the peak
      // resident memory checked below.
      std::vector<char> block(bytes, 1);
      return std::to_string(block[bytes - 1]);
    };
  };
  ChildOutcome small = run_limited(allocate(16 << 20), limits);
  EXPECT_EQ(small.end, ChildEnd::kReturned) << small;
  EXPECT_GE(small.peak_rss_kib, 16 << 10);
  // 1 GiB is sixteen times the extra 64 MiB, so the vector's allocation throws std::bad_alloc in
  // the child.
  ChildOutcome large = run_limited(allocate(size_t{1} << 30), limits);
  EXPECT_EQ(large.end, ChildEnd::kOutOfMemory) << large;
  EXPECT_TRUE(large.memory_limited);
}

TEST(LimitedChild, CpuLimitEndsEndlessLoops) {
  ChildLimits limits;
  limits.cpu_seconds = 1;
  ChildOutcome outcome = run_limited(
      [] {
        // volatile keeps the compiler from dropping a loop that has no visible effect.
        volatile unsigned long counter = 0;
        for (;;) counter = counter + 1;
        return std::string();
      },
      limits);
  EXPECT_EQ(outcome.end, ChildEnd::kDied) << outcome;
  // SIGXCPU comes at the soft limit of one second, ahead of both the hard limit and the two-minute
  // alarm.
  EXPECT_EQ(outcome.signal, SIGXCPU);
}

}  // namespace
