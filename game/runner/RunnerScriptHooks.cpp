#include "game/runner/RunnerScriptHooks.h"

#include <bit>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/ScriptHooks.h"
#include "engine/core/World.h"
#include "game/core/Modules.h"
#include "game/runner/Autopilot.h"
#include "game/runner/CameraController.h"
#include "game/runner/EnemyController.h"
#include "game/runner/HeroController.h"
#include "game/runner/MagnetController.h"
#include "game/runner/MoveToMagnet.h"
#include "game/track/ItemInformation.h"

namespace tz {

using Line = ScriptHooks::Line;

HeroController* FindHero(World& world) {
  if (Modules::mainCharacter)
    if (auto* h = Modules::mainCharacter->GetComponent<HeroController>()) return h;
  std::vector<HeroController*> all = world.InstancesInTreeOrder<HeroController>();
  return all.empty() ? nullptr : all.front();
}

namespace {

void WriteHero(World& w, Line& line) {
  Line hero = Line::object();
  if (HeroController* h = FindHero(w)) {
    ScriptHooks::Place(hero, h->transform().position());
    hero.update(ScriptHooks::Fields(*h));
  }
  line["hero"] = hero;
}

// The bot's counters, when it plays (it sits on a root object of its own).
void WriteAutopilot(World& w, Line& line) {
  for (Autopilot* bot : w.InstancesInTreeOrder<Autopilot>()) {
    if (bot->gameObject()->parent()) continue;
    Line a;
    for (const FieldInfo* f : bot->type()->AllFields())
      if (f->kind == FieldKind::Value) a[f->name] = f->get(*bot);
    line["autopilot"] = a;
    return;
  }
}

// The last chaser of the scene: place, shown, clip, buffered path, every field.
void WriteChaser(World& w, Line& line) {
  std::vector<EnemyController*> chasers = w.InstancesInTreeOrder<EnemyController>();
  if (chasers.empty()) return;
  EnemyController* e = chasers.back();
  Line c;
  ScriptHooks::Place(c, e->transform().position());
  c["visible"] = e->meshShown();
  c["clip"] = e->aniEnemy ? e->aniEnemy->current() : std::string();
  c["buffer"] = e->bufferCount();
  c.update(ScriptHooks::Fields(*e));
  line["chaser"] = c;
}

// The first follow camera: place, angles, the offset used, the animator's state, every field.
void WriteCamera(World& w, Line& line) {
  std::vector<CameraController*> cams = w.InstancesInTreeOrder<CameraController>();
  if (cams.empty()) return;
  CameraController* cam = cams.front();
  Line c;
  ScriptHooks::Place(c, cam->transform().position());
  Vec3 a = cam->transform().eulerAngles();
  c["pitch"] = a.x;
  c["yaw"] = a.y;
  c["offsetY"] = cam->lastOffset().y;
  auto* anim = cam->gameObject()->GetComponent<Animator>();
  c["animatorState"] = anim ? anim->currentState() : std::string();
  c.update(ScriptHooks::Fields(*cam));
  line["camera"] = c;
}

// What a coin's entry shows, and its text: the text is a function of the rest, so an entry
// equal to the one at the same index in the previous dump keeps its text (most coins lie
// still in the pool between dumps).
struct CoinEntry {
  std::string name;
  bool active = false;
  Vec3 place{0.0f};
  bool pulled = false;
  std::string pulledTo;
  std::string parent;
  bool startNow = false;
  std::string text;

  static bool Same(float a, float b) {
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
  }
  // Takes the coin's values; true when they differ from the ones held.
  bool Take(const GameObject* g, const GameObject* to, bool start) {
    bool isActive = g->activeInHierarchy();
    Vec3 p = g->transform().position();
    const std::string& parentName = g->parent() ? g->parent()->name() : kNone;
    const std::string& toName = to ? to->name() : kNone;
    if (!text.empty() && active == isActive && pulled == (to != nullptr) && startNow == start &&
        Same(place.x, p.x) && Same(place.y, p.y) && Same(place.z, p.z) && name == g->name() &&
        pulledTo == toName && parent == parentName)
      return false;
    name = g->name();
    active = isActive;
    place = p;
    pulled = to != nullptr;
    pulledTo = toName;
    parent = parentName;
    startNow = start;
    return true;
  }
  void MakeText() {
    Line e;
    e["name"] = name;
    e["active"] = active;
    ScriptHooks::Place(e, place);
    e["pulledTo"] = pulled ? Line(pulledTo) : Line(nullptr);
    e["parent"] = parent;
    e["startNow"] = startNow;
    text = ScriptHooks::Text(e);
  }
  static inline const std::string kNone;
};

// Every coin of the scene in tree order, with the magnet pulling it.
bool WriteCoins(World& w, std::string& out) {
  // The few coins a magnet pulls: by object, the live target of its first puller. A coin
  // whose magnet has gone (its run ended) keeps a stale pointer until its next step: only a
  // live target is named.
  std::unordered_map<const GameObject*, GameObject*> pulls;
  for (Component* c : w.Instances(MoveToMagnet::StaticType()))
    if (!c->destroyed()) pulls.emplace(c->gameObject(), static_cast<MoveToMagnet*>(c)->target());
  static std::vector<CoinEntry> last;
  size_t n = 0;
  out += '[';
  for (ItemInformation* i : w.InstancesInTreeOrder<ItemInformation>()) {
    if (i->typeItem != TypeItems::coin) continue;
    GameObject* g = i->gameObject();
    auto pull = pulls.find(g);
    if (n == last.size()) last.emplace_back();
    CoinEntry& e = last[n];
    if (e.Take(g, pull == pulls.end() ? nullptr : pull->second, i->startNow)) e.MakeText();
    if (n > 0) out += ',';
    out += e.text;
    ++n;
  }
  last.resize(n);
  out += ']';
  return true;
}

}  // namespace

void RegisterRunnerScriptHooks() {
  ScriptHooks::AddSection(ScriptHooks::kHero, "hero", WriteHero);
  ScriptHooks::AddSection(ScriptHooks::kAutopilot, "autopilot", WriteAutopilot);
  ScriptHooks::AddSection(ScriptHooks::kChaser, "chaser", WriteChaser);
  ScriptHooks::AddSection(ScriptHooks::kCamera, "camera", WriteCamera);
  ScriptHooks::AddTextSection(ScriptHooks::kCoins, "coins", WriteCoins);
  ScriptHooks::AddRoute("hero", false, [](World& w, std::string_view, std::string*) -> Component* {
    return FindHero(w);
  });
  ScriptHooks::AddRoute(
      "chaser", false, [](World& w, std::string_view, std::string*) -> Component* {
        std::vector<EnemyController*> all = w.InstancesInTreeOrder<EnemyController>();
        return all.empty() ? nullptr : all.front();
      });
  ScriptHooks::AddRoute("camera", false,
                        [](World& w, std::string_view, std::string*) -> Component* {
                          return CameraController::Main(w);
                        });
}

}  // namespace tz
