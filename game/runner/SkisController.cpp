#include "game/runner/SkisController.h"

#include "game/core/Modules.h"

namespace tz {

TZ_REFLECT(SkisController) {
  t.Field("idSkis", &SkisController::idSkis)
      .Field("costSkis", &SkisController::costSkis)
      .Field("noteSkis", &SkisController::noteSkis)
      .Field("iconSale", &SkisController::iconSale)
      .Field("iconSkis", &SkisController::iconSkis);
}

TZ_REFLECT(PlaySparksSkis) {
  t.Field("parLeft", &PlaySparksSkis::parLeft)
      .Field("parRight", &PlaySparksSkis::parRight)
      .Method("PlayParticle", &PlaySparksSkis::PlayParticle);
}

TZ_REFLECT(CheckUseSkis) {
  t.Field("boneControllSkis", &CheckUseSkis::boneControllSkis)
      .Field("meshShowSkis", &CheckUseSkis::meshShowSkis);
}

void PlaySparksSkis::PlayParticle(bool leftSide) {
  ParticleSystem* p = leftSide ? parLeft : parRight;
  if (!p) return;
  p->Stop();
  p->Play();
}

void CheckUseSkis::FixedUpdate() {
  if (!meshShowSkis) return;
  bool attached = boneControllSkis && !boneControllSkis->children().empty();
  bool show = !attached && Modules::totalSkis > 0;
  if (meshShowSkis->activeSelf() != show) meshShowSkis->SetActive(show);
}

}  // namespace tz
