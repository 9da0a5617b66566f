/*
 * Keeps one shared pointer to the language tables; it does not own what it points to.
 */
#include "game/core/LanguageSource.h"

namespace tz {

namespace {
const LanguageSource* registered = nullptr;
}

const LanguageSource* LanguageSource::Get() { return registered; }
void LanguageSource::Set(const LanguageSource* source) { registered = source; }

}  // namespace tz
