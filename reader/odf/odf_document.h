#ifndef PELKOR_READER_ODF_ODF_DOCUMENT_H_
#define PELKOR_READER_ODF_ODF_DOCUMENT_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "reader/odf/odf_text_styles.h"
#include "reader/table_document.h"

class ZipPackage;

// An open OpenDocument text (.odt, .ott): the content.xml of its package, or a whole flat .fodt
// file. Its tables are read as the content is inflated, never held whole.
class OdfDocument : public TableDocument {
 public:
  // The package's content.xml, the entry at `content_index`.
  OdfDocument(std::string path, std::unique_ptr<ZipPackage> package, uint64_t content_index);
  // A flat file.
  explicit OdfDocument(std::string path);
  ~OdfDocument() override;

  void read_tables(TableVisitor& visitor) override;
  DocumentFormat format() const override { return DocumentFormat::kOpenDocument; }

 private:
  void read_flat_file(TableVisitor& visitor);

  std::string path_;
  std::unique_ptr<ZipPackage> package_;
  uint64_t content_index_ = 0;
  std::optional<OdfTextStyles> common_styles_;  // of styles.xml, read with the first reading
};

#endif  // PELKOR_READER_ODF_ODF_DOCUMENT_H_
