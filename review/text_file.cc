/*
 * Passes path, text and role straight on to replace_file_contents, which does the whole write.
 */
#include "review/text_file.h"

#include "base/file_replacement.h"

void write_text_file(const std::string& path, const std::string& text, const std::string& what) {
  replace_file_contents(path, text, what);
}
