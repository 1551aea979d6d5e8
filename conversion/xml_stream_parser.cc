#include "conversion/xml_stream_parser.h"

#include <climits>
#include <cstring>
#include <new>

#include "conversion/docx_failure.h"

namespace {

// Separates namespace URI and local name in expat's names. A URI holding this character is
// refused by expat, which is right for the URIs that matter here.
const XML_Char kNamespaceSeparator = ' ';

// expat (before 2.6) scans an unfinished token again from its start on every call, so a single
// comment or attribute of a few GiB, inflated from a few MiB of zip, would take days and all
// memory. Word writes no markup anywhere near this long.
const size_t kLongestMarkup = 4 << 20;

std::string describe_expat_error(XML_Error code) {
  switch (code) {
    case XML_ERROR_NO_ELEMENTS: return "a rész üres vagy nincs benne egyetlen elem sem";
    case XML_ERROR_INVALID_TOKEN: return "érvénytelen jel vagy karakter";
    case XML_ERROR_UNCLOSED_TOKEN: return "egy jelölés nincs lezárva";
    case XML_ERROR_PARTIAL_CHAR: return "csonka karakter";
    case XML_ERROR_TAG_MISMATCH: return "egy elem záró címkéje nem illik a nyitóhoz";
    case XML_ERROR_DUPLICATE_ATTRIBUTE: return "egy attribútum kétszer szerepel";
    case XML_ERROR_JUNK_AFTER_DOC_ELEMENT: return "a gyökérelem után további tartalom áll";
    case XML_ERROR_UNDEFINED_ENTITY: return "nem definiált entitás";
    case XML_ERROR_UNKNOWN_ENCODING: return "ismeretlen karakterkódolás";
    case XML_ERROR_INCORRECT_ENCODING: return "a megadott karakterkódolás nem egyezik a tartalommal";
    case XML_ERROR_UNBOUND_PREFIX: return "deklarálatlan névtérelőtag";
    case XML_ERROR_BAD_CHAR_REF: return "érvénytelen karakterhivatkozás";
    case XML_ERROR_MISPLACED_XML_PI: return "az XML-deklaráció rossz helyen áll";
    case XML_ERROR_NO_MEMORY: return "elfogyott a memória";
    default: return "az XML szerkezete hibás";
  }
}

}  // namespace

XmlName XmlName::from_expat(const XML_Char* name) {
  std::string_view whole(name);
  size_t separator = whole.rfind(kNamespaceSeparator);
  if (separator == std::string_view::npos) return {{}, whole};
  return {whole.substr(0, separator), whole.substr(separator + 1)};
}

const char* find_attribute(const XML_Char** attributes, std::string_view local,
                           std::string_view ns_a, std::string_view ns_b) {
  for (const XML_Char** a = attributes; *a != nullptr; a += 2) {
    XmlName name = XmlName::from_expat(a[0]);
    if (name.local != local) continue;
    if (name.ns.empty() || (!ns_a.empty() && name.ns == ns_a) || (!ns_b.empty() && name.ns == ns_b))
      return a[1];
  }
  return nullptr;
}

XmlStreamParser::XmlStreamParser(XmlContentHandler& handler, std::string document_path,
                                 std::string part_name)
    : handler_(handler),
      document_path_(std::move(document_path)),
      part_name_(std::move(part_name)),
      parser_(XML_ParserCreateNS(nullptr, kNamespaceSeparator)) {
  if (parser_ == nullptr) throw std::bad_alloc();
  XML_SetUserData(parser_, this);
  XML_SetElementHandler(parser_, on_start, on_end);
  XML_SetCharacterDataHandler(parser_, on_characters);
  // Everything else (comments, processing instructions, white space outside the root) goes
  // here, so that every finished token resets the count of fed_since_event_.
  XML_SetDefaultHandlerExpand(parser_, on_other);
  XML_SetStartDoctypeDeclHandler(parser_, on_doctype);
  XML_SetEntityDeclHandler(parser_, on_entity);
  XML_SetParamEntityParsing(parser_, XML_PARAM_ENTITY_PARSING_NEVER);
}

XmlStreamParser::~XmlStreamParser() { XML_ParserFree(parser_); }

void XmlStreamParser::feed(const char* data, size_t size, bool last) {
  // expat takes an int length; the callers feed chunks far below that, but stay safe.
  while (size > INT_MAX / 2) {
    feed(data, INT_MAX / 2, false);
    data += INT_MAX / 2;
    size -= INT_MAX / 2;
  }
  fed_since_event_ += size;
  XML_Status status =
      XML_Parse(parser_, data, static_cast<int>(size), last ? XML_TRUE : XML_FALSE);
  if (error_) std::rethrow_exception(error_);
  if (status != XML_STATUS_OK) throw_parse_error();
  if (fed_since_event_ > kLongestMarkup) {
    throw docx_failure(document_path_,
                       "A dokumentum a(z) " + part_name_ +
                           " részben egyetlen, 4 MiB-nál hosszabb XML-jelölést (például "
                           "megjegyzést vagy attribútumot) tartalmaz. Ilyet a Word nem ír; a "
                           "program nem olvassa be.",
                       kResaveAdvice);
  }
}

void XmlStreamParser::throw_parse_error() {
  XML_Error code = XML_GetErrorCode(parser_);
  throw docx_failure(document_path_,
                     "A dokumentum sérült: a(z) " + part_name_ + " rész XML-je hibás a(z) " +
                         std::to_string(XML_GetCurrentLineNumber(parser_)) + ". sorban (" +
                         describe_expat_error(code) + ").",
                     kResaveAdvice);
}

void XmlStreamParser::stop_with(std::exception_ptr error) {
  if (!error_) error_ = error;
  XML_StopParser(parser_, XML_FALSE);
}

// After XML_StopParser expat may still deliver a few events; they are dropped once error_ is set.
void XMLCALL XmlStreamParser::on_start(void* self, const XML_Char* name,
                                       const XML_Char** attributes) {
  auto* parser = static_cast<XmlStreamParser*>(self);
  parser->fed_since_event_ = 0;
  if (parser->error_) return;
  try {
    parser->handler_.start_element(XmlName::from_expat(name), attributes);
  } catch (...) {
    parser->stop_with(std::current_exception());
  }
}

void XMLCALL XmlStreamParser::on_end(void* self, const XML_Char*) {
  auto* parser = static_cast<XmlStreamParser*>(self);
  parser->fed_since_event_ = 0;
  if (parser->error_) return;
  try {
    parser->handler_.end_element();
  } catch (...) {
    parser->stop_with(std::current_exception());
  }
}

void XMLCALL XmlStreamParser::on_characters(void* self, const XML_Char* text, int length) {
  auto* parser = static_cast<XmlStreamParser*>(self);
  parser->fed_since_event_ = 0;
  if (parser->error_) return;
  try {
    parser->handler_.characters(std::string_view(text, static_cast<size_t>(length)));
  } catch (...) {
    parser->stop_with(std::current_exception());
  }
}

void XMLCALL XmlStreamParser::on_other(void* self, const XML_Char*, int) {
  static_cast<XmlStreamParser*>(self)->fed_since_event_ = 0;
}

// A Word part never has a document type declaration. One that does may declare entities that
// expand without end or reach for files outside the document, so the part is refused outright.
void XMLCALL XmlStreamParser::on_doctype(void* self, const XML_Char*, const XML_Char*,
                                         const XML_Char*, int) {
  auto* parser = static_cast<XmlStreamParser*>(self);
  if (parser->error_) return;
  parser->stop_with(std::make_exception_ptr(docx_failure(
      parser->document_path_,
      "A dokumentum a(z) " + parser->part_name_ +
          " részben dokumentumtípus-deklarációt (DOCTYPE) tartalmaz. Ilyet a Word soha nem ír; "
          "biztonsági okból a program nem olvassa be.",
      kResaveAdvice)));
}

// Unreachable while the declaration above stops the parser first; kept as a second lock.
void XMLCALL XmlStreamParser::on_entity(void* self, const XML_Char*, int, const XML_Char*, int,
                                        const XML_Char*, const XML_Char*, const XML_Char*,
                                        const XML_Char*) {
  on_doctype(self, nullptr, nullptr, nullptr, 0);
}
