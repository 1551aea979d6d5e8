#include "matching/code_point_folding.h"

#include <atomic>
#include <cstdint>

#include "base/unicode.h"

namespace {

bool is_kept_by_folding(char32_t c) {
  return (c >= U'a' && c <= U'z') || (c >= U'0' && c <= U'9') || c == U' ';
}

bool is_kept_by_cleaning(char32_t c) {
  return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || (c >= U'0' && c <= U'9') ||
         c == U'-' || c == U'_' || c == U' ' || c == U'.';
}

std::string fold_by_icu(char32_t c) {
  std::u32string one(1, c);
  std::string kept;
  for (char32_t part : decompose_canonical(to_lower_full(one))) {
    if (is_kept_by_folding(part)) kept += static_cast<char>(part);
  }
  return kept;
}

std::string clean_by_icu(char32_t c) {
  std::u32string one(1, c);
  std::string kept;
  for (char32_t part : decompose_canonical(one)) {
    if (is_kept_by_cleaning(part)) kept += static_cast<char>(part);
  }
  return kept;
}

// Results for the Basic Multilingual Plane, one word each: the low byte is 1 + the length (0 for
// not worked out yet), the other seven bytes the kept characters. Every thread that meets an
// empty entry works out the same value, so relaxed order suffices.
class Memo {
 public:
  using Rule = std::string (*)(char32_t);
  explicit constexpr Memo(Rule rule) : rule_(rule) {}

  void append(char32_t c, std::string& out) {
    if (c >= kPlane) {
      out += rule_(c);
      return;
    }
    uint64_t entry = entries_[c].load(std::memory_order_relaxed);
    if (entry == 0) {
      std::string kept = rule_(c);
      if (kept.size() > 7) {  // no character does this, but stay correct if one ever did
        out += kept;
        return;
      }
      entry = 1 + kept.size();
      for (size_t k = 0; k < kept.size(); ++k)
        entry |= uint64_t{static_cast<unsigned char>(kept[k])} << (8 * (k + 1));
      entries_[c].store(entry, std::memory_order_relaxed);
    }
    for (size_t k = 0; k + 1 < (entry & 0xFF); ++k)
      out += static_cast<char>((entry >> (8 * (k + 1))) & 0xFF);
  }

 private:
  static constexpr char32_t kPlane = 0x10000;
  Rule rule_;
  std::atomic<uint64_t> entries_[kPlane] = {};
};

Memo folding(fold_by_icu);
Memo cleaning(clean_by_icu);

}  // namespace

void append_folded(char32_t c, std::string& out) {
  if (c < 0x80) {
    if (c >= U'A' && c <= U'Z') c += U'a' - U'A';
    if (is_kept_by_folding(c)) out += static_cast<char>(c);
    return;
  }
  folding.append(c, out);
}

void append_cleaned(char32_t c, std::string& out) {
  if (c < 0x80) {
    if (is_kept_by_cleaning(c)) out += static_cast<char>(c);
    return;
  }
  cleaning.append(c, out);
}
