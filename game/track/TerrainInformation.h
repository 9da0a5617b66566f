// A track segment's own data: its code, its length along z, the substitutes that may stand
// in its place and whether it may stand behind the main menu; and its contents (obstacles,
// coins, pickups and their replacements), indexed once and reset every time it is laid.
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

  // ---- contents (authored) ---------------------------------------------------------
  // Decoration hidden at the lowest effects level.
  GameObject* objectTwoSide = nullptr;
  // Direct children: contents shown by default / replacements hidden by default.
  GameObject* containDisplays = nullptr;
  GameObject* containInsteads = nullptr;
  // Children are coin groups; every child of a group is one content / one replacement.
  GameObject* coinDisplays = nullptr;
  GameObject* coinInsteads = nullptr;
  // More contents: an obstacle or pickup itself, otherwise each of its direct children.
  std::vector<GameObject*> listObjectChilds;

  // ---- derived (GetStart) and reset state ------------------------------------------
  std::vector<GameObject*> listDisplays;
  std::vector<GameObject*> listInsteads;
  std::vector<Vec3> listOriginPointDisplays;
  std::vector<Vec3> listOriginPointInsteads;
  int runReset = 0;
  int typeReset = 0;  // 0: replacements, 1: contents
  bool startReset = false;
  int handelPerTime = 10;

  // The longest segment the track lays, in world units.
  static constexpr float kLongestSegment = 1000.0f;
  // What is wrong with the authored values for the track (empty when they fit); the scene
  // loader refuses a file whose segment fails it.
  static std::string CheckAuthored(const TerrainInformation& t);

  // Called once when the pool makes this copy: indexes the segment's contents.
  void GetStart();
  // Called each time the segment is laid. With handleSafe the contents are reset over
  // several frames (handelPerTime operations a frame), otherwise at once.
  void Restart(bool handleSafe);
  // Continues a spread reset.
  void Update() override;

  // How often the segment was laid, and how the last lay asked for its reset.
  int restartCount() const { return restartCount_; }
  bool lastHandleSafe() const { return lastHandleSafe_; }
  bool started() const { return started_; }

 private:
  void ResetInstead(size_t i);
  void ResetDisplay(size_t i);
  int restartCount_ = 0;
  bool lastHandleSafe_ = false;
  bool started_ = false;
};

}  // namespace tz
