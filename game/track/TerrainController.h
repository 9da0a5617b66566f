// The endless track: lays pooled segments end to end along z, slides them towards the hero
// every frame of play, recycles the one left behind and lays the next; owns the game speed
// ramp, the distance score and its head-up text, the world's slide after a fatal crash, the
// bonus-scene rewind and the saved place the next run resumes from.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/ui/Widgets.h"

namespace tz {

class CreatePoolTerrains;
class TerrainInformation;

class TerrainController : public Component {
  TZ_COMPONENT(TerrainController)
 public:
  int indexScenesNow = 0;
  std::vector<int> listIndexScenesNormal;
  std::vector<int> listIndexScenesBonus;
  int maxShowTerrainFront = 4;
  int maxShowTerrainBack = 4;
  int originMaxShowFront = 4;
  int originMaxShowBack = 4;
  int runFront = 1;
  // Laid segments, nearest-behind first while running forwards.
  std::vector<GameObject*> listShowTerrain;
  // Position in the scene's code list of the next segment to lay.
  int runCodeTerrain = 0;
  // z of the first segment laid into an empty queue.
  float pointCodeTerrain = 0.0f;
  // Replay list: codes separated by ";" still to be reproduced.
  std::string listCodeTerrain;
  float numEditSpeed = 0.75f;
  float pointBySpeed = 1.0f;
  float timeChangeSpeed = 3.0f;
  float stepSpeedMove = 0.001f;
  float destanShowMore = 15.0f;
  GameObject* effectAvatar = nullptr;
  GameObject* containEffectAvatar = nullptr;
  CreatePoolTerrains* poolTerrains = nullptr;
  float oldSpeedGame = 1.0f;
  int oldIndexScenesNow = -1;
  float pointFirst = 0.0f;
  float distanEffect = 3.0f;
  float speedEffect = 0.25f;
  float oldTimeEffect = 0.0f;
  float oldTimeLoad = 0.0f;

  void Start() override;
  // Late in the frame: the crash slide, then movement, recycling and the distance score.
  void LateUpdate() override;

  // Lays the stream for a new run from the saved place.
  void ResetTerrain();
  // Relays the stream in another normal scene (-1: a random one, or the one a bonus scene
  // interrupted).
  void SetNewScene(int indexScene);
  // Starts a bonus scene: laid from its end, rewound at high speed, then run forwards.
  void SetBonusScene();
  // Lays one segment at the far end.
  void AddNewTerrain(bool handleSafe);
  // Timed calls by name: the game-speed ramp and the bonus rewind's speed-up.
  void UpdateSpeedMap();
  void UpdateSpeedBack();
  // (scene index, list position, z of the first laid segment, hero ground height).
  Vec4 GetPointRunTerrain();
  // Appends the laid segments' codes, ";"-separated, to listCodeTerrain.
  void GetListCodeTerrainNow();
  // Downloads a rival's picture into the marker's "Avatar" (at most one start per 0.2 s). The
  // request always ends, by its reply or its time-out; a failure leaves the picture as it is.
  void LoadImage(std::string url);
  // A pop-up for a passed rival under containEffectAvatar, gone after 1 s (at most one per
  // 0.2 s).
  void CreateEffectAvatar(Sprite* newSprite, std::string newName);

  // A downloaded avatar keeps at most this many pixels a side.
  static constexpr int kAvatarSide = 128;
  // The largest downloaded picture decoded for an avatar (a side); larger ones are refused
  // from their header, so a small file that claims a large picture costs no memory.
  static constexpr int kAvatarLargestPicture = 1024;

  // The pool's objects of the scene being laid, and its codes (empty when there is none).
  const std::vector<GameObject*>& PoolScene() const;
  static TerrainInformation* Info(GameObject* g);
  // The score as the head-up display shows it: rounded, at least seven digits.
  static std::string ScoreText(float score);

 private:
  Task LoadImageTask(std::string url);
  bool FetchPool();
  void HideShown();
  void ShowFakeCity(bool on);
  bool ValidScene(int index) const;
  // The rival marker's frame step (the avatar and the points still needed to pass the next
  // rival) runs here while the marker is showing.
  void UpdateRivalMarker();
  std::vector<GameObject*> none_;
};

void RegisterTrackTypes();

}  // namespace tz
