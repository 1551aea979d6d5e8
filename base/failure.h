#ifndef PELKOR_BASE_FAILURE_H_
#define PELKOR_BASE_FAILURE_H_

#include <stdexcept>
#include <string>

// Every failure of a conversion is one of these: a single message text, shown to the user unchanged.
class Failure : public std::runtime_error {
 public:
  explicit Failure(const std::string& message) : std::runtime_error(message) {}
};

#endif  // PELKOR_BASE_FAILURE_H_
