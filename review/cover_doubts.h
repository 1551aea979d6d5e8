#ifndef PELKOR_REVIEW_COVER_DOUBTS_H_
#define PELKOR_REVIEW_COVER_DOUBTS_H_

#include <memory>
#include <string>
#include <vector>

#include "conversion/book_extraction.h"

// What makes a found cover worth a second look. Of the entries that pass a containment test the
// matcher takes the one named exactly as the title, else the first listed; failing those, the best
// ratio above 0.45. So a wrong picture is found as readily as the right one when names are short
// or titles alike.
struct CoverDoubts {
  // A ratio match below 0.6 (2·M / T < 0.6): a near miss of another title wins as easily.
  bool low_ratio = false;
  // The contained side of a containment match (the folded stem, or the folded title) has three
  // characters or fewer, and the two folded texts differ: "a.jpg" is in almost every title. For a
  // title that folds to nothing, found as written, the same holds of the written forms.
  bool short_match = false;
  // A containment match whose contained name begins or ends inside a word of the other ("A kis
  // herceg.jpg" for "A kis hercegnő"): a shorter title's picture, most likely (name_fit.h).
  bool word_cut = false;
  // Table numbers of every book that got the same entry, this one included, ascending. One list
  // for the whole group, which each of its books refers to: a picture shared by k books costs k
  // numbers, not k². The list is whole, for a view that shows a book's doubts in full; the text
  // of the doubt (shared_cover_doubt) names the first few. Null when the entry went to this book
  // alone.
  std::shared_ptr<const std::vector<size_t>> shared_with;
  // The ISBN is there but is no whole ISBN-10 or ISBN-13 (too short, a wrong check digit): a
  // doubt about the book's data, not about its cover, so weak() leaves it out.
  bool doubtful_isbn = false;
  // The rows of the book's table when rows after the description row hold text (books merged
  // into one table): only the first book of them is read. 0 otherwise.
  size_t unread_table_rows = 0;
  // The ISBNs of the description row's later markers (BookCover::later_isbns): a doubt about
  // the book's data, as the two below.
  std::vector<std::string> later_isbns;
  // The tables of the other books of the run with the same whole ISBN (a copied row, a mistyped
  // one), the first kDoubtNamesAtMost of them, and how many there are. A doubtful ISBN is not
  // compared.
  std::vector<size_t> same_isbn_tables;
  size_t same_isbn_count = 0;

  // Other pictures that passed the containment test too, none of them named exactly as the title:
  // the entries as listed (the first few) and how many there were. The listing order chose.
  std::vector<std::string> other_fits;
  size_t other_fit_count = 0;

  bool weak() const {
    return low_ratio || short_match || word_cut || shares_cover() || other_fit_count > 0;
  }
  bool shares_cover() const { return shared_with != nullptr; }
  // Whether isbn_doubts() has any text, without wording them.
  bool has_isbn_doubts() const { return !later_isbns.empty() || same_isbn_count > 0; }
};

// A doubt names at most this many tables or pictures and counts the rest, so that its text stays
// short however many books share a picture or fit a title: as many as the matcher names of the
// other fits.
inline constexpr size_t kDoubtNamesAtMost = kOtherFitsNamed;

// "a leírásban több ISBN: jelölés áll (963111111, 9789634152156)", naming the first few.
std::string later_isbns_doubt(const CoverDoubts& doubts);

// "ugyanez az ISBN a(z) 3., 7. táblázatban is", with " és még N" when not all are named.
std::string same_isbn_doubt(const CoverDoubts& doubts);

// The texts of the ISBN doubts of a book, later_isbns_doubt and same_isbn_doubt, those it has.
std::vector<std::string> isbn_doubts(const CoverDoubts& doubts);

// "a név egy szó közepén ér véget"
extern const char kWordCutDoubt[];

bool is_low_ratio(const CoverMatch& match);

// "több kép is illik rá: 'a.jpg', 'b.jpg'", with " és még N" when not all of them are named.
std::string other_fits_doubt(const CoverDoubts& doubts);

// "1., 5. táblázat": the first kDoubtNamesAtMost table numbers of `tables`, followed by
// " és még N" for the rest, as every doubt that names tables gives them.
std::string table_list_doubt(const std::vector<size_t>& tables);

// "közös kép: 1., 5. táblázat" (table_list_doubt of the group); empty for a book that shares
// its picture with none.
std::string shared_cover_doubt(const CoverDoubts& doubts);

// "a táblázat N sorából csak az első hármat olvassa a program", for a table of `rows` rows.
std::string unread_rows_doubt(size_t rows);

// An ISBN that is there but is not valid (isbn_check.h). An empty one is missing, not doubtful.
bool is_doubtful_isbn(const std::string& isbn);

// One CoverDoubts per book of the extraction, in the same order. A book without a cover has no
// doubt about its cover.
std::vector<CoverDoubts> cover_doubts(const Extraction& extraction);

#endif  // PELKOR_REVIEW_COVER_DOUBTS_H_
