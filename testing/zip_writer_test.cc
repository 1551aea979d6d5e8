/*
 * Writes archives with ZipWriter into a temporary folder and reads them back through libzip, so
 * that the two sides check each other. Content is compared through read_entry(), while sizes,
 * methods and the effect of the password are read from zip_stat() and zip_fopen_encrypted(). An
 * archive can be opened only after close(), which does the writing.
 */
#include "testing/zip_writer.h"

#include <zip.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "testing/temp_dir.h"

namespace {

// Reads an entry back whole with libzip, which checks the CRC at the end of the data.
std::string read_entry(const std::string& archive_path, const std::string& name) {
  int error = 0;
  zip_t* archive = zip_open(archive_path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
  if (archive == nullptr) return "open failed " + std::to_string(error);
  zip_file_t* file = zip_fopen(archive, name.c_str(), 0);
  // Failures come back as text in place of the content, so a comparison in a test fails with the
  // reason in its message.
  std::string content, result;
  if (file == nullptr) {
    result = std::string("fopen failed: ") + zip_strerror(archive);
  } else {
    char buffer[1 << 16];
    zip_int64_t n;
    while ((n = zip_fread(file, buffer, sizeof buffer)) > 0) content.append(buffer, n);
    result = n < 0 ? std::string("read failed: ") + zip_file_strerror(file) : content;
    zip_fclose(file);
  }
  // Both error texts were copied into strings by now; the ones libzip returned belong to the
  // archive and the file handle.
  zip_discard(archive);
  return result;
}

TEST(ZipWriter, StreamedEntriesInflateToTheirSegments) {
  TempDir dir;
  std::string path = dir.file("a.zip");
  // The cases are a single piece, an odd and large repeat count, an empty text repeated, and a
  // small count: 8 + 3,000,002 + 0 + 9 + 7 = 3,000,026 bytes, with é taking two.
  std::vector<Segment> segments = {{"<kezdet>"}, {"ab", 1'500'001}, {"", 9}, {"xyz", 3}, {"</vég>"}};
  std::string expected = "<kezdet>";
  for (int i = 0; i < 1'500'001; ++i) expected += "ab";
  expected += "xyzxyzxyz</vég>";
  ASSERT_EQ(segments_size(segments), expected.size());

  ZipWriter writer(path);
  writer.add("plain.txt", "egy kis szöveg").add_segments("long.xml", segments);
  writer.close();

  EXPECT_EQ(read_entry(path, "plain.txt"), "egy kis szöveg");
  EXPECT_TRUE(read_entry(path, "long.xml") == expected);
}

TEST(ZipWriter, HugeEntryStaysSmallOnDisk) {
  TempDir dir;
  std::string path = dir.file("bomb.zip");
  // More than 32 bits can count, so the entry needs Zip64 sizes; the shift is done in 64 bits
  // because an int would overflow.
  const uint64_t five_gib = uint64_t{5} << 30;
  ZipWriter writer(path);
  writer.add_segments("big", {{"0123456789abcdef", five_gib / 16}});
  writer.close();

  EXPECT_LT(std::filesystem::file_size(path), five_gib / 300);
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
  ASSERT_NE(archive, nullptr) << error;
  zip_stat_t st;
  ASSERT_EQ(zip_stat(archive, "big", 0, &st), 0);
  EXPECT_EQ(st.size, five_gib);
  zip_discard(archive);
}

// Stored entries keep their bytes as they are; encrypted ones open only with the password.
TEST(ZipWriter, StoredAndEncryptedEntries) {
  TempDir dir;
  std::string path = dir.file("forms.zip");
  std::string text = "tárolt és titkos szöveg, " + std::string(3000, 'a');
  ZipWriter writer(path);
  writer.add("stored.txt", text, EntryForm::kStored).add("secret.txt", text, EntryForm::kEncrypted);
  writer.close();

  EXPECT_EQ(read_entry(path, "stored.txt"), text);
  EXPECT_EQ(read_entry(path, "secret.txt").rfind("fopen failed", 0), 0u);

  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
  ASSERT_NE(archive, nullptr);
  zip_stat_t stored, secret;
  ASSERT_EQ(zip_stat(archive, "stored.txt", 0, &stored), 0);
  ASSERT_EQ(zip_stat(archive, "secret.txt", 0, &secret), 0);
  EXPECT_EQ(stored.comp_method, ZIP_CM_STORE);
  EXPECT_EQ(stored.comp_size, text.size());
  EXPECT_EQ(secret.encryption_method, ZIP_EM_TRAD_PKWARE);
  zip_file_t* file = zip_fopen_encrypted(archive, "secret.txt", 0, kEntryPassword);
  ASSERT_NE(file, nullptr) << zip_strerror(archive);
  // One byte more than expected, so that an entry that is too long shows in the count.
  std::string content(text.size() + 1, '\0');
  EXPECT_EQ(zip_fread(file, content.data(), content.size()), static_cast<zip_int64_t>(text.size()));
  content.resize(text.size());
  EXPECT_EQ(content, text);
  zip_fclose(file);
  zip_discard(archive);
}

}  // namespace
