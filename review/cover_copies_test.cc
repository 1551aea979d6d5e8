/*
 * Exercises the two steps of cover copying, planning and then copying, on real files in a
 * temporary directory. Each test builds an Extraction by hand with matched(), puts pictures into a
 * source folder through the fixture, and checks the plan, the copied bytes or the text of the
 * Failure. Planning and copying are separate calls, so a test can look at the disk between them.
 * Planning again over the same folders shows that copies made earlier are recognised by their
 * content.
 */
#include "review/cover_copies.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include <gtest/gtest.h>

#include "base/failure.h"
#include "testing/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// An extraction whose books matched the given entries and got the given cleaned names.
Extraction matched(const std::vector<std::pair<std::string, std::string>>& entry_and_name) {
  Extraction e;
  for (const auto& [entry, name] : entry_and_name) {
    Book book;
    book.author = "Ismeretlen";
    book.title = entry;
    book.image = name;
    e.books.push_back(book);
    // The book was added just before, so books.size() gives table numbers from 1. The match index
    // is 0 for each book and file_list stays empty: in these tests different pictures are told
    // apart by the entry text alone.
    e.covers.push_back({e.books.size(), CoverMatch{0, MatchKind::kStemInTitle, 0, 0}, entry});
  }
  return e;
}

// images() and covers() only build paths. The destination does not exist until a test touches a
// file in it or copy_covers creates it, which the first test relies on.
class CoverCopiesTest : public ::testing::Test {
 protected:
  std::string images() const { return dir_.file("képek"); }
  std::string covers() const { return dir_.file("covers"); }
  // Also brings the source folder into being: no test creates it separately, so a test has to call
  // this before it plans.
  std::string picture(const std::string& name, const std::string& content) {
    return dir_.touch("képek/" + name, content);
  }
  TempDir dir_;
};

TEST_F(CoverCopiesTest, CopiesEachCoverOnceUnderItsCleanedName) {
  picture("Az ajtó.jpg", "JPEG ajtó");
  picture("Abigél (borító).png", "PNG abigél");
  // The third book repeats the first pair, as when two books share one picture. The same entry
  // under the same name is no conflict and must give one copy, hence two copies for three books.
  Extraction e = matched({{"Az ajtó.jpg", "Az ajto.jpg"},
                          {"Abigél (borító).png", "Abigel borito.png"},
                          {"Az ajtó.jpg", "Az ajto.jpg"}});
  // The trailing slash checks that a cover folder given with one works like a folder given
  // without.
  CoverCopyPlan plan = plan_cover_copies(e, images() + "/", covers());
  EXPECT_EQ(plan.copies.size(), 2u);
  EXPECT_FALSE(fs::exists(covers())) << "planning must not create anything";
  copy_covers(plan);
  EXPECT_EQ(read_file(covers() + "/Az ajto.jpg"), "JPEG ajtó");
  EXPECT_EQ(read_file(covers() + "/Abigel borito.png"), "PNG abigél");
  // Counting the directory entries shows that nothing besides the two covers was left in the
  // folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(covers()), fs::directory_iterator()), 2);
  EXPECT_EQ(read_file(images() + "/Az ajtó.jpg"), "JPEG ajtó");
  EXPECT_EQ(read_file(images() + "/Abigél (borító).png"), "PNG abigél");
}

TEST_F(CoverCopiesTest, AnIdenticalFileAlreadyThereIsKept) {
  picture("Az ajtó.jpg", "JPEG ajtó");
  dir_.touch("covers/Az ajto.jpg", "JPEG ajtó");
  CoverCopyPlan plan = plan_cover_copies(matched({{"Az ajtó.jpg", "Az ajto.jpg"}}), images(),
                                         covers());
  EXPECT_TRUE(plan.copies.empty());
  EXPECT_EQ(plan.already_there, 1u);
  // A plan with nothing to copy must still run through without a failure.
  copy_covers(plan);
}

// Copies in the cover folder would be covers of the next run, beside their originals; a
// sub-folder is passed over when covers are looked for.
TEST_F(CoverCopiesTest, TheCoverFolderItselfIsRefused) {
  picture("Abigel.png", "PNG");
  fs::create_directories(images() + "/régi");
  fs::create_symlink(images(), dir_.file("link"));
  // Six spellings of one folder. The one through covers() matters most: that folder does not exist
  // here, so asking the file system alone whether the two paths are the same would find no such
  // path. The link is caught only when symbolic links are resolved.
  const std::string folders[] = {images(), images() + "/", images() + "/.", dir_.file("link"),
                                 covers() + "/../képek", images() + "/régi/.."};
  for (const std::string& folder : folders) {
    SCOPED_TRACE(folder);
    try {
      plan_cover_copies(matched({{"Abigel.png", "Abigel.png"}}), images(), folder);
      // ADD_FAILURE lets the loop go on to the other spellings, where FAIL would leave the test at
      // the first one.
      ADD_FAILURE() << "no failure";
    } catch (const Failure& f) {
      // The message must repeat the folder as it was given, not in its resolved form.
      EXPECT_EQ(std::string(f.what()),
                "A borítók nem másolhatók a borítóképek mappájába: " + folder +
                    "\nott a másolatok a borítók közé keverednének; válassz másik mappát (a "
                    "borítóképek mappájának egy almappája is megfelel).");
    }
  }
  // A folder beside it whose name begins alike is another folder.
  CoverCopyPlan plan =
      plan_cover_copies(matched({{"Abigel.png", "Abigel.png"}}), images(), images() + "2");
  // The path is the cover folder's with a 2 appended, so comparing the two as plain string
  // prefixes would refuse it wrongly.
  EXPECT_EQ(plan.copies.size(), 1u);
}

// A sub-folder takes the copies, and a second copy into it finds them there.
TEST_F(CoverCopiesTest, ASubFolderOfTheCoverFolderTakesTheCopiesTwice) {
  picture("Abigél.png", "PNG");
  // The sub-folder is not there for the first plan and is created by the copying. The second plan
  // then meets it inside the cover folder, with the copy in it.
  const std::string folder = images() + "/feltöltés";
  copy_covers(plan_cover_copies(matched({{"Abigél.png", "Abigel.png"}}), images(), folder));
  EXPECT_EQ(read_file(folder + "/Abigel.png"), "PNG");
  CoverCopyPlan again =
      plan_cover_copies(matched({{"Abigél.png", "Abigel.png"}}), images(), folder);
  EXPECT_TRUE(again.copies.empty());
  EXPECT_EQ(again.already_there, 1u);
}

// Seven books give five messages: the two that want Kep.jpg share one, and ok.png has none. The
// good picture must stay uncopied too, so one conflict holds back the whole run.
TEST_F(CoverCopiesTest, EveryConflictIsNamedAndNothingIsCopied) {
  picture("Kép.jpg", "egyik");
  picture("Kep.jpg", "másik");
  picture("Abigél.png", "új");
  picture("ok.png", "rendben");
  fs::create_directories(images() + "/Mappa.jpg");
  // A link to a name that does not exist: the entry is listed in the folder, but opening it
  // reports a missing file.
  fs::create_symlink("nincs-ilyen.jpg", images() + "/Törött.jpg");
  // The cleaned name given to this entry is "..", which means the parent folder and so cannot name
  // a file.
  picture("日本..", "furcsa");
  dir_.touch("covers/Abigel.png", "régi");
  Extraction e = matched({{"ok.png", "ok.png"},
                          {"Kép.jpg", "Kep.jpg"},
                          {"Kep.jpg", "Kep.jpg"},
                          {"Abigél.png", "Abigel.png"},
                          {"Mappa.jpg", "Mappa.jpg"},
                          {"Törött.jpg", "Torott.jpg"},
                          {"日本..", ".."}});
  try {
    plan_cover_copies(e, images(), covers());
    FAIL() << "conflicts were not found";
  } catch (const Failure& failure) {
    // The whole text is compared, which also fixes the order of the messages: they follow the
    // books, and the shared name is reported once with both entries.
    EXPECT_EQ(std::string(failure.what()),
              "A borítóképek nem másolhatók a(z) " + covers() + " mappába:\n"
              "'Kep.jpg': két különböző kép kapná ezt a nevet: 'Kép.jpg' és 'Kep.jpg'.\n"
              "'Abigel.png': a mappában már van egy más tartalmú ilyen nevű fájl "
              "('Abigél.png' kerülne a helyére).\n"
              "'Mappa.jpg': nem közönséges fájl, hanem mappa vagy más.\n"
              "'Törött.jpg': a kép nem olvasható: a fájl nem létezik.\n"
              "'日本..': a tisztított neve ('..') nem lehet fájlnév.\n"
              "\n"
              "Egy kép sem lett átmásolva.");
  }
  EXPECT_EQ(read_file(covers() + "/Abigel.png"), "régi");
  // The one entry is the old Abigel.png, so not even ok.png was copied.
  EXPECT_EQ(std::distance(fs::directory_iterator(covers()), fs::directory_iterator()), 1);
}

// A regular file stands where the folder should be. The failure has to come from planning, and the
// file must keep its content.
TEST_F(CoverCopiesTest, TheDestinationMustBeAFolder) {
  picture("a.jpg", "a");
  std::string file = dir_.touch("covers.txt", "szöveg");
  EXPECT_THROW(plan_cover_copies(matched({{"a.jpg", "a.jpg"}}), images(), file), Failure);
  EXPECT_EQ(read_file(file), "szöveg");
}

// Real covers run to hundreds of kilobytes: each is copied whole, a copy already there counts as
// the same file, and one that differs only far into the file is a conflict.
TEST_F(CoverCopiesTest, LargeCoversAreCopiedAndComparedWhole) {
  std::string ajto(400'000, '\0'), abigel(700'003, '\0');
  // i * 7 alone repeats every 256 bytes, so blocks of 65536 bytes would all look alike. i / 251
  // grows by 261 or 262 from one such block to the next, which is 5 or 6 once cut to a byte, so a
  // block written twice or out of place shows. The second pattern works the same way with other
  // numbers.
  for (size_t i = 0; i < ajto.size(); ++i) ajto[i] = static_cast<char>(i * 7 + i / 251);
  for (size_t i = 0; i < abigel.size(); ++i) abigel[i] = static_cast<char>(i * 13 + i / 509);
  picture("Az ajtó.jpg", ajto);
  picture("Abigél.png", abigel);
  Extraction e = matched({{"Az ajtó.jpg", "Az ajto.jpg"}, {"Abigél.png", "Abigel.png"}});
  copy_covers(plan_cover_copies(e, images(), covers()));
  // Compared inside EXPECT_TRUE because EXPECT_EQ would print hundreds of kilobytes of binary data
  // on a mismatch.
  EXPECT_TRUE(read_file(covers() + "/Az ajto.jpg") == ajto);
  EXPECT_TRUE(read_file(covers() + "/Abigel.png") == abigel);

  CoverCopyPlan again = plan_cover_copies(e, images(), covers());
  EXPECT_TRUE(again.copies.empty());
  EXPECT_EQ(again.already_there, 2u);

  std::string changed = abigel;
  // The size stays the same and only one byte differs, in the tenth block of 65536 bytes, so
  // neither a size check nor a look at the beginning can tell the files apart.
  changed[650'000] = static_cast<char>(changed[650'000] + 1);
  dir_.touch("covers/Abigel.png", changed);
  EXPECT_THROW(plan_cover_copies(e, images(), covers()), Failure);
}

}  // namespace
