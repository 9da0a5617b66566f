// Reaching components of other modules that the runner does not link against (the chaser,
// the follow camera, the item timer panels, the pooled pickup effects, the save-me dialog):
// found by type name, their methods and fields used through the reflection tables. Every
// call is a no-op (false) while the component, method or field is absent, so the hero runs
// in scenes that have none of them.
#pragma once
#include <string_view>

#include "engine/core/Reflection.h"

namespace tz {

struct ComponentLinks {
  // The first component of that type on `root` or below it (switched-off objects included).
  static Component* Find(GameObject* root, std::string_view typeName);
  // The first component of that type anywhere in the world.
  static Component* FindInWorld(World& world, std::string_view typeName);
  // Calls a method by name with JSON arguments; false when it is absent or the arity differs.
  static bool Call(Component* c, std::string_view method, const Json& args);
  static bool Call(GameObject* obj, std::string_view typeName, std::string_view method,
                   const Json& args);
  // Sets a plain-value field / an object field by name.
  static bool Set(Component* c, std::string_view field, const Json& value);
  static bool SetObject(Component* c, std::string_view field, GameObject* value);
  // A plain-value field by name (null JSON when absent).
  static Json Get(const Component* c, std::string_view field);
};

}  // namespace tz
