#include "upload/upload_plan.h"

#include <gtest/gtest.h>

namespace {

NamedCover cover(const std::string& name, uint64_t size, int64_t modified) {
  return {name, name, "/képek/" + name, size, modified};
}

RemoteEntry remote(const std::string& name, uint64_t size, std::optional<int64_t> modified,
                   bool regular = true) {
  return {name, regular, size, modified};
}

// Each name ends in a semicolon, so an empty group gives the empty text.
std::string names(const std::vector<NamedCover>& covers) {
  std::string text;
  for (const NamedCover& c : covers) text += c.name + ";";
  return text;
}

// Only the same size and the same time, to the second, make a file the same picture; another
// time with the same size, older or newer, is for the content to decide.
TEST(UploadPlanTest, SortsEachCoverByWhatTheSiteHolds) {
  std::vector<NamedCover> covers = {
      cover("uj.jpg", 10, 1000),        cover("azonos.jpg", 20, 1000),
      cover("frissebb.jpg", 30, 1000),  cover("regebbi.jpg", 40, 1000),
      cover("masmeret.jpg", 50, 1000),  cover("mappa.jpg", 60, 1000),
      cover("ido nelkul.jpg", 70, 1000),
  };
  std::vector<RemoteEntry> listing = {
      remote("azonos.jpg", 20, 1000),       remote("frissebb.jpg", 30, 2000),
      remote("regebbi.jpg", 40, 999),       remote("masmeret.jpg", 51, 1000),
      remote("mappa.jpg", 4096, 1000, false), remote("ido nelkul.jpg", 70, std::nullopt),
      remote(".uj.jpg.abcdefgh.pelkor-part", 3, 5), remote("mas kep.jpg", 1, 1),
  };
  UploadPlan plan = plan_upload(covers, listing);
  EXPECT_TRUE(plan.folder_exists);
  EXPECT_EQ(names(plan.missing), "uj.jpg;");
  EXPECT_EQ(names(plan.already_there), "azonos.jpg;");
  std::string same_size;
  for (const ChangedCover& c : plan.same_size) same_size += c.cover.name + ";";
  EXPECT_EQ(same_size, "frissebb.jpg;regebbi.jpg;ido nelkul.jpg;");
  ASSERT_EQ(plan.changed.size(), 1u);
  EXPECT_EQ(plan.changed[0].cover.name, "masmeret.jpg");
  EXPECT_EQ(plan.changed[0].remote.size, 51u);
  EXPECT_EQ(names(plan.blocked), "mappa.jpg;");
  EXPECT_EQ(plan.leftovers, std::vector<std::string>{".uj.jpg.abcdefgh.pelkor-part"});
  EXPECT_EQ(plan.cover_count(), covers.size());
}

// A server's listing is data: a name that holds a path, a NUL or a control character neither
// stands for a cover nor is removed as a leftover.
TEST(UploadPlanTest, NamesThatCouldNotBeACoversCountForNothing) {
  struct Case {
    std::string listed;
  };
  const std::vector<Case> cases = {
      {"../../x.jpg.abcdefgh.pelkor-part"}, {"covers/.a.jpg.abcdefgh.pelkor-part"},
      {"..\\.a.jpg.abcdefgh.pelkor-part"}, {std::string("a.jpg\0", 6)},
      {"a.jpg\x1b[2J"}, {"a.jpg\xc2\x9b"}, {".."}, {""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.listed));
    UploadPlan plan = plan_upload({cover(c.listed, 5, 5)}, std::vector<RemoteEntry>{
                                      remote(c.listed, 5, 5)});
    EXPECT_TRUE(plan.leftovers.empty());
    EXPECT_TRUE(plan.already_there.empty());
    EXPECT_EQ(plan.missing.size(), 1u);
  }
  // The cover "a.jpg" is not taken for present by a name that a NUL cut.
  UploadPlan cut = plan_upload({cover("a.jpg", 5, 5)},
                               std::vector<RemoteEntry>{remote(std::string("a.jpg\0x", 7), 5, 5)});
  EXPECT_EQ(names(cut.missing), "a.jpg;");
}

TEST(UploadPlanTest, AMissingFolderMeansEveryCoverIsSent) {
  UploadPlan plan = plan_upload({cover("a.jpg", 1, 1), cover("b.png", 2, 2)}, std::nullopt);
  EXPECT_FALSE(plan.folder_exists);
  EXPECT_EQ(names(plan.missing), "a.jpg;b.png;");
}

TEST(UploadPlanTest, TemporaryNamesAreHiddenUniqueAndKnownAgain) {
  std::string first = temporary_name("Az ajto.jpg"), second = temporary_name("Az ajto.jpg");
  EXPECT_NE(first, second);
  EXPECT_TRUE(first.starts_with(".Az ajto.jpg.")) << first;
  EXPECT_TRUE(is_temporary_name(first));
  // The input has 304 characters, so the name must be cut to stay within the 255 bytes common file
  // systems allow.
  EXPECT_LE(temporary_name(std::string(300, 'a') + ".jpg").size(), 255u);
  for (const char* name : {"Az ajto.jpg", ".jpg", ".pelkor-part", "a.pelkor-part", ".htaccess"}) {
    EXPECT_FALSE(is_temporary_name(name)) << name;
  }
}

}  // namespace
