/*
 * Finds catalogue entries by code and turns them into visible characters, either by replacing the
 * model below the scene's hero or by cloning a whole entry for a page. Both paths clone, so the
 * entries in Modules::listHeroUse stay unchanged as templates. A wearer keeps its own object and
 * receives the model and catalogue fields, while a show copy borrows clip data from
 * Modules::mainCharacter.
 */
#include "game/runner/CharacterLook.h"

#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "game/core/Modules.h"
#include "game/runner/HeroController.h"

namespace tz {

namespace {

// The template's own model: its direct child "Model".
GameObject* ModelOf(const GameObject* g) {
  // Destroyed children are passed over, so a model on its way out is not picked as the current
  // one.
  if (!g) return nullptr;
  for (GameObject* c : g->children())
    if (c->name() == "Model" && !c->destroyed()) return c;
  return nullptr;
}

}  // namespace

HeroController* FindCharacter(std::string_view idHero) {
  for (GameObject* g : Modules::listHeroUse)
    if (auto* h = g ? g->GetComponent<HeroController>() : nullptr; h && h->idHero == idHero)
      return h;
  return nullptr;
}

bool WearCharacter(HeroController& hero, const HeroController& entry) {
  GameObject* model = ModelOf(entry.gameObject());
  if (!model) {
    Log().warn("WearCharacter: catalogue entry {} has no Model child", entry.idHero);
    return false;
  }
  GameObject* self = hero.gameObject();
  GameObject* old = ModelOf(self);
  // The code alone is not enough: a hero that has the right idHero but no model yet still gets
  // one.
  if (old && hero.idHero == entry.idHero) return true;
  if (old) {
    // Gone at once, so the clips' bone lookups (by name, below the hero) find the new bones
    // in this very frame.
    self->world().DestroyImmediate(old);
  }
  GameObject* copy = self->world().Clone(model, self);
  // Local values are copied because the parents differ; the model sits below the hero as it does
  // below its entry.
  copy->transform().setLocalPosition(model->transform().localPosition());
  copy->transform().setLocalRotation(model->transform().localRotation());
  copy->transform().setLocalScale(model->transform().localScale());
  copy->SetActive(true);
  Modules::SetLayer(copy, "Hero", true);
  hero.idHero = entry.idHero;
  hero.codeBody = entry.codeBody;
  hero.costHero = entry.costHero;
  hero.noteHero = entry.noteHero;
  hero.iconSale = entry.iconSale;
  hero.iconHero = entry.iconHero;
  return true;
}

GameObject* MakeShowCopy(World& world, const HeroController& entry, GameObject* parent) {
  GameObject* source = Modules::mainCharacter;
  auto* clips = source ? source->GetComponent<Animation>() : nullptr;
  // Leaves before anything is cloned, so a failure puts no stray object under the parent.
  if (!clips) return nullptr;
  GameObject* copy = world.Clone(entry.gameObject(), parent);
  auto* h = copy->GetComponent<HeroController>();
  if (!copy->GetComponent<Animation>()) {
    // Only the clips a show copy plays, so a page opens without reading the whole clip set.
    auto* a = copy->AddComponent<Animation>();
    a->clips = Json::array();
    a->clipTracks = Json::object();
    a->blendTime = clips->blendTime;
    for (const std::string* name :
         {&h->aniIdleMenu, &h->aniActionMenu, &h->aniRunNormal, &h->aniRunSkis}) {
      if (name->empty() || !clips->clips.is_array()) continue;
      for (const Json& e : clips->clips)
        if (e.is_object() && e.value("name", std::string()) == *name) a->clips.push_back(e);
      if (clips->clipTracks.is_object())
        if (auto it = clips->clipTracks.find(*name); it != clips->clipTracks.end())
          a->clipTracks[*name] = *it;
    }
  }
  copy->SetActive(true);
  if (h) h->SetupShowMenu(2);
  return copy;
}

}  // namespace tz
