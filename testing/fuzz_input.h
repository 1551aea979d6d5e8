#ifndef PELKOR_TESTING_FUZZ_INPUT_H_
#define PELKOR_TESTING_FUZZ_INPUT_H_

#include <string>

// What the fuzzers do with one input, shared with the test that replays their findings.
//
// Reads the document at `docx_path` both ways the program does, every table whole and the
// extraction with its problems collected against `cover_folder`, and checks what the reader and
// the extraction promise: a Failure with a message in valid UTF-8, or tables whose texts are valid
// UTF-8 and books with an author and an ISBN of digits. A broken promise aborts, so the fuzzer
// reports it like a crash. Gives a one-line summary.
std::string exercise_document(const std::string& docx_path, const std::string& cover_folder);

// The covers that exercise_document's cover folder should hold.
const char* const* fuzz_cover_names();

#endif  // PELKOR_TESTING_FUZZ_INPUT_H_
