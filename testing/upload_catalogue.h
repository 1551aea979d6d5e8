#ifndef PELKOR_TESTING_UPLOAD_CATALOGUE_H_
#define PELKOR_TESTING_UPLOAD_CATALOGUE_H_

#include <cstddef>

#include "testing/cli_test_support.h"
#include "testing/docx_builder.h"
#include "testing/temp_dir.h"
#include "testing/upload_test_support.h"

// The catalogue that the window's upload tests review and send: katalógus.docx with three books,
// and the folder borítók with a cover of each, of the sizes given. On the site they are
// "Az ajto.jpg", "Abigel.png" and "Tuskevar.jpg".
inline void write_covered_catalogue(const TempDir& dir, size_t first, size_t second,
                                    size_t third) {
  dir.touch("borítók/Az ajtó.jpg", picture_bytes(first, 1));
  dir.touch("borítók/Abigél.png", picture_bytes(second, 2));
  dir.touch("borítók/Tüskevár.jpg", picture_bytes(third, 3));
  write_docx(dir.file("katalógus.docx"),
             {book_table("Szabó Magda", "Az ajtó", "ISBN: 9789631427257"),
              book_table("Szabó Magda", "Abigél", "ISBN: 9789631427264"),
              book_table("Fekete István", "Tüskevár", "ISBN: 9789631195354")});
}

#endif  // PELKOR_TESTING_UPLOAD_CATALOGUE_H_
