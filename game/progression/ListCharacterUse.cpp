/*
 * Publishes the two template lists to the registry on Awake; an empty list leaves the one already
 * there in place.
 */
#include "game/progression/ListCharacterUse.h"

#include "game/core/Modules.h"

namespace tz {

TZ_REFLECT(ListCharacterUse) {
  t.Field("listHeroUse", &ListCharacterUse::listHeroUse)
      .Field("listSkisUse", &ListCharacterUse::listSkisUse);
}

void ListCharacterUse::Awake() {
  if (!listHeroUse.empty()) Modules::listHeroUse = listHeroUse;
  if (!listSkisUse.empty()) Modules::listSkisUse = listSkisUse;
}

}  // namespace tz
