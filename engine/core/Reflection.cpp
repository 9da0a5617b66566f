/*
 * Answers questions about a type's fields and methods by following its chain of base types, and
 * passes enum names to a lookup function set at run time.
 */
#include "engine/core/Reflection.h"

namespace tz {

// Starts at the type itself, so its field hides a base's field of the same name.
const FieldInfo* TypeInfo::FindField(std::string_view n) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (auto& f : t->fields)
      if (f.name == n) return &f;
  return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view n) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (auto& m : t->methods)
      if (m.name == n) return &m;
  return nullptr;
}

std::vector<const FieldInfo*> TypeInfo::AllFields() const {
  std::vector<const TypeInfo*> chain;
  // Inserting at the front puts the root base first, so inherited fields precede the type's own.
  for (const TypeInfo* t = this; t; t = t->base) chain.insert(chain.begin(), t);
  std::vector<const FieldInfo*> out;
  for (auto* t : chain)
    for (auto& f : t->fields) out.push_back(&f);
  return out;
}

const std::vector<const FieldInfo*>& TypeInfo::RefFields() const {
  // Collected on the first call and kept, so the field lists of the type and its bases must be
  // complete by then.
  if (!refFieldsKnown_) {
    for (const FieldInfo* f : AllFields())
      if (f->kind == FieldKind::ObjectRef || f->kind == FieldKind::ComponentRef ||
          f->kind == FieldKind::ObjectRefList)
        refFields_.push_back(f);
    refFieldsKnown_ = true;
  }
  return refFields_;
}

namespace {
EnumNameLookup g_enumLookup = nullptr;
}

void SetEnumNameLookup(EnumNameLookup lookup) { g_enumLookup = lookup; }

// Returns false, leaving `value` alone, while no lookup is set.
bool LookupEnumName(std::string_view text, int& value) {
  return g_enumLookup && g_enumLookup(text, value);
}

}  // namespace tz
