#ifndef PELKOR_READER_ODF_ODF_NAMES_H_
#define PELKOR_READER_ODF_ODF_NAMES_H_

// The namespaces and media types of OpenDocument that the reader looks at.

inline constexpr char kOfficeNamespace[] = "urn:oasis:names:tc:opendocument:xmlns:office:1.0";
inline constexpr char kTableNamespace[] = "urn:oasis:names:tc:opendocument:xmlns:table:1.0";
inline constexpr char kTextNamespace[] = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";
inline constexpr char kStyleNamespace[] = "urn:oasis:names:tc:opendocument:xmlns:style:1.0";
inline constexpr char kDrawNamespace[] = "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0";
inline constexpr char kManifestNamespace[] =
    "urn:oasis:names:tc:opendocument:xmlns:manifest:1.0";

inline constexpr char kTextMediaType[] = "application/vnd.oasis.opendocument.text";
inline constexpr char kTextTemplateMediaType[] =
    "application/vnd.oasis.opendocument.text-template";

#endif  // PELKOR_READER_ODF_ODF_NAMES_H_
