// Writes a catalogue whose every book has a cover of its own, for timing the upload:
//   pelkor_make_upload_set COUNT BYTES DOCUMENT COVER_FOLDER
// COUNT books in a Word document, and COUNT pictures of about BYTES each (within a tenth either
// way) named exactly after their titles, so that every book matches its own picture and every
// picture goes up. The upload sends the files as they are and never decodes them, so each is a
// JPEG header followed by bytes that do not compress, as the scans of real covers do not. The same
// arguments always give the same files.

#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "catalogue.h"
#include "catalogue_files.h"

namespace {

// xorshift64: fast, and the same bytes on every machine.
class Bytes {
 public:
  explicit Bytes(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
  uint64_t next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return state_;
  }

 private:
  uint64_t state_;
};

std::string number(size_t n) {
  char text[16];
  std::snprintf(text, sizeof text, "%04zu", n);
  return text;
}

std::string isbn(size_t n) {
  std::string digits = "978963" + std::to_string(1000000 + n).substr(1);
  int sum = 0;
  for (size_t i = 0; i < digits.size(); ++i) sum += (digits[i] - '0') * (i % 2 == 0 ? 1 : 3);
  return digits + static_cast<char>('0' + (10 - sum % 10) % 10);
}

void write_picture(const std::string& path, size_t size, uint64_t seed) {
  static const unsigned char kJfif[] = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F',
                                        0x00, 0x01, 0x01, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00};
  std::string bytes(reinterpret_cast<const char*>(kJfif), sizeof kJfif);
  Bytes random(seed);
  while (bytes.size() + 2 < size) {
    uint64_t word = random.next();
    for (int i = 0; i < 8 && bytes.size() + 2 < size; ++i) {
      bytes += static_cast<char>(word >> (8 * i));
    }
  }
  bytes += "\xFF\xD9";
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out.flush()) throw std::runtime_error("cannot write " + path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::cerr << "usage: pelkor_make_upload_set COUNT BYTES DOCUMENT COVER_FOLDER\n";
    return 2;
  }
  try {
    size_t count = std::stoul(argv[1]);
    size_t bytes = std::stoul(argv[2]);
    std::string folder = argv[4];
    std::filesystem::create_directories(folder);
    std::vector<CatalogueBook> books;
    Bytes sizes(count);
    for (size_t n = 1; n <= count; ++n) {
      CatalogueBook book;
      book.author = "Próba Szerző " + number(n);
      book.title = "Borító próba " + number(n);
      book.publisher = "Pelkor Kiadó";
      book.edition = "1. kiadás, 2024";
      book.description = "A feltöltés mérésének könyve.";
      book.isbn = isbn(n);
      size_t size = bytes - bytes / 10 + sizes.next() % (bytes / 5 + 1);
      write_picture(folder + "/" + book.title + ".jpg", size, n);
      books.push_back(book);
    }
    write_catalogue_docx(books, argv[3], Markup::kPlain);
  } catch (const std::exception& error) {
    std::cerr << "pelkor_make_upload_set: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
