#include "engine/anim/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace tz {

TZ_REFLECT(Animation) {
  t.Field("clips", &Animation::clips).Field("playAutomatically", &Animation::playAutomatically);
}

namespace {

bool ParseWrap(const Json& j, WrapMode& out) {
  if (j.is_number_integer()) {
    int v = j.get<int>();
    if (v < 0 || v > 2) return false;
    out = static_cast<WrapMode>(v);
    return true;
  }
  if (!j.is_string()) return false;
  const std::string& s = j.get_ref<const std::string&>();
  if (s == "once") out = WrapMode::Once;
  else if (s == "loop") out = WrapMode::Loop;
  else if (s == "clamp" || s == "clampForever") out = WrapMode::ClampForever;
  else return false;
  return true;
}

const Json* FindAuthored(const Json& clips, std::string_view name) {
  if (!clips.is_array()) return nullptr;
  for (const Json& e : clips)
    if (e.is_object() && e.contains("name") && e["name"].is_string() &&
        e["name"].get_ref<const std::string&>() == name)
      return &e;
  return nullptr;
}

}  // namespace

void Animation::Awake() { LoadAuthoredClips(); }

void Animation::Start() {
  if (!playAutomatically.empty() && !Play(playAutomatically))
    Log().warn("Animation on '{}': no clip '{}' to play automatically",
               gameObject() ? gameObject()->name() : std::string("?"), playAutomatically);
}

void Animation::Update() { Advance(world().clock().deltaTime()); }

// Adds every authored clip that is not known yet. Clips already present keep their state, so
// loading again (a late field change, or Play before Awake) never resets a playing clip.
void Animation::LoadAuthoredClips() {
  loaded_ = true;
  if (!clips.is_array()) {
    if (!clips.is_null())
      Log().warn("Animation: 'clips' must be an array of clip entries (name, length, wrap, layer)");
    return;
  }
  for (const Json& e : clips) {
    if (!e.is_object() || !e.contains("name") || !e["name"].is_string() ||
        e["name"].get_ref<const std::string&>().empty()) {
      Log().warn("Animation: clip entry without a name: {}", e.dump());
      continue;
    }
    const std::string& name = e["name"].get_ref<const std::string&>();
    if (Find(name)) continue;
    float length = 1.0f;
    if (e.contains("length")) {
      if (e["length"].is_number()) length = std::max(0.0f, e["length"].get<float>());
      else Log().warn("Animation: clip '{}' has a length that is not a number", name);
    }
    WrapMode wrap = WrapMode::Once;
    if (e.contains("wrap") && !ParseWrap(e["wrap"], wrap))
      Log().warn("Animation: clip '{}' has an unknown wrap mode {}", name, e["wrap"].dump());
    int layer = 0;
    if (e.contains("layer") && e["layer"].is_number_integer()) layer = e["layer"].get<int>();
    AddClip(name, length, wrap, layer);
  }
}

ClipState* Animation::Find(std::string_view name) {
  for (auto& s : states_)
    if (s.name == name) return &s;
  return nullptr;
}

const ClipState* Animation::Find(std::string_view name) const {
  for (auto& s : states_)
    if (s.name == name) return &s;
  return nullptr;
}

void Animation::AddClip(std::string name, float length, WrapMode wrap, int layer) {
  if (ClipState* s = Find(name)) {  // re-adding redefines the clip, keeping its play state
    s->length = std::max(0.0f, length);
    s->wrapMode = wrap;
    s->layer = layer;
    return;
  }
  ClipState s;
  s.name = std::move(name);
  s.length = std::max(0.0f, length);
  s.wrapMode = wrap;
  s.layer = layer;
  states_.push_back(std::move(s));
  startOrder_.push_back(0);
}

ClipState* Animation::State(std::string_view name) {
  ClipState* s = Find(name);
  if (!s) {
    LoadAuthoredClips();
    s = Find(name);
  }
  return s;
}

bool Animation::HasClip(std::string_view name) const {
  return Find(name) != nullptr || FindAuthored(clips, name) != nullptr;
}

bool Animation::Play(std::string_view name) {
  ClipState* s = State(name);
  if (!s) return false;
  for (size_t i = 0; i < states_.size(); ++i) {
    ClipState& o = states_[i];
    if (&o == s) continue;
    if (o.layer == s->layer) {
      o.enabled = false;
      o.time = 0.0f;
      o.weight = 0.0f;
    }
  }
  s->enabled = true;
  s->weight = 1.0f;
  s->time = 0.0f;
  startOrder_[static_cast<size_t>(s - states_.data())] = ++plays_;
  return true;
}

void Animation::Stop() {
  for (auto& s : states_) {
    s.enabled = false;
    s.time = 0.0f;
    s.weight = 0.0f;
  }
}

void Animation::Stop(std::string_view name) {
  if (ClipState* s = Find(name)) {
    s->enabled = false;
    s->time = 0.0f;
    s->weight = 0.0f;
  }
}

bool Animation::IsPlaying(std::string_view name) const {
  const ClipState* s = Find(name);
  return s && s->enabled;
}

bool Animation::isPlaying() const {
  for (auto& s : states_)
    if (s.enabled) return true;
  return false;
}

std::string Animation::current(int layer) const {
  const ClipState* best = nullptr;
  uint64_t bestOrder = 0;
  for (size_t i = 0; i < states_.size(); ++i) {
    const ClipState& s = states_[i];
    if (!s.enabled || s.layer != layer) continue;
    if (!best || startOrder_[i] >= bestOrder) {
      best = &s;
      bestOrder = startOrder_[i];
    }
  }
  return best ? best->name : std::string();
}

void Animation::Advance(float dt) {
  for (auto& s : states_) {
    if (!s.enabled) continue;
    s.time += dt * s.speed;
    switch (s.wrapMode) {
      case WrapMode::Once:
        // Ends at either edge: a clip played backwards ends at its start.
        if (s.time >= s.length) {
          s.time = s.length;
          s.enabled = false;
          s.weight = 0.0f;
        } else if (s.time < 0.0f) {
          s.time = 0.0f;
          s.enabled = false;
          s.weight = 0.0f;
        }
        break;
      case WrapMode::Loop:
        if (s.length <= 0.0f) {
          s.time = 0.0f;
        } else if (s.time >= s.length || s.time < 0.0f) {
          s.time = std::fmod(s.time, s.length);
          if (s.time < 0.0f) s.time += s.length;
        }
        break;
      case WrapMode::ClampForever:
        s.time = std::clamp(s.time, 0.0f, s.length);
        break;
    }
  }
}

void RegisterAnimTypes() { Animation::StaticType(); }

}  // namespace tz
