/*
 * Holds the registered SocialServices pointer: Set replaces it, null included, without deleting
 * the previous one.
 */
#include "game/screens/SocialServices.h"

namespace tz {

namespace {
SocialServices* registered = nullptr;
}  // namespace

SocialServices* SocialServices::Get() { return registered; }
void SocialServices::Set(SocialServices* services) { registered = services; }

}  // namespace tz
