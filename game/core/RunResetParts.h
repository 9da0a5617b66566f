// The parts of the run reset (`Modules::ResetGame`) that belong to modules above the registry:
// the rival list of the online module starts again, and the track's raised pickups are put
// back. The composition registers the implementation; without one those parts are skipped.
#pragma once

namespace tz {

class RunResetParts {
 public:
  virtual ~RunResetParts() = default;

  // The rival list starts again (the online module's rival loader on `listResources`).
  virtual void RestartRivals() = 0;
  // The raised pickups and their effects go back to their pool (`poolOthers`).
  virtual void ResetRaisedItems() = 0;

  // The registered parts (null until they are set); the caller keeps them alive.
  static RunResetParts* Get();
  static void Set(RunResetParts* parts);
};

}  // namespace tz
