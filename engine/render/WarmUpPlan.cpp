/*
 * Lays out the renderer's preparation as a list of steps, each describing one program link, trial
 * draw, mesh or texture. The constructor queues the fixed part in order: scene programs, sky, UI,
 * meshes. Frame then appends textures as scans of the object tree turn up new names.
 * queuedTextures_ lasts across scans and keeps a name from being queued twice, while TexturesOf
 * starts with a fresh set each time.
 */
#include "engine/render/WarmUpPlan.h"

#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"

namespace tz {

namespace {

void Walk(GameObject* g, std::unordered_set<std::string>& seen, std::vector<std::string>& out) {
  // A destroyed object hides its whole subtree, children included.
  if (!g || g->destroyed()) return;
  for (auto& c : g->components()) {
    const std::string* name = nullptr;
    if (auto* mr = dynamic_cast<MeshRenderer*>(c.get()))
      name = &mr->texture;
    else if (auto* ps = dynamic_cast<ParticleSystem*>(c.get()))
      name = &ps->texture;
    // Names keep the order in which they are first met, parents before children.
    if (name && !name->empty() && seen.insert(*name).second) out.push_back(*name);
  }
  for (GameObject* ch : g->children()) Walk(ch, seen, out);
}

}  // namespace

WarmUpPlan::WarmUpPlan() {
  using V = SceneVariant;
  const V::Texture textures[] = {V::kNoTexture, V::kMeshUv, V::kBoxUv, V::kFacadeUv};
  // The variants the renderer picks: opaque batches never two-sided, discarding only with a
  // texture; blended ones never discarding, two-sided when lit.
  std::vector<WarmUpStep> draws;
  auto add = [&](V::Texture t, bool twoSided, bool cutout, bool blended, bool blob = false) {
    WarmUpStep s;
    s.kind = WarmUpStep::kDrawScene;
    s.variant.texture = t;
    s.variant.twoSided = twoSided;
    s.variant.cutout = cutout;
    s.blended = blended;
    s.blob = blob;
    draws.push_back(s);
  };
  for (V::Texture t : textures) add(t, false, false, false);
  for (V::Texture t : textures)
    if (t != V::kNoTexture) add(t, false, true, false);
  for (V::Texture t : textures) add(t, false, false, true);
  for (V::Texture t : textures) add(t, true, false, true);
  add(V::kMeshUv, false, false, true, true);  // blob shadows and particles without a picture
  // Each program is linked just before its first draw, so a frame's budget holds both.
  std::unordered_set<int> linked;
  for (const WarmUpStep& d : draws) {
    // Blending and blob are not part of Index, so such draws share a program already linked: the
    // 16 draws need 11 links.
    if (linked.insert(d.variant.Index()).second) {
      WarmUpStep link;
      link.kind = WarmUpStep::kLinkScene;
      link.variant = d.variant;
      steps_.push_back(link);
    }
    steps_.push_back(d);
  }
  for (bool textured : {false, true}) {
    WarmUpStep link;
    link.kind = WarmUpStep::kLinkSky;
    link.textured = textured;
    steps_.push_back(link);
    // The copy keeps `textured`, so the draw uses the program linked just before it.
    WarmUpStep draw = link;
    draw.kind = WarmUpStep::kDrawSky;
    steps_.push_back(draw);
  }
  // Plain colour gives one step and the other two pictures give two each, so both targets together
  // make 10 steps.
  for (bool kept : {false, true})
    for (WarmUpStep::UiPicture picture :
         {WarmUpStep::kPlain, WarmUpStep::kGlyphPage, WarmUpStep::kSprite})
      for (bool odd : {false, true}) {
        if (picture == WarmUpStep::kPlain && odd) continue;  // reads no picture
        WarmUpStep s;
        s.kind = WarmUpStep::kDrawUi;
        s.uiPicture = picture;
        s.intoKept = kept;
        s.oddSize = odd;
        steps_.push_back(s);
      }
  WarmUpStep kept;
  kept.kind = WarmUpStep::kDrawKeptUi;
  steps_.push_back(kept);
  for (const char* mesh :
       {"box", "sphere", "sphere:12", "sphere:8", "cylinder", "cylinder:12", "cylinder:8", "cone",
        "cone:12", "cone:8", "capsule", "capsule:12", "capsule:8", "quad", "wedge"}) {
    WarmUpStep s;
    s.kind = WarmUpStep::kMesh;
    s.name = mesh;
    steps_.push_back(s);
  }
}

void WarmUpPlan::Frame(World& world, int frame) {
  // Multiples of kScanEvery are scanned up to the last scan frame, and kFirstScanFrame is scanned
  // whatever its remainder. Repeated scans pick up objects made after the first.
  if (frame > kLastScanFrame || (frame != kFirstScanFrame && frame % kScanEvery != 0)) return;
  for (std::string& name : TexturesOf(world)) {
    // The set takes its own copy here, before the name is moved into the step below.
    if (!queuedTextures_.insert(name).second) continue;
    WarmUpStep s;
    s.kind = WarmUpStep::kTexture;
    s.name = std::move(name);
    steps_.push_back(std::move(s));
  }
}

std::vector<std::string> WarmUpPlan::TexturesOf(World& world) {
  std::unordered_set<std::string> seen;
  std::vector<std::string> out;
  for (GameObject* r : world.roots()) Walk(r, seen, out);
  return out;
}

}  // namespace tz
