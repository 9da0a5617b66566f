// The catalogue of characters and hoverboard designs: two lists of templates in tile order,
// handed to the registry (Modules::listHeroUse, listSkisUse) when the object is created.
// A character template carries a HeroController with the catalogue fields (code, body code,
// price, description row) and a child "Model"; a board template a SkisController.
#pragma once
#include <vector>

#include "engine/core/Reflection.h"

namespace tz {

class ListCharacterUse : public Component {
  TZ_COMPONENT(ListCharacterUse)
 public:
  std::vector<GameObject*> listHeroUse;
  std::vector<GameObject*> listSkisUse;
  void Awake() override;
};

}  // namespace tz
