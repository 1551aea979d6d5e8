// Writes the seed inputs of the fuzzers: small documents from the hostile-document writers, and
// the main part of every .docx given on the command line (the public corpus).
//
//   fuzz_seeds OUT_DIR [DOCX...]   writes OUT_DIR/docx/* and OUT_DIR/xml/*

#include <zip.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

#include "testing/hostile_docx.h"

namespace fs = std::filesystem;

namespace {

std::string main_part_of(const std::string& docx) {
  int error = 0;
  zip_t* archive = zip_open(docx.c_str(), ZIP_RDONLY, &error);
  if (archive == nullptr) return "";
  std::string content;
  if (zip_file_t* file = zip_fopen(archive, "word/document.xml", ZIP_FL_NOCASE)) {
    char buffer[1 << 16];
    zip_int64_t n;
    while ((n = zip_fread(file, buffer, sizeof buffer)) > 0) content.append(buffer, n);
    zip_fclose(file);
  }
  zip_discard(archive);
  return content;
}


}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: fuzz_seeds OUT_DIR [DOCX...]\n";
    return 2;
  }
  fs::path docx_dir = fs::path(argv[1]) / "docx", xml_dir = fs::path(argv[1]) / "xml";
  fs::create_directories(docx_dir);
  fs::create_directories(xml_dir);
  auto at = [&](const char* name) { return (docx_dir / name).string(); };

  using namespace hostile;
  write_document(at("book.docx"), {{book_table()}});
  write_document(at("two_books.docx"), {{book_table() + book_table()}});
  write_entity_bomb(at("entity_bomb.docx"));
  write_internal_dtd(at("internal_dtd.docx"));
  write_deep_content_controls(at("deep_content_controls.docx"), 50);
  write_deep_title(at("deep_title.docx"), 50);
  write_deep_tables(at("deep_tables.docx"), 20);
  write_wide_row(at("wide_row.docx"), 40);
  write_huge_span(at("huge_span.docx"), "2147483647");
  write_duplicate_main_part(at("duplicate_main_part.docx"));
  write_unsafe_entry_names(at("unsafe_entry_names.docx"));
  write_main_part_outside(at("main_part_outside.docx"));
  write_encrypted(at("encrypted.docx"));
  write_word97(at("word97.docx"));
  write_png(at("png.docx"));
  write_pdf(at("pdf.docx"));
  write_plain_zip(at("plain_zip.docx"));
  write_odt(at("odt.docx"));
  write_xlsx(at("xlsx.docx"));

  // The main parts of the written documents and of the corpus seed the XML fuzzer.
  std::vector<fs::path> documents;
  for (const auto& entry : fs::directory_iterator(docx_dir)) documents.push_back(entry.path());
  for (int i = 2; i < argc; ++i) documents.emplace_back(argv[i]);
  size_t written = 0;
  for (const fs::path& document : documents) {
    std::string xml = main_part_of(document.string());
    if (xml.empty() || xml.size() > (1 << 20)) continue;
    std::ofstream((xml_dir / (document.stem().string() + ".xml")).string(), std::ios::binary) << xml;
    ++written;
  }
  std::cout << "seeds: " << std::distance(fs::directory_iterator(docx_dir), {}) << " documents, "
            << written << " main parts\n";
  return 0;
}
