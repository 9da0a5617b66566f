#include <gtest/gtest.h>

#include <cstring>

#include "engine/anim/Animation.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"
#include "support/AllocationCounter.h"

namespace tz {
namespace {

// An object with an Animation authored the way content files author it.
Animation* MakeAnimated(World& w, const Json& clips, std::string autoPlay = {}) {
  SceneLoader loader("");
  Json entry = {
      {"name", "Hero"},
      {"components",
       Json::array({{{"type", "Animation"}, {"clips", clips}, {"playAutomatically", autoPlay}}})}};
  GameObject* g = loader.Instantiate(w, entry, nullptr);
  EXPECT_NE(g, nullptr) << loader.ErrorText();
  return g ? g->GetComponent<Animation>() : nullptr;
}

const Json kClips = Json::parse(R"([
  {"name": "run",   "length": 0.5, "wrap": "loop",  "layer": 0},
  {"name": "jump",  "length": 0.5, "wrap": "once",  "layer": 0},
  {"name": "lie",   "length": 0.5, "wrap": "clamp", "layer": 0},
  {"name": "wave",  "length": 1.0, "wrap": "loop",  "layer": 1}
])");

void Advance(World& w, float seconds, float step = 0.1f) {
  for (float t = 0; t + 1e-4f < seconds; t += step) w.Step(step);
}

TEST(Animation, PlayStopsTheOtherClipsOfItsLayerOnly) {
  World w;
  Animation* a = MakeAnimated(w, kClips);
  ASSERT_NE(a, nullptr);
  w.Step(0.1f);
  ASSERT_TRUE(a->Play("run"));
  ASSERT_TRUE(a->Play("wave"));
  Advance(w, 0.2f);
  ASSERT_TRUE(a->Play("jump"));

  EXPECT_FALSE(a->IsPlaying("run"));
  EXPECT_FLOAT_EQ(a->State("run")->time, 0.0f);
  EXPECT_FLOAT_EQ(a->State("run")->weight, 0.0f);
  EXPECT_TRUE(a->IsPlaying("jump"));
  EXPECT_FLOAT_EQ(a->State("jump")->time, 0.0f);
  EXPECT_FLOAT_EQ(a->State("jump")->weight, 1.0f);
  EXPECT_TRUE(a->IsPlaying("wave"));  // layer 1 is left alone
  EXPECT_NEAR(a->State("wave")->time, 0.2f, 1e-4f);
  EXPECT_EQ(a->current(0), "jump");
  EXPECT_EQ(a->current(1), "wave");

  // Playing again restarts from the beginning.
  Advance(w, 0.2f);
  ASSERT_TRUE(a->Play("wave"));
  EXPECT_FLOAT_EQ(a->State("wave")->time, 0.0f);

  a->Stop();
  EXPECT_FALSE(a->isPlaying());
  EXPECT_EQ(a->current(0), "");
}

TEST(Animation, WrapModesAtTheEndOfTheClip) {
  struct Case {
    const char* clip;
    float after;
    bool playing;
    float time;
  };
  const Case cases[] = {
      {"jump", 0.3f, true, 0.3f}, {"jump", 0.7f, false, 0.5f},  // once ends, clamped
      {"run", 0.7f, true, 0.2f},  {"run", 1.1f, true, 0.1f},    // loop wraps
      {"lie", 0.7f, true, 0.5f},  {"lie", 3.0f, true, 0.5f},    // clamp stays at the end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.clip) + " after " + std::to_string(c.after));
    World w;
    Animation* a = MakeAnimated(w, kClips);
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(a->Play(c.clip));
    Advance(w, c.after);
    EXPECT_EQ(a->IsPlaying(c.clip), c.playing);
    EXPECT_EQ(a->isPlaying(), c.playing);
    EXPECT_EQ(a->current(0), c.playing ? c.clip : "");
    EXPECT_NEAR(a->State(c.clip)->time, c.time, 1e-4f);
  }
}

TEST(Animation, SpeedAndTimeScaleDriveThePlayPosition) {
  World w;
  Animation* a = MakeAnimated(w, kClips);
  ASSERT_NE(a, nullptr);
  ASSERT_TRUE(a->Play("jump"));
  a->State("jump")->speed = 0.5f;  // the game sets speed after Play
  Advance(w, 0.4f);
  EXPECT_NEAR(a->State("jump")->time, 0.2f, 1e-4f);
  EXPECT_NEAR(a->State("jump")->normalizedTime(), 0.4f, 1e-4f);

  w.clock().timeScale = 0.0f;
  Advance(w, 2.0f);
  EXPECT_NEAR(a->State("jump")->time, 0.2f, 1e-4f);
  EXPECT_TRUE(a->IsPlaying("jump"));

  // Double game speed: the 0.3 s of clip left take 0.6 s of game time, 0.3 s of real time.
  w.clock().timeScale = 2.0f;
  Advance(w, 0.2f);
  EXPECT_TRUE(a->IsPlaying("jump"));
  Advance(w, 0.2f);
  EXPECT_FALSE(a->IsPlaying("jump"));
}

TEST(Animation, UnknownClipIsRefused) {
  World w;
  Animation* a = MakeAnimated(w, kClips);
  ASSERT_NE(a, nullptr);
  ASSERT_TRUE(a->Play("run"));
  EXPECT_FALSE(a->Play("fly"));
  EXPECT_FALSE(a->HasClip("fly"));
  EXPECT_EQ(a->State("fly"), nullptr);
  EXPECT_FALSE(a->IsPlaying("fly"));
  EXPECT_TRUE(a->IsPlaying("run"));  // a refused Play leaves the layer as it was
}

TEST(Animation, PlayBeforeAwakeReadsTheAuthoredClips) {
  World w;
  GameObject* g = w.CreateObject("Hidden");
  g->SetActive(false);  // no Awake while switched off
  auto* a = g->AddComponent<Animation>();
  a->clips = kClips;
  EXPECT_TRUE(a->HasClip("wave"));
  ASSERT_TRUE(a->Play("wave"));
  g->SetActive(true);  // Awake now must not reset the clip that is playing
  EXPECT_TRUE(a->IsPlaying("wave"));
  Advance(w, 0.3f);
  EXPECT_NEAR(a->State("wave")->time, 0.3f, 1e-4f);
  EXPECT_TRUE(a->HasClip("jump"));
}

TEST(Animation, PlaysAutomaticallyOnStartAndHoldsWhileSwitchedOff) {
  World w;
  Animation* a = MakeAnimated(w, kClips, "run");
  ASSERT_NE(a, nullptr);
  EXPECT_FALSE(a->IsPlaying("run"));  // not started yet
  w.Step(0.1f);
  EXPECT_TRUE(a->IsPlaying("run"));
  EXPECT_EQ(a->type()->FindField("playAutomatically")->get(*a), "run");
  EXPECT_EQ(a->type()->FindField("clips")->get(*a).size(), 4u);

  float t = a->State("run")->time;
  a->gameObject()->SetActive(false);
  Advance(w, 0.2f);
  EXPECT_FLOAT_EQ(a->State("run")->time, t);
}

TEST(Animation, BadClipEntriesAreSkipped) {
  World w;
  Json clips = Json::parse(R"([
    {"length": 1},
    {"name": "ok", "length": 0.4, "wrap": "sideways", "layer": 0},
    {"name": "neg", "length": -3, "wrap": "loop"},
    7
  ])");
  Animation* a = MakeAnimated(w, clips);
  ASSERT_NE(a, nullptr);
  ASSERT_TRUE(a->HasClip("ok"));
  EXPECT_EQ(a->State("ok")->wrapMode, WrapMode::Once);  // unknown wrap falls back to once
  ASSERT_TRUE(a->Play("neg"));
  Advance(w, 0.3f);
  EXPECT_FLOAT_EQ(a->State("neg")->time, 0.0f);  // an empty loop stays at 0, never NaN
  EXPECT_EQ(a->states().size(), 2u);
}

ClipTrack MakeTrack(std::vector<TrackKey> keys, bool smooth = false) {
  ClipTrack t;
  t.path = "Bone";
  t.property = TrackProperty::LocalPosition;
  t.smooth = smooth;
  t.keys = std::move(keys);
  return t;
}

TEST(ClipTrack, SamplesKeysWithEachWrapMode) {
  // Keys at 0.2 (x=1), 0.6 (x=3), 1.0 (x=5) of a 1.2 s clip.
  ClipTrack tr = MakeTrack({{0.2f, Vec3(1, 0, 0)}, {0.6f, Vec3(3, 0, 0)}, {1.0f, Vec3(5, 0, 0)}});
  struct Case {
    float time;
    bool loop;
    float x;
  };
  const Case cases[] = {
      {0.2f, false, 1.0f},
      {0.4f, false, 2.0f},
      {0.8f, false, 4.0f},  // on and between keys
      {0.0f, false, 1.0f},
      {1.2f, false, 5.0f},
      {9.0f, false, 5.0f},  // ends hold
      // Looping: from the last key (1.0) back to the first one period later (1.4), the
      // curve runs 5 -> 1 over 0.4 s; before the first key it is on that same stretch.
      {1.1f, true, 4.0f},
      {0.0f, true, 3.0f},
      {0.1f, true, 2.0f},
      {1.6f, true, 2.0f},
      {-0.8f, true, 2.0f},  // whole periods away
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("t=" + std::to_string(c.time) + (c.loop ? " loop" : " once"));
    EXPECT_NEAR(SampleTrack(tr, c.time, c.loop, 1.2f).x, c.x, 1e-4f);
  }
  // A looped cycle whose last key repeats the first at the clip's end has no jump at the seam.
  ClipTrack cycle =
      MakeTrack({{0.0f, Vec3(0, 0, 0)}, {0.5f, Vec3(0, 2, 0)}, {1.0f, Vec3(0, 0, 0)}});
  EXPECT_NEAR(SampleTrack(cycle, 0.999f, true, 1.0f).y, SampleTrack(cycle, 0.0f, true, 1.0f).y,
              0.01f);
  EXPECT_NEAR(SampleTrack(cycle, 1.25f, true, 1.0f).y, 1.0f, 1e-4f);
  // One key is a constant, no key is zero.
  EXPECT_EQ(SampleTrack(MakeTrack({{0.3f, Vec3(1, 2, 3)}}), 5.0f, true, 1.0f), Vec3(1, 2, 3));
  EXPECT_EQ(SampleTrack(MakeTrack({}), 0.5f, false, 1.0f), Vec3(0.0f));
}

TEST(ClipTrack, AKeyCursorGivesTheSameBitsWhicheverWayTheTimeMoves) {
  // Two keys at the same time (a step), a last key that repeats the first a period later.
  const std::vector<TrackKey> keys = {{0.1f, Vec3(1, 0, 2)},
                                      {0.3f, Vec3(4, 1, 0)},
                                      {0.3f, Vec3(-2, 3, 1)},
                                      {0.7f, Vec3(0, 5, 5)},
                                      {1.1f, Vec3(1, 0, 2)}};
  // Forwards in small steps, backwards, big jumps, exactly on keys, whole periods away.
  std::vector<float> times;
  for (float t = -0.5f; t < 2.5f; t += 0.0137f) times.push_back(t);
  for (float t = 2.5f; t > -0.5f; t -= 0.0519f) times.push_back(t);
  for (float t : {0.1f, 0.3f, 0.7f, 1.1f, 0.3f, 5.0f, -3.3f, 0.29999f, 0.0f, 1.1f})
    times.push_back(t);
  for (bool smooth : {false, true})
    for (bool loop : {false, true}) {
      ClipTrack tr = MakeTrack(keys, smooth);
      size_t cursor = 0;
      for (float t : times) {
        SCOPED_TRACE("t=" + std::to_string(t) + (loop ? " loop" : " once") +
                     (smooth ? " smooth" : " linear"));
        Vec3 plain = SampleTrack(tr, t, loop, 1.0f);
        Vec3 fast = SampleTrack(tr, t, loop, 1.0f, &cursor);
        EXPECT_EQ(std::memcmp(&plain, &fast, sizeof plain), 0);
        EXPECT_LT(cursor, tr.keys.size());
      }
    }
}

TEST(ClipTrack, SmoothCurvesPassThroughTheKeysWithoutOvershootAtFlatEnds) {
  ClipTrack tr =
      MakeTrack({{0.0f, Vec3(0, 0, 0)}, {0.5f, Vec3(0, 10, 0)}, {1.0f, Vec3(0, 0, 0)}}, true);
  EXPECT_NEAR(SampleTrack(tr, 0.5f, false, 1.0f).y, 10.0f, 1e-4f);
  EXPECT_NEAR(SampleTrack(tr, 0.0f, false, 1.0f).y, 0.0f, 1e-4f);
  // The top key has neighbours at equal height: the curve is flat there, so just beside it
  // it stays near 10 (a straight line would already be at 9.6).
  EXPECT_GT(SampleTrack(tr, 0.48f, false, 1.0f).y, 9.9f);
  // A clip that does not loop eases out of its first key: slower than the straight line.
  EXPECT_LT(SampleTrack(tr, 0.05f, false, 1.0f).y, 1.0f);
  for (float t = 0.0f; t <= 1.0f; t += 0.05f) {
    float y = SampleTrack(tr, t, false, 1.0f).y;
    EXPECT_GE(y, -1e-4f);
    EXPECT_LE(y, 10.0f + 1e-4f);
  }
  // Rising keys: values stay ordered between the keys.
  ClipTrack up =
      MakeTrack({{0.0f, Vec3(0)}, {0.3f, Vec3(1)}, {0.6f, Vec3(2)}, {0.9f, Vec3(3)}}, true);
  float prev = -1.0f;
  for (float t = 0.0f; t <= 0.9f; t += 0.03f) {
    float v = SampleTrack(up, t, false, 0.9f).x;
    EXPECT_GE(v, prev);
    prev = v;
  }
}

TEST(ClipTrack, ParsesTheAuthoredFormAndRefusesBrokenTracks) {
  ClipTrack t;
  std::string err;
  ASSERT_TRUE(ParseClipTrack(Json::parse(R"({"path": "Hips/Spine", "property": "localEulerAngles",
      "interp": "smooth", "keys": [[0.5, 10, 0, 0], [0, 0, 0, 0]]})"),
                             t, &err))
      << err;
  EXPECT_EQ(t.path, "Hips/Spine");
  EXPECT_EQ(t.property, TrackProperty::LocalEulerAngles);
  EXPECT_TRUE(t.smooth);
  ASSERT_EQ(t.keys.size(), 2u);
  EXPECT_FLOAT_EQ(t.keys[0].time, 0.0f);  // sorted by time
  EXPECT_EQ(t.keys[1].value, Vec3(10, 0, 0));

  const char* bad[] = {
      R"([1, 2])",
      R"({"property": "localPosition", "keys": [[0, 0, 0, 0]]})",
      R"({"path": "", "property": "localPosition", "keys": [[0, 0, 0, 0]]})",
      R"({"path": "A//B", "property": "localPosition", "keys": [[0, 0, 0, 0]]})",
      R"({"path": "A", "property": "colour", "keys": [[0, 0, 0, 0]]})",
      R"({"path": "A", "property": "localScale", "interp": "wobbly", "keys": [[0, 1, 1, 1]]})",
      R"({"path": "A", "property": "localScale", "keys": []})",
      R"({"path": "A", "property": "localScale", "keys": [[0, 1, 1]]})",
      R"({"path": "A", "property": "localScale", "keys": [[0, 1, "x", 1]]})",
      R"({"path": "A", "property": "localScale", "keys": [[-0.1, 1, 1, 1]]})",
  };
  for (const char* b : bad) {
    SCOPED_TRACE(b);
    err.clear();
    EXPECT_FALSE(ParseClipTrack(Json::parse(b), t, &err));
    EXPECT_FALSE(err.empty());
  }
}

// A small figure: Figure (animated) / Model / Hips / Arm, built from an entry as content
// files build it, with its clips' tracks authored in the clip entries and in a clip set.
GameObject* MakeFigure(World& w, float blendTime = 0.0f) {
  SceneLoader loader("");
  Json entry = Json::parse(R"({"name": "Figure", "components": [{"type": "Animation",
    "clips": [
      {"name": "wave", "length": 1.0, "wrap": "loop", "tracks": [
        {"path": "Arm", "property": "localEulerAngles", "keys": [[0, 0, 0, 0], [0.5, 0, 0, 90], [1.0, 0, 0, 0]]}]},
      {"name": "duck", "length": 0.5, "wrap": "once"},
      {"name": "idle", "length": 1.0, "wrap": "loop"}
    ],
    "clipTracks": {
      "duck": [{"path": "Model/Hips", "property": "localPosition", "keys": [[0, 0, 1, 0], [0.5, 0, 0.4, 0]]},
               {"path": "Arm", "property": "localScale", "keys": [[0, 1, 1, 1], [0.5, 2, 2, 2]]}],
      "idle": [{"path": "Hips", "property": "localEulerAngles", "keys": [[0, 0, 30, 0]]}]
    }}],
    "children": [{"name": "Model", "children": [
      {"name": "Hips", "position": [0, 1, 0], "children": [{"name": "Arm", "position": [0.3, 0.5, 0]}]}]}]
  })");
  entry["components"][0]["blendTime"] = blendTime;
  GameObject* g = loader.Instantiate(w, entry, nullptr);
  EXPECT_NE(g, nullptr) << loader.ErrorText();
  return g;
}

TEST(Animation, PlayingClipPosesTheNamedBones) {
  World w;
  GameObject* fig = MakeFigure(w);
  ASSERT_NE(fig, nullptr);
  auto* a = fig->GetComponent<Animation>();
  GameObject* hips = fig->FindChild("Hips");
  GameObject* arm = fig->FindChild("Arm");
  ASSERT_TRUE(hips && arm);
  ASSERT_NE(a->Tracks("duck"), nullptr);
  EXPECT_EQ(a->Tracks("duck")->size(), 2u);  // from the clip set

  w.Step(0.1f);
  ASSERT_TRUE(a->Play("wave"));
  Advance(w, 0.25f, 0.05f);
  EXPECT_NEAR(glm::degrees(glm::angle(arm->transform().localRotation())), 45.0f, 0.5f);
  Advance(w, 1.0f, 0.05f);  // looped once round: 1.25 s is a quarter period again
  EXPECT_NEAR(glm::degrees(glm::angle(arm->transform().localRotation())), 45.0f, 0.5f);
  EXPECT_EQ(arm->transform().localPosition(), Vec3(0.3f, 0.5f, 0.0f));  // not animated

  // A one-shot clip ends on its last key and the pose holds while nothing plays.
  ASSERT_TRUE(a->Play("duck"));
  Advance(w, 0.25f, 0.05f);
  EXPECT_NEAR(hips->transform().localPosition().y, 0.7f, 1e-3f);
  // The arm's rotation, moved by "wave" and not by "duck", is back at its rest pose.
  EXPECT_NEAR(glm::angle(arm->transform().localRotation()), 0.0f, 1e-3f);
  Advance(w, 0.5f, 0.05f);
  EXPECT_FALSE(a->IsPlaying("duck"));
  EXPECT_NEAR(hips->transform().localPosition().y, 0.4f, 1e-4f);
  EXPECT_NEAR(arm->transform().localScale().x, 2.0f, 1e-4f);
  Advance(w, 0.5f, 0.05f);
  EXPECT_NEAR(hips->transform().localPosition().y, 0.4f, 1e-4f);

  // The next clip puts back what it does not animate: the hips' height and the arm's scale.
  ASSERT_TRUE(a->Play("idle"));
  w.Step(0.05f);
  EXPECT_NEAR(hips->transform().localPosition().y, 1.0f, 1e-4f);
  EXPECT_NEAR(arm->transform().localScale().x, 1.0f, 1e-4f);
  EXPECT_NEAR(hips->transform().localEulerAngles().y, 30.0f, 1e-3f);

  // A paused clock holds the pose.
  ASSERT_TRUE(a->Play("wave"));
  Advance(w, 0.25f, 0.05f);
  Quat held = arm->transform().localRotation();
  w.clock().timeScale = 0.0f;
  Advance(w, 0.5f, 0.05f);
  EXPECT_NEAR(glm::angle(held * glm::inverse(arm->transform().localRotation())), 0.0f, 1e-4f);
}

TEST(Animation, BlendTimeEasesIntoTheNewClip) {
  World w;
  GameObject* fig = MakeFigure(w, 0.2f);
  ASSERT_NE(fig, nullptr);
  auto* a = fig->GetComponent<Animation>();
  GameObject* hips = fig->FindChild("Hips");
  w.Step(0.05f);
  ASSERT_TRUE(a->Play("idle"));
  Advance(w, 0.4f, 0.05f);  // blended in fully: 30 degrees
  EXPECT_NEAR(hips->transform().localEulerAngles().y, 30.0f, 1e-3f);
  ASSERT_TRUE(a->Play("duck"));  // rotation back to rest at once, height blends
  w.Step(0.1f);
  float y = hips->transform().localPosition().y;
  // Halfway through the blend: between the rest height 1.0 and duck's 0.88 at 0.1 s.
  EXPECT_NEAR(y, 0.5f * 1.0f + 0.5f * 0.88f, 1e-3f);
  Advance(w, 0.1f, 0.05f);
  EXPECT_NEAR(hips->transform().localPosition().y, 1.0f - 0.6f * 0.2f / 0.5f, 1e-3f);
  // CrossFade with a length of its own.
  ASSERT_TRUE(a->CrossFade("idle", 0.4f));
  w.Step(0.1f);
  EXPECT_NEAR(hips->transform().localEulerAngles().y, 7.5f, 0.5f);
}

TEST(Animation, TracksThatNameNoBoneOrTheObjectItselfAreSkipped) {
  World w;
  SceneLoader loader("");
  GameObject* g =
      loader.Instantiate(w, Json::parse(R"({"name": "Fig", "components": [{"type": "Animation",
    "clips": [{"name": "c", "length": 1, "wrap": "loop", "tracks": [
      {"path": "Nobody", "property": "localPosition", "keys": [[0, 5, 5, 5]]},
      {"path": "Fig", "property": "localPosition", "keys": [[0, 5, 5, 5]]},
      {"path": "Arm", "property": "localPosition", "keys": [[0, 1, 2, 3]]},
      {"path": "Arm", "property": "wrong", "keys": [[0, 1, 2, 3]]}]}]}],
    "children": [{"name": "Arm"}]})"),
                         nullptr);
  ASSERT_NE(g, nullptr);
  auto* a = g->GetComponent<Animation>();
  EXPECT_EQ(a->Tracks("c")->size(), 3u);  // the broken one is dropped when read
  g->transform().setLocalPosition(Vec3(0, 0, 7));
  ASSERT_TRUE(a->Play("c"));
  w.Step(0.1f);
  EXPECT_EQ(g->transform().localPosition(), Vec3(0, 0, 7));
  EXPECT_EQ(g->FindChild("Arm")->transform().localPosition(), Vec3(1, 2, 3));
}

// Bones are looked up once, and again after the tree under the figure changes: a model swapped
// for a new one with the same bone names, a bone added later, a bone renamed away.
TEST(Animation, BonesAreFoundAgainAfterTheTreeChanges) {
  World w;
  GameObject* fig = MakeFigure(w);
  ASSERT_NE(fig, nullptr);
  auto* a = fig->GetComponent<Animation>();
  w.Step(0.05f);
  ASSERT_TRUE(a->Play("idle"));
  w.Step(0.05f);
  EXPECT_NEAR(fig->FindChild("Hips")->transform().localEulerAngles().y, 30.0f, 1e-3f);
  // A new model in place of the old one.
  w.DestroyImmediate(fig->FindChild("Model"));
  GameObject* model = w.CreateObject("Model", fig);
  GameObject* hips = w.CreateObject("Hips", model);
  w.Step(0.05f);
  EXPECT_NEAR(hips->transform().localEulerAngles().y, 30.0f, 1e-3f);
  // Renamed away: no longer posed; a new bone of that name is.
  hips->setName("Pelvis");
  hips->transform().setLocalEulerAngles(Vec3(0.0f));
  GameObject* later = w.CreateObject("Hips", model);
  w.Step(0.05f);
  EXPECT_NEAR(hips->transform().localEulerAngles().y, 0.0f, 1e-3f);
  EXPECT_NEAR(later->transform().localEulerAngles().y, 30.0f, 1e-3f);
}

// A copy of a figure that has posed its bones, made while it plays, poses its own bones from
// its own rest poses, also once the original is destroyed (the copy never reads the original's
// memory: an ASan build, TZ_SANITIZE=1, would stop on it).
TEST(Animation, ACopyPosesItsOwnBonesAfterTheOriginalIsDestroyed) {
  World w;
  GameObject* fig = MakeFigure(w);
  ASSERT_NE(fig, nullptr);
  auto* a = fig->GetComponent<Animation>();
  w.Step(0.05f);
  ASSERT_TRUE(a->Play("wave"));
  Advance(w, 0.25f, 0.05f);  // the original has posed its arm and knows its rest pose
  GameObject* copy = w.Clone(fig);
  ASSERT_NE(copy, nullptr);
  w.DestroyImmediate(fig);
  auto* b = copy->GetComponent<Animation>();
  GameObject* arm = copy->FindChild("Arm");
  GameObject* hips = copy->FindChild("Hips");
  ASSERT_TRUE(b && arm && hips);
  ASSERT_TRUE(b->Play("wave"));
  Advance(w, 0.25f, 0.05f);
  EXPECT_NEAR(glm::degrees(glm::angle(arm->transform().localRotation())), 45.0f, 0.5f)
      << "the playing clip poses the copy's arm";
  // The next clip puts the arm's rotation back to the rest pose the copy holds.
  ASSERT_TRUE(b->Play("duck"));
  Advance(w, 0.25f, 0.05f);
  EXPECT_NEAR(hips->transform().localPosition().y, 0.7f, 1e-3f);
  EXPECT_NEAR(glm::angle(arm->transform().localRotation()), 0.0f, 1e-3f);
}

TEST(Animation, PosingAndSwitchingClipsAllocateNothingOnceWarm) {
  World w;
  GameObject* fig = MakeFigure(w, 0.2f);
  ASSERT_NE(fig, nullptr);
  auto* a = fig->GetComponent<Animation>();
  w.Step(0.05f);
  // One round through every clip and blend first, then the same again is counted.
  auto frames = [&] {
    for (int i = 0; i < 12; ++i) {
      a->Advance(0.05f);
      a->ApplyPose(0.05f);
    }
  };
  auto round = [&] {
    for (const char* c : {"wave", "duck", "idle", "wave"}) {
      a->Play(c);
      frames();
    }
    a->CrossFade("duck", 0.1f);
    frames();
  };
  round();
  EXPECT_EQ(test::CountAllocations(round), 0);
}

}  // namespace
}  // namespace tz
