/*
 * Lookups share the lock and insertions take it alone, so threads reading kept titles don't hold
 * one another up.
 */
#include "matching/many_fits_memo.h"

#include <mutex>

std::optional<CoverMatch> ManyFitsMemo::find(std::string_view folded_title) const {
  if (empty_.load(std::memory_order_acquire)) return std::nullopt;
  std::shared_lock lock(mutex_);
  auto found = matches_.find(folded_title);
  if (found == matches_.end()) return std::nullopt;
  return found->second;
}

void ManyFitsMemo::keep(std::string_view folded_title, const CoverMatch& match) {
  if (match.other_fit_count < kManyFits) return;
  std::unique_lock lock(mutex_);
  // When two threads bring the same title, emplace leaves the first match in place.
  matches_.emplace(std::string(folded_title), match);
  empty_.store(false, std::memory_order_release);
}
