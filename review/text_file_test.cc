#include "review/text_file.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "base/failure.h"
#include "testing/temp_dir.h"

namespace {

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
  write_text_file(path, "új", "A HTML jelentés");
  EXPECT_EQ(read_file(path), "új");
}

TEST(WriteTextFile, NamesTheFileAndTheCauseWhenItCannotBeCreatedOrWritten) {
  TempDir dir;
  EXPECT_EQ(failure_of(dir.file("nincs/r.html"), "x"),
            "A HTML jelentés nem hozható létre: " + dir.file("nincs/r.html") +
                "\na fájl útvonalán szereplő mappa nem létezik.");
  if (std::filesystem::exists("/dev/full")) {
    std::string message = failure_of("/dev/full", "x");
    EXPECT_TRUE(message.starts_with("A HTML jelentés írása nem sikerült: /dev/full\n")) << message;
    EXPECT_TRUE(message.ends_with("\nA fájl tartalma hiányos lehet.")) << message;
  }
}

}  // namespace
