/*
 * Reaches components through names instead of types: Find and FindInWorld yield a component, and
 * Call, Set, SetObject and Get look the member up in its type's reflection table. Each of those
 * four checks for a null or destroyed component first, so the result of a failed search can be
 * passed straight on.
 */
#include "game/runner/ComponentLinks.h"

#include "engine/core/World.h"

namespace tz {

// Depth first: an object is tested before its children, and a whole branch before the next
// sibling.
Component* ComponentLinks::Find(GameObject* root, std::string_view typeName) {
  if (!root || root->destroyed()) return nullptr;
  if (Component* c = root->GetComponentByName(typeName)) return c;
  for (GameObject* ch : root->children())
    if (Component* c = Find(ch, typeName)) return c;
  return nullptr;
}

Component* ComponentLinks::FindInWorld(World& world, std::string_view typeName) {
  for (GameObject* r : world.roots())
    if (Component* c = Find(r, typeName)) return c;
  return nullptr;
}

bool ComponentLinks::Call(Component* c, std::string_view method, const Json& args) {
  if (!c || c->destroyed()) return false;
  const MethodInfo* m = c->type()->FindMethod(method);
  if (!m) return false;
  // An array gives one argument per element, null gives none and another value counts as one, so
  // [true, 5] fits only a method of arity 2.
  size_t n = args.is_array() ? args.size() : (args.is_null() ? 0 : 1);
  if (static_cast<int>(n) != m->arity) return false;
  m->call(*c, args);
  return true;
}

bool ComponentLinks::Call(GameObject* obj, std::string_view typeName, std::string_view method,
                          const Json& args) {
  return obj && Call(obj->GetComponentByName(typeName), method, args);
}

bool ComponentLinks::Set(Component* c, std::string_view field, const Json& value) {
  if (!c || c->destroyed()) return false;
  const FieldInfo* f = c->type()->FindField(field);
  if (!f || f->kind != FieldKind::Value || !f->set) return false;
  return f->set(*c, value);
}

bool ComponentLinks::SetObject(Component* c, std::string_view field, GameObject* value) {
  if (!c || c->destroyed()) return false;
  const FieldInfo* f = c->type()->FindField(field);
  if (!f || f->kind != FieldKind::ObjectRef || !f->setObject) return false;
  f->setObject(*c, value);
  return true;
}

Json ComponentLinks::Get(const Component* c, std::string_view field) {
  if (!c || c->destroyed()) return Json();
  const FieldInfo* f = c->type()->FindField(field);
  if (!f || !f->get) return Json();
  return f->get(*c);
}

}  // namespace tz
