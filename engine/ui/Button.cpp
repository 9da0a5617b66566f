/*
 * Turns a button's clicks into method calls by name and its state into a tint. Click refuses when
 * the button or a CanvasGroup above it is switched off, then finds the object to call; UiLayout
 * applies the same group rule to choose the colour.
 */
#include "engine/ui/Button.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"

namespace tz {

TZ_REFLECT(Button) {
  t.Field("interactable", &Button::interactable).Field("onClick", &Button::onClick);
  t.Field("target", &Button::target)
      .Field("onClickArgs", &Button::onClickArgs)
      .Field("targetGraphic", &Button::targetGraphic)
      .Field("normalColor", &Button::normalColor)
      .Field("pressedColor", &Button::pressedColor)
      .Field("disabledColor", &Button::disabledColor);
  t.Method("Click", &Button::Click);
  t.ListInstances();  // scripts and the bot find buttons by name without a walk of the tree
}

Graphic* Button::graphic() const {
  if (targetGraphic) return targetGraphic;
  return gameObject() ? gameObject()->GetComponent<Graphic>() : nullptr;
}

bool Button::Click() {
  if (!interactable || !gameObject()->activeInHierarchy() || !enabled()) return false;
  for (GameObject* g = gameObject(); g; g = g->parent())
    if (auto* cg = g->GetComponent<CanvasGroup>(); cg && !cg->interactable) return false;
  // An explicit target skips the search through the parents.
  if (target) return CallByName(target, onClick, onClickArgs);
  // The handler sits on the button's object or on one of its parents (a dialog's page).
  size_t dot = onClick.find('.');
  // For "Shop.Open" this looks for a "Shop" component, nearest object first.
  if (dot != std::string::npos)
    for (GameObject* g = gameObject(); g; g = g->parent())
      if (g->GetComponentByName(onClick.substr(0, dot))) return CallByName(g, onClick, onClickArgs);
  return CallByName(gameObject(), onClick, onClickArgs);
}

void Button::UiLayout() {
  Graphic* g = graphic();
  if (!g) return;
  bool live = interactable;
  for (GameObject* o = gameObject(); o && live; o = o->parent())
    if (auto* cg = o->GetComponent<CanvasGroup>(); cg && !cg->interactable) live = false;
  // Disabled wins over pressed, and each layout overwrites any tint set elsewhere.
  g->tint = !live ? disabledColor : pressed_ ? pressedColor : normalColor;
}

}  // namespace tz
