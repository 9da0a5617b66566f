// The renderer's warm-up plan: every program variant and state a batch can be drawn with is
// prepared, each program linked before its first draw, and the textures the world names
// (switched-off objects too) are queued once, on the frames that look.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/WarmUpPlan.h"

namespace tz {
namespace {

std::vector<WarmUpStep> Steps(WarmUpPlan plan) {
  std::vector<WarmUpStep> out;
  for (; !plan.empty(); plan.Pop()) out.push_back(plan.next());
  return out;
}

TEST(WarmUpPlan, EveryVariantAndStateABatchCanUseIsDrawnAfterItsLink) {
  const std::vector<WarmUpStep> steps = Steps(WarmUpPlan());
  auto position = [&](WarmUpStep::Kind kind, int variant, bool blended) {
    for (size_t i = 0; i < steps.size(); ++i)
      if (steps[i].kind == kind && steps[i].variant.Index() == variant &&
          (kind != WarmUpStep::kDrawScene || steps[i].blended == blended))
        return static_cast<int>(i);
    return -1;
  };
  // The renderer's choice for a batch: its texture's mapping, two-sided when blended and lit,
  // discarding when opaque with a texture that has gaps.
  using V = SceneVariant;
  for (V::Texture t : {V::kNoTexture, V::kMeshUv, V::kBoxUv, V::kFacadeUv})
    for (bool blended : {false, true})
      for (bool lit : {false, true})
        for (bool holes : {false, true}) {
          V v;
          v.texture = t;
          v.twoSided = blended && lit;
          v.cutout = !blended && t != V::kNoTexture && holes;
          const int draw = position(WarmUpStep::kDrawScene, v.Index(), blended);
          const int link = position(WarmUpStep::kLinkScene, v.Index(), false);
          EXPECT_GE(draw, 0) << "variant " << v.Index() << (blended ? " blended" : " opaque");
          EXPECT_GE(link, 0) << "variant " << v.Index();
          EXPECT_LT(link, draw) << "variant " << v.Index();
        }
  EXPECT_TRUE(std::any_of(steps.begin(), steps.end(), [](const WarmUpStep& s) {
    return s.kind == WarmUpStep::kDrawScene && s.blob && s.blended;
  })) << "the blob shadows' picture";
  for (bool textured : {false, true})
    EXPECT_TRUE(std::any_of(steps.begin(), steps.end(), [&](const WarmUpStep& s) {
      return s.kind == WarmUpStep::kDrawSky && s.textured == textured;
    }));
  EXPECT_TRUE(std::any_of(steps.begin(), steps.end(), [](const WarmUpStep& s) {
    return s.kind == WarmUpStep::kMesh && s.name == "capsule:8";
  }));
}

TEST(WarmUpPlan, TexturesOfTheWorldAreQueuedOnceOnTheFramesThatLook) {
  World world{1};
  GameObject* pool = world.CreateObject("Pool");
  GameObject* segment = world.CreateObject("Segment", pool);
  segment->AddComponent<MeshRenderer>()->texture = "facade_yard";
  world.CreateObject("Fence", segment)->AddComponent<MeshRenderer>()->texture = "fence";
  world.CreateObject("Plain")->AddComponent<MeshRenderer>();  // no texture
  segment->SetActive(false);                                  // a pooled segment waiting to be laid
  auto textures = [](const WarmUpPlan& plan) {
    std::vector<std::string> out;
    for (const WarmUpStep& s : Steps(plan))
      if (s.kind == WarmUpStep::kTexture) out.push_back(s.name);
    return out;
  };
  EXPECT_EQ(WarmUpPlan::TexturesOf(world), (std::vector<std::string>{"facade_yard", "fence"}));

  WarmUpPlan plan;
  plan.Frame(world, 1);
  plan.Frame(world, WarmUpPlan::kFirstScanFrame + 1);
  EXPECT_TRUE(textures(plan).empty()) << "only on the frames that look";
  plan.Frame(world, WarmUpPlan::kFirstScanFrame);
  EXPECT_EQ(textures(plan), (std::vector<std::string>{"facade_yard", "fence"}));
  world.CreateObject("Train")->AddComponent<ParticleSystem>()->texture = "spark";
  plan.Frame(world, 2 * WarmUpPlan::kScanEvery);
  EXPECT_EQ(textures(plan), (std::vector<std::string>{"facade_yard", "fence", "spark"}));
  world.CreateObject("Late")->AddComponent<MeshRenderer>()->texture = "late";
  plan.Frame(world, WarmUpPlan::kLastScanFrame + WarmUpPlan::kScanEvery);
  EXPECT_EQ(textures(plan).size(), 3u) << "the first seconds only";
}

}  // namespace
}  // namespace tz
