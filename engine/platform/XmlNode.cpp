/*
 * Wraps raw pugixml node pointers, each paired with a reference that keeps the document alive; an
 * invalid node yields empty results instead of failing.
 */
#include "engine/platform/XmlNode.h"

#include <pugixml.hpp>

namespace tz {

namespace {
pugi::xml_node Node(void* n) { return pugi::xml_node(static_cast<pugi::xml_node_struct*>(n)); }
}  // namespace

std::string XmlNode::name() const { return valid() ? Node(node_).name() : ""; }

std::string XmlNode::firstChildValue() const {
  return valid() ? Node(node_).first_child().value() : "";
}

std::vector<XmlNode> XmlNode::children() const {
  std::vector<XmlNode> out;
  if (!valid()) return out;
  // Text nodes are listed beside elements, with an empty name.
  for (pugi::xml_node c : Node(node_).children()) out.push_back(XmlNode(doc_, c.internal_object()));
  return out;
}

XmlNode XmlNode::FindFirst(std::string_view name) const {
  if (!valid()) return {};
  std::string wanted(name);
  // The search runs depth first and does not test this node itself.
  pugi::xml_node found = Node(node_).find_node(
      [&](pugi::xml_node n) { return n.type() == pugi::node_element && wanted == n.name(); });
  return found ? XmlNode(doc_, found.internal_object()) : XmlNode();
}

}  // namespace tz
