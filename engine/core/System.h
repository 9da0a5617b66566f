// Engine services that take part in the frame: physics steps, audio mixing and so on.
#pragma once

namespace tz {

class System {
 public:
  virtual ~System() = default;
  virtual void FrameStart() {}         // after the input hook, before any component runs
  virtual void FixedStep(float dt) {}  // after every FixedUpdate pass
  virtual void FrameEnd() {}           // after the destroy queue
};

}  // namespace tz
