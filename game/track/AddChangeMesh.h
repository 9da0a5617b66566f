// Adds a copy of `objectCheck` under its object when it starts (a model swapped in by data).
#pragma once
#include "engine/core/Reflection.h"

namespace tz {

class AddChangeMesh : public Component {
  TZ_COMPONENT(AddChangeMesh)
 public:
  GameObject* objectCheck = nullptr;

  void Start() override;
};

}  // namespace tz
