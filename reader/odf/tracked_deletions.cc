/*
 * Marks count only if their id was registered beforehand as a deletion; open ids are kept in a
 * list, so ranges may overlap.
 */
#include "reader/odf/tracked_deletions.h"

#include <algorithm>

void TrackedDeletions::change_start(std::string_view id) {
  std::string key(id);
  if (regions_.contains(key)) open_.push_back(std::move(key));
}

void TrackedDeletions::change_end(std::string_view id) {
  auto open = std::find(open_.rbegin(), open_.rend(), id);
  // base() lies one past the element found, hence the step; an end that matches no open range
  // changes nothing.
  if (open != open_.rend()) open_.erase(std::next(open).base());
}
