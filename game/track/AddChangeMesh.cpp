/*
 * Clones objectCheck under its own object at Start and switches the copy on; without an
 * objectCheck it does nothing.
 */
#include "game/track/AddChangeMesh.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace tz {

TZ_REFLECT(AddChangeMesh) { t.Field("objectCheck", &AddChangeMesh::objectCheck); }

void AddChangeMesh::Start() {
  if (!objectCheck) return;
  GameObject* copy = world().Clone(objectCheck, gameObject());
  copy->SetActive(true);
}

}  // namespace tz
