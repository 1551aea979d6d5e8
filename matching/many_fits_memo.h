#ifndef PELKOR_MATCHING_MANY_FITS_MEMO_H_
#define PELKOR_MATCHING_MANY_FITS_MEMO_H_

#include <atomic>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "matching/cover_match.h"

// The containment matches of titles that many pictures fit, by folded title. Finding such a match
// looks at every picture that fits, so a catalogue that holds the title many times over (a
// series, titles of one word, a folder whose every name holds every title) would pay that for
// each book: kept here, the title costs it once. Only such matches are kept, so an ordinary
// catalogue keeps next to nothing. Safe to use from several threads at once.
class ManyFitsMemo {
 public:
  // A match is worth keeping when at least this many other pictures fit.
  static constexpr size_t kManyFits = 2 * kOtherFitsNamed;

  std::optional<CoverMatch> find(std::string_view folded_title) const;

  // Keeps `match` for `folded_title` when many pictures fit it.
  void keep(std::string_view folded_title, const CoverMatch& match);

 private:
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
  };

  mutable std::shared_mutex mutex_;
  std::atomic<bool> empty_{true};  // spares the lock while nothing is kept
  std::unordered_map<std::string, CoverMatch, Hash, std::equal_to<>> matches_;
};

#endif  // PELKOR_MATCHING_MANY_FITS_MEMO_H_
