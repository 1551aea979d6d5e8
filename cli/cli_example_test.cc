// The example catalogue of the README converts as the README shows.

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "testing/cli_test_support.h"

namespace {

TEST_F(CliTest, TheExampleCatalogueConvertsWithItsNearMiss) {
  std::string examples = source_dir() + "/examples";
  ProgramResult r = run({"--report", "--covers-to", "covers", "-o", "katalogus.xml",
                         examples + "/katalogus.docx", examples + "/borítók"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_TRUE(r.out.starts_with("Sikeresen generálva: katalogus.xml\n12 könyv feldolgozva.\n"
                                "12 borítókép átmásolva ide: covers\n"))
      << r.out;
  EXPECT_NE(r.out.find("\n7\tAz aranyember\tAz arany ember.jpg\tAz arany ember.jpg\t0,9630\t"
                       "9789632279152\n"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file("covers")),
                          std::filesystem::directory_iterator()),
            12);
  // Each copy holds its picture's bytes, as the report pairs them.
  std::istringstream lines(r.out);
  std::string line;
  int compared = 0;
  while (std::getline(lines, line)) {
    std::vector<std::string> columns;
    std::istringstream fields(line);
    for (std::string field; std::getline(fields, field, '\t');) columns.push_back(field);
    if (columns.size() != 6 || columns[0] == "táblázat") continue;
    SCOPED_TRACE(line);
    std::string original = read_file(examples + "/borítók/" + columns[2]);
    EXPECT_FALSE(original.empty());
    EXPECT_TRUE(read_file(file("covers/" + columns[3])) == original);
    ++compared;
  }
  EXPECT_EQ(compared, 12);
}

}  // namespace
