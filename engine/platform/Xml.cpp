/*
 * Parses text with pugixml into a shared, type-erased document; each valid root node holds a
 * reference too, so nodes can outlive their XmlDocument.
 */
#include "engine/platform/Xml.h"

#include <pugixml.hpp>

namespace tz {

std::optional<XmlDocument> XmlDocument::Parse(std::string_view text) {
  auto doc = std::make_shared<pugi::xml_document>();
  if (!doc->load_buffer(text.data(), text.size())) return std::nullopt;
  XmlDocument d;
  d.doc_ = doc;
  return d;
}

XmlNode XmlDocument::root() const {
  auto* doc = static_cast<pugi::xml_document*>(doc_.get());
  return doc ? XmlNode(doc_, doc->internal_object()) : XmlNode();
}

}  // namespace tz
