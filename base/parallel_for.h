#ifndef PELKOR_BASE_PARALLEL_FOR_H_
#define PELKOR_BASE_PARALLEL_FOR_H_

#include <cstddef>
#include <functional>

// Calls work(i) for every i below `count` on up to `threads` threads at once (0: one for each
// processor of the machine), and returns when all calls are done. Indices are handed out in
// ascending order, each to one thread, so that what work(i) writes for its own i needs no lock
// and the results do not depend on the number of threads.
//
// When calls throw, no further index is handed out, and the exception of the lowest index is
// rethrown: the one a loop in order would have met first.
void parallel_for(size_t count, unsigned threads, const std::function<void(size_t)>& work);

#endif  // PELKOR_BASE_PARALLEL_FOR_H_
