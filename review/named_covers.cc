#include "review/named_covers.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <map>

#include "base/failure.h"
#include "base/file_error.h"
#include "matching/cover_matching.h"
#include "review/cover_copies.h"

namespace {

// A name of one file in one folder, whatever the system or the server: no separator, no control
// character (a line feed would end an FTP command), not "." or "..". Cleaned names always are;
// this keeps it so, since the names steer where the files go.
bool can_be_file_name(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (unsigned char c : name) {
    if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f) return false;
  }
  return true;
}

struct Claim {
  std::string entry;
  dev_t device;
  ino_t inode;
};

}  // namespace

void visit_named_covers(const Extraction& extraction, const std::string& image_folder,
                        const std::function<void(const NamedCover&)>& cover,
                        const std::function<void(const std::string&)>& refusal) {
  std::map<std::string, Claim> claims;
  for (size_t i = 0; i < extraction.books.size(); ++i) {
    const BookCover& book_cover = extraction.covers[i];
    if (!book_cover.match) continue;
    const std::string& entry = book_cover.entry;
    const std::string& name = extraction.books[i].image;
    if (!can_be_file_name(name)) {
      refusal("'" + entry + "': a tisztított neve ('" + name + "') nem lehet fájlnév.");
      continue;
    }
    // A check goes on past such a book; its copy or upload must not make a hidden file.
    if (!cleaned_name_keeps_letter_or_digit(entry, name)) {
      refusal("'" + entry + "': a tisztított nevében ('" + name +
              "') nincs betű vagy számjegy, a weboldalon rejtett fájl lenne.");
      continue;
    }
    std::string source = join_path(image_folder, entry);
    struct stat st;
    if (::stat(source.c_str(), &st) != 0) {
      int error = errno;
      refusal("'" + entry + "': a kép nem olvasható: " +
              file_read_error_cause(error));
      continue;
    }
    if (!S_ISREG(st.st_mode)) {
      refusal("'" + entry + "': nem közönséges fájl, hanem mappa vagy más.");
      continue;
    }
    auto [claim, fresh] = claims.try_emplace(name, Claim{entry, st.st_dev, st.st_ino});
    if (!fresh) {
      // Two entries may be one file (a hard link); the same bytes go under the name either way.
      if (claim->second.device != st.st_dev || claim->second.inode != st.st_ino) {
        refusal("'" + name + "': két különböző kép kapná ezt a nevet: '" + claim->second.entry +
                "' és '" + entry + "'.");
      }
      continue;
    }
    cover({entry, name, source, static_cast<uint64_t>(st.st_size),
           static_cast<int64_t>(st.st_mtim.tv_sec)});
  }
}

std::vector<NamedCover> named_covers(const Extraction& extraction, const std::string& image_folder,
                                     const std::string& heading, const std::string& ending) {
  std::vector<NamedCover> covers;
  RefusalList refusals;
  visit_named_covers(
      extraction, image_folder, [&](const NamedCover& cover) { covers.push_back(cover); },
      [&](const std::string& line) { refusals.add(line); });
  if (!refusals.empty()) throw Failure(refusals.text(heading, ending));
  return covers;
}

void RefusalList::add(const std::string& line) {
  if (std::find(lines_.begin(), lines_.end(), line) == lines_.end()) lines_.push_back(line);
}

std::string RefusalList::text(const std::string& heading, const std::string& ending) const {
  std::string message = heading;
  for (const std::string& line : lines_) message += "\n" + line;
  return message + "\n\n" + ending;
}
