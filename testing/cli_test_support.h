#ifndef PELKOR_TESTING_CLI_TEST_SUPPORT_H_
#define PELKOR_TESTING_CLI_TEST_SUPPORT_H_

// Shared by the end-to-end tests of pelkor-xml-cli: a folder with a built document and a cover
// folder, and a way to run the built program inside it.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "testing/docx_builder.h"
#include "testing/run_program.h"
#include "testing/temp_dir.h"
#include "testing/test_paths.h"

// One book table as catalogues write it: a heading row, the book row, the description row.
inline std::vector<std::vector<std::string>> book_table(const std::string& author,
                                                        const std::string& title,
                                                        const std::string& description_row,
                                                        const std::string& publisher = "",
                                                        const std::string& edition = "") {
  return {{"#", "Szerző", "Cím", "Kiadó", "Kiadás"},
          {"1.", author, title, publisher, edition},
          {"", description_row, ""}};
}

inline std::string read_text_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

class CliTest : public ::testing::Test {
 protected:
  // Runs the program in the test's folder, so that relative names land there.
  ProgramResult run(const std::vector<std::string>& args) {
    return run_program(cli_path(), args, dir_.path().string());
  }

  void write_document(const std::vector<std::vector<std::vector<std::string>>>& tables) {
    write_docx(dir_.file("konyvek.docx"), tables);
  }

  std::string cover(const std::string& name, const std::string& content = "kép") {
    return dir_.touch("képek/" + name, content);
  }

  std::string file(const std::string& name) const { return dir_.file(name); }

  TempDir dir_;
};

#endif  // PELKOR_TESTING_CLI_TEST_SUPPORT_H_
