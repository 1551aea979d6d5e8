#ifndef PELKOR_REVIEW_COVER_COPIES_H_
#define PELKOR_REVIEW_COVER_COPIES_H_

#include <string>
#include <vector>

#include "conversion/book_extraction.h"

// Copying the matched covers into one folder under their cleaned names, so that the folder can be
// uploaded as the covers folder and every imageURL of the import file resolves. The originals are
// only read.

struct CoverCopy {
  std::string source;  // the cover folder joined with the entry as listed
  std::string target;  // the destination folder joined with the cleaned name
};

struct CoverCopyPlan {
  std::string folder;
  std::vector<CoverCopy> copies;  // one per cleaned name still missing from the folder
  size_t already_there = 0;       // cleaned names whose file the folder already holds, unchanged
};

// Decides every copy before anything is copied. Fails, changing nothing, with a message that
// names every conflict: two different files for one cleaned name, a different file of that name
// already in the folder, a matched entry that is not a readable regular file, a cleaned name that
// cannot be a file name, or a destination that is not a folder. A destination that is the cover
// folder or lies below it is refused at once.
CoverCopyPlan plan_cover_copies(const Extraction& extraction, const std::string& image_folder,
                                const std::string& folder);

// Creates the folder when needed and copies. A copy never replaces a file: one that appeared
// since the plan was made ends the run with a failure, and a half-written copy is removed.
void copy_covers(const CoverCopyPlan& plan);

// "a/b" from "a" and "b", with no doubled slash when the folder already ends in one.
std::string join_path(const std::string& folder, const std::string& name);

#endif  // PELKOR_REVIEW_COVER_COPIES_H_
