// What the upload does with what a server answers, on a site kept in memory that can be told to
// misbehave in ways real servers seldom show on cue.
#include "upload/cover_upload.h"

#include <gtest/gtest.h>

#include <map>

#include "testing/temp_dir.h"
#include "testing/upload_test_support.h"
#include "upload/local_picture.h"
#include "upload/upload_texts.h"

namespace {

// Has to agree with the root /www in the address that the tests parse.
const char kCovers[] = "/www/components/com_booklibrary/covers";

// Files are a flat map and folders a separate list, so a file can exist without its folder being
// listed. There is no lock: the tests give no way to open further connections, so all calls come
// from one thread.
class MemorySite : public RemoteSite {
 public:
  std::map<std::string, std::string> files;  // full path -> bytes
  // The covers folder is missing at first, so a plain upload has to make it.
  std::vector<std::string> folders = {"/www", "/www/components",
                                      "/www/components/com_booklibrary"};
  // The default keeps everything, as substr() cuts at the end of the string.
  size_t keep_bytes = SIZE_MAX;   // a transfer that loses what comes after this many bytes
  std::string appears_on_put;     // a name that someone else writes while a file is sent
  bool rename_lies = false;       // a rename that answers success and leaves the file as it was
  bool rename_refused = false;
  // Only calls that change the site or read a file's bytes are logged; looking and listing are
  // not.
  std::vector<std::string> log;

  bool is_folder(const std::string& path) override {
    return std::find(folders.begin(), folders.end(), path) != folders.end();
  }
  std::optional<std::vector<RemoteEntry>> list(const std::string& folder) override {
    // No value means no such folder, which the plan must tell from an empty one.
    if (!is_folder(folder)) return std::nullopt;
    std::vector<RemoteEntry> entries;
    for (const auto& [path, bytes] : files) {
      // The slash keeps out a neighbour whose name merely begins the same way, such as covers2.
      if (path.starts_with(folder + "/")) {
        // The last field is the time, left empty, so that files of equal size have to be compared
        // by content.
        entries.push_back({path.substr(folder.size() + 1), true, bytes.size(), std::nullopt});
      }
    }
    for (const std::string& path : folders) {
      if (path.starts_with(folder + "/")) {
        // Marked as not a regular file, which is what makes the plan treat the name as blocked.
        entries.push_back({path.substr(folder.size() + 1), false, 4096, std::nullopt});
      }
    }
    return entries;
  }
  // Knows files only; a folder's path gives no value.
  std::optional<RemoteEntry> stat(const std::string& path) override {
    auto found = files.find(path);
    if (found == files.end()) return std::nullopt;
    return RemoteEntry{path.substr(path.rfind('/') + 1), true, found->second.size(), std::nullopt};
  }
  void make_folder(const std::string& path) override {
    log.push_back("mkdir " + path);
    folders.push_back(path);
  }
  void put(LocalPicture& picture, const std::string& path,
           const std::function<void(uint64_t)>& sent) override {
    // Three characters are enough to tell the file: a temporary name beginning ".a.jpg" is logged
    // as ".a.".
    log.push_back("put " + path.substr(path.rfind('/') + 1, 3));
    std::string bytes;
    char buffer[1000];
    for (size_t n; (n = picture.read(buffer, sizeof buffer)) > 0;) bytes.append(buffer, n);
    // The loss is silent: put() returns normally and reports all bytes as sent, so only a later
    // stat() can show it.
    files[path] = bytes.substr(0, keep_bytes);
    sent(bytes.size());
    // Written after the plan was made and before the rename, which is the moment the tests want.
    if (!appears_on_put.empty()) files[remote_path(kCovers, appears_on_put)] = "valaki másé";
  }
  void fetch(const std::string& path,
             const std::function<bool(const char*, size_t)>& take) override {
    log.push_back("fetch " + path.substr(path.rfind('/') + 1));
    auto found = files.find(path);
    if (found == files.end()) throw RemoteFailure(RemoteProblem::kNotFound, "nincs ilyen fájl");
    // The whole file goes in one piece, so the answer of `take` makes no difference.
    take(found->second.data(), found->second.size());
  }
  // Says that times are not kept.
  bool set_modified(const std::string&, int64_t) override { return false; }
  // rename_new() is not overridden; as the logs in the tests show, the base class brings a new
  // name here as well, so both switches act on either kind of rename.
  void rename_over(const std::string& from, const std::string& to) override {
    log.push_back("rename " + to.substr(to.rfind('/') + 1));
    if (rename_refused) throw RemoteFailure(RemoteProblem::kPermission, "Permission denied");
    if (rename_lies) return;
    files[to] = files[from];
    files.erase(from);
  }
  void remove(const std::string& path) override {
    log.push_back("remove " + path.substr(path.rfind('/') + 1, 3));
    files.erase(path);
  }
  // Ignored, so a cancel never cuts a file here; it is heard only between files.
  void watch_cancel(const std::atomic<bool>*) override {}
};

class CoverUploadTest : public testing::Test {
 protected:
  NamedCover cover(const std::string& name, const std::string& content) {
    return write_cover(dir_.file("képek"), name, name, content);
  }

  // Runs both steps on a fresh CoverUpload. Calling it twice in a test therefore plans again from
  // what the first upload left on site_.
  UploadOutcome upload(const std::vector<NamedCover>& covers, bool replace = false,
                       const std::atomic<bool>* cancel = nullptr,
                       const std::function<void(const UploadStep&)>& progress = {}) {
    CoverUpload upload(parse_site_address("sftp://anna@tarhely.hu/www"), covers);
    SiteConnection connection;
    // The connection owns its site and destroys it with the upload, while the tests look at site_
    // afterwards; hence the forwarding object.
    connection.site = std::make_unique<ForwardingSite>(site_);
    upload.prepare(std::move(connection));
    return upload.run(replace, progress, cancel);
  }

  // Temporary names would show up here too, so comparing the whole set also proves that none was
  // left.
  std::set<std::string> names() const {
    std::set<std::string> found;
    for (const auto& [path, bytes] : site_.files) found.insert(path.substr(path.rfind('/') + 1));
    return found;
  }

  // Hands every call to the test's site, which outlives the upload.
  class ForwardingSite : public RemoteSite {
   public:
    explicit ForwardingSite(MemorySite& site) : site_(site) {}
    bool is_folder(const std::string& p) override { return site_.is_folder(p); }
    std::optional<std::vector<RemoteEntry>> list(const std::string& f) override {
      return site_.list(f);
    }
    std::optional<RemoteEntry> stat(const std::string& p) override { return site_.stat(p); }
    void make_folder(const std::string& p) override { site_.make_folder(p); }
    void put(LocalPicture& picture, const std::string& p,
             const std::function<void(uint64_t)>& sent) override {
      site_.put(picture, p, sent);
    }
    void fetch(const std::string& p,
               const std::function<bool(const char*, size_t)>& take) override {
      site_.fetch(p, take);
    }
    bool set_modified(const std::string& p, int64_t t) override { return site_.set_modified(p, t); }
    void rename_over(const std::string& f, const std::string& t) override {
      site_.rename_over(f, t);
    }
    void remove(const std::string& p) override { site_.remove(p); }
    void watch_cancel(const std::atomic<bool>* c) override { site_.watch_cancel(c); }

   private:
    MemorySite& site_;
  };

  TempDir dir_;
  MemorySite site_;
};

TEST_F(CoverUploadTest, AFileThatArrivesShortNeverGetsItsName) {
  // "teljes kép" is 11 bytes in UTF-8, as é takes two; 3 of them arrive, and put_whole() refuses
  // the file before any rename.
  site_.keep_bytes = 3;
  UploadOutcome outcome = upload({cover("a.jpg", "teljes kép")});
  ASSERT_EQ(outcome.failures.size(), 1u);
  EXPECT_TRUE(outcome.failures[0].starts_with(
      "'a.jpg' nem tölthető fel: a szerver nem fogadta végig a fájlt (3 bájt érkezett meg a(z) "
      "11 bájtból)."))
      << outcome.failures[0];
  EXPECT_TRUE(names().empty()) << testing::PrintToString(names());
}

// A name that someone else filled while the picture was on its way stays theirs; the temporary
// file goes and the next picture is sent.
TEST_F(CoverUploadTest, ANameTakenMeanwhileIsNotTaken) {
  site_.appears_on_put = "a.jpg";
  UploadOutcome outcome = upload({cover("a.jpg", "az enyém"), cover("b.jpg", "b")});
  EXPECT_EQ(outcome.uploaded, std::vector<std::string>{"b.jpg"});
  ASSERT_EQ(outcome.failures.size(), 1u);
  EXPECT_TRUE(outcome.failures[0].starts_with("'a.jpg': a feltöltés közben valaki más feltöltött"));
  EXPECT_EQ(site_.files[std::string(kCovers) + "/a.jpg"], "valaki másé");
  EXPECT_EQ(names(), (std::set<std::string>{"a.jpg", "b.jpg"}));
}

TEST_F(CoverUploadTest, AnUnreadablePictureIsLeftOutAndTheRestGoes) {
  std::vector<NamedCover> covers = {cover("a.jpg", "a"), cover("b.jpg", "b")};
  // Removed only after the cover was described, so the upload finds out when it opens the picture.
  std::filesystem::remove(covers[0].source);
  UploadOutcome outcome = upload(covers);
  EXPECT_EQ(outcome.uploaded, std::vector<std::string>{"b.jpg"});
  ASSERT_EQ(outcome.failures.size(), 1u);
  EXPECT_EQ(outcome.failures[0],
            "'a.jpg' kimaradt: A kép nem olvasható: " + covers[0].source + "\na fájl nem létezik.");
  // A picture that cannot be read does not stop the queue, so nothing counts as untried.
  EXPECT_EQ(outcome.left_out, 0u);
}

TEST_F(CoverUploadTest, AFolderOfACoversNameIsToldAndLeftAlone) {
  site_.folders.push_back(kCovers);
  // Listed as not regular, so the name is told as a failure without being sent, and b.jpg still
  // goes.
  site_.folders.push_back(std::string(kCovers) + "/a.jpg");
  UploadOutcome outcome = upload({cover("a.jpg", "a"), cover("b.jpg", "b")});
  EXPECT_EQ(outcome.uploaded, std::vector<std::string>{"b.jpg"});
  ASSERT_EQ(outcome.failures.size(), 1u);
  EXPECT_TRUE(outcome.failures[0].starts_with("'a.jpg': a szerveren ezen a néven mappa vagy más"));
}

// The folder is made first, then the leftovers go, then each file is written aside and renamed.
TEST_F(CoverUploadTest, OrderOfWorkOnTheServer) {
  site_.folders.push_back(kCovers);
  site_.files[std::string(kCovers) + "/.regi.jpg.abcdefgh.pelkor-part"] = "félkész";
  upload({cover("a.jpg", "a")});
  // No mkdir, since the folder is there already.
  EXPECT_EQ(site_.log, (std::vector<std::string>{"remove .re", "put .a.", "rename a.jpg"}));
  // A new site clears the log and takes the covers folder away again.
  site_ = MemorySite();
  upload({cover("a.jpg", "a")});
  EXPECT_EQ(site_.log, (std::vector<std::string>{"mkdir " + std::string(kCovers), "put .a.",
                                                 "rename a.jpg"}));
}

// Only what the name holds after the rename counts: a rename that did nothing, or one the server
// refused, fails that file with its own text and ends the run.
TEST_F(CoverUploadTest, ARenameThatLeavesNothingUnderTheNameIsAFailure) {
  struct Case {
    bool lies;
    std::string text;
  };
  const Case cases[] = {
      {true, "'a.jpg' nem került a helyére: a szerver jóváhagyta az átnevezést, de utána nem ez a "
             "kép áll ezen a néven (a név alatt nincs fájl)."},
      {false, "'a.jpg' nem került a helyére: a szerver nem engedte átnevezni a feltöltött "
              "ideiglenes fájlt (Permission denied)."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    site_ = MemorySite();
    site_.rename_lies = c.lies;
    // Each case turns on exactly one of the two switches.
    site_.rename_refused = !c.lies;
    UploadOutcome outcome = upload({cover("a.jpg", "a"), cover("b.jpg", "b")});
    EXPECT_TRUE(outcome.uploaded.empty());
    ASSERT_EQ(outcome.failures.size(), 1u);
    EXPECT_TRUE(outcome.failures[0].starts_with(c.text)) << outcome.failures[0];
    // The failure is the server's and the connection is not lost, so the queue stops and b.jpg is
    // never tried.
    EXPECT_EQ(outcome.left_out, 1u);
    EXPECT_FALSE(outcome.complete());
  }
}

// A file of the same size is the same picture only when its content is: without a time to go by,
// it is read and compared, and a different one is replaced on request.
TEST_F(CoverUploadTest, ASameSizeFileIsJudgedByItsContent) {
  site_.folders.push_back(kCovers);
  site_.files[std::string(kCovers) + "/azonos.jpg"] = "AAAA";
  site_.files[std::string(kCovers) + "/regi.jpg"] = "RRRR";
  // Ú is two bytes in UTF-8, so "ÚÚ" has the same 4 bytes in size as "RRRR" and only the content
  // tells them apart.
  std::vector<NamedCover> covers = {cover("azonos.jpg", "AAAA"), cover("regi.jpg", "ÚÚ")};
  CoverUpload planned(parse_site_address("sftp://anna@tarhely.hu/www"), covers);
  SiteConnection connection;
  connection.site = std::make_unique<ForwardingSite>(site_);
  const UploadPlan& plan = planned.prepare(std::move(connection));
  // Both files have equal sizes and no time, so both had to be read.
  EXPECT_EQ(plan.compared_by_content, 2u);
  ASSERT_EQ(plan.already_there.size(), 1u);
  EXPECT_EQ(plan.already_there[0].name, "azonos.jpg");
  ASSERT_EQ(plan.changed.size(), 1u);
  EXPECT_EQ(plan.changed[0].cover.name, "regi.jpg");
  EXPECT_NE(upload_plan_text(planned.address(), plan).find("2 borítókép tartalmát"),
            std::string::npos)
      << upload_plan_text(planned.address(), plan);

  // Plans anew on the same site, this time with leave to replace.
  UploadOutcome replaced = upload(covers, true);
  EXPECT_EQ(replaced.replaced, std::vector<std::string>{"regi.jpg"});
  EXPECT_EQ(site_.files[std::string(kCovers) + "/regi.jpg"], "ÚÚ");
}

TEST_F(CoverUploadTest, CancelIsHeardBeforeEachFile) {
  std::atomic<bool> cancel{false};
  std::vector<NamedCover> covers = {cover("a.jpg", "a"), cover("b.jpg", "b"), cover("c.jpg", "c")};
  UploadOutcome outcome = upload(covers, false, &cancel, [&](const UploadStep& step) {
    // Becomes true when the last byte of a.jpg is reported, before its rename. The file is still
    // put in place, and the other two are never taken from the queue.
    if (step.sent == step.size) cancel = true;
  });
  EXPECT_TRUE(outcome.cancelled);
  EXPECT_EQ(outcome.uploaded, std::vector<std::string>{"a.jpg"});
  EXPECT_EQ(outcome.left_out, 2u);
  EXPECT_EQ(upload_summary_text(outcome),
            "Feltöltve: 1, már fent volt: 0, lecserélve: 0, sikertelen: 0.\n"
            "A feltöltés megszakítva: 2 kép maradt el; egy újabb feltöltés ezeket küldi el.");
}

}  // namespace
