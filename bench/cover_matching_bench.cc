#include <benchmark/benchmark.h>

#include "cover_names.h"
#include "matching/cover_matcher.h"
#include "matching/cover_matching.h"

namespace {

void BM_Normalize(benchmark::State& state) {
  CoverNameGenerator generate(1);
  std::vector<std::string> titles;
  for (int n = 0; n < 1000; ++n) titles.push_back(generate.title());
  size_t next = 0;
  for (auto _ : state) benchmark::DoNotOptimize(normalize(titles[next++ % titles.size()]));
}
BENCHMARK(BM_Normalize);

// A folded title against the folded stem of a cover named after it.
void BM_SimilarityRatio(benchmark::State& state) {
  CoverNameGenerator generate(2);
  std::vector<std::pair<std::string, std::string>> pairs;
  for (int n = 0; n < 1000; ++n) {
    std::string title = generate.title();
    pairs.emplace_back(normalize(title),
                       normalize(split_stem_extension(generate.file_name_for(title)).stem));
  }
  size_t next = 0;
  for (auto _ : state) {
    const auto& [a, b] = pairs[next++ % pairs.size()];
    benchmark::DoNotOptimize(similarity_ratio(a, b));
  }
}
BENCHMARK(BM_SimilarityRatio);

void BM_SimilarityRatioLong(benchmark::State& state) {
  CoverNameGenerator generate(3);
  std::string a = normalize(generate.long_text(1000));
  std::string b = normalize(generate.long_text(300));
  for (auto _ : state) benchmark::DoNotOptimize(similarity_ratio(a, b));
}
BENCHMARK(BM_SimilarityRatioLong);

// One title against a folder of N names; the titles cycle through the library's books, a quarter
// of which have no cover of their own.
void BM_CoverMatcher(benchmark::State& state) {
  CoverNameGenerator generate(4);
  CoverLibrary library = generate.library(static_cast<size_t>(state.range(0)));
  CoverMatcher matcher(library.file_names);
  size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(matcher.match(library.titles[next++ % library.titles.size()]));
  }
  state.SetItemsProcessed(state.iterations());

  // How the titles were settled, to read the timing by.
  double contained = 0, by_ratio = 0, several_fit = 0;
  for (const std::string& title : library.titles) {
    std::optional<CoverMatch> found = matcher.match(title);
    if (found) (found->kind == MatchKind::kRatio ? by_ratio : contained) += 1;
    if (found && found->other_fit_count > 0) several_fit += 1;
  }
  double titles = static_cast<double>(library.titles.size());
  state.counters["contained"] = contained / titles;
  state.counters["by_ratio"] = by_ratio / titles;
  state.counters["several_fit"] = several_fit / titles;
}
BENCHMARK(BM_CoverMatcher)->Arg(300)->Arg(3000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The plain rule, folding every name for every title, for comparison.
void BM_FindBestImage(benchmark::State& state) {
  CoverNameGenerator generate(4);
  CoverLibrary library = generate.library(static_cast<size_t>(state.range(0)));
  size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        find_best_image(library.titles[next++ % library.titles.size()], library.file_names));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FindBestImage)->Arg(300)->Arg(3000)->Unit(benchmark::kMillisecond);

// A 1000-character title against 300 names of 300 characters each, none contained.
void BM_CoverMatcherLongTexts(benchmark::State& state) {
  CoverNameGenerator generate(5);
  std::vector<std::string> names;
  for (int n = 0; n < 300; ++n) names.push_back(generate.long_text(300) + ".jpg");
  CoverMatcher matcher(names);
  std::string title = generate.long_text(1000);
  for (auto _ : state) benchmark::DoNotOptimize(matcher.match(title));
}
BENCHMARK(BM_CoverMatcherLongTexts)->Unit(benchmark::kMicrosecond);

}  // namespace
