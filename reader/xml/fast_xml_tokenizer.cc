/*
 * Walks a buffer of XML token by token and reports elements and text to the handler. scan() sends
 * the bytes to content_token() while an element is open and to outside_token() otherwise, and
 * these pick a reader by the token's first bytes. A reader works on a local pointer and moves p
 * and line_ only once its token is whole, so the next call rescans an unfinished one from its
 * start; text() alone reports a part. start_tag() gathers raw attributes and open_element()
 * resolves them before the handler hears of the tag. open_, open_names_ and bindings_ grow and
 * shrink together, which close_element() and context() depend on.
 */
#include "reader/xml/fast_xml_tokenizer.h"

#include <algorithm>
#include <cstring>

#include "reader/xml/xml_byte_classes.h"
#include "reader/xml/xml_characters.h"

namespace {

using namespace xml_bytes;
using xml_characters::kCutOff;

// The prefix xml stands for this URI without a declaration, so open_element() fills it in by
// itself.
const std::string_view kXmlNamespace = "http://www.w3.org/XML/1998/namespace";
// Needed only to refuse a declaration that binds a prefix to it; xmlns attributes are consumed as
// declarations and are not passed to the handler.
const std::string_view kXmlnsNamespace = "http://www.w3.org/2000/xmlns/";

// Beyond this the duplicate checks would grow quadratic; Word writes a few dozen at most.
const size_t kMostAttributes = 64;
// Word binds some forty prefixes on the root. Lookups search the bindings in scope when the
// cache misses, so a document that piles up declarations is left to expat.
const size_t kMostBindings = 256;
// Deeper nesting, or longer names of the open elements together, is left to expat, so that the
// element stack stays within a few tens of MB.
const size_t kDeepest = 2 << 20;
// Counts the bytes of the names in open_names_ plus the one about to be added: 16 << 20 is
// 16,777,216. Siblings do not add up, because close_element() cuts a name off again.
const size_t kLongestOpenNames = 16 << 20;
// An XML declaration longer than this is not of the plain form.
const size_t kLongestDeclaration = 256;

// The cast matters where char is signed: a byte such as 0xC3 would otherwise become a negative
// index into the table.
Class byte_class(const Table& table, const char* p) { return table[static_cast<uint8_t>(*p)]; }
NameClass name_class(const char* p) { return kName[static_cast<uint8_t>(*p)]; }
// First bytes of two-, three- and four-byte UTF-8 sequences. The class only says that a sequence
// starts here; callers still have multibyte_length() check the bytes that follow.
bool is_lead(Class cls) { return cls == kLead2 || cls == kLead3 || cls == kLead4; }

// Names beginning with "xml", in any case, are reserved; only xml:, xmlns and xmlns: are read.
bool reserved(std::string_view name) {
  // Setting bit 0x20 turns 'X' (0x58) into 'x' (0x78). It alters some non-letters too, but only
  // the two cases of a letter can give x, m or l, so the comparison stays exact.
  auto lower = [](char c) { return static_cast<char>(c | 0x20); };
  return name.size() >= 3 && lower(name[0]) == 'x' && lower(name[1]) == 'm' &&
         lower(name[2]) == 'l';
}

// A namespace URI that a parser takes as written and that can be written back as it is.
bool plain_uri(std::string_view uri) {
  // Bytes from 0x80 up are refused whether char is signed or not: they are either negative, hence
  // below 0x20, or above 0x7F. Quotes, '&' and '<' are refused because context() writes the URI
  // between double quotes without escaping.
  for (char c : uri) {
    if (c <= 0x20 || c >= 0x7F || c == '&' || c == '<' || c == '"' || c == '\'') return false;
  }
  // An empty URI passes here; open_element() decides whether it is allowed, which depends on the
  // prefix being declared.
  return uri != kXmlNamespace && uri != kXmlnsNamespace;
}

// kNeedMore means the data ended before the name surely did, and kRefused that the bytes are no
// name of the accepted form. start_tag() maps them to the steps kNeedMore and kGiveUp.
enum class NameScan { kRead, kNeedMore, kRefused };

// An ASCII name with at most one colon, both of its parts non-empty and starting with a letter or
// '_'. `prefix_size` is 0 without a colon.
NameScan qualified_name(const char*& q, const char* end, size_t& prefix_size) {
  // For "w:val" the result is prefix_size 1 with q just past the 'l'. On the other two results q
  // may have moved as well, so a caller must return to its own saved start.
  const char* start = q;
  prefix_size = 0;
  if (q == end) return NameScan::kNeedMore;
  if (name_class(q) != kNameStart) return NameScan::kRefused;
  ++q;
  for (;;) {
    while (q < end && kNameGoesOn[static_cast<uint8_t>(*q)]) ++q;
    // A name touching the end of the data may go on in the next chunk, so it is not accepted yet.
    if (q == end) return NameScan::kNeedMore;
    // The byte that ended the name is not judged here. The caller has to check that it may follow
    // a name.
    if (name_class(q) != kColon) return NameScan::kRead;
    // A non-zero prefix_size means a colon was already read, so "a:b:c" is refused at its second
    // colon. A leading colon has failed the first check, so 0 cannot stand for an empty prefix.
    if (prefix_size != 0) return NameScan::kRefused;
    prefix_size = static_cast<size_t>(q - start);
    ++q;
    if (q == end) return NameScan::kNeedMore;
    if (name_class(q) != kNameStart) return NameScan::kRefused;
    ++q;
  }
}

// Names and prefixes are short: comparing them in place beats calling memcmp.
inline bool equal_text(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

// Skips white space inside markup, counting line feeds.
void skip_space(const char*& q, const char* end, uint64_t& lines) {
  // The count goes to the caller's variable and not to line_, because the token may still turn out
  // unfinished and be scanned again, which would count its lines twice.
  while (q < end && is_space(*q)) {
    lines += *q == '\n';
    ++q;
  }
}

}  // namespace

FastXmlTokenizer::Result FastXmlTokenizer::scan(const char* data, size_t size, bool final) {
  const char* p = data;
  const char* end = data + size;
  // An empty first call leaves the check pending, so the mark is still recognized when the first
  // bytes arrive later.
  if (!byte_order_mark_checked_ && size > 0) {
    // A UTF-8 byte-order mark is no content; an XML declaration may still follow it.
    static const char kByteOrderMark[] = "\xEF\xBB\xBF";
    size_t available = std::min<size_t>(size, 3);
    if (std::memcmp(p, kByteOrderMark, available) == 0) {
      // One or two bytes that match so far may be the start of the mark. Nothing is consumed, so
      // after a first chunk of EF BB the next call must begin with those two bytes again.
      if (available < 3) {
        Stop stop = final ? Stop::kGiveUp : Stop::kNeedMore;
        return {0, stop};
      }
      p += 3;
    }
    byte_order_mark_checked_ = true;
  }
  for (;;) {
    if (p == end) {
      // Running out of data between tokens is a complete document only when the root has been
      // closed and no bytes follow. Final data that ends earlier is left to the full parser.
      Stop stop = !final ? Stop::kNeedMore : phase_ == Phase::kEpilog ? Stop::kEnd : Stop::kGiveUp;
      return {static_cast<size_t>(p - data), stop};
    }
    Step step = phase_ == Phase::kContent ? content_token(p, end) : outside_token(p, end, final);
    if (step == Step::kRead) {
      // White space or a comment also clears this, so an XML declaration is accepted only as the
      // first token. A byte-order mark does not pass through here and leaves the flag set.
      at_document_start_ = false;
      continue;
    }
    // With no bytes to follow, waiting would not help, so an unfinished token in the final data
    // becomes kGiveUp.
    Stop stop = step == Step::kNeedMore && !final ? Stop::kNeedMore : Stop::kGiveUp;
    return {static_cast<size_t>(p - data), stop};
  }
}

// Needs at least one byte at p, which scan() ensures by testing for the end first.
FastXmlTokenizer::Step FastXmlTokenizer::content_token(const char*& p, const char* end) {
  if (*p == '&') return text_reference(p, end);
  if (*p != '<') return text(p, end);
  if (end - p < 2) return Step::kNeedMore;
  char next = p[1];
  if (name_class(p + 1) == kNameStart) return start_tag(p, end);
  if (next == '/') return end_tag(p, end);
  if (next == '?') return instruction(p, end);
  if (next == '!') {
    // Four bytes are needed to tell a comment from the other constructs that begin with "<!", such
    // as CDATA sections, which are given up.
    if (end - p < 4) return Step::kNeedMore;
    return std::memcmp(p, "<!--", 4) == 0 ? comment(p, end) : Step::kGiveUp;
  }
  return Step::kGiveUp;
}

// Before and after the root: white space, comments, processing instructions, and the root.
FastXmlTokenizer::Step FastXmlTokenizer::outside_token(const char*& p, const char* end,
                                                       bool final) {
  // Word ends its XML declaration with CR LF. Outside the root a CR reports nothing, so only the
  // line count has to follow the rule: CR LF and a lone CR each end one line.
  if (is_space(*p) || *p == '\r') {
    const char* q = p;
    uint64_t lines = 0;
    for (; q < end && (is_space(*q) || *q == '\r'); ++q)
      lines += *q == '\n' || (*q == '\r' && (q + 1 == end || q[1] != '\n'));
    // White space that reaches the end of the data waits for more unless this is the end. A CR
    // there might be half of a CR LF, and splitting the pair between two calls would count two
    // lines instead of one.
    if (q == end && !final) return Step::kNeedMore;
    line_ += lines;
    p = q;
    return Step::kRead;
  }
  // Character data and references are not allowed outside the root.
  if (*p != '<') return Step::kGiveUp;
  if (end - p < 2) return Step::kNeedMore;
  char next = p[1];
  if (name_class(p + 1) == kNameStart)
    return phase_ == Phase::kProlog ? start_tag(p, end) : Step::kGiveUp;
  if (next == '?') return instruction(p, end);
  if (next == '!') {
    if (end - p < 4) return Step::kNeedMore;
    return std::memcmp(p, "<!--", 4) == 0 ? comment(p, end) : Step::kGiveUp;
  }
  return Step::kGiveUp;
}

FastXmlTokenizer::Step FastXmlTokenizer::text(const char*& p, const char* end) {
  const char* q = p;
  uint64_t lines = 0;
  Step step = Step::kRead;
  for (;;) {
    while (q < end && byte_class(kText, q) == kPlain) ++q;
    if (q == end) break;
    // The class decides how far q may move: a line feed is counted, a lone ']' is taken as text,
    // and a multibyte sequence is stepped over whole so that a report does not end inside a
    // character.
    Class cls = byte_class(kText, q);
    if (cls == kNewline) {
      ++lines;
      ++q;
    } else if (cls == kLess || cls == kAmpersand) {
      break;
    } else if (cls == kBracket) {
      // Stop before a "]]>", and before a ']' whose next bytes are yet to come.
      if (end - q < 3) {
        step = Step::kNeedMore;
        break;
      }
      if (q[1] == ']' && q[2] == '>') {
        step = Step::kGiveUp;
        break;
      }
      ++q;
    } else if (is_lead(cls)) {
      int length = xml_characters::multibyte_length(q, end);
      if (length <= 0) {
        step = length == kCutOff ? Step::kNeedMore : Step::kGiveUp;
        break;
      }
      q += length;
    } else {
      step = Step::kGiveUp;
      break;
    }
  }
  // What was read is reported even if the loop stopped early: with "ab]" at the end of the data,
  // "ab" goes out and the ']' waits. One run of text can therefore reach the handler in several
  // calls. During the call line() still gives the line on which this piece begins.
  if (q != p) {
    handler_.characters(std::string_view(p, static_cast<size_t>(q - p)));
    line_ += lines;
    p = q;
  }
  return step;
}

FastXmlTokenizer::Step FastXmlTokenizer::text_reference(const char*& p, const char* end) {
  char character[4];
  size_t size = 0;
  // Two lengths are in play: length is what the reference takes up in the input, size what it
  // stands for. "&amp;" moves p by 5 and reports 1 byte.
  int length = xml_characters::reference(p, end, character, size);
  if (length == kCutOff) return Step::kNeedMore;
  if (length == 0) return Step::kGiveUp;
  handler_.characters(std::string_view(character, size));
  p += length;
  return Step::kRead;
}

FastXmlTokenizer::Step FastXmlTokenizer::comment(const char*& p, const char* end) {
  // Starts after the whole "<!--", so its dashes cannot also serve as the closing ones.
  const char* q = p + 4;
  uint64_t lines = 0;
  for (;;) {
    while (q < end && byte_class(kComment, q) == kPlain) ++q;
    if (q == end) return Step::kNeedMore;
    Class cls = byte_class(kComment, q);
    if (cls == kNewline) {
      ++lines;
      ++q;
    } else if (cls == kDash) {
      // A dash at the end of the data cannot be judged yet: it may be plain text, the start of
      // "-->" or a forbidden "--". The same holds for two dashes, which need the third byte.
      if (end - q < 2) return Step::kNeedMore;
      if (q[1] != '-') {
        ++q;
        continue;
      }
      if (end - q < 3) return Step::kNeedMore;
      if (q[2] != '>') return Step::kGiveUp;  // "--" inside a comment
      q += 3;
      break;
    } else if (is_lead(cls)) {
      int length = xml_characters::multibyte_length(q, end);
      if (length <= 0) return length == kCutOff ? Step::kNeedMore : Step::kGiveUp;
      q += length;
    } else {
      return Step::kGiveUp;
    }
  }
  line_ += lines;
  p = q;
  return Step::kRead;
}

FastXmlTokenizer::Step FastXmlTokenizer::instruction(const char*& p, const char* end) {
  const char* q = p + 2;
  if (q == end) return Step::kNeedMore;
  if (name_class(q) != kNameStart) return Step::kGiveUp;
  while (q < end && (name_class(q) == kNameStart || name_class(q) == kNameChar)) ++q;
  if (q == end) return Step::kNeedMore;
  // The target is compared as a whole below, so "xml-stylesheet" counts as reserved but is not the
  // declaration, and is given up.
  std::string_view target(p + 2, static_cast<size_t>(q - p - 2));
  if (reserved(target)) {
    return at_document_start_ && target == "xml" ? xml_declaration(p, end) : Step::kGiveUp;
  }
  uint64_t lines = 0;
  if (*q == '?') {
    if (end - q < 2) return Step::kNeedMore;
    if (q[1] != '>') return Step::kGiveUp;
    q += 2;
  } else {
    // The white space itself is not skipped, so the loop sees it and counts a line feed directly
    // after the target.
    if (!is_space(*q)) return Step::kGiveUp;
    for (;;) {
      while (q < end && byte_class(kInstruction, q) == kPlain) ++q;
      if (q == end) return Step::kNeedMore;
      Class cls = byte_class(kInstruction, q);
      if (cls == kNewline) {
        ++lines;
        ++q;
      } else if (cls == kQuestion) {
        if (end - q < 2) return Step::kNeedMore;
        if (q[1] == '>') {
          q += 2;
          break;
        }
        ++q;
      } else if (is_lead(cls)) {
        int length = xml_characters::multibyte_length(q, end);
        if (length <= 0) return length == kCutOff ? Step::kNeedMore : Step::kGiveUp;
        q += length;
      } else {
        return Step::kGiveUp;
      }
    }
  }
  line_ += lines;
  p = q;
  return Step::kRead;
}

// Only the plain form: <?xml version="1.0" encoding="UTF-8" standalone="yes"?>, the last two
// optional, in either quotes, with the encoding's name in any case.
FastXmlTokenizer::Step FastXmlTokenizer::xml_declaration(const char*& p, const char* end) {
  // The search is bounded, so a declaration without an end is not searched over the whole buffer.
  // With fewer than 256 bytes at hand a missing "?>" means waiting, otherwise giving up.
  size_t window = std::min(static_cast<size_t>(end - p), kLongestDeclaration);
  std::string_view text(p, window);
  size_t close_at = text.find("?>");
  if (close_at == std::string_view::npos)
    return window < kLongestDeclaration ? Step::kNeedMore : Step::kGiveUp;
  const char* s = p + 5;  // after "<?xml"
  const char* close = p + close_at;
  uint64_t lines = 0;
  // Returns whether there was any white space, since it is required before a pseudo-attribute but
  // optional around '=' and before "?>".
  auto space = [&] {
    const char* before = s;
    skip_space(s, close, lines);
    return s != before;
  };
  // On failure s may have moved part of the way. That does no harm, because the callers then give
  // up and p is still at the start of the declaration.
  auto pseudo_attribute = [&](std::string_view name, std::string_view& value) {
    if (static_cast<size_t>(close - s) < name.size() || std::string_view(s, name.size()) != name)
      return false;
    s += name.size();
    space();
    if (s == close || *s != '=') return false;
    ++s;
    space();
    if (s == close || (*s != '"' && *s != '\'')) return false;
    char quote = *s++;
    const char* begin = s;
    while (s < close && *s != quote) ++s;
    if (s == close) return false;
    value = std::string_view(begin, static_cast<size_t>(s - begin));
    ++s;
    return true;
  };
  auto next_is = [&](std::string_view name) {
    return static_cast<size_t>(close - s) >= name.size() && std::string_view(s, name.size()) == name;
  };
  std::string_view value;
  if (!space() || !pseudo_attribute("version", value) || value != "1.0") return Step::kGiveUp;
  // The result is kept for whichever part comes next: without an encoding, this same space is what
  // separates the version from "standalone".
  bool spaced = space();
  if (spaced && next_is("encoding")) {
    if (!pseudo_attribute("encoding", value) || value.size() != 5) return Step::kGiveUp;
    auto lower = [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c | 0x20 : c); };
    std::string name;
    for (char c : value) name += lower(c);
    if (name != "utf-8") return Step::kGiveUp;
    spaced = space();
  }
  if (spaced && next_is("standalone")) {
    if (!pseudo_attribute("standalone", value) || (value != "yes" && value != "no"))
      return Step::kGiveUp;
    space();
  }
  // Leftovers end up here, among them a wrong order: after "standalone" has been read, an
  // "encoding" is not looked for and s stops short of the close.
  if (s != close) return Step::kGiveUp;
  line_ += lines;
  p = close + 2;
  return Step::kRead;
}

FastXmlTokenizer::Step FastXmlTokenizer::start_tag(const char*& p, const char* end) {
  const char* q = p + 1;
  size_t prefix_size = 0;
  switch (qualified_name(q, end, prefix_size)) {
    case NameScan::kRead: break;
    case NameScan::kNeedMore: return Step::kNeedMore;
    case NameScan::kRefused: return Step::kGiveUp;
  }
  // This view and those in raw_attributes_ point into the caller's data. They are used up before
  // the tag is done, since a later call may pass another buffer.
  std::string_view qname(p + 1, static_cast<size_t>(q - p - 1));
  raw_attributes_.clear();
  decoded_.clear();
  uint64_t lines = 0;
  bool empty = false;
  for (;;) {
    const char* before_space = q;
    skip_space(q, end, lines);
    if (q == end) return Step::kNeedMore;
    if (*q == '>') {
      ++q;
      break;
    }
    if (*q == '/') {
      if (end - q < 2) return Step::kNeedMore;
      if (q[1] != '>') return Step::kGiveUp;
      q += 2;
      empty = true;
      break;
    }
    // Attributes are separated by white space.
    if (q == before_space || raw_attributes_.size() == kMostAttributes) return Step::kGiveUp;
    // Here at least one space precedes the name and there is room for another attribute: the 64th
    // is still taken, a 65th gives up.
    const char* name_begin = q;
    RawAttribute attribute{};
    switch (qualified_name(q, end, attribute.prefix_size)) {
      case NameScan::kRead: break;
      case NameScan::kNeedMore: return Step::kNeedMore;
      case NameScan::kRefused: return Step::kGiveUp;
    }
    attribute.qname = std::string_view(name_begin, static_cast<size_t>(q - name_begin));
    skip_space(q, end, lines);
    if (q == end) return Step::kNeedMore;
    if (*q != '=') return Step::kGiveUp;
    ++q;
    skip_space(q, end, lines);
    if (q == end) return Step::kNeedMore;
    if (*q != '"' && *q != '\'') return Step::kGiveUp;
    Step step = attribute_value(q, end, lines, attribute);
    if (step != Step::kRead) return step;
    raw_attributes_.push_back(attribute);
  }
  // This comes after the closing '>' has been seen, so the handler is not told of a tag that is
  // still incomplete. line_ is raised afterwards, so during start_element() line() gives the line
  // of the '<'.
  if (!open_element(qname, prefix_size, empty)) return Step::kGiveUp;
  line_ += lines;
  p = q;
  return Step::kRead;
}

// Normalizes as a parser does without a DTD: references replaced, TAB and LF become spaces.
FastXmlTokenizer::Step FastXmlTokenizer::attribute_value(const char*& q, const char* end,
                                                         uint64_t& lines,
                                                         RawAttribute& attribute) {
  const char quote = *q++;
  const char* value = q;
  const char* copied_to = q;  // once decoding, the bytes before this are in decoded_
  // The decoded values of one tag share decoded_. Positions are kept instead of views because a
  // later attribute may make the string grow and move.
  const size_t decoded_begin = decoded_.size();
  bool decoding = false;
  for (;;) {
    while (q < end && byte_class(kValue, q) == kPlain) ++q;
    if (q == end) return Step::kNeedMore;
    Class cls = byte_class(kValue, q);
    if (cls == kQuote) {
      // The other kind of quote is part of the value.
      if (*q == quote) break;
      ++q;
    } else if (cls == kAmpersand) {
      char character[4];
      size_t size = 0;
      int length = xml_characters::reference(q, end, character, size);
      if (length == kCutOff) return Step::kNeedMore;
      if (length == 0) return Step::kGiveUp;
      // Copies the untouched stretch before the reference, then the character. For a&amp;b this
      // appends "a" and "&", and the "b" follows after the loop, giving a size of 3.
      decoded_.append(copied_to, q);
      decoded_.append(character, size);
      q += length;
      copied_to = q;
      decoding = true;
    } else if (cls == kTab || cls == kNewline) {
      lines += cls == kNewline;
      decoded_.append(copied_to, q);
      // Only a TAB or line feed written literally becomes a space. One written as a reference,
      // such as &#10;, takes the branch above and stays as it is.
      decoded_ += ' ';
      copied_to = ++q;
      decoding = true;
    } else if (is_lead(cls)) {
      int length = xml_characters::multibyte_length(q, end);
      if (length <= 0) return length == kCutOff ? Step::kNeedMore : Step::kGiveUp;
      q += length;
    } else {
      return Step::kGiveUp;
    }
  }
  attribute.decoded = decoding;
  if (decoding) {
    decoded_.append(copied_to, q);
    attribute.decoded_begin = decoded_begin;
    attribute.size = decoded_.size() - decoded_begin;
  } else {
    // Without references, TABs or line feeds the value is used straight from the input and nothing
    // is copied.
    attribute.raw = value;
    attribute.size = static_cast<size_t>(q - value);
  }
  ++q;  // the closing quote
  return Step::kRead;
}

bool FastXmlTokenizer::open_element(std::string_view qname, size_t prefix_size, bool empty) {
  // Equal qualified names are an error. Equal local names under different prefixes are one only
  // if both prefixes stand for the same URI, which is checked below when it can happen at all.
  const size_t n = raw_attributes_.size();
  // Set by pairs such as w:id and r:id, and then the comparison by URI further down is run.
  // Otherwise that second pass over the pairs is skipped.
  bool same_local_names = false;
  for (size_t i = 0; i < n; ++i) {
    const RawAttribute& a = raw_attributes_[i];
    for (size_t j = i + 1; j < n; ++j) {
      const RawAttribute& b = raw_attributes_[j];
      // The part compared includes the colon: "w:val" has 5 - 1 = 4 bytes, ":val", and "val" has
      // 3. A prefixed and an unprefixed name thus do not match, which is right because the latter
      // has no namespace.
      if (a.qname.size() - a.prefix_size != b.qname.size() - b.prefix_size) continue;
      if (!equal_text(a.qname.substr(a.prefix_size), b.qname.substr(b.prefix_size))) continue;
      if (a.prefix_size == b.prefix_size && equal_text(a.qname, b.qname)) return false;
      same_local_names = true;
    }
  }
  if (open_.size() == kDeepest || open_names_.size() + qname.size() > kLongestOpenNames)
    return false;
  // The number of bindings before this tag. It serves to undo the tag's declarations if it is
  // refused, and is stored with the element for close_element().
  const size_t mark = bindings_.size();
  // The bindings must go back before giving up: context() counts those at the end of bindings_ to
  // the innermost open element and would otherwise write out declarations of the refused tag.
  auto give_up = [&] {
    bindings_.pop_to(mark);
    return false;
  };

  // Namespace declarations first: they hold for the element's own name and attributes.
  for (RawAttribute& attribute : raw_attributes_) {
    std::string_view prefix = attribute.qname.substr(0, attribute.prefix_size);
    // A quick way out for ordinary attributes. An unprefixed name is tested whole, so that "xmlns"
    // itself is caught.
    if (!reserved(attribute.prefix_size == 0 ? attribute.qname : prefix)) continue;
    std::string_view declared;
    if (attribute.prefix_size == 0) {
      attribute.declaration = attribute.qname == "xmlns";
      if (!attribute.declaration && reserved(attribute.qname)) return give_up();
    } else {
      attribute.declaration = prefix == "xmlns";
      if (!attribute.declaration && prefix != "xml" && reserved(prefix)) return give_up();
      // For "xmlns:w" prefix_size is 5 and declared becomes "w". For plain "xmlns" it stays empty,
      // which stands for the default namespace.
      declared = attribute.qname.substr(attribute.prefix_size + 1);
    }
    if (!attribute.declaration) continue;
    // A URI that contained references or converted white space is refused, since bindings hold
    // URIs exactly as written.
    if (attribute.decoded || reserved(declared)) return give_up();
    std::string_view uri(attribute.raw, attribute.size);
    // An empty URI is accepted for the default namespace only, where it takes the default away; a
    // prefix cannot be undeclared like this.
    if ((uri.empty() && !declared.empty()) || !plain_uri(uri)) return give_up();
    if (bindings_.size() == kMostBindings) return give_up();
    bindings_.push(declared, uri);
  }

  XmlName name;
  if (prefix_size == 0) {
    name.local = qname;
    std::string_view uri;
    // An unprefixed element without a default namespace is no error, unlike an unknown prefix
    // below, which gives up.
    if (bindings_.resolve({}, uri)) name.ns = uri;
  } else {
    std::string_view prefix = qname.substr(0, prefix_size);
    if (reserved(prefix) || !bindings_.resolve(prefix, name.ns)) return give_up();
    name.local = qname.substr(prefix_size + 1);
  }

  attributes_.clear();
  // Attributes mostly share their element's prefix (w:val on w:jc).
  std::string_view last_prefix = qname.substr(0, prefix_size), last_uri = name.ns;
  for (const RawAttribute& attribute : raw_attributes_) {
    if (attribute.declaration) continue;
    XmlAttribute resolved;
    if (attribute.prefix_size == 0) {
      // The namespace is left unset: the default namespace applies to elements, not to attributes.
      resolved.name.local = attribute.qname;
    } else {
      std::string_view prefix = attribute.qname.substr(0, attribute.prefix_size);
      // An unprefixed element leaves last_prefix empty, which cannot equal the non-empty prefix of
      // an attribute, so the default namespace does not slip in here.
      if (equal_text(prefix, last_prefix)) {
        resolved.name.ns = last_uri;
      } else if (prefix == "xml") {
        resolved.name.ns = kXmlNamespace;
      } else if (bindings_.resolve(prefix, resolved.name.ns)) {
        last_prefix = prefix;
        last_uri = resolved.name.ns;
      } else {
        return give_up();
      }
      resolved.name.local = attribute.qname.substr(attribute.prefix_size + 1);
    }
    // decoded_ no longer grows at this point, so views into it hold until the handler has been
    // called.
    resolved.value = attribute.decoded
                         ? std::string_view(decoded_).substr(attribute.decoded_begin, attribute.size)
                         : std::string_view(attribute.raw, attribute.size);
    attributes_.push_back(resolved);
  }
  // Two prefixes bound to one URI make two names the same attribute.
  for (size_t i = 0; same_local_names && i < attributes_.size(); ++i) {
    for (size_t j = i + 1; j < attributes_.size(); ++j) {
      if (attributes_[i].name.local == attributes_[j].name.local &&
          attributes_[i].name.ns == attributes_[j].name.ns)
        return give_up();
    }
  }

  // The start of the name has to be taken before the name is appended. From here on nothing can
  // refuse the tag.
  open_.push_back({open_names_.size(), mark});
  open_names_.append(qname);
  phase_ = Phase::kContent;
  handler_.start_element(name, attributes_);
  // An empty element takes the same way out as an end tag, so an empty root also moves the phase
  // on to kEpilog.
  if (empty) close_element();
  return true;
}

FastXmlTokenizer::Step FastXmlTokenizer::end_tag(const char*& p, const char* end) {
  // Reached only through content_token() in phase kContent, which lasts while an element is open,
  // so open_ is not empty.
  const OpenElement& top = open_.back();
  std::string_view name = std::string_view(open_names_).substr(top.name_begin);
  const char* q = p + 2;
  // Asks for the name plus one byte, so that the byte after the name can be read: for "w:p", at
  // least 4 bytes after the "</".
  if (static_cast<size_t>(end - q) <= name.size()) return Step::kNeedMore;
  if (std::memcmp(q, name.data(), name.size()) != 0) return Step::kGiveUp;
  q += name.size();
  uint64_t lines = 0;
  skip_space(q, end, lines);
  if (q == end) return Step::kNeedMore;
  if (*q != '>') return Step::kGiveUp;  // also where the name goes on
  line_ += lines;
  p = q + 1;
  close_element();
  return Step::kRead;
}

void FastXmlTokenizer::close_element() {
  // A copy, because pop_back() ends the life of the entry whose numbers are still needed.
  const OpenElement top = open_.back();
  open_.pop_back();
  open_names_.resize(top.name_begin);
  bindings_.pop_to(top.bindings_before);
  if (open_.empty()) phase_ = Phase::kEpilog;
  // Comes last, so that the element, its name and its bindings are already gone and the phase is
  // up to date when the handler runs.
  handler_.end_element();
}

std::string FastXmlTokenizer::context() const {
  // The root is complete here and its name is no longer stored, so any empty element will do to
  // bring a parser past the root. Before the root the result is an empty string.
  if (phase_ == Phase::kEpilog) return "<x/>";
  std::string text;
  for (size_t i = 0; i < open_.size(); ++i) {
    // Only starts are stored, so an entry ends where the next begins and the last at the end of
    // the string. With w:document and w:body open, the entries start at 0 and 10, and the first
    // name is bytes 0 to 9.
    size_t name_end = i + 1 < open_.size() ? open_[i + 1].name_begin : open_names_.size();
    size_t bindings_end = i + 1 < open_.size() ? open_[i + 1].bindings_before : bindings_.size();
    text += '<';
    text.append(open_names_, open_[i].name_begin, name_end - open_[i].name_begin);
    // Writes only the bindings this element added itself. An element without declarations has an
    // empty range and gets its bare name.
    for (size_t b = open_[i].bindings_before; b < bindings_end; ++b) {
      text += " xmlns";
      if (!bindings_.prefix(b).empty()) {
        text += ':';
        text += bindings_.prefix(b);
      }
      text += "=\"";
      text += bindings_.uri(b);
      text += '"';
    }
    text += '>';
  }
  return text;
}
