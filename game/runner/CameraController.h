// The follow camera: takes over from the menu camera's swing when its animator arrives in
// "CameraMenuRun", then follows its object (the hero, or a gate's follow point for a while)
// with a critically damped spring, lowers its height offset near the ground under roofs and
// in tunnels, and can be parked at a fixed point for a while.
#pragma once
#include "engine/core/Reflection.h"

namespace tz {

class CameraController : public Component {
  TZ_COMPONENT(CameraController)
 public:
  ~CameraController() override;

  float timeFollow = 0.25f;
  float originTimeFollow = 0.25f;
  Vec3 originPoint{0.0f, 6.0f, -9.0f};
  Vec3 originAngle{15.0f, 0.0f, 0.0f};
  Vec3 originDeltaPoint{0.0f};
  Vec3 deltaPoint{0.0f};
  Vec3 deltaAngle{0.0f};
  bool mesStartFollow = false;
  Vec3 velocityPoint{0.0f};
  Vec3 velocityRotate{0.0f};
  GameObject* objectFollow = nullptr;
  float heightBasic = -1.0f;
  float heightUnder = -20.7f;
  float numConver = 2.5f;
  float heightMaxAllow = 15.0f;
  bool allowFollow = true;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  void CallStart();
  void CheckDoneAnimation();
  void ResetTimeFollow();
  void ResetDeltaPoint();
  void UpdateDeltaPoint(Vec3 addMore);
  void SetObjectFollow(GameObject* newObject);
  void ResetPointAngle();
  void SetPointAngle(Vec3 newPoint, Vec3 newAngle, float timeStay, float newTimeFollow);
  void StartAllowFollow();

  // The position offset used by the last follow step (after the ceiling compensation).
  Vec3 lastOffset() const { return lastOffset_; }
  // The world's follow camera, or null.
  static CameraController* Main(World& world);

 private:
  bool Compensate() const;
  Vec3 lastOffset_{0.0f};
};

}  // namespace tz
