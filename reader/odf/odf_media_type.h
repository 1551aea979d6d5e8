#ifndef PELKOR_READER_ODF_ODF_MEDIA_TYPE_H_
#define PELKOR_READER_ODF_ODF_MEDIA_TYPE_H_

#include <string>
#include <string_view>

// Whether `media_type` names a document of the OpenDocument family, or of OpenOffice.org 1.x and
// StarOffice before it, of whatever kind.
bool is_office_media_type(std::string_view media_type);

// Refuses, naming what the document is, unless `media_type` is that of an OpenDocument text or
// text template. An empty `media_type` means the document does not say what it is.
void check_text_media_type(const std::string& path, std::string_view media_type);

#endif  // PELKOR_READER_ODF_ODF_MEDIA_TYPE_H_
