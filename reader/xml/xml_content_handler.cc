/*
 * Searches a start tag's attributes in document order and returns the first match. An attribute
 * without a namespace matches whatever ns_a and ns_b are.
 */
#include "reader/xml/xml_content_handler.h"

std::optional<std::string_view> find_attribute(XmlAttributes attributes, std::string_view local,
                                               std::string_view ns_a, std::string_view ns_b) {
  for (const XmlAttribute& attribute : attributes) {
    const XmlName& name = attribute.name;
    if (name.local != local) continue;
    if (name.ns.empty() || (!ns_a.empty() && name.ns == ns_a) || (!ns_b.empty() && name.ns == ns_b))
      return attribute.value;
  }
  return std::nullopt;
}
