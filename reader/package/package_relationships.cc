/*
 * Streams the package's root relationships through an XML parser to learn where the main document
 * part is. The zip reader pushes chunks into the parser, which reports elements to the finder. The
 * finder holds at most one target, handed back unresolved once the input has ended.
 */
#include "reader/package/package_relationships.h"

#include "reader/package/zip_package.h"
#include "reader/xml/xml_stream_parser.h"

namespace {

const char kRelationshipsNamespace[] =
    "http://schemas.openxmlformats.org/package/2006/relationships";
const char kTransitionalOfficeDocument[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
const char kStrictOfficeDocument[] =
    "http://purl.oclc.org/ooxml/officeDocument/relationships/officeDocument";

// Keeps the first internal officeDocument relationship.
class MainPartFinder : public XmlContentHandler {
 public:
  void start_element(XmlName name, XmlAttributes attributes) override {
    // Once a target is held, later elements are passed over, so a second match cannot replace the
    // first.
    if (target_ || name.ns != kRelationshipsNamespace || name.local != "Relationship") return;
    std::optional<std::string_view> type = find_attribute(attributes, "Type");
    std::optional<std::string_view> target = find_attribute(attributes, "Target");
    std::optional<std::string_view> mode = find_attribute(attributes, "TargetMode");
    if (!type || !target) return;
    // A missing TargetMode compares unequal here, so such a relationship counts as internal.
    if (mode == "External") return;
    if (type == kTransitionalOfficeDocument || type == kStrictOfficeDocument)
      target_ = std::string(*target);
  }
  void end_element() override {}
  void characters(std::string_view) override {}

  const std::optional<std::string>& target() const { return target_; }

 private:
  std::optional<std::string> target_;
};

}  // namespace

std::optional<std::string> find_main_part_target(const ZipPackage& package,
                                                 const std::string& path) {
  const std::string rels_name = "_rels/.rels";
  std::optional<uint64_t> index = package.find(rels_name);
  if (!index) return std::nullopt;
  MainPartFinder finder;
  XmlStreamParser parser(finder, path, rels_name);
  package.read(*index, rels_name,
               [&](const char* data, size_t size) { parser.feed(data, size, false); });
  // The chunks above all go in with false; this empty call with true marks the end, and must come
  // before the target is read.
  parser.feed(nullptr, 0, true);
  return finder.target();
}
