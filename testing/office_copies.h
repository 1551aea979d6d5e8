#ifndef PELKOR_TESTING_OFFICE_COPIES_H_
#define PELKOR_TESTING_OFFICE_COPIES_H_

#include <string>
#include <vector>

// Catalogues in the old formats, made from .docx files by LibreOffice itself, which the product
// then runs to read them back: the test documents of the old formats. LibreOffice starts slowly,
// so they are made once per build tree.

// Saves each of `documents` (.docx paths) as `extension` ("doc", "rtf") into `folder`, in one
// start of LibreOffice found as the product finds it; returns the copies' paths in the same
// order. Throws std::runtime_error when LibreOffice is missing or leaves a copy out.
std::vector<std::string> save_with_office(const std::vector<std::string>& documents,
                                          const std::string& extension,
                                          const std::string& folder);

// One catalogue saved in each format.
struct CatalogueCopies {
  std::string docx;
  std::string doc;
  std::string rtf;
};

// One catalogue with hidden text, as the builder wrote it and as LibreOffice saved it.
struct HiddenTextCopies {
  std::string docx;         // made by the builder, as Word writes it
  std::string office_docx;  // saved by LibreOffice as .docx
  std::string odt;
  std::string doc;
  std::string rtf;
};

struct OldFormatDocuments {
  CatalogueCopies example;  // examples/katalogus.docx; its covers are examples/borítók
  CatalogueCopies built;    // tables of write_docx with the texts a conversion could change
  std::string built_covers;  // a folder with a cover for every book of `built` and `hidden`
  HiddenTextCopies hidden;
};

// Made in two starts of LibreOffice by the first test process that asks, and kept in the build
// tree's test cache (test_paths.h) for the others; made again when their inputs change. Tests
// read them and never change them.
const OldFormatDocuments& old_format_documents();

// A Word 97-2003 document that LibreOffice 7.4 saved with the password "titok": the example
// catalogue, encrypted.
std::string password_protected_doc();

#endif  // PELKOR_TESTING_OFFICE_COPIES_H_
