// Which of the UI's roles a component plays (a layout hook, a layout group, a rect, a group, a
// mask, a graphic), found once per C++ type and then looked up by it: the layout pass visits
// every component of every UI object twice a frame, and a dynamic_cast per role and component
// was most of its cost.
#pragma once
#include <cstdint>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/Object.h"

namespace tz {

class UiComponentKinds {
 public:
  enum : uint8_t {
    kHandler = 1,        // UiHandler
    kLayoutGroup = 2,    // LayoutGroup and its kinds
    kRectTransform = 4,  // RectTransform
    kCanvasGroup = 8,    // CanvasGroup
    kRectMask = 16,      // RectMask
    kGraphic = 32,       // Graphic and its kinds
  };

  // The roles of `c`'s own (most derived) type.
  uint8_t Of(const Component& c) {
    const std::type_info* t = &typeid(c);
    Slot& s = slots_[(reinterpret_cast<uintptr_t>(t) >> 4) & 63];
    if (s.type != t) s = {t, Learn(c)};
    return s.kinds;
  }

  // The first live component of `g` that plays `kind`, cast to T (the class of that role).
  template <class T>
  T* First(const GameObject& g, uint8_t kind) {
    for (auto& c : g.components())
      if (!c->destroyed() && (Of(*c) & kind)) return CastComponent<T>(c.get());
    return nullptr;
  }

 private:
  // From the map, or found with one dynamic_cast per role the first time a type is met.
  uint8_t Learn(const Component& c);
  // A small direct-mapped table in front of the map: a UI has a dozen component types.
  struct Slot {
    const std::type_info* type = nullptr;
    uint8_t kinds = 0;
  };
  Slot slots_[64];
  std::unordered_map<const std::type_info*, uint8_t> kinds_;
};

}  // namespace tz
