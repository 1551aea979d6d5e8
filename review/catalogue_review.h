#ifndef PELKOR_REVIEW_CATALOGUE_REVIEW_H_
#define PELKOR_REVIEW_CATALOGUE_REVIEW_H_

#include <string>
#include <vector>

#include "conversion/book_extraction.h"
#include "review/cover_doubts.h"
#include "review/review_counts.h"

// One check of a catalogue as a review shows it: every table read and every book matched,
// every problem collected instead of stopping at the first, and the doubts of each cover.
struct CatalogueReview {
  std::string docx_path;
  std::string image_folder;
  Extraction extraction;            // with its problems collected, as --check reads it
  std::vector<CoverDoubts> doubts;  // one per book
  ReviewCounts counts;
};

// Fails only where no table can be read at all: the reader's and the file system's failures.
CatalogueReview review_catalogue(const std::string& docx_path, const std::string& image_folder);

// The problems as a check tells them: each one's text, followed on the next line by its hint when
// it has one (Extraction::problem_hints), a blank line between two; no line feed after the last.
std::string problems_text(const std::vector<std::string>& problems,
                          const std::vector<std::string>& hints = {});

// What a check says of the tables whose rows after the description row hold text (books merged
// into one table, of which only the first is read): one line each, no line feed after the last;
// empty when there are none.
std::string unread_rows_text(const Extraction& extraction);

// The problems and then the unread rows, as a check and the review window list them; the text of
// no_problems_text in place of the problems when there are none.
std::string findings_text(const Extraction& extraction);

// What a check says when it found no problem, without a line feed.
std::string no_problems_text(size_t books);

#endif  // PELKOR_REVIEW_CATALOGUE_REVIEW_H_
