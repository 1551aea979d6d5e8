/*
 * Checks the exact URL text, first for single path segments and then for whole paths laid out in a
 * temporary folder. The table-driven cases vary how page folder and picture path are spelled, and
 * the last test puts a symbolic link on each side in turn, because relative_file_url treats the
 * two sides differently.
 */
#include "review/relative_url.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "testing/temp_dir.h"

namespace {

namespace fs = std::filesystem;

TEST(PercentEncodeSegment, KeepsOnlyUnreservedBytes) {
  // "ó" is two bytes in UTF-8, C3 and B3, so it gives two escapes. The "%" already in the name
  // becomes %25, which turns "%20" into "%2520" and keeps it from being read as a space.
  EXPECT_EQ(percent_encode_segment("Az ajtó #1 %20?.jpg"), "Az%20ajt%C3%B3%20%231%20%2520%3F.jpg");
  EXPECT_EQ(percent_encode_segment("a:b;c&d'e\"<f>"), "a%3Ab%3Bc%26d%27e%22%3Cf%3E");
  EXPECT_EQ(percent_encode_segment("~x-y_z.0"), "~x-y_z.0");
}

TEST(RelativeFileUrl, LeadsFromThePageFolderToThePicture) {
  TempDir dir;
  std::string picture = dir.touch("képek/Kép 1.png");
  dir.touch("out/deep/x");
  const fs::path& root = dir.path();
  // Two rows reach the code with an ending slash: root + "/" as written, and "out/./deep/.." once
  // normalized to "out/". Without dropping that slash each would gain one "../" too many.
  struct Case {
    const char* name;
    std::string target;
    std::string page_folder;
    std::string url;
  } cases[] = {
      {"beside the folder", picture, root.string(), "k%C3%A9pek/K%C3%A9p%201.png"},
      {"trailing slash", picture, root.string() + "/", "k%C3%A9pek/K%C3%A9p%201.png"},
      {"same folder", picture, (root / "képek").string(), "K%C3%A9p%201.png"},
      {"up two levels", picture, (root / "out/deep").string(), "../../k%C3%A9pek/K%C3%A9p%201.png"},
      {"dots in the page path", picture, (root / "out/./deep/..").string(),
       "../k%C3%A9pek/K%C3%A9p%201.png"},
      {"dots in the picture path", (root / "out/../képek/Kép 1.png").string(), root.string(),
       "k%C3%A9pek/K%C3%A9p%201.png"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(relative_file_url(c.target, c.page_folder), c.url) << c.name;
}

// The browser resolves "../" on the page's path as opened, so a linked page folder counts by its
// own path, while the picture's folder counts where it really is.
TEST(RelativeFileUrl, LinksOnEitherSide) {
  TempDir dir;
  dir.touch("data/covers/a.png");
  dir.touch("site/pages/x");
  fs::create_directory_symlink(dir.path() / "data/covers", dir.path() / "covers-link");
  fs::create_directory_symlink(dir.path() / "site/pages", dir.path() / "pages-link");
  // The folder covers-link resolves to data/covers, so the expected URL names the real folder and
  // not the link.
  EXPECT_EQ(relative_file_url(dir.file("covers-link/a.png"), dir.file("site")),
            "../data/covers/a.png");
  // From site/pages itself it would be "../../data/covers/a.png".
  EXPECT_EQ(relative_file_url(dir.file("data/covers/a.png"), dir.file("pages-link")),
            "../data/covers/a.png");
}

}  // namespace
