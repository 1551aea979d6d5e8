#include "reader/odf/odf_opening.h"

#include <cstdio>
#include <optional>

#include "reader/odf/odf_document.h"
#include "reader/odf/odf_manifest.h"
#include "reader/odf/odf_media_type.h"
#include "reader/odf/odf_names.h"
#include "reader/package/document_file.h"
#include "reader/package/zip_package.h"
#include "reader/xml/xml_stream_parser.h"

namespace {

const DocumentFormat kFormat = DocumentFormat::kOpenDocument;

// Stops reading once enough has been read.
struct Enough {};

std::string trim_ascii(std::string text) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && space(text.back())) text.pop_back();
  size_t start = 0;
  while (start < text.size() && space(text[start])) ++start;
  return text.substr(start);
}

// The media type in the mimetype entry, when there is one that names an office format. Some
// packages hold other bytes there; the manifest speaks for them.
std::optional<std::string> read_mimetype(const ZipPackage& package) {
  const std::string name = "mimetype";
  std::optional<uint64_t> index = package.find(name);
  if (!index) return std::nullopt;
  constexpr size_t kLongest = 256;
  std::string text;
  try {
    package.read(*index, name, [&](const char* data, size_t size) {
      text.append(data, std::min(size, kLongest - text.size()));
      if (text.size() >= kLongest) throw Enough{};
    });
  } catch (const Enough&) {
  }
  text = trim_ascii(std::move(text));
  if (!is_office_media_type(text)) return std::nullopt;
  return text;
}

[[noreturn]] void refuse_encrypted(const std::string& path) {
  throw document_failure(kFormat, path,
                         "A dokumentum jelszóval védett (titkosított), ezért nem olvasható.",
                         "Nyisd meg a LibreOffice Writerben, szüntesd meg a jelszavas védelmet, "
                         "és mentsd el újra .odt formátumban.");
}

// Takes the root element's name and office:mimetype, then stops the parser.
class RootProbe : public XmlContentHandler {
 public:
  void start_element(XmlName name, XmlAttributes attributes) override {
    office_document = name.ns == kOfficeNamespace && name.local == "document";
    media_type = std::string(find_attribute(attributes, "mimetype", kOfficeNamespace).value_or(""));
    throw Enough{};
  }
  void end_element() override {}
  void characters(std::string_view) override {}

  bool office_document = false;
  std::string media_type;
};

bool starts_like_xml(std::string_view head) {
  if (head.starts_with("\xEF\xBB\xBF")) head.remove_prefix(3);
  size_t first = head.find_first_not_of(" \t\r\n");
  return first != std::string_view::npos && head[first] == '<';
}

}  // namespace

std::unique_ptr<TableDocument> open_odf_package(const std::string& path,
                                                std::unique_ptr<ZipPackage>& package) {
  std::optional<std::string> media_type = read_mimetype(*package);
  const bool has_manifest = package->find("META-INF/manifest.xml").has_value();
  // Without a mimetype entry, a manifest beside the relationships of an Office Open XML package
  // does not make it an OpenDocument.
  if (!media_type && (!has_manifest || package->find("_rels/.rels"))) return nullptr;
  package->set_format(kFormat);
  std::optional<OdfManifest> manifest;
  if (!media_type) {
    manifest = read_odf_manifest(*package, path);
    media_type = manifest->root_media_type.value_or("");
  }
  check_text_media_type(path, *media_type);
  if (!manifest && has_manifest) manifest = read_odf_manifest(*package, path);
  if (manifest && manifest->content_encrypted) refuse_encrypted(path);
  std::optional<uint64_t> content = package->find("content.xml");
  if (!content)
    throw document_failure(kFormat, path, "A dokumentum sérült: hiányzik a fő része (content.xml).",
                           words_of(kFormat).resave);
  return std::make_unique<OdfDocument>(path, std::move(package), *content);
}

std::unique_ptr<TableDocument> open_flat_odf(const std::string& path, DocumentFormat named_as) {
  FileHandle file = open_document_file(path, named_as);
  char chunk[1 << 14];
  size_t got = std::fread(chunk, 1, sizeof chunk, file.get());
  const std::string head(chunk, got);
  // XML that fails before its root (a DOCTYPE, say) is an OpenDocument when its start says so.
  const bool says_opendocument = head.find("office:document") != std::string::npos ||
                                 head.find(kOfficeNamespace) != std::string::npos;
  const DocumentFormat format = says_opendocument ? kFormat : named_as;
  RootProbe probe;
  try {
    XmlStreamParser parser(probe, path, "", XmlReading::kFastFirst, format);
    for (; got > 0; got = std::fread(chunk, 1, sizeof chunk, file.get()))
      parser.feed(chunk, got, false);
    parser.feed(nullptr, 0, true);
  } catch (const Enough&) {
  } catch (const Failure&) {
    if (format == kFormat && starts_like_xml(head)) throw;
    return nullptr;
  }
  if (!probe.office_document) return nullptr;
  check_text_media_type(path, probe.media_type);
  return std::make_unique<OdfDocument>(path);
}
