// Draws a World: every camera (render targets first, then the window's cameras in depth
// order), then the UI draw list over the window's picture. Two backends: the GL renderer
// (OpenGL ES 3.0 shaders, also run on desktop GL 3.3 core) and the null renderer of headless
// runs, which gathers the same scene and counts the draw calls it would make.
#pragma once
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ScreenUi.h"

namespace tz {

class Window;
struct Picture;

class Renderer {
 public:
  virtual ~Renderer() = default;
  // One frame. The figures also go to RenderSettings::Of(world).frame.
  virtual void Render(World& world, const UiDrawList* ui) = 0;
  // The window's picture of the last frame (rows from the top); false without a GPU.
  virtual bool ReadScreen(Picture& out) { return false; }
  // ReadScreen written to `path` as a PNG file; false with `error` set when it cannot be.
  bool SaveScreenshot(const std::string& path, std::string* error);
  virtual bool hasGpu() const = 0;
  // True for a GL that rasterizes on the CPU (Mesa's llvmpipe and the like): its threads
  // finish a frame's pixels after Render returns, so the caller does best to show the
  // picture only when the next frame starts drawing and to step the
  // world meanwhile.
  virtual bool drawsOnCpu() const { return false; }
  const FrameFigures& figures() const { return figures_; }

 protected:
  FrameFigures figures_;
};

struct RendererOptions {
  std::string contentDir;  // textures not held as assets are read from contentDir/textures
  // Multisampling of the window's picture (smooth edges): samples per pixel, 1 for none,
  // clamped to what the GL offers. 0: 4 on a graphics chip, none on a software rasterizer
  // (Mesa's llvmpipe shades every sample: 4 samples cost 1.8 times the frame of one).
  int samples = 0;
  // Where linked shader programs are kept between runs (ProgramBinaryCache); empty: built
  // from their sources every time.
  std::string programCacheDir{};
};

std::unique_ptr<Renderer> MakeNullRenderer();
// The window's GL context must be current. Null with `error` set when the shaders do not
// build or the context lacks what they need.
std::unique_ptr<Renderer> MakeGlRenderer(Window& window, const RendererOptions& options,
                                         std::string* error);

}  // namespace tz
