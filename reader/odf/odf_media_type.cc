#include "reader/odf/odf_media_type.h"

#include "reader/document_failure.h"
#include "reader/odf/odf_names.h"

namespace {

const char kOpenDocumentPrefix[] = "application/vnd.oasis.opendocument.";
const char kStarOfficePrefix[] = "application/vnd.sun.xml.";

// The kind of an OpenDocument media type without its "-template" ending.
std::string_view kind_of(std::string_view media_type, std::string_view prefix) {
  std::string_view kind = media_type.substr(prefix.size());
  if (kind.ends_with("-template")) kind.remove_suffix(std::string_view("-template").size());
  return kind;
}

// Only printable ASCII of a media type goes into a message: the mimetype entry may hold anything.
std::string printable(std::string_view text) {
  std::string out;
  for (char c : text.substr(0, 100)) out += (c > ' ' && c < 127) ? c : '?';
  return out;
}

}  // namespace

bool is_office_media_type(std::string_view media_type) {
  return media_type.starts_with(kOpenDocumentPrefix) || media_type.starts_with(kStarOfficePrefix);
}

void check_text_media_type(const std::string& path, std::string_view media_type) {
  if (media_type == kTextMediaType || media_type == kTextTemplateMediaType) return;
  const DocumentFormat format = DocumentFormat::kOpenDocument;
  const char* choose = words_of(format).choose;
  if (media_type.starts_with(kStarOfficePrefix)) {
    if (kind_of(media_type, kStarOfficePrefix).starts_with("writer"))
      throw document_failure(format, path,
                             "Ez egy régi, OpenOffice.org 1.x vagy StarOffice formátumú (.sxw) "
                             "szöveges dokumentum; ezt a formátumot a program nem olvassa.",
                             "Nyisd meg a LibreOffice Writerben, és mentsd el .odt formátumban.");
    throw document_failure(format, path,
                           "Ez egy régi, OpenOffice.org 1.x vagy StarOffice formátumú fájl, és "
                           "nem is szöveges dokumentum.",
                           choose);
  }
  std::string_view kind = media_type.starts_with(kOpenDocumentPrefix)
                              ? kind_of(media_type, kOpenDocumentPrefix)
                              : std::string_view();
  std::string cause;
  if (kind == "spreadsheet")
    cause = "Ez egy OpenDocument-munkafüzet (például LibreOffice Calc-táblázat, .ods), nem "
            "szöveges dokumentum.";
  else if (kind == "presentation")
    cause = "Ez egy OpenDocument-bemutató (például LibreOffice Impress-bemutató, .odp), nem "
            "szöveges dokumentum.";
  else if (kind == "graphics")
    cause = "Ez egy OpenDocument-rajz (például LibreOffice Draw-rajz, .odg), nem szöveges "
            "dokumentum.";
  else if (media_type.empty())
    cause = "A dokumentum nem adja meg, milyen fajta OpenDocument-dokumentum (hiányzik a "
            "típusa), ezért nem olvasható.";
  else
    cause = "Ez OpenDocument-formátumú fájl, de nem szöveges dokumentum (a típusa: " +
            printable(media_type) + ").";
  throw document_failure(format, path, cause, choose);
}
