// --tables end to end: what the reader sees, as JSON.

#include "testing/cli_test_support.h"

namespace {

TEST_F(CliTest, TablesPrintsEveryCellAsReadWithoutAFolder) {
  write_document({{{" Szerző ", "Cím \"idézve\"", ""}, {"a\\b", "📚", "Árvíztűrő"}}, {{"egy"}}});
  ProgramResult r = run({"--tables", "konyvek.docx"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out,
            "{\"tables\": [\n"
            "  {\"rows\": [\n"
            "    [\" Szerző \", \"Cím \\\"idézve\\\"\", \"\"],\n"
            "    [\"a\\\\b\", \"\\ud83d\\udcda\", \"Árvíztűrő\"]\n"
            "  ]},\n"
            "  {\"rows\": [\n"
            "    [\"egy\"]\n"
            "  ]}\n"
            "]}\n");

  r = run({"--tables", "nincs.docx"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("nincs.docx"), std::string::npos) << r.err;
}

}  // namespace
