/*
 * While the hero flies in play, FixedUpdate lays at most one coin per physics step at the far end
 * of the track, spaced from the coin laid last, which oldIndexCoins remembers. Coins form
 * stretches in one lane; a finished stretch picks a new lane through NewLaneStretch, and its
 * middle may bring pickups. Objects come from fixed lists and are reused once inactive, so nothing
 * is created here. When flight ends, everything returns to the pool once.
 */
#include "game/track/HighItemsController.h"

#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/Modules.h"
#include "game/track/ItemInformation.h"
#include "game/track/PlayParticle.h"
#include "game/track/TerrainController.h"

namespace tz {

TZ_REFLECT(HighItemsController) {
  t.Field("heighItems", &HighItemsController::heighItems)
      .Field("farMaxItems", &HighItemsController::farMaxItems)
      .Field("rangeChange", &HighItemsController::rangeChange)
      .Field("percentItems", &HighItemsController::percentItems)
      .Field("listCoins", &HighItemsController::listCoins)
      .Field("listItems", &HighItemsController::listItems)
      .Field("listParCoins", &HighItemsController::listParCoins)
      .Field("listParEatCoins", &HighItemsController::listParEatCoins)
      .Field("listParEatItems", &HighItemsController::listParEatItems)
      .Field("lockAllItem", &HighItemsController::lockAllItem)
      .Field("oldIndexCoins", &HighItemsController::oldIndexCoins)
      .Field("runCoinLane", &HighItemsController::runCoinLane)
      .Field("totalCoinLane", &HighItemsController::totalCoinLane)
      .Field("indexLane", &HighItemsController::indexLane)
      .Field("oldLane", &HighItemsController::oldLane)
      .Field("distance", &HighItemsController::distance)
      .Method("ResetAllItems", &HighItemsController::ResetAllItems)
      .Method("PlayEffectEatCoins", &HighItemsController::PlayEffectEatCoins)
      .Method("PlayEffectEatItems", &HighItemsController::PlayEffectEatItems);
}

HighItemsController* HighItemsController::Find() {
  return Modules::poolOthers ? Modules::poolOthers->GetComponent<HighItemsController>() : nullptr;
}

// Takes the first effect that is free and moves it under the coin; when all are busy the coin
// simply gets none.
void HighItemsController::PlayEffectCoin(GameObject* parent) {
  if (!parent) return;
  for (GameObject* g : listParCoins) {
    if (!g) continue;
    auto* p = g->GetComponentInChildren<ParticleSystem>(true);
    if (!p) continue;
    // An effect left under a coin that was switched off mid-play never finishes; it is free.
    if (p->IsPlaying() && g->activeInHierarchy()) continue;
    g->SetParent(parent, false);
    g->transform().setLocalPosition(Vec3(0.0f));
    g->SetActive(true);
    p->Play();
    return;
  }
}

namespace {
void PlayPooled(const std::vector<GameObject*>& list, Vec3 position, bool coins) {
  for (GameObject* g : list) {
    if (!g) continue;
    auto* p = g->GetComponent<PlayParticle>();
    // PlayParticle::Play also starts the sound, so when no entry is free both the effect and its
    // sound are skipped.
    if (!p || (p->IsPlay() && g->activeInHierarchy())) continue;
    g->SetActive(true);
    g->transform().setPosition(position);
    p->Play(coins);
    return;
  }
}
}  // namespace

void HighItemsController::PlayEffectEatCoins(Vec3 position) {
  PlayPooled(listParEatCoins, position, true);
}

void HighItemsController::PlayEffectEatItems(Vec3 position) {
  PlayPooled(listParEatItems, position, false);
}

TerrainController* HighItemsController::Terrain() {
  if (terrain_ && !terrainLife_.expired()) return terrain_;
  terrain_ = nullptr;
  if (GameObject* cam = world().Find("MainCamera"))
    if ((terrain_ = cam->GetComponent<TerrainController>())) terrainLife_ = terrain_->lifeToken();
  return terrain_;
}

// Objects may hang under track segments at this point; bringing them back under the pool keeps
// them from being lost with a segment.
void HighItemsController::ResetAllItems() {
  auto takeBack = [&](GameObject* g) {
    if (!g) return;
    if (auto* i = g->GetComponent<ItemInformation>()) i->ResetItem();
    g->SetActive(false);
    if (g->parent() != gameObject()) g->SetParent(gameObject(), true);
  };
  for (GameObject* g : listCoins) takeBack(g);
  for (GameObject* g : listItems) takeBack(g);
}

void HighItemsController::Place(GameObject* g, float x) {
  // Back from wherever it was (a segment laid earlier) before it shows again.
  if (g->parent() != gameObject()) g->SetParent(gameObject(), true);
  g->SetActive(true);
  g->transform().setPosition({x, heighItems, farMaxItems});
  // CallStart may switch the object off again. During a rocket or cable flight it does so for
  // anything without heightItem, so trail objects need that flag set.
  if (auto* i = g->GetComponent<ItemInformation>()) i->CallStart();
  TerrainController* t = Terrain();
  // Under the newest segment the object travels with the track, which is what brings the last
  // coin's z down and lets the next one be laid. Without a segment it stays under the pool.
  if (t && !t->listShowTerrain.empty() && t->listShowTerrain.back())
    g->SetParent(t->listShowTerrain.back(), true);
}

void HighItemsController::NewLaneStretch(bool changeLane) {
  if (changeLane) {
    oldLane = indexLane;
    // From a side lane the trail always returns to the middle; from the middle it goes to either
    // side with equal chance.
    indexLane = indexLane == 0 ? (world().random().Range(0, 2) == 0 ? -1 : 1) : 0;
  }
  // The upper end is exclusive: the default range of 15 to 30 gives 15 to 29.
  totalCoinLane = world().random().Range(static_cast<int>(std::lround(rangeChange.x)),
                                         static_cast<int>(std::lround(rangeChange.y)));
  runCoinLane = 1;
}

void HighItemsController::FixedUpdate() {
  if (Modules::statusGame != StatusGame::play) return;
  if (!Modules::useJumper && !Modules::useRocket && !Modules::useCable) {
    // The lock makes the reset run once per landing instead of at each step on the ground; any
    // flight step opens it again.
    if (!lockAllItem) {
      ResetAllItems();
      lockAllItem = true;
    }
    return;
  }
  lockAllItem = false;
  if (listCoins.empty()) return;
  if (oldIndexCoins < 0 || oldIndexCoins >= static_cast<int>(listCoins.size())) oldIndexCoins = 0;
  GameObject* last = listCoins[oldIndexCoins];
  if (!last) return;
  // The last coin is off at the start of a flight, or once it has been switched off since. There
  // is then nothing to measure the spacing from, so this coin is laid again and a new stretch
  // begins in the same lane.
  if (!last->activeInHierarchy()) {
    Place(last, 5.0f * indexLane);
    NewLaneStretch(false);
    return;
  }
  // With the defaults, the next coin waits until the last one has come from z 50 to 45 or nearer.
  if (last->transform().position().z > farMaxItems - distance) return;

  int free = -1;
  for (size_t i = 0; i < listCoins.size(); ++i)
    if (listCoins[i] && !listCoins[i]->activeInHierarchy()) {
      free = static_cast<int>(i);
      break;
    }
  // All coins are in use; the next step tries again.
  if (free < 0) return;
  float x = 5.0f * indexLane;
  if (oldLane != indexLane) {
    // One coin halfway between the lanes marks the change.
    x = 2.5f * static_cast<float>(indexLane != 0 ? indexLane : oldLane);
    oldLane = indexLane;
  }
  Place(listCoins[free], x);
  oldIndexCoins = free;
  ++runCoinLane;

  // Halfway through a stretch (a half goes to the even neighbour), pickups may come beside.
  if (runCoinLane == static_cast<int>(std::nearbyint(rangeChange.x * 0.5f))) {
    int r = world().random().Range(0, 100);
    if (r < percentItems || Modules::useJumper) {
      std::vector<GameObject*> candidates;
      for (GameObject* g : listItems) {
        if (!g || g->activeInHierarchy()) continue;
        auto* info = g->GetComponent<ItemInformation>();
        bool flightKind = info && (info->typeItem == TypeItems::jetpack ||
                                   info->typeItem == TypeItems::hoverbike);
        if (flightKind && !Modules::useJumper) continue;
        candidates.push_back(g);
      }
      // 1 asks for pickups in both other lanes, 0 for one in a neighbouring lane. With useJumper
      // it is always both, and with fewer than two candidates that case lays none.
      int c = Modules::useJumper ? 1 : world().random().Range(0, 2);
      std::vector<int> lanes;
      if (c == 1 && candidates.size() >= 2) {
        for (int lane = -1; lane <= 1; ++lane)
          if (lane != indexLane) lanes.push_back(lane);
      } else if (c == 0 && !candidates.empty()) {
        lanes.push_back(indexLane != 0 ? 0 : (world().random().Range(0, 2) == 0 ? -1 : 1));
      }
      for (int lane : lanes) {
        int k = world().random().Range(0, static_cast<int>(candidates.size()));
        Place(candidates[k], 5.0f * lane);
        // Removing the chosen pickup keeps the second lane from drawing the same object.
        candidates.erase(candidates.begin() + k);
      }
    }
  }
  if (runCoinLane >= totalCoinLane) NewLaneStretch(true);
}

}  // namespace tz
