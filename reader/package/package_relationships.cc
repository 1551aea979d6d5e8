/*
 * Finds the part that a relationship of a given type points at. Both public lookups go through
 * find_target, which streams a .rels part into a RelationshipFinder and hands back the Target as
 * written. find_main_part_target returns it unresolved, while find_related_part derives the .rels
 * name from the source part and resolves the result to an entry name.
 */
#include "reader/package/package_relationships.h"

#include "reader/package/package_xml_part.h"
#include "reader/package/part_name.h"

namespace {

const char kRelationshipsNamespace[] =
    "http://schemas.openxmlformats.org/package/2006/relationships";
const char kTransitionalOfficeDocument[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
const char kStrictOfficeDocument[] =
    "http://purl.oclc.org/ooxml/officeDocument/relationships/officeDocument";

// Keeps the target of the first internal relationship of either type.
class RelationshipFinder : public XmlContentHandler {
 public:
  // Keeps views, not copies, so the strings behind both types must outlive the finder.
  RelationshipFinder(std::string_view type, std::string_view strict_type)
      : type_(type), strict_type_(strict_type) {}

  void start_element(XmlName name, XmlAttributes attributes) override {
    // Once a target is kept, later relationships are passed over, so the first match in document
    // order wins.
    if (target_ || name.ns != kRelationshipsNamespace || name.local != "Relationship") return;
    std::optional<std::string_view> type = find_attribute(attributes, "Type");
    std::optional<std::string_view> target = find_attribute(attributes, "Target");
    std::optional<std::string_view> mode = find_attribute(attributes, "TargetMode");
    if (!type || !target) return;
    // An external target lies outside the package; a missing TargetMode counts as internal.
    if (mode == "External") return;
    if (type == type_ || type == strict_type_) target_ = std::string(*target);
  }
  void end_element() override {}
  void characters(std::string_view) override {}

  const std::optional<std::string>& target() const { return target_; }

 private:
  std::string_view type_;
  std::string_view strict_type_;
  std::optional<std::string> target_;
};

std::optional<std::string> find_target(const ZipPackage& package, const std::string& path,
                                       const std::string& rels_name, std::string_view type,
                                       std::string_view strict_type) {
  RelationshipFinder finder(type, strict_type);
  if (!read_xml_part(package, path, rels_name, finder)) return std::nullopt;
  return finder.target();
}

}  // namespace

std::optional<std::string> find_main_part_target(const ZipPackage& package,
                                                 const std::string& path) {
  return find_target(package, path, "_rels/.rels", kTransitionalOfficeDocument,
                     kStrictOfficeDocument);
}

std::optional<std::string> find_related_part(const ZipPackage& package, const std::string& path,
                                             const std::string& source_part,
                                             const std::string& type,
                                             const std::string& strict_type) {
  size_t slash = source_part.rfind('/');
  // The folder keeps its slash: word/document.xml splits into word/ and document.xml, giving
  // word/_rels/document.xml.rels. A part at the root has an empty folder.
  std::string folder = slash == std::string::npos ? "" : source_part.substr(0, slash + 1);
  std::string file = source_part.substr(folder.size());
  std::optional<std::string> target =
      find_target(package, path, folder + "_rels/" + file + ".rels", type, strict_type);
  if (!target) return std::nullopt;
  // A leading slash means the target counts from the package root; otherwise the source folder
  // goes in front, so styles.xml beside word/document.xml becomes word/styles.xml.
  std::string part = resolve_package_target(target->starts_with('/') ? *target : folder + *target);
  if (part.empty()) return std::nullopt;
  return part;
}
