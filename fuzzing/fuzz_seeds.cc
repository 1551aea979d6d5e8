// Writes the seed inputs of the fuzzers: small documents from the hostile-document writers, the
// main part of every .docx and the content.xml of every OpenDocument package given on the command
// line (the public corpora); a flat .fodt seeds the content fuzzer as it is. Small pictures of
// every kind the picture tests make seed the picture fuzzer.
//
//   fuzz_seeds OUT_DIR [DOCUMENT...]   writes OUT_DIR/docx/*, OUT_DIR/xml/*, OUT_DIR/odt_xml/*
//                                      and OUT_DIR/pictures/*

#include <zip.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

#include "testing/hostile_docx.h"
#include "testing/hostile_odt.h"
#include "testing/picture_files.h"

namespace fs = std::filesystem;

namespace {

// Gives an empty string when libzip cannot open the file as a package or finds no entry of that
// name. The caller reads empty as "no such part", so it can ask every document for both a Word and
// an OpenDocument entry without knowing its kind. The name is matched without regard to case.
std::string entry_of(const std::string& package, const char* name) {
  int error = 0;
  zip_t* archive = zip_open(package.c_str(), ZIP_RDONLY, &error);
  if (archive == nullptr) return "";
  std::string content;
  if (zip_file_t* file = zip_fopen(archive, name, ZIP_FL_NOCASE)) {
    char buffer[1 << 16];
    // Signed, because zip_fread returns -1 on an error: that ends the loop just as the 0 at the
    // end of the entry does, and the bytes read until then are kept.
    zip_int64_t n;
    while ((n = zip_fread(file, buffer, sizeof buffer)) > 0) content.append(buffer, n);
    zip_fclose(file);
  }
  // Frees the archive without writing anything back, which suits one opened read-only.
  zip_discard(archive);
  return content;
}

// A file that cannot be opened gives an empty string, which main skips as it skips a missing
// entry.
std::string whole_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Binary mode keeps the bytes from newline translation. The temporary stream closes at the end of
// the statement, so the file is complete before the next step reads it.
void write_bytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Small pictures of every format and kind the picture layer reads: a photograph's gradient with
// a transparent corner where the format has transparency.
void write_picture_seeds(const fs::path& dir) {
  fs::create_directories(dir);
  auto at = [&](const char* name) { return (dir / name).string(); };
  const int w = 24, h = 16;
  auto colour = [](int x, int y) {
    // The factors keep each channel within a byte for this size: x reaches 23 and gives 230, y
    // reaches 15 and gives 225. A larger w or h would wrap around.
    return std::array<unsigned char, 3>{static_cast<unsigned char>(x * 10),
                                        static_cast<unsigned char>(y * 15), 90};
  };
  auto rgba = rgba_of(w, h, [&](int x, int y) {
    auto c = colour(x, y);
    // The sixteen pixels with x and y below 4 are fully transparent, the others opaque.
    return Rgba{c[0], c[1], c[2], static_cast<unsigned char>(x < 4 && y < 4 ? 0 : 255)};
  });
  Picture photo = picture_of(w, h, colour);
  std::string jpeg = jpeg_file(photo, 80);
  std::vector<unsigned char> indexes(size_t(w) * h);
  // The width is a multiple of 4, so each row of 24 starts again at index 0 and the picture is
  // vertical stripes: column 5 has index 1 in every row. The indexes must stay below 4, the size
  // of both palettes used here.
  for (size_t i = 0; i < indexes.size(); ++i) indexes[i] = static_cast<unsigned char>(i % 4);
  const std::vector<std::array<unsigned char, 3>> palette{
      {200, 20, 30}, {20, 40, 200}, {250, 250, 250}, {0, 0, 0}};

  write_bytes(at("photo.jpg"), jpeg);
  // Both Exif seeds start from the same encoded JPEG, so they differ from photo.jpg only by the
  // segment put in.
  write_bytes(at("exif_6.jpg"), with_segment(jpeg, exif_orientation_segment(6, true)));
  write_bytes(at("exif_8_mm.jpg"), with_segment(jpeg, exif_orientation_segment(8, false)));
  write_bytes(at("progressive.jpg"), jpeg_file(photo, 80, true));
  write_bytes(at("cmyk.jpg"), cmyk_jpeg_file(w, h, {255, 0, 0, 255}));
  write_bytes(at("alpha.png"), png_file(w, h, rgba));
  // The alpha values 255, 128 and 0 cover opaque, half transparent and fully transparent palette
  // entries.
  write_bytes(at("palette.png"),
             palette_png_file(w, h, {{200, 20, 30, 255}, {20, 40, 200, 128}, {0, 0, 0, 0},
                                     {250, 250, 250, 255}},
                              indexes));
  write_bytes(at("transparent.gif"), gif_file(w, h, palette, indexes, 2));
  write_bytes(at("interlaced.gif"), gif_file(w, h, palette, indexes, -1, true));
  std::vector<unsigned char> shifted(indexes);
  // Moves the stripes on by one colour, with 3 wrapping to 0 so that the index stays inside the
  // palette. The middle frame of the animation thus differs from its neighbours at every pixel.
  for (unsigned char& index : shifted) index = static_cast<unsigned char>((index + 1) % 4);
  write_bytes(at("animated.gif"), animated_gif_file(w, h, palette, {indexes, shifted, indexes}));
  write_bytes(at("lossy.webp"), lossy_webp_file(w, h, rgba));
  write_bytes(at("lossless.webp"), webp_file(w, h, rgba));
  std::vector<unsigned char> other = rgba_of(w, h, [](int, int) { return Rgba{0, 200, 0, 255}; });
  write_bytes(at("animated.webp"), animated_webp_file(w, h, {rgba, other}));
}

}  // namespace

int main(int argc, char** argv) {
  // Leaves before any directory is made.
  if (argc < 2) {
    std::cerr << "usage: fuzz_seeds OUT_DIR [DOCX...]\n";
    return 2;
  }
  // The directory for pictures is missing here because write_picture_seeds makes its own.
  fs::path docx_dir = fs::path(argv[1]) / "docx", xml_dir = fs::path(argv[1]) / "xml",
           odt_xml_dir = fs::path(argv[1]) / "odt_xml";
  fs::create_directories(docx_dir);
  fs::create_directories(xml_dir);
  fs::create_directories(odt_xml_dir);
  // All documents go to docx/, whatever their extension, since the listing of that one directory
  // later decides which of them are searched for parts.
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
  // The number is 2^31 - 1, the largest that a signed 32-bit integer holds.
  write_huge_span(at("huge_span.docx"), "2147483647");
  write_duplicate_main_part(at("duplicate_main_part.docx"));
  write_unsafe_entry_names(at("unsafe_entry_names.docx"));
  write_main_part_outside(at("main_part_outside.docx"));
  write_encrypted(at("encrypted.docx"));
  write_word97(at("word97.docx"));
  write_png(at("png.docx"));
  write_pdf(at("pdf.docx"));
  write_plain_zip(at("plain_zip.docx"));
  // The extension does not hide the content: main looks for content.xml in a .docx too.
  write_odt(at("odt.docx"));
  write_xlsx(at("xlsx.docx"));
  write_odt_document(at("book.odt"), {{odt_book_table() + odt_book_table()}});
  write_fodt_document(at("book.fodt"), {{odt_book_table()}});
  write_odt_entity_bomb(at("entity_bomb.odt"));
  write_odt_deep_sections(at("deep_sections.odt"), 50);
  write_odt_deep_tables(at("deep_tables.odt"), 20);
  write_odt_deep_title(at("deep_title.odt"), 50);
  write_odt_huge_counts(at("huge_counts.odt"), "2147483647");
  // Here the count is 2^32 - 1, the largest unsigned 32-bit value.
  write_odt_repeat_bomb(at("repeat_bomb.odt"), 20, "4294967295");
  write_encrypted_odt(at("encrypted.odt"));
  write_odf_package(at("spreadsheet.odt"), "application/vnd.oasis.opendocument.spreadsheet");
  write_odf_package(at("writer1.sxw"), "application/vnd.sun.xml.writer");

  // The main parts of the written documents and of the corpora seed the XML fuzzers: a Word
  // document's in xml/, an OpenDocument text's content.xml (or the whole flat file) in odt_xml/.
  std::vector<fs::path> documents;
  // Must come after all the writers above, as it picks up whatever the directory holds by now,
  // files of an earlier run included.
  for (const auto& entry : fs::directory_iterator(docx_dir)) documents.push_back(entry.path());
  for (int i = 2; i < argc; ++i) documents.emplace_back(argv[i]);
  size_t written = 0;
  for (const fs::path& document : documents) {
    std::string name = document.stem().string() + ".xml";
    std::string word = entry_of(document.string(), "word/document.xml");
    std::string odt = document.extension() == ".fodt" ? whole_file(document)
                                                      : entry_of(document.string(), "content.xml");
    // The pairs point to the two strings instead of copying them. Each part is judged by itself,
    // so one document can yield two seeds, one or none.
    for (const auto& [xml, dir] : {std::pair{&word, xml_dir}, std::pair{&odt, odt_xml_dir}}) {
      // The limit is 1048576 bytes; a part of exactly that size is still written.
      if (xml->empty() || xml->size() > (1 << 20)) continue;
      std::ofstream((dir / name).string(), std::ios::binary) << *xml;
      ++written;
    }
  }
  write_picture_seeds(fs::path(argv[1]) / "pictures");
  // The default-constructed iterator marks the end of the listing. The first number counts the
  // entries of docx/ and leaves out documents named on the command line, while the second includes
  // their parts.
  std::cout << "seeds: " << std::distance(fs::directory_iterator(docx_dir), {}) << " documents, "
            << written << " parts\n";
  return 0;
}
