/*
 * Sums up a whole run in one Hungarian line: cover_doubts judges every book once, the books
 * carrying each kind of doubt are counted, and the kinds whose count is not zero are joined with
 * commas.
 */
#include "review/doubt_warning.h"

#include <vector>

#include "review/cover_doubts.h"

std::string doubt_warning(const Extraction& extraction) {
  // An empty import file would pass for a converted catalogue: a letter picked in place of the
  // catalogue, a catalogue written as lines of text.
  if (extraction.books.empty()) return "Figyelem: a dokumentumban nincs könyvet leíró táblázat.";
  size_t doubtful_isbn = 0, later_isbns = 0, same_isbn = 0, weak = 0, shared = 0, other_fits = 0,
         unread = 0;
  for (const CoverDoubts& doubts : cover_doubts(extraction)) {
    if (doubts.doubtful_isbn) ++doubtful_isbn;
    if (!doubts.later_isbns.empty()) ++later_isbns;
    if (doubts.same_isbn_count > 0) ++same_isbn;
    // weak() would also be true for a shared cover or for other fitting pictures, which have
    // counts of their own below. A book with both a low ratio and a shared cover adds one to each
    // of the two counts.
    if (doubts.low_ratio || doubts.short_match || doubts.word_cut) ++weak;
    if (doubts.shares_cover()) ++shared;
    if (doubts.other_fit_count > 0) ++other_fits;
    if (doubts.unread_table_rows > 0) ++unread;
  }
  std::vector<std::string> parts;
  auto count = [&](size_t n, const char* what) {
    if (n > 0) parts.push_back(std::to_string(n) + " " + what);
  };
  count(doubtful_isbn, "kétes ISBN");
  count(later_isbns, "könyv leírásában több ISBN");
  count(same_isbn, "könyv közös ISBN-nel");
  count(weak, "gyenge képtalálat");
  count(shared, "könyv közös képpel");
  count(other_fits, "könyvhöz több kép is illik");
  count(unread, "táblázat háromnál több sorral");
  if (parts.empty()) return {};
  std::string line = "Figyelem: ";
  for (size_t i = 0; i < parts.size(); ++i) line += (i > 0 ? ", " : "") + parts[i];
  return line + " – nézd át az „Ellenőrzés” ablakban!";
}
