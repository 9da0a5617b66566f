// The game's small shared records: item placements on character bodies, track segment lists,
// mission and challenge collectibles, and the ItemAddHero component that carries placements.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Widgets.h"

namespace tz {

// Where an attachable item model sits on one character body.
struct SetupItemBody {
  std::string codeBody;     // character body code the placement applies to
  std::string nameBoneAdd;  // name of the bone object to attach to
  Vec3 localPoint{0.0f};    // position relative to the bone
  Vec3 localAngle{0.0f};    // rotation relative to the bone, Euler degrees
  Vec3 localScale{1.0f};    // per-axis scale factors

  SetupItemBody() = default;
  SetupItemBody(std::string codeBody, std::string nameBoneAdd, Vec3 localPoint, Vec3 localAngle,
                Vec3 localScale)
      : codeBody(std::move(codeBody)),
        nameBoneAdd(std::move(nameBoneAdd)),
        localPoint(localPoint),
        localAngle(localAngle),
        localScale(localScale) {}
  bool operator==(const SetupItemBody&) const = default;
};

// Segment codes of one track scene.
struct ListCodeTerrain {
  std::vector<std::string> listTerrain;

  ListCodeTerrain() = default;
  explicit ListCodeTerrain(std::vector<std::string> listTerrain)
      : listTerrain(std::move(listTerrain)) {}
};

// The pooled segments of one track scene.
struct ListUseTerrain {
  std::vector<GameObject*> listTerrain;

  ListUseTerrain() = default;
  explicit ListUseTerrain(std::vector<GameObject*> listTerrain)
      : listTerrain(std::move(listTerrain)) {}
};

// The icon and collectible model of one mission kind.
struct ListMissionsClass {
  Sprite* icon = nullptr;
  GameObject* model = nullptr;

  ListMissionsClass() = default;
  ListMissionsClass(Sprite* icon, GameObject* model) : icon(icon), model(model) {}
};

// One challenge letter and its collectible model.
struct ListChallengeClass {
  std::string value;
  GameObject* model = nullptr;

  ListChallengeClass() = default;
  ListChallengeClass(std::string value, GameObject* model)
      : value(std::move(value)), model(model) {}
};

// On every attachable item model: one placement per character body that can wear it.
class ItemAddHero : public Component {
  TZ_COMPONENT(ItemAddHero)
 public:
  std::vector<SetupItemBody> setupItem;
};

// Scene files author placements as
// {"codeBody":"N01","nameBoneAdd":"Foot_L","localPoint":[0,0,0],"localAngle":[0,0,0],
//  "localScale":[1,1,1]}; the two names are required, the vectors default to 0, 0 and 1.
template <>
struct JsonValue<SetupItemBody> {
  static Json To(const SetupItemBody& v);
  static bool From(const Json& j, SetupItemBody& v);
};

// Registers the component types of this module so scenes can name them.
void RegisterCoreGameTypes();

}  // namespace tz
