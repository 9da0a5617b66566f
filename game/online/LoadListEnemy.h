// LoadListEnemy: at every run reset, posts the score and fills the ghost-opponent lists
// (Modules::fbNameEnemy, fbHighScore, fbAvatarEnemy) from the country's top list, for the
// rival marker of the run. Sits on the scene's resource object.
#pragma once
#include "engine/core/Reflection.h"
#include "engine/core/Task.h"
#include "game/online/ScoreServiceClient.h"

namespace tz {

class LoadListEnemy : public Component {
  TZ_COMPONENT(LoadListEnemy)
 public:
  bool statusPost = false;

  // Called by Modules::ResetGame: new empty lists, then the post and the country list.
  void CallStart();
  // Timed call by name: waits (one second at a time) for the post, then fetches the list.
  void PostScoreWorld();

 private:
  Task GetScoreCountry();
  Task Post();
  ScorePostState post_;
};

void RegisterOnlineTypes();

}  // namespace tz
