#ifndef PELKOR_CONVERSION_BOOK_EXTRACTION_H_
#define PELKOR_CONVERSION_BOOK_EXTRACTION_H_

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "conversion/book.h"
#include "matching/cover_matcher.h"
#include "oldformats/office_options.h"
#include "reader/document_failure.h"

// Reads the book tables of a document of any format (oldformats/any_document.h): one book per
// table, its cover found among the pictures of the cover folder: its
// regular files with a picture's name (folder_listing.h), in the listing's order.
//
// Fails at the first table whose book has no cover or whose description row has no ISBN, with a
// Hungarian message naming the table and the book; failures of the reader and of the file system
// pass up unchanged. Either the whole list is returned or nothing.
Books process_docx_table(const std::string& file_path, const std::string& image_folder);

// How each book of an extraction got its cover, for reports.
struct BookCover {
  size_t table_number;              // counted from 1 over every table
  std::optional<CoverMatch> match;  // absent only when problems are collected
  std::string entry;                // the folder entry as listed, or empty
  // The rows of the book's table when a row after the description row holds text: books merged
  // into one table, of which only the first is read. 0 otherwise.
  size_t unread_table_rows = 0;
  // The ISBNs of the description row's markers after the one read, as each would be read: a
  // description that mentions another book or edition. The first one stays the book's.
  std::vector<std::string> later_isbns = {};
};

// The whole outcome of an extraction, with what a report needs besides the books.
struct Extraction {
  DocumentFormat format = DocumentFormat::kWord;  // what the document's content showed it to be
  Books books;
  std::deque<BookCover> covers;       // one per book, in the same order, grown like Books
  std::vector<std::string> problems;  // the failure texts, in document order
  // One per problem: what a check adds below the failure's text to say what to fix, or empty.
  std::vector<std::string> problem_hints;
  std::vector<std::string> file_list;      // the cover candidates, which CoverMatch indexes
  std::vector<std::string> other_entries;  // the folder's entries that can be no cover
};

// With `collect_problems` false this is process_docx_table with its details kept. With it true,
// the cover and ISBN failures do not end the run: each one's text goes to `problems`, a book
// without a cover is kept (with an empty image) so that its description row is still checked.
// `office` says how a document of an old format reaches LibreOffice.
Extraction extract_books(const std::string& file_path, const std::string& image_folder,
                         bool collect_problems, const OfficeOptions& office = {});

#endif  // PELKOR_CONVERSION_BOOK_EXTRACTION_H_
