#include "pictures/area_scaling.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace {

// How one source pixel (or row) of a side of `from` pixels spreads over a side of `to` pixels.
// Both sides are laid on a common scale of from × to units: a source pixel spans `to` units, a
// target pixel `from` units, so a source pixel overlaps at most two target pixels when scaling
// down, and every weight is a whole number.
struct Spread {
  int first = 0;             // the target pixel the source pixel starts in
  std::uint32_t weight = 0;  // its units inside `first`
  std::uint32_t rest = 0;    // its units inside first + 1
};

std::vector<Spread> spreads(int from, int to) {
  std::vector<Spread> out(from);
  for (int i = 0; i < from; ++i) {
    std::int64_t start = std::int64_t{i} * to;
    std::int64_t end = start + to;
    std::int64_t first = start / from;
    std::int64_t boundary = (first + 1) * from;
    out[i].first = static_cast<int>(first);
    if (end <= boundary) {
      out[i].weight = static_cast<std::uint32_t>(to);
    } else {
      out[i].weight = static_cast<std::uint32_t>(boundary - start);
      out[i].rest = static_cast<std::uint32_t>(end - boundary);
    }
  }
  return out;
}

}  // namespace

Picture scale_by_area(const Picture& picture, int width, int height) {
  if (width <= 0 || height <= 0 || width > picture.width || height > picture.height) {
    throw std::invalid_argument("scale_by_area: the target must be smaller than the source");
  }
  const std::vector<Spread> columns = spreads(picture.width, width);
  const std::vector<Spread> rows = spreads(picture.height, height);
  // Each target pixel sums picture.width × picture.height units of weight over values below 256:
  // at most 255 × 10^8 for the largest picture allowed, well inside 64 bits.
  const std::uint64_t total = std::uint64_t(picture.width) * std::uint64_t(picture.height);
  const size_t target_row = size_t(width) * 3;
  std::vector<std::uint64_t> row_sum(target_row);
  std::vector<std::uint64_t> current(target_row), next(target_row);
  Picture out{width, height, std::vector<unsigned char>(target_row * height)};

  auto emit = [&](int y) {
    unsigned char* dst = out.rgb.data() + size_t(y) * target_row;
    for (size_t k = 0; k < target_row; ++k) {
      dst[k] = static_cast<unsigned char>((current[k] + total / 2) / total);
    }
  };

  int target_y = 0;
  for (int y = 0; y < picture.height; ++y) {
    const unsigned char* src = picture.rgb.data() + size_t(y) * picture.width * 3;
    std::fill(row_sum.begin(), row_sum.end(), 0);
    for (int x = 0; x < picture.width; ++x) {
      const Spread& s = columns[x];
      std::uint64_t* first = row_sum.data() + size_t(s.first) * 3;
      for (int c = 0; c < 3; ++c) first[c] += std::uint64_t(src[3 * x + c]) * s.weight;
      if (s.rest) {
        for (int c = 0; c < 3; ++c) first[3 + c] += std::uint64_t(src[3 * x + c]) * s.rest;
      }
    }
    const Spread& r = rows[y];
    while (target_y < r.first) {  // the rows before this one's are complete
      emit(target_y++);
      current.swap(next);
      std::fill(next.begin(), next.end(), 0);
    }
    for (size_t k = 0; k < target_row; ++k) {
      current[k] += row_sum[k] * r.weight;
      if (r.rest) next[k] += row_sum[k] * r.rest;
    }
  }
  while (target_y < height) {
    emit(target_y++);
    current.swap(next);
    std::fill(next.begin(), next.end(), 0);
  }
  return out;
}
