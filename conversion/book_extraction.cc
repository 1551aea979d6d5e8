#include "conversion/book_extraction.h"

#include <map>
#include <unordered_map>
#include <utility>

#include "base/failure.h"
#include "base/same_contents.h"
#include "base/white_space.h"
#include "conversion/background_matcher.h"
#include "conversion/folder_listing.h"
#include "conversion/isbn_marker.h"
#include "conversion/isbn_near_marker.h"
#include "matching/cover_matching.h"
#include "matching/name_fit.h"
#include "oldformats/any_document.h"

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

// What a check adds below a failure that names a book without a title.
const char kEmptyTitleHint[] =
    "A könyv címe üres (üres cím): a cím a táblázat második sorának harmadik cellájába kerül.";

// ... and below an ISBN failure whose row holds "ISBN 978…", "isbn:", "ISBN-13:" and the like.
const char kNearMarkerHint[] =
    "Tipp: a program csak a pontosan így írt „ISBN:” jelölést olvassa (nagybetűkkel, közvetlenül "
    "utána kettősponttal), például: ISBN: 978-963-415-215-6";

std::string isbn_failure_hint(const std::string& title, std::string_view row_text) {
  std::string hint = title.empty() ? kEmptyTitleHint : "";
  if (has_near_isbn_marker(row_text)) hint += (hint.empty() ? "" : "\n") + std::string(kNearMarkerHint);
  return hint;
}

std::string isbn_failure(size_t table_count, const std::string& title) {
  return table_heading(table_count) + "Hiányzik az ISBN szám a következő könyvnél:\n'" + title +
         "'";
}

std::string quoted(const std::string& text) { return "'" + text + "'"; }

// Two different pictures that would go out under one cleaned name: on the site, one book would
// show the other's cover.
std::string name_clash_failure(const std::string& cleaned, const BookCover& first,
                               const std::string& first_title, const BookCover& second,
                               const std::string& second_title) {
  auto line = [](const BookCover& cover, const std::string& title) {
    return quoted(cover.entry) + " a következő könyvhöz (" + std::to_string(cover.table_number) +
           ". táblázat): " + quoted(title);
  };
  return table_heading(second.table_number) +
         "Két különböző kép kapná ugyanazt a nevet a weboldalon: " + quoted(cleaned) + "\n" +
         line(first, first_title) + "\n" + line(second, second_title) +
         "\n\nKérlek, nevezd át az egyik képet a borítóképek mappájában!";
}

// A picture whose cleaned name keeps no letter or digit would go out as a hidden file (".jpg")
// or a name nobody could tell apart from the next.
std::string empty_name_failure(size_t table_count, const std::string& title,
                               const std::string& entry, const std::string& cleaned) {
  return table_heading(table_count) + "A kép nevéből a weboldalra semmi sem maradna: " +
         quoted(entry) + " (" + quoted(cleaned) + ") a következő könyvhöz:\n" + quoted(title) +
         "\n\nKérlek, nevezd át a képet úgy, hogy betű vagy számjegy is legyen a nevében!";
}

std::string joined_hints(const std::string& first, const std::string& second) {
  if (first.empty() || second.empty()) return first + second;
  return first + "\n" + second;
}

// What a check adds below a cover failure when the folder itself is the cause.
std::string folder_hint(const std::string& folder, bool exists, const FolderEntries& entries) {
  if (folder.empty()) return "Tipp: nincs megadva a képek mappája.";
  if (!exists && is_link_to_nothing(folder)) {
    return "Tipp: a képek mappájának útja szimbolikus link, amely nem vezet létező mappához: " +
           folder;
  }
  if (!exists) return "Tipp: a képek mappája nem létezik: " + folder;
  if (!entries.covers.empty()) return {};
  if (entries.others.empty()) return "Tipp: a képek mappája üres: " + folder;
  return "Tipp: a képek mappájában nincs egyetlen kép sem, csak almappák vagy más fájlok (a "
         "borítóképeknek közvetlenül ebben a mappában kell lenniük): " + folder;
}

std::string folder_entry_path(const std::string& folder, const std::string& entry) {
  if (folder.empty() || folder.back() == '/') return folder + entry;
  return folder + "/" + entry;
}

// Walks the tables as the reader streams them. Only rows 1 and 2 of a table are read; a row is
// used only when it lists at least three cells.
//
// Covers are matched on a second thread while reading goes on, so whether a book has a cover is
// known only at the end. The failures found here are therefore kept in document order with the
// books, and told once the covers are known (`tell_problems`), exactly as if each book had been
// matched when its row was read.
//
// The reader finds some faults of a document (a damaged or cut-off part, a part that is no Word
// document) only on its way through it. So a failure ends the reading of books but not of the
// document: the rest is read through, and a fault found there is the failure told, as it would be
// had the document failed to open.
class BookTableReader : public TableVisitor {
 public:
  BookTableReader(BackgroundMatcher& matcher, const std::string& image_folder,
                  bool collect_problems, Extraction& out)
      : matcher_(matcher),
        image_folder_(image_folder),
        collect_problems_(collect_problems),
        out_(out) {}

  void begin_table() override {
    ++table_count_;
    current_book_title_ = kUnknownTitle;
    row_index_ = 0;
    table_book_ = kNoBook;
    unread_text_ = false;
  }

  void row(const Row& cells) override {
    if (failed_) return;
    size_t index = row_index_++;
    if (index > 2 && !unread_text_) unread_text_ = holds_text(cells);
    if (cells.size() < 3) return;
    if (index == 1) {
      // Once a title has found no cover, nothing after it is told.
      if (!collect_problems_ && matcher_.stopped()) {
        failed_ = true;
        return;
      }
      read_book_row(cells);
    } else if (index == 2 && !out_.books.empty()) {
      read_description_row(cells);
    }
  }

  void end_table() override {
    if (table_book_ != kNoBook && unread_text_) out_.covers[table_book_].unread_table_rows = row_index_;
  }

  // With the covers matched, fills them in and tells the failures in document order: each to
  // `problems`, or the first one thrown.
  // `folder_hint`: what a cover failure adds when the folder holds no picture at all.
  void tell_problems(const CoverMatcher& matcher, const IsbnNamedCovers& isbn_named,
                     const std::string& folder_hint) {
    size_t next_isbn = 0;
    auto tell_isbn_failures_before = [&](size_t book) {
      for (; next_isbn < isbn_failures_.size() && isbn_failures_[next_isbn].books_before <= book;
           ++next_isbn)
        problem(std::move(isbn_failures_[next_isbn].text),
                std::move(isbn_failures_[next_isbn].hint));
    };
    for (size_t i = 0; i < out_.books.size(); ++i) {
      tell_isbn_failures_before(i);
      BookCover& cover = out_.covers[i];
      if (i < matcher_.matched()) cover.match = matcher_.match(i);
      // A picture named by the book's ISBN comes before any ratio and any name that is not the
      // title's own ("A kis herceg.jpg" for "A kis hercegnő"): the description row, read after
      // the title was matched, has the last word.
      if (!isbn_named.empty() && yields_to_isbn_name(cover, matcher.file_list(), out_.books[i])) {
        if (std::optional<size_t> named = isbn_named.find(out_.books[i].isbn))
          cover.match = CoverMatch{*named, MatchKind::kIsbn, 0, 0};
      }
      const std::string& title = out_.books[i].title;
      if (cover.match) {
        cover.entry = matcher.file_list()[cover.match->index];
        out_.books[i].image = clean_filename_for_joomla(cover.entry);
        if (cleaned_name_keeps_letter_or_digit(cover.entry, out_.books[i].image)) {
          check_name_clash(i);
        } else {
          problem(empty_name_failure(cover.table_number, title, cover.entry, out_.books[i].image));
        }
      } else {
        problem(cover_failure(cover.table_number, title),
                joined_hints(title.empty() ? kEmptyTitleHint : "", folder_hint));
      }
    }
    tell_isbn_failures_before(out_.books.size());
  }

 private:
  static constexpr size_t kNoBook = SIZE_MAX;

  static bool yields_to_isbn_name(const BookCover& cover, const std::vector<std::string>& names,
                                  const Book& book) {
    if (!cover.match || cover.match->kind == MatchKind::kRatio) return true;
    return !names_title_exactly(book.title, names[cover.match->index]);
  }

  static bool holds_text(const Row& cells) {
    for (const std::string& cell : cells) {
      if (!trim_white_space(cell).empty()) return true;
    }
    return false;
  }

  // Tells, once per pair of pictures, when book `i`'s cleaned name was given before to a picture
  // of other content. Pictures of the same content under two names stand for one another.
  void check_name_clash(size_t i) {
    const BookCover& cover = out_.covers[i];
    auto [first, added] = first_book_by_name_.emplace(out_.books[i].image, i);
    if (added) return;
    const BookCover& earlier = out_.covers[first->second];
    size_t a = earlier.match->index, b = cover.match->index;
    if (a == b) return;
    auto [verdict, asked] = clashes_.emplace(std::make_pair(a, b), false);
    if (!asked) return;
    verdict->second = !same_file_contents(folder_entry_path(image_folder_, earlier.entry),
                                          folder_entry_path(image_folder_, cover.entry));
    if (!verdict->second) return;
    problem(name_clash_failure(out_.books[i].image, earlier, out_.books[first->second].title,
                               cover, out_.books[i].title));
  }

  void read_book_row(const Row& cells) {
    Book book;
    book.author = trim_white_space(cells[1]);
    if (book.author.empty()) book.author = kUnknownAuthor;
    book.title = trim_white_space(cells[2]);
    if (cells.size() > 3) book.manu = trim_white_space(cells[3]);
    if (cells.size() > 4) book.editi = trim_white_space(cells[4]);
    current_book_title_ = book.title;

    matcher_.add(book.title);
    table_book_ = out_.books.size();
    out_.books.push_back(std::move(book));
    out_.covers.push_back(BookCover{table_count_, std::nullopt, ""});
  }

  void read_description_row(const Row& cells) {
    std::string text;
    for (size_t i = 0; i < cells.size(); ++i) {
      if (i > 0) text += ' ';
      text += trim_white_space(cells[i]);
    }
    std::optional<IsbnMarker> marker = find_isbn_marker(text);
    if (!marker) {
      isbn_failures_.push_back({out_.books.size(), isbn_failure(table_count_, current_book_title_),
                                isbn_failure_hint(current_book_title_, text)});
      if (!collect_problems_) failed_ = true;
      return;
    }
    Book& book = out_.books.back();
    book.description = trim_white_space(std::string_view(text).substr(0, marker->start));
    out_.covers.back().later_isbns = later_isbn_markers(text, *marker);
    book.isbn = std::move(marker->digits);
  }

  // A run that stops tells the hint below the failure, as a check does.
  void problem(std::string text, std::string hint = {}) {
    if (!collect_problems_) throw Failure(hint.empty() ? text : text + "\n" + hint);
    out_.problems.push_back(std::move(text));
    out_.problem_hints.push_back(std::move(hint));
  }

  // A description row without an ISBN, told after the cover failures of the books read before it.
  struct IsbnFailure {
    size_t books_before;
    std::string text;
    std::string hint;
  };

  BackgroundMatcher& matcher_;
  const std::string& image_folder_;
  const bool collect_problems_;
  Extraction& out_;
  size_t table_count_ = 0;
  size_t row_index_ = 0;
  std::string current_book_title_ = kUnknownTitle;
  std::vector<IsbnFailure> isbn_failures_;
  size_t table_book_ = kNoBook;  // the book whose row this table gave, if any
  bool unread_text_ = false;     // a row after the description row holds text
  std::unordered_map<std::string, size_t> first_book_by_name_;  // cleaned name -> first book
  std::map<std::pair<size_t, size_t>, bool> clashes_;  // entry pairs compared: do they clash?
  bool failed_ = false;  // without collecting, nothing after this point can be told
};

}  // namespace

Extraction extract_books(const std::string& file_path, const std::string& image_folder,
                         bool collect_problems, const OfficeOptions& office) {
  // The document is opened first, so that a bad document fails before the folder is looked at.
  std::unique_ptr<TableDocument> document = open_any_document(file_path, office);
  // The folder is listed on the matching thread, which takes the cover candidates; the other
  // entries are handed back through `others`, which outlives the thread. A folder that can't be
  // listed ends the run too, once the document has been read through.
  std::vector<std::string> others;
  std::string no_picture_hint;
  BackgroundMatcher matcher(
      [image_folder, &others, &no_picture_hint] {
        FolderEntries entries;
        bool exists = path_exists(image_folder);
        if (exists) entries = list_cover_candidates(image_folder);
        no_picture_hint = folder_hint(image_folder, exists, entries);
        others = std::move(entries.others);
        return std::move(entries.covers);
      },
      !collect_problems);

  Extraction out;
  out.format = document->format();
  BookTableReader reader(matcher, image_folder, collect_problems, out);
  document->read_tables(reader);
  const CoverMatcher& matched = matcher.finish();
  out.other_entries = std::move(others);
  reader.tell_problems(matched, matcher.isbn_named(), no_picture_hint);
  out.file_list = matched.file_list();
  return out;
}

Books process_docx_table(const std::string& file_path, const std::string& image_folder) {
  return extract_books(file_path, image_folder, false).books;
}
