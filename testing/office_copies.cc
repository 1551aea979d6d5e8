#include "testing/office_copies.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "oldformats/office_options.h"
#include "oldformats/office_process.h"
#include "oldformats/office_program.h"
#include "oldformats/scratch_folder.h"
#include "testing/docx_builder.h"
#include "testing/temp_dir.h"
#include "testing/test_paths.h"

namespace fs = std::filesystem;

namespace {

// Every row as wide as its table, as Word and Writer make them: the binary format has no
// shorter rows, and LibreOffice fills them up. The texts are those that a round trip could
// change if the reading of the converted .docx lost them: accents of every Hungarian vowel,
// blanks inside and around cells, tabs, paragraphs, a no-break space between ISBN groups,
// full-width digits, a character beyond the BMP, XML's special characters.
const std::vector<TableTexts> kBuiltTables = {
    {{"#", "Szerző", "Cím", "Kiadó", "Kiadás"},
     {"1.", "  Szabó Magda ", "Az ajtó", "Európa", "3. kiadás"},
     {"", "Emerenc  és\tírónő.\nMásodik bekezdés.", "", "",
      "ISBN: 978\u00A0963\u00A007\u00A09730\u00A06"}},
    {{"#", "Szerző", "Cím", ""},
     {"2.", "Jókai Mór", "Kőszívű ember fiai", "Árvíztűrő tükörfúrógép"},
     {"Baradlayék <története> & \"Ödön\" 'útja' 📚", "", "", "ISBN:\n９７８９６３"}},
    {{"csak fejléc"}},
    {{"#", "Szerző", "Cím", "Kiadó", "Kiadás"},
     {"4.", "Gárdonyi Géza", "Egri csillagok", "Móra", ""},
     {"Regény a török időkből.", "", "ISBN: 963 11 4466 X", "", ""}},
};

// One book whose cells hold text formatted hidden in every way Word offers: directly, through a
// character style and the style it is based on, switched off again, and a paragraph of a hidden
// paragraph style; the description hides another book's ISBN.
const char kHiddenStyles[] =
    "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/>"
    "</w:style>"
    "<w:style w:type=\"character\" w:styleId=\"Rejtett\"><w:name w:val=\"Rejtett\"/><w:rPr>"
    "<w:vanish/></w:rPr></w:style>"
    "<w:style w:type=\"character\" w:styleId=\"Megjegyzes\"><w:name w:val=\"Megjegyzes\"/>"
    "<w:basedOn w:val=\"Rejtett\"/></w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"RejtettBek\"><w:name w:val=\"Rejtett bek\"/>"
    "<w:basedOn w:val=\"Normal\"/><w:rPr><w:vanish/></w:rPr></w:style>";

std::string hidden_run(const std::string& properties, const std::string& text) {
  return "<w:r><w:rPr>" + properties + "</w:rPr><w:t xml:space=\"preserve\">" + text +
         "</w:t></w:r>";
}

std::string hidden_text_body() {
  // A grid and cell widths, as Word writes them.
  auto cell = [](const std::string& paragraphs) {
    return cell_xml(paragraphs, "<w:tcW w:w=\"2000\" w:type=\"dxa\"/>");
  };
  auto plain = [](const std::string& text) { return paragraph_xml(run_xml(text)); };
  std::string title = paragraph_xml(
      run_xml("Tüskevár") + hidden_run("<w:vanish/>", " (belső megjegyzés)") +
      hidden_run("<w:rStyle w:val=\"Megjegyzes\"/>", " [régi cím]") +
      hidden_run("<w:rStyle w:val=\"Rejtett\"/><w:vanish w:val=\"0\"/>", " – ifjúsági regény"));
  std::string publisher =
      plain("Móra") +
      "<w:p><w:pPr><w:pStyle w:val=\"RejtettBek\"/></w:pPr>" + run_xml("nem közölhető") + "</w:p>";
  std::string description = paragraph_xml(
      run_xml("Nyár a nádasban.") +
      hidden_run("<w:vanish/>", " Lásd még: Abigél ISBN: 9789634152156"));
  std::string grid = "<w:tblGrid>";
  for (int i = 0; i < 4; ++i) grid += "<w:gridCol w:w=\"2000\"/>";
  grid += "</w:tblGrid>";
  return raw_table_xml(grid + row_xml(cell(plain("#")) + cell(plain("Szerző")) + cell(plain("Cím")) +
                               cell(plain("Kiadó"))) +
                       row_xml(cell(plain("1.")) + cell(plain("Fekete István")) + cell(title) +
                               cell(publisher)) +
                       row_xml(cell(description) + cell(plain("ISBN: 963 11 4466 X")) +
                               cell(plain("")) + cell(plain("")))) +
         // A body ends in a paragraph, as Word's always does.
         paragraph_xml("");
}

const char* const kBuiltCovers[] = {"Az ajtó - Szabó Magda.jpg", "Kőszívű ember fiai.png",
                                    "egri_csillagok.jpg"};

// Names the inputs of the copies, so that a changed example or table makes new ones.
std::string inputs_key() {
  uint64_t hash = 1469598103934665603u;
  auto add = [&hash](const std::string& text) {
    for (unsigned char c : text + '\x1F') hash = (hash ^ c) * 1099511628211u;
  };
  add(read_file(source_dir() + "/examples/katalogus.docx"));
  add(kHiddenStyles);
  add(hidden_text_body());
  for (const TableTexts& table : kBuiltTables) {
    for (const RowTexts& row : table) {
      for (const std::string& cell : row) add(cell);
      add("\x1E");
    }
  }
  char key[17];
  std::snprintf(key, sizeof key, "%016llx", static_cast<unsigned long long>(hash));
  return key;
}

void make_documents(const fs::path& folder) {
  fs::create_directories(folder / "example");
  fs::copy_file(source_dir() + "/examples/katalogus.docx", folder / "example/katalogus.docx");
  write_docx((folder / "konyvek.docx").string(), kBuiltTables);
  fs::create_directories(folder / "képek");
  for (const char* cover : kBuiltCovers) write_file(folder / "képek" / cover, "");
  write_file(folder / "képek" / "Tüskevár.jpg", "");
  DocxPackage::with_body(hidden_text_body())
      .with_styles(kHiddenStyles)
      .write((folder / "rejtett.docx").string());
  const std::vector<std::string> docx = {(folder / "example/katalogus.docx").string(),
                                         (folder / "konyvek.docx").string(),
                                         (folder / "rejtett.docx").string()};
  save_with_office(docx, "doc", (folder / "doc").string());
  save_with_office(docx, "rtf", (folder / "rtf").string());
  const std::vector<std::string> hidden = {(folder / "rejtett.docx").string()};
  save_with_office(hidden, "odt", (folder / "odt").string());
  save_with_office(hidden, "docx", (folder / "docx").string());
}

// Holds an exclusive lock on a file while it lives.
class FileLock {
 public:
  explicit FileLock(const fs::path& path)
      : fd_(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
    if (fd_ < 0 || ::flock(fd_, LOCK_EX) != 0) throw std::runtime_error("cannot lock " + path.string());
  }
  ~FileLock() { ::close(fd_); }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  int fd_;
};

}  // namespace

std::vector<std::string> save_with_office(const std::vector<std::string>& documents,
                                          const std::string& extension,
                                          const std::string& folder) {
  const std::string program = find_office_program(true, OfficeOptions().program_folders);
  if (program.empty()) throw std::runtime_error("LibreOffice is not installed");
  ScratchFolder scratch;
  std::vector<std::string> arguments = {"--convert-to", extension, "--outdir", folder};
  arguments.insert(arguments.end(), documents.begin(), documents.end());
  OfficeRun run = run_office(program, arguments, scratch, std::chrono::seconds(120));
  std::vector<std::string> copies;
  for (const std::string& document : documents) {
    fs::path copy = fs::path(folder) / fs::path(document).stem();
    copy += "." + extension;
    if (run.end != OfficeRun::End::kExited || !fs::exists(copy)) {
      throw std::runtime_error("LibreOffice did not save " + copy.string());
    }
    copies.push_back(copy.string());
  }
  return copies;
}

// ctest runs every test in a process of its own: the documents are made once per build tree and
// kept in its test cache, by the first process that needs them while the others wait.
const OldFormatDocuments& old_format_documents() {
  static const OldFormatDocuments documents = [] {
    const fs::path cache = fs::path(test_cache_dir()) / "office_copies";
    fs::create_directories(cache);
    const fs::path folder = cache / inputs_key();
    {
      FileLock lock(cache / "lock");
      if (!fs::exists(folder)) {
        const fs::path partial = cache / (inputs_key() + ".partial");
        fs::remove_all(partial);
        make_documents(partial);
        fs::rename(partial, folder);
      }
    }
    OldFormatDocuments made;
    made.example = {(folder / "example/katalogus.docx").string(),
                    (folder / "doc/katalogus.doc").string(),
                    (folder / "rtf/katalogus.rtf").string()};
    made.built = {(folder / "konyvek.docx").string(), (folder / "doc/konyvek.doc").string(),
                  (folder / "rtf/konyvek.rtf").string()};
    made.built_covers = (folder / "képek").string();
    made.hidden = {(folder / "rejtett.docx").string(), (folder / "docx/rejtett.docx").string(),
                   (folder / "odt/rejtett.odt").string(), (folder / "doc/rejtett.doc").string(),
                   (folder / "rtf/rejtett.rtf").string()};
    return made;
  }();
  return documents;
}

std::string password_protected_doc() {
  return source_dir() + "/testing/writer_saved/katalogus-jelszoval.doc";
}
