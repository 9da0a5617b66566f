// Clip player: named clips with a length, per-clip speed, play position and wrap mode.
// Playing a clip stops the other clips of its layer. Time advances with the frame time
// (scaled), in Update, and the keyframed tracks of the playing clips then pose the bones
// (named descendants) they name.
#pragma once
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Reflection.h"

namespace tz {

enum class WrapMode { Once = 0, Loop = 1, ClampForever = 2 };

// What a track animates on its bone.
enum class TrackProperty { LocalPosition = 0, LocalEulerAngles = 1, LocalScale = 2 };

struct TrackKey {
  float time = 0.0f;  // seconds of clip time
  Vec3 value{0.0f};
};

// One keyframed curve: a property of one bone. `path` names a descendant of the animated
// object: its first name is searched depth first below the object, further names ("Hips/
// Spine") are children of that. Keys are kept sorted by time.
struct ClipTrack {
  std::string path;
  TrackProperty property = TrackProperty::LocalEulerAngles;
  bool smooth = false;  // Catmull-Rom through the keys; otherwise straight lines
  std::vector<TrackKey> keys;
};

// The track's value at clip time `time`. Before the first key and after the last the end
// keys hold, except that a looping clip of `length` > 0 interpolates across the seam from the
// last key to the first (one period later). No keys: zero.
// `cursor`, when given, is the key the last sample of this track started from: the search
// starts there (a clip plays forwards, so it is nearly always that key or the next) and it
// is left at this sample's key. The value is the same with or without it.
Vec3 SampleTrack(const ClipTrack& track, float time, bool loop, float length,
                 size_t* cursor = nullptr);

// Reads a track from its authored form {"path", "property", "interp", "keys": [[t, x, y, z],
// ...]}; false (with `error` set) when it is not one.
bool ParseClipTrack(const Json& j, ClipTrack& out, std::string* error);

struct ClipState {
  std::string name;
  float length = 1.0f;  // seconds at speed 1
  float speed = 1.0f;
  float time = 0.0f;  // play position in seconds
  WrapMode wrapMode = WrapMode::Once;
  int layer = 0;
  bool enabled = false;  // playing
  float weight = 0.0f;
  float normalizedTime() const { return length > 0 ? time / length : 0.0f; }
};

class Animation : public Component {
  TZ_COMPONENT(Animation)
 public:
  // Authored as [{"name": "run", "length": 0.66, "wrap": "loop", "layer": 0,
  // "tracks": [...]}, ...].
  Json clips = Json::array();
  // More tracks by clip name, {"run": [track, ...], ...}, added to the clips of `clips`
  // (a clip set kept in a file of its own and shared by several objects).
  Json clipTracks = Json::object();
  std::string playAutomatically;  // clip started when the component starts
  // Seconds over which a newly started clip blends from the pose the bones had (0: at once).
  float blendTime = 0.0f;

  void Awake() override;
  void Start() override;
  void Update() override;

  void AddClip(std::string name, float length, WrapMode wrap = WrapMode::Once, int layer = 0);
  ClipState* State(std::string_view name);
  bool HasClip(std::string_view name) const;
  // Starts the clip from its beginning and stops the others of its layer. False if unknown.
  bool Play(std::string_view name);
  // Play with the bones blending from their current pose over `fadeLength` seconds.
  bool CrossFade(std::string_view name, float fadeLength = 0.3f);
  void Stop();
  void Stop(std::string_view name);
  bool IsPlaying(std::string_view name) const;
  bool isPlaying() const;
  // The clip most recently started that is still playing, or empty.
  std::string current(int layer = 0) const;
  const std::vector<ClipState>& states() const { return states_; }
  // Advances clips by dt seconds (Update calls it with the frame time).
  void Advance(float dt);
  // Poses the bones from the playing clips (Update calls it after Advance). While clips play,
  // bones that an earlier clip moved and no playing clip animates go back to the pose they
  // had before any clip moved them; with no clip playing, the last pose holds.
  void ApplyPose(float dt);
  const std::vector<ClipTrack>* Tracks(std::string_view clip) const;

 private:
  struct BonePose {
    Vec3 value{0.0f};  // position or scale
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  };
  using BoneKey = std::pair<std::string, TrackProperty>;
  struct RestEntry {
    BonePose rest;  // the pose before any clip moved it
    bool moved = false;
    uint64_t posed = 0;  // the pose step that last wrote it (poses_)
  };
  // A track's bone as found by name, kept while the animated object's subtree stays the same.
  struct BoneRef {
    GameObject* bone = nullptr;
    bool found = false;  // looked up (bone may be null: no such object)
  };

  void LoadAuthoredClips();
  void LoadTracks(size_t index, const Json& list, const std::string& clip);
  bool StartClip(std::string_view name, float fade);
  GameObject* FindBone(const std::string& path) const;
  // The bone of track `k` of state `i`, looked up once per version of the object's subtree.
  GameObject* BoneOf(size_t i, size_t k);
  static BonePose Read(GameObject* bone, TrackProperty p);
  static void Write(GameObject* bone, TrackProperty p, const BonePose& v);
  ClipState* Find(std::string_view name);
  const ClipState* Find(std::string_view name) const;
  std::vector<ClipState> states_;
  std::vector<uint64_t> startOrder_;            // per state: when Play last started it
  std::vector<std::vector<ClipTrack>> tracks_;  // per state
  std::vector<bool> tracksLoaded_;              // per state
  bool warnedTracks_ = false;
  std::vector<size_t> endedNow_;  // once clips that ended in the last Advance
  std::map<BoneKey, RestEntry> rest_;
  // A blend in progress: the pose each bone had when the clip of a layer was started, by the
  // index of the started clip's track. Kept per layer and reused, so starting a clip (which
  // the hero does on every landing) takes no memory once each layer has blended once.
  struct Fade {
    bool active = false;
    size_t state = 0;
    float length = 0.0f, elapsed = 0.0f;
    std::vector<BonePose> from;
    std::vector<bool> has;
  };
  std::map<int, Fade> fades_;  // by layer
  // The pose step's working lists, kept between frames for their capacity.
  std::vector<size_t> playing_;
  uint64_t poses_ = 0;  // pose steps that wrote bones
  // Per state and track: the track's rest entry once it has posed its bone. The entries are
  // this component's own (rest_): a copy (a cloned object) starts with none and finds them
  // again in its own copy of rest_, never in the original's, which may be gone by then.
  struct RestLinks {
    std::vector<std::vector<RestEntry*>> of;
    RestLinks() = default;
    RestLinks(const RestLinks&) {}
    RestLinks& operator=(const RestLinks&) {
      of.clear();
      return *this;
    }
  };
  RestLinks restOf_;
  // Per state and track: the key cursor of its sampling, and the last angles turned into a
  // rotation (a track that holds still is not turned again).
  struct TrackMemo {
    size_t cursor = 0;
    Vec3 angles{std::numeric_limits<float>::quiet_NaN()};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  };
  std::vector<std::vector<TrackMemo>> memoOf_;
  std::vector<std::vector<BoneRef>> boneOf_;  // per state and track
  uint64_t bonesVersion_ = 0;
  const GameObject* bonesOwner_ = nullptr;  // the object boneOf_ was found from (a copy is not)
  uint64_t plays_ = 0;
  bool loaded_ = false;
};

void RegisterAnimTypes();

}  // namespace tz
