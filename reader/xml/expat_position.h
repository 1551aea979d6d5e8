#ifndef PELKOR_READER_XML_EXPAT_POSITION_H_
#define PELKOR_READER_XML_EXPAT_POSITION_H_

#include <cstdint>

#include <expat.h>

// Expat 2.9 deprecates the position getters for 64-bit ones that Expat 2.5 (Debian 12) lacks; the
// newer ones are used wherever they exist, so neither release warns.
#if XML_MAJOR_VERSION > 2 || (XML_MAJOR_VERSION == 2 && XML_MINOR_VERSION >= 9)
inline uint64_t expat_line(XML_Parser parser) { return XML_GetCurrentLineNumber64(parser); }
inline uint64_t expat_column(XML_Parser parser) { return XML_GetCurrentColumnNumber64(parser); }
#else
inline uint64_t expat_line(XML_Parser parser) { return XML_GetCurrentLineNumber(parser); }
inline uint64_t expat_column(XML_Parser parser) { return XML_GetCurrentColumnNumber(parser); }
#endif

#endif  // PELKOR_READER_XML_EXPAT_POSITION_H_
