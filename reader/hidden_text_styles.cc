#include "reader/hidden_text_styles.h"

namespace {

// A real styles part holds a few hundred styles.
constexpr size_t kMostStyles = 100000;
// Chains may loop; Word and Writer stop long before this.
constexpr int kLongestChain = 64;

}  // namespace

void HiddenTextStyles::add(std::string name, Style style) {
  if (++added_ > kMostStyles) return;
  styles_.insert_or_assign(std::move(name), std::move(style));
}

std::optional<bool> HiddenTextStyles::hides(std::string_view name) const {
  std::string current(name);
  for (int step = 0; step < kLongestChain && !current.empty(); ++step) {
    auto found = styles_.find(current);
    if (found == styles_.end()) break;
    if (found->second.hidden) return found->second.hidden;
    current = found->second.parent;
  }
  return std::nullopt;
}
