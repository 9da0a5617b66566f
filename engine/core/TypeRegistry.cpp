/*
 * Holds one process-wide map of type descriptions, where a name added again takes the newer
 * pointer.
 */
#include "engine/core/TypeRegistry.h"

#include "engine/core/Reflection.h"

namespace tz {

TypeRegistry& TypeRegistry::Get() {
  static TypeRegistry r;
  return r;
}

void TypeRegistry::Add(const TypeInfo* t) { types_[t->name] = t; }

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  auto it = types_.find(name);
  return it == types_.end() ? nullptr : it->second;
}

// Comes out in name order, since the map is sorted.
std::vector<const TypeInfo*> TypeRegistry::All() const {
  std::vector<const TypeInfo*> out;
  for (auto& [n, t] : types_) out.push_back(t);
  return out;
}

}  // namespace tz
