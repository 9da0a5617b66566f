// Registry dumps: one JSON object per line with the time, the frame, a label, every scalar
// field of the registry, the hero's position and fields, the saved progress as stored, and in
// headless runs the sounds played since the previous dump.
#include <algorithm>
#include <nlohmann/json.hpp>
#include <variant>

#include "ClientApp.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Widgets.h"
#include "game/core/Modules.h"
#include "game/core/SaveLoadData.h"
#include "game/runner/Autopilot.h"
#include "game/runner/CameraController.h"
#include "game/runner/EnemyController.h"
#include "game/runner/HeroController.h"
#include "game/runner/MagnetController.h"
#include "game/screens/InRunPanels.h"
#include "game/screens/PauseDialog.h"
#include "game/screens/ScreenDump.h"
#include "game/track/CreatePoolTerrains.h"
#include "game/track/TerrainController.h"
#include "game/track/TerrainInformation.h"
#include "game/track/TrackContents.h"

namespace tz::client {

namespace {

nlohmann::ordered_json Fields(const Component& c) {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  for (const FieldInfo* f : c.type()->AllFields()) out[f->name] = f->get(c);
  return out;
}

void Place(nlohmann::ordered_json& out, Vec3 p) {
  out["x"] = p.x;
  out["y"] = p.y;
  out["z"] = p.z;
}
void Place(nlohmann::ordered_json& out, const GameObject* g) {
  Place(out, g->transform().position());
}

std::string ChildText(GameObject* g, std::string_view name) {
  GameObject* c = g ? g->FindChild(name) : nullptr;
  Text* t = c ? c->GetComponent<Text>() : nullptr;
  return t ? t->text : std::string();
}

template <class T>
void Collect(World& w, std::vector<T*>& out) {
  for (GameObject* r : w.roots())
    if (!r->destroyed()) r->GetComponentsInChildren<T>(out, true);
}

// The in-run head-up display, the chaser, the camera, the pause and the coins' pull.
void DumpRunPieces(World& w, nlohmann::ordered_json& line) {
  nlohmann::ordered_json panels = nlohmann::ordered_json::array();
  if (GameObject* box = Modules::containMesItems) {
    std::vector<PanelShowUseItem*> list;
    for (GameObject* g : box->children())
      if (auto* p = g->GetComponent<PanelShowUseItem>(); p && !g->destroyed()) list.push_back(p);
    std::sort(list.begin(), list.end(),
              [](auto* a, auto* b) { return a->numberSlot < b->numberSlot; });
    for (PanelShowUseItem* p : list) {
      nlohmann::ordered_json e;
      e["kind"] = static_cast<int>(p->codeItemNow);
      e["slot"] = p->numberSlot;
      e["totalTime"] = p->totalTime;
      e["runTimeCool"] = p->runTimeCool;
      e["closing"] = p->closing();
      e["fill"] = p->imgProgressBar ? p->imgProgressBar->fillAmount : 1.0f;
      e["number"] = ChildText(p->gameObject(), "Number");
      GameObject* icon = p->gameObject()->FindChild("Icon");
      Image* img = icon ? icon->GetComponent<Image>() : nullptr;
      e["icon"] = img && img->sprite ? img->sprite->name : std::string();
      // Panels and buttons are placed in their container's frame.
      Place(e, p->transform().localPosition());
      panels.push_back(e);
    }
  }
  line["panels"] = panels;
  nlohmann::ordered_json buttons = nlohmann::ordered_json::array();
  if (GameObject* box = Modules::containButtonBuy)
    for (GameObject* g : box->children())
      if (auto* b = g->GetComponent<ButtonItemBuy>(); b && !g->destroyed()) {
        nlohmann::ordered_json e;
        e["codeItem"] = b->codeItem;
        e["number"] = ChildText(g, "Number");
        auto* a = g->GetComponent<Animator>();
        e["state"] = a ? a->currentState() : std::string();
        Place(e, g->transform().localPosition());
        buttons.push_back(e);
      }
  line["buttons"] = buttons;
  std::vector<EnemyController*> chasers;
  Collect(w, chasers);
  if (!chasers.empty()) {
    EnemyController* e = chasers.back();
    nlohmann::ordered_json c;
    Place(c, e->gameObject());
    c["visible"] = e->meshShown();
    c["clip"] = e->aniEnemy ? e->aniEnemy->current() : std::string();
    c["buffer"] = e->bufferCount();
    c.update(Fields(*e));
    line["chaser"] = c;
  }
  std::vector<CameraController*> cams;
  Collect(w, cams);
  if (!cams.empty()) {
    CameraController* cam = cams.front();
    nlohmann::ordered_json c;
    Place(c, cam->gameObject());
    Vec3 a = cam->transform().eulerAngles();
    c["pitch"] = a.x;
    c["yaw"] = a.y;
    c["offsetY"] = cam->lastOffset().y;
    auto* anim = cam->gameObject()->GetComponent<Animator>();
    c["animatorState"] = anim ? anim->currentState() : std::string();
    c.update(Fields(*cam));
    line["camera"] = c;
  }
  nlohmann::ordered_json pause;
  pause["timeScale"] = w.clock().timeScale;
  std::vector<MessagePauseGame*> dialogs;
  Collect(w, dialogs);
  if (!dialogs.empty()) {
    MessagePauseGame* d = dialogs.front();
    pause["shown"] = d->gameObject()->activeInHierarchy();
    pause["countShown"] = d->countTimeResume && d->countTimeResume->activeInHierarchy();
    std::vector<UpdateCountTime*> counts;
    Collect(w, counts);
    std::string shown;
    for (UpdateCountTime* u : counts)
      if (u->gameObject()->activeInHierarchy() && u->myText) shown = u->myText->text;
    pause["count"] = shown;
  }
  line["pause"] = pause;
  nlohmann::ordered_json coins = nlohmann::ordered_json::array();
  std::vector<ItemInformation*> items;
  Collect(w, items);
  for (ItemInformation* i : items) {
    if (i->typeItem != TypeItems::coin) continue;
    GameObject* g = i->gameObject();
    nlohmann::ordered_json e;
    e["name"] = g->name();
    e["active"] = g->activeInHierarchy();
    Place(e, g);
    auto* m = g->GetComponent<MoveToMagnet>();
    // A coin whose magnet has gone (its run ended) keeps a stale pointer until its next
    // step: only a live target is named.
    GameObject* to = m ? m->target() : nullptr;
    e["pulledTo"] = to ? nlohmann::ordered_json(to->name()) : nlohmann::ordered_json(nullptr);
    e["parent"] = g->parent() ? g->parent()->name() : std::string();
    e["startNow"] = i->startNow;
    coins.push_back(e);
  }
  line["coins"] = coins;
}

}  // namespace

void ClientApp::WriteDump(const std::string& label) {
  if (!dump_) return;
  nlohmann::ordered_json line;
  line["t"] = now_;
  line["frame"] = frame_;
  line["label"] = label;
  line["scene"] = SceneManager::Of(*world_).activeScene();
  line["Modules"] = Modules::DumpScalars();
  // What the world holds: a run that keeps making objects or tasks shows it here.
  line["world"] = {{"objects", world_->liveObjectCount()}, {"tasks", world_->taskCount()}};
  nlohmann::ordered_json hero = nlohmann::ordered_json::object();
  if (HeroController* h = Hero()) {
    Vec3 p = h->transform().position();
    hero["x"] = p.x;
    hero["y"] = p.y;
    hero["z"] = p.z;
    for (const FieldInfo* f : h->type()->AllFields()) hero[f->name] = f->get(*h);
  }
  line["hero"] = hero;
  // Every stored key, the scrambled copies too: texts as texts, plain integers as numbers.
  // The store's keys are unique and in order already: each is appended, not looked up (an
  // ordered object's lookup is a linear search, which made a large store's dump quadratic).
  nlohmann::ordered_json prefs = nlohmann::ordered_json::object();
  auto& entries = prefs.get_ref<nlohmann::ordered_json::object_t&>();
  if (const Preferences* store = game::SaveLoadData::GetPreferences()) {
    entries.reserve(store->Values().size());
    for (const auto& [key, value] : store->Values())
      std::visit([&, &k = key](const auto& v) { entries.emplace_back(k, v); }, value);
  }
  line["prefs"] = prefs;
  // Headless runs: the sounds played since the previous dump, in order, as the silent backend
  // recorded them (clip, unscaled time, volume after the clip's own level, pitch, loop).
  if (auto* audio = world_->GetSystem<AudioSystem>())
    if (auto* silent = dynamic_cast<NullAudioBackend*>(&audio->backend())) {
      nlohmann::ordered_json sounds = nlohmann::ordered_json::array();
      for (const NullAudioBackend::Played& p : silent->PlayedSince(soundsDumped_))
        sounds.push_back({{"clip", p.clip},
                          {"at", p.at},
                          {"volume", p.volume},
                          {"pitch", p.pitch},
                          {"loop", p.loop}});
      soundsDumped_ = silent->playsMade();
      line["sounds"] = sounds;
    }
  // The track, when the scene has one: its counters and the laid segments in lay order. A
  // scene with the pool but no stream (the loading scene) shows the pool's progress only.
  TerrainController* terrain = nullptr;
  for (GameObject* r : world_->roots())
    if ((terrain = r->GetComponentInChildren<TerrainController>(true))) break;
  CreatePoolTerrains* pool = terrain ? terrain->poolTerrains : nullptr;
  if (!pool && Modules::poolTerrains)
    pool = Modules::poolTerrains->GetComponent<CreatePoolTerrains>();
  if (terrain || pool) {
    nlohmann::ordered_json track;
    if (terrain) {
      track["indexScenesNow"] = terrain->indexScenesNow;
      track["runCodeTerrain"] = terrain->runCodeTerrain;
      track["runFront"] = terrain->runFront;
    }
    track["poolProgress"] = pool ? pool->GetPercent() : 0.0f;
    nlohmann::ordered_json laid = nlohmann::ordered_json::array();
    if (terrain)
      for (GameObject* g : terrain->listShowTerrain) {
        TerrainInformation* info = TerrainController::Info(g);
        nlohmann::ordered_json seg;
        seg["code"] = info ? info->codeTerrain : std::string();
        seg["z"] = g->transform().position().z;
        seg["length"] = info ? info->lengthTerrain : 0.0f;
        laid.push_back(seg);
      }
    track["laid"] = laid;
    line["track"] = track;
  }
  // The bot's counters, when it plays.
  for (GameObject* r : world_->roots())
    if (auto* bot = r->GetComponent<Autopilot>()) {
      nlohmann::ordered_json a;
      for (const FieldInfo* f : bot->type()->AllFields())
        if (f->kind == FieldKind::Value) a[f->name] = f->get(*bot);
      line["autopilot"] = a;
      break;
    }
  DumpRunPieces(*world_, line);
  // The main page's screens: the page that shows and the open dialogs.
  if (nlohmann::ordered_json screens = DumpScreens(*world_); screens.is_object())
    line.update(screens);
  // A stored text may hold any bytes: ones that are not UTF-8 are replaced, not thrown on.
  (*dump_) << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
  dump_->flush();
}

}  // namespace tz::client
