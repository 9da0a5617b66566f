/*
 * Copies the scene's authored sound sources, clips and icons into the static registry when the
 * component wakes. The clip list macro is expanded once for reflection and once for the copy, so a
 * clip added to it needs no edit here. The copy overwrites what the registry held, and an unset
 * clip or icon arrives there as null.
 */
#include "game/core/ListResourcesGame.h"

#include "engine/core/Log.h"
#include "game/core/Modules.h"

namespace tz {

TZ_REFLECT(ListResourcesGame) {
  t.Field("audioSource", &ListResourcesGame::audioSource)
      .Field("listIconItem", &ListResourcesGame::listIconItem)
      .Field("listIconBonus", &ListResourcesGame::listIconBonus)
      .Field("iconHeadStart", &ListResourcesGame::iconHeadStart)
      .Field("iconScoreBooster", &ListResourcesGame::iconScoreBooster)
      .Field("iconAvatarNull", &ListResourcesGame::iconAvatarNull);
#define TZ_CLIP_REFLECT(n) t.Field(#n, &ListResourcesGame::n);
  TZ_RESOURCE_CLIPS(TZ_CLIP_REFLECT)
#undef TZ_CLIP_REFLECT
}

void ListResourcesGame::Awake() {
  CopyToModules();
  // The run reset reaches this object's other components (the ghost-opponent loader).
  Modules::listResources = gameObject();
}

void ListResourcesGame::CopyToModules() const {
  std::vector<AudioSource*> pool;
  for (GameObject* g : audioSource) {
    AudioSource* s = g ? g->GetComponent<AudioSource>() : nullptr;
    if (!s) {
      // A pool member without a source would only ever be skipped; say so once, here.
      Log().warn("ListResourcesGame: pool object '{}' has no AudioSource",
                 g ? g->name() : std::string("(none)"));
      continue;
    }
    pool.push_back(s);
  }
  // The whole pool is replaced, so a second copy does not pile up duplicates. Its order matters:
  // PlayAudioClipFree takes the first idle source.
  Modules::audioSource = std::move(pool);
#define TZ_CLIP_COPY(n) Modules::n = n;
  TZ_RESOURCE_CLIPS(TZ_CLIP_COPY)
#undef TZ_CLIP_COPY
  Modules::listIconItem = listIconItem;
  Modules::listIconBonus = listIconBonus;
  Modules::iconHeadStart = iconHeadStart;
  Modules::iconScoreBooster = iconScoreBooster;
  Modules::iconAvatarNull = iconAvatarNull;
}

}  // namespace tz
