#ifndef PELKOR_READER_ODF_ODF_MANIFEST_H_
#define PELKOR_READER_ODF_ODF_MANIFEST_H_

#include <optional>
#include <string>

class ZipPackage;

// What the manifest of an OpenDocument package (META-INF/manifest.xml) says about the package.
struct OdfManifest {
  std::optional<std::string> root_media_type;  // of the entry for the package itself, "/"
  bool content_encrypted = false;              // content.xml has encryption data
};

// Reads the manifest of `package`, the document at `path`; nothing when it has none. Fails when
// the manifest is damaged.
std::optional<OdfManifest> read_odf_manifest(const ZipPackage& package, const std::string& path);

#endif  // PELKOR_READER_ODF_ODF_MANIFEST_H_
