/*
 * Tests one code point against a fixed set; tab and line feed fall to the default.
 */
#include "conversion/isbn_separator.h"

bool is_isbn_separator(char32_t c) {
  switch (c) {
    case U'-':
    case U'\u2010':
    case U'\u2011':
    case U'\u2012':
    case U'\u2013':
    case U'\u2212':
    case U' ':
    case U'\u00A0':
      return true;
    default:
      return false;
  }
}
