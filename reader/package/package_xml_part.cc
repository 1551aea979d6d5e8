/*
 * Joins a package entry to the XML parser, feeding it each chunk as soon as the package has
 * inflated it.
 */
#include "reader/package/package_xml_part.h"

#include <cstdint>
#include <optional>

#include "reader/package/zip_package.h"

bool read_xml_part(const ZipPackage& package, const std::string& path, const std::string& part,
                   XmlContentHandler& handler, XmlReading reading, DocumentFormat format) {
  std::optional<uint64_t> index = package.find(part);
  if (!index) return false;
  XmlStreamParser parser(handler, path, part, reading, format);
  package.read(*index, part, [&](const char* data, size_t size) { parser.feed(data, size, false); });
  // The empty last feed tells the parser that the input is complete.
  parser.feed(nullptr, 0, true);
  return true;
}
