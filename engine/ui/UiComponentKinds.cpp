/*
 * Tests a component's type against each role once and stores the resulting bits under that type.
 */
#include "engine/ui/UiComponentKinds.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiHandler.h"
#include "engine/ui/Widgets.h"

namespace tz {

uint8_t UiComponentKinds::Learn(const Component& c) {
  const std::type_info* t = &typeid(c);
  auto it = kinds_.find(t);
  if (it != kinds_.end()) return it->second;
  const Component* p = &c;
  // The bits add up: a Graphic that is also a UiHandler gets 32 + 1 = 33.
  uint8_t k = 0;
  if (dynamic_cast<const UiHandler*>(p)) k |= kHandler;
  if (dynamic_cast<const LayoutGroup*>(p)) k |= kLayoutGroup;
  if (dynamic_cast<const RectTransform*>(p)) k |= kRectTransform;
  if (dynamic_cast<const CanvasGroup*>(p)) k |= kCanvasGroup;
  if (dynamic_cast<const RectMask*>(p)) k |= kRectMask;
  if (dynamic_cast<const Graphic*>(p)) k |= kGraphic;
  // A type without a role is stored as 0 too, which spares it the casts next time.
  kinds_.emplace(t, k);
  return k;
}

}  // namespace tz
