// An element or text node of a read-only XML document (XmlDocument); copies share the document.
#pragma once
#include <memory>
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

}  // namespace tz
