/*
 * Plays named clips on a game object and poses its descendants from keyframed tracks. The authored
 * JSON becomes clip states with track lists beside them, and starting a clip disables the others
 * of its layer and may record the current pose to blend from. Each frame Advance moves the play
 * positions first and ApplyPose then samples the tracks and writes the bones; clips that end in
 * Advance are handed over through endedNow_, so the order matters. The states, start orders,
 * tracks and pose caches are parallel lists that share one index per clip.
 */
#include "engine/anim/Animation.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace tz {

TZ_REFLECT(Animation) {
  t.Field("clips", &Animation::clips).Field("playAutomatically", &Animation::playAutomatically);
  t.Field("clipTracks", &Animation::clipTracks).Field("blendTime", &Animation::blendTime);
}

namespace {

// Takes the enum's number or its name. `out` is written on success alone, so the caller's default
// stays in place when this returns false.
bool ParseWrap(const Json& j, WrapMode& out) {
  if (j.is_number_integer()) {
    int v = j.get<int>();
    // A number outside the enum would match no case in Advance, and the clip's time would then run
    // on without an end.
    if (v < 0 || v > 2) return false;
    out = static_cast<WrapMode>(v);
    return true;
  }
  if (!j.is_string()) return false;
  const std::string& s = j.get_ref<const std::string&>();
  if (s == "once")
    out = WrapMode::Once;
  else if (s == "loop")
    out = WrapMode::Loop;
  else if (s == "clamp" || s == "clampForever")
    out = WrapMode::ClampForever;
  else
    return false;
  return true;
}

// The first entry with the name wins, which agrees with LoadAuthoredClips skipping later
// duplicates. The result points into `clips` and holds until that array changes.
const Json* FindAuthored(const Json& clips, std::string_view name) {
  if (!clips.is_array()) return nullptr;
  for (const Json& e : clips)
    if (e.is_object() && e.contains("name") && e["name"].is_string() &&
        e["name"].get_ref<const std::string&>() == name)
      return &e;
  return nullptr;
}

bool ParseProperty(const Json& j, TrackProperty& out) {
  if (!j.is_string()) return false;
  const std::string& s = j.get_ref<const std::string&>();
  if (s == "localPosition" || s == "position")
    out = TrackProperty::LocalPosition;
  else if (s == "localEulerAngles" || s == "rotation")
    out = TrackProperty::LocalEulerAngles;
  else if (s == "localScale" || s == "scale")
    out = TrackProperty::LocalScale;
  else
    return false;
  return true;
}

// A key as the sampler sees it: the authored key moved by whole periods of a looping clip.
struct VirtualKey {
  float time;
  Vec3 value;
};

// The keys of a track seen as one period of a looping curve: a last key that repeats the
// first one a period later is the same point and is left out.
size_t PeriodKeys(const ClipTrack& tr, float length) {
  size_t n = tr.keys.size();
  // Judged by the times alone. With length 1 and keys at 0, 0.5 and 1 the span is 1, so two keys
  // count, and the key at 1 comes back as virtual key 2: key 0 moved by one period. Keeping it
  // would leave an empty segment at the seam.
  if (n >= 2 && tr.keys.back().time - tr.keys.front().time >= length - 1e-5f) return n - 1;
  return n;
}

// Without looping the index is clamped, so asking past either end repeats the end key. With
// looping any index is valid, negative ones too. The track must have keys, and `m` must be at
// least 1 when looping.
VirtualKey KeyAt(const ClipTrack& tr, long i, bool loop, float length, size_t m) {
  if (!loop) {
    long last = static_cast<long>(tr.keys.size()) - 1;
    long c = std::clamp(i, 0L, last);
    return {tr.keys[static_cast<size_t>(c)].time, tr.keys[static_cast<size_t>(c)].value};
  }
  long mm = static_cast<long>(m);
  // Integer division rounds towards zero, so negative indices need this form to round down. With m
  // = 3, i = -1 gives period -1 and idx 2, the last key one period earlier; i = 4 gives period 1
  // and idx 1.
  long period = i >= 0 ? i / mm : -((-i + mm - 1) / mm);
  long idx = i - period * mm;
  const TrackKey& k = tr.keys[static_cast<size_t>(idx)];
  return {k.time + static_cast<float>(period) * length, k.value};
}

// Slope of the curve at virtual key i: the central difference of its neighbours, flat at the
// two ends of a clip that does not loop.
Vec3 Tangent(const ClipTrack& tr, long i, bool loop, float length, size_t m) {
  if (!loop && (i <= 0 || i >= static_cast<long>(tr.keys.size()) - 1)) return Vec3(0.0f);
  VirtualKey a = KeyAt(tr, i - 1, loop, length, m), b = KeyAt(tr, i + 1, loop, length, m);
  float dt = b.time - a.time;
  // Neighbours at times 0 and 2 with values 1 and 5 give a slope of 2 per second. Neighbours at
  // the same time give a flat slope instead of a division by zero.
  return dt > 1e-6f ? (b.value - a.value) / dt : Vec3(0.0f);
}

}  // namespace

namespace {

// The first key i < n - 1 with time < keys[i + 1].time (keys sorted by time), or n - 1 when
// there is none; tried at `hint` and the key after it first.
size_t SegmentOf(const ClipTrack& tr, float time, size_t n, size_t hint) {
  auto starts = [&](size_t i) {  // keys before i all end at or before `time`
    return (i == 0 || !(time < tr.keys[i].time)) && (i + 1 >= n || time < tr.keys[i + 1].time);
  };
  // The hint only shortens the search. With sorted keys one index meets the condition, so a stale
  // hint fails the test and the scan below finds the same answer.
  if (hint < n && starts(hint)) return hint;
  if (hint + 1 < n && starts(hint + 1)) return hint + 1;
  for (size_t i = 0; i + 1 < n; ++i)
    if (time < tr.keys[i + 1].time) return i;
  // In a looping track this is the segment that crosses the seam, from the last key of the period
  // to the first key of the next.
  return n - 1;
}

}  // namespace

// Narrows the time down to one segment between two virtual keys, then interpolates linearly or
// with a cubic through their tangents. The keys must be sorted by time, as ParseClipTrack leaves
// them.
Vec3 SampleTrack(const ClipTrack& tr, float time, bool loop, float length, size_t* cursor) {
  if (tr.keys.empty()) return Vec3(0.0f);
  if (tr.keys.size() == 1) return tr.keys[0].value;
  // A looping clip of zero length is sampled as one that does not loop, because fmod by zero gives
  // NaN.
  loop = loop && length > 0.0f;
  size_t m = loop ? PeriodKeys(tr, length) : tr.keys.size();
  if (loop && m < 2) return tr.keys[0].value;  // one point per period: a constant
  long i0 = 0;
  if (loop) {
    // Bring the time into the period that starts at the first key, then find its segment.
    float first = tr.keys[0].time;
    // With a first key at 0.25, length 1 and time 0.1, fmod gives -0.15, which becomes 0.85 and
    // then time 1.1. That lies in the period from 0.25 to 1.25, where the segment search works.
    float t = std::fmod(time - first, length);
    if (t < 0.0f) t += length;
    time = first + t;
    size_t i = SegmentOf(tr, time, m, cursor ? *cursor : 0);
    if (cursor) *cursor = i;
    i0 = static_cast<long>(i);
  } else {
    // These two returns leave a time strictly between the end keys, so key i0 + 1 exists below.
    // They do not touch the cursor.
    if (time <= tr.keys.front().time) return tr.keys.front().value;
    if (time >= tr.keys.back().time) return tr.keys.back().value;
    size_t i = SegmentOf(tr, time, tr.keys.size(), cursor ? *cursor : 0);
    if (cursor) *cursor = i;
    i0 = static_cast<long>(i);
  }
  // Across the seam `b` is the first key one period on. With keys at 0 and 0.6, length 1 and time
  // 0.9, `a` is at 0.6 and `b` at 1.0, so h is 0.4 and s is 0.75.
  VirtualKey a = KeyAt(tr, i0, loop, length, m), b = KeyAt(tr, i0 + 1, loop, length, m);
  float h = b.time - a.time;
  if (h <= 1e-6f) return b.value;
  float s = std::clamp((time - a.time) / h, 0.0f, 1.0f);
  if (!tr.smooth) return a.value + (b.value - a.value) * s;
  Vec3 ma = Tangent(tr, i0, loop, length, m), mb = Tangent(tr, i0 + 1, loop, length, m);
  // Cubic Hermite form. The tangents are slopes per second, so they are multiplied by h to fit s,
  // which runs from 0 to 1. At s = 0.5 both values weigh 0.5 and the tangents h/8 and -h/8.
  float s2 = s * s, s3 = s2 * s;
  return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * h * ma +
         (-2 * s3 + 3 * s2) * b.value + (s3 - s2) * h * mb;
}

// Everything is read into a local track that is moved to `out` at the very end, so a failure
// leaves `out` as it was. `error` may be null.
bool ParseClipTrack(const Json& j, ClipTrack& out, std::string* error) {
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  if (!j.is_object()) return fail("a track is an object with path, property and keys");
  ClipTrack t;
  auto path = j.find("path");
  if (path == j.end() || !path->is_string() || path->get_ref<const std::string&>().empty())
    return fail("a track needs the path of a bone");
  t.path = path->get<std::string>();
  // FindBone splits the path at its slashes and looks up each part by name, so a leading, trailing
  // or doubled slash would ask for a child with an empty name.
  if (t.path.front() == '/' || t.path.back() == '/' || t.path.find("//") != std::string::npos)
    return fail("track path '" + t.path + "' has an empty name in it");
  auto prop = j.find("property");
  if (prop == j.end() || !ParseProperty(*prop, t.property))
    return fail("track '" + t.path +
                "' needs a property: localPosition, localEulerAngles or localScale");
  // Without "interp" the track stays linear. A value that is not a string equals neither word and
  // is rejected as well.
  if (auto it = j.find("interp"); it != j.end()) {
    if (*it == "smooth")
      t.smooth = true;
    else if (*it != "linear")
      return fail("track '" + t.path + "' has an unknown interp " + it->dump());
  }
  auto keys = j.find("keys");
  if (keys == j.end() || !keys->is_array() || keys->empty())
    return fail("track '" + t.path + "' needs a list of keys [time, x, y, z]");
  for (const Json& k : *keys) {
    // One bad key rejects the whole track. JSON values built in code can hold NaN, and a NaN time
    // would break the ordering the sort below relies on.
    if (!k.is_array() || k.size() != 4 || !std::all_of(k.begin(), k.end(), [](const Json& v) {
          return v.is_number() && std::isfinite(v.get<double>());
        }))
      return fail("track '" + t.path + "' has a key that is not [time, x, y, z]: " + k.dump());
    TrackKey key{k[0].get<float>(), Vec3(k[1].get<float>(), k[2].get<float>(), k[3].get<float>())};
    if (key.time < 0.0f) return fail("track '" + t.path + "' has a key before time 0");
    t.keys.push_back(key);
  }
  // Stable, so keys at the same time keep their authored order and form a jump. With [1, A]
  // followed by [1, B] the curve runs up to A and continues from B at time 1.
  std::stable_sort(t.keys.begin(), t.keys.end(),
                   [](const TrackKey& a, const TrackKey& b) { return a.time < b.time; });
  out = std::move(t);
  return true;
}

void Animation::Awake() { LoadAuthoredClips(); }

void Animation::Start() {
  if (!playAutomatically.empty() && !Play(playAutomatically))
    Log().warn("Animation on '{}': no clip '{}' to play automatically",
               gameObject() ? gameObject()->name() : std::string("?"), playAutomatically);
}

void Animation::Update() {
  float dt = world().clock().deltaTime();
  Advance(dt);
  // The pose step needs the frame time too, because blends are timed there and not in Advance.
  ApplyPose(dt);
}

// Adds every authored clip that is not known yet. Clips already present keep their state, so
// loading again (a late field change, or Play before Awake) never resets a playing clip.
void Animation::LoadAuthoredClips() {
  loaded_ = true;
  if (!clips.is_array()) {
    // A null field counts as nothing authored and gives no warning.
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
    // Of two entries with one name the first counts. A clip that code added under this name also
    // keeps its length, wrap and layer, but it can still receive the entry's tracks below.
    if (Find(name)) continue;
    float length = 1.0f;
    if (e.contains("length")) {
      if (e["length"].is_number())
        length = std::max(0.0f, e["length"].get<float>());
      else
        Log().warn("Animation: clip '{}' has a length that is not a number", name);
    }
    WrapMode wrap = WrapMode::Once;
    if (e.contains("wrap") && !ParseWrap(e["wrap"], wrap))
      Log().warn("Animation: clip '{}' has an unknown wrap mode {}", name, e["wrap"].dump());
    int layer = 0;
    if (e.contains("layer") && e["layer"].is_number_integer()) layer = e["layer"].get<int>();
    AddClip(name, length, wrap, layer);
  }
  // Tracks are read once per clip, from its entry and from the clip set.
  for (size_t i = 0; i < states_.size(); ++i) {
    if (tracksLoaded_[i]) continue;
    tracksLoaded_[i] = true;
    const std::string& name = states_[i].name;
    // The entry's own tracks come before those of the clip set. ApplyPose writes tracks in list
    // order, so where both animate the same property of a bone, the clip set decides.
    if (const Json* e = FindAuthored(clips, name); e && e->contains("tracks"))
      LoadTracks(i, (*e)["tracks"], name);
    if (clipTracks.is_object())
      if (auto it = clipTracks.find(name); it != clipTracks.end()) LoadTracks(i, *it, name);
  }
  if (!clipTracks.is_object()) {
    if (!clipTracks.is_null())
      Log().warn("Animation: 'clipTracks' must map clip names to lists of tracks");
  } else if (!warnedTracks_) {
    // State loads again whenever it is asked for an unknown name, so without this flag the
    // warnings below would repeat with each such request.
    warnedTracks_ = true;
    for (auto it = clipTracks.begin(); it != clipTracks.end(); ++it)
      if (!FindAuthored(clips, it.key()) && !Find(it.key()))
        Log().warn("Animation: tracks for clip '{}', which is not one of the clips", it.key());
  }
}

// Appends to the tracks the clip already has. A track that cannot be read is reported and skipped,
// and the rest of the list still loads.
void Animation::LoadTracks(size_t index, const Json& list, const std::string& clip) {
  if (!list.is_array()) {
    Log().warn("Animation: the tracks of clip '{}' must be a list", clip);
    return;
  }
  for (const Json& j : list) {
    ClipTrack t;
    std::string err;
    if (ParseClipTrack(j, t, &err))
      tracks_[index].push_back(std::move(t));
    else
      Log().warn("Animation: clip '{}': {}", clip, err);
  }
}

const std::vector<ClipTrack>* Animation::Tracks(std::string_view clip) const {
  const ClipState* s = Find(clip);
  // The state's offset in states_ is also its index in tracks_. The returned pointer holds until
  // another clip is added.
  return s ? &tracks_[static_cast<size_t>(s - states_.data())] : nullptr;
}

// The pointer is into states_ and is lost when AddClip makes that list grow, so code that must
// remember a clip keeps its index instead.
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
    // The play position is not adjusted here. A Once clip playing forwards at 0.8 that is
    // redefined with length 0.5 ends in the next Advance.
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
  // All four lists must grow together, since one index addresses the same clip in each of them.
  states_.push_back(std::move(s));
  startOrder_.push_back(0);
  tracks_.emplace_back();
  tracksLoaded_.push_back(false);
}

// A miss loads the authored clips again, which picks up fields that were filled in late. That may
// add clips, so ClipState pointers obtained earlier may no longer be valid after this call.
ClipState* Animation::State(std::string_view name) {
  ClipState* s = Find(name);
  if (!s) {
    LoadAuthoredClips();
    s = Find(name);
  }
  return s;
}

bool Animation::HasClip(std::string_view name) const {
  // Being const, this cannot load, so it also looks in the authored JSON and finds clips that have
  // no state yet.
  return Find(name) != nullptr || FindAuthored(clips, name) != nullptr;
}

bool Animation::Play(std::string_view name) { return StartClip(name, blendTime); }

bool Animation::CrossFade(std::string_view name, float fadeLength) {
  return StartClip(name, fadeLength);
}

// Records the blend's starting pose, stops the rest of the layer and rewinds the clip. Bones are
// not written here; the next ApplyPose does that. State comes first because it may grow states_,
// and nothing after it does, so `s` stays valid.
bool Animation::StartClip(std::string_view name, float fade) {
  ClipState* s = State(name);
  if (!s) return false;
  // A clip of this layer that ended just before no longer poses the bones.
  std::erase_if(endedNow_, [&](size_t i) { return states_[i].layer == s->layer; });
  // The blend starts from the pose the bones have now, whichever clip put them there.
  if (auto f = fades_.find(s->layer); f != fades_.end()) f->second.active = false;
  // With no fade time the clip takes over fully at the next pose. Only bones the new clip animates
  // are recorded; a bone that only the old clip moved returns to rest without a blend.
  if (fade > 0.0f && gameObject()) {
    size_t index = static_cast<size_t>(s - states_.data());
    const std::vector<ClipTrack>& tracks = tracks_[index];
    Fade& f = fades_[s->layer];
    f.active = true;
    f.state = index;
    f.length = fade;
    f.elapsed = 0.0f;
    f.from.resize(tracks.size());
    // Cleared for each track, so a bone that is not found now is later posed without blending
    // instead of from a pose left by an earlier fade.
    f.has.assign(tracks.size(), false);
    for (size_t k = 0; k < tracks.size(); ++k)
      if (GameObject* bone = FindBone(tracks[k].path)) {
        f.from[k] = Read(bone, tracks[k].property);
        f.has[k] = true;
      }
  }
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
  // Starting a clip that is already playing rewinds it as well.
  s->time = 0.0f;
  // Counting starts at 1, so a clip that was never started, with order 0, ranks below each started
  // one in current().
  startOrder_[static_cast<size_t>(s - states_.data())] = ++plays_;
  return true;
}

// Leaves the bones alone. With nothing playing, ApplyPose returns early and they keep their last
// pose.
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
  // A ClampForever clip stays enabled after reaching its end, so it counts as playing until it is
  // stopped or replaced.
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
    // On equal orders the later state wins. That happens with clips enabled directly through
    // State, which both still have order 0.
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
    // A negative speed runs the clip backwards. StartClip sets the time to 0, so such a clip needs
    // its time set after the start, or it ends at once.
    s.time += dt * s.speed;
    switch (s.wrapMode) {
      case WrapMode::Once:
        // Ends at either edge: a clip played backwards ends at its start.
        if (s.time >= s.length) {
          s.time = s.length;
          s.enabled = false;
          s.weight = 0.0f;
          // Stores the index and not a pointer, because states_ may grow before ApplyPose reads
          // it.
          endedNow_.push_back(static_cast<size_t>(&s - states_.data()));
        } else if (s.time < 0.0f) {
          s.time = 0.0f;
          s.enabled = false;
          s.weight = 0.0f;
          endedNow_.push_back(static_cast<size_t>(&s - states_.data()));
        }
        break;
      case WrapMode::Loop:
        // A length of 0 would make the fmod below return NaN.
        if (s.length <= 0.0f) {
          s.time = 0.0f;
        } else if (s.time >= s.length || s.time < 0.0f) {
          // With length 0.5, a time of 1.2 becomes 0.2. A time of -0.1 stays -0.1 in fmod, which
          // keeps the sign, and the next line lifts it to 0.4.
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

GameObject* Animation::FindBone(const std::string& path) const {
  GameObject* self = gameObject();
  if (!self) return nullptr;
  size_t slash = path.find('/');
  // For "Hips/Spine" this looks for "Hips", and FindPath then resolves "Spine" from there. Without
  // a slash the substr takes the whole path.
  GameObject* bone = self->FindChild(std::string_view(path).substr(0, slash));
  if (bone && slash != std::string::npos)
    bone = bone->FindPath(std::string_view(path).substr(slash + 1));
  return bone;
}

// A failed lookup is remembered as well, so a missing bone is not searched for in every frame.
// ApplyPose clears boneOf_ when the subtree changes, which brings the next search.
GameObject* Animation::BoneOf(size_t i, size_t k) {
  if (boneOf_.size() <= i) boneOf_.resize(tracks_.size());
  std::vector<BoneRef>& refs = boneOf_[i];
  if (refs.size() <= k) refs.resize(tracks_[i].size());
  BoneRef& r = refs[k];
  if (!r.found) {
    r.bone = FindBone(tracks_[i][k].path);
    r.found = true;
  }
  return r.bone;
}

// Fills the one member that belongs to the property; the other keeps its default. ApplyPose can
// therefore blend both without asking which is in use. `bone` must not be null.
Animation::BonePose Animation::Read(GameObject* bone, TrackProperty p) {
  BonePose v;
  switch (p) {
    case TrackProperty::LocalPosition:
      v.value = bone->transform().localPosition();
      break;
    case TrackProperty::LocalEulerAngles:
      v.rotation = bone->transform().localRotation();
      break;
    case TrackProperty::LocalScale:
      v.value = bone->transform().localScale();
      break;
  }
  return v;
}

void Animation::Write(GameObject* bone, TrackProperty p, const BonePose& v) {
  switch (p) {
    case TrackProperty::LocalPosition:
      bone->transform().setLocalPosition(v.value);
      break;
    case TrackProperty::LocalEulerAngles:
      bone->transform().setLocalRotation(v.rotation);
      break;
    case TrackProperty::LocalScale:
      bone->transform().setLocalScale(v.value);
      break;
  }
}

// Collects the playing clips in layer order, writes their tracks, then returns bones that no clip
// posed this time to rest. Later writes win, which is how higher layers override lower ones.
void Animation::ApplyPose(float dt) {
  if (!gameObject()) return;
  // Layers in ascending order; a higher layer overrides what a lower one set.
  // Clips that ended in this step still pose their last frame, so a one-shot clip is seen
  // at its end.
  std::vector<size_t>& playing = playing_;
  playing.clear();
  for (size_t i = 0; i < states_.size(); ++i)
    if (!tracks_[i].empty() &&
        (states_[i].enabled || std::find(endedNow_.begin(), endedNow_.end(), i) != endedNow_.end()))
      playing.push_back(i);
  // Cleared even when nothing is posed below, so an ended clip poses its last frame once and then
  // gives the bones up.
  endedNow_.clear();
  if (playing.empty()) return;  // nothing plays: the last pose holds
  // A stable insertion sort: std::stable_sort takes a buffer from the heap on every call.
  for (size_t a = 1; a < playing.size(); ++a)
    for (size_t b = a; b > 0 && states_[playing[b - 1]].layer > states_[playing[b]].layer; --b)
      std::swap(playing[b - 1], playing[b]);
  if (restOf_.of.size() < tracks_.size()) restOf_.of.resize(tracks_.size());
  if (memoOf_.size() < tracks_.size()) memoOf_.resize(tracks_.size());
  // Objects made, moved in or out, renamed or destroyed below this one since the last pose:
  // look again.
  if (uint64_t v = gameObject()->subtreeVersion();
      v != bonesVersion_ || bonesOwner_ != gameObject()) {
    bonesVersion_ = v;
    // The version alone is not enough: a copied component brings along bone pointers found under
    // the original's object, and its own object could have the same version number.
    bonesOwner_ = gameObject();
    boneOf_.clear();
  }
  // The first step is 1, so a rest entry whose `posed` is still 0 never looks as if this step had
  // written it.
  ++poses_;
  for (size_t i : playing) {
    const ClipState& s = states_[i];
    Fade* fade = nullptr;
    float w = 1.0f;
    if (auto f = fades_.find(s.layer); f != fades_.end() && f->second.active) {
      f->second.elapsed += dt;
      // With length 0.3 and 0.075 elapsed the new clip weighs 0.25. Once the full length is
      // reached the fade is dropped and the clip poses alone.
      if (f->second.elapsed >= f->second.length) {
        f->second.active = false;
      } else if (f->second.state == i) {
        fade = &f->second;
        w = f->second.elapsed / f->second.length;
      }
    }
    bool loop = s.wrapMode == WrapMode::Loop;
    std::vector<RestEntry*>& rests = restOf_.of[i];
    if (rests.size() < tracks_[i].size()) rests.resize(tracks_[i].size(), nullptr);
    std::vector<TrackMemo>& memos = memoOf_[i];
    if (memos.size() < tracks_[i].size()) memos.resize(tracks_[i].size());
    for (size_t k = 0; k < tracks_[i].size(); ++k) {
      const ClipTrack& t = tracks_[i][k];
      GameObject* bone = BoneOf(i, k);
      if (!bone || bone == gameObject()) continue;  // the animated object itself is never posed
      // Refers to the cached slot, so assigning it fills the cache. Pointers into rest_ stay good
      // because std::map does not move its entries when others are added.
      RestEntry*& rest = rests[k];
      if (!rest) {
        // Keyed by path and property, so clips that animate the same bone share one rest pose. It
        // has to be read before the first Write below, or the animated pose would be taken for the
        // rest.
        BoneKey key{t.path, t.property};
        auto found = rest_.find(key);
        if (found == rest_.end())
          found = rest_.emplace(std::move(key), RestEntry{Read(bone, t.property), false}).first;
        rest = &found->second;
      }
      rest->moved = true;
      TrackMemo& memo = memos[k];
      Vec3 v = SampleTrack(t, s.time, loop, s.length, &memo.cursor);
      BonePose pose;
      if (t.property == TrackProperty::LocalEulerAngles) {
        // The same bits give the same rotation (a compare of values would take -0 for 0).
        if (std::memcmp(&v, &memo.angles, sizeof v) != 0) {
          // `angles` starts as NaN, so a first finite sample is converted and not mistaken for a
          // match.
          memo.angles = v;
          memo.rotation = QuatFromEuler(v);
        }
        pose.rotation = memo.rotation;
      } else
        pose.value = v;
      // The size is checked because the clip may have gained tracks since the fade recorded its
      // poses.
      if (fade && k < fade->from.size() && fade->has[k]) {
        pose.value = glm::mix(fade->from[k].value, pose.value, w);
        pose.rotation = Slerp(fade->from[k].rotation, pose.rotation, w);
      }
      Write(bone, t.property, pose);
      rest->posed = poses_;
    }
  }
  // Bones that a clip moved before and no playing clip poses now go back to rest.
  for (auto& [key, entry] : rest_) {
    // If one clip moved an arm and a leg and the next poses only the arm, the leg goes back once.
    // Clearing `moved` then leaves it free for other code to move.
    if (!entry.moved || entry.posed == poses_) continue;
    if (GameObject* bone = FindBone(key.first)) Write(bone, key.second, entry.rest);
    entry.moved = false;
  }
}

void RegisterAnimTypes() { Animation::StaticType(); }

}  // namespace tz
