#ifndef PELKOR_TESTING_TEST_PATHS_H_
#define PELKOR_TESTING_TEST_PATHS_H_

#include <string>

// Where the tests find the source tree, the public .docx and OpenDocument corpora and the built
// programs, and where they keep what is slow to make and the same for every test process.
inline std::string source_dir() { return PELKOR_SOURCE_DIR; }
inline std::string corpus_dir() { return PELKOR_CORPUS_DIR; }
inline std::string odt_corpus_dir() { return PELKOR_ODT_CORPUS_DIR; }
inline std::string cli_path() { return PELKOR_CLI_PATH; }
inline std::string sftp_spoiler_path() { return PELKOR_SFTP_SPOILER_PATH; }
inline std::string test_cache_dir() { return PELKOR_TEST_CACHE_DIR; }

#endif  // PELKOR_TESTING_TEST_PATHS_H_
