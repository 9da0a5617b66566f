/*
 * Converts SetupItemBody to and from JSON, exposes ItemAddHero's setupItem to reflection, and
 * touches the StaticType of the core game types.
 */
#include "game/core/GameRecords.h"

#include "game/core/ListResourcesGame.h"

namespace tz {

TZ_REFLECT(ItemAddHero) { t.Field("setupItem", &ItemAddHero::setupItem); }

Json JsonValue<SetupItemBody>::To(const SetupItemBody& v) {
  return Json{{"codeBody", v.codeBody},
              {"nameBoneAdd", v.nameBoneAdd},
              {"localPoint", JsonValue<Vec3>::To(v.localPoint)},
              {"localAngle", JsonValue<Vec3>::To(v.localAngle)},
              {"localScale", JsonValue<Vec3>::To(v.localScale)}};
}

bool JsonValue<SetupItemBody>::From(const Json& j, SetupItemBody& v) {
  if (!j.is_object()) return false;
  // Parsing fills a local copy, so a failure part-way leaves the caller's value as it was.
  SetupItemBody out;
  auto code = j.find("codeBody");
  auto bone = j.find("nameBoneAdd");
  // Both names are required, though either may be an empty string.
  if (code == j.end() || bone == j.end()) return false;
  if (!JsonValue<std::string>::From(*code, out.codeBody)) return false;
  if (!JsonValue<std::string>::From(*bone, out.nameBoneAdd)) return false;
  const std::pair<const char*, Vec3*> vectors[] = {{"localPoint", &out.localPoint},
                                                   {"localAngle", &out.localAngle},
                                                   {"localScale", &out.localScale}};
  for (auto [key, dst] : vectors) {
    auto it = j.find(key);
    // A missing vector keeps the default from SetupItemBody, but one that is present and does not
    // parse rejects the whole record.
    if (it != j.end() && !JsonValue<Vec3>::From(*it, *dst)) return false;
  }
  v = std::move(out);
  return true;
}

void RegisterCoreGameTypes() {
  ItemAddHero::StaticType();
  ListResourcesGame::StaticType();
}

}  // namespace tz
