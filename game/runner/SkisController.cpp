/*
 * Exposes the board's catalogue fields to reflection under their own names; there is no behaviour
 * here.
 */
#include "game/runner/SkisController.h"

namespace tz {

TZ_REFLECT(SkisController) {
  t.Field("idSkis", &SkisController::idSkis)
      .Field("costSkis", &SkisController::costSkis)
      .Field("noteSkis", &SkisController::noteSkis)
      .Field("iconSale", &SkisController::iconSale)
      .Field("iconSkis", &SkisController::iconSkis);
}

}  // namespace tz
