#include "conversion/book_extraction.h"

#include <utility>

#include "base/failure.h"
#include "base/white_space.h"
#include "conversion/folder_listing.h"
#include "conversion/isbn_marker.h"
#include "matching/cover_matching.h"
#include "reader/document_reader.h"

namespace {

const char kUnknownTitle[] = "Ismeretlen cím";
const char kUnknownAuthor[] = "Ismeretlen";

std::string table_heading(size_t table_count) {
  return "Hiba a(z) " + std::to_string(table_count) + ". táblázatnál!\n\n";
}

std::string cover_failure(size_t table_count, const std::string& title) {
  return table_heading(table_count) + "Nem található megfelelő kép a következő könyvhöz:\n'" +
         title + "'\n\nKérlek, ellenőrizd a képek mappáját!";
}

std::string isbn_failure(size_t table_count, const std::string& title) {
  return table_heading(table_count) + "Hiányzik az ISBN szám a következő könyvnél:\n'" + title +
         "'";
}

// Walks the tables as the reader streams them. Only rows 1 and 2 of a table are read; a row is
// used only when it lists at least three cells.
//
// The reader finds some faults of a document (a damaged or cut-off part, a part that is no Word
// document) only on its way through it. So a failure ends the reading of books but not of the
// document: the rest is read through, and a fault found there is the failure told, as it would be
// had the document failed to open.
class BookTableReader : public TableVisitor {
 public:
  BookTableReader(const CoverMatcher& matcher, bool collect_problems, Extraction& out)
      : matcher_(matcher), collect_problems_(collect_problems), out_(out) {}

  void begin_table() override {
    ++table_count_;
    current_book_title_ = kUnknownTitle;
    row_index_ = 0;
  }

  void row(const Row& cells) override {
    if (failure_) return;
    size_t index = row_index_++;
    if (cells.size() < 3) return;
    if (index == 1) {
      read_book_row(cells);
    } else if (index == 2 && !out_.books.empty()) {
      read_description_row(cells);
    }
  }

  void end_table() override {}

  // Ends the run once the whole document has been read.
  void fail(std::string text) {
    if (!failure_) failure_ = std::move(text);
  }
  const std::optional<std::string>& failure() const { return failure_; }

 private:
  void read_book_row(const Row& cells) {
    Book book;
    book.author = trim_white_space(cells[1]);
    if (book.author.empty()) book.author = kUnknownAuthor;
    book.title = trim_white_space(cells[2]);
    if (cells.size() > 3) book.manu = trim_white_space(cells[3]);
    if (cells.size() > 4) book.editi = trim_white_space(cells[4]);
    current_book_title_ = book.title;

    BookCover cover{table_count_, matcher_.match(book.title), ""};
    if (cover.match) {
      cover.entry = matcher_.file_list()[cover.match->index];
      book.image = clean_filename_for_joomla(cover.entry);
    } else {
      problem(cover_failure(table_count_, current_book_title_));
    }
    out_.books.push_back(std::move(book));
    out_.covers.push_back(std::move(cover));
  }

  void read_description_row(const Row& cells) {
    std::string text;
    for (size_t i = 0; i < cells.size(); ++i) {
      if (i > 0) text += ' ';
      text += trim_white_space(cells[i]);
    }
    std::optional<IsbnMarker> marker = find_isbn_marker(text);
    if (!marker) {
      problem(isbn_failure(table_count_, current_book_title_));
      return;
    }
    Book& book = out_.books.back();
    book.description = trim_white_space(std::string_view(text).substr(0, marker->start));
    book.isbn = std::move(marker->digits);
  }

  void problem(std::string text) {
    if (!collect_problems_) {
      fail(std::move(text));
      return;
    }
    out_.problems.push_back(std::move(text));
  }

  const CoverMatcher& matcher_;
  const bool collect_problems_;
  Extraction& out_;
  size_t table_count_ = 0;
  size_t row_index_ = 0;
  std::string current_book_title_ = kUnknownTitle;
  std::optional<std::string> failure_;
};

}  // namespace

Extraction extract_books(const std::string& file_path, const std::string& image_folder,
                         bool collect_problems) {
  // The document is opened first, so that a bad document fails before the folder is looked at.
  std::unique_ptr<TableDocument> document = open_document(file_path);
  FolderEntries entries;
  std::optional<std::string> listing_failure;
  if (path_exists(image_folder)) {
    // A folder that can't be listed ends the run too, once the document has been read through.
    try {
      entries = list_cover_candidates(image_folder);
    } catch (const Failure& failure) {
      listing_failure = failure.what();
    }
  }
  CoverMatcher matcher(std::move(entries.covers));

  Extraction out;
  out.format = document->format();
  out.other_entries = std::move(entries.others);
  BookTableReader reader(matcher, collect_problems, out);
  if (listing_failure) reader.fail(*listing_failure);
  document->read_tables(reader);
  if (reader.failure()) throw Failure(*reader.failure());
  out.file_list = matcher.file_list();
  return out;
}

Books process_docx_table(const std::string& file_path, const std::string& image_folder) {
  return extract_books(file_path, image_folder, false).books;
}
