#include "reader/odf/odf_manifest.h"

#include "reader/odf/odf_names.h"
#include "reader/package/package_xml_part.h"

namespace {

// OpenOffice.org 1.x wrote its manifests in a namespace of its own.
const char kOldManifestNamespace[] = "http://openoffice.org/2001/manifest";

class ManifestReader : public XmlContentHandler {
 public:
  void start_element(XmlName name, XmlAttributes attributes) override {
    ++depth_;
    if (name.ns != kManifestNamespace && name.ns != kOldManifestNamespace) return;
    if (name.local == "file-entry") {
      entry_depth_ = depth_;
      std::optional<std::string_view> path = attribute(attributes, "full-path");
      in_content_entry_ = path == "content.xml" || path == "./content.xml";
      if (path == "/" && !manifest.root_media_type)
        manifest.root_media_type = std::string(attribute(attributes, "media-type").value_or(""));
    } else if (name.local == "encryption-data" && depth_ == entry_depth_ + 1 &&
               in_content_entry_) {
      manifest.content_encrypted = true;
    }
  }
  void end_element() override {
    if (depth_ == entry_depth_) in_content_entry_ = false;
    --depth_;
  }
  void characters(std::string_view) override {}

  OdfManifest manifest;

 private:
  static std::optional<std::string_view> attribute(XmlAttributes attributes,
                                                   std::string_view local) {
    return find_attribute(attributes, local, kManifestNamespace, kOldManifestNamespace);
  }

  uint64_t depth_ = 0;
  uint64_t entry_depth_ = 0;
  bool in_content_entry_ = false;
};

}  // namespace

std::optional<OdfManifest> read_odf_manifest(const ZipPackage& package, const std::string& path) {
  const std::string name = "META-INF/manifest.xml";
  ManifestReader reader;
  if (!read_xml_part(package, path, name, reader, XmlReading::kFastFirst,
                     DocumentFormat::kOpenDocument)) {
    return std::nullopt;
  }
  return reader.manifest;
}
