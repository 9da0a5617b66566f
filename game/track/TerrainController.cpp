/*
 * Runs the track as a queue of pooled objects: the segments move while the recycling limits stay
 * fixed around z 0, and runFront gives the direction, 1 for a run and -1 for the bonus rewind.
 * ResetTerrain, SetNewScene and SetBonusScene empty the queue, settle the scene and fill it
 * through AddNewTerrain; LateUpdate then moves it, drops one end and asks for another segment.
 * They share the scene index, list position and replay codes, which must be set before laying
 * starts. Two timed calls that reschedule themselves change Modules::speedGame, which LateUpdate
 * turns into distance.
 */
#include "game/track/TerrainController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/Http.h"
#include "engine/platform/PictureDecoder.h"
#include "engine/ui/SpriteFromPicture.h"
#include "game/core/AvatarAddress.h"
#include "game/core/Modules.h"
#include "game/core/RunEndScreens.h"
#include "game/i18n/AllLanguages.h"
#include "game/i18n/AutoScaleUILabel.h"
#include "game/track/CreatePoolTerrains.h"
#include "game/track/HeroGround.h"
#include "game/track/TerrainInformation.h"
#include "game/track/TrackScriptHooks.h"
#include "game/track/WorldLookTypes.h"

namespace tz {

namespace {

// Empty pieces are kept, so "a;;b" gives three items and an empty string gives one empty item. The
// result therefore has at least one element, and AddNewTerrain relies on that when it takes
// codes.front().
std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    size_t at = s.find(sep, start);
    if (at == std::string::npos) {
      out.push_back(s.substr(start));
      return out;
    }
    out.push_back(s.substr(start, at - start));
    start = at + 1;
  }
}

// Starting at 1 drops the code just used: "a;b;c" becomes "b;c". A start past the end gives an
// empty string, which ends the replay.
std::string Join(const std::vector<std::string>& items, size_t from, char sep) {
  std::string out;
  for (size_t i = from; i < items.size(); ++i) {
    if (i > from) out += sep;
    out += items[i];
  }
  return out;
}

bool Showing(const GameObject* g) { return g && g->activeInHierarchy(); }

}  // namespace

TZ_REFLECT(TerrainController) {
  t.ListInstances();  // dumps and script calls find it without a tree walk
  t.Field("indexScenesNow", &TerrainController::indexScenesNow)
      .Field("listIndexScenesNormal", &TerrainController::listIndexScenesNormal)
      .Field("listIndexScenesBonus", &TerrainController::listIndexScenesBonus)
      .Field("maxShowTerrainFront", &TerrainController::maxShowTerrainFront)
      .Field("maxShowTerrainBack", &TerrainController::maxShowTerrainBack)
      .Field("originMaxShowFront", &TerrainController::originMaxShowFront)
      .Field("originMaxShowBack", &TerrainController::originMaxShowBack)
      .Field("runFront", &TerrainController::runFront)
      .Field("runCodeTerrain", &TerrainController::runCodeTerrain)
      .Field("pointCodeTerrain", &TerrainController::pointCodeTerrain)
      .Field("listCodeTerrain", &TerrainController::listCodeTerrain)
      .Field("numEditSpeed", &TerrainController::numEditSpeed)
      .Field("pointBySpeed", &TerrainController::pointBySpeed)
      .Field("timeChangeSpeed", &TerrainController::timeChangeSpeed)
      .Field("stepSpeedMove", &TerrainController::stepSpeedMove)
      .Field("destanShowMore", &TerrainController::destanShowMore)
      .Field("effectAvatar", &TerrainController::effectAvatar)
      .Field("containEffectAvatar", &TerrainController::containEffectAvatar)
      .Field("oldSpeedGame", &TerrainController::oldSpeedGame)
      .Field("oldIndexScenesNow", &TerrainController::oldIndexScenesNow)
      .Field("pointFirst", &TerrainController::pointFirst)
      .Field("distanEffect", &TerrainController::distanEffect)
      .Field("speedEffect", &TerrainController::speedEffect)
      .Field("oldTimeEffect", &TerrainController::oldTimeEffect)
      .Field("oldTimeLoad", &TerrainController::oldTimeLoad)
      .Method("ResetTerrain", &TerrainController::ResetTerrain)
      .Method("SetNewScene", &TerrainController::SetNewScene)
      .Method("SetBonusScene", &TerrainController::SetBonusScene)
      .Method("AddNewTerrain", &TerrainController::AddNewTerrain)
      .Method("UpdateSpeedMap", &TerrainController::UpdateSpeedMap)
      .Method("UpdateSpeedBack", &TerrainController::UpdateSpeedBack)
      .Method("GetListCodeTerrainNow", &TerrainController::GetListCodeTerrainNow)
      .Method("LoadImage", &TerrainController::LoadImage);
}

void RegisterTrackContentTypes();

void RegisterTrackTypes() {
  RegisterTrackContentTypes();
  RegisterTrackScriptHooks();
  TerrainInformation::StaticType();
  CreatePoolTerrains::StaticType();
  TerrainController::StaticType();
  RegisterWorldLookTypes();
}

TerrainInformation* TerrainController::Info(GameObject* g) {
  return g ? g->GetComponent<TerrainInformation>() : nullptr;
}

// nearbyint rounds halves to even in the default rounding mode, so 1234.5 becomes 1234 and is
// shown as "0001234". Longer numbers are not cut.
std::string TerrainController::ScoreText(float score) {
  double rounded = std::nearbyint(static_cast<double>(score));
  std::string digits = std::to_string(static_cast<long long>(rounded));
  if (digits.size() < 7) digits.insert(0, 7 - digits.size(), '0');
  return digits;
}

// Looks the pool up once and keeps the pointer. While Modules::poolTerrains is not set it returns
// false and a later call tries again, so Start may run before the pool exists.
bool TerrainController::FetchPool() {
  if (!poolTerrains && Modules::poolTerrains)
    poolTerrains = Modules::poolTerrains->GetComponent<CreatePoolTerrains>();
  return poolTerrains != nullptr;
}

void TerrainController::Start() {
  FetchPool();
  // The configured window sizes are kept here because SetBonusScene widens the working ones;
  // ResetTerrain and SetNewScene restore them from these copies.
  originMaxShowFront = maxShowTerrainFront;
  originMaxShowBack = maxShowTerrainBack;
}

// Does not fetch the pool itself: until FetchPool has succeeded, no index is valid. The index must
// fit both the list of scenes and the pool's own scene count.
bool TerrainController::ValidScene(int index) const {
  return poolTerrains && index >= 0 &&
         index < static_cast<int>(poolTerrains->listUseTerrain.size()) &&
         index < poolTerrains->SceneCount();
}

// Returns a reference to the empty member none_ for an invalid scene, so callers can take the size
// or loop without a check of their own.
const std::vector<GameObject*>& TerrainController::PoolScene() const {
  if (!ValidScene(indexScenesNow)) return none_;
  return poolTerrains->listUseTerrain[indexScenesNow].listTerrain;
}

// Segments belong to the pool, so they are switched off for reuse and not destroyed.
void TerrainController::HideShown() {
  for (GameObject* g : listShowTerrain)
    if (g) g->SetActive(false);
  listShowTerrain.clear();
}

void TerrainController::ShowFakeCity(bool on) {
  if (Modules::panelFakeCity) Modules::panelFakeCity->SetActive(on);
}

// ---- laying -----------------------------------------------------------------------------

void TerrainController::AddNewTerrain(bool handleSafe) {
  if (!FetchPool() || !ValidScene(indexScenesNow)) {
    Log().error("track: no pooled scene {} to lay from", indexScenesNow);
    return;
  }
  const std::vector<GameObject*>& pool = poolTerrains->listUseTerrain[indexScenesNow].listTerrain;
  const int count = static_cast<int>(pool.size());
  if (count == 0) return;

  // With 30 positions, index 30 wraps to 0 in a normal scene, and so does a saved position past
  // the end. On the bonus road nothing more is laid, so the queue shrinks as LateUpdate drops
  // segments.
  if (runCodeTerrain >= count) {
    // The bonus road ends with its list; normal scenes repeat endlessly.
    if (Modules::useBonus) return;
    runCodeTerrain = 0;
  } else if (runCodeTerrain < 0) {
    // The rewind has laid the list's first position: turn round and run forwards.
    runCodeTerrain = static_cast<int>(listShowTerrain.size());
    // The rewind appended towards negative z. Reversing puts the rearmost segment first again,
    // which forward recycling and the placing of the next segment depend on.
    std::reverse(listShowTerrain.begin(), listShowTerrain.end());
    CancelInvoke("UpdateSpeedBack");
    Modules::speedGame = oldSpeedGame;
    Modules::startBonusRoad = true;
    runFront = 1;
    // Lays the segment this call was asked for. The recursion goes one level deep, because
    // runCodeTerrain is no longer negative.
    AddNewTerrain(handleSafe);
    // The bonus-road banner belongs to the run-end dialogs; the stream works without them.
    if (RunEndScreens* screens = RunEndScreens::Get())
      screens->ShowMessageBonusRoad(2);
    else
      Log().debug("track: bonus-road banner not shown: no run-end screens");
    return;
  }

  // The tutorial repeats the first positions of the scene: with a window of 4 it lays 0, 1, 2, 3
  // and then 0 again.
  if (Modules::gameGuide == "YES" && runCodeTerrain >= maxShowTerrainFront) runCodeTerrain = 0;
  if (runCodeTerrain >= count) runCodeTerrain = 0;  // a tutorial longer than the scene

  GameObject* chosen = pool[runCodeTerrain];
  TerrainInformation* defaultInfo = Info(chosen);
  // Substitutes are used only when running forwards; the rewind lays the list's own segments.
  if (runFront >= 1 && defaultInfo) {
    const std::vector<std::string>& alts = defaultInfo->listTerrainRan;
    // Index into alts of the chosen substitute; -1 keeps the default segment.
    int k = -1;
    if (!listCodeTerrain.empty()) {
      // Replaying a saved place: the substitutes come from the list, not from a draw.
      std::vector<std::string> codes = Split(listCodeTerrain, ';');
      auto it = std::find(alts.begin(), alts.end(), codes.front());
      // A saved code that is not among the alternatives, such as the default segment's own, leaves
      // k at -1. The code is used up either way, so codes and positions stay in step.
      if (it != alts.end()) k = static_cast<int>(it - alts.begin());
      listCodeTerrain = Join(codes, 1, ';');
    } else {
      int r = world().random().Range(0, 100);
      // A percentRan of 30 is met by draws 0 to 29.
      if (!alts.empty() && r < defaultInfo->percentRan)
        k = world().random().Range(0, static_cast<int>(alts.size()));
    }
    if (k >= 0) {
      // A switched-off copy outside the positions about to be laid.
      auto fits = [&](int i) {
        TerrainInformation* info = Info(pool[i]);
        // info is tested first because a pool slot may be null, and it is null for such a slot.
        return info && !pool[i]->activeSelf() && info->codeTerrain == alts[k];
      };
      GameObject* hit = nullptr;
      // At position 6 with a window of 4 this tries 0 to 5 and then 10 onwards. Positions 6 to 9
      // are due to be laid themselves, and one object cannot stand in two places. If no copy is
      // free, the default segment is used.
      for (int i = 0; i < runCodeTerrain && !hit; ++i)
        if (fits(i)) hit = pool[i];
      for (int i = runCodeTerrain + maxShowTerrainFront; i < count && !hit; ++i)
        if (fits(i)) hit = pool[i];
      if (hit) chosen = hit;
    }
  }

  if (!chosen) {
    Log().error("track: scene {} position {} has no pooled segment", indexScenesNow,
                runCodeTerrain);
  } else {
    float z = pointCodeTerrain;
    if (!listShowTerrain.empty()) {
      GameObject* last = listShowTerrain.back();
      TerrainInformation* lastInfo = Info(last);
      TerrainInformation* info = Info(chosen);
      // Positions are segment centres, so neighbours lie half of each length apart. With the last
      // centre at z 100 and lengths 40 and 60, the next goes to 100 + 20 + 30 = 150, or to 50 in
      // the rewind.
      z = last->transform().position().z +
          runFront * 0.5f * (lastInfo ? lastInfo->lengthTerrain : 0.0f) +
          runFront * 0.5f * (info ? info->lengthTerrain : 0.0f);
    }
    chosen->transform().setPosition({0.0f, 0.0f, z});
    chosen->SetActive(true);
    if (TerrainInformation* info = Info(chosen)) info->Restart(handleSafe);
    listShowTerrain.push_back(chosen);
  }
  // Moves on even when the slot was empty, so a missing segment is passed over rather than
  // retried. In the rewind the step from 0 gives -1, which the next call takes as the signal to
  // turn round.
  runCodeTerrain += runFront >= 1 ? 1 : -1;
}

// ---- the frame --------------------------------------------------------------------------

void TerrainController::LateUpdate() {
  if (Modules::statusGame == StatusGame::over && !Modules::runGameOverEffect &&
      !listShowTerrain.empty()) {
    // The world slides a little back towards the hero after a fatal crash: a fixed step per
    // frame, whatever the frame time.
    if (!Modules::getPointFirst) {
      Modules::getPointFirst = true;
      pointFirst = listShowTerrain.front()->transform().position().z;
    }
    for (GameObject* g : listShowTerrain) g->transform().Translate({0.0f, 0.0f, speedEffect});
    // With the defaults and a start at z 0, twelve frames reach exactly 3.0, which is not yet past
    // the limit; the thirteenth ends the slide.
    if (listShowTerrain.front()->transform().position().z > pointFirst + distanEffect)
      Modules::runGameOverEffect = true;
  }

  bool moving =
      Modules::statusGame == StatusGame::play || Modules::statusGame == StatusGame::bonusEffect;
  bool backdropClear = !Showing(Modules::panelBGEffectBonus) || Modules::runAffterDownBonus;
  if (!moving || !backdropClear || listShowTerrain.empty()) return;

  // Scaled by the frame time, unlike the crash slide: 0.75 * speed 4 * 1 * 0.02 s moves the track
  // 0.06 units.
  float d =
      numEditSpeed * Modules::speedGame * Modules::speedAddMoreUse * world().clock().deltaTime();
  for (GameObject* g : listShowTerrain)
    g->transform().Translate({0.0f, 0.0f, -d * static_cast<float>(runFront)});

  if (runFront >= 1) {
    GameObject* first = listShowTerrain.front();
    TerrainInformation* info = Info(first);
    float half = 0.5f * (info ? info->lengthTerrain : 0.0f);
    // Tests the segment's far edge: one 60 long goes once its centre reaches -45, which puts that
    // edge at -15. At most one segment is recycled per frame.
    if (first->transform().position().z <= -half - destanShowMore) {
      // Switched off before AddNewTerrain runs, so that call may already pick this object as a
      // substitute.
      first->SetActive(false);
      listShowTerrain.erase(listShowTerrain.begin());
      AddNewTerrain(true);
    }
  } else if (listShowTerrain.back()->transform().position().z >= -destanShowMore) {
    listShowTerrain.front()->SetActive(false);
    listShowTerrain.erase(listShowTerrain.begin());
    AddNewTerrain(true);
  }

  // Neither the tutorial nor the rewind earns distance points.
  if (Modules::gameGuide != "YES" && runFront >= 0) {
    Modules::scorePlayer += d * pointBySpeed * static_cast<float>(Modules::xPointPlayer);
    if (Modules::textScorePlay) Modules::textScorePlay->text = ScoreText(Modules::scorePlayer);
  }
  if (Showing(Modules::panelHighScoreNow)) UpdateRivalMarker();
}

// Modules::totalScoreNow is the score to beat. Passing it moves the target to the entry before the
// last and drops the last: with {900, 500, 200}, passing 200 makes 500 the target and leaves {900,
// 500}. One rival at most is passed per call.
void TerrainController::UpdateRivalMarker() {
  GameObject* marker = Modules::panelHighScoreNow;
  GameObject* avatarObj = Modules::GetChildGameObject(marker, "Avatar");
  Image* avatar = avatarObj ? avatarObj->GetComponent<Image>() : nullptr;
  GameObject* nameObj = Modules::GetChildGameObject(marker, "TextHighScore");
  Text* nameText = nameObj ? nameObj->GetComponent<Text>() : nullptr;
  auto showLeft = [] {
    if (Modules::textHighScore)
      Modules::textHighScore->text = std::to_string(static_cast<long long>(
          std::nearbyint(static_cast<double>(Modules::totalScoreNow - Modules::scorePlayer))));
  };
  if (Modules::totalScoreNow > Modules::scorePlayer) {
    showLeft();
    return;
  }
  std::vector<float>& scores = Modules::fbHighScore;
  std::vector<std::string>& names = Modules::fbNameEnemy;
  std::vector<std::string>& avatars = Modules::fbAvatarEnemy;
  // Nobody is left to pass, so the pop-up carries the high-score text instead of a name.
  if (scores.empty()) {
    CreateEffectAvatar(avatar ? avatar->sprite : nullptr,
                       LocalText("playHighScore", Modules::indexLanguage));
    marker->SetActive(false);
    return;
  }
  // Must come before the marker is refilled below, because it reads the passed rival's picture and
  // name from it.
  CreateEffectAvatar(avatar ? avatar->sprite : nullptr, nameText ? nameText->text : "");
  const size_t n = scores.size();
  if (n < 2) {
    marker->SetActive(false);
  } else {
    // The three lists come from outside (the score service, the social network) and are
    // meant to run in parallel; a shorter one gives no picture or no name rather than a
    // read past its end.
    if (avatar) avatar->sprite = Modules::iconAvatarNull;
    LoadImage(avatars.size() == n ? avatars[n - 2] : std::string("Null"));
    std::string name = names.size() == n ? names[n - 2] : std::string();
    // Only ASCII letters are raised; the bytes of multi-byte UTF-8 characters lie outside a to z
    // and stay intact.
    for (char& ch : name)
      if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    if (nameText) nameText->text = name;
    AutoScaleUILabel::FitLabel(nameText);
    Modules::totalScoreNow = scores[n - 2];
  }
  // The lists are shortened together, so lists that started at equal length stay equal.
  scores.pop_back();
  if (!names.empty()) names.pop_back();
  if (!avatars.empty()) avatars.pop_back();
}

void TerrainController::CreateEffectAvatar(Sprite* newSprite, std::string newName) {
  float now = world().clock().time();
  if (now - oldTimeEffect < 0.2f) return;
  // Noted only when a call gets through, so refused calls do not lengthen the wait.
  oldTimeEffect = now;
  if (!effectAvatar) return;
  GameObject* copy = world().Clone(effectAvatar, containEffectAvatar);
  copy->transform().setPosition(Vec3(0.0f));
  if (GameObject* a = Modules::GetChildGameObject(copy, "Avatar"))
    if (Image* img = a->GetComponent<Image>()) img->sprite = newSprite;
  if (GameObject* t = Modules::GetChildGameObject(copy, "TextHighScore"))
    if (Text* text = t->GetComponent<Text>()) text->text = newName;
  world().Destroy(copy, 1.0f);
}

void TerrainController::LoadImage(std::string url) {
  world().StartTask(this, LoadImageTask(std::move(url)));
}

// A coroutine that outlives its caller's statement: url is taken by value so that the coroutine
// frame owns it across the waits.
Task TerrainController::LoadImageTask(std::string url) {
  float now = world().clock().time();
  if (now - oldTimeLoad < 0.2f) co_return;
  // Set before the address is checked, so a refused address also uses up the 0.2 s slot.
  oldTimeLoad = now;
  // Addresses come from other players: only http(s), and a bounded reply.
  if (!IsAvatarAddress(url)) co_return;
  HttpRequestOptions options;
  options.maxResponseBytes = kAvatarMaxBytes;
  HttpRequest request = HttpClient::Of(world()).GetImage(url, options);
  // Every request ends, by its reply or by the client's time-out.
  while (!request.done()) co_await WaitForSeconds(world(), 0.1f);
  if (!request.ok() || url == "Null") co_return;
  // Decoded off the frame, and bounded: a picture far larger than the avatar is refused from
  // its header, a large JPEG decodes at a reduced scale.
  std::span<const uint8_t> bytes = request.bytes();
  PictureJob job =
      PictureDecoder::Of(world()).Decode(std::vector<uint8_t>(bytes.begin(), bytes.end()),
                                         DecodeBounds{kAvatarLargestPicture, kAvatarSide});
  // Capturing job by reference works because it lives in the coroutine frame, which remains while
  // the task is suspended.
  co_await WaitUntil([&job] { return job.done(); });
  if (!job.picture()) co_return;  // not a picture, or too large: the placeholder stays
  Sprite* sprite =
      SpriteFromPicture(world(), "avatar:" + url, *job.picture(), kAvatarSide, Vec2(0.0f, 0.0f));
  if (!sprite) co_return;
  // Looked up after the waits instead of holding a widget pointer across them, as the marker may
  // have changed meanwhile.
  GameObject* avatarObj = Modules::GetChildGameObject(Modules::panelHighScoreNow, "Avatar");
  if (Image* avatar = avatarObj ? avatarObj->GetComponent<Image>() : nullptr)
    avatar->sprite = sprite;
}

// ---- speed ------------------------------------------------------------------------------

void TerrainController::UpdateSpeedMap() {
  // Outside play the speed is left alone but the call still reschedules itself, so the ramp goes
  // on when play resumes.
  if (Modules::statusGame == StatusGame::play) {
    if (Modules::speedGame > Modules::maxSpeedGame) {
      // At the cap the ramp ends until the next run.
      Modules::speedGame = Modules::maxSpeedGame;
      return;
    }
    Modules::speedGame += stepSpeedMove;
  }
  Invoke("UpdateSpeedMap", timeChangeSpeed);
}

// From 0 the speed gains 0.75 every quarter second. The thirteenth call gives 9.75 and schedules
// one more; the fourteenth gives 10.5 and stops.
void TerrainController::UpdateSpeedBack() {
  Modules::speedGame += 0.75f;
  if (Modules::speedGame < 10.0f) Invoke("UpdateSpeedBack", 0.25f);
}

// ---- scenes -----------------------------------------------------------------------------

void TerrainController::ResetTerrain() {
  // Needed before ValidScene below, which would otherwise reject a good saved place.
  FetchPool();
  CancelInvoke("UpdateSpeedBack");
  // A ramp call still pending from the last run would go on beside the one started below and raise
  // the speed twice as often.
  CancelInvoke("UpdateSpeedMap");
  oldIndexScenesNow = -1;
  ShowFakeCity(true);
  maxShowTerrainFront = originMaxShowFront;
  maxShowTerrainBack = originMaxShowBack;
  indexScenesNow = Modules::indexTypeTerrain;
  runCodeTerrain = Modules::indexRunTerrain;
  pointCodeTerrain = Modules::pointRunTerrain;
  listCodeTerrain = Modules::listCodeTerrain;
  if (!ValidScene(indexScenesNow) || runCodeTerrain < 0) {
    // A saved place from other scene data: start the first normal scene from its start.
    Log().warn("track: saved place (scene {}, position {}) does not fit the scenes; starting over",
               indexScenesNow, runCodeTerrain);
    indexScenesNow = listIndexScenesNormal.empty() ? 0 : listIndexScenesNormal.front();
    runCodeTerrain = 0;
    pointCodeTerrain = 0.0f;
    listCodeTerrain.clear();
  }
  runFront = 1;
  HideShown();
  // Only the first segment gets handleSafe false.
  for (int i = 0; i < maxShowTerrainFront; ++i) AddNewTerrain(i != 0);
  Invoke("UpdateSpeedMap", timeChangeSpeed);
}

void TerrainController::SetNewScene(int indexScene) {
  ShowFakeCity(true);
  maxShowTerrainFront = originMaxShowFront;
  maxShowTerrainBack = originMaxShowBack;
  runFront = 1;
  HideShown();
  if (oldIndexScenesNow == -1) {
    int next = indexScene;
    if (next < 0 && !listIndexScenesNormal.empty()) {
      // Tells whether the loop below can end by finding a different scene. With {2, 5} and scene 2
      // running it draws until 5 comes up; with {2} alone a single draw must do, or it would loop
      // for ever.
      bool another = std::any_of(listIndexScenesNormal.begin(), listIndexScenesNormal.end(),
                                 [&](int s) { return s != indexScenesNow; });
      // With no other normal scene the running one is taken again.
      do {
        next = listIndexScenesNormal[world().random().Range(
            0, static_cast<int>(listIndexScenesNormal.size()))];
      } while (another && next == indexScenesNow);
    }
    if (next >= 0) indexScenesNow = next;
  } else {
    // After a bonus scene the interrupted scene is taken up again and the indexScene argument is
    // ignored.
    indexScenesNow = oldIndexScenesNow;
    oldIndexScenesNow = -1;
  }
  pointCodeTerrain = 0.0f;
  listCodeTerrain.clear();
  for (int i = 0; i < maxShowTerrainFront; ++i) AddNewTerrain(true);
}

void TerrainController::SetBonusScene() {
  // Checked before anything changes, so a failed start leaves the current run as it was.
  if (listIndexScenesBonus.empty() || !FetchPool()) {
    Log().error("track: no bonus scene to start");
    return;
  }
  ShowFakeCity(false);
  maxShowTerrainFront = originMaxShowFront + 1;
  maxShowTerrainBack = originMaxShowBack + 1;
  // Kept before the speed is zeroed; AddNewTerrain gives it back when the rewind turns round.
  oldSpeedGame = Modules::speedGame;
  Modules::speedGame = 0.0f;
  runFront = -1;
  HideShown();
  oldIndexScenesNow = indexScenesNow;
  indexScenesNow = listIndexScenesBonus[world().random().Range(
      0, static_cast<int>(listIndexScenesBonus.size()))];
  // Starts at the last position, 39 in a list of 40, and AddNewTerrain counts down from there.
  runCodeTerrain = ValidScene(indexScenesNow) ? static_cast<int>(PoolScene().size()) - 1 : -1;
  pointCodeTerrain = 0.0f;
  listCodeTerrain.clear();
  for (int i = 0; i < maxShowTerrainBack; ++i) AddNewTerrain(true);
  Invoke("UpdateSpeedBack", Modules::timeShowChest);
}

// ---- the saved place --------------------------------------------------------------------

void TerrainController::GetListCodeTerrainNow() {
  for (GameObject* g : listShowTerrain) {
    TerrainInformation* info = Info(g);
    if (!listCodeTerrain.empty()) listCodeTerrain += ';';
    listCodeTerrain += info ? info->codeTerrain : std::string();
  }
}

// Outside the normal scenes, as on the bonus road, the result is all zeros and listCodeTerrain is
// left untouched.
Vec4 TerrainController::GetPointRunTerrain() {
  Vec4 place{0.0f};
  if (std::find(listIndexScenesNormal.begin(), listIndexScenesNormal.end(), indexScenesNow) ==
      listIndexScenesNormal.end())
    return place;
  place.x = static_cast<float>(indexScenesNow);
  // Position of the first laid segment: with 10 next and a window of 4 it is 6. After a wrap, 2
  // next gives -2, which becomes 28 in a scene of 30 or 2 in the tutorial.
  int y = runCodeTerrain - maxShowTerrainFront;
  float ground = 0.0f;
  if (Modules::mainCharacter)
    if (auto* hero = Modules::mainCharacter->GetComponent<HeroGround>())
      ground = hero->GetGroundNear();
  // Cleared because GetListCodeTerrainNow appends. Some returns below leave it empty, and the next
  // laying then draws its substitutes afresh.
  listCodeTerrain.clear();
  if (y < 0)
    y += Modules::gameGuide == "YES" ? maxShowTerrainFront : static_cast<int>(PoolScene().size());
  place.y = static_cast<float>(y);

  if (listShowTerrain.size() >= 2) {
    TerrainInformation* first = Info(listShowTerrain[0]);
    TerrainInformation* second = Info(listShowTerrain[1]);
    bool firstMenu = first && first->supportMenu;
    bool secondMenu = second && second->supportMenu;
    float secondZ = listShowTerrain[1]->transform().position().z;
    float secondFar = 0.5f * (second ? second->lengthTerrain : 0.0f) + destanShowMore;
    int k = y;
    // The exact place is kept if both front segments support the menu, or if the second one's near
    // edge is still destanShowMore ahead of z 0: for a length of 60, a centre at 45 or more.
    if (!((firstMenu && secondMenu) || secondZ >= secondFar)) {
      if (firstMenu) {
        GetListCodeTerrainNow();
        return {place.x, static_cast<float>(k), 0.0f, 0.0f};
      }
      const std::vector<GameObject*>& pool = PoolScene();
      // Walks back to the nearest earlier position whose default segment supports the menu. The
      // min keeps the start inside the pool.
      for (int i = std::min(k - 1, static_cast<int>(pool.size()) - 1); i >= 0; --i) {
        TerrainInformation* info = Info(pool[i]);
        if (info && info->supportMenu) return {place.x, static_cast<float>(i), 0.0f, 0.0f};
      }
      // No such segment was found; ResetTerrain answers a negative saved position by starting
      // over.
      return {place.x, -1.0f, 0.0f, 0.0f};
    }
  }
  place.w = ground;
  if (!listShowTerrain.empty()) {
    place.z = listShowTerrain.front()->transform().position().z;
    GetListCodeTerrainNow();
  }
  return place;
}

}  // namespace tz
