/*
 * Turns XML text into a tree of XmlNode values and answers questions about that tree.
 * parse_xml_tree() lets expat drive the three TreeBuilder callbacks, which share one stack of open
 * elements, and hands the finished root to the caller. The searches rest on find_all(), which
 * walks the tree recursively and returns pointers into it, so the tree must outlive them and stay
 * unchanged while they are used.
 */
#include "testing/xml_tree.h"

#include <expat.h>

#include <memory>
#include <sstream>
#include <stdexcept>

#include <gtest/gtest.h>

#include "reader/xml/expat_position.h"

namespace {

struct TreeBuilder {
  XmlNode root;
  // The pointers lead into `children` vectors, which move their nodes when they grow. They stay
  // valid because only the innermost open element gains children, and its earlier children are
  // closed and so no longer on this stack.
  std::vector<XmlNode*> open;  // the elements not closed yet, innermost last
  bool seen_root = false;

  static void start(void* data, const XML_Char* name, const XML_Char** attributes) {
    auto* self = static_cast<TreeBuilder*>(data);
    XmlNode* node;
    if (self->open.empty()) {
      node = &self->root;
    } else {
      self->open.back()->children.emplace_back();
      node = &self->open.back()->children.back();
    }
    node->name = name;
    // Expat passes names and values alternately, with a null pointer after the last pair.
    for (size_t i = 0; attributes[i]; i += 2) node->attributes[attributes[i]] = attributes[i + 1];
    self->open.push_back(node);
  }

  static void end(void* data, const XML_Char*) { static_cast<TreeBuilder*>(data)->open.pop_back(); }

  static void characters(void* data, const XML_Char* text, int length) {
    auto* self = static_cast<TreeBuilder*>(data);
    if (self->open.empty()) return;
    std::vector<XmlNode>& children = self->open.back()->children;
    // Expat may deliver one run of text in several calls, so a piece joins a text node that is
    // already last: "a<!-- x -->b" becomes the single node "ab".
    if (children.empty() || children.back().is_element()) children.emplace_back();
    children.back().text.append(text, static_cast<size_t>(length));
  }
};

}  // namespace

std::string XmlNode::attribute(const std::string& key) const {
  auto it = attributes.find(key);
  return it == attributes.end() ? "" : it->second;
}

bool XmlNode::has_class(const std::string& class_name) const {
  std::istringstream words(attribute("class"));
  std::string word;
  // Comparing whole words keeps "book" from matching class="bookshelf"; an empty `class_name`
  // matches nothing.
  while (words >> word) {
    if (word == class_name) return true;
  }
  return false;
}

std::string XmlNode::text_content() const {
  if (!is_element()) return text;
  std::string out;
  for (const XmlNode& child : children) out += child.text_content();
  return out;
}

std::vector<const XmlNode*> XmlNode::find_all(
    const std::function<bool(const XmlNode&)>& test) const {
  std::vector<const XmlNode*> found;
  for (const XmlNode& child : children) {
    if (!child.is_element()) continue;
    // A match is added before its descendants, and the search goes on inside it, so nested matches
    // are found too.
    if (test(child)) found.push_back(&child);
    for (const XmlNode* below : child.find_all(test)) found.push_back(below);
  }
  return found;
}

std::vector<const XmlNode*> XmlNode::elements_named(const std::string& element_name) const {
  return find_all([&](const XmlNode& n) { return n.name == element_name; });
}

std::vector<const XmlNode*> XmlNode::with_class(const std::string& class_name) const {
  return find_all([&](const XmlNode& n) { return n.has_class(class_name); });
}

const XmlNode* XmlNode::element_with_id(const std::string& id) const {
  auto found = find_all([&](const XmlNode& n) { return n.attribute("id") == id; });
  return found.empty() ? nullptr : found.front();
}

std::string XmlNode::text_of_class(const std::string& class_name) const {
  auto found = with_class(class_name);
  // This check does not stop the test: with several matches the first one's text is still
  // returned.
  EXPECT_EQ(found.size(), 1u) << "elements of class " << class_name;
  return found.empty() ? "" : found.front()->text_content();
}

XmlNode parse_xml_tree(const std::string& text) {
  std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> parser(XML_ParserCreate("UTF-8"),
                                                                      &XML_ParserFree);
  TreeBuilder builder;
  XML_SetUserData(parser.get(), &builder);
  XML_SetElementHandler(parser.get(), &TreeBuilder::start, &TreeBuilder::end);
  XML_SetCharacterDataHandler(parser.get(), &TreeBuilder::characters);
  // XML_TRUE marks the text as complete, so an element left open at its end is an error.
  if (XML_Parse(parser.get(), text.data(), static_cast<int>(text.size()), XML_TRUE) !=
      XML_STATUS_OK) {
    std::ostringstream message;
    message << "not well-formed at line " << expat_line(parser.get()) << ", column "
            << expat_column(parser.get()) << ": "
            << XML_ErrorString(XML_GetErrorCode(parser.get()));
    throw std::runtime_error(message.str());
  }
  return std::move(builder.root);
}
