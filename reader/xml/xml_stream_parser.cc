#include "reader/xml/xml_stream_parser.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

#include "reader/document_failure.h"
#include "reader/xml/expat_position.h"

namespace {

// Separates namespace URI and local name in expat's names. A URI holding this character is
// refused by expat, which is right for the URIs that matter here.
const XML_Char kNamespaceSeparator = ' ';

// expat (before 2.6) scans an unfinished token again from its start on every call, so a single
// comment or attribute of a few GiB, inflated from a few MiB of zip, would take days and all
// memory. Word writes no markup anywhere near this long.
const size_t kLongestMarkup = 4 << 20;

// The fast path gives up on a token longer than this, so that expat applies the limit above, and
// on a prolog longer than this, which expat must read from the first byte.
const size_t kLongestFastToken = 1 << 20;
// Bytes carried over from one call to the next grow by at least this much at a time.
const size_t kCarryStep = 4096;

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


XmlName name_from_expat(const XML_Char* name) {
  std::string_view whole(name);
  size_t separator = whole.rfind(kNamespaceSeparator);
  if (separator == std::string_view::npos) return {{}, whole};
  return {whole.substr(0, separator), whole.substr(separator + 1)};
}

}  // namespace

XmlStreamParser::XmlStreamParser(XmlContentHandler& handler, std::string document_path,
                                 std::string part_name, XmlReading reading,
                                 DocumentFormat format)
    : handler_(handler),
      document_path_(std::move(document_path)),
      part_name_(std::move(part_name)),
      format_(format) {
  if (reading == XmlReading::kFastFirst)
    tokenizer_ = std::make_unique<FastXmlTokenizer>(handler_);
  else
    start_expat();
}

XmlStreamParser::~XmlStreamParser() {
  if (parser_ != nullptr) XML_ParserFree(parser_);
}

void XmlStreamParser::start_expat() {
  parser_ = XML_ParserCreateNS(nullptr, kNamespaceSeparator);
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

void XmlStreamParser::feed(const char* data, size_t size, bool last) {
  if (!tokenizer_) return feed_expat(data, size, last);
  if (size > 0) {
    // Outside the root, expat counts a CR that ends one call and an LF that starts the next as
    // two lines. Such a CR is still in carry_ (white space goes on until something else comes),
    // so expat reads on from there, in the same two pieces.
    if (ended_with_cr_ && data[0] == '\n') return hand_over(std::move(carry_), data, size, last);
    ended_with_cr_ = data[size - 1] == '\r';
  }
  feed_fast(data, size, last);
  if (tokenizer_ && !tokenizer_->root_started()) {
    if (size > 0) prolog_pieces_.push_back(size);
  } else if (!prolog_pieces_.empty()) {
    prolog_pieces_ = {};
  }
}

void XmlStreamParser::feed_fast(const char* data, size_t size, bool last) {
  using Stop = FastXmlTokenizer::Stop;
  for (;;) {
    if (carry_.empty() && tokenizer_->root_started()) {
      // The usual case: read the caller's bytes where they are, keep only an unfinished tail.
      FastXmlTokenizer::Result result = tokenizer_->scan(data, size, last);
      data += result.consumed;
      size -= result.consumed;
      if (result.stop == Stop::kGiveUp || size > kLongestFastToken)
        return hand_over({}, data, size, last);
      carry_.assign(data, size);
      return;
    }
    // Complete what was carried over, taking the caller's bytes in growing steps so that a
    // token is scanned again only a few times, and the bytes after it are read in place.
    const size_t carried = carry_.size();
    const size_t step = std::min(size, std::max(kCarryStep, carried));
    carry_.append(data, step);
    data += step;
    size -= step;
    FastXmlTokenizer::Result result =
        tokenizer_->scan(carry_.data() + scan_from_, carry_.size() - scan_from_, last && size == 0);
    if (result.stop == Stop::kGiveUp) {
      std::string pending = tokenizer_->root_started()
                                ? carry_.substr(scan_from_ + result.consumed)
                                : std::move(carry_);
      return hand_over(std::move(pending), data, size, last);
    }
    scan_from_ += result.consumed;
    if (tokenizer_->root_started()) {
      if (scan_from_ >= carried) {
        // The rest of carry_ came from the caller's bytes, so go on there.
        size_t unfinished = carry_.size() - scan_from_;
        data -= unfinished;
        size += unfinished;
        carry_.clear();
        scan_from_ = 0;
        continue;
      }
      carry_.erase(0, scan_from_);
      scan_from_ = 0;
      if (carry_.size() > kLongestFastToken) return hand_over(std::move(carry_), data, size, last);
    } else if (carry_.size() > kLongestFastToken) {
      return hand_over(std::move(carry_), data, size, last);
    }
    if (size == 0) return;
  }
}

// Brings expat to where the fast path stopped, then gives it the rest. Before the root's start,
// `pending` holds all bytes from the first, and expat reads them as if from the beginning.
void XmlStreamParser::hand_over(std::string pending, const char* data, size_t size, bool last) {
  std::string context;
  if (tokenizer_->root_started()) {
    context = tokenizer_->context();
    first_line_ = tokenizer_->line();
  }
  const bool from_the_start = !tokenizer_->root_started();
  tokenizer_.reset();
  handed_over_ = true;
  carry_.clear();
  carry_.shrink_to_fit();
  start_expat();
  if (from_the_start) {
    // expat settles the encoding on the first bytes as they come (" \0" may begin UTF-16), so
    // it is given the bytes in the pieces they came in.
    pending.append(data, size);
    size_t at = 0;
    for (size_t piece : prolog_pieces_) {
      feed_expat(pending.data() + at, piece, false);
      at += piece;
    }
    return feed_expat(pending.data() + at, pending.size() - at, last);
  }
  muted_ = true;
  feed_expat(context.data(), context.size(), false);
  muted_ = false;
  fed_since_event_ = 0;
  feed_expat(pending.data(), pending.size(), false);
  feed_expat(data, size, last);
}

void XmlStreamParser::feed_expat(const char* data, size_t size, bool last) {
  // expat takes an int length; the callers feed chunks far below that, but stay safe.
  while (size > INT_MAX / 2) {
    feed_expat(data, INT_MAX / 2, false);
    data += INT_MAX / 2;
    size -= INT_MAX / 2;
  }
  fed_since_event_ += size;
  XML_Status status =
      XML_Parse(parser_, data, static_cast<int>(size), last ? XML_TRUE : XML_FALSE);
  if (error_) std::rethrow_exception(error_);
  if (status != XML_STATUS_OK) throw_parse_error();
  if (fed_since_event_ > kLongestMarkup) {
    throw failure("A dokumentum" + in_part() +
                  " egyetlen, 4 MiB-nál hosszabb XML-jelölést (például megjegyzést vagy "
                  "attribútumot) tartalmaz. Ilyet " +
                  words_of(format_).program + " nem ír; a program nem olvassa be.");
  }
}

void XmlStreamParser::throw_parse_error() {
  XML_Error code = XML_GetErrorCode(parser_);
  uint64_t line = first_line_ + expat_line(parser_) - 1;
  std::string which = part_name_.empty() ? "az XML-je" : "a(z) " + part_name_ + " rész XML-je";
  throw failure("A dokumentum sérült: " + which + " hibás a(z) " + std::to_string(line) +
                ". sorban (" + describe_expat_error(code) + ").");
}

Failure XmlStreamParser::failure(const std::string& cause) const {
  return document_failure(format_, document_path_, cause, words_of(format_).resave);
}

std::string XmlStreamParser::in_part() const {
  return part_name_.empty() ? "" : " a(z) " + part_name_ + " részben";
}

void XmlStreamParser::stop_with(std::exception_ptr error) {
  if (!error_) error_ = error;
  XML_StopParser(parser_, XML_FALSE);
}

// Whether an event goes to the handler. After XML_StopParser expat may still deliver a few
// events; they are dropped once error_ is set. Every event shows that expat is not stuck in one
// long token.
bool XmlStreamParser::delivering() {
  fed_since_event_ = 0;
  return !error_ && !muted_;
}

void XMLCALL XmlStreamParser::on_start(void* self, const XML_Char* name,
                                       const XML_Char** attributes) {
  auto* parser = static_cast<XmlStreamParser*>(self);
  if (!parser->delivering()) return;
  try {
    parser->attributes_.clear();
    for (const XML_Char** a = attributes; *a != nullptr; a += 2)
      parser->attributes_.push_back({name_from_expat(a[0]), a[1]});
    parser->handler_.start_element(name_from_expat(name), parser->attributes_);
  } catch (...) {
    parser->stop_with(std::current_exception());
  }
}

void XMLCALL XmlStreamParser::on_end(void* self, const XML_Char*) {
  auto* parser = static_cast<XmlStreamParser*>(self);
  if (!parser->delivering()) return;
  try {
    parser->handler_.end_element();
  } catch (...) {
    parser->stop_with(std::current_exception());
  }
}

void XMLCALL XmlStreamParser::on_characters(void* self, const XML_Char* text, int length) {
  auto* parser = static_cast<XmlStreamParser*>(self);
  if (!parser->delivering()) return;
  try {
    parser->handler_.characters(std::string_view(text, static_cast<size_t>(length)));
  } catch (...) {
    parser->stop_with(std::current_exception());
  }
}

void XMLCALL XmlStreamParser::on_other(void* self, const XML_Char*, int) {
  static_cast<XmlStreamParser*>(self)->fed_since_event_ = 0;
}

// An office document's part never has a document type declaration. One that does may declare entities that
// expand without end or reach for files outside the document, so the part is refused outright.
void XMLCALL XmlStreamParser::on_doctype(void* self, const XML_Char*, const XML_Char*,
                                         const XML_Char*, int) {
  auto* parser = static_cast<XmlStreamParser*>(self);
  if (parser->error_) return;
  parser->stop_with(std::make_exception_ptr(parser->failure(
      "A dokumentum" + parser->in_part() +
      " dokumentumtípus-deklarációt (DOCTYPE) tartalmaz. Ilyet " +
      words_of(parser->format_).program +
      " soha nem ír; biztonsági okból a program nem olvassa be.")));
}

// Unreachable while the declaration above stops the parser first; kept as a second lock.
void XMLCALL XmlStreamParser::on_entity(void* self, const XML_Char*, int, const XML_Char*, int,
                                        const XML_Char*, const XML_Char*, const XML_Char*,
                                        const XML_Char*) {
  on_doctype(self, nullptr, nullptr, nullptr, 0);
}
