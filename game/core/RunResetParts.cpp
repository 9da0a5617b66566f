/*
 * A plain pointer slot: Set overwrites it without deleting the old object.
 */
#include "game/core/RunResetParts.h"

namespace tz {

namespace {
RunResetParts* registered = nullptr;
}  // namespace

RunResetParts* RunResetParts::Get() { return registered; }
void RunResetParts::Set(RunResetParts* parts) { registered = parts; }

}  // namespace tz
