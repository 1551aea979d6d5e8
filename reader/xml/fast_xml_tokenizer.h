#ifndef PELKOR_READER_XML_FAST_XML_TOKENIZER_H_
#define PELKOR_READER_XML_FAST_XML_TOKENIZER_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "reader/xml/xml_content_handler.h"
#include "reader/xml/xml_namespace_bindings.h"

// Reads the common shape of Word markup quickly and gives up on everything else.
//
// The tokenizer is strict: it takes only input that is certainly well-formed, namespace-correct
// XML in UTF-8, and for that input reports exactly the events a conforming parser would. Where it
// is not sure (an error, or a construct it does not read: document types, CDATA sections, other
// encodings, non-ASCII names, carriage returns inside the root ...) it stops at a point from
// which a full parser can go on: the start of a token, or inside character data the offending
// byte. context() gives the markup that brings a full parser to that point.
class FastXmlTokenizer {
 public:
  enum class Stop {
    kNeedMore,  // all bytes up to `consumed` are read; the rest is an unfinished token
    kGiveUp,    // the bytes from `consumed` on are for the full parser
    kEnd,       // the document is complete
  };
  struct Result {
    size_t consumed;
    Stop stop;
  };

  explicit FastXmlTokenizer(XmlContentHandler& handler) : handler_(handler) {}

  // Reads on from where the previous call stopped: `data` starts with the bytes that call did not
  // consume. `final` when no bytes follow.
  Result scan(const char* data, size_t size, bool final);

  // Whether the root element's start has been reported; before that, a full parser must start
  // from the first byte of the document.
  bool root_started() const { return phase_ != Phase::kProlog; }
  // The line (1 + line feeds read) of the point reached.
  uint64_t line() const { return line_; }

  // Start tags, on one line, after which a full parser stands where this tokenizer stopped: the
  // open elements with their names and namespace declarations, or after the root an empty
  // element. Meant for a parser that reports nothing while it reads them.
  std::string context() const;

 private:
  enum class Phase : uint8_t { kProlog, kContent, kEpilog };
  enum class Step : uint8_t { kRead, kNeedMore, kGiveUp };

  // One token at `p`; on kRead `p` is moved past it, otherwise it is left at its start. Inside
  // character data, what comes before the stop is reported and `p` moves to the stop.
  Step content_token(const char*& p, const char* end);
  Step outside_token(const char*& p, const char* end, bool final);
  Step text(const char*& p, const char* end);
  Step text_reference(const char*& p, const char* end);
  Step start_tag(const char*& p, const char* end);
  Step end_tag(const char*& p, const char* end);
  Step comment(const char*& p, const char* end);
  Step instruction(const char*& p, const char* end);
  Step xml_declaration(const char*& p, const char* end);

  struct RawAttribute;
  // Reads an attribute value from its opening quote up to and past its closing one.
  Step attribute_value(const char*& q, const char* end, uint64_t& lines, RawAttribute& attribute);
  // Turns the attributes read into events: declarations, names, checks. False to give up.
  bool open_element(std::string_view qname, size_t prefix_size, bool empty);
  void close_element();

  XmlContentHandler& handler_;
  Phase phase_ = Phase::kProlog;
  bool byte_order_mark_checked_ = false;
  bool at_document_start_ = true;
  uint64_t line_ = 1;

  // The open elements: qualified names back to back, and per element where its name starts and
  // how many namespace bindings were in scope before it.
  struct OpenElement {
    size_t name_begin;
    size_t bindings_before;
  };
  std::string open_names_;
  std::vector<OpenElement> open_;
  XmlNamespaceBindings bindings_;

  // The attributes of the start tag being read, reused from tag to tag.
  struct RawAttribute {
    std::string_view qname;
    size_t prefix_size;  // 0 without prefix
    const char* raw;     // the value as written, when it needs no decoding
    size_t decoded_begin;  // else where it starts in decoded_
    size_t size;
    bool decoded;
    bool declaration;  // xmlns or xmlns:prefix
  };
  std::vector<RawAttribute> raw_attributes_;
  std::vector<XmlAttribute> attributes_;
  std::string decoded_;
};

#endif  // PELKOR_READER_XML_FAST_XML_TOKENIZER_H_
