/*
 * Runs one document through the plain table reader and through the book extraction, and aborts
 * when a result breaks a promise. A Failure is an accepted outcome and becomes "hiba" in the
 * summary. Other exceptions aren't caught, so they end the run like a crash. The two passes share
 * nothing but the input path, and a Failure in one doesn't skip the other.
 */
#include "testing/fuzz_input.h"

#include <cstdio>
#include <cstdlib>

#include "base/failure.h"
#include "base/unicode.h"
#include "base/utf8.h"
#include "conversion/book_extraction.h"
#include "reader/document_reader.h"

namespace {

// Calls abort directly instead of using assert, so the checks also hold in builds with NDEBUG.
void require(bool promise, const char* what) {
  if (promise) return;
  std::fprintf(stderr, "broken promise: %s\n", what);
  std::abort();
}

// Relies on sanitize_utf8 changing text that isn't valid: an unchanged copy means valid input.
bool valid_utf8(const std::string& text) { return sanitize_utf8(text) == text; }

// True for empty text, so a book without an ISBN passes.
bool all_digits(const std::string& text) {
  for (char32_t c : utf8_to_u32(text)) {
    if (!is_decimal_digit(c)) return false;
  }
  return true;
}

std::string read_tables(const std::string& docx_path) {
  try {
    std::vector<Table> tables = read_document_tables(docx_path);
    size_t rows = 0;
    for (const Table& table : tables) {
      for (const Row& row : table) {
        ++rows;
        for (const std::string& cell : row) require(valid_utf8(cell), "cell text is UTF-8");
      }
    }
    return std::to_string(tables.size()) + " táblázat, " + std::to_string(rows) + " sor";
  } catch (const Failure& failure) {
    std::string message = failure.what();
    require(!message.empty(), "a failure has a message");
    require(valid_utf8(message), "a failure's message is UTF-8");
    return "hiba";
  }
}

std::string extract(const std::string& docx_path, const std::string& cover_folder) {
  try {
    // No input may start LibreOffice: an old format is refused as if it were not installed.
    OfficeOptions no_office;
    // Both settings are needed: one stops the search in PATH, the other empties the list of
    // folders to look in.
    no_office.search_path = false;
    no_office.program_folders.clear();
    Extraction extraction = extract_books(docx_path, cover_folder, true, no_office);
    // Covers are matched to books by position, so the sizes must agree even for books without a
    // cover.
    require(extraction.books.size() == extraction.covers.size(), "one cover entry per book");
    for (const Book& book : extraction.books) {
      require(!book.author.empty(), "every book has an author");
      require(all_digits(book.isbn), "an ISBN is digits only");
      for (const std::string* field : {&book.author, &book.title, &book.isbn, &book.description,
                                       &book.manu, &book.editi, &book.image}) {
        require(valid_utf8(*field), "book fields are UTF-8");
      }
    }
    for (const std::string& problem : extraction.problems) {
      require(valid_utf8(problem), "a problem's text is UTF-8");
    }
    return std::to_string(extraction.books.size()) + " könyv, " +
           std::to_string(extraction.problems.size()) + " probléma";
  } catch (const Failure& failure) {
    require(valid_utf8(failure.what()), "a failure's message is UTF-8");
    return "hiba";
  }
}

}  // namespace

std::string exercise_document(const std::string& docx_path, const std::string& cover_folder) {
  return read_tables(docx_path) + "; " + extract(docx_path, cover_folder);
}

// The list ends with nullptr, so callers loop until they meet it. It is static, so the pointers
// stay valid after the return. The names mix accents, spaces, an underscore and three extensions.
const char* const* fuzz_cover_names() {
  static const char* const names[] = {"egri_csillagok.jpg", "Kőszívű ember fiai.png",
                                      "borito 01.jpeg", nullptr};
  return names;
}
