#include "matching/stem_lookup.h"

#include <bit>
#include <functional>

StemLookup::StemLookup(const std::vector<std::string>& stems) : stems_(stems) {
  // At most half full, so that probe runs stay short.
  slots_.assign(std::bit_ceil(2 * stems.size() + 1), kEmpty);
  for (size_t index = 0; index < stems.size(); ++index) {
    if (stems[index].empty()) continue;
    size_t slot = slot_of(stems[index]);
    // Filled in listing order: a stem already there is an earlier name's.
    if (slots_[slot] == kEmpty) slots_[slot] = static_cast<uint32_t>(index);
  }
}

size_t StemLookup::slot_of(std::string_view text) const {
  size_t mask = slots_.size() - 1;
  for (size_t slot = std::hash<std::string_view>()(text) & mask;; slot = (slot + 1) & mask) {
    if (slots_[slot] == kEmpty || stems_[slots_[slot]] == text) return slot;
  }
}

std::optional<size_t> StemLookup::first_equal(std::string_view folded_title) const {
  if (folded_title.empty()) return std::nullopt;
  uint32_t index = slots_[slot_of(folded_title)];
  if (index == kEmpty) return std::nullopt;
  return index;
}
