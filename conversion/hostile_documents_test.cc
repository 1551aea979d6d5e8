// Documents that are damaged, foreign or made to hurt. Each runs in a child process with a memory
// limit, so that a document that takes all memory, overflows the stack or loops fails its own
// case instead of the test run, and so that "bounded memory" is an assertion, not a hope.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "conversion/book_extraction.h"
#include "testing/hostile_docx.h"
#include "testing/hostile_odt.h"
#include "testing/limited_child.h"
#include "testing/temp_dir.h"

namespace {

constexpr size_t kMiB = size_t{1} << 20;
constexpr uint64_t kGiB = uint64_t{1} << 30;

// What a child reports about a normal result: how many books, and the first book's fields with
// long values given by their size.
std::string describe(const Books& books) {
  auto field = [](const std::string& text) {
    return text.size() > 200 ? std::to_string(text.size()) + " bájt" : text;
  };
  std::string out = std::to_string(books.size()) + " könyv";
  if (!books.empty()) {
    const Book& b = books.front();
    out += ": " + field(b.author) + " | " + field(b.title) + " | " + field(b.manu) + " | " +
           field(b.editi) + " | " + field(b.description) + " | " + b.isbn;
  }
  return out;
}

const std::string kTheBook = std::string("1 könyv: Gárdonyi Géza | ") + hostile::kBookTitle +
                             " | Móra | 2005 | Leírás Regény a török időkből. | " +
                             hostile::kBookIsbn;

struct HostileCase {
  std::string name;
  std::function<void(const std::string& path)> write;
  ChildEnd end;                         // kReturned: a normal result; kFailed: a Failure
  std::vector<std::string> must_say;    // the result, or fragments of the failure's message
  size_t memory = 200 * kMiB;           // address space the conversion may take
};

// The message of a refused document names the file, says what is wrong and what to do.
const char kNotOpened[] = "A Word dokumentum nem nyitható meg";
const char kDoctype[] = "dokumentumtípus-deklarációt (DOCTYPE)";
const char kResave[] = "mentsd el újra .docx formátumban";
const char kChooseDocx[] = "Válaszd ki a könyvek táblázatait tartalmazó .docx fájlt.";

std::vector<HostileCase> hostile_cases() {
  using namespace hostile;
  auto book = [](std::string summary = kTheBook) {
    return std::vector<std::string>{std::move(summary)};
  };
  std::vector<HostileCase> cases = {
      // Zip bombs: the part is read as it inflates, so memory does not grow with it.
      {"zip bomb of 4.5 GiB", [](auto p) { write_zip_bomb(p, 4 * kGiB + kGiB / 2); },
       ChildEnd::kReturned, book()},
      {"table of millions of rows", [](auto p) { write_endless_table(p, 256 * kMiB); },
       ChildEnd::kReturned, book()},
      {"zip bomb of one comment, 3 GiB", [](auto p) { write_comment_bomb(p, 3 * kGiB); },
       ChildEnd::kFailed, {kNotOpened, "4 MiB-nál hosszabb XML-jelölést", kResave}},
      // ... while long runs of short markup are read as usual.
      {"two million comments",
       [](auto p) { write_document(p, {{"<!-- megjegyzés -->", 2'000'000}, {book_table()}}); },
       ChildEnd::kReturned, book()},
      {"64 MiB of white space between tables",
       [](auto p) { write_document(p, {{book_table()}, {" \n", 32 * kMiB}, {book_table()}}); },
       ChildEnd::kReturned, book("2 könyv: " + kTheBook.substr(std::string("1 könyv: ").size()))},

      // A document type declaration is refused before any entity is declared.
      {"billion laughs", [](auto p) { write_entity_bomb(p); }, ChildEnd::kFailed,
       {kNotOpened, kDoctype, kResave}},
      {"external entity", [](auto p) { write_external_entity(p, "/etc/passwd"); },
       ChildEnd::kFailed, {kNotOpened, kDoctype}},
      {"harmless internal DTD", [](auto p) { write_internal_dtd(p); }, ChildEnd::kFailed,
       {kNotOpened, kDoctype}},

      // Depth and width: no recursion over the document's structure, bounded rows.
      {"content controls a million elements deep",
       [](auto p) { write_deep_content_controls(p, 500'000); }, ChildEnd::kReturned, book()},
      {"title below a million smart tags", [](auto p) { write_deep_title(p, 1'000'000); },
       ChildEnd::kReturned, book()},
      {"tables nested ten thousand deep", [](auto p) { write_deep_tables(p, 10'000); },
       ChildEnd::kReturned, book("0 könyv")},
      {"row of a million cells", [](auto p) { write_wide_row(p, 1'000'000); },
       ChildEnd::kReturned, book()},
      {"cell of 100 MB in the heading row",
       [](auto p) { write_huge_cell(p, 100 * kMiB, 0, 0); }, ChildEnd::kReturned, book(),
       450 * kMiB},
      {"author of 100 MB", [](auto p) { write_huge_cell(p, 100 * kMiB, 1, 1); },
       ChildEnd::kReturned,
       book(std::string("1 könyv: 104857600 bájt | ") + kBookTitle +
            " | Móra | 2005 | Leírás Regény a török időkből. | " + kBookIsbn),
       700 * kMiB},
      {"description of 100 MB", [](auto p) { write_huge_cell(p, 100 * kMiB, 2, 0); },
       ChildEnd::kReturned,
       book(std::string("1 könyv: Gárdonyi Géza | ") + kBookTitle +
            " | Móra | 2005 | 104857629 bájt | " + kBookIsbn),
       900 * kMiB},

      // Packages that are unusual or lie about themselves.
      {"ZIP64 archive", [](auto p) { write_zip64(p); }, ChildEnd::kReturned, book()},
      {"OpenDocument text under a .docx name", [](auto p) { write_odt(p); }, ChildEnd::kReturned,
       book()},
      {"entries named /etc/... and ../..", [](auto p) { write_unsafe_entry_names(p); },
       ChildEnd::kReturned, book()},
      {"main part outside the package", [](auto p) { write_main_part_outside(p); },
       ChildEnd::kFailed, {kNotOpened, "hiányzik a fő része"}},
      {"two entries named word/document.xml", [](auto p) { write_duplicate_main_part(p); },
       ChildEnd::kFailed, {kNotOpened, "word/document.xml rész kétszer szerepel", kResave}},

      // Files that are no .docx at all.
      {"password-protected document", [](auto p) { write_encrypted(p); }, ChildEnd::kFailed,
       {kNotOpened, "jelszóval védett", "szüntesd meg a jelszavas védelmet"}},
      {"damaged Word 97 document", [](auto p) { write_word97(p); }, ChildEnd::kFailed,
       {"A Word 97-2003 dokumentum nem nyitható meg", "sérült", "mentsd el .docx formátumban"}},
      {"PNG picture", [](auto p) { write_png(p); }, ChildEnd::kFailed, {kNotOpened, kChooseDocx}},
      {"PDF file", [](auto p) { write_pdf(p); }, ChildEnd::kFailed, {kNotOpened, kChooseDocx}},
      {"plain zip", [](auto p) { write_plain_zip(p); }, ChildEnd::kFailed,
       {kNotOpened, "nincs benne Word dokumentum", kChooseDocx}},
      {"Excel workbook", [](auto p) { write_xlsx(p); }, ChildEnd::kFailed,
       {kNotOpened, "Excel-munkafüzet", kChooseDocx}},
  };
  // A span is written as found; none may make a row take memory in proportion to it.
  for (std::string span : {"1000000", "2147483647", "4294967295", "-1", "99999999999999999999"}) {
    cases.push_back({"cell spanning " + span + " columns",
                     [span](auto p) { write_huge_span(p, span); }, ChildEnd::kReturned, book()});
  }
  return cases;
}

const char kOdtNotOpened[] = "Az OpenDocument dokumentum nem nyitható meg";
const char kOdtResave[] = "mentsd el újra .odt formátumban";

// The same attacks on an OpenDocument text, and those of its own: counts that repeat cells, rows
// and spaces.
std::vector<HostileCase> hostile_odt_cases() {
  using namespace hostile;
  const std::vector<std::string> book = {kTheBook};
  std::vector<HostileCase> cases = {
      {"OpenDocument: zip bomb of 4.5 GiB",
       [](auto p) { write_odt_zip_bomb(p, 4 * kGiB + kGiB / 2); }, ChildEnd::kReturned, book},
      {"OpenDocument: zip bomb of one comment, 3 GiB",
       [](auto p) {
         write_odt_document(p, {{"<!--"}, {"a", 3 * kGiB}, {"-->"}, {odt_book_table()}});
       },
       ChildEnd::kFailed, {kOdtNotOpened, "4 MiB-nál hosszabb XML-jelölést", kOdtResave}},
      {"OpenDocument: billion laughs", [](auto p) { write_odt_entity_bomb(p); },
       ChildEnd::kFailed, {kOdtNotOpened, kDoctype, kOdtResave}},
      {"flat OpenDocument: billion laughs", [](auto p) { write_fodt_entity_bomb(p); },
       ChildEnd::kFailed, {kOdtNotOpened, kDoctype, kOdtResave}},
      {"OpenDocument: sections a million elements deep",
       [](auto p) { write_odt_deep_sections(p, 1'000'000); }, ChildEnd::kReturned, book},
      {"OpenDocument: title below a million spans",
       [](auto p) { write_odt_deep_title(p, 1'000'000); }, ChildEnd::kReturned, book},
      {"OpenDocument: tables nested ten thousand deep",
       [](auto p) { write_odt_deep_tables(p, 10'000); }, ChildEnd::kReturned, {"0 könyv"}},
      {"OpenDocument: row of a million cells", [](auto p) { write_odt_wide_row(p, 1'000'000); },
       ChildEnd::kReturned, book},
      {"OpenDocument: a million rows promising billions of cells and spaces each",
       [](auto p) { write_odt_repeat_bomb(p, 1'000'000, "2147483647"); }, ChildEnd::kReturned,
       book},
      {"OpenDocument: password-protected", [](auto p) { write_encrypted_odt(p); },
       ChildEnd::kFailed, {kOdtNotOpened, "jelszóval védett", "szüntesd meg a jelszavas védelmet"}},
      {"OpenDocument spreadsheet",
       [](auto p) { write_odf_package(p, "application/vnd.oasis.opendocument.spreadsheet"); },
       ChildEnd::kFailed, {kOdtNotOpened, "OpenDocument-munkafüzet"}},
  };
  // Repeat and span counts are written as found, up to and beyond the integer limits.
  for (std::string count : {"1000000", "2147483647", "4294967295", "18446744073709551615",
                            "99999999999999999999", "-1", "0"}) {
    cases.push_back({"OpenDocument: cells and rows repeated and spanned " + count + " times",
                     [count](auto p) { write_odt_huge_counts(p, count); }, ChildEnd::kReturned,
                     book});
  }
  return cases;
}

// gtest names a failing case by this instead of the case's bytes.
void PrintTo(const HostileCase& c, std::ostream* out) { *out << c.name; }

class HostileDocuments : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileDocuments, EndAsExpectedWithinTheirMemory) {
  const HostileCase& c = GetParam();
  TempDir dir;
  std::string docx = dir.file("konyvek.docx");
  c.write(docx);
  dir.touch(std::string("borítók/") + hostile::kBookCover);
  std::string covers = dir.file("borítók");

  ChildLimits limits;
  limits.extra_memory = c.memory;
  ChildOutcome outcome =
      run_limited([&] { return describe(process_docx_table(docx, covers)); }, limits);

  ASSERT_EQ(outcome.end, c.end) << outcome;
  if (c.end == ChildEnd::kReturned) {
    EXPECT_EQ(outcome.message, c.must_say.front());
  } else {
    for (const std::string& part : c.must_say) EXPECT_NE(outcome.message.find(part), std::string::npos) << outcome;
  }
}

std::string case_name(const ::testing::TestParamInfo<HostileCase>& info) {
  std::string name;
  for (char ch : info.param.name) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(, HostileDocuments, ::testing::ValuesIn(hostile_cases()), case_name);
INSTANTIATE_TEST_SUITE_P(OpenDocument, HostileDocuments,
                         ::testing::ValuesIn(hostile_odt_cases()), case_name);

}  // namespace
