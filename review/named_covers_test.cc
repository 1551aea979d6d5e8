#include "review/named_covers.h"

#include <gtest/gtest.h>

#include "base/failure.h"
#include "testing/temp_dir.h"

namespace {

// Cleaned names never hold these; were one to, it would steer a copy or an upload elsewhere.
TEST(NamedCoversTest, NamesThatCouldLeaveTheFolderAreRefused) {
  TempDir dir;
  dir.touch("képek/a.jpg", "a");
  dir.touch("képek/!!!.jpg", "b");
  Extraction e;
  for (const char* name : {"../a.jpg", "al/a.jpg", "a\\b.jpg", "a.jpg\r\nDELE x.jpg", "..",
                           "jó.jpg"}) {
    Book book;
    book.title = "Cím";
    book.image = name;
    e.books.push_back(book);
    e.covers.push_back({e.books.size(), CoverMatch{0, MatchKind::kStemInTitle, 0, 0}, "a.jpg"});
  }
  // A check goes on past a picture whose name keeps nothing on the site; its copy may not.
  e.books.push_back(e.books[0]);
  e.books.back().image = ".jpg";
  e.covers.push_back({e.books.size(), CoverMatch{1, MatchKind::kTitleInStem, 0, 0}, "!!!.jpg"});
  try {
    named_covers(e, dir.file("képek"), "Fejléc:", "Vége.");
    FAIL() << "taken";
  } catch (const Failure& failure) {
    EXPECT_EQ(std::string(failure.what()),
              "Fejléc:\n"
              "'a.jpg': a tisztított neve ('../a.jpg') nem lehet fájlnév.\n"
              "'a.jpg': a tisztított neve ('al/a.jpg') nem lehet fájlnév.\n"
              "'a.jpg': a tisztított neve ('a\\b.jpg') nem lehet fájlnév.\n"
              "'a.jpg': a tisztított neve ('a.jpg\r\nDELE x.jpg') nem lehet fájlnév.\n"
              "'a.jpg': a tisztított neve ('..') nem lehet fájlnév.\n"
              "'!!!.jpg': a tisztított nevében ('.jpg') nincs betű vagy számjegy, a weboldalon "
              "rejtett fájl lenne.\n"
              "\nVége.");
  }
}

}  // namespace
