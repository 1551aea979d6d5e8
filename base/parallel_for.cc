/*
 * Spreads the indices over several threads through one shared counter: each thread takes the next
 * index when it is done with its last, so slow calls do not hold up the rest.
 */
#include "base/parallel_for.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

void parallel_for(size_t count, unsigned threads, const std::function<void(size_t)>& work) {
  if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
  threads = static_cast<unsigned>(std::min<size_t>(threads, count));
  std::atomic<size_t> next{0};
  std::atomic<bool> failed{false};
  std::mutex failure_mutex;
  // No valid index reaches `count`, so the first failure is always recorded.
  size_t failed_index = count;
  std::exception_ptr failure;
  auto run = [&] {
    while (!failed.load(std::memory_order_relaxed)) {
      size_t i = next.fetch_add(1);
      if (i >= count) return;
      try {
        work(i);
      } catch (...) {
        std::lock_guard lock(failure_mutex);
        // Indices below a failing one were handed out earlier and still finish, so 7 replaces a 57
        // that failed sooner.
        if (i < failed_index) {
          failed_index = i;
          failure = std::current_exception();
        }
        failed.store(true);
      }
    }
  };
  std::vector<std::thread> others;
  // The calling thread works too; a thread that cannot be started leaves its share to the others.
  for (unsigned t = 1; t < threads; ++t) {
    try {
      others.emplace_back(run);
    } catch (const std::system_error&) {
      break;
    }
  }
  run();
  for (std::thread& thread : others) thread.join();
  // Read without the lock, since all other threads are joined.
  if (failure) std::rethrow_exception(failure);
}
