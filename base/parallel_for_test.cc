/*
 * Checks that the loop calls each index exactly once and reports the same failure as a plain loop
 * would, with one thread and with several.
 */
#include "base/parallel_for.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

TEST(ParallelFor, EveryIndexOnceWhateverTheThreads) {
  for (unsigned threads : {0u, 1u, 3u, 64u}) {
    SCOPED_TRACE(threads);
    // Atomic, so that two threads wrongly given the same index would still be counted as 2.
    std::vector<std::atomic<int>> calls(1000);
    parallel_for(calls.size(), threads, [&](size_t i) { ++calls[i]; });
    for (size_t i = 0; i < calls.size(); ++i) ASSERT_EQ(calls[i], 1) << i;
  }
  parallel_for(0, 4, [](size_t) { FAIL() << "no index below 0"; });
}

// Whichever thread fails first in time, the failure told is the lowest index's, as in a loop.
TEST(ParallelFor, TheLowestFailingIndexIsRethrown) {
  for (unsigned threads : {1u, 4u}) {
    SCOPED_TRACE(threads);
    try {
      parallel_for(200, threads, [](size_t i) {
        // Throws at 7, 57, 107 and 157; only 7 may come out.
        if (i % 50 == 7) throw std::runtime_error(std::to_string(i));
      });
      ADD_FAILURE() << "nothing thrown";
    } catch (const std::runtime_error& failure) {
      EXPECT_STREQ(failure.what(), "7");
    }
  }
}

}  // namespace
