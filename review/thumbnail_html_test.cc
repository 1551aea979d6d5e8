/*
 * Compares a decodable picture, which must be embedded as JPEG data, with a broken one, which must
 * be linked and marked.
 */
#include "review/thumbnail_html.h"

#include <gtest/gtest.h>

#include "testing/picture_files.h"
#include "testing/temp_dir.h"

namespace {

TEST(ThumbnailHtml, AnUndecodablePictureIsLinkedAndMarkedWithTheReason) {
  TempDir dir;
  // 64 bytes are 4 * 4 pixels of four bytes each.
  std::string good = dir.touch("jó.png", png_file(4, 4, std::vector<unsigned char>(64, 255)));
  // The content begins like a JPEG but holds no picture. The quotes in the name must come out as
  // %22 in the URL and as &quot; in the alt text.
  std::string bad = dir.touch("rossz \"1\".jpg", "\xFF\xD8\xFF no more");
  std::string folder = dir.path().string();

  std::string embedded = thumbnail_html(good, folder, "jó.png");
  EXPECT_TRUE(embedded.starts_with("<img src=\"data:image/jpeg;base64,")) << embedded;
  EXPECT_TRUE(embedded.ends_with("\" alt=\"jó.png\" />")) << embedded;

  EXPECT_EQ(thumbnail_html(bad, folder, "rossz \"1\".jpg"),
            "<img src=\"rossz%20%221%22.jpg\" alt=\"rossz &quot;1&quot;.jpg\" "
            "title=\"A kép sérült vagy csonka. A lap csak hivatkozik a fájlra.\" />"
            "<span class=\"thumb-failed\" title=\"A kép sérült vagy csonka. A lap csak hivatkozik "
            "a fájlra.\">a kép nem olvasható be</span>");
}

}  // namespace
