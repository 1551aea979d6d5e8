#include "conversion/import_xml.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "base/failure.h"
#include "base/file_error.h"

namespace {

const char kCoversPath[] = "/components/com_booklibrary/covers/";

// A CDATA section ends at the first "]]>", so each one inside a value closes the section after
// its two brackets and a new section starts with the '>': a reader gets the value back whole.
void append_cdata_value(std::string& out, std::string_view value) {
  for (;;) {
    size_t end = value.find("]]>");
    if (end == std::string_view::npos) break;
    out.append(value.substr(0, end));
    out.append("]]]]><![CDATA[>");
    value.remove_prefix(end + 3);
  }
  out.append(value);
}

void append_cdata_line(std::string& out, std::string_view element, std::string_view prefix,
                       std::string_view value) {
  out.append("      <").append(element).append("><![CDATA[").append(prefix);
  append_cdata_value(out, value);
  out.append("]]></").append(element).append(">\n");
}

void append_book(std::string& out, const Book& book) {
  out.append("    <book>\n");
  out.append("      <isbn>").append(book.isbn).append("</isbn>\n");
  append_cdata_line(out, "title", "", book.title);
  append_cdata_line(out, "authors", "", book.author);
  append_cdata_line(out, "manufacturer", "", book.manu);
  append_cdata_line(out, "edition", "", book.editi);
  append_cdata_line(out, "imageURL", kCoversPath, book.image);
  out.append("      <language>English</language>\n");
  append_cdata_line(out, "comment", "", book.description);
  out.append("      <published>1</published>\n");
  out.append("      <approved>1</approved>\n");
  out.append("    </book>\n");
}

[[noreturn]] void fail_open(const std::string& path, int error) {
  throw Failure("Az XML fájl nem hozható létre: " + path + "\n" + file_error_cause(error));
}

// After a failed write or close the file may hold only part of the text; the user must know.
[[noreturn]] void fail_write(const std::string& path, int error) {
  throw Failure("Az XML fájl írása nem sikerült: " + path + "\n" + file_error_cause(error) +
                "\nA fájl tartalma hiányos lehet.");
}

void write_all(int fd, std::string_view text, const std::string& path) {
  while (!text.empty()) {
    ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      int error = errno;
      ::close(fd);
      fail_write(path, error);
    }
    // A write that takes no byte of a non-empty buffer would loop for ever; the disk is full.
    if (written == 0) {
      ::close(fd);
      fail_write(path, ENOSPC);
    }
    text.remove_prefix(static_cast<size_t>(written));
  }
}

void append_head(std::string& out) {
  out.append("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
  out.append("<data>\n");
  out.append("  <version>6.4.1 Free</version>\n");
  out.append("  <books>\n");
}

void append_tail(std::string& out) {
  out.append("  </books>\n");
  out.append("</data>");
}

}  // namespace

std::string import_xml_text(const Books& books) {
  std::string out;
  out.reserve(160 + books.size() * 900);
  append_head(out);
  for (const Book& book : books) append_book(out, book);
  append_tail(out);
  return out;
}

// The text goes out in pieces as it is made: a catalogue's import file can be many megabytes,
// and holding it whole would only cost memory.
void save_xml(const Books& books, const std::string& output_file) {
  if (output_file.empty()) {
    throw Failure("Az XML fájl nem hozható létre: nincs megadva a fájl neve.");
  }
  int fd = ::open(output_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) fail_open(output_file, errno);
  constexpr size_t kPiece = 256 << 10;
  std::string piece;
  piece.reserve(kPiece + 4096);
  append_head(piece);
  for (const Book& book : books) {
    append_book(piece, book);
    if (piece.size() >= kPiece) {
      write_all(fd, piece, output_file);
      piece.clear();
    }
  }
  append_tail(piece);
  write_all(fd, piece, output_file);
  // close reports delayed write errors (NFS, quotas); EINTR leaves the descriptor closed on Linux.
  if (::close(fd) != 0 && errno != EINTR) fail_write(output_file, errno);
}
