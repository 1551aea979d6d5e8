/*
 * Runs XML through record_xml_reading once with expat alone and once with the fast path in front,
 * and fails where the two records differ. The tables of cases go through check, which lets
 * read_both_ways do the comparing and then pins down what agreement alone cannot show: whether the
 * input was handed over and how its reading ended. Tests on megabyte inputs, throwing handlers,
 * corpus files, kept findings and random damage make the two records themselves, since they need
 * other piece sizes, a throwing event or a shorter failure report. Expected messages are Hungarian
 * and tie the tests to the reader's wording.
 */
#include "reader/xml/xml_stream_parser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "testing/temp_dir.h"
#include "testing/test_paths.h"
#include "testing/xml_reading_record.h"

// The fast path must be invisible: for any input, the handler hears the same events and the
// reading ends the same way (the same message, on the same line) as with expat alone. Each input
// is read with both, whole and in pieces of several sizes.

namespace {

// An empty list stands for the whole input in one piece. The others make markup, multi-byte
// characters and CR LF pairs fall across the border of two pieces, where a parser has to keep its
// state.
const std::vector<std::vector<size_t>> kChunkings = {{}, {1}, {3, 7, 2}, {64, 1, 500}};

// Reads `xml` both ways with every chunking, expects them to agree, and returns the fast path's
// reading of the whole.
XmlReadingRecord read_both_ways(const std::string& xml) {
  // Filled only in the round of the empty list, so kChunkings must keep one: without it the caller
  // would get a default-made record, and check would judge the hand-over and the outcome by that.
  XmlReadingRecord whole;
  for (const std::vector<size_t>& chunks : kChunkings) {
    // A chunking is named by its first size, so {3, 7, 2} shows up as "chunks of 3...". The
    // expectations below do not end the loop, and one input can therefore fail under several
    // names.
    SCOPED_TRACE("chunks of " + (chunks.empty() ? std::string("all") :
                                                  std::to_string(chunks.front()) + "..."));
    XmlReadingRecord expat = record_xml_reading(xml, {XmlReading::kExpatOnly, chunks});
    XmlReadingRecord fast = record_xml_reading(xml, {XmlReading::kFastFirst, chunks});
    EXPECT_TRUE(same_reading(fast, expat)) << "fast:\n" << fast << "\nexpat:\n" << expat;
    if (chunks.empty()) whole = fast;
  }
  return whole;
}

const std::string kW = "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"";
const std::string kDeclaration =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";

std::string word(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:document " + kW +
         "><w:body>" + body + "</w:body></w:document>";
}

// kFast: the fast path read the input to its end without expat. kHandedOver: expat took over at
// some point, which is no failure in itself; many such cases still end with "ok".
enum class Path { kFast, kHandedOver };

struct Case {
  const char* name;
  std::string xml;
  Path path;
  std::string outcome;  // "ok", or a part of the failure's message
};

// handed_over is taken from the reading in one piece; the chunked readings count only through the
// comparison in read_both_ways. "ok" must match the outcome exactly, while another text need only
// occur in it, so an empty `outcome` would accept everything.
void check(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    XmlReadingRecord record = read_both_ways(c.xml);
    EXPECT_EQ(record.handed_over, c.path == Path::kHandedOver) << record;
    if (c.outcome == "ok")
      EXPECT_EQ(record.outcome, "ok");
    else
      EXPECT_NE(record.outcome.find(c.outcome), std::string::npos) << record.outcome;
  }
}

// These cases mark the border of what needs no expat. Carriage returns stand here only between the
// XML declaration and the root, after the root, or as character references; a raw one inside the
// root belongs to the next test, where it forces a hand-over.
TEST(XmlStreamParserTest, ReadsWordMarkupOnTheFastPath) {
  check({
      {"Word markup",
       word("<w:tbl><w:tr w:rsidR=\"00AB12\"><w:tc><w:tcPr><w:gridSpan w:val=\"2\"/></w:tcPr>"
            "<w:p><w:r><w:t xml:space=\"preserve\"> a &amp; b &lt;&gt;&quot;&apos;&#233;&#xE9;"
            "&#x1F600;</w:t></w:r><w:r><w:tab/><w:t>árvíztűrő 𝄞 ]] ] &#93;]&gt;</w:t></w:r>"
            "</w:p></w:tc></w:tr></w:tbl><w:p/>\n\t "),
       Path::kFast, "ok"},
      {"comments, instructions and white space around the root",
       "<!-- előtte -->\n<?pi data ?>\n <r><!----><!-- a - b --><?q?></r>\n<!-- után -->\n<?x y?>\n",
       Path::kFast, "ok"},
      {"attribute values as a parser normalizes them",
       "<r a=\"x&#10;y\tz\nw&#9;\" b='q\"q' c=\"&quot;&apos;&lt;&gt;&amp;\" d=\"\" e = 'é'/>",
       Path::kFast, "ok"},
      {"default namespace, undeclared in a child",
       "<r xmlns=\"urn:a\" a=\"1\"><s xmlns=\"\"><t/></s><u xmlns=\"urn:b\"/><v/></r>", Path::kFast,
       "ok"},
      {"a prefix bound again in a child, and its scope ending",
       "<p:r xmlns:p=\"urn:a\"><p:s xmlns:p=\"urn:b\" p:x=\"1\"><p:t/></p:s><p:t p:y=\"2\"/></p:r>",
       Path::kFast, "ok"},
      {"one URI under two prefixes, different local names",
       "<r xmlns:p=\"urn:a\" xmlns:q=\"urn:a\" p:x=\"1\" q:y=\"2\" x=\"3\"/>", Path::kFast, "ok"},
      {"XML declaration in single quotes, lower-case encoding",
       "<?xml version='1.0' encoding='utf-8'?><r/>", Path::kFast, "ok"},
      {"reference to a carriage return", "<r a=\"&#13;\">&#xD;</r>", Path::kFast, "ok"},
      {"CR LF after the XML declaration, CRs after the root",
       kDeclaration + "<r>\n</r>\r\r\n \r", Path::kFast, "ok"},
      {"byte-order mark", "\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n<r>a</r>", Path::kFast, "ok"},
      {"XML declaration without encoding, spread over lines",
       "<?xml\nversion = \"1.0\"\n\tstandalone='no' ?>\n<r>\n</r>", Path::kFast, "ok"},
  });
}

// Apart from the two byte-order marks, each case is read to its end, so "ok" shows that changing
// parsers midway loses nothing. If the fast path learns to read one of these, its case has to move
// to the test above, because check compares the hand-over in both directions.
TEST(XmlStreamParserTest, HandsOverWhatTheFastPathDoesNotRead) {
  std::string many_attributes;
  // The names a0 to a69 all differ. Equal ones would make the tag ill-formed, and the case would
  // then test the duplicate check instead of the number of attributes.
  for (int i = 0; i < 70; ++i) many_attributes += " a" + std::to_string(i) + "=\"v\"";
  check({
      {"CDATA section", "<r>a<![CDATA[<b>&amp;]]>c</r>", Path::kHandedOver, "ok"},
      {"non-ASCII names", "<r><é á=\"1\"/>x</r>", Path::kHandedOver, "ok"},
      {"carriage returns", "<r a=\"1\r\n2\">a\r\nb\rc</r>", Path::kHandedOver, "ok"},
      {"CR in the root's start tag", kDeclaration + "<r\r\n/>", Path::kHandedOver, "ok"},
      {"another encoding", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r>\xE1\xFB</r>",
       Path::kHandedOver, "ok"},
      {"byte-order mark before another encoding",
       "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r/>", Path::kHandedOver,
       "ok"},
      {"two byte-order marks", "\xEF\xBB\xBF\xEF\xBB\xBF<r/>", Path::kHandedOver, "1. sorban"},
      {"character reference with many leading zeros", "<r>&#00000000000065;</r>",
       Path::kHandedOver, "ok"},
      {"xml-stylesheet instruction in the prolog",
       "<?xml-stylesheet href=\"a\"?><r>a</r>", Path::kHandedOver, "ok"},
      {"xml-like instruction after the root", "<r/>\n<?xml-x?>\n", Path::kHandedOver, "ok"},
      {"seventy attributes", "<r" + many_attributes + ">t</r>", Path::kHandedOver, "ok"},
      {"declarations piling up in nested elements",
       [] {
         // Level i opens an element that binds the prefix q followed by i and uses it at once in
         // an empty child; level 0 also binds p, which every level's own name needs. No level
         // closes before the last one has opened, so at the deepest point 301 bindings are in
         // scope together: 300 of q and one of p.
         std::string xml, end;
         for (int i = 0; i < 300; ++i) {
           xml += "<p:e xmlns:q" + std::to_string(i) + "=\"urn:" + std::to_string(i) + "\"" +
                  (i == 0 ? " xmlns:p=\"urn:p\"" : "") + "><q" + std::to_string(i) + ":a/>";
           end += "</p:e>";
         }
         return xml + end;
       }(),
       Path::kHandedOver, "ok"},
      {"hand-over deep inside, with namespaces to rebuild",
       "<w:document " + kW + " xmlns=\"urn:d\"><w:body xmlns:x=\"urn:x\"><w:p><x:a/>"
       "<![CDATA[c]]><x:b w:val=\"1\"/><c/></w:p></w:body></w:document>",
       Path::kHandedOver, "ok"},
  });
}

// Every case expects a hand-over, so the line reported must still count from the start of the
// input even where the fast path has read the beginning. Most inputs put the fault on a later line
// than the first, which would expose a count that starts anew.
TEST(XmlStreamParserTest, ReportsErrorsOnTheirLine) {
  // Builds the end of the message: line(3, junk) gives "a(z) 3. sorban (a gyökérelem után további
  // tartalom áll)". Cases that use it pin the wording and the line; those with a bare "2. sorban"
  // pin the line alone.
  auto line = [](int n, const char* what) {
    return "a(z) " + std::to_string(n) + ". sorban (" + what + ")";
  };
  const char* mismatch = "egy elem záró címkéje nem illik a nyitóhoz";
  const char* invalid = "érvénytelen jel vagy karakter";
  const char* junk = "a gyökérelem után további tartalom áll";
  std::string lines = "<r>\n<a\nb=\"x\ny\"\n/>\n<!--\n-->\n<?p\n?>\n<c>\n\t</c>&#10;\n";
  check({
      {"end tag of another element", "<r>\n<a>\n</b></r>", Path::kHandedOver, line(3, mismatch)},
      {"end tag longer than the start tag", "<r>\n<a></ab></r>", Path::kHandedOver,
       line(2, mismatch)},
      {"line feeds counted in every kind of markup", lines + "</x>", Path::kHandedOver,
       line(12, mismatch)},
      {"lines ended by CR LF and CR before the root", "\r\n\r\r\n<r>\n<a></b></r>",
       Path::kHandedOver, line(5, mismatch)},
      {"text after the root", "<r/>\n\nx", Path::kHandedOver, line(3, junk)},
      {"CR LF after the root, then an element", "<r/>\r\n\r\n \r<x/>", Path::kHandedOver,
       line(4, junk)},
      {"second root", "<r>\n</r>\n<r/>", Path::kHandedOver, line(3, junk)},
      {"unbound prefix", "<r>\n<p:a/></r>", Path::kHandedOver,
       line(2, "deklarálatlan névtérelőtag")},
      {"unbound attribute prefix", "<r>\n\n<a p:b=\"1\"/></r>", Path::kHandedOver,
       line(3, "deklarálatlan névtérelőtag")},
      {"attribute twice", "<r>\n<a x=\"1\" x=\"2\"/></r>", Path::kHandedOver,
       line(2, "egy attribútum kétszer szerepel")},
      {"attribute twice under two prefixes",
       "<r xmlns:p=\"urn:a\" xmlns:q=\"urn:a\"\n p:x=\"1\" q:x=\"2\"/>", Path::kHandedOver,
       line(1, "egy attribútum kétszer szerepel")},
      {"namespace declared twice", "<r xmlns:p=\"urn:a\" xmlns:p=\"urn:a\"/>",
       Path::kHandedOver, line(1, "egy attribútum kétszer szerepel")},
      {"control character in text", "<r>\n\n a\x01</r>", Path::kHandedOver, line(3, invalid)},
      {"NUL in a value", std::string("<r>\n<a b=\"\0\"/></r>", 17), Path::kHandedOver, line(2, invalid)},
      {"overlong UTF-8", "<r>\n\xC0\xAF</r>", Path::kHandedOver, line(2, invalid)},
      {"UTF-8 surrogate", "<r>\n\xED\xA0\x80</r>", Path::kHandedOver, line(2, invalid)},
      {"U+FFFE", "<r>\n\xEF\xBF\xBE</r>", Path::kHandedOver, line(2, invalid)},
      {"beyond U+10FFFF", "<r>\n\xF4\x90\x80\x80</r>", Path::kHandedOver, line(2, invalid)},
      {"stray continuation byte", "<r>\n\x80</r>", Path::kHandedOver, line(2, invalid)},
      {"cut-off character", "<r>\n\xC3</r>", Path::kHandedOver, "2. sorban"},
      {"]]> in text", "<r>\na]]]>b</r>", Path::kHandedOver, line(2, invalid)},
      {"reference to NUL", "<r>\n&#0;</r>", Path::kHandedOver,
       line(2, "érvénytelen karakterhivatkozás")},
      {"reference to a surrogate", "<r>\n<a b=\"&#xD800;\"/></r>", Path::kHandedOver,
       line(2, "érvénytelen karakterhivatkozás")},
      {"reference beyond U+10FFFF", "<r>&#x110000;</r>", Path::kHandedOver, "1. sorban"},
      {"undefined entity", "<r>\n&nbsp;</r>", Path::kHandedOver,
       line(2, "nem definiált entitás")},
      {"'<' in a value", "<r>\n<a b=\"<\"/></r>", Path::kHandedOver, line(2, invalid)},
      {"'--' in a comment", "<r>\n<!-- a -- b --></r>", Path::kHandedOver, line(2, invalid)},
      {"comment ending in '--->'", "<r><!-- a ---></r>", Path::kHandedOver, "1. sorban"},
      {"attributes not separated", "<r>\n<a b=\"1\"c=\"2\"/></r>", Path::kHandedOver,
       "2. sorban"},
      {"attribute without a value", "<r>\n<a b/></r>", Path::kHandedOver, "2. sorban"},
      {"name with two colons", "<r>\n<a:b:c/></r>", Path::kHandedOver, "2. sorban"},
      {"empty namespace for a prefix", "<r xmlns:p=\"\"/>", Path::kHandedOver, "1. sorban"},
      {"prefix xml bound elsewhere", "<r xmlns:xml=\"urn:x\"/>", Path::kHandedOver, "1. sorban"},
      {"prefix xmlns declared", "<r xmlns:xmlns=\"urn:x\"/>", Path::kHandedOver, "1. sorban"},
      {"prefix xmlns on an element", "<r>\n<xmlns:a/></r>", Path::kHandedOver, "2. sorban"},
      {"XML namespace under another prefix",
       "<r xmlns:p=\"http://www.w3.org/XML/1998/namespace\"/>", Path::kHandedOver, "1. sorban"},
      {"end of input inside an element", "<r>\n<a>\ntext", Path::kHandedOver, "3. sorban"},
      {"end of input inside a tag", "<r>\n<a b=\"1", Path::kHandedOver, "2. sorban"},
      {"end of input inside a comment", "<r>\n<!-- a", Path::kHandedOver, "2. sorban"},
      {"empty part", "", Path::kHandedOver, line(1, "a rész üres vagy nincs benne egyetlen elem sem")},
      {"only a prolog", "<?xml version=\"1.0\"?>\n<!-- c -->\n", Path::kHandedOver, "3. sorban"},
      {"XML declaration not at the start", "\n<?xml version=\"1.0\"?><r/>", Path::kHandedOver,
       line(2, "az XML-deklaráció rossz helyen áll")},
      {"XML declaration in capitals", "<?XML version=\"1.0\"?><r/>", Path::kHandedOver,
       "1. sorban"},
      {"standalone neither yes nor no", "<?xml version=\"1.0\" standalone=\"maybe\"?><r/>",
       Path::kHandedOver, "1. sorban"},
      {"declaration after the encoding's name without space",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"standalone=\"yes\"?><r/>", Path::kHandedOver,
       "1. sorban"},
      {"text before the root", "\nx<r/>", Path::kHandedOver, "2. sorban"},
      {"error after a rebuilt context", word("<w:p>\n<w:r><x/></w:r>\n</w:p>\n</w:tbl>"),
       Path::kHandedOver, line(5, mismatch)},
  });
}

// Another XML version is expat's to judge, and expat has changed its mind: 2.5 (Debian 12) reads
// version="2.0" as 1.0, 2.8.5 and later (Debian 13) refuse it. The fast path hands it over either
// way, and a refusal names the declaration's line.
TEST(XmlStreamParserTest, LeavesAnotherXmlVersionToExpat) {
  XmlReadingRecord record = read_both_ways("<?xml version=\"2.0\"?>\n<r/>");
  EXPECT_TRUE(record.handed_over) << record;
  // With an expat that accepts the version, the agreement checked by read_both_ways is all there
  // is to hold.
  if (record.outcome != "ok") {
    EXPECT_NE(record.outcome.find("hibás a(z) 1. sorban"), std::string::npos) << record.outcome;
  }
}

TEST(XmlStreamParserTest, RefusesDocumentTypesAndOverlongMarkupOnBothPaths) {
  // Only this part of the message is pinned, without a line; the comparison of the two readings
  // covers the rest.
  const char* doctype = "dokumentumtípus-deklarációt (DOCTYPE)";
  for (const Case& c : std::vector<Case>{
           {"document type", "<!DOCTYPE r [<!ENTITY e \"x\">]><r>&e;</r>", Path::kHandedOver,
            doctype},
           {"document type after a declaration and a comment",
            "<?xml version=\"1.0\"?><!-- c --><!DOCTYPE r SYSTEM \"/etc/passwd\"><r/>",
            Path::kHandedOver, doctype},
       }) {
    SCOPED_TRACE(c.name);
    XmlReadingRecord record = read_both_ways(c.xml);
    EXPECT_NE(record.outcome.find(c.outcome), std::string::npos) << record.outcome;
  }
  // A prolog too long for the fast path is read by expat from the first byte.
  std::string prolog;
  while (prolog.size() < (1536 << 10)) prolog += "<!-- megjegyzés -->\n";
  for (const std::string& end : {std::string("<r>a</r>"), std::string("<r>a</s>")}) {
    std::string xml = prolog + end;
    XmlReadingRecord expat = record_xml_reading(xml, {XmlReading::kExpatOnly, {65536}});
    XmlReadingRecord fast = record_xml_reading(xml, {XmlReading::kFastFirst, {65536}});
    EXPECT_EQ(fast, expat);
    EXPECT_TRUE(fast.handed_over);
  }
  // Fed in pieces, as the reader inflates a part, a comment longer than 4 MiB is refused; one
  // too long for the fast path but within the limit is read.
  for (size_t comment_size : {size_t{1536} << 10, size_t{5} << 20}) {
    std::string xml = "<r>a<!--" + std::string(comment_size, 'c') + "-->b</r>";
    XmlReadingRecord expat = record_xml_reading(xml, {XmlReading::kExpatOnly, {65536}});
    XmlReadingRecord fast = record_xml_reading(xml, {XmlReading::kFastFirst, {65536}});
    EXPECT_TRUE(same_reading(fast, expat)) << fast.outcome << "\n" << expat.outcome;
    EXPECT_TRUE(fast.handed_over);
    EXPECT_EQ(fast.outcome.find("4 MiB-nál hosszabb XML-jelölést") != std::string::npos,
              comment_size > (4 << 20))
        << fast.outcome;
  }
}

// The open elements' names are kept for the hand-over; beyond 16 MiB of them, expat reads on.
TEST(XmlStreamParserTest, HandsOverElementStacksOfLongNames) {
  // 17 * 1024 elements are 17,408 open names of 1000 bytes, 17,408,000 bytes in all against a
  // limit of 16,777,216. The sum passes it at the 16,778th element, well before the first end tag.
  // A shorter name or fewer levels could stay below the limit, and the hand-over expected here
  // would not happen.
  const std::string name(1000, 'n');
  std::string xml;
  for (int i = 0; i < 17 * 1024; ++i) xml += "<" + name + " a=\"1\">";
  for (int i = 0; i < 17 * 1024; ++i) xml += "</" + name + ">";
  XmlReadingRecord expat = record_xml_reading(xml, {XmlReading::kExpatOnly, {65536}});
  XmlReadingRecord fast = record_xml_reading(xml, {XmlReading::kFastFirst, {65536}});
  EXPECT_EQ(fast.outcome, "ok");
  EXPECT_TRUE(fast.handed_over);
  // EXPECT_EQ would print both records when they differ, and these cover 17,408 elements with
  // names of a thousand letters.
  EXPECT_TRUE(fast == expat);
}

TEST(XmlStreamParserTest, HandlerExceptionsStopBothPathsAlike) {
  // The CDATA section makes the fast path hand over in the second paragraph. Counted as starts,
  // ends and texts, ten events come before it, so the loop gives up on both sides of the change of
  // parser.
  std::string xml = word("<w:p><w:r><w:t>a</w:t></w:r></w:p><w:p><![CDATA[x]]><w:r/></w:p>");
  // Each of these events must really occur, since the outcome expected is the handler's exception
  // every time. Shortening the markup above so that fewer than 14 events remain would let a
  // reading end before the handler throws.
  for (size_t event = 1; event <= 14; ++event) {
    SCOPED_TRACE("throws at event " + std::to_string(event));
    for (const std::vector<size_t>& chunks : kChunkings) {
      XmlReadingRecord expat = record_xml_reading(xml, {XmlReading::kExpatOnly, chunks, event});
      XmlReadingRecord fast = record_xml_reading(xml, {XmlReading::kFastFirst, chunks, event});
      EXPECT_EQ(fast, expat);
      EXPECT_EQ(fast.outcome, "exception: the handler gives up");
    }
  }
}

TEST(XmlStreamParserTest, AgreesOnTheCorpusMainParts) {
  if (!std::filesystem::is_directory(corpus_dir())) GTEST_SKIP() << "no corpus";
  // `parts` counts the files that gave a main part, `fast` those read whole without a hand-over.
  // The last expectation asks for more than half: 6 of 10 pass, 5 do not. A corpus folder that
  // yields no part at all fails too, as 0 is not greater than 0.
  size_t parts = 0, fast = 0;
  for (const auto& entry : std::filesystem::directory_iterator(corpus_dir())) {
    std::string xml = main_part_xml(entry.path().string());
    if (xml.empty()) continue;
    SCOPED_TRACE(entry.path().filename().string());
    ++parts;
    for (const std::vector<size_t>& chunks :
         std::vector<std::vector<size_t>>{{}, {4096, 1, 13, 250}}) {
      XmlReadingRecord expat = record_xml_reading(xml, {XmlReading::kExpatOnly, chunks});
      XmlReadingRecord mixed = record_xml_reading(xml, {XmlReading::kFastFirst, chunks});
      // Compare the texts only where they differ, so that a failure prints little.
      if (same_reading(mixed, expat)) {
        // Adds 1 or 0. Only the reading in one piece counts, because each part is read twice here
        // and could otherwise raise `fast` above `parts`.
        fast += chunks.empty() && !mixed.handed_over;
        continue;
      }
      EXPECT_EQ(mixed.outcome, expat.outcome);
      // The length of the common beginning. Giving both ends keeps std::mismatch inside the
      // shorter text; if one text is the beginning of the other, or only the outcomes differ, `at`
      // is the shorter one's length.
      size_t at = std::mismatch(mixed.events.begin(), mixed.events.end(), expat.events.begin(),
                                expat.events.end()).first - mixed.events.begin();
      // Shows up to 200 bytes before the difference and 200 from it on: for 1000 the excerpt
      // covers bytes 800 to 1199, for 50 it starts at 0. `from` never exceeds `at`, so it is a
      // valid start for substr in both texts.
      size_t from = at < 200 ? 0 : at - 200;
      ADD_FAILURE() << "events differ after byte " << at << ":\nfast: "
                    << mixed.events.substr(from, 400) << "\nexpat: "
                    << expat.events.substr(from, 400);
    }
  }
  // Most documents in the corpus are Word's own and must not need expat at all.
  EXPECT_GT(fast * 2, parts) << fast << " of " << parts;
}

// What the differential fuzzer once found, read the way it read it.
TEST(XmlStreamParserTest, AgreesOnTheFuzzersFindings) {
  std::filesystem::path dir =
      std::filesystem::path(source_dir()) / "testing/fuzz_regressions/differential";
  if (!std::filesystem::is_directory(dir)) GTEST_SKIP() << "no findings kept";
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().filename() == "README.md") continue;
    SCOPED_TRACE(entry.path().filename().string());
    std::string xml = read_file(entry.path());
    // The second list of sizes is computed from the input, so a kept file needs no separate note
    // of its chunking. Editing such a file can change the pieces it is read in and lose the
    // finding.
    for (const std::vector<size_t>& chunks : {std::vector<size_t>{}, chunk_sizes_for(xml)}) {
      XmlReadingRecord expat = record_xml_reading(xml, {XmlReading::kExpatOnly, chunks});
      XmlReadingRecord fast = record_xml_reading(xml, {XmlReading::kFastFirst, chunks});
      EXPECT_TRUE(same_reading(fast, expat)) << "fast:\n" << fast << "\nexpat:\n" << expat;
    }
  }
}

// Damaged variants of a small Word-like part, fed in pieces of random sizes.
TEST(XmlStreamParserTest, AgreesOnRandomlyDamagedParts) {
  const std::string base =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:document " + kW +
      " xmlns:r=\"urn:r\"><!-- c --><w:body><w:tbl><w:tr w:rsidR=\"00A1\"><w:tc><w:tcPr>"
      "<w:gridSpan w:val=\"2\"/><w:vMerge w:val='restart'/></w:tcPr><w:p><w:r><w:rPr><w:b/>"
      "</w:rPr><w:t xml:space=\"preserve\">Gárdonyi &amp; Géza &#x1F600;</w:t></w:r><w:r>"
      "<w:fldChar w:fldCharType=\"begin\"/><w:instrText>PAGE</w:instrText></w:r></w:p></w:tc>"
      "</w:tr></w:tbl>\n<w:p><?pi x?><w:r r:id=\"rId1\"><w:t>Egri\ncsillagok</w:t></w:r></w:p>"
      "</w:body></w:document>\n";
  // Mostly markup, whole or broken off, and bytes that are special to a parser, so that an edit
  // often hits a rule of the syntax. The NUL needs the constructor with a count, since a string
  // made from the literal "\0" would be empty. Pieces such as "\xC3" and "\xE2\x82" are characters
  // cut short.
  const std::vector<std::string> pieces = {
      "<", ">", "&", "]", "]]>", "\r", std::string(1, '\0'), "\xFF", "'", "\"", ":", "/", "=",
      " ", "\n", "\t", "-", "--", "?", "!", "&#", ";", "x", "w:", "xmlns", "xml", "\xC3",
      "\xC3\xA1", "\xE2\x82", "\xF0\x9F\x98\x80", "<!--", "<?", "<![CDATA[", "</w:t>", "&amp;",
      "&#0;", "\xEF\xBF\xBF"};
  // The fixed seed repeats the same rounds on every run with one standard library. The
  // distribution's algorithm is left to the implementation, so another library may damage the
  // parts differently under the same round number.
  std::mt19937 random(20261215);
  // `n` must be at least 1, as n - 1 would wrap around for 0. All draws share one generator, so
  // adding or removing a draw changes every later round.
  auto below = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };
  for (int round = 0; round < 3000; ++round) {
    std::string xml = base;
    for (size_t edits = 1 + below(3); edits > 0; --edits) {
      // The end of the text is a possible position as well. There an insertion or a replacement
      // appends and an erasure removes nothing; near the end, erase and replace take only what is
      // left.
      size_t at = below(xml.size() + 1);
      switch (below(3)) {
        case 0:
          xml.insert(at, pieces[below(pieces.size())]);
          break;
        case 1:
          xml.erase(at, 1 + below(4));
          break;
        default:
          xml.replace(at, 1, pieces[below(pieces.size())]);
          break;
      }
    }
    std::vector<size_t> chunks;
    // Small and large pieces alternate, 1 to 8 bytes and then 1 to 300, so a tag can be split
    // several times and the next one still arrive whole.
    for (size_t i = 0; i < 4; ++i) chunks.push_back(1 + below(i % 2 == 0 ? 8 : 300));
    XmlReadingRecord expat = record_xml_reading(xml, {XmlReading::kExpatOnly, chunks});
    XmlReadingRecord fast = record_xml_reading(xml, {XmlReading::kFastFirst, chunks});
    if (same_reading(fast, expat)) continue;
    ADD_FAILURE() << "round " << round << ", input:\n" << xml << "\nfast:\n"
                  << fast << "\nexpat:\n" << expat;
    break;  // one input is enough to look at
  }
}

}  // namespace
