// The world-look components seen in real pixels, on a private Xvfb screen (Mesa's llvmpipe):
// the curved world's drift moves the far track between two frames, the height fog closes in
// on a far building as the hero rises on the balloon, the sky turns, a fence light changes
// from red to green, and a seeded frame of a textured facade over the track bed matches its
// stored picture.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "client/ClientApp.h"
#include "engine/core/World.h"
#include "engine/platform/Image.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/CurvedWorld.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "game/GameTypes.h"
#include "game/core/Modules.h"
#include "game/track/ChangeHeightFog.h"
#include "game/track/ChangeLightFence.h"
#include "game/track/CurvedController.h"
#include "game/track/RotateSkyBox.h"
#include "support/HeadlessRun.h"
#include "support/VirtualScreen.h"

namespace tz {
namespace {

constexpr float kDt = 1.0f / 60.0f;

struct Rgb {
  int r, g, b;
};

Rgb PixelAt(const Picture& img, int x, int y) {
  const uint8_t* p = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
  return {p[0], p[1], p[2]};
}

class WorldLookRender : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::VirtualScreen::Installed()) GTEST_SKIP() << "Xvfb is not installed (package xvfb)";
    game::RegisterGameTypes();
    Modules::ResetStatics();
    Modules::world = &world_;
    Modules::statusGame = StatusGame::play;
    std::string why;
    ASSERT_TRUE(screen_.Start(480, 800, &why)) << why;
    window_ = Window::Open("look test", 480, 800, &why, {.hidden = false, .vsync = false});
    ASSERT_TRUE(window_) << why;
    renderer_ = MakeGlRenderer(*window_, {.contentDir = TZ_TEST_CONTENT_DIR}, &why);
    ASSERT_TRUE(renderer_) << why;
    GameObject* cam = world_.CreateObject("MainCamera");
    cam->transform().setPosition({0, 3, -10});
    cam->AddComponent<Camera>()->clearColor = {0, 0, 0, 1};
    camera_ = cam;
    RenderSettings& rs = RenderSettings::Of(world_);
    rs.sky.enabled = false;
    rs.fog.enabled = false;
  }
  void TearDown() override {
    renderer_.reset();
    window_.reset();
    Modules::world = nullptr;
    Modules::ResetStatics();
  }
  MeshRenderer* Mesh(const char* name, Vec3 pos, Vec3 size, Vec4 color,
                     const char* material = "unlit") {
    GameObject* g = world_.CreateObject(name);
    g->transform().setPosition(pos);
    auto* m = g->AddComponent<MeshRenderer>();
    m->size = size;
    m->color = color;
    m->material = material;
    return m;
  }
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5f); ++i) world_.Step(kDt);
  }
  Picture Frame() {
    Input in;
    window_->PollEvents(in);
    renderer_->Render(world_, nullptr);
    Picture img;
    EXPECT_TRUE(renderer_->ReadScreen(img));
    return img;
  }
  // The mean x of the bright pixels of row y (-1 when none).
  static float StripeX(const Picture& img, int y) {
    double sum = 0;
    int n = 0;
    for (int x = 0; x < img.width; ++x)
      if (PixelAt(img, x, y).r > 128) sum += x, ++n;
    return n ? static_cast<float>(sum / n) : -1.0f;
  }

  test::VirtualScreen screen_;
  std::unique_ptr<Window> window_;
  std::unique_ptr<Renderer> renderer_;
  World world_{1};
  GameObject* camera_ = nullptr;
};

TEST_F(WorldLookRender, TheCurvedWorldsDriftMovesTheFarTrackBetweenTwoFrames) {
  // Short pieces, as the track's segments are: the bend moves each vertex.
  for (int i = 0; i < 60; ++i)
    Mesh("Stripe", {0, 0, -2.5f + 5.0f * i}, {1.0f, 0.1f, 5.0f}, {1, 1, 1, 1});
  GameObject* g = world_.CreateObject("CurvedWorld");
  auto* curved = g->AddComponent<CurvedWorld>();
  curved->xBend = 0.1f;
  curved->yBias = 10.0f;
  auto* drift = g->AddComponent<CurvedController>();
  drift->minXBend = drift->maxXBend = 0.1f;
  drift->minYBend = -1.0f, drift->maxYBend = 1.0f;
  drift->minYBias = drift->maxYBias = 10.0f;
  drift->speedYBend = {0.004f, 0.01f};  // always towards +x until the bound
  Modules::speedGame = 1.0f;
  world_.Step(kDt);
  Picture a = Frame();
  Run(2.0f);
  Picture b = Frame();
  ASSERT_GT(curved->yBend, 0.3f);
  // Near the camera the stripe stays; far down the track it has swung to the right.
  int nearRow = 700, farRow = 0;
  for (int y = 799; y > 0; --y)
    if (StripeX(a, y) >= 0.0f) farRow = y;
  farRow += 6;
  ASSERT_GT(StripeX(a, nearRow), 0.0f);
  EXPECT_NEAR(StripeX(a, nearRow), StripeX(b, nearRow), 2.0f);
  ASSERT_GE(StripeX(a, farRow), 0.0f);
  float moved = StripeX(b, farRow) < 0.0f ? 240.0f : StripeX(b, farRow) - StripeX(a, farRow);
  EXPECT_GT(std::fabs(moved), 8.0f) << "far row " << farRow;
}

TEST_F(WorldLookRender, TheHeightFogClosesInOnTheFarCityAsTheHeroRises) {
  RenderSettings& rs = RenderSettings::Of(world_);
  rs.fog = {true, 70.0f, 130.0f, {0.2f, 0.4f, 0.9f, 1.0f}};
  Mesh("Building", {0, 5, 50}, {20, 16, 4}, {1, 1, 1, 1});
  GameObject* hero = world_.CreateObject("Hero");
  Modules::mainCharacter = hero;
  auto* fog = camera_->AddComponent<ChangeHeightFog>();
  Modules::statusGame = StatusGame::flyScene;
  Rgb seen[2];
  int k = 0;
  for (float height : {0.0f, 40.0f}) {
    hero->transform().setPosition({0, height, 0});
    Run(0.1f);
    seen[k++] = PixelAt(Frame(), 240, 300);
  }
  EXPECT_GT(seen[0].r, 200) << "at the ground the building stands clear of the fog";
  EXPECT_LT(seen[1].r, 90) << "high up the fog has covered it";
  EXPECT_GT(seen[1].b, 180);
  fog->ResetValue();
  EXPECT_GT(PixelAt(Frame(), 240, 300).r, 200) << "the landing resets the fog";
}

TEST_F(WorldLookRender, TheSkyTurns) {
  RenderSettings& rs = RenderSettings::Of(world_);
  rs.sky.enabled = true;
  rs.sky.cloudiness = 0.8f;
  camera_->transform().setEulerAngles({-30, 0, 0});  // looking up into the clouds
  GameObject* g = world_.CreateObject("Sky");
  g->AddComponent<RotateSkyBox>()->speed = 20.0f;
  world_.Step(kDt);
  Picture a = Frame();
  Run(2.0f);
  Picture b = Frame();
  EXPECT_NEAR(rs.sky.rotation, 40.0f, 1.0f);
  double diff = 0;
  for (size_t i = 0; i < a.rgba.size(); ++i) diff += std::abs(int(a.rgba[i]) - int(b.rgba[i]));
  EXPECT_GT(diff / a.rgba.size(), 2.0) << "the clouds have moved";
  // At effects level 2 it stays.
  Modules::reducedEffect = 2;
  Picture c = Frame();
  Run(1.0f);
  Picture d = Frame();
  EXPECT_EQ(c.rgba, d.rgba);
}

TEST_F(WorldLookRender, AFenceLightTurnsFromRedToGreen) {
  MeshRenderer* lamp = Mesh("Lamp", {0, 3, 0}, {3, 3, 0.5f}, {1, 1, 1, 1}, "emissive");
  lamp->mesh = "sphere";
  auto* light = lamp->gameObject()->AddComponent<ChangeLightFence>();
  light->timeChange = {1.0f, 1.5f};
  world_.Step(kDt);
  Rgb red = PixelAt(Frame(), 240, 400);
  Run(1.7f);
  Rgb green = PixelAt(Frame(), 240, 400);
  EXPECT_GT(red.r, 180);
  EXPECT_LT(red.g, 90);
  EXPECT_GT(green.g, 180);
  EXPECT_LT(green.r, 90);
}

// The fixture scene tests/fixtures/render/scenes/city_look.json through the real client: a yard
// house with its facade, the track bed with rails and a platform, in the game's textures. To
// make the picture again after a wanted change: TZ_UPDATE_RENDER_REFERENCE=1 ./check -R CityLook
TEST_F(WorldLookRender, CityLookFacadeAndTrackBedMatchTheStoredFrame) {
  const std::filesystem::path fixtures = TZ_TEST_FIXTURE_DIR "/render";
  const std::filesystem::path reference = fixtures / "city_look.png";
  std::string dataDir = test::MakeTempDataDir();
  std::filesystem::path shot = std::filesystem::path(dataDir) / "shot.png";
  renderer_.reset();
  window_.reset();
  client::Options o;
  o.samples = 4;  // the stored picture has smooth edges (a software GL draws none by default)
  o.content = TZ_TEST_CONTENT_DIR;
  o.contentExtra = fixtures.string();
  o.scene = "city_look";
  o.seed = 3;
  o.dataDir = dataDir;
  o.clock = "2026-03-05T10:00:00";
  o.frameDt = 1.0 / 60.0;
  o.fixedStepWindowed = true;
  o.vsync = false;
  o.seconds = 0.6;
  o.screenshot = shot.string();
  o.screenshotAt = 0.5;
  std::ostringstream sink;
  o.dumpStream = &sink;
  {
    client::ClientApp app(o);
    ASSERT_EQ(app.Run(), 0);
  }
  std::ifstream f(shot, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), {});
  std::optional<Picture> got = DecodeImage(bytes);
  std::filesystem::remove_all(dataDir);
  ASSERT_TRUE(got) << "no screenshot written";
  // The textures show: the facade's rectangle (left) and the bed's (bottom middle) each hold
  // many colours (windows, bricks, sleepers, gravel), not one shaded surface.
  auto colours = [&](int x0, int y0, int x1, int y1) {
    std::set<uint32_t> c;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        Rgb p = PixelAt(*got, x, y);
        c.insert((p.r / 8) << 10 | (p.g / 8) << 5 | (p.b / 8));
      }
    return c.size();
  };
  EXPECT_GT(colours(10, 250, 120, 450), 60u) << "the facade";
  EXPECT_GT(colours(180, 600, 300, 780), 60u) << "the track bed";
  if (const char* u = std::getenv("TZ_UPDATE_RENDER_REFERENCE"); u && std::string(u) == "1") {
    std::vector<uint8_t> png = EncodePng(*got);
    std::ofstream(reference, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    GTEST_SKIP() << "reference written to " << reference;
  }
  std::ifstream rf(reference, std::ios::binary);
  std::vector<uint8_t> rbytes((std::istreambuf_iterator<char>(rf)), {});
  std::optional<Picture> want = DecodeImage(rbytes);
  ASSERT_TRUE(want) << "missing reference " << reference;
  ASSERT_EQ(want->width, got->width);
  ASSERT_EQ(want->height, got->height);
  double sum = 0;
  size_t off = 0, n = static_cast<size_t>(got->width) * got->height;
  for (size_t i = 0; i < n; ++i) {
    int worst = 0;
    for (int c = 0; c < 3; ++c) {
      int d = std::abs(int(got->rgba[i * 4 + c]) - int(want->rgba[i * 4 + c]));
      sum += d;
      worst = std::max(worst, d);
    }
    if (worst > 40) ++off;
  }
  EXPECT_LT(sum / (n * 3.0), 1.5) << "mean channel difference";
  EXPECT_LT(static_cast<double>(off) / n, 0.005) << off << " pixels far off";
}

}  // namespace
}  // namespace tz
