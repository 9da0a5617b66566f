// The sound pool and clips as the game gets them: the resource list prefab hands the pool
// and every registry clip over, and the registry's pool rules reach the silent backend with
// the right clip, pitch and level; a headless run of a scene plays the hero's swipe sounds.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/audio/Audio.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"
#include "engine/ui/IconArt.h"
#include "game/GameTypes.h"
#include "game/core/ListResourcesGame.h"
#include "game/core/Modules.h"
#include "support/HeadlessRun.h"

namespace tz {
namespace {

class SoundResources : public ::testing::Test {
 protected:
  void SetUp() override {
    game::RegisterGameTypes();
    Modules::ResetStatics();
    Modules::world = &w;
    RegisterIconSprites(w);
    SceneLoader loader(TZ_TEST_CONTENT_DIR);
    auto table = loader.ReadJson("audio/clips.json");
    ASSERT_TRUE(table.has_value());
    ASSERT_TRUE(AudioSystem::Of(w).LoadClips(w, *table, TZ_TEST_SOUND_DIR));
    Json entry = Json::parse(R"({"name": "Sounds", "prefab": "sounds"})");
    resources = loader.Instantiate(w, entry, nullptr);
    ASSERT_NE(resources, nullptr) << loader.ErrorText();
    silent = dynamic_cast<NullAudioBackend*>(&AudioSystem::Of(w).backend());
    ASSERT_NE(silent, nullptr);
    Advance(1.0f);  // the run is under way
  }
  void TearDown() override { Modules::ResetStatics(); }
  void Advance(float seconds) {
    for (float t = 0; t + 1e-4f < seconds; t += 0.05f) w.Step(0.05f);
  }
  size_t Plays() const { return silent->played().size(); }
  const NullAudioBackend::Played& Last() const { return silent->played().back(); }
  AudioClip* Clip(const char* name) { return w.assets().Find<AudioClip>(name); }

  World w;
  GameObject* resources = nullptr;
  NullAudioBackend* silent = nullptr;
};

TEST_F(SoundResources, ThePrefabHandsThePoolAndEveryClipToTheRegistry) {
  ASSERT_EQ(Modules::audioSource.size(), 8u);
  for (AudioSource* s : Modules::audioSource) {
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->gameObject()->parent(), resources);
  }
  int clips = 0;
#define TZ_CHECK_CLIP(n)                                                                    \
  ++clips;                                                                                  \
  ASSERT_NE(Modules::n, nullptr) << #n;                                                     \
  EXPECT_TRUE(std::filesystem::exists(Modules::n->file)) << #n << ": " << Modules::n->file; \
  EXPECT_GT(Modules::n->length, 0.0f) << #n;
  TZ_RESOURCE_CLIPS(TZ_CHECK_CLIP)
#undef TZ_CHECK_CLIP
  EXPECT_EQ(clips, 24);
  EXPECT_TRUE(Modules::audioBackgrond->loop);
  EXPECT_TRUE(Modules::audioRoadBonus->loop);
  EXPECT_FALSE(Modules::audioButton->loop);

  // A pool member without a source is left out rather than kept as a hole.
  auto* list = resources->GetComponent<ListResourcesGame>();
  list->audioSource.push_back(w.CreateObject("NotASpeaker"));
  list->CopyToModules();
  EXPECT_EQ(Modules::audioSource.size(), 8u);
}

TEST_F(SoundResources, TheIconsReachTheRegistryInPanelKindOrder) {
  auto names = [](const std::vector<Sprite*>& list) {
    std::vector<std::string> n;
    for (Sprite* s : list) n.push_back(s ? s->name : "(none)");
    return n;
  };
  EXPECT_EQ(names(Modules::listIconItem),
            (std::vector<std::string>{"IconHoverboard", "IconSneaker", "IconMagnet", "IconJetpack",
                                      "IconMultiplier", "IconHoverbike"}));
  EXPECT_EQ(Modules::listIconBonus.size(), 5u);
  ASSERT_NE(Modules::iconHeadStart, nullptr);
  ASSERT_NE(Modules::iconScoreBooster, nullptr);
  ASSERT_NE(Modules::iconAvatarNull, nullptr);

  // A name the asset table does not know keeps its place as an empty entry, so the other
  // kinds keep their icons.
  SceneLoader loader(TZ_TEST_CONTENT_DIR);
  Json entry = Json::parse(R"({"name": "Other", "components": [{"type": "ListResourcesGame",
      "listIconItem": ["IconHoverboard", "NoSuchIcon", "IconMagnet"]}]})");
  ASSERT_NE(loader.Instantiate(w, entry, nullptr), nullptr) << loader.ErrorText();
  EXPECT_EQ(names(Modules::listIconItem),
            (std::vector<std::string>{"IconHoverboard", "(none)", "IconMagnet"}));
}

TEST_F(SoundResources, CoinSeriesReachesTheBackendRisingAndThrottled) {
  AudioClip* coin = Clip("EatCoin");
  ASSERT_NE(coin, nullptr);
  // (seconds since the previous coin, pitch heard; 0: dropped)
  struct Step {
    float gap, pitch;
  };
  const Step steps[] = {{0.0f, 0.75f}, {0.05f, 0.0f}, {0.2f, 0.79f}, {0.2f, 0.83f}, {0.2f, 0.87f},
                        {0.2f, 0.91f}, {0.2f, 0.95f}, {0.2f, 0.95f}, {0.6f, 0.75f}, {0.15f, 0.79f}};
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << "gap " << s.gap << " pitch " << s.pitch);
    Advance(s.gap);
    size_t before = Plays();
    Modules::PlayAudioClipFree(coin, true);
    if (s.pitch == 0.0f) {
      EXPECT_EQ(Plays(), before);
      continue;
    }
    ASSERT_EQ(Plays(), before + 1);
    EXPECT_EQ(Last().clip, "EatCoin");
    EXPECT_NEAR(Last().pitch, s.pitch, 1e-5f);
    EXPECT_FLOAT_EQ(Last().volume, coin->volume);
  }
}

TEST_F(SoundResources, AFullPoolGivesUpItsFirstSoundAndMutedEffectsPlayNothing) {
  AudioClip* horn = Clip("TrainHorn");
  AudioClip* crash = Clip("ColliderDie");
  for (size_t i = 0; i < Modules::audioSource.size(); ++i) Modules::PlayAudioClipFree(horn, false);
  ASSERT_EQ(Plays(), 8u);
  const int firstVoice = silent->played()[0].voice;
  const int secondVoice = silent->played()[1].voice;
  EXPECT_TRUE(silent->IsPlaying(firstVoice));
  Modules::PlayAudioClipFree(crash, false);
  EXPECT_EQ(Last().clip, "ColliderDie");
  EXPECT_FLOAT_EQ(Last().pitch, 1.0f);
  EXPECT_FALSE(silent->IsPlaying(firstVoice));  // the first source was taken over
  EXPECT_TRUE(silent->IsPlaying(secondVoice));
  EXPECT_EQ(Modules::audioSource[0]->clip, crash);

  Modules::volumeAction = 0;
  size_t before = Plays();
  Modules::PlayAudioClipFree(crash, false);
  Modules::PlayAudioClipFree(Clip("EatCoin"), true);
  EXPECT_EQ(Plays(), before);
}

TEST_F(SoundResources, MusicFollowsTheMusicSetting) {
  GameObject* camera = w.CreateObject("MainCamera");
  // The menu music with music off, then the settings dialog switching it on: the loop is
  // started again at the clip's level, on the same source, and the silent one is stopped.
  Modules::volumeBackground = 0;
  Modules::PlayAudioClipLoop(Modules::audioBackgrond, &camera->transform());
  EXPECT_EQ(Last().clip, "Background");
  EXPECT_TRUE(Last().loop);
  EXPECT_FLOAT_EQ(Last().volume, 0.0f);
  const int muted = Last().voice;
  Modules::volumeBackground = 1;
  Modules::PlayAudioClipLoop(Modules::audioBackgrond, &camera->transform());
  EXPECT_FLOAT_EQ(Last().volume, Modules::audioBackgrond->volume);
  EXPECT_FALSE(silent->IsPlaying(muted));
  EXPECT_TRUE(silent->IsPlaying(Last().voice));
  // The bonus road swaps the music on the same source; the effects pool is untouched.
  Modules::PlayAudioClipLoop(Modules::audioRoadBonus, &camera->transform());
  EXPECT_EQ(Last().clip, "RoadBonus");
  Advance(60.0f);  // longer than either loop
  EXPECT_TRUE(camera->GetComponent<AudioSource>()->isPlaying());
  for (AudioSource* s : Modules::audioSource) EXPECT_FALSE(s->isPlaying());
}

TEST(SoundRun, AHeadlessRunDumpsTheSoundsOfTheHerosMoves) {
  struct Case {
    const char* settings;
    std::vector<std::string> heard;
  };
  const Case cases[] = {
      {"", {"SwipeMove", "SwipeUp", "SwipeDown"}},
      {"0.2 set volumeAction 0\n", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings);
    std::string script = std::string("0.1 set gameGuide \"NO\"\n") + c.settings +
                         "0.5 swipe left\n1.0 swipe up\n1.8 swipe down\n2.5 dump moves\n";
    auto r = test::RunHeadless("flat", script, 3.0);
    ASSERT_EQ(r.exitCode, 0) << r.raw;
    nlohmann::json moves = r.At("moves");
    ASSERT_TRUE(moves.contains("sounds")) << r.raw;
    std::vector<std::string> heard;
    for (const auto& s : moves["sounds"]) {
      heard.push_back(s["clip"]);
      EXPECT_FLOAT_EQ(s["pitch"].get<float>(), 1.0f);
      EXPECT_NEAR(s["volume"].get<float>(), 0.6f, 1e-6f);
      EXPECT_FALSE(s["loop"].get<bool>());
    }
    EXPECT_EQ(heard, c.heard);
    if (!c.heard.empty()) {
      EXPECT_NEAR(moves["sounds"][0]["at"].get<double>(), 0.5, 0.02);
      EXPECT_NEAR(moves["sounds"][1]["at"].get<double>(), 1.0, 0.02);
    }
    // Each dump lists only what is new since the one before.
    EXPECT_TRUE(r.Get("end", "sounds").empty());
  }
}

}  // namespace
}  // namespace tz
