#ifndef PELKOR_READER_ODF_TRACKED_DELETIONS_H_
#define PELKOR_READER_ODF_TRACKED_DELETIONS_H_

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

// Tracked deletions that stand in the text. Mostly deleted text is kept apart in
// text:tracked-changes and shows nothing where it is. But Writer also marks whole tables and
// paragraphs as deleted where they stand: a text:change-start and text:change-end around them
// that name a changed region of the kind text:deletion. With all changes accepted, what lies
// between the two is gone.
class TrackedDeletions {
 public:
  // A changed region in text:tracked-changes whose change is a deletion.
  void add_region(std::string id) { regions_.insert(std::move(id)); }

  // The marks in the text. Those of insertions and format changes change nothing.
  void change_start(std::string_view id);
  void change_end(std::string_view id);

  // Whether the text read now lies in a deleted range.
  bool deleting() const { return !open_.empty(); }

 private:
  std::unordered_set<std::string> regions_;
  std::vector<std::string> open_;  // the deleted ranges open now, by id
};

#endif  // PELKOR_READER_ODF_TRACKED_DELETIONS_H_
