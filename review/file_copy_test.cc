#include "review/file_copy.h"

#include <random>
#include <string>

#include <gtest/gtest.h>

#include "testing/temp_dir.h"

namespace {

// Picture-like bytes: no run repeats, so a chunk written twice or in the wrong place shows.
std::string noise(size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  return bytes;
}

// Covers are usually tens to hundreds of kilobytes, far more than one read of the copy loop.
const size_t kSizes[] = {0, 1, 65535, 65536, 65537, 300'001, (1 << 20) + 7};

TEST(CopyFileExclusive, CopiesEveryByteOfFilesOfAnySize) {
  TempDir dir;
  for (size_t size : kSizes) {
    SCOPED_TRACE(size);
    std::string content = noise(size, static_cast<unsigned>(size));
    std::string source = dir.touch("forrás_" + std::to_string(size) + ".jpg", content);
    std::string target = dir.file("másolat_" + std::to_string(size) + ".jpg");
    copy_file_exclusive(source, target);
    std::string copied = read_file(target);
    EXPECT_EQ(copied.size(), size);
    EXPECT_TRUE(copied == content) << "the copy differs from the original";
    EXPECT_TRUE(same_file_contents(source, target));
    EXPECT_EQ(read_file(source), content);
  }
}

// A difference anywhere, also in the last byte of a file of many chunks, makes two files differ.
TEST(SameFileContents, ComparesEveryChunk) {
  TempDir dir;
  const size_t size = 300'001;
  std::string content = noise(size, 7);
  std::string original = dir.touch("eredeti.jpg", content);
  for (size_t at : {size_t{0}, size_t{65535}, size_t{65536}, size_t{200'000}, size - 1}) {
    SCOPED_TRACE(at);
    std::string changed = content;
    changed[at] = static_cast<char>(changed[at] ^ 0x20);
    std::string other = dir.touch("más_" + std::to_string(at) + ".jpg", changed);
    EXPECT_FALSE(same_file_contents(original, other));
  }
  EXPECT_TRUE(same_file_contents(original, dir.touch("ugyanaz.jpg", content)));
  EXPECT_FALSE(same_file_contents(original, dir.touch("rövidebb.jpg", content.substr(1))));
}

}  // namespace
