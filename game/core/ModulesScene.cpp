// The registry across scene loads: its references to the objects of a scene that goes are
// emptied before the objects are released, so a page, text or sound source of the loading
// scene is never reached from the main scene.
#include <type_traits>

#include "game/core/Modules.h"

namespace tz {

namespace {

using Dies = std::function<bool(const GameObject*)>;

void Forget(GameObject*& g, const Dies& dies) {
  if (g && dies(g)) g = nullptr;
}

template <class T>
void Forget(T*& p, const Dies& dies) {
  // Components go with their object; assets and the world belong to no scene.
  if constexpr (std::is_base_of_v<Component, T>) {
    if (p && dies(p->gameObject())) p = nullptr;
  }
}

void Forget(ListMissionsClass& m, const Dies& dies) { Forget(m.model, dies); }
void Forget(ListChallengeClass& c, const Dies& dies) { Forget(c.model, dies); }

template <class T>
void Forget(std::vector<T>& list, const Dies& dies) {
  for (T& item : list) Forget(item, dies);
}

}  // namespace

void Modules::ForgetSceneObjects(const std::function<bool(const GameObject*)>& dies) {
#define TZ_MODULES_FORGET_REF(type, name) Forget(Modules::name, dies);
  TZ_MODULES_REFS(TZ_MODULES_FORGET_REF)
#undef TZ_MODULES_FORGET_REF
}

}  // namespace tz
