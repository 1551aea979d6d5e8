#include "review/picture_source.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "testing/temp_dir.h"

namespace {

using namespace std::string_view_literals;

TEST(PictureMimeType, ToldByTheFirstBytesOnly) {
  EXPECT_EQ(picture_mime_type("\xFF\xD8\xFF\xE0rest"), "image/jpeg");
  EXPECT_EQ(picture_mime_type("\x89PNG\r\n\x1A\n"), "image/png");
  EXPECT_EQ(picture_mime_type("GIF89a"), "image/gif");
  EXPECT_EQ(picture_mime_type("RIFF\x10\0\0\0WEBPVP8 "sv), "image/webp");
  EXPECT_EQ(picture_mime_type("BM\x36\0"), "image/bmp");
  EXPECT_EQ(picture_mime_type("RIFF\x10\0\0\0WAVE"sv), "");
  EXPECT_EQ(picture_mime_type("<svg onload=x>"), "");
  EXPECT_EQ(picture_mime_type(""), "");
}

TEST(PictureSource, SmallPicturesAreEmbeddedEverythingElseLinked) {
  TempDir dir;
  const std::string png = "\x89PNG\r\n\x1A\n";
  dir.touch("képek/kicsi.png", png + "ab");
  dir.touch("képek/határon.png", png + std::string(kEmbeddedPictureLimit - png.size(), 'x'));
  dir.touch("képek/alatta.png", png + std::string(kEmbeddedPictureLimit - png.size() - 1, 'x'));
  dir.touch("képek/Thumbs.db", "small, but no picture");
  dir.touch("képek/mappa.png/x");
  std::string folder = dir.path().string();
  // "\x89PNG\r\n\x1A\nab" in base64.
  EXPECT_EQ(picture_source(dir.file("képek/kicsi.png"), folder),
            "data:image/png;base64,iVBORw0KGgphYg==");
  EXPECT_TRUE(picture_source(dir.file("képek/alatta.png"), folder).starts_with("data:image/png;"));
  EXPECT_EQ(picture_source(dir.file("képek/határon.png"), folder), "k%C3%A9pek/hat%C3%A1ron.png");
  EXPECT_EQ(picture_source(dir.file("képek/Thumbs.db"), folder), "k%C3%A9pek/Thumbs.db");
  EXPECT_EQ(picture_source(dir.file("képek/mappa.png"), folder), "k%C3%A9pek/mappa.png");
  EXPECT_EQ(picture_source(dir.file("képek/nincs.png"), folder), "k%C3%A9pek/nincs.png");
}

}  // namespace
