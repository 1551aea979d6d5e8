#ifndef PELKOR_BASE_READ_UP_TO_H_
#define PELKOR_BASE_READ_UP_TO_H_

#include <sys/types.h>

#include <cstddef>

// Reads up to `size` bytes from `fd`, fewer only at the end of the file, going on after
// interrupted and short reads; -1 on failure, with errno set.
ssize_t read_up_to(int fd, char* buffer, size_t size);

#endif  // PELKOR_BASE_READ_UP_TO_H_
