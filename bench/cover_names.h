#ifndef PELKOR_BENCH_COVER_NAMES_H_
#define PELKOR_BENCH_COVER_NAMES_H_

#include <cstdint>
#include <random>
#include <string>
#include <vector>

// Book titles and a cover folder that look like a Hungarian library's: the folder holds one
// picture for about three titles in four, named by hand from the title in the many ways people
// do (accents kept or dropped, low lines or hyphens, the author in front, "_borito" behind,
// shortened, mistyped, shouted), in listing order, among camera and system files.
struct CoverLibrary {
  std::vector<std::string> titles;
  std::vector<std::string> file_names;
};

class CoverNameGenerator {
 public:
  explicit CoverNameGenerator(uint32_t seed) : random_(seed) {}

  // About `names` entries in the folder, and the titles of the books behind them.
  CoverLibrary library(size_t names);

  std::string title();
  std::string file_name_for(const std::string& title);
  std::string camera_name();
  // A text of words of about `length` bytes.
  std::string long_text(size_t length);
  std::string word();
  std::string author();

  size_t pick(size_t n) { return random_() % n; }
  bool chance(int percent) { return static_cast<int>(pick(100)) < percent; }

 private:
  std::string typo(std::string text);

  std::mt19937 random_;
};

#endif  // PELKOR_BENCH_COVER_NAMES_H_
