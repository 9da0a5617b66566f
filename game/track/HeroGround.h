// What the track asks of the running hero, whose module sits above the track's: the height of
// the ground just under it (the saved place on the track keeps it). The hero's component
// implements it; the track finds it with `GetComponent<HeroGround>()` on the registry's
// `mainCharacter`.
#pragma once

namespace tz {

class HeroGround {
 public:
  // The height of the ground the hero stands on, or would land on.
  virtual float GetGroundNear() = 0;

 protected:
  ~HeroGround() = default;
};

}  // namespace tz
