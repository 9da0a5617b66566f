// A read-only XML document (pugixml underneath): elements by name, their children in
// document order and the value of their first child. Copies of a node share the document.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tz {

class XmlNode {
 public:
  XmlNode() = default;
  bool valid() const { return node_ != nullptr; }
  std::string name() const;
  // The value of the first child node (an element's text); empty when there is none.
  std::string firstChildValue() const;
  std::vector<XmlNode> children() const;
  // The first element named `name` among this node's descendants, in document order.
  XmlNode FindFirst(std::string_view name) const;

 private:
  friend class XmlDocument;
  XmlNode(std::shared_ptr<void> doc, void* node) : doc_(std::move(doc)), node_(node) {}
  std::shared_ptr<void> doc_;
  void* node_ = nullptr;
};

class XmlDocument {
 public:
  // None when the text is not well-formed XML.
  static std::optional<XmlDocument> Parse(std::string_view text);
  XmlNode root() const;

 private:
  std::shared_ptr<void> doc_;
};

}  // namespace tz
