#ifndef PELKOR_TESTING_XML_TREE_H_
#define PELKOR_TESTING_XML_TREE_H_

#include <functional>
#include <map>
#include <string>
#include <vector>

// A whole XML document read with expat into a tree, for tests that look at generated pages by
// their structure instead of searching their text. Entity references come back decoded, so a text
// node holds exactly what a browser shows.
struct XmlNode {
  std::string name;  // empty for a text node
  std::string text;  // a text node's characters
  std::map<std::string, std::string> attributes;
  std::vector<XmlNode> children;

  bool is_element() const { return !name.empty(); }
  std::string attribute(const std::string& key) const;  // empty when absent
  bool has_class(const std::string& class_name) const;  // one of the words of "class"
  std::string text_content() const;                     // all text below, in order

  // Every element below this one (not itself) that satisfies `test`, in document order.
  std::vector<const XmlNode*> find_all(const std::function<bool(const XmlNode&)>& test) const;
  std::vector<const XmlNode*> elements_named(const std::string& element_name) const;
  std::vector<const XmlNode*> with_class(const std::string& class_name) const;
  const XmlNode* element_with_id(const std::string& id) const;  // nullptr when none
  // The text of the one element below with `class_name`; fails the test when there is not exactly
  // one.
  std::string text_of_class(const std::string& class_name) const;
};

// The document element. Throws std::runtime_error naming the line and column when the text is not
// well-formed XML.
XmlNode parse_xml_tree(const std::string& text);

#endif  // PELKOR_TESTING_XML_TREE_H_
