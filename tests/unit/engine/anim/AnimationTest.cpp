#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"

namespace tz {
namespace {

// An object with an Animation authored the way content files author it.
Animation* MakeAnimated(World& w, const Json& clips, std::string autoPlay = {}) {
  SceneLoader loader("");
  Json entry = {{"name", "Hero"},
               {"components",
                Json::array({{{"type", "Animation"},
                              {"clips", clips},
                              {"playAutomatically", autoPlay}}})}};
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
      {"jump", 0.3f, true, 0.3f},  {"jump", 0.7f, false, 0.5f},  // once ends, clamped
      {"run", 0.7f, true, 0.2f},   {"run", 1.1f, true, 0.1f},    // loop wraps
      {"lie", 0.7f, true, 0.5f},   {"lie", 3.0f, true, 0.5f},    // clamp stays at the end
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

}  // namespace
}  // namespace tz
