// The GL renderer in a real window on a private Xvfb screen (Mesa's llvmpipe): a seeded frame
// of a fixed scene against a stored picture, and the look settings, render targets, particles
// and UI lists checked in the pixels they produce.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "client/ClientApp.h"
#include "engine/core/World.h"
#include "engine/platform/Image.h"
#include "engine/platform/PictureChanges.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProgramBinaryCache.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureAsset.h"
#include "engine/ui/UiDrawList.h"
#include "support/GlesMode.h"
#include "support/HeadlessRun.h"
#include "support/VirtualScreen.h"

namespace tz {
namespace {

struct Rgb {
  int r, g, b;
};

Rgb PixelAt(const Picture& img, int x, int y) {
  const uint8_t* p = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
  return {p[0], p[1], p[2]};
}

std::optional<Picture> ReadPng(const std::filesystem::path& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return std::nullopt;
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  return DecodeImage(bytes);
}

// A window with the GL renderer on a private virtual screen.
class GlRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!test::VirtualScreen::Installed()) GTEST_SKIP() << "Xvfb is not installed (package xvfb)";
    ASSERT_TRUE(screen_.Start(480, 800, &why)) << why;
    window_ = Window::Open("render test", 480, 800, &why,
                           {.hidden = false, .vsync = false, .gles = test::WantGles()});
    ASSERT_TRUE(window_) << why;
    renderer_ = MakeGlRenderer(*window_, {}, &why);
    ASSERT_TRUE(renderer_) << why;
  }
  void TearDown() override {
    renderer_.reset();
    window_.reset();
  }

  GameObject* AddCamera(Vec3 pos, Vec3 euler, Vec4 clear = {0, 0, 0, 1}) {
    GameObject* g = world_.CreateObject("Camera");
    g->transform().setPosition(pos);
    g->transform().setEulerAngles(euler);
    auto* c = g->AddComponent<Camera>();
    c->clearColor = clear;
    return g;
  }
  MeshRenderer* AddMesh(const char* name, const char* mesh, Vec3 pos, Vec3 size, Vec4 color,
                        const char* material = "unlit") {
    GameObject* g = world_.CreateObject(name);
    g->transform().setPosition(pos);
    auto* m = g->AddComponent<MeshRenderer>();
    m->mesh = mesh;
    m->size = size;
    m->color = color;
    m->material = material;
    return m;
  }
  Picture Frame(const UiDrawList* ui = nullptr) {
    Input in;
    window_->PollEvents(in);
    renderer_->Render(world_, ui);
    Picture img;
    EXPECT_TRUE(renderer_->ReadScreen(img));
    return img;
  }
  // No sky and no fog: only what the test puts in front of the camera over black.
  void PlainLook() {
    RenderSettings& rs = RenderSettings::Of(world_);
    rs.sky.enabled = false;
    rs.fog.enabled = false;
  }

  test::VirtualScreen screen_;
  std::unique_ptr<Window> window_;
  std::unique_ptr<Renderer> renderer_;
  World world_{1};
};

// The fixed scene of tests/fixtures/render through the real client: every mesh kind and
// material, fog, bend, clouds, a blob shadow and particles, 30 frames at a fixed step, the
// screenshot taken by --screenshot --at. It must match the stored picture. To make the
// picture again after a wanted change: TZ_UPDATE_RENDER_REFERENCE=1 ./check -R Reference
TEST_F(GlRendererTest, ReferenceFrameOfAFixedScene) {
  const std::filesystem::path fixtures = TZ_TEST_FIXTURE_DIR "/render";
  const std::filesystem::path reference = fixtures / "look_frame30.png";
  std::string dataDir = test::MakeTempDataDir();
  std::filesystem::path shot = std::filesystem::path(dataDir) / "shot.png";
  renderer_.reset();  // the client opens its own window
  window_.reset();
  client::Options o;
  o.content = fixtures.string();
  o.samples = 4;  // the stored picture has smooth edges (a software GL draws none by default)
  o.scene = "look";
  o.seed = 7;
  o.dataDir = dataDir;
  o.clock = "2026-03-05T10:00:00";
  o.frameDt = 1.0 / 60.0;
  o.fixedStepWindowed = true;
  o.vsync = false;
  o.seconds = 1.0;
  o.screenshot = shot.string();
  o.screenshotAt = 0.5;
  o.gles = test::WantGles();  // the ES picture against the same (desktop GL) reference
  std::ostringstream sink;
  o.dumpStream = &sink;
  {
    client::ClientApp app(o);
    ASSERT_EQ(app.Run(), 0);
  }
  std::optional<Picture> got = ReadPng(shot);
  std::filesystem::remove_all(dataDir);
  ASSERT_TRUE(got) << "no screenshot written";
  ASSERT_EQ(got->width, 480);
  ASSERT_EQ(got->height, 800);
  // A blank or nearly blank picture would make a worthless reference.
  std::set<uint32_t> colours;
  for (size_t i = 0; i < got->rgba.size(); i += 4 * 7)
    colours.insert(got->rgba[i] << 16 | got->rgba[i + 1] << 8 | got->rgba[i + 2]);
  EXPECT_GT(colours.size(), 500u);

  if (const char* u = std::getenv("TZ_UPDATE_RENDER_REFERENCE"); u && std::string(u) == "1") {
    std::vector<uint8_t> png = EncodePng(*got);
    std::ofstream(reference, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    GTEST_SKIP() << "reference written to " << reference;
  }
  std::optional<Picture> want = ReadPng(reference);
  ASSERT_TRUE(want) << "missing reference " << reference
                    << " (TZ_UPDATE_RENDER_REFERENCE=1 ./check -R Reference makes it)";
  ASSERT_EQ(want->width, got->width);
  ASSERT_EQ(want->height, got->height);
  // Within a tolerance: other Mesa versions round a little differently; a wrong transform,
  // colour or missing object moves far more pixels by far more.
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

// The far end of a long straight stripe, with the four curved-world parameters.
struct BendCase {
  const char* name;
  BendSettings bend;
  int topShift;   // sign of the move of the stripe's top row (+: lower on screen)
  int sideShift;  // sign of the move of its far end across (+: to the right)
};

TEST_F(GlRendererTest, CurvedWorldMovesTheFarEndOfTheTrack) {
  PlainLook();
  AddCamera({0, 5, -8}, {14, 0, 0});
  AddMesh("Track", "box", {0, 0, 100}, {2, 0.2f, 200}, {1, 0, 0, 1});
  auto measure = [&](const BendSettings& b, int& top, float& farX) {
    RenderSettings::Of(world_).bend = b;
    Picture img = Frame();
    top = -1;
    for (int y = 0; y < img.height && top < 0; ++y)
      for (int x = 0; x < img.width; ++x) {
        Rgb p = PixelAt(img, x, y);
        if (p.r > 128 && p.g < 60) {
          top = y;
          break;
        }
      }
    // Mean x of the stripe over the 20 rows below its top.
    double sx = 0;
    int count = 0;
    for (int y = std::max(top, 0); y < std::min(top + 20, img.height); ++y)
      for (int x = 0; x < img.width; ++x) {
        Rgb p = PixelAt(img, x, y);
        if (p.r > 128 && p.g < 60) sx += x, ++count;
      }
    farX = count ? static_cast<float>(sx / count) : -1.0f;
  };
  int flatTop;
  float flatX;
  measure({}, flatTop, flatX);
  ASSERT_GE(flatTop, 0);
  EXPECT_NEAR(flatX, 240.0f, 3.0f);
  const BendCase cases[] = {
      {"down", {1.5f, 0, 0, 0}, +1, 0},
      {"up", {-0.3f, 0, 0, 0}, -1, 0},
      {"right", {0, 1.5f, 0, 0}, 0, +1},
      {"left", {0, -1.5f, 0, 0}, 0, -1},
      {"bias past the track", {1.5f, 1.5f, 400, 400}, 0, 0},
      {"down after a bias", {1.5f, 0, 60, 0}, +1, 0},
  };
  for (const BendCase& c : cases) {
    SCOPED_TRACE(c.name);
    int top;
    float x;
    measure(c.bend, top, x);
    ASSERT_GE(top, 0);
    if (c.topShift > 0) {
      EXPECT_GT(top, flatTop + 10);
    }
    if (c.topShift < 0) {
      EXPECT_LT(top, flatTop - 3);
    }
    if (c.topShift == 0 && c.sideShift == 0) {
      EXPECT_NEAR(top, flatTop, 1);
    }
    if (c.sideShift > 0) {
      EXPECT_GT(x, flatX + 10);
    }
    if (c.sideShift < 0) {
      EXPECT_LT(x, flatX - 10);
    }
    if (c.sideShift == 0) {
      EXPECT_NEAR(x, flatX, 3.0f);
    }
  }
}

// A white wall 50 units ahead, seen through fog of a blue colour.
TEST_F(GlRendererTest, FogBlendsByDistanceBetweenStartAndEnd) {
  PlainLook();
  AddCamera({0, 0, 0}, {0, 0, 0});
  AddMesh("Wall", "box", {0, 0, 50}, {200, 200, 1}, {1, 1, 1, 1});
  struct Case {
    const char* name;
    bool on;
    float start, end;
    float wallShare;  // how much of the wall's own colour is left
  } cases[] = {
      {"off", false, 0, 10, 1.0f},
      {"wall before the start", true, 60, 120, 1.0f},
      {"half way", true, 0, 99, 0.5f},
      {"a quarter in", true, 37.125f, 87.625f, 0.75f},
      {"wall past the end", true, 10, 40, 0.0f},
  };
  Rgb wall{};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FogSettings& fog = RenderSettings::Of(world_).fog;
    fog = {c.on, c.start, c.end, {0, 0, 1, 1}};
    Picture img = Frame();
    Rgb p = PixelAt(img, 240, 400);  // straight ahead: 49.5 units away
    if (!c.on) {
      wall = p;
      EXPECT_GT(wall.r, 200);
      continue;
    }
    EXPECT_NEAR(p.r, wall.r * c.wallShare, 4);
    EXPECT_NEAR(p.g, wall.g * c.wallShare, 4);
    EXPECT_NEAR(p.b, wall.b * c.wallShare + 255 * (1 - c.wallShare), 4);
  }
  // Fog is by distance, not depth: the wall's corner (about 60 units off) is foggier than
  // its middle (49.5).
  RenderSettings::Of(world_).fog = {true, 45, 65, {0, 0, 1, 1}};
  Picture img = Frame();
  Rgb corner = PixelAt(img, 2, 2), middle = PixelAt(img, 240, 400);
  EXPECT_GT(corner.b - corner.r, middle.b - middle.r + 100);
}

TEST_F(GlRendererTest, SkyFollowsItsColoursRotationAndSwitch) {
  RenderSettings& rs = RenderSettings::Of(world_);
  rs.fog.enabled = false;
  rs.sky.cloudiness = 0.0f;
  GameObject* cam = AddCamera({0, 2, 0}, {-30, 0, 0}, {0, 1, 0, 1});  // looking up
  (void)cam;
  rs.sky.topColor = {1, 0, 0, 1};
  Rgb red = PixelAt(Frame(), 240, 100);
  rs.sky.topColor = {0, 0, 1, 1};
  Rgb blue = PixelAt(Frame(), 240, 100);
  EXPECT_GT(red.r, 200);
  EXPECT_LT(red.b, 60);
  EXPECT_GT(blue.b, 200);
  EXPECT_LT(blue.r, 60);

  // Clouds turn with the sky's rotation; a whole turn is the same sky.
  rs.sky.topColor = {0.2f, 0.4f, 0.9f, 1};
  rs.sky.cloudiness = 1.0f;
  auto skyAt = [&](float deg) {
    rs.sky.rotation = deg;
    return Frame();
  };
  Picture a = skyAt(0), b = skyAt(40), c = skyAt(360);
  double ab = 0, ac = 0;
  for (size_t i = 0; i < a.rgba.size(); i += 4)
    for (int k = 0; k < 3; ++k) {
      ab += std::abs(a.rgba[i + k] - b.rgba[i + k]);
      ac += std::abs(a.rgba[i + k] - c.rgba[i + k]);
    }
  size_t n = a.rgba.size() / 4 * 3;
  EXPECT_GT(ab / n, 3.0) << "turning the sky moved nothing";
  EXPECT_LT(ac / n, 0.5) << "a whole turn should give the same sky";

  // Off: only the camera's clear colour.
  rs.sky.enabled = false;
  Rgb clear = PixelAt(Frame(), 240, 100);
  EXPECT_EQ(clear.r, 0);
  EXPECT_EQ(clear.g, 255);
  EXPECT_EQ(clear.b, 0);
}

// The race's live view: a second camera draws a 60 x 80 picture that the game reads back,
// while the window shows the main camera's view.
TEST_F(GlRendererTest, RenderTargetIsReadBackWithItsSizeAndContent) {
  PlainLook();
  AddCamera({0, 1, 0}, {0, 180, 0});  // the window looks away from the box
  AddMesh("Box", "box", {0, 1, 6}, {3, 3, 1}, {0, 1, 0, 1});
  GameObject* live = world_.CreateObject("LiveView");
  live->transform().setPosition({0, 1, 0});
  auto* cam = live->AddComponent<Camera>();
  cam->targetWidth = 60;
  cam->targetHeight = 80;
  cam->clearColor = {1, 0, 1, 1};

  Picture screen = Frame();
  Picture pic;
  ASSERT_TRUE(cam->ReadTarget(pic));
  EXPECT_EQ(pic.width, 60);
  EXPECT_EQ(pic.height, 80);
  EXPECT_TRUE(pic.valid());
  EXPECT_EQ(cam->targetVersion, 1u);
  Rgb centre = PixelAt(pic, 30, 40), corner = PixelAt(pic, 1, 1);
  EXPECT_GT(centre.g, 200);
  EXPECT_LT(centre.r, 30);
  EXPECT_GT(corner.r, 200);  // the clear colour around the box
  EXPECT_GT(corner.b, 200);
  Rgb seen = PixelAt(screen, 240, 400);
  EXPECT_LT(seen.g, 30) << "the window's camera looks the other way";

  // The box moved up in the picture's top half: rows run from the top.
  live->transform().setPosition({0, -0.5f, 0});
  Frame();
  ASSERT_TRUE(cam->ReadTarget(pic));
  EXPECT_GT(PixelAt(pic, 30, 25).g, 200);
  EXPECT_EQ(cam->targetVersion, 2u);

  // A new size takes effect on the next frame; a switched-off camera is not drawn.
  cam->targetWidth = 30;
  cam->targetHeight = 40;
  Frame();
  ASSERT_TRUE(cam->ReadTarget(pic));
  EXPECT_EQ(pic.width, 30);
  EXPECT_EQ(pic.height, 40);
  cam->setEnabled(false);
  Frame();
  EXPECT_EQ(cam->targetVersion, 3u);
}

// Many objects of few kinds cost few draw calls, and the null renderer of headless runs
// counts exactly what the GL renderer submits.
TEST_F(GlRendererTest, BatchesAndCountsDrawCallsLikeTheNullRenderer) {
  AddCamera({0, 6, -10}, {15, 0, 0});
  for (int i = 0; i < 400; ++i)
    AddMesh("Box", "box", {float(i % 20) - 10.0f, 0.5f, float(i / 20) * 3.0f}, Vec3(0.8f),
            {0.8f, 0.3f, 0.2f, 1}, "lit");
  for (int i = 0; i < 50; ++i) {
    MeshRenderer* m = AddMesh("Ball", "sphere", {float(i % 10) - 5.0f, 2.0f, float(i / 10) * 6.0f},
                              Vec3(0.8f), {0.2f, 0.3f, 0.9f, 1}, "lit");
    m->castShadow = true;
  }
  Frame();
  FrameFigures gl = renderer_->figures();
  // Boxes, the balls in the detail levels their distances give (the nearest rows have 20
  // and 16 sides, the farther 12), the sky and one batch of shadows.
  EXPECT_EQ(gl.drawCalls, 6);
  EXPECT_EQ(RenderSettings::Of(world_).frame.drawCalls, 6);
  std::unique_ptr<Renderer> null = MakeNullRenderer();
  null->Render(world_, nullptr);
  EXPECT_EQ(null->figures().drawCalls, gl.drawCalls);
  EXPECT_EQ(null->figures().instances, gl.instances);
  EXPECT_GE(gl.instances, 400);
}

// An opaque object shows what is behind it only where its texture is see-through (a fence's
// gaps) or where it has no opacity at all; a texture without gaps hides everything behind.
TEST_F(GlRendererTest, OpaqueObjectsShowWhatIsBehindOnlyThroughTheirTexturesGaps) {
  PlainLook();
  AddCamera({0, 0, 0}, {0, 0, 0});
  AddMesh("Behind", "box", {0, 0, 20}, {40, 40, 1}, {1, 0, 0, 1});
  auto picture = [&](const char* name, bool gaps) {
    auto t = std::make_unique<TextureAsset>();
    t->name = name;
    t->image.width = t->image.height = 8;
    t->image.rgba.resize(8 * 8 * 4);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        uint8_t* p = &t->image.rgba[(y * 8 + x) * 4];
        p[0] = p[2] = 0;
        p[1] = 255;
        p[3] = gaps && x < 4 ? 0 : 255;  // the left half a gap
      }
    world_.assets().Add(std::move(t));
  };
  picture("gappy", true);
  picture("solid", false);
  MeshRenderer* front = AddMesh("Front", "box", {0, 0, 10}, {4, 4, 0.1f}, {1, 1, 1, 1}, "lit");
  auto sides = [&] {
    Picture img = Frame();
    return std::pair{PixelAt(img, 240 - 70, 400), PixelAt(img, 240 + 70, 400)};
  };
  auto isRed = [](Rgb p) { return p.r > 200 && p.g < 40; };
  auto isGreen = [](Rgb p) { return p.g > 100 && p.r < 40; };

  front->texture = "gappy";
  auto [a, b] = sides();
  EXPECT_TRUE((isRed(a) && isGreen(b)) || (isGreen(a) && isRed(b)))
      << a.r << "," << a.g << " / " << b.r << "," << b.g;
  front->texture = "solid";
  std::tie(a, b) = sides();
  EXPECT_TRUE(isGreen(a) && isGreen(b)) << a.r << "," << a.g << " / " << b.r << "," << b.g;
  front->color.w = 0.0f;  // no opacity: not drawn at all
  std::tie(a, b) = sides();
  EXPECT_TRUE(isRed(a) && isRed(b));
}

// The renderer reports the bytes of the pictures it holds, every mipmap level counted, and a
// picture uploaded again replaces its old bytes; the null renderer holds none.
TEST_F(GlRendererTest, TextureBytesCountEveryLevelOfEveryPicture) {
  PlainLook();
  AddCamera({0, 0, 0}, {0, 0, 0});
  // The warm-up done first: it lays its own small picture (WarmUpPlan.h).
  for (int i = 0; i < 300 && (i == 0 || renderer_->figures().warmUpLeft > 0); ++i) Frame();
  ASSERT_EQ(renderer_->figures().warmUpLeft, 0);
  const uint64_t before = renderer_->figures().textureBytes;
  EXPECT_GT(before, 0u);  // its own: white, the blob, the clouds' noise, the warm-up's
  auto t = std::make_unique<TextureAsset>();
  t->name = "strip";
  t->image.width = 16;
  t->image.height = 8;
  t->image.rgba.assign(16 * 8 * 4, 200);
  TextureAsset* asset = static_cast<TextureAsset*>(world_.assets().Add(std::move(t)));
  AddMesh("Strip", "box", {0, 0, 10}, {4, 2, 0.1f}, {1, 1, 1, 1})->texture = "strip";
  Frame();
  const uint64_t chain = (16 * 8 + 8 * 4 + 4 * 2 + 2 * 1 + 1 * 1) * 4;
  EXPECT_EQ(renderer_->figures().textureBytes, before + chain);
  EXPECT_EQ(RenderSettings::Of(world_).frame.textureBytes, before + chain);
  ++asset->version;
  Frame();
  EXPECT_EQ(renderer_->figures().textureBytes, before + chain);
  std::unique_ptr<Renderer> null = MakeNullRenderer();
  null->Render(world_, nullptr);
  EXPECT_EQ(null->figures().textureBytes, 0u);
}

// Particles are simulated from the effect's fields and drawn as billboards; after Stop the
// last ones fade and the picture is clear again.
TEST_F(GlRendererTest, ParticlesDrawWhilePlayingAndFadeAfterStop) {
  PlainLook();
  AddCamera({0, 1, -6}, {0, 0, 0});
  GameObject* g = world_.CreateObject("Sparks");
  auto* ps = g->AddComponent<ParticleSystem>();
  ps->loop = true;
  ps->rate = 60;
  ps->maxParticles = 40;
  ps->lifetime = 0.6f;
  ps->speed = 1.5f;
  ps->startSize = 0.6f;
  ps->color = {1, 0, 1, 1};
  auto magenta = [&] {
    Picture img = Frame();
    int n = 0;
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x) {
        Rgb p = PixelAt(img, x, y);
        if (p.r > 60 && p.b > 60 && p.g < 20) ++n;
      }
    return n;
  };
  EXPECT_EQ(magenta(), 0);
  ps->Play();
  for (int i = 0; i < 20; ++i) world_.Step(1.0f / 60.0f);
  EXPECT_GT(magenta(), 300);
  ps->Stop();
  for (int i = 0; i < 60; ++i) world_.Step(1.0f / 60.0f);
  EXPECT_EQ(magenta(), 0);
}

// A UI list made by hand: a solid quad, a textured quad, a clipped quad, and the texture
// cache that uploads a picture again only when its version grows.
TEST_F(GlRendererTest, DrawsUiListsWithTexturesClipsAndVersions) {
  PlainLook();
  AddCamera({0, 0, 0}, {0, 0, 0});
  Picture pic;
  pic.width = pic.height = 2;
  pic.rgba = {0, 0, 255, 255, 255, 255, 0, 255, 255, 255, 0, 255, 255, 255, 0, 255};
  UiDrawList ui;
  auto quad = [&](Vec2 a, Vec2 b, Vec4 col) {
    Vec2 p[6] = {a, {b.x, a.y}, b, a, b, {a.x, b.y}};
    Vec2 uv[6] = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 6; ++i) ui.vertices.push_back({p[i], uv[i], col});
  };
  quad({0, 0}, {240, 400}, {1, 0, 0, 1});
  ui.batches.push_back({{}, {0, 0, 480, 800}, 0, 6});
  quad({240, 400}, {480, 800}, {1, 1, 1, 1});
  ui.batches.push_back({{&pic, 42, 1}, {0, 0, 480, 800}, 6, 6});
  quad({0, 0}, {480, 800}, {0, 1, 0, 0.5f});  // half see-through, only inside the clip
  ui.batches.push_back({{}, {0, 700, 240, 100}, 12, 6});

  Picture img = Frame(&ui);
  Rgb solid = PixelAt(img, 120, 200), texTopLeft = PixelAt(img, 300, 500),
      texOther = PixelAt(img, 420, 700), clipped = PixelAt(img, 120, 750),
      outside = PixelAt(img, 360, 200);
  EXPECT_GT(solid.r, 250);
  EXPECT_LT(solid.g, 5);
  EXPECT_GT(texTopLeft.b, 250);  // the picture's first row is its top
  EXPECT_LT(texTopLeft.r, 5);
  EXPECT_GT(texOther.r, 250);
  EXPECT_GT(texOther.g, 250);
  EXPECT_NEAR(clipped.g, 128, 3);  // green at half over black
  EXPECT_EQ(outside.g, 0);
  EXPECT_EQ(renderer_->figures().drawCalls, 3);

  pic.rgba[0] = 255;
  pic.rgba[2] = 0;  // the top-left pixel turns red...
  EXPECT_GT(PixelAt(Frame(&ui), 300, 500).b, 250) << "same version: the cached picture";
  ui.batches[1].texture.version = 2;
  Rgb now = PixelAt(Frame(&ui), 300, 500);
  EXPECT_GT(now.r, 250);
  EXPECT_LT(now.b, 5);
}

// A page whose plain, nearly opaque panels hide the world: the world behind them is kept from
// the first frame (what shows through stays still), the band they leave open is drawn live,
// and once the panels go the whole world is live again. A plain picture's colour tints as the
// texture read would.
TEST_F(GlRendererTest, WorldBehindNearlyOpaquePanelsIsKeptAndDrawnLiveWhereItShows) {
  PlainLook();
  AddCamera({0, 0, 0}, {0, 0, 0});
  // A red block behind the upper panel and a blue one in the open band.
  MeshRenderer* hidden = AddMesh("Hidden", "box", {0, 2.2f, 8}, {6, 2, 1}, {1, 0, 0, 1});
  MeshRenderer* shown = AddMesh("Shown", "box", {0, 0, 8}, {6, 1, 1}, {0, 0, 1, 1});
  Picture blue;
  blue.width = blue.height = 4;
  for (int i = 0; i < 16; ++i) blue.rgba.insert(blue.rgba.end(), {0, 0, 255, 255});
  UiDrawList page;
  auto quad = [&](UiDrawList& ui, Vec2 a, Vec2 b, Vec4 col) {
    Vec2 p[6] = {a, {b.x, a.y}, b, a, b, {a.x, b.y}};
    for (int i = 0; i < 6; ++i) ui.vertices.push_back({p[i], {0, 0}, col});
  };
  quad(page, {0, 0}, {480, 300}, {1, 1, 1, 0.95f});
  quad(page, {0, 500}, {480, 800}, {1, 1, 1, 0.95f});
  page.batches.push_back({{&blue, 77, 1}, {0, 0, 480, 800}, 0, 12});

  Picture first = Frame(&page);
  const Rgb upper = PixelAt(first, 240, 150), band = PixelAt(first, 240, 400);
  EXPECT_NEAR(upper.b, 242, 3) << "the plain picture's blue at 95 %";
  EXPECT_NEAR(upper.r, 13, 3) << "the red block shows through at 5 %";
  EXPECT_GT(band.b, 200);
  EXPECT_LT(band.r, 20);

  hidden->color = {0, 1, 0, 1};  // behind the panel: the kept world still shows red
  shown->color = {1, 1, 0, 1};   // in the open band: drawn live
  Picture next = Frame(&page);
  EXPECT_NEAR(PixelAt(next, 240, 150).r, upper.r, 1);
  EXPECT_NEAR(PixelAt(next, 240, 150).g, upper.g, 1);
  EXPECT_GT(PixelAt(next, 240, 400).r, 200);
  EXPECT_GT(PixelAt(next, 240, 400).g, 200);

  UiDrawList none;
  Picture after = Frame(&none);
  EXPECT_GT(PixelAt(after, 240, 150).g, 200) << "no panel: the world is live everywhere";
}

// A dialog over the world: the menu's button, the dimming over the whole screen, the panel. The
// dimming mixed into the world's and the button's shading, and the list kept once it repeats,
// give the picture blending each layer over the one before gives.
TEST_F(GlRendererTest, ADialogsDimmingAndItsKeptListLookAsLayersBlendedInTurn) {
  PlainLook();
  AddCamera({0, 0, 0}, {0, 0, 0});
  MeshRenderer* box = AddMesh("World", "box", {0, 0, 8}, {20, 20, 1}, {1, 0, 0, 1});
  Picture white;
  white.width = white.height = 2;
  white.rgba.assign(16, 255);
  UiDrawList ui;
  auto quad = [&](Vec2 a, Vec2 b, Vec4 col) {
    Vec2 p[6] = {a, {b.x, a.y}, b, a, b, {a.x, b.y}};
    for (int i = 0; i < 6; ++i) ui.vertices.push_back({p[i], {0, 0}, col});
  };
  quad({0, 700}, {240, 800}, {0, 1, 0, 1});        // the menu's button
  quad({0, 0}, {480, 800}, {0, 0, 0.5f, 0.5f});    // the dimming
  quad({100, 200}, {380, 600}, {1, 1, 1, 0.75f});  // the panel
  ui.batches.push_back({{&white, 5, 1}, {0, 0, 480, 800}, 0, 18});

  const Rgb world = PixelAt(Frame(), 240, 100);  // the red box alone
  ASSERT_GT(world.r, 200);
  for (int frame = 0; frame < 3; ++frame) {  // drawn, then kept and laid over the world
    SCOPED_TRACE(frame);
    Picture img = Frame(&ui);
    const Rgb dimmed = PixelAt(img, 240, 100), button = PixelAt(img, 120, 750),
              panel = PixelAt(img, 240, 400);
    EXPECT_NEAR(dimmed.r, world.r / 2, 2);
    EXPECT_NEAR(dimmed.b, 64, 2);
    EXPECT_NEAR(button.g, 128, 2);
    EXPECT_NEAR(button.b, 64, 2);
    EXPECT_NEAR(panel.r, 191 + world.r / 8, 3);
    EXPECT_NEAR(panel.b, 191 + 16, 3);
  }
  EXPECT_LT(renderer_->figures().drawCalls, 4) << "the kept list is one draw";
  box->color = {0, 1, 0, 1};  // the world under a kept list is still drawn live
  EXPECT_NEAR(PixelAt(Frame(&ui), 240, 100).g, world.r / 2, 3);
  for (int i = 0; i < 6; ++i) ui.vertices[i].color = {1, 1, 0, 1};  // a changed list: as it is
  EXPECT_NEAR(PixelAt(Frame(&ui), 120, 750).r, 128, 2);
}

// A UI picture that logs which rows each version changed (a glyph atlas page) is sent again by
// those rows alone and without smaller levels; a version the log does not reach sends it whole.
TEST_F(GlRendererTest, UiPicturesThatLogTheirRowsAreSentAgainByRows) {
  PlainLook();
  AddCamera({0, 0, 0}, {0, 0, 0});
  for (int i = 0; i < 300 && (i == 0 || renderer_->figures().warmUpLeft > 0); ++i) Frame();
  const uint64_t before = renderer_->figures().textureBytes;
  Picture pic;
  pic.width = pic.height = 64;
  auto paint = [&](int first, int end, std::array<uint8_t, 3> c) {
    for (int y = first; y < end; ++y)
      for (int x = 0; x < 64; ++x) {
        uint8_t* p = &pic.rgba[(static_cast<size_t>(y) * 64 + x) * 4];
        p[0] = c[0], p[1] = c[1], p[2] = c[2], p[3] = 255;
      }
  };
  pic.rgba.resize(64 * 64 * 4);
  paint(0, 64, {0, 0, 255});
  PictureChanges log;
  UiDrawList ui;
  Vec2 corners[6] = {{0, 0}, {480, 0}, {480, 800}, {0, 0}, {480, 800}, {0, 800}};
  Vec2 uv[6] = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}};
  for (int i = 0; i < 6; ++i) ui.vertices.push_back({corners[i], uv[i], {1, 1, 1, 1}});
  ui.batches.push_back({{&pic, 77, 1, &log}, {0, 0, 480, 800}, 0, 6});
  auto top = [](const Picture& img) { return PixelAt(img, 240, 100); };
  auto bottom = [](const Picture& img) { return PixelAt(img, 240, 700); };

  Picture img = Frame(&ui);
  EXPECT_GT(top(img).b, 250);
  EXPECT_EQ(renderer_->figures().textureBytes, before + 64 * 64 * 4) << "no smaller levels";
  paint(0, 32, {255, 0, 0});
  log.Note(2, 0, 32);
  ui.batches[0].texture.version = 2;
  img = Frame(&ui);
  EXPECT_GT(top(img).r, 250);
  EXPECT_GT(bottom(img).b, 250);
  // Rows changed without a note stay as they were sent: only the noted band goes.
  paint(32, 64, {0, 255, 0});
  paint(0, 32, {255, 255, 255});
  log.Note(3, 0, 32);
  ui.batches[0].texture.version = 3;
  img = Frame(&ui);
  EXPECT_GT(top(img).g, 250);
  EXPECT_GT(bottom(img).b, 250);
  EXPECT_LT(bottom(img).g, 5);
  // A version the log does not hold every step to: the whole picture again.
  ui.batches[0].texture.version = 10;
  img = Frame(&ui);
  EXPECT_GT(bottom(img).g, 250);
  EXPECT_EQ(renderer_->figures().textureBytes, before + 64 * 64 * 4);
}

// The phone's API: the same shaders with the ES version line draw the same picture on an
// OpenGL ES 3.0 context as on desktop GL.
TEST_F(GlRendererTest, OpenGlEsContextDrawsTheSamePicture) {
  if (test::WantGles()) GTEST_SKIP() << "compares desktop GL with ES: run on desktop GL";
  RenderSettings& rs = RenderSettings::Of(world_);
  rs.fog = {true, 20, 80, {0.8f, 0.7f, 0.6f, 1}};
  rs.bend = {1.0f, 0.5f, 5, 5};
  AddCamera({0, 4, -8}, {12, 0, 0});
  AddMesh("Track", "box", {0, 0, 60}, {6, 0.2f, 120}, {0.9f, 0.3f, 0.2f, 1}, "lit");
  AddMesh("Ball", "sphere", {2, 1, 6}, Vec3(2), {0.2f, 0.5f, 0.9f, 1}, "lit")->castShadow = true;
  Picture desktop = Frame();
  ASSERT_FALSE(window_->IsGles());
  renderer_.reset();
  window_.reset();
  std::string why;
  window_ = Window::Open("render test (ES)", 480, 800, &why,
                         {.hidden = false, .vsync = false, .gles = true});
  ASSERT_TRUE(window_) << why;
  ASSERT_TRUE(window_->IsGles());
  renderer_ = MakeGlRenderer(*window_, {}, &why);
  ASSERT_TRUE(renderer_) << "the ES shaders: " << why;
  Picture es = Frame();
  ASSERT_EQ(es.rgba.size(), desktop.rgba.size());
  double sum = 0;
  for (size_t i = 0; i < es.rgba.size(); ++i)
    sum += std::abs(int(es.rgba[i]) - int(desktop.rgba[i]));
  EXPECT_LT(sum / es.rgba.size(), 1.0);
}

// --screenshot in a headless run has no picture to take: refused before anything runs.
// Linked programs are kept in the folder given; the next renderer loads them, and one whose
// kept binary the driver refuses builds its programs again and replaces the files.
TEST_F(GlRendererTest, KeptProgramBinariesAreUsedAndRefusedOnesRebuilt) {
  std::string dataDir = test::MakeTempDataDir();
  const std::filesystem::path folder = std::filesystem::path(dataDir) / "shaders";
  RendererOptions ro;
  ro.programCacheDir = folder.string();
  PlainLook();
  AddCamera({0, 0, -5}, {0, 0, 0});
  AddMesh("Box", "box", {0, 0, 0}, {2, 2, 2}, {1, 0, 0, 1});
  auto centre = [&] {
    Picture img = Frame();
    return PixelAt(img, 240, 400);
  };
  std::string why;
  renderer_ = MakeGlRenderer(*window_, ro, &why);
  ASSERT_TRUE(renderer_) << why;
  Rgb first = centre();
  EXPECT_GT(first.r, 200);
  std::vector<std::filesystem::path> files;
  for (auto& e : std::filesystem::directory_iterator(folder)) files.push_back(e.path());
  if (files.empty()) {
    std::filesystem::remove_all(dataDir);
    GTEST_SKIP() << "this GL keeps no program binaries";
  }
  EXPECT_EQ(files.size(), 5u);  // scene, sky, UI, plain-coloured UI, kept UI
  // Loaded from the files: the same picture.
  renderer_ = MakeGlRenderer(*window_, ro, &why);
  ASSERT_TRUE(renderer_) << why;
  EXPECT_EQ(centre().r, first.r);
  // Well-formed files whose binaries are garbage: refused by the driver, built again.
  for (const auto& f : files) {
    std::string name = f.stem().string();  // program-KEY
    uint64_t key = std::stoull(name.substr(name.find('-') + 1), nullptr, 16);
    ProgramBinaryCache::Binary junk;
    junk.format = 0x1234;
    junk.bytes.assign(64, 0xab);
    std::ofstream(f, std::ios::binary | std::ios::trunc) << ProgramBinaryCache::Encode(key, junk);
  }
  renderer_ = MakeGlRenderer(*window_, ro, &why);
  ASSERT_TRUE(renderer_) << why;
  EXPECT_EQ(centre().r, first.r);
  for (const auto& f : files) {
    std::ifstream in(f, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string name = f.stem().string();
    auto kept = ProgramBinaryCache::Decode(
        std::stoull(name.substr(name.find('-') + 1), nullptr, 16), bytes);
    ASSERT_TRUE(kept) << f;
    EXPECT_NE(kept->format, 0x1234u) << "the refused binary was replaced";
  }
  std::filesystem::remove_all(dataDir);
}

TEST(ClientScreenshot, RefusedWithoutGl) {
  client::Options o;
  o.headless = true;
  o.screenshot = "/nonexistent/never.png";
  o.content = TZ_TEST_CONTENT_DIR;
  EXPECT_EQ(client::ClientApp(o).Run(), 2);
}

}  // namespace
}  // namespace tz
