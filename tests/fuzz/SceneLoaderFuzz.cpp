// Fuzz target for the scene loader (scene and prefab files are content a modder or a damaged
// install can change): any text either fails to parse as JSON or loads into a world, with or
// without errors, and never throws, crashes or makes more objects than the loader's limit.
// The prefabs it may name are the small ones of tests/fuzz/scene-content.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/Reflection.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"

#ifndef TZ_FUZZ_SCENE_CONTENT
#error "TZ_FUZZ_SCENE_CONTENT names the fuzz target's content folder"
#endif

namespace tz {
// A component with a field of each kind the loader fills in.
class FuzzProbe : public Component {
  TZ_COMPONENT(FuzzProbe)
 public:
  int count = 0;
  float speed = 1.0f;
  bool on = false;
  std::string label;
  Vec3 offset{0.0f};
  std::vector<int> list;
  GameObject* target = nullptr;
  std::vector<GameObject*> targets;
};

TZ_REFLECT(FuzzProbe) {
  t.Field("count", &FuzzProbe::count)
      .Field("speed", &FuzzProbe::speed)
      .Field("on", &FuzzProbe::on)
      .Field("label", &FuzzProbe::label)
      .Field("offset", &FuzzProbe::offset)
      .Field("list", &FuzzProbe::list)
      .Field("target", &FuzzProbe::target)
      .Field("targets", &FuzzProbe::targets);
}
}  // namespace tz

namespace {
void Check(bool ok) {
  if (!ok) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool registered = (tz::FuzzProbe::StaticType(), true);
  (void)registered;
  tz::Json scene = tz::Json::parse(data, data + size, nullptr, false, true);
  if (scene.is_discarded()) return 0;
  tz::World world;
  tz::SceneLoader loader(TZ_FUZZ_SCENE_CONTENT);
  bool ok = loader.LoadSceneFrom(world, "fuzz", scene);
  Check(ok == loader.errors().empty());
  Check(world.liveObjectCount() <= tz::SceneLoader::kMaxObjectsPerLoad + 1);
  // The same text as one object entry, the way pools instantiate.
  tz::World other;
  tz::SceneLoader again(TZ_FUZZ_SCENE_CONTENT);
  again.Instantiate(other, scene, nullptr);
  return 0;
}
