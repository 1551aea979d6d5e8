#ifndef PELKOR_MATCHING_GESTALT_MATCHER_H_
#define PELKOR_MATCHING_GESTALT_MATCHER_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// The matched-character count M of the Ratcliff/Obershelp gestalt match, for many first texts
// against one second text. Preparing the second text (its popular characters and where each
// character stands) is done once; the buffers are reused, so counting allocates nothing once
// they have grown to size.
class GestaltMatcher {
 public:
  // The matcher keeps a view of `b`: the text must outlive its use here.
  void set_second(std::string_view b);

  // M for `a` against the second text set last.
  size_t matching_characters(std::string_view a);

 private:
  struct Run {
    size_t a_begin;
    size_t b_begin;
    size_t length;
  };
  struct Ranges {
    size_t a_begin, a_end, b_begin, b_end;
  };

  Run longest_run(std::string_view a, const Ranges& r);

  std::string_view b_;
  // Positions in b of each byte value, ascending, popular characters left out:
  // positions_[first_position_[c] .. first_position_[c + 1]).
  std::array<uint32_t, 257> first_position_{};
  std::vector<uint32_t> positions_;
  // One row of the run-length table: run_length_[j] is the length of the common run ending at
  // b[j] in the row stamped row_stamp_[j]. A stamp instead of clearing keeps each row O(matches).
  std::vector<uint32_t> run_length_;
  std::vector<uint64_t> row_stamp_;
  uint64_t next_stamp_ = 1;
  std::vector<Ranges> pending_;
};

#endif  // PELKOR_MATCHING_GESTALT_MATCHER_H_
