/*
 * Changes one environment variable in the constructor and puts its earlier state back in the
 * destructor, including the state of not being set at all.
 */
#ifndef PELKOR_TESTING_SCOPED_ENV_H_
#define PELKOR_TESTING_SCOPED_ENV_H_

#include <stdlib.h>

#include <optional>
#include <string>

// Sets or unsets an environment variable until the end of the scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    // Copied before the change, since setenv and unsetenv may invalidate getenv's pointer.
    if (const char* old = ::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  // Just the pointer is kept, so the name must outlive the object, as a string literal does.
  const char* name_;
  std::optional<std::string> old_;
};

#endif  // PELKOR_TESTING_SCOPED_ENV_H_
