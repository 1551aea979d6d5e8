/*
 * Counts matching characters by finding the longest common run of two strings and repeating the
 * search to the left and right of it. The entry point first marks the bytes that are too frequent
 * in b, and the recursion works on half-open index ranges of the unchanged strings.
 */
#include "testing/textbook_gestalt.h"

#include <array>

namespace {

size_t textbook_matching(const std::string& a, const std::string& b,
                         const std::array<bool, 256>& popular, size_t alo, size_t ahi,
                         size_t blo, size_t bhi) {
  if (alo >= ahi || blo >= bhi) return 0;
  size_t best_i = alo, best_j = blo, best_k = 0;
  for (size_t i = alo; i < ahi; ++i) {
    for (size_t j = blo; j < bhi; ++j) {
      size_t k = 0;
      while (i + k < ahi && j + k < bhi && a[i + k] == b[j + k] &&
             !popular[static_cast<unsigned char>(a[i + k])]) {
        ++k;
      }
      // Among equally long runs the earliest in a, then in b, is kept; this decides where the
      // recursion splits.
      if (k > best_k) best_i = i, best_j = j, best_k = k;
    }
  }
  // Widening ignores the popular table, so a run can grow over popular characters beside it.
  while (best_i > alo && best_j > blo && a[best_i - 1] == b[best_j - 1]) {
    --best_i, --best_j, ++best_k;
  }
  while (best_i + best_k < ahi && best_j + best_k < bhi &&
         a[best_i + best_k] == b[best_j + best_k]) {
    ++best_k;
  }
  if (best_k == 0) return 0;
  return best_k + textbook_matching(a, b, popular, alo, best_i, blo, best_j) +
         textbook_matching(a, b, popular, best_i + best_k, ahi, best_j + best_k, bhi);
}

}  // namespace

size_t textbook_matching_characters(const std::string& a, const std::string& b) {
  std::array<bool, 256> popular{};
  if (b.size() >= 200) {
    std::array<size_t, 256> counts{};
    for (char c : b) ++counts[static_cast<unsigned char>(c)];
    // With 200 bytes in b the limit is 200 / 100 + 1 = 3, so a byte is popular from its fourth
    // occurrence.
    for (size_t c = 0; c < 256; ++c) popular[c] = counts[c] > b.size() / 100 + 1;
  }
  return textbook_matching(a, b, popular, 0, a.size(), 0, b.size());
}

