#include "reader/fast_inflation.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "base/failure.h"
#include "reader/package/zip_package.h"
#include "reader/word/docx_reader.h"
#include "reader/word/word_table_parser.h"
#include "reader/xml/xml_stream_parser.h"
#include "testing/docx_builder.h"
#include "testing/temp_dir.h"

namespace {

class Collector : public TableVisitor {
 public:
  void begin_table() override { tables.emplace_back(); }
  void row(const Row& cells) override { tables.back().push_back(cells); }
  void end_table() override {}
  std::vector<Table> tables;
};

// What reading the document gives: its tables, or the failure's text.
template <typename Read>
std::string outcome(const Read& read) {
  Collector collector;
  try {
    read(collector);
  } catch (const Failure& failure) {
    return failure.what();
  }
  std::string out;
  for (const Table& table : collector.tables)
    for (const Row& row : table)
      for (const std::string& cell : row) out += cell + "|";
  return out;
}

// The main part read through libzip and zlib alone, as the reader did before ISA-L.
std::string outcome_with_zlib(const std::string& path) {
  return outcome([&](TableVisitor& visitor) {
    ZipPackage package(path);
    WordStyles no_styles;
    WordTableParser tables(visitor, path, no_styles);
    XmlStreamParser parser(tables, path, "word/document.xml");
    package.read(*package.find("word/document.xml"), "word/document.xml",
                 [&](const char* data, size_t size) { parser.feed(data, size, false); });
    parser.feed(nullptr, 0, true);
  });
}

// ISA-L notices damage at other places than zlib (a few bytes later, or only by the CRC), and
// what it lets through reaches the XML parser. Whatever the damage, the reader tells what zlib's
// reading tells.
TEST(FastInflation, DamagedMainPartFailsAsWithZlib) {
  std::mt19937 random(17);
  std::string text(30000, 'x');
  for (char& c : text) c = "abcdefgh ijklmnop"[random() % 17];
  TempDir dir;
  std::string sound = read_file(write_docx_with_body(
      dir.file("sound.docx"), raw_table_xml(row_xml(text_cell_xml(text) + text_cell_xml("b")))));
  // The main part's stored data, after its local header, its name and its extra field.
  size_t local = sound.rfind("PK\x03\x04", sound.find("word/document.xml"));
  auto le = [&](size_t at, int bytes) {
    size_t value = 0;
    for (int k = bytes - 1; k >= 0; --k)
      value = value << 8 | static_cast<unsigned char>(sound[at + k]);
    return value;
  };
  size_t data = local + 30 + le(local + 26, 2) + le(local + 28, 2);
  size_t size = le(local + 18, 4);
  ASSERT_GT(size, 10000u);
  int failed = 0;
  for (int i = 0; i < 120; ++i) {
    std::string bytes = sound;
    size_t at = data + random() % size;
    size_t length = 1 + random() % (i % 3 == 0 ? 1 : 40);
    for (size_t k = at; k < at + length && k < data + size; ++k)
      bytes[k] = i % 2 == 0 ? static_cast<char>(bytes[k] ^ (1 << random() % 8)) : '\0';
    std::string path = dir.file("damaged" + std::to_string(i) + ".docx");
    write_file(path, bytes);
    SCOPED_TRACE("damage of " + std::to_string(length) + " bytes at " + std::to_string(at - data));
    std::string expected = outcome_with_zlib(path);
    EXPECT_EQ(outcome([&](TableVisitor& visitor) { DocxDocument(path).read_tables(visitor); }),
              expected);
    if (expected.starts_with("A Word dokumentum nem nyitható meg")) ++failed;
  }
  EXPECT_GT(failed, 60);
}

// From a point on (3 GiB, where ISA-L's 32-bit count of its output is still far from wrapping)
// zlib goes on where ISA-L stopped; the bytes on either side of the seam are the part's own.
TEST(FastInflation, ZlibGoesOnWhereIsalStopped) {
  std::mt19937 random(5);
  std::string text(300000, 'x');
  for (char& c : text) c = "abcdefgh ijklmnop"[random() % 17];
  TempDir dir;
  std::string path =
      write_docx_with_body(dir.file("long.docx"), raw_table_xml(row_xml(text_cell_xml(text))));
  ZipPackage package(path);
  uint64_t index = *package.find("word/document.xml");
  std::string whole;
  package.read(index, "word/document.xml", [&](const char* d, size_t n) { whole.append(d, n); });
  ASSERT_GT(whole.size(), 300000u);
  for (uint64_t limit : {0, 1, 65535, 65536, 65537, 200000, 1 << 30}) {
    SCOPED_TRACE(limit);
    package.set_fast_inflation_limit(limit);
    std::string read;
    package.read(index, "word/document.xml", [&](const char* d, size_t n) { read.append(d, n); },
                 Inflation::kFast);
    EXPECT_TRUE(read == whole) << read.size() << " bytes against " << whole.size();
  }
}

// A failure thrown by the visitor is the one that ends the reading, not the damage found after it.
TEST(FastInflation, TheVisitorsOwnFailurePassesAtOnce) {
  TempDir dir;
  std::string bytes = read_file(write_docx(dir.file("ok.docx"), {{{"a", "b", "c"}}}));
  // The main part's CRC, in its local header and its central directory record.
  size_t local = bytes.rfind("PK\x03\x04", bytes.find("word/document.xml"));
  size_t central = bytes.rfind("PK\x01\x02", bytes.rfind("word/document.xml"));
  bytes[local + 14] ^= 0x55;
  bytes[central + 16] ^= 0x55;
  std::string path = dir.file("crc.docx");
  write_file(path, bytes);
  ASSERT_NE(outcome_with_zlib(path).find("ellenőrzőösszege hibás"), std::string::npos);
  struct Throwing : TableVisitor {
    void begin_table() override { throw Failure("a visitor's failure"); }
    void row(const Row&) override {}
    void end_table() override {}
  } throwing;
  try {
    DocxDocument(path).read_tables(throwing);
    ADD_FAILURE() << "no failure";
  } catch (const Failure& failure) {
    EXPECT_STREQ(failure.what(), "a visitor's failure");
  }
}

}  // namespace
