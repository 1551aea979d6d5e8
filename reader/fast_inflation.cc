/*
 * Runs `read` on a wrapped visitor first; when a Failure comes out, the wrapper's flag decides
 * between rethrowing it and a second run whose output is dropped.
 */
#include "reader/fast_inflation.h"

#include "base/failure.h"

namespace {

// Passes every call on and remembers whether the visitor itself threw.
class WatchedVisitor : public TableVisitor {
 public:
  explicit WatchedVisitor(TableVisitor& inner) : inner_(inner) {}
  void begin_table() override { watch([&] { inner_.begin_table(); }); }
  void row(const Row& cells) override { watch([&] { inner_.row(cells); }); }
  void end_table() override { watch([&] { inner_.end_table(); }); }
  bool threw() const { return threw_; }

 private:
  template <typename Call>
  void watch(const Call& call) {
    try {
      call();
    } catch (...) {
      // Never reset, so the flag stays true even if `read` turns the exception into another one.
      threw_ = true;
      throw;
    }
  }
  TableVisitor& inner_;
  bool threw_ = false;
};

class IgnoringVisitor : public TableVisitor {
 public:
  void begin_table() override {}
  void row(const Row&) override {}
  void end_table() override {}
};

}  // namespace

void read_inflating_fast(TableVisitor& visitor,
                         const std::function<void(TableVisitor&, Inflation)>& read) {
  WatchedVisitor watched(visitor);
  try {
    read(watched, Inflation::kFast);
  } catch (const Failure&) {
    if (watched.threw()) throw;
    IgnoringVisitor ignoring;
    read(ignoring, Inflation::kZlib);
    // Reached only if zlib's reading succeeds: the first failure still stands, as the visitor may
    // hold only some rows.
    throw;
  }
}
