// The example catalogue of the README converts as the README shows.

#include <filesystem>

#include "testing/cli_test_support.h"

namespace {

// Converts the catalogue and pictures under examples in the source tree, writing the import file
// and cover copies to the test's own folder.
TEST_F(CliTest, TheExampleCatalogueConvertsWithItsNearMiss) {
  std::string examples = source_dir() + "/examples";
  ProgramResult r = run({"--report", "--covers-to", "covers", "-o", "katalogus.xml",
                         examples + "/katalogus.docx", examples + "/borítók"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_TRUE(r.out.starts_with("Sikeresen generálva: katalogus.xml\n12 könyv feldolgozva.\n"
                                "12 borítókép átmásolva ide: covers\n"))
      << r.out;
  // The leading line break ties the 7 to the start of a row. This is the near miss: title and file
  // name differ by a space.
  EXPECT_NE(r.out.find("\n7\tAz aranyember\tAz arany ember.jpg\tAz arany ember.jpg\t0,9630\t"
                       "9789632279152\n"),
            std::string::npos)
      << r.out;
  // Counts the files really copied, apart from the number in the summary.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file("covers")),
                          std::filesystem::directory_iterator()),
            12);
}

}  // namespace
