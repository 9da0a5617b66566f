/*
 * Fills three global lists with ghost opponents by posting the score first and asking for the
 * country's list afterwards. CallStart empties the lists, then starts the post as a task and
 * PostScoreWorld as a timed call. The two meet only in statusPost, which the timed call polls
 * until the post has succeeded.
 */
#include "game/online/LoadListEnemy.h"

#include "engine/core/Log.h"
#include "game/core/Modules.h"
#include "game/online/GetCountryPlayer.h"
#include "game/online/MessageNetwork.h"
#include "game/online/PageAchievement.h"

namespace tz {

// Invoke finds PostScoreWorld by its registered name, so the string here and those in the Invoke
// calls must change together.
TZ_REFLECT(LoadListEnemy) {
  t.Field("statusPost", &LoadListEnemy::statusPost)
      .Method("CallStart", &LoadListEnemy::CallStart)
      .Method("PostScoreWorld", &LoadListEnemy::PostScoreWorld);
}

void RegisterOnlineTypes() {
  LoadListEnemy::StaticType();
  GetCountryPlayer::StaticType();
  PageAchievement::StaticType();
  MessageNetwork::StaticType();
}

void LoadListEnemy::CallStart() {
  statusPost = post_.statusPost = false;
  // The lists are emptied before the choice of rival kind, so a friends run or a failed request
  // shows no rivals from the run before.
  Modules::fbAvatarEnemy = {};
  Modules::fbNameEnemy = {};
  Modules::fbHighScore = {};
  if (Modules::countryEnemy == 1) {
    world().StartTask(this, Post());
    Invoke("PostScoreWorld", 0.0f);
  } else {
    // Friends as opponents come from the social network client, which is not built yet:
    // the lists stay empty and the run shows no ghost opponent.
    Log().info("LoadListEnemy: friends as rivals need the social network client");
  }
}

Task LoadListEnemy::Post() {
  co_await ScoreServiceClient::PostScore(world(), post_);
  statusPost = post_.statusPost;
}

void LoadListEnemy::PostScoreWorld() {
  if (!statusPost) {
    Invoke("PostScoreWorld", 1.0f);
    return;
  }
  world().StartTask(this, GetScoreCountry());
}

Task LoadListEnemy::GetScoreCountry() {
  HttpRequest request =
      HttpClient::Of(world()).PostForm(Modules::linkGetCountry, ScoreServiceClient::CountryForm());
  co_await WaitRequestStepped(world(), request, Modules::requestTime, Modules::maxTime);
  auto ghosts = ScoreServiceClient::GhostOpponents(request.text(), Modules::totalScore);
  // The three lists are parallel: one index means one opponent, so they must grow in step.
  for (size_t i = 0; i < ghosts.scores.size(); ++i) {
    Modules::fbNameEnemy.push_back(ghosts.names[i]);
    Modules::fbHighScore.push_back(ghosts.scores[i]);
    Modules::fbAvatarEnemy.push_back(ghosts.avatars[i]);
  }
}

}  // namespace tz
