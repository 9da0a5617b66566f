// A read-only XML document (pugixml underneath): elements by name, their children in
// document order and the value of their first child. Copies of a node share the document.
#pragma once
#include <memory>
#include <optional>
#include <string_view>

#include "engine/platform/XmlNode.h"

namespace tz {

class XmlDocument {
 public:
  // None when the text is not well-formed XML.
  static std::optional<XmlDocument> Parse(std::string_view text);
  XmlNode root() const;

 private:
  std::shared_ptr<void> doc_;
};

}  // namespace tz
