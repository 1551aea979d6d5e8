#ifndef PELKOR_READER_XML_XML_STREAM_PARSER_H_
#define PELKOR_READER_XML_XML_STREAM_PARSER_H_

#include <expat.h>

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "reader/document_failure.h"
#include "reader/xml/fast_xml_tokenizer.h"
#include "reader/xml/xml_content_handler.h"

// How XmlStreamParser reads: the fast tokenizer first, handing over to expat where it gives up,
// or expat alone (to check the two against each other).
enum class XmlReading { kFastFirst, kExpatOnly };

// Feeds an XML part to a handler as its bytes arrive, so that the part is never held whole.
//
// The common shape of Word markup is read by FastXmlTokenizer. Everything it does not take, from
// the point where it gives up, goes to expat, which is first brought to the same place by the
// start tags of the open elements (it reports nothing while it reads them). The handler sees one
// stream of events, and errors read as expat reports them, on the line of the whole part.
//
// The handler may throw: the exception is caught before it reaches expat's C frames, parsing is
// stopped, and feed() throws it again. A document type declaration stops parsing with a failure,
// so no entity is ever declared or resolved. Other parse errors become a Failure naming
// `document_path`, `part_name` and the line, in the words of `format`. An empty `part_name` means
// that the document is this XML itself (a flat file).
class XmlStreamParser {
 public:
  XmlStreamParser(XmlContentHandler& handler, std::string document_path, std::string part_name,
                  XmlReading reading = XmlReading::kFastFirst,
                  DocumentFormat format = DocumentFormat::kWord);
  ~XmlStreamParser();
  XmlStreamParser(const XmlStreamParser&) = delete;
  XmlStreamParser& operator=(const XmlStreamParser&) = delete;

  // `last` is true for the call after the final bytes (size may be 0).
  void feed(const char* data, size_t size, bool last);

  // Whether the fast path gave up and expat read on (for tests and measurements).
  bool handed_over() const { return handed_over_; }

 private:
  void feed_fast(const char* data, size_t size, bool last);
  void feed_expat(const char* data, size_t size, bool last);
  void hand_over(std::string pending, const char* data, size_t size, bool last);
  void start_expat();

  static void XMLCALL on_start(void* self, const XML_Char* name, const XML_Char** attributes);
  static void XMLCALL on_end(void* self, const XML_Char* name);
  static void XMLCALL on_characters(void* self, const XML_Char* text, int length);
  static void XMLCALL on_other(void* self, const XML_Char* text, int length);
  static void XMLCALL on_doctype(void* self, const XML_Char*, const XML_Char*, const XML_Char*,
                                 int);
  static void XMLCALL on_entity(void* self, const XML_Char*, int, const XML_Char*, int,
                                const XML_Char*, const XML_Char*, const XML_Char*,
                                const XML_Char*);
  bool delivering();
  void stop_with(std::exception_ptr error);
  [[noreturn]] void throw_parse_error();
  Failure failure(const std::string& cause) const;
  std::string in_part() const;  // " a(z) part részben", or nothing for a flat file

  XmlContentHandler& handler_;
  std::string document_path_;
  std::string part_name_;
  DocumentFormat format_;

  // The fast path, until it gives up. Bytes it has not consumed wait in carry_; before the root
  // element has started, all bytes from the first are kept, since expat must then read them all.
  std::unique_ptr<FastXmlTokenizer> tokenizer_;
  std::string carry_;
  size_t scan_from_ = 0;  // where in carry_ the tokenizer goes on
  std::vector<size_t> prolog_pieces_;  // sizes of the calls before the root's start
  bool ended_with_cr_ = false;  // the last call's last byte was a CR

  XML_Parser parser_ = nullptr;
  bool handed_over_ = false;
  bool muted_ = false;          // expat is reading the rebuilt context
  uint64_t first_line_ = 1;     // the line of the part at which expat started
  std::vector<XmlAttribute> attributes_;  // expat's attributes, converted
  std::exception_ptr error_;  // what stopped the parser, rethrown from feed()
  size_t fed_since_event_ = 0;  // bytes fed since expat last reported anything
};

#endif  // PELKOR_READER_XML_XML_STREAM_PARSER_H_
