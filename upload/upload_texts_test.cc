#include "upload/upload_texts.h"

#include <time.h>

#include <gtest/gtest.h>

#include "testing/scoped_env.h"
#include "upload/cover_upload.h"
#include "upload/upload_plan.h"

namespace {

// The conflict line sets the server's file beside the picture here, each with its own size and
// time, so that the user can tell which is newer.
TEST(UploadTextsTest, AConflictLineShowsEachSideWithItsOwnTime) {
  ScopedEnv zone("TZ", "UTC");
  ::tzset();
  NamedCover here{"a.jpg", "a.jpg", "/képek/a.jpg", 7, 1609459200};  // 2021-01-01 00:00
  RemoteEntry there{"a.jpg", true, 5, 1709474520};                    // 2024-03-03 14:02
  UploadPlan plan = plan_upload({here}, std::vector<RemoteEntry>{there});
  std::string text = upload_plan_text(parse_site_address("sftp://anna@tarhely.hu/www"), plan);
  EXPECT_NE(text.find("\nEltér: 'a.jpg': a szerveren 5 bájt, 2024-03-03 14:02; itt 7 bájt, "
                      "2021-01-01 00:00."),
            std::string::npos)
      << text;
}

// An empty picture, sent, is done: its line says 100%.
TEST(UploadTextsTest, AnEmptyPictureSentIsWhole) {
  EXPECT_EQ(upload_step_text({.number = 2, .count = 3, .name = "a.jpg", .sent = 0, .size = 0}),
            "[2/3] a.jpg 100%");
}

// A file's line and the run's: the file by its place and share, the run by the files that ended
// and the share of all the bytes.
TEST(UploadTextsTest, TheProgressLinesCountTheFileAndTheRun) {
  struct Case {
    UploadStep step;
    std::string file_line, run_line;
  };
  const Case cases[] = {
      {{.number = 2, .count = 5, .name = "b.jpg", .sent = 50, .size = 200, .files_done = 0,
        .run_sent = 50, .run_size = 1000},
       "[2/5] b.jpg 25%", "Kész: 0/5 kép, az adatok 5%-a"},
      {{.number = 5, .count = 5, .name = "e.jpg", .sent = 200, .size = 200, .files_done = 4,
        .run_sent = 1000, .run_size = 1000},
       "[5/5] e.jpg 100%", "Kész: 4/5 kép, az adatok 100%-a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file_line);
    EXPECT_EQ(upload_step_text(c.step), c.file_line);
    EXPECT_EQ(upload_run_text(c.step), c.run_line);
  }
}

}  // namespace
