// Reading speed of the document readers on generated documents of book tables.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "catalogue.h"
#include "catalogue_files.h"
#include "reader/document_reader.h"
#include "reader/package/zip_package.h"
#include "reader/word/docx_reader.h"
#include "reader/word/word_styles.h"
#include "reader/word/word_table_parser.h"
#include "reader/xml/xml_stream_parser.h"

namespace {

const char kRels[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
    "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
    "Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
    "officeDocument\" Target=\"word/document.xml\"/></Relationships>";

std::string cell(const std::string& text, const std::string& properties = "") {
  return "<w:tc><w:tcPr><w:tcW w:w=\"2000\" w:type=\"dxa\"/>" + properties +
         "</w:tcPr><w:p><w:pPr><w:jc w:val=\"left\"/></w:pPr><w:r><w:rPr><w:b/></w:rPr><w:t>" +
         text + "</w:t></w:r></w:p></w:tc>";
}

// `tables` book tables of three rows each, the third a merged description row.
std::string document(int tables) {
  std::string body;
  for (int i = 0; i < tables; ++i) {
    std::string n = std::to_string(i);
    body += "<w:tbl><w:tblPr><w:tblW w:w=\"0\" w:type=\"auto\"/></w:tblPr><w:tblGrid>"
            "<w:gridCol/><w:gridCol/><w:gridCol/><w:gridCol/><w:gridCol/></w:tblGrid>";
    body += "<w:tr>" + cell("Sorszám") + cell("Szerző") + cell("Cím") + cell("Kiadó") +
            cell("Kiadás") + "</w:tr>";
    body += "<w:tr>" + cell(n) + cell("Szerző " + n) + cell("A könyv címe " + n) +
            cell("Kiadó") + cell("2024") + "</w:tr>";
    body += "<w:tr>" + cell("Egy hosszabb leírás a könyvről, több mondatban. ISBN: 978" + n,
                            "<w:gridSpan w:val=\"5\"/>") +
            "</w:tr></w:tbl><w:p/>";
  }
  return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><w:document "
         "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>" +
         body + "</w:body></w:document>";
}

std::string write_document(int tables, size_t* xml_size) {
  static std::string keep_rels = kRels;
  std::string xml = document(tables);
  *xml_size = xml.size();
  std::string path = "/tmp/pelkor-bench-" + std::to_string(::getpid()) + "-" +
                     std::to_string(tables) + ".docx";
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (archive == nullptr) throw std::runtime_error("zip_open");
  zip_file_add(archive, "_rels/.rels",
               zip_source_buffer(archive, keep_rels.data(), keep_rels.size(), 0), 0);
  zip_file_add(archive, "word/document.xml", zip_source_buffer(archive, xml.data(), xml.size(), 0),
               0);
  if (zip_close(archive) != 0) throw std::runtime_error("zip_close");
  return path;
}

class RowCounter : public TableVisitor {
 public:
  void begin_table() override {}
  void row(const Row& cells) override { cells_ += cells.size(); }
  void end_table() override {}
  size_t cells_ = 0;
};

// A field of /proc/self/status in kB, such as VmRSS or VmHWM (the peak since the last reset).
long status_kb(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field + ":", 0) == 0) return std::atol(line.c_str() + field.size() + 1);
  return 0;
}

// Starts a new peak measurement (Linux: writing 5 to clear_refs resets VmHWM).
void reset_peak() { std::ofstream("/proc/self/clear_refs") << "5"; }

void BM_ReadBookTables(benchmark::State& state) {
  size_t xml_size = 0;
  std::string path = write_document(static_cast<int>(state.range(0)), &xml_size);
  reset_peak();
  long rss_before = status_kb("VmRSS");
  for (auto _ : state) {
    DocxDocument document(path);
    RowCounter counter;
    document.read_tables(counter);
    benchmark::DoNotOptimize(counter.cells_);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * xml_size));
  // Streaming keeps this flat however long the document is.
  state.counters["read_peak_kb"] = static_cast<double>(status_kb("VmHWM") - rss_before);
  std::remove(path.c_str());
}
BENCHMARK(BM_ReadBookTables)->Arg(100)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The main part of the realistic catalogue of 10,000 books (about 60 MB of formatted markup),
// inflated once.
const std::string& catalogue_main_part() {
  static const std::string xml = [] {
    std::string path = "/tmp/pelkor-bench-" + std::to_string(::getpid()) + "-catalogue.docx";
    write_catalogue_docx(make_catalogue(10000, 1).books, path);
    ZipPackage package(path);
    std::string content;
    package.read(*package.find("word/document.xml"), "word/document.xml",
                 [&](const char* data, size_t size) { content.append(data, size); });
    std::remove(path.c_str());
    return content;
  }();
  return xml;
}

// Parsing alone, into the table parser, in the pieces an inflating reader gives: the fast path
// (argument 0) against expat alone (1).
void BM_ParseCatalogueMainPart(benchmark::State& state) {
  const std::string& xml = catalogue_main_part();
  XmlReading reading = state.range(0) == 0 ? XmlReading::kFastFirst : XmlReading::kExpatOnly;
  const size_t kChunk = 64 << 10;
  for (auto _ : state) {
    RowCounter counter;
    WordStyles no_styles;
    WordTableParser tables(counter, "catalogue.docx", no_styles);
    XmlStreamParser parser(tables, "catalogue.docx", "word/document.xml", reading);
    for (size_t at = 0; at < xml.size(); at += kChunk)
      parser.feed(xml.data() + at, std::min(kChunk, xml.size() - at), false);
    parser.feed(nullptr, 0, true);
    benchmark::DoNotOptimize(counter.cells_);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * xml.size()));
}
BENCHMARK(BM_ParseCatalogueMainPart)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The realistic catalogue of 10,000 books, saved as a Word document (argument 0) and as an
// OpenDocument text (1), read whole through the one entry point, as the conversion reads it.
void BM_ReadCatalogue(benchmark::State& state) {
  bool odt = state.range(0) == 1;
  std::string path = "/tmp/pelkor-bench-" + std::to_string(::getpid()) + "-catalogue" +
                     (odt ? ".odt" : ".docx");
  std::vector<CatalogueBook> books = make_catalogue(10000, 1).books;
  if (odt) {
    write_catalogue_odt(books, path);
  } else {
    write_catalogue_docx(books, path);
  }
  for (auto _ : state) {
    RowCounter counter;
    open_document(path)->read_tables(counter);
    benchmark::DoNotOptimize(counter.cells_);
  }
  std::remove(path.c_str());
}
BENCHMARK(BM_ReadCatalogue)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
