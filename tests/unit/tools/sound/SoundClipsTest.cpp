// The synthesized clips as the game gets them: every entry of the clip table is a WAV file
// the build made, of the table's length, at a healthy level without clipping or offset, with
// quiet edges (one-shots) or a seamless loop point (music); the generator makes the same
// bytes every time and refuses a table that does not match its recipes.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "tools/sound/Wav.h"

namespace tz::sound {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> ReadFile(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

nlohmann::json Table() {
  std::ifstream f(std::string(TZ_TEST_CONTENT_DIR) + "/audio/clips.json");
  return nlohmann::json::parse(f, nullptr, false);
}

fs::path TempDir(const std::string& stem) {
  fs::path p = fs::temp_directory_path() / (stem + "-" + std::to_string(::getpid()));
  fs::remove_all(p);
  fs::create_directories(p);
  return p;
}

// Runs the generator; its exit status.
int RunGenerator(const fs::path& table, const fs::path& out) {
  std::string cmd = std::string("'") + TZ_SOUNDGEN_BIN + "' --table '" + table.string() +
                    "' --out '" + out.string() + "' 2>/dev/null";
  int st = std::system(cmd.c_str());
  return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

struct Stats {
  double peak = 0, rms = 0, mean = 0, brightness = 0, quietestWindow = 1;
  int fullScale = 0;  // samples at the 16-bit limits
};

Stats Measure(const std::vector<int16_t>& s) {
  Stats st;
  double e = 0, d = 0, sum = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    double x = s[i] / 32768.0;
    st.peak = std::max(st.peak, std::fabs(x));
    e += x * x;
    sum += x;
    if (s[i] >= 32767 || s[i] <= -32767) ++st.fullScale;
    if (i + 1 < s.size()) {
      double dx = (s[i + 1] - s[i]) / 32768.0;
      d += dx * dx;
    }
  }
  st.rms = std::sqrt(e / static_cast<double>(s.size()));
  st.mean = sum / static_cast<double>(s.size());
  // Energy of the sample-to-sample change against the signal's: about (2 pi f / rate)^2 for
  // a tone at f, 2 for white noise. High values mean hiss and fizz near the top of the band.
  st.brightness = e > 0 ? d / e : 0;
  const size_t win = 2205;  // 50 ms
  for (size_t i = 0; i + win <= s.size(); i += win) {
    double w = 0;
    for (size_t k = i; k < i + win; ++k) w += (s[k] / 32768.0) * (s[k] / 32768.0);
    st.quietestWindow = std::min(st.quietestWindow, std::sqrt(w / win));
  }
  return st;
}

// How ordinary the loop point is among all the loop's sample boundaries. Each sample is
// foretold from the two before it by a straight line; at a click or a cut-off sound the
// error is far larger than where the sound flows on. The result is the share of samples
// whose error is smaller than the worst error right at the loop point: a seamless loop
// point is one place like the others, a seam sits at the very top.
double SeamRank(const std::vector<int16_t>& s) {
  const size_t n = s.size();
  auto error = [&](size_t i) {
    double a = s[(i + n - 2) % n], b = s[(i + n - 1) % n], c = s[i % n];
    return std::fabs(c - (2 * b - a));
  };
  const double seam = std::max(error(0), error(1));
  size_t below = 0;
  for (size_t i = 2; i < n; ++i) below += error(i) < seam;
  return static_cast<double>(below) / static_cast<double>(n - 2);
}

double Db(double v) { return 20.0 * std::log10(std::max(v, 1e-12)); }

TEST(SoundClips, EveryTableEntryIsAHealthyFileOfItsLength) {
  nlohmann::json table = Table();
  ASSERT_TRUE(table.is_object());
  ASSERT_GE(table.size(), 30u);
  int loops = 0;
  for (auto it = table.begin(); it != table.end(); ++it) {
    const std::string name = it.key();
    SCOPED_TRACE(name);
    const nlohmann::json& e = it.value();
    Wav w;
    std::string err;
    ASSERT_TRUE(
        DecodeWav(ReadFile(fs::path(TZ_TEST_SOUND_DIR) / e["file"].get<std::string>()), w, &err))
        << err;
    EXPECT_EQ(w.rate, 44100);
    EXPECT_EQ(w.channels, 1);
    const double length = e["length"].get<double>();
    EXPECT_EQ(static_cast<long>(w.samples.size()), std::lround(length * 44100));
    ASSERT_FALSE(w.samples.empty());

    Stats st = Measure(w.samples);
    EXPECT_EQ(st.fullScale, 0) << "clipped";
    EXPECT_LE(Db(st.peak), -0.9);  // headroom for the mixer
    EXPECT_GE(Db(st.peak), -9.0);  // normalised, not left quiet
    EXPECT_GE(Db(st.rms), -26.0);
    EXPECT_LE(Db(st.rms), -11.0);
    EXPECT_LT(std::fabs(st.mean), 0.002) << "DC offset";
    EXPECT_LT(st.brightness, 0.5) << "harsh: most of the energy near the top of the band";
    const double volume = e.value("volume", 1.0);
    EXPECT_GT(volume, 0.0);
    EXPECT_LE(volume, 1.0);

    if (e.value("loop", false)) {
      ++loops;
      // Music: 20 to 40 s, never dropping out, and the step from the last sample back to the
      // first no bigger than the steps around it (a click would stand out far above them).
      EXPECT_GE(length, 20.0);
      EXPECT_LE(length, 40.0);
      EXPECT_GT(Db(st.quietestWindow), -45.0) << "a silent stretch inside the loop";
      const size_t n = w.samples.size();
      int local = 0;
      for (size_t i = n - 512; i < n - 1; ++i)
        local = std::max(local, std::abs(w.samples[i + 1] - w.samples[i]));
      for (size_t i = 0; i < 511; ++i)
        local = std::max(local, std::abs(w.samples[i + 1] - w.samples[i]));
      EXPECT_LE(std::abs(w.samples[0] - w.samples[n - 1]), local) << "a click at the loop point";
      EXPECT_LT(SeamRank(w.samples), 0.999) << "the loop point stands out";
      // The loop's two ends carry the same kind of sound: the level just before the loop
      // point and just after it are of one order.
      auto windowRms = [&](size_t from) {
        double s2 = 0;
        for (size_t k = 0; k < 4410; ++k) s2 += std::pow(w.samples[(from + k) % n] / 32768.0, 2);
        return std::sqrt(s2 / 4410);
      };
      EXPECT_LT(std::fabs(Db(windowRms(n - 4410)) - Db(windowRms(0))), 12.0);
    } else {
      // One-shots: short, starting and ending at rest so they do not click on or off.
      EXPECT_LE(length, 2.0);
      EXPECT_LE(std::abs(w.samples.front()), 64);
      EXPECT_LE(std::abs(w.samples.back()), 64);
    }
  }
  EXPECT_EQ(loops, 2);  // the menu and run music, the bonus-road music
}

// Scenes and prefabs name clips in fields called audio... (audioHorn, audioPlay, the
// registry's clips) and in the burst effects' sound and listSound. A name the table lacks
// would leave a silent field, so every one must be in the table.
void CollectClipNames(const nlohmann::json& j, const std::string& file,
                      std::vector<std::pair<std::string, std::string>>& out) {
  if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string& k = it.key();
      bool clipField =
          (k.rfind("audio", 0) == 0 && k != "audioSource") || k == "sound" || k == "listSound";
      if (clipField) {
        if (it.value().is_string()) out.emplace_back(file, it.value().get<std::string>());
        if (it.value().is_array())
          for (const auto& v : it.value())
            if (v.is_string()) out.emplace_back(file, v.get<std::string>());
      }
      CollectClipNames(it.value(), file, out);
    }
  } else if (j.is_array()) {
    for (const auto& v : j) CollectClipNames(v, file, out);
  }
}

TEST(SoundClips, EveryClipNamedInTheContentIsInTheTable) {
  nlohmann::json table = Table();
  std::vector<std::pair<std::string, std::string>> named;
  for (const auto& e : fs::recursive_directory_iterator(TZ_TEST_CONTENT_DIR)) {
    if (!e.is_regular_file() || e.path().extension() != ".json" ||
        e.path().filename() == "clips.json")
      continue;
    std::ifstream f(e.path());
    nlohmann::json j = nlohmann::json::parse(f, nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << e.path();
    CollectClipNames(j, e.path().lexically_relative(TZ_TEST_CONTENT_DIR).string(), named);
  }
  EXPECT_GE(named.size(), 24u);  // at least the registry's clips in the sounds prefab
  for (const auto& [file, clip] : named) EXPECT_TRUE(table.contains(clip)) << file << ": " << clip;
}

TEST(SoundClips, TheLoopPointCheckTellsASeamFromACut) {
  // One second of a tone: a whole number of cycles loops cleanly; a quarter cycle more or
  // less leaves a jump at the loop point (from the crest back to zero).
  struct Case {
    double hz;
    bool seamless;
  };
  for (Case c : {Case{441.0, true}, Case{440.25, false}, Case{100.0, true}, Case{99.75, false}}) {
    SCOPED_TRACE(c.hz);
    std::vector<int16_t> s(44100);
    for (size_t i = 0; i < s.size(); ++i)
      s[i] = static_cast<int16_t>(std::lround(20000 * std::sin(2 * M_PI * c.hz * i / 44100.0)));
    if (c.seamless)
      EXPECT_LT(SeamRank(s), 0.999);
    else
      EXPECT_GT(SeamRank(s), 0.999);
  }
}

TEST(SoundClips, TheGeneratorMakesTheSameBytesEveryTime) {
  fs::path out = TempDir("tz-soundgen-again");
  ASSERT_EQ(RunGenerator(fs::path(TZ_TEST_CONTENT_DIR) / "audio/clips.json", out), 0);
  nlohmann::json table = Table();
  for (auto it = table.begin(); it != table.end(); ++it) {
    std::string file = it.value()["file"].get<std::string>();
    SCOPED_TRACE(file);
    std::vector<uint8_t> made = ReadFile(out / file);
    ASSERT_FALSE(made.empty());
    EXPECT_TRUE(made == ReadFile(fs::path(TZ_TEST_SOUND_DIR) / file));
  }
  fs::remove_all(out);
}

TEST(SoundClips, TheGeneratorRefusesATableThatDoesNotMatchItsRecipes) {
  nlohmann::json good = Table();
  struct Case {
    const char* what;
    std::function<void(nlohmann::json&)> edit;
  };
  const Case cases[] = {
      {"a clip no recipe makes",
       [](nlohmann::json& t) {
         t["Kazoo"] = {{"file", "Kazoo.wav"}, {"length", 1.0}};
       }},
      {"a recipe without an entry", [](nlohmann::json& t) { t.erase("EatCoin"); }},
      {"a length the recipe does not make",
       [](nlohmann::json& t) { t["EatCoin"]["length"] = 0.5; }},
      {"a loop flag on a one-shot", [](nlohmann::json& t) { t["EatCoin"]["loop"] = true; }},
      {"a file outside the output folder",
       [](nlohmann::json& t) { t["EatCoin"]["file"] = "../EatCoin.wav"; }},
      {"a file that is not a WAV", [](nlohmann::json& t) { t["EatCoin"]["file"] = "EatCoin.sh"; }},
      {"two clips in one file", [](nlohmann::json& t) { t["Button"]["file"] = "EatCoin.wav"; }},
      {"a volume above 1", [](nlohmann::json& t) { t["EatCoin"]["volume"] = 2; }},
      {"no length", [](nlohmann::json& t) { t["EatCoin"].erase("length"); }},
  };
  fs::path dir = TempDir("tz-soundgen-bad");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nlohmann::json t = good;
    c.edit(t);
    fs::path table = dir / "clips.json";
    std::ofstream(table) << t.dump(2);
    fs::path out = dir / "out";
    EXPECT_EQ(RunGenerator(table, out), 1);
    EXPECT_FALSE(fs::exists(out) && !fs::is_empty(out)) << "wrote files from a bad table";
    EXPECT_FALSE(fs::exists(dir / "EatCoin.wav"));
  }
  // The good table, copied, is accepted: the cases above failed for their own reason.
  std::ofstream(dir / "clips.json") << good.dump(2);
  EXPECT_EQ(RunGenerator(dir / "clips.json", dir / "out"), 0);
  fs::remove_all(dir);
}

TEST(SoundClips, WavFilesRoundTripAndOutOfRangeSamplesClampInsteadOfWrapping) {
  Buffer in = {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 1.7f, -3.0f, 0.25f};
  Wav w;
  std::string err;
  std::vector<uint8_t> bytes = EncodeWav(in);
  ASSERT_EQ(bytes.size(), 44u + 2 * in.size());
  ASSERT_TRUE(DecodeWav(bytes, w, &err)) << err;
  const int16_t want[] = {0, 16384, -16384, 32767, -32767, 32767, -32767, 8192};
  ASSERT_EQ(w.samples.size(), std::size(want));
  for (size_t i = 0; i < w.samples.size(); ++i) EXPECT_EQ(w.samples[i], want[i]) << i;

  // Cut files and foreign formats are refused, not read past their end.
  const size_t cuts[] = {0, 11, 20, 43};
  for (size_t cut : cuts) {
    std::vector<uint8_t> part(bytes.begin(), bytes.begin() + static_cast<long>(cut));
    EXPECT_FALSE(DecodeWav(part, w, &err)) << cut;
  }
  std::vector<uint8_t> eightBit = bytes;
  eightBit[34] = 8;
  EXPECT_FALSE(DecodeWav(eightBit, w, &err));
  std::vector<uint8_t> longData = bytes;
  longData[40] = 0xff;  // a data chunk that claims more than the file holds
  EXPECT_FALSE(DecodeWav(longData, w, &err));
}

// The real mixer reads every generated file (on SDL's dummy driver, so no device is needed).
TEST(SoundClips, TheMixerLoadsEveryGeneratedClip) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  {
    auto backend = MakeSdlMixerAudioBackend();
    ASSERT_STREQ(backend->name(), "sdl-mixer");
    nlohmann::json table = Table();
    for (auto it = table.begin(); it != table.end(); ++it) {
      SCOPED_TRACE(it.key());
      AudioClip clip;
      clip.name = it.key();
      clip.length = it.value()["length"].get<float>();
      clip.file = (fs::path(TZ_TEST_SOUND_DIR) / it.value()["file"].get<std::string>()).string();
      int voice = backend->Play(clip, 1.0f, it.key() == "EatCoin" ? 0.75f : 1.0f, false);
      EXPECT_GE(voice, 0);
      backend->Stop(voice);
    }
  }
  unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace tz::sound
