#include "base/latin_transliteration.h"

#include <unicode/translit.h>
#include <unicode/utypes.h>

#include <memory>
#include <mutex>

#include "base/icu_strings.h"

namespace {

// Made at the first call, which only a name in another script brings about: building the transform
// loads and compiles its rules, some 30 ms. One transliterator serves every thread in turn: few
// names need it, each for a few microseconds, and a copy for each call would cost as much again.
struct SharedTransliterator {
  SharedTransliterator() {
    UErrorCode status = U_ZERO_ERROR;
    transliterator.reset(icu::Transliterator::createInstance(
        icu::UnicodeString::fromUTF8("Any-Latin; Latin-ASCII"), UTRANS_FORWARD, status));
    if (U_FAILURE(status)) transliterator.reset();
  }

  std::unique_ptr<icu::Transliterator> transliterator;
  std::mutex mutex;
};

}  // namespace

std::optional<std::u32string> transliterate_to_latin_ascii(std::u32string_view text) {
  static SharedTransliterator shared;
  if (!shared.transliterator) return std::nullopt;
  icu::UnicodeString converted = to_icu(text);
  {
    std::lock_guard<std::mutex> lock(shared.mutex);
    shared.transliterator->transliterate(converted);
  }
  return from_icu(converted);
}
