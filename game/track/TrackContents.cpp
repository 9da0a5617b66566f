#include "game/track/TrackContents.h"

#include "engine/core/World.h"

namespace tz {

TZ_REFLECT(BarrierController) {
  t.Field("lengthBarrier", &BarrierController::lengthBarrier)
      .Field("percentShow", &BarrierController::percentShow)
      .Field("speedMove", &BarrierController::speedMove)
      .Field("objectOther", &BarrierController::objectOther)
      .Field("farMoreHide", &BarrierController::farMoreHide)
      .Field("listLights", &BarrierController::listLights)
      .Field("audioHorn", &BarrierController::audioHorn)
      .Field("percentPlay", &BarrierController::percentPlay)
      .Field("distancePlay", &BarrierController::distancePlay)
      .Field("statusPlay", &BarrierController::statusPlay)
      .Field("startNow", &BarrierController::startNow)
      .Method("CallStart", &BarrierController::CallStart)
      .Method("ResetBarrier", &BarrierController::ResetBarrier);
}

TZ_REFLECT(BarrierInformation) {
  t.Field("supportSkis", &BarrierInformation::supportSkis)
      .Field("typeBarrier", &BarrierInformation::typeBarrier)
      .Field("typeFalling", &BarrierInformation::typeFalling)
      .Field("isWallLeft", &BarrierInformation::isWallLeft)
      .Field("isWallRight", &BarrierInformation::isWallRight)
      .Field("neverDestroy", &BarrierInformation::neverDestroy)
      .Field("parentBarrier", &BarrierInformation::parentBarrier);
}

TZ_REFLECT(ItemInformation) {
  t.Field("typeItem", &ItemInformation::typeItem)
      .Field("percentShow", &ItemInformation::percentShow)
      .Field("objectOther", &ItemInformation::objectOther)
      .Field("pointFllow", &ItemInformation::pointFllow)
      .Field("meshShow", &ItemInformation::meshShow)
      .Field("speedRotate", &ItemInformation::speedRotate)
      .Field("heightItem", &ItemInformation::heightItem)
      .Field("valueText", &ItemInformation::valueText)
      .Field("indexText", &ItemInformation::indexText)
      .Field("checkShowItems", &ItemInformation::checkShowItems)
      .Field("startNow", &ItemInformation::startNow)
      .Method("CallStart", &ItemInformation::CallStart)
      .Method("ResetItem", &ItemInformation::ResetItem);
}

TZ_REFLECT(ItemBonusInformation) {
  t.Field("codeItem", &ItemBonusInformation::codeItem)
      .Field("indexInfo", &ItemBonusInformation::indexInfo)
      .Field("valueItem", &ItemBonusInformation::valueItem);
}

void BarrierInformation::Start() {
  if (!parentBarrier) parentBarrier = gameObject();
}

// Arming decides whether the obstacle shows when its segment is laid. Until the contents'
// rules are in, an obstacle simply shows.
void BarrierController::CallStart() {
  statusPlay = false;
  startNow = true;
}

void ItemInformation::CallStart() { startNow = true; }

void ItemInformation::ResetItem() {
  startNow = false;
  if (meshShow) meshShow->transform().setLocalEulerAngles(Vec3{0.0f});
}

void RegisterTrackContentTypes() {
  BarrierController::StaticType();
  BarrierInformation::StaticType();
  ItemInformation::StaticType();
  ItemBonusInformation::StaticType();
}

}  // namespace tz
