// What the GL renderer prepares ahead of need, a little each frame after its first one, so a
// page or a scene that shows something new does not stall the frame that shows it: every mesh
// program variant a batch can use is linked, and drawn once (an empty draw) in each of the
// states a batch draws it with, since a software GL (Mesa's llvmpipe) compiles its shading code
// for a program and state at the first draw, several milliseconds each; the unit meshes are
// sent; the textures that the world's MeshRenderers and particle effects name (switched-off
// ones too: the loading scene's segment pool names the city's) are read and sent. The world is
// looked over on the second frame and then once a second up to its third second: a look walks
// every object (a pooled city holds tens of thousands, several milliseconds), so it is done
// only while a loading scene shows, never while pages open. The UI programs are drawn too,
// into the window's picture and into a kept UI picture (another format: another compile), and
// the kept picture's draw over the world. The plan is the list and its order; the renderer
// does each step.
#pragma once
#include <cstddef>
#include <deque>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/render/SceneShaders.h"

namespace tz {

class World;

struct WarmUpStep {
  enum Kind { kLinkScene, kDrawScene, kLinkSky, kDrawSky, kDrawUi, kDrawKeptUi, kMesh, kTexture };
  // kDrawUi: the picture a UI batch reads (plain: none, the one-colour program).
  enum UiPicture { kPlain, kGlyphPage, kSprite };
  Kind kind = kMesh;
  SceneVariant variant{};  // kLinkScene, kDrawScene
  bool blended = false;    // kDrawScene: the see-through batches' state (else the opaque one)
  bool blob = false;       // kDrawScene: with the blob shadows' picture (clamped at its edges)
  bool textured = false;   // kLinkSky, kDrawSky: the sky with a panorama
  std::string name;        // kMesh, kTexture
  UiPicture uiPicture = kPlain;  // kDrawUi
  bool intoKept = false;         // kDrawUi: into a kept UI picture (else the window's)
  // kDrawUi: a picture whose sides are not powers of two (a software GL compiles apart for it)
  bool oddSize = false;
};

class WarmUpPlan {
 public:
  // The frames that look at the world's textures: the second, then every kScanEvery-th up to
  // kLastScanFrame.
  static constexpr int kFirstScanFrame = 2;
  static constexpr int kScanEvery = 60;
  static constexpr int kLastScanFrame = 180;

  // The fixed steps: programs, their draws, the sky's and the unit meshes.
  WarmUpPlan();

  // Called once a frame with the frame's number (1 for the first); queues the textures that
  // the world names and were not queued before, on the frames that look.
  void Frame(World& world, int frame);
  bool empty() const { return steps_.empty(); }
  size_t left() const { return steps_.size(); }
  const WarmUpStep& next() const { return steps_.front(); }
  void Pop() { steps_.pop_front(); }

  // Every texture name a MeshRenderer or ParticleSystem of `world` uses, switched-off objects
  // included, each once, in tree order.
  static std::vector<std::string> TexturesOf(World& world);

 private:
  std::deque<WarmUpStep> steps_;
  std::unordered_set<std::string> queuedTextures_;
};

}  // namespace tz
