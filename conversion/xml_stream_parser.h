#ifndef PELKOR_CONVERSION_XML_STREAM_PARSER_H_
#define PELKOR_CONVERSION_XML_STREAM_PARSER_H_

#include <expat.h>

#include <exception>
#include <string>
#include <string_view>

// A namespace-qualified name as expat reports it: elements are matched by namespace URI, never by
// the prefix that a document happens to use.
struct XmlName {
  std::string_view ns;  // empty when the name has no namespace
  std::string_view local;

  static XmlName from_expat(const XML_Char* name);
};

// The value of the attribute with local name `local` whose namespace is `ns` or none at all;
// nullptr when there is none. `attributes` is expat's list of name/value pairs.
const char* find_attribute(const XML_Char** attributes, std::string_view local,
                           std::string_view ns_a = {}, std::string_view ns_b = {});

class XmlContentHandler {
 public:
  virtual ~XmlContentHandler() = default;
  virtual void start_element(XmlName name, const XML_Char** attributes) = 0;
  virtual void end_element() = 0;
  virtual void characters(std::string_view text) = 0;
};

// Feeds an XML part to a handler as its bytes arrive, so that the part is never held whole.
// The handler may throw: the exception is caught before it reaches expat's C frames, parsing is
// stopped, and feed() throws it again. A document type declaration stops parsing with a failure,
// so no entity is ever declared or resolved. Other parse errors become a Failure naming
// `document_path`, `part_name` and the line.
class XmlStreamParser {
 public:
  XmlStreamParser(XmlContentHandler& handler, std::string document_path, std::string part_name);
  ~XmlStreamParser();
  XmlStreamParser(const XmlStreamParser&) = delete;
  XmlStreamParser& operator=(const XmlStreamParser&) = delete;

  // `last` is true for the call after the final bytes (size may be 0).
  void feed(const char* data, size_t size, bool last);

 private:
  static void XMLCALL on_start(void* self, const XML_Char* name, const XML_Char** attributes);
  static void XMLCALL on_end(void* self, const XML_Char* name);
  static void XMLCALL on_characters(void* self, const XML_Char* text, int length);
  static void XMLCALL on_other(void* self, const XML_Char* text, int length);
  static void XMLCALL on_doctype(void* self, const XML_Char*, const XML_Char*, const XML_Char*,
                                 int);
  static void XMLCALL on_entity(void* self, const XML_Char*, int, const XML_Char*, int,
                                const XML_Char*, const XML_Char*, const XML_Char*,
                                const XML_Char*);
  void stop_with(std::exception_ptr error);
  [[noreturn]] void throw_parse_error();

  XmlContentHandler& handler_;
  std::string document_path_;
  std::string part_name_;
  XML_Parser parser_;
  std::exception_ptr error_;  // what stopped the parser, rethrown from feed()
  size_t fed_since_event_ = 0;  // bytes fed since expat last reported anything
};

#endif  // PELKOR_CONVERSION_XML_STREAM_PARSER_H_
