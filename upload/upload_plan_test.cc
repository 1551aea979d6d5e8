/*
 * Checks how plan_upload sorts local covers against a listing of the remote folder, and how
 * temporary names are made and recognised. Small builders turn a name, a size and a time into a
 * cover or a remote entry, so a test reads as a table. The groups of the plan are then compared as
 * joined names, which checks their members and their order at once.
 */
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

TEST(UploadPlanTest, SortsEachCoverByWhatTheSiteHolds) {
  std::vector<NamedCover> covers = {
      cover("uj.jpg", 10, 1000),        cover("azonos.jpg", 20, 1000),
      cover("frissebb.jpg", 30, 1000),  cover("regebbi.jpg", 40, 1000),
      cover("masmeret.jpg", 50, 1000),  cover("mappa.jpg", 60, 1000),
      cover("ido nelkul.jpg", 70, 1000),
  };
  // frissebb.jpg is newer here (2000 against 1000) and still counts as there, while regebbi.jpg is
  // older by one (999) and counts as changed. mas kep.jpg matches no cover and must turn up in no
  // group.
  std::vector<RemoteEntry> listing = {
      remote("azonos.jpg", 20, 1000),       remote("frissebb.jpg", 30, 2000),
      remote("regebbi.jpg", 40, 999),       remote("masmeret.jpg", 51, 1000),
      remote("mappa.jpg", 4096, 1000, false), remote("ido nelkul.jpg", 70, std::nullopt),
      remote(".uj.jpg.abcdefgh.pelkor-part", 3, 5), remote("mas kep.jpg", 1, 1),
  };
  UploadPlan plan = plan_upload(covers, listing, true);
  EXPECT_TRUE(plan.folder_exists);
  EXPECT_EQ(names(plan.missing), "uj.jpg;");
  EXPECT_EQ(names(plan.already_there), "azonos.jpg;frissebb.jpg;ido nelkul.jpg;");
  ASSERT_EQ(plan.changed.size(), 2u);
  EXPECT_EQ(plan.changed[0].cover.name, "regebbi.jpg");
  EXPECT_EQ(plan.changed[1].cover.name, "masmeret.jpg");
  EXPECT_EQ(plan.changed[1].remote.size, 51u);
  EXPECT_EQ(names(plan.blocked), "mappa.jpg;");
  EXPECT_EQ(plan.leftovers, std::vector<std::string>{".uj.jpg.abcdefgh.pelkor-part"});
  // 1 missing, 3 there, 2 changed and 1 blocked make 7; the leftover is not counted.
  EXPECT_EQ(plan.cover_count(), covers.size());

  // Without exact times the size decides.
  UploadPlan by_size = plan_upload(covers, listing, false);
  // regebbi.jpg moves over from the changed ones, since both sides have 40 bytes.
  EXPECT_EQ(names(by_size.already_there), "azonos.jpg;frissebb.jpg;regebbi.jpg;ido nelkul.jpg;");
}

TEST(UploadPlanTest, AMissingFolderMeansEveryCoverIsSent) {
  // std::nullopt stands for a folder that does not exist, which an empty listing would not say.
  UploadPlan plan = plan_upload({cover("a.jpg", 1, 1), cover("b.png", 2, 2)}, std::nullopt, true);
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
