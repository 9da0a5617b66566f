// The segment pool: one pooled copy for every position of every scene's code list, made one
// per physics step while the loading scene runs. Nothing is created after that.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Reflection.h"
#include "game/core/GameRecords.h"

namespace tz {

// Scene files write a scene's code list as a plain list of codes, or as
// {"listTerrain": [...]}.
template <>
struct JsonValue<ListCodeTerrain> {
  static Json To(const ListCodeTerrain& l) { return Json{{"listTerrain", l.listTerrain}}; }
  static bool From(const Json& j, ListCodeTerrain& l) {
    const Json* list = &j;
    if (j.is_object()) {
      auto it = j.find("listTerrain");
      if (it == j.end()) return false;
      list = &*it;
    }
    return JsonValue<std::vector<std::string>>::From(*list, l.listTerrain);
  }
};

class CreatePoolTerrains : public Component {
  TZ_COMPONENT(CreatePoolTerrains)
 public:
  // Segment templates, one per distinct code.
  std::vector<GameObject*> listTypeTerrain;
  // The scenes' code lists; the list index is the scene index.
  std::vector<ListCodeTerrain> listSceneTerrain;
  // The built pool, indexed like listSceneTerrain.
  std::vector<ListUseTerrain> listUseTerrain;
  int totalObject = 0;
  int runTime = 0;
  bool mesStart = false;
  int indexI = 0;
  int indexJ = 0;
  std::vector<GameObject*> listTerrainNow;

  // Marks the pool object to survive scene loads.
  void Awake() override;
  // Starts the build from the first position of the first scene. Once started, further calls
  // are ignored (logged): the pool is made once.
  void CallStart();
  // Makes at most one pooled object per physics step.
  void FixedUpdate() override;
  // Progress of the build, 0 to 1 (an empty set of scenes counts as complete).
  float GetPercent();

  bool IsComplete() const { return runTime >= totalObject && indexI >= SceneCount(); }
  int SceneCount() const { return static_cast<int>(listSceneTerrain.size()); }
  // Codes that had no template when the pool was built (their positions hold no object).
  const std::vector<std::string>& missingCodes() const { return missingCodes_; }

 private:
  GameObject* FindTemplate(const std::string& code) const;
  void CloseScene();
  std::vector<std::string> missingCodes_;
};

}  // namespace tz
