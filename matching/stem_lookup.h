#ifndef PELKOR_MATCHING_STEM_LOOKUP_H_
#define PELKOR_MATCHING_STEM_LOOKUP_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The first name, in listing order, whose folded stem equals a folded title: an open-addressing
// hash table of positions, so that the equal stem, which wins over every other containment, costs
// one lookup however many names hold the title. Empty stems are not filed.
class StemLookup {
 public:
  // Keeps a reference to `stems` (in listing order), which must outlive the lookup.
  explicit StemLookup(const std::vector<std::string>& stems);

  std::optional<size_t> first_equal(std::string_view folded_title) const;

 private:
  static constexpr uint32_t kEmpty = UINT32_MAX;

  size_t slot_of(std::string_view text) const;  // where `text` is, or the empty slot it would take

  const std::vector<std::string>& stems_;
  std::vector<uint32_t> slots_;  // positions in `stems_`, or kEmpty; a power of two of them
};

#endif  // PELKOR_MATCHING_STEM_LOOKUP_H_
