#ifndef PELKOR_READER_PACKAGE_PACKAGE_XML_PART_H_
#define PELKOR_READER_PACKAGE_PACKAGE_XML_PART_H_

#include <string>

#include "reader/xml/xml_stream_parser.h"

class ZipPackage;

// Streams the part `part` of the package at `path` through `handler`; false, with nothing read,
// when the package has no such part. Fails as the package or the XML stream does.
bool read_xml_part(const ZipPackage& package, const std::string& path, const std::string& part,
                   XmlContentHandler& handler, XmlReading reading = XmlReading::kFastFirst,
                   DocumentFormat format = DocumentFormat::kWord);

#endif  // PELKOR_READER_PACKAGE_PACKAGE_XML_PART_H_
