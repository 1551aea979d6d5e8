#include "matching/cover_matcher.h"

#include <mutex>

#include "matching/best_ratio.h"
#include "matching/containment_index.h"
#include "matching/cover_matching.h"
#include "matching/folded_names.h"
#include "matching/many_fits_memo.h"
#include "matching/written_form.h"

// Gives find_best_cover's answer without its cost: names are folded and indexed once, and
// containment is tried on all names before any ratio, since containment anywhere wins over every
// ratio.

struct CoverMatcher::Impl {
  explicit Impl(std::vector<std::string> names)
      : file_list(std::move(names)), folded(file_list), containment(folded) {}

  std::vector<std::string> file_list;
  FoldedNames folded;
  ContainmentIndex containment;
  ManyFitsMemo many_fits;

  // The stems in written form, made at the first title that folds to nothing: few catalogues
  // have one.
  std::once_flag written_once;
  std::vector<std::string> written_stems;

  const std::vector<std::string>& written() {
    std::call_once(written_once, [&] {
      written_stems.reserve(file_list.size());
      for (const std::string& name : file_list) {
        written_stems.push_back(written_form(split_stem_extension(name).stem));
      }
    });
    return written_stems;
  }
};

CoverMatcher::CoverMatcher(std::vector<std::string> file_list)
    : impl_(std::make_unique<Impl>(std::move(file_list))) {}

CoverMatcher::~CoverMatcher() = default;
CoverMatcher::CoverMatcher(CoverMatcher&&) noexcept = default;
CoverMatcher& CoverMatcher::operator=(CoverMatcher&&) noexcept = default;

const std::vector<std::string>& CoverMatcher::file_list() const { return impl_->file_list; }

std::optional<CoverMatch> CoverMatcher::match(std::string_view title) const {
  std::string folded_title = normalize(title);
  if (folded_title.empty()) return match_written(written_form(title), impl_->written());
  if (auto kept = impl_->many_fits.find(folded_title)) return kept;
  if (auto found = impl_->containment.match(folded_title)) {
    impl_->many_fits.keep(folded_title, *found);
    return found;
  }
  return find_best_ratio(folded_title, impl_->folded);
}
