/*
 * Exercises write_text_file on success, on a write that breaks off, and on paths that cannot be
 * created or written. The checks cover the message as well as what is left on the disk, since the
 * old report must survive a failed replacement.
 */
#include "review/text_file.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "base/failure.h"
#include "testing/limited_child.h"
#include "testing/temp_dir.h"

namespace {

// Gives the failure's message, or a fixed text when the write succeeds, so that a missing failure
// shows up as a plain string mismatch. Exceptions of other types pass through.
std::string failure_of(const std::string& path, const std::string& text) {
  try {
    write_text_file(path, text, "A HTML jelentés");
  } catch (const Failure& failure) {
    return failure.what();
  }
  return "(no failure)";
}

TEST(WriteTextFile, ReplacesTheWholeContent) {
  TempDir dir;
  std::string path = dir.touch("r.html", "a much longer old content");
  // The new text is shorter than the old, so leftover old bytes would show.
  write_text_file(path, "új", "A HTML jelentés");
  EXPECT_EQ(read_file(path), "új");
}

TEST(WriteTextFile, FailedWriteKeepsThePreviousFile) {
  TempDir dir;
  std::string path = dir.touch("r.html", "<p>a régi jelentés</p>");
  ChildLimits limits;
  // The 8192 bytes written below exceed this limit, so the write fails after the file has been
  // started.
  limits.file_size = 1024;
  ChildOutcome outcome = run_limited(
      [&] {
        write_text_file(path, std::string(8192, 'x'), "A HTML jelentés");
        return std::string("written");
      },
      limits);
  EXPECT_EQ(outcome.end, ChildEnd::kFailed) << outcome;
  EXPECT_EQ(outcome.message, "A HTML jelentés írása nem sikerült: " + path +
                                 "\na fájl túl nagy.\nA korábbi fájl változatlan maradt.");
  EXPECT_EQ(read_file(path), "<p>a régi jelentés</p>");
  // One entry in the folder means that no half-written helper file stays beside the old report.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            1);
}

TEST(WriteTextFile, NamesTheFileAndTheCauseWhenItCannotBeCreatedOrWritten) {
  TempDir dir;
  EXPECT_EQ(failure_of(dir.file("nincs/r.html"), "x"),
            "A HTML jelentés nem hozható létre: " + dir.file("nincs/r.html") +
                "\na fájl útvonalán szereplő mappa nem létezik.");
  // On Linux this device accepts opening but fails each write as if the disk were full. Platforms
  // without it skip the check.
  if (std::filesystem::exists("/dev/full")) {
    std::string message = failure_of("/dev/full", "x");
    EXPECT_TRUE(message.starts_with("A HTML jelentés írása nem sikerült: /dev/full\n")) << message;
    EXPECT_TRUE(message.ends_with("\nA fájl tartalma hiányos lehet.")) << message;
  }
}

}  // namespace
