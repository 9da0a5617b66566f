// dynamic_cast<T*> of a component, with the answer for each most derived type learnt once.
// A failing dynamic_cast walks the class tree of the object and compares type names as
// strings on the way, and GetComponent asks it of every component it passes: the game asks
// for components in every frame (a coin whether the magnet pulls it, a button for its
// canvas groups). Each T keeps a small direct-mapped table (per thread) from the object's
// most derived type to whether it is a T and where its T part lies; a type that shares a
// slot with another is simply cast again.
#pragma once
#include <cstddef>
#include <cstdint>
#include <typeinfo>

#include "engine/core/Component.h"

namespace tz {

template <class T>
T* CastComponent(Component* c) {
  struct Slot {
    const std::type_info* type = nullptr;
    std::ptrdiff_t offset = 0;  // of the T part from the Component part
    bool is = false;
  };
  static thread_local Slot slots[32];
  const std::type_info* type = &typeid(*c);
  auto key = reinterpret_cast<uintptr_t>(type);
  Slot& s = slots[((key >> 4) ^ (key >> 9)) & 31];
  if (s.type != type) {
    T* t = dynamic_cast<T*>(c);
    s.type = type;
    s.is = t != nullptr;
    s.offset = t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : 0;
    return t;
  }
  return s.is ? reinterpret_cast<T*>(reinterpret_cast<char*>(c) + s.offset) : nullptr;
}

}  // namespace tz
