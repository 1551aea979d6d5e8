#ifndef PELKOR_READER_ODF_EXPANSION_BUDGET_H_
#define PELKOR_READER_ODF_EXPANSION_BUDGET_H_

#include <cstdint>

// What repetition may add to a document's tables beyond the markup's own content: repeated
// cells, repeated rows, runs of spaces (text:s). A count in the markup is a few bytes however
// large it is, so without a bound a small hostile file could make the reader list rows and
// cells for hours or fill memory with them. Each repeat takes its cost, in bytes of the tables
// it adds, from one budget per document; once the budget is spent it stays spent, and further
// repeats add nothing.
//
// Writer's own large counts (the empty trailing cells and rows that some programs write with
// repeat counts in the thousands or millions) take a little of the budget and stay cheap.
class ExpansionBudget {
 public:
  static constexpr uint64_t kDefaultBytes = uint64_t{16} << 20;

  explicit ExpansionBudget(uint64_t bytes = kDefaultBytes) : left_(bytes) {}

  // Takes `cost` when that much is left, and says whether it did.
  bool take(uint64_t cost) {
    if (cost > left_) {
      left_ = 0;
      return false;
    }
    left_ -= cost;
    return true;
  }

 private:
  uint64_t left_;
};

#endif  // PELKOR_READER_ODF_EXPANSION_BUDGET_H_
