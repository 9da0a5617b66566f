// A track segment's own data: its code, its length along z, the substitutes that may stand
// in its place and whether it may stand behind the main menu. The stream lays it by these.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Reflection.h"

namespace tz {

class TerrainInformation : public Component {
  TZ_COMPONENT(TerrainInformation)
 public:
  std::string codeTerrain = "A00";
  // Length along z in world units; the segment's position is its centre.
  float lengthTerrain = 5.0f;
  // Codes of the segments that may replace this one at its position.
  std::vector<std::string> listTerrainRan;
  // Chance in percent (a draw of 0..99 below it) that a substitute is used.
  int percentRan = 0;
  bool supportMenu = true;

  // Called once when the pool makes this copy: indexes the segment's contents.
  void GetStart();
  // Called each time the segment is laid. With handleSafe the contents are reset over
  // several frames, otherwise at once.
  void Restart(bool handleSafe);

  // How often the segment was laid, and how the last lay asked for its reset.
  int restartCount() const { return restartCount_; }
  bool lastHandleSafe() const { return lastHandleSafe_; }
  bool started() const { return started_; }

 private:
  int restartCount_ = 0;
  bool lastHandleSafe_ = false;
  bool started_ = false;
};

}  // namespace tz
