#ifndef PELKOR_READER_XML_XML_CONTENT_HANDLER_H_
#define PELKOR_READER_XML_XML_CONTENT_HANDLER_H_

#include <optional>
#include <span>
#include <string_view>

// A namespace-qualified name: elements are matched by namespace URI, never by the prefix that a
// document happens to use.
struct XmlName {
  std::string_view ns;  // empty when the name has no namespace
  std::string_view local;
};

// An attribute with its value as the application sees it: references replaced, white space
// normalized. Namespace declarations are not attributes.
struct XmlAttribute {
  XmlName name;
  std::string_view value;
};

// The attributes of one start tag, in document order. The views stay valid only during the call
// that receives them.
using XmlAttributes = std::span<const XmlAttribute>;

// The value of the attribute with local name `local` whose namespace is `ns_a`, `ns_b` or none at
// all; nothing when there is none.
std::optional<std::string_view> find_attribute(XmlAttributes attributes, std::string_view local,
                                               std::string_view ns_a = {},
                                               std::string_view ns_b = {});

// Receives the content of an XML part. Character data may come in pieces of any size; a handler
// appends them.
class XmlContentHandler {
 public:
  virtual ~XmlContentHandler() = default;
  virtual void start_element(XmlName name, XmlAttributes attributes) = 0;
  virtual void end_element() = 0;
  virtual void characters(std::string_view text) = 0;
};

#endif  // PELKOR_READER_XML_XML_CONTENT_HANDLER_H_
