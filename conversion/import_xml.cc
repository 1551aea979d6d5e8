#include "conversion/import_xml.h"

#include <string_view>

#include "base/failure.h"
#include "base/file_replacement.h"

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
// and holding it whole would only cost memory. It replaces the old file only once complete.
void save_xml(const Books& books, const std::string& output_file) {
  if (output_file.empty()) {
    throw Failure("Az XML fájl nem hozható létre: nincs megadva a fájl neve.");
  }
  FileReplacement file(output_file, "Az XML fájl");
  constexpr size_t kPiece = 256 << 10;
  std::string piece;
  piece.reserve(kPiece + 4096);
  append_head(piece);
  for (const Book& book : books) {
    append_book(piece, book);
    if (piece.size() >= kPiece) {
      file.write(piece);
      piece.clear();
    }
  }
  append_tail(piece);
  file.write(piece);
  file.commit();
}
