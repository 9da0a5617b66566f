// The renderer of headless runs: no GPU. It gathers every camera's scene like the GL renderer
// and counts the draw calls and instances that would be submitted, so figures and budgets can
// be checked without a display.
#include <fstream>
#include <vector>

#include "engine/core/World.h"
#include "engine/platform/Image.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiDrawList.h"

namespace tz {

namespace {

class NullRenderer : public Renderer {
 public:
  void Render(World& world, const UiDrawList* ui) override {
    FindCameras(world, screen_, targets_);
    FrameFigures f;
    f.frames = figures_.frames + 1;
    auto count = [&](const ViewParams& v) {
      gatherer_.Gather(world, v, scene_);
      f.drawCalls += scene_.DrawCalls();
      f.instances += scene_.instanceCount;
      f.triangles += scene_.triangleCount;
    };
    for (Camera* c : targets_) {
      ViewParams v = ViewParams::Of(*c, float(c->targetWidth) / float(c->targetHeight));
      v.pixelHeight = static_cast<float>(c->targetHeight);
      count(v);
    }
    const float aspect = 480.0f / 800.0f;
    if (screen_.empty()) count(ViewParams::Default(world, aspect));
    for (Camera* c : screen_) count(ViewParams::Of(*c, aspect));
    f.drawCalls += UiDrawCalls(ui);
    figures_ = f;
    RenderSettings::Of(world).frame = f;
  }
  bool hasGpu() const override { return false; }

 private:
  std::vector<Camera*> screen_, targets_;
  SceneGatherer gatherer_;
  FrameScene scene_;
};

}  // namespace

bool Renderer::SaveScreenshot(const std::string& path, std::string* error) {
  Picture img;
  if (!ReadScreen(img)) {
    if (error)
      *error = hasGpu() ? "the window's picture cannot be read" : "there is no GPU picture";
    return false;
  }
  std::vector<uint8_t> png = EncodePng(img);
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  f.close();
  if (png.empty() || !f) {
    if (error) *error = "cannot write " + path;
    return false;
  }
  return true;
}

std::unique_ptr<Renderer> MakeNullRenderer() { return std::make_unique<NullRenderer>(); }

}  // namespace tz
