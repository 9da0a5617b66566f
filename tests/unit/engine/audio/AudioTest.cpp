/*
 * Checks sound playback from the component down to the backend. Most tests give an AudioSource a
 * clip, call Play and step the world, then read the result from the source, from the system's play
 * count or from the backend, which knows each sound by a voice number. The null backend's time
 * moves only with the steps, so those tests are exact and need no waiting. The SDL_mixer test at
 * the end plays generated WAV files on SDL's dummy driver, where sounds end in real time, so it
 * polls with a deadline.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "engine/audio/Audio.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"

namespace tz {
namespace {

// The small margin keeps rounding from adding a step: nine steps of 0.05 may sum to just under
// 0.45, and a plain comparison would then run a tenth.
void Advance(World& w, float seconds, float step = 0.05f) {
  for (float t = 0; t + 1e-4f < seconds; t += step) w.Step(step);
}

// Puts each source on an object of its own. The clip may be null, as in the pool test, as long as
// one is set before Play.
AudioSource* MakeSource(World& w, AudioClip* clip, const char* name = "Speaker") {
  auto* s = w.CreateObject(name)->AddComponent<AudioSource>();
  s->clip = clip;
  return s;
}

TEST(AudioSource, PlaysForTheClipLengthOverPitchInUnscaledTime) {
  struct Case {
    // Times just before and just after the expected end, which is 0.5 s divided by the pitch:
    // pitch 2 ends at 0.25, between 0.20 and 0.30. Time scales 0 and 3 must leave the end at 0.5.
    float pitch, timeScale, before, after;
  };
  const Case cases[] = {
      {1.0f, 1.0f, 0.45f, 0.55f}, {2.0f, 1.0f, 0.20f, 0.30f},
      {0.5f, 1.0f, 0.95f, 1.05f}, {1.0f, 0.0f, 0.45f, 0.55f},  // a paused game does not hold sounds
      {1.0f, 3.0f, 0.45f, 0.55f}, {0.0f, 1.0f, 0.45f, 0.55f},  // no pitch plays at normal speed
                                                               // rather than forever
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("pitch " + std::to_string(c.pitch) + " time scale " + std::to_string(c.timeScale));
    World w;
    AudioSystem& sys = AudioSystem::Of(w);
    EXPECT_STREQ(sys.backend().name(), "null");
    AudioSource* s = MakeSource(w, sys.AddClip(w, "Coin", 0.5f));
    w.clock().timeScale = c.timeScale;
    s->pitch = c.pitch;
    w.Step(0.05f);
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    Advance(w, c.before);
    EXPECT_TRUE(s->isPlaying());
    // Only the difference is stepped, so the time since Play is now c.after.
    Advance(w, c.after - c.before);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(sys.playCount(), 1);
  }
}

TEST(AudioSource, LoopingPlaysUntilStoppedAndRestartDoesNotLeakVoices) {
  World w;
  AudioSystem& sys = AudioSystem::Of(w);
  AudioSource* s = MakeSource(w, sys.AddClip(w, "Music", 2.0f));
  s->loop = true;
  s->Play();
  s->Play();  // a restart replaces the voice
  // Five times the clip's length, so a source that ignored loop would have ended long before.
  Advance(w, 10.0f, 0.25f);
  EXPECT_TRUE(s->isPlaying());
  // The null backend numbers voices from 0: only the second one may still sound.
  EXPECT_FALSE(sys.backend().IsPlaying(0));
  EXPECT_TRUE(sys.backend().IsPlaying(1));
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  // Voice 1 is checked on the backend as well, since a source could report silence while its voice
  // went on looping.
  EXPECT_FALSE(sys.backend().IsPlaying(1));
}

TEST(AudioSource, SwitchingOffOrDestroyingStopsIt) {
  // Four ways to silence a source without calling Stop. The clip loops, so it cannot simply have
  // run out when the check comes.
  enum class How { DeactivateObject, DisableComponent, DeactivateParent, Destroy };
  for (How how :
       {How::DeactivateObject, How::DisableComponent, How::DeactivateParent, How::Destroy}) {
    SCOPED_TRACE(static_cast<int>(how));
    World w;
    AudioSystem& sys = AudioSystem::Of(w);
    GameObject* parent = w.CreateObject("Camera");
    GameObject* g = w.CreateObject("Speaker", parent);
    auto* s = g->AddComponent<AudioSource>();
    s->clip = sys.AddClip(w, "Music", 1.0f);
    s->loop = true;
    s->Play();
    ASSERT_TRUE(sys.backend().IsPlaying(0));
    switch (how) {
      case How::DeactivateObject:
        g->SetActive(false);
        break;
      case How::DisableComponent:
        s->setEnabled(false);
        break;
      case How::DeactivateParent:
        parent->SetActive(false);
        break;
      case How::Destroy:
        w.Destroy(g);
        break;
    }
    // The backend is checked after a full step in each case, so a way of switching off that takes
    // effect during the step passes too.
    w.Step(0.05f);
    EXPECT_FALSE(sys.backend().IsPlaying(0));
    // After Destroy the pointer s must not be used any more, so that case ends with the backend
    // check. In the others, a Play that is refused must not raise the play count either.
    if (how != How::Destroy) {
      EXPECT_FALSE(s->isPlaying());
      s->Play();  // a switched-off source stays silent
      EXPECT_FALSE(s->isPlaying());
      EXPECT_EQ(sys.playCount(), 1);
    }
  }
}

TEST(AudioSource, PoolOfBusySourcesFreesUpAsClipsEnd) {
  World w;
  AudioSystem& sys = AudioSystem::Of(w);
  AudioClip* coin = sys.AddClip(w, "Coin", 0.3f);
  AudioClip* horn = sys.AddClip(w, "Horn", 1.0f);
  std::vector<AudioSource*> pool;
  for (int i = 0; i < 3; ++i) pool.push_back(MakeSource(w, nullptr, "Pool"));
  // The caller's rule: the first source that is not playing, or none.
  auto freeSource = [&]() -> AudioSource* {
    for (auto* s : pool)
      if (!s->isPlaying()) return s;
    return nullptr;
  };
  // Starts the clip on the first free source and returns that source, so the caller can check
  // which one was picked. With none free it plays nothing and returns null.
  auto playOn = [&](AudioClip* clip) {
    AudioSource* s = freeSource();
    if (s) {
      s->clip = clip;
      s->Play();
    }
    return s;
  };
  EXPECT_EQ(playOn(horn), pool[0]);
  Advance(w, 0.1f);
  EXPECT_EQ(playOn(coin), pool[1]);
  EXPECT_EQ(playOn(coin), pool[2]);
  EXPECT_EQ(freeSource(), nullptr);  // all busy
  // The time is now 0.45 s. The coins started at 0.1 and ended at 0.4, while the horn runs until
  // 1.0. The next 0.6 s bring the time to 1.05, past the horn's end.
  Advance(w, 0.35f);
  EXPECT_EQ(freeSource(), pool[1]);  // the coins ended, the horn goes on
  EXPECT_TRUE(pool[0]->isPlaying());
  EXPECT_FALSE(pool[2]->isPlaying());
  Advance(w, 0.6f);
  EXPECT_FALSE(pool[0]->isPlaying());
  EXPECT_EQ(sys.playCount(), 3);
}

TEST(AudioSource, PlayOnAwakeFromASceneEntry) {
  World w;
  AudioSystem& sys = AudioSystem::Of(w);
  // A length is required but a file is not: Silent loads without one, while NoLength is refused.
  // Broken has neither a length nor a file that is a string.
  Json table = Json::parse(R"({
    "EatCoin": {"length": 0.2, "file": "audio/EatCoin.wav"},
    "Broken": {"file": 3},
    "NoLength": {"file": "a.wav"},
    "Silent": {"length": 1.5}
  })");
  EXPECT_FALSE(sys.LoadClips(w, table));                      // bad entries are reported...
  ASSERT_NE(w.assets().Find<AudioClip>("EatCoin"), nullptr);  // ...the good ones kept
  EXPECT_EQ(w.assets().Find<AudioClip>("EatCoin")->file, "audio/EatCoin.wav");
  EXPECT_FLOAT_EQ(w.assets().Find<AudioClip>("Silent")->length, 1.5f);
  EXPECT_EQ(w.assets().Find<AudioClip>("Broken"), nullptr);
  EXPECT_EQ(w.assets().Find<AudioClip>("NoLength"), nullptr);
  // The table itself must be an object; an array fails as a whole.
  EXPECT_FALSE(sys.LoadClips(w, Json::array()));

  SceneLoader loader("");
  Json entry = Json::parse(R"({"name": "Fx", "components": [
    {"type": "AudioSource", "clip": "EatCoin", "volume": 0.5, "playOnAwake": true}]})");
  GameObject* g = loader.Instantiate(w, entry, nullptr);
  ASSERT_NE(g, nullptr) << loader.ErrorText();
  auto* s = g->GetComponent<AudioSource>();
  ASSERT_NE(s, nullptr);
  // Through reflection the clip reads back as its name, the same form in which the scene entry
  // gives it.
  EXPECT_EQ(s->type()->FindField("clip")->get(*s), "EatCoin");
  EXPECT_FLOAT_EQ(s->volume, 0.5f);
  EXPECT_FALSE(s->isPlaying());
  w.Step(0.05f);  // playOnAwake starts in Start
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(sys.playCount(), 1);
}

// A window swaps the silent backend for the sound device after its first frame: a voice of
// the old backend is never stopped on the new one, where its id names another sound.
TEST(AudioSource, AVoiceOfAReplacedBackendLeavesTheNewBackendsVoicesAlone) {
  World w;
  AudioSystem& sys = AudioSystem::Of(w);
  AudioClip* music = sys.AddClip(w, "Music", 30.0f);
  AudioSource* early = MakeSource(w, music, "Early");
  AudioSource* late = MakeSource(w, music, "Late");
  early->loop = late->loop = true;
  w.Step(0.05f);
  early->Play();
  sys.SetBackend(MakeNullAudioBackend());
  // The cast holds because a null backend was installed on the line before. The reference is taken
  // after SetBackend, so it names the new backend.
  auto& now = static_cast<NullAudioBackend&>(sys.backend());
  late->Play();
  // Only late's play is on record here. Early started on the old backend, and both backends count
  // voices from 0, so the two sources hold the same number for different sounds.
  ASSERT_EQ(now.played().size(), 1u);
  int voice = now.played().front().voice;
  early->Stop();
  // This time early gets a voice of its own on the new backend, and the Stop that follows may end
  // only that one.
  early->Play();  // a restart stops nothing on the new backend either
  early->Stop();
  EXPECT_TRUE(now.IsPlaying(voice));
  late->Stop();
  EXPECT_FALSE(now.IsPlaying(voice));
}

TEST(NullAudioBackend, RecordsEachPlayWithTheClipsLevelPitchAndTime) {
  World w;
  AudioSystem& sys = AudioSystem::Of(w);
  auto* silent = dynamic_cast<NullAudioBackend*>(&sys.backend());
  ASSERT_NE(silent, nullptr);
  Json table = Json::parse(R"({
    "EatCoin": {"length": 0.3, "file": "EatCoin.wav", "volume": 0.5},
    "Background": {"length": 30, "file": "Background.wav", "volume": 0.6, "loop": true}
  })");
  ASSERT_TRUE(sys.LoadClips(w, table));
  AudioSource* coin = MakeSource(w, w.assets().Find<AudioClip>("EatCoin"), "Pool");
  AudioSource* music = MakeSource(w, w.assets().Find<AudioClip>("Background"), "MainCamera");
  coin->volume = 0.8f;
  coin->pitch = 0.79f;
  w.clock().timeScale = 0.0f;  // the record keeps unscaled time, like the voices
  // Time passes before the first Play, so the recorded start of 0.5 s can be told from a default
  // of zero.
  Advance(w, 0.5f);
  coin->Play();
  // Loop is set on the source too, although the clip's table entry already has it.
  music->loop = true;
  music->volume = 2.0f;  // a source level above 1 counts as 1
  music->Play();
  ASSERT_EQ(silent->played().size(), 2u);
  const NullAudioBackend::Played& a = silent->played()[0];
  EXPECT_EQ(a.clip, "EatCoin");
  EXPECT_FLOAT_EQ(a.volume, 0.4f);  // the source's 0.8 times the clip's 0.5
  EXPECT_FLOAT_EQ(a.pitch, 0.79f);
  EXPECT_FALSE(a.loop);
  EXPECT_NEAR(a.at, 0.5, 1e-4);
  const NullAudioBackend::Played& m = silent->played()[1];
  EXPECT_EQ(m.clip, "Background");
  // The source's 2.0 is first limited to 1 and then multiplied by the clip's 0.6. Limiting only
  // the product would give 1.
  EXPECT_FLOAT_EQ(m.volume, 0.6f);
  EXPECT_TRUE(m.loop);
  EXPECT_FLOAT_EQ(silent->VolumeOf(m.voice), 0.6f);
  // Volume 0 mutes the voice without ending it, so the source still counts as playing. Once the
  // voice is stopped, VolumeOf answers -1, which cannot be mistaken for a muted one.
  silent->SetVolume(m.voice, 0.0f);
  EXPECT_FLOAT_EQ(silent->VolumeOf(m.voice), 0.0f);
  EXPECT_TRUE(music->isPlaying());
  music->Stop();
  EXPECT_FLOAT_EQ(silent->VolumeOf(m.voice), -1.0f);
}

TEST(NullAudioBackend, KeepsTheLatestPlaysOfALongRunAndHandsOutTheNewOnes) {
  NullAudioBackend b;
  AudioClip clip;
  clip.length = 0.01f;
  // Several times the limit plus a few, so the record has to be trimmed repeatedly and the run
  // does not end on a multiple of the limit.
  const size_t total = NullAudioBackend::kMaxRecord * 3 + 7;
  for (size_t i = 0; i < total; ++i) {
    clip.name = "Clip" + std::to_string(i);
    b.Play(clip, 1.0f, 1.0f, false);
    b.Update(0.02f);  // every voice ends: only the record could grow
  }
  EXPECT_EQ(b.playsMade(), total);
  EXPECT_LE(b.played().size(), NullAudioBackend::kMaxRecord);
  EXPECT_EQ(b.played().back().clip, "Clip" + std::to_string(total - 1));
  // The argument counts plays from the very beginning, not positions in the kept record. A caller
  // can keep playsMade() from its last look and pass it here to get what is new; passing the
  // current total gives nothing.
  auto last3 = b.PlayedSince(total - 3);
  ASSERT_EQ(last3.size(), 3u);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(last3[i].clip, "Clip" + std::to_string(total - 3 + i));
  EXPECT_TRUE(b.PlayedSince(total).empty());
  // Asked for more than is kept: what is kept, oldest first, never past the start.
  auto all = b.PlayedSince(0);
  EXPECT_EQ(all.size(), b.played().size());
  EXPECT_EQ(all.front().clip, b.played().front().clip);
}

TEST(AudioSystem, ClipTableEntries) {
  struct Case {
    const char* entry;
    bool ok;
    const char* file;  // expected file after resolving, when ok
    float volume;
    bool loop;
  };
  // A relative file is joined to the folder given to LoadClips, an absolute one is kept, and a
  // missing one stays empty. Volumes outside 0 to 1 are pulled to the nearer end, so 1.5 becomes 1
  // and -1 becomes 0, but a value of the wrong type refuses the entry.
  const Case cases[] = {
      {R"({"length": 0.3, "file": "EatCoin.wav"})", true, "/gen/audio/EatCoin.wav", 1.0f, false},
      {R"({"length": 0.3, "file": "/abs/EatCoin.wav"})", true, "/abs/EatCoin.wav", 1.0f, false},
      {R"({"length": 0.3})", true, "", 1.0f, false},
      {R"({"length": 30, "file": "m.wav", "volume": 0.55, "loop": true})", true, "/gen/audio/m.wav",
       0.55f, true},
      {R"({"length": 0.3, "file": "a.wav", "volume": 1.5})", true, "/gen/audio/a.wav", 1.0f, false},
      {R"({"length": 0.3, "file": "a.wav", "volume": -1})", true, "/gen/audio/a.wav", 0.0f, false},
      {R"({"length": 0.3, "file": "a.wav", "volume": "loud"})", false, "", 0, false},
      {R"({"length": 0.3, "file": "a.wav", "loop": "yes"})", false, "", 0, false},
      {R"({"length": 1e39, "file": "a.wav"})", false, "", 0, false},  // beyond a float
      {R"({"length": "0.3", "file": "a.wav"})", false, "", 0, false},
      {R"([0.3, "a.wav"])", false, "", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    World w;
    AudioSystem& sys = AudioSystem::Of(w);
    Json table = Json::object();
    table["Clip"] = Json::parse(c.entry);
    EXPECT_EQ(sys.LoadClips(w, table, "/gen/audio"), c.ok);
    AudioClip* clip = w.assets().Find<AudioClip>("Clip");
    // A refused entry must leave no clip behind, so the result and the clip's presence have to
    // agree before the fields are read.
    ASSERT_EQ(clip != nullptr, c.ok);
    if (!clip) continue;
    EXPECT_EQ(clip->file, c.file);
    EXPECT_FLOAT_EQ(clip->volume, c.volume);
    EXPECT_EQ(clip->loop, c.loop);
  }
}

// ---- the SDL_mixer backend, on SDL's dummy audio driver ----------------------------------

std::filesystem::path WriteToneWav(const std::string& stem, float seconds) {
  // Builds a 16-bit mono WAV by hand, so the test needs no sound file of its own. The frame count
  // is cut to a whole number: 0.05 s gives 1102 frames, or 2204 bytes of samples.
  const uint32_t rate = 22050;
  const uint32_t frames = static_cast<uint32_t>(seconds * rate);
  // The process id keeps test runs going on at the same time from writing to each other's files.
  auto path =
      std::filesystem::temp_directory_path() / (stem + "-" + std::to_string(::getpid()) + ".wav");
  std::ofstream f(path, std::ios::binary);
  auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
  f.write("RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: the header is 44 bytes long, which leaves 36,
  // plus two bytes for each frame.
  u32(36 + frames * 2);
  f.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(rate);
  // Bytes per second, then bytes per frame, then bits per sample. All three follow from 16-bit
  // mono and must change together with the format.
  u32(rate * 2);
  u16(2);
  u16(16);
  f.write("data", 4);
  u32(frames * 2);
  // A sine at about a quarter of full scale. At 0.125 radians a sample and 22050 samples a second
  // it sounds at roughly 439 Hz.
  for (uint32_t i = 0; i < frames; ++i)
    u16(static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 0.125))));
  return path;
}

// Tests the condition before looking at the clock, so one that already holds returns at once even
// with no time allowed. After that it looks every 5 ms and gives up with false once the deadline
// has passed.
bool WaitUntil(const std::function<bool()>& done, double seconds) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

TEST(SdlMixerAudioBackend, FallsBackWithoutADeviceAndPlaysOnTheDummyDriver) {
  // No such driver: SDL cannot open audio, the game still gets a working backend.
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  {
    // The driver variable is set before the backend is made. The inner block destroys this backend
    // before the dummy driver is chosen for the next one.
    auto b = MakeSdlMixerAudioBackend();
    ASSERT_NE(b, nullptr);
    EXPECT_STREQ(b->name(), "null");
    AudioClip c;
    c.name = "x";
    c.length = 0.1f;
    EXPECT_GE(b->Play(c, 1.0f, 1.0f, false), 0);
  }

  setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto shortWav = WriteToneWav("tz-audio-short", 0.05f);
  auto longWav = WriteToneWav("tz-audio-long", 3.0f);
  {
    auto b = MakeSdlMixerAudioBackend();
    ASSERT_NE(b, nullptr);
    ASSERT_STREQ(b->name(), "sdl-mixer");

    AudioClip blip, tone, missing, nofile;
    blip.name = "Blip", blip.length = 0.05f, blip.file = shortWav.string();
    tone.name = "Tone", tone.length = 3.0f, tone.file = longWav.string();
    missing.name = "Missing", missing.file = "/nonexistent/tz-missing.wav";
    nofile.name = "NoFile";
    EXPECT_EQ(b->Play(missing, 1.0f, 1.0f, false), -1);
    EXPECT_EQ(b->Play(missing, 1.0f, 1.0f, false), -1);  // the failure is remembered
    // Unlike the null backend, which played a clip without a file above, this one needs a file and
    // answers -1. Voices that did start are numbered from 0 up.
    EXPECT_EQ(b->Play(nofile, 1.0f, 1.0f, false), -1);

    int a = b->Play(blip, 1.0f, 1.0f, false);
    ASSERT_GE(a, 0);
    EXPECT_TRUE(b->IsPlaying(a));
    // This sound ends in real time. The 5 s are only an upper limit for a slow machine, as the
    // clip lasts 0.05 s.
    ASSERT_TRUE(WaitUntil([&] { return !b->IsPlaying(a); }, 5.0));

    // The next sound takes the channel the blip left; stopping the old voice leaves it be.
    int t = b->Play(tone, 0.5f, 1.0f, false);
    ASSERT_GE(t, 0);
    // Voice numbers must differ even when a channel is used again; otherwise the Stop on the old
    // number would silence the tone.
    EXPECT_NE(t, a);
    b->Stop(a);
    EXPECT_TRUE(b->IsPlaying(t));

    // At pitch 1.7 the 3 s tone lasts about 1.8 s, so it is still sounding when it is checked
    // after the 150 ms sleep.
    int high = b->Play(tone, 1.0f, 1.7f, false);  // a resampled copy
    int loop = b->Play(blip, 1.0f, 0.8f, true);
    ASSERT_GE(high, 0);
    ASSERT_GE(loop, 0);
    b->SetVolume(high, 0.2f);
    EXPECT_TRUE(b->IsPlaying(high));
    // At pitch 0.8 the blip takes about 0.06 s a pass, so 150 ms cover more than two passes.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_TRUE(b->IsPlaying(loop));  // looping outlasts its 0.05 s clip
    b->Stop(t);
    b->Stop(loop);
    EXPECT_FALSE(b->IsPlaying(t));
    EXPECT_FALSE(b->IsPlaying(loop));
    EXPECT_TRUE(b->IsPlaying(high));

    // Through a world: an AudioSource on the real backend.
    World w;
    // The world takes over the backend, so b is empty from here on and the backend is reached
    // through sys. The system is added before the first Of call, and the name check proves that Of
    // finds this one.
    w.AddSystem(std::make_unique<AudioSystem>(w, std::move(b)));
    AudioSystem& sys = AudioSystem::Of(w);
    EXPECT_STREQ(sys.backend().name(), "sdl-mixer");
    AudioSource* s = MakeSource(w, sys.AddClip(w, "Tone", 3.0f, longWav.string()));
    s->loop = true;
    s->Play();
    w.Step(0.05f);
    EXPECT_TRUE(s->isPlaying());
    // Destroyed while its sound is still looping, so the teardown runs with a live voice on the
    // real backend.
    w.Destroy(s->gameObject());
    w.Step(0.05f);
  }
  // The variable belongs to the whole process, so it is cleared for later tests. The block above
  // has ended by now, so the world and its backend are gone before the files are removed.
  unsetenv("SDL_AUDIODRIVER");
  std::filesystem::remove(shortWav);
  std::filesystem::remove(longWav);
}

}  // namespace
}  // namespace tz
