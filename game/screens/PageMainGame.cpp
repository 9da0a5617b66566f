/*
 * Runs the main page from the menu to the start of a run. Awake publishes the page's objects in
 * the shared Modules registry, and ResetGame rebuilds the track and the characters and leaves the
 * menu waiting for a tap. ClickPlayGame leads, through the animator or directly, to StartMainGame,
 * whose opening sequence Update plays frame by frame before it sets the status to play.
 * Modules::statusGame and mesAniStart decide which input counts, so the steps have to run in that
 * order. Touches pass through the gesture classifier to the hero, while the back key is read in
 * LateUpdate.
 */
#include "game/screens/PageMainGame.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "game/core/Modules.h"
#include "game/i18n/AllLanguages.h"
#include "game/i18n/AutoScaleUILabel.h"
#include "game/runner/CameraController.h"
#include "game/runner/CharacterLook.h"
#include "game/runner/EnemyController.h"
#include "game/runner/HeroController.h"
#include "game/runner/SkisController.h"
#include "game/screens/ButtonItemBuy.h"
#include "game/screens/MenuDialog.h"
#include "game/screens/MessagePauseGame.h"
#include "game/screens/MessageSetting.h"
#include "game/screens/MissionPanels.h"
#include "game/screens/ObjectCalls.h"
#include "game/screens/PagePlaceholder.h"
#include "game/track/ChangeHeightFog.h"
#include "game/track/TerrainController.h"

namespace tz {

// Invoke and InvokeRepeating in this code name their targets by string, and each of those names is
// registered at the end of this table. Renaming such a method means changing the string at the
// call as well as the one here.
TZ_REFLECT(PageMainGame) {
  t.Field("containMainGame", &PageMainGame::containMainGame)
      .Field("containHeroConstruct", &PageMainGame::containHeroConstruct)
      .Field("containAchievement", &PageMainGame::containAchievement)
      .Field("containShopItem", &PageMainGame::containShopItem)
      .Field("containHighScore", &PageMainGame::containHighScore)
      .Field("containOpenBox", &PageMainGame::containOpenBox)
      .Field("containUIMenu", &PageMainGame::containUIMenu)
      .Field("containUIPlay", &PageMainGame::containUIPlay)
      .Field("textTotalSkis", &PageMainGame::textTotalSkis)
      .Field("textTotalKeys", &PageMainGame::textTotalKeys)
      .Field("textCoinPlay", &PageMainGame::textCoinPlay)
      .Field("textScorePlay", &PageMainGame::textScorePlay)
      .Field("textXPointPlay", &PageMainGame::textXPointPlay)
      .Field("textHighScore", &PageMainGame::textHighScore)
      .Field("textBestScore", &PageMainGame::textBestScore)
      .Field("containMesItems", &PageMainGame::containMesItems)
      .Field("containButtonBuy", &PageMainGame::containButtonBuy)
      .Field("containEffectAddPoint", &PageMainGame::containEffectAddPoint)
      .Field("panelShowEatItemsLeft", &PageMainGame::panelShowEatItemsLeft)
      .Field("panelShowEatItemsRight", &PageMainGame::panelShowEatItemsRight)
      .Field("panelShowBuyItems", &PageMainGame::panelShowBuyItems)
      .Field("panelEffectAddPoint", &PageMainGame::panelEffectAddPoint)
      .Field("panelHighScoreNow", &PageMainGame::panelHighScoreNow)
      .Field("panelViewEnemy", &PageMainGame::panelViewEnemy)
      .Field("panelGameGuide", &PageMainGame::panelGameGuide)
      .Field("panelMissions", &PageMainGame::panelMissions)
      .Field("panelChallenge", &PageMainGame::panelChallenge)
      .Field("panelBonus", &PageMainGame::panelBonus)
      .Field("panelCrackGlass", &PageMainGame::panelCrackGlass)
      .Field("panelFakeCity", &PageMainGame::panelFakeCity)
      .Field("panelBGEffectBonus", &PageMainGame::panelBGEffectBonus)
      .Field("panelTextEffectBonus", &PageMainGame::panelTextEffectBonus)
      .Field("panelTextEffectWinLose", &PageMainGame::panelTextEffectWinLose)
      .Field("mesSaveMeBox", &PageMainGame::mesSaveMeBox)
      .Field("mesPauseGame", &PageMainGame::mesPauseGame)
      .Field("mesCountTime", &PageMainGame::mesCountTime)
      .Field("mesNotEnoughKey", &PageMainGame::mesNotEnoughKey)
      .Field("mesSetting", &PageMainGame::mesSetting)
      .Field("getSkisBox", &PageMainGame::getSkisBox)
      .Field("getKeysBox", &PageMainGame::getKeysBox)
      .Field("missionsBox", &PageMainGame::missionsBox)
      .Field("challengeBox", &PageMainGame::challengeBox)
      .Field("listLanguageBox", &PageMainGame::listLanguageBox)
      .Field("rateBox", &PageMainGame::rateBox)
      .Field("shareFBBox", &PageMainGame::shareFBBox)
      .Field("inviteFBBox", &PageMainGame::inviteFBBox)
      .Field("networkBox", &PageMainGame::networkBox)
      .Field("roomBox", &PageMainGame::roomBox)
      .Field("bonusFirstBox", &PageMainGame::bonusFirstBox)
      .Field("findOpponentsBox", &PageMainGame::findOpponentsBox)
      .Field("resultOnlineBox", &PageMainGame::resultOnlineBox)
      .Field("hero", &PageMainGame::hero)
      .Field("enemyLeft", &PageMainGame::enemyLeft)
      .Field("pointStartEnemyLeft", &PageMainGame::pointStartEnemyLeft)
      .Field("pointStartEnemyRight", &PageMainGame::pointStartEnemyRight)
      .Field("policeCar", &PageMainGame::policeCar)
      .Field("pointPoliceCar", &PageMainGame::pointPoliceCar)
      .Field("parentCam", &PageMainGame::parentCam)
      .Field("listSkisUse", &PageMainGame::listSkisUse)
      .Field("itemShoeLeft", &PageMainGame::itemShoeLeft)
      .Field("itemShoeRight", &PageMainGame::itemShoeRight)
      .Field("itemMagnet", &PageMainGame::itemMagnet)
      .Field("itemRocket", &PageMainGame::itemRocket)
      .Field("itemCable", &PageMainGame::itemCable)
      .Field("parSpeedFly", &PageMainGame::parSpeedFly)
      .Field("parReborn", &PageMainGame::parReborn)
      .Field("parSkisCollider", &PageMainGame::parSkisCollider)
      .Field("parentResultOnline", &PageMainGame::parentResultOnline)
      .Field("parentSkis", &PageMainGame::parentSkis)
      .Field("parentKey", &PageMainGame::parentKey)
      .Field("textSkis", &PageMainGame::textSkis)
      .Field("textKey", &PageMainGame::textKey)
      .Field("textNeedKeys", &PageMainGame::textNeedKeys)
      .Field("textTotalKeySave", &PageMainGame::textTotalKeySave)
      .Field("butShareVideo", &PageMainGame::butShareVideo)
      .Field("buttonPause", &PageMainGame::buttonPause)
      .Field("textTapToPlay", &PageMainGame::textTapToPlay)
      .Field("textButMission", &PageMainGame::textButMission)
      .Field("textButChallenge", &PageMainGame::textButChallenge)
      .Field("textButTopRun", &PageMainGame::textButTopRun)
      .Field("textButHero", &PageMainGame::textButHero)
      .Field("textButShop", &PageMainGame::textButShop)
      .Field("textButOnline", &PageMainGame::textButOnline)
      .Field("textButRate", &PageMainGame::textButRate)
      .Field("textButApply", &PageMainGame::textButApply)
      .Field("textButCancel", &PageMainGame::textButCancel)
      .Field("textButUpVideo", &PageMainGame::textButUpVideo)
      .Field("textFindOpponents", &PageMainGame::textFindOpponents)
      .Field("textTitleBonusFirst", &PageMainGame::textTitleBonusFirst)
      .Field("textContentBonusFirst", &PageMainGame::textContentBonusFirst)
      .Field("textButtonBonusFirst", &PageMainGame::textButtonBonusFirst)
      .Field("textNoteGetFree", &PageMainGame::textNoteGetFree)
      .Field("minSwipeDistY", &PageMainGame::minSwipeDistY)
      .Field("minSwipeDistX", &PageMainGame::minSwipeDistX)
      .Field("originSwipeDistY", &PageMainGame::originSwipeDistY)
      .Field("originSwipeDistX", &PageMainGame::originSwipeDistX)
      .Field("oldValueSkis", &PageMainGame::oldValueSkis)
      .Field("oldValueKeys", &PageMainGame::oldValueKeys)
      .Field("maxTime", &PageMainGame::maxTime)
      .Field("Runtime", &PageMainGame::Runtime)
      .Field("mesAniStart", &PageMainGame::mesAniStart)
      .Field("timeAniStart", &PageMainGame::timeAniStart)
      .Field("runTimeAniStart", &PageMainGame::runTimeAniStart)
      .Field("carPolice", &PageMainGame::carPolice)
      .Field("pointHeroTarget", &PageMainGame::pointHeroTarget)
      .Field("pointEnemyLeftTarget", &PageMainGame::pointEnemyLeftTarget)
      .Field("statusRecord", &PageMainGame::statusRecord)
      .Field("doubleTaps", &PageMainGame::doubleTaps)
      .Method("ResetGame", &PageMainGame::ResetGame)
      .Method("CheckTapNow", &PageMainGame::CheckTapNow)
      .Method("ClickPlayGame", &PageMainGame::ClickPlayGame)
      .Method("StartMainGame", &PageMainGame::StartMainGame)
      .Method("ShowMissionsChallenge", &PageMainGame::ShowMissionsChallenge)
      .Method("AudoHideChallenge", &PageMainGame::AudoHideChallenge)
      .Method("HideCarPolice", &PageMainGame::HideCarPolice)
      .Method("ResetDoubleTap", &PageMainGame::ResetDoubleTap)
      .Method("ReCreateButtonItemBuys", &PageMainGame::ReCreateButtonItemBuys)
      .Method("EffectAddSkisKeys", &PageMainGame::EffectAddSkisKeys)
      .Method("UpdateNewTotalSkis", &PageMainGame::UpdateNewTotalSkis)
      .Method("UpdateNewTotalKey", &PageMainGame::UpdateNewTotalKey)
      .Method("UpdateKeys", &PageMainGame::UpdateKeys)
      .Method("UpdateNeedKeys", &PageMainGame::UpdateNeedKeys)
      .Method("CheckAvatarEnemy", &PageMainGame::CheckAvatarEnemy)
      .Method("UpdateAvatarEnemy", &PageMainGame::UpdateAvatarEnemy)
      .Method("ButtonPauseGameClick", &PageMainGame::ButtonPauseGameClick)
      .Method("ButtonSettingClick", &PageMainGame::ButtonSettingClick)
      .Method("ButtonRankingClick", &PageMainGame::ButtonRankingClick)
      .Method("ButtonHeroClick", &PageMainGame::ButtonHeroClick)
      .Method("ButtonShopClick", &PageMainGame::ButtonShopClick)
      .Method("ButtonMissionsClick", &PageMainGame::ButtonMissionsClick)
      .Method("ButtonChallengeClick", &PageMainGame::ButtonChallengeClick)
      .Method("ButtonOnlineClick", &PageMainGame::ButtonOnlineClick)
      .Method("ButtonNetworkClick", &PageMainGame::ButtonNetworkClick)
      .Method("ButtonSkisMenuClick", &PageMainGame::ButtonSkisMenuClick)
      .Method("ButtonKeyMenuClick", &PageMainGame::ButtonKeyMenuClick)
      .Method("ButtonRateClick", &PageMainGame::ButtonRateClick)
      .Method("ShowRateBox", &PageMainGame::ShowRateBox)
      .Method("ChangeAllLanguage", &PageMainGame::ChangeAllLanguage);
}

// Looks the text up in the language set at the moment of the call. A string built from it does not
// follow a later language change, which is why ChangeAllLanguage composes the best-score label
// again.
std::string Tr(const char* key) { return LocalText(key, Modules::indexLanguage); }

// The object is switched on before its trigger is fired. Filling in the contents is left to the
// caller, which does it after this returns.
void OpenDialog(GameObject* g) {
  if (!g) return;
  g->SetActive(true);
  FireTrigger(g, "TriOpen");
}

namespace {

// Tests the whole parent chain, so a dialog that is itself switched on but sits under a hidden
// parent does not count as showing.
bool Showing(const GameObject* g) { return g && g->activeInHierarchy(); }
void Show(GameObject* g, bool on) {
  if (g) g->SetActive(on);
}
void SetText(Text* t, const std::string& s) {
  if (t) t->text = s;
}
// Rounds down and drops the decimals: 1234.9 becomes "1234".
std::string Whole(float v) { return std::to_string(static_cast<long long>(std::floor(v))); }
// Changes the letters a to z and leaves other bytes alone. Accented or non-Latin letters in UTF-8
// text therefore stay as they are, and their multi-byte sequences are not broken, since those
// contain no byte in that range.
std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

}  // namespace

// Finds the page through an object's name, and other page containers hold a child of the same
// name. The result is null when the object found carries no PageMainGame, so callers have to test
// it.
PageMainGame* PageMainGame::Find(World& world) {
  GameObject* cam = world.Find("MainCamera");
  return cam ? cam->GetComponent<PageMainGame>() : nullptr;
}

// Measures from the stored original distances and not from the current ones, so repeated calls do
// not add up: an offset of 10 followed by one of 5 leaves each distance at its original plus 5.
void PageMainGame::SetSwipeOffset(float offset) {
  minSwipeDistX = originSwipeDistX + offset;
  minSwipeDistY = originSwipeDistY + offset;
}

// ---- creation and start ---------------------------------------------------------------

void PageMainGame::Awake() {
  // SetSwipeOffset adds to these two values, so they have to be stored before its first call;
  // otherwise the offset would be applied to whatever the fields held before.
  originSwipeDistX = minSwipeDistX;
  originSwipeDistY = minSwipeDistY;
  // The registry's references to the page's objects, for the other parts of the game.
  Modules::containMainGame = containMainGame;
  Modules::containHeroConstruct = containHeroConstruct;
  Modules::containAchievement = containAchievement;
  Modules::containShopItem = containShopItem;
  Modules::containHighScore = containHighScore;
  Modules::containOpenBox = containOpenBox;
  Modules::textCoinPlay = textCoinPlay;
  Modules::textScorePlay = textScorePlay;
  Modules::textXPointPlay = textXPointPlay;
  Modules::textHighScore = textHighScore;
  Modules::containMesItems = containMesItems;
  Modules::containButtonBuy = containButtonBuy;
  Modules::containEffectAddPoint = containEffectAddPoint;
  Modules::panelShowEatItemsLeft = panelShowEatItemsLeft;
  Modules::panelShowEatItemsRight = panelShowEatItemsRight;
  Modules::panelEffectAddPoint = panelEffectAddPoint;
  Modules::panelHighScoreNow = panelHighScoreNow;
  Modules::panelViewEnemy = panelViewEnemy;
  Modules::panelGameGuide = panelGameGuide;
  Modules::panelMissions = panelMissions;
  Modules::panelChallenge = panelChallenge;
  Modules::panelBonus = panelBonus;
  Modules::panelCrackGlass = panelCrackGlass;
  // Unlike its neighbours, this entry is written only when the page has an object for it, so a
  // null field leaves the registry's value in place. The board list and the hero further down are
  // treated the same way.
  if (panelBGEffectBonus) Modules::panelBGEffectBonus = panelBGEffectBonus;
  Modules::panelTextEffectBonus = panelTextEffectBonus;
  Modules::panelTextEffectWinLose = panelTextEffectWinLose;
  Modules::parSpeedFly = parSpeedFly;
  Modules::parReborn = parReborn;
  Modules::parSkisCollider = parSkisCollider;
  Modules::mesSaveMeBox = mesSaveMeBox;
  Modules::mesNotEnoughKey = mesNotEnoughKey;
  Modules::itemShoeLeft = itemShoeLeft;
  Modules::itemShoeRight = itemShoeRight;
  Modules::itemMagnet = itemMagnet;
  Modules::itemRocket = itemRocket;
  Modules::itemCable = itemCable;
  Modules::bonusFirstBox = bonusFirstBox;
  Modules::resultOnlineBox = resultOnlineBox;
  Modules::parentResultOnline = parentResultOnline;
  Modules::panelFakeCity = panelFakeCity;
  if (!listSkisUse.empty()) Modules::listSkisUse = listSkisUse;
  if (hero) Modules::mainCharacter = hero->gameObject();
  // Runs after the original swipe distances are stored and the registry is filled.
  Modules::UpdateValueSensitivity();
  ChangeAllLanguage();
}

void PageMainGame::Start() {
  // Checks the menu counters every two seconds for as long as the page lives. The method itself
  // returns at once outside the menu, so the timer need not be stopped for a run.
  InvokeRepeating("EffectAddSkisKeys", 2.0f, 2.0f);
  ResetGame();
}

// ---- reset to the menu -----------------------------------------------------------------

void PageMainGame::ResetGame() {
  Show(parSpeedFly, false);
  statusRecord = 0;
  Show(rateBox, false);
  Show(containUIMenu, true);
  Show(containUIPlay, false);
  Show(buttonPause, false);
  SetText(textCoinPlay, "0");
  SetText(textScorePlay, "0");
  Modules::PlayAudioClipLoop(Modules::audioBackgrond, &transform());
  // The animator has to be enabled here, because ClickPlayGame takes the path through the swing
  // only when it is, and otherwise starts the sequence directly.
  if (auto* a = gameObject()->GetComponent<Animator>()) {
    a->setEnabled(true);
    a->SetTrigger("TriReset");
  }
  ShowPage(containMainGame);
  SetText(textTotalSkis, std::to_string(Modules::totalSkis));
  SetText(textTotalKeys, std::to_string(Modules::totalKey));
  AllLanguages::SetLabelText(textBestScore, Tr("playHighScore") + " " + Whole(Modules::totalScore),
                             LangFont::A);
  // Cleared before CheckTapNow at the end, since ClickPlayGame refuses to start while the flag is
  // set. It also stops Update from carrying on with an opening sequence that a reset has
  // interrupted.
  mesAniStart = false;
  Modules::ResetGame();
  // The track is laid again before the characters are created, because CreateCharacters hangs the
  // police car on the first laid segment.
  if (auto* terrain = gameObject()->GetComponent<TerrainController>()) terrain->ResetTerrain();
  if (auto* cam = gameObject()->GetComponent<CameraController>()) cam->CallStart();
  if (auto* fog = gameObject()->GetComponent<ChangeHeightFog>()) {
    fog->ResetValue();
    fog->setEnabled(false);
  }
  // These two calls keep this order. CheckTapNow may start the sequence at once, and
  // SetupCharacterStart then reads the hero's position as the place to run to, so the hero must
  // already stand at its starting point.
  CreateCharacters();
  CheckTapNow();
}

void PageMainGame::CreateCharacters() {
  if (parentCam) parentCam->transform().setPosition({0.0f, Modules::pointHeroTerrain, 0.0f});
  if (hero) {
    GameObject* h = hero->gameObject();
    Modules::mainCharacter = h;
    h->SetActive(true);
    // Drops the hero's own delayed calls from the previous run, which would otherwise fire while
    // it stands in the menu.
    hero->CancelInvoke();
    hero->statusHero = StatusHero::run;
    // The hero is placed 0.3 above the terrain height: with the terrain at 2.0 it starts at 2.3.
    // The velocity is cleared next, so that no speed from the last run carries it away from there.
    h->transform().setPosition({0.0f, Modules::pointHeroTerrain + 0.3f, 0.0f});
    if (RigidBody* body = hero->body()) body->setVelocity(Vec3{0.0f});
    // A character without a special menu action falls back to its idle clip; whichever is chosen
    // is looped.
    hero->CallAniMenu(hero->aniActionMenu.empty() ? hero->aniIdleMenu : hero->aniActionMenu, 1.0f,
                      true);
    // The chosen character's model, then the hoverboard of the chosen design under its feet
    // while the menu shows.
    if (HeroController* entry = FindCharacter(Modules::codeHeroUse)) WearCharacter(*hero, *entry);
    // Picks the board whose idSkis equals the chosen code. If several match, the last one wins; if
    // none does, the hero keeps the board it already had.
    for (GameObject* board : Modules::listSkisUse)
      if (auto* s = board ? board->GetComponent<SkisController>() : nullptr;
          s && s->idSkis == Modules::codeSkisUse)
        hero->mySkis = board;
    // The old board model is taken off first, so that resetting again and again does not stack
    // boards under the feet.
    Modules::RemoveModelUseItem(&hero->transform(), "Skis");
    if (hero->mySkis)
      Modules::SetModelUseItem(&hero->transform(), hero->codeBody, hero->mySkis, "Skis", true);
  }
  // SetupCharacterStart schedules this call five seconds ahead. Left pending across a quick reset,
  // it would fire on the new car, because HideCarPolice acts on whatever carPolice holds at that
  // moment.
  CancelInvoke("HideCarPolice");
  if (carPolice) {
    world().Destroy(carPolice);
    carPolice = nullptr;
  }
  auto* terrain = gameObject()->GetComponent<TerrainController>();
  if (policeCar && terrain && !terrain->listShowTerrain.empty()) {
    // A child of the first laid segment, so it scrolls away with the track.
    GameObject* first = terrain->listShowTerrain.front();
    carPolice = world().Clone(policeCar, first);
    // Set as a world position, although the car is a child of the segment: pointPoliceCar is
    // raised by the terrain height, so a point at height 0 over terrain at 2 puts the car at
    // height 2.
    carPolice->transform().setPosition(pointPoliceCar +
                                       Vec3(0.0f, Modules::pointHeroTerrain, 0.0f));
    carPolice->SetActive(true);
  }
  if (enemyLeft) {
    GameObject* e = enemyLeft->gameObject();
    e->SetActive(true);
    e->transform().setPosition(pointStartEnemyLeft + Vec3(0.0f, Modules::pointHeroTerrain, 0.0f));
    // The mesh is shown again explicitly, since switching the object on need not undo a mesh
    // hidden during a run.
    enemyLeft->ShowMesh();
    enemyLeft->CallAniMenu(enemyLeft->aniIdleStart, 1.0f);
  }
}

// ---- tap to play and the start sequence ------------------------------------------------

void PageMainGame::CheckTapNow() {
  // The flag is cleared before the run is started, so one press of a page's Play button starts one
  // run and the next reset waits in the menu again. Returning here also skips the rate box.
  if (Modules::autoTapPlay) {
    Modules::autoTapPlay = false;
    ClickPlayGame(false);
    return;
  }
  // Asks for a rating from the third use on, as long as clickRate is still 0. The box comes a
  // second later, and ShowRateBox checks again whether the menu is still free.
  if (Modules::totalUseGame >= 3 && Modules::clickRate == 0) Invoke("ShowRateBox", 1.0f);
}

void PageMainGame::ClickPlayGame(bool playAudio) {
  // Ignores a second tap once the sequence is running, and a tap in any status other than menu.
  // During the swing the status is still menu, so the guard in StartMainGame is what keeps the
  // sequence from being set up twice.
  if (Modules::statusGame != StatusGame::menu || mesAniStart) return;
  if (playAudio) Modules::PlayAudioClipFree(Modules::audioTapPlay, false);
  Modules::PlayAudioClipFree(Modules::audioPoStart, false);
  Show(rateBox, false);
  Show(containUIMenu, false);
  auto* a = gameObject()->GetComponent<Animator>();
  // With an enabled animator the run begins later, when the swing reaches its end; without one
  // there is nothing to wait for and the sequence is set up in this same call.
  if (a && a->enabled()) {
    a->SetTrigger("TriPlay");  // the swing ends with StartMainGame
  } else {
    StartMainGame();
  }
}

void PageMainGame::StartMainGame() {
  // The first call moves the status on to start, so any further call during the same start returns
  // here and does not reset the sequence's timer.
  if (Modules::statusGame != StatusGame::menu) return;
  Modules::statusGame = StatusGame::start;
  SetupCharacterStart();
}

void PageMainGame::SetupCharacterStart() {
  Modules::PlayAudioClipFree(Modules::audioSurprise, false);
  timeAniStart = 0.0f;
  if (hero) {
    Modules::RemoveModelUseItem(&hero->transform(), "Skis");
    // The menu position is kept as the target before the hero is moved to its show point. Taken
    // afterwards, it would equal the new position and the hero would have nowhere to run.
    pointHeroTarget = hero->transform().position();
    if (hero->pointShowHero) {
      Vec3 p = hero->pointShowHero->transform().position();
      // Takes x and z from the show point but the height from the terrain, so a show point placed
      // higher or lower does not lift or sink the hero.
      hero->transform().setPosition({p.x, Modules::pointHeroTerrain, p.z});
    }
    for (GameObject* g : hero->listObjectHide)
      if (g) g->SetActive(false);
    // The return value serves as the length of the opening sequence.
    timeAniStart = hero->CallAniMenu(hero->aniOhNoMenu, 1.0f, false);
  }
  // Covers a missing hero and a clip that reports no length: the sequence then lasts one second,
  // and does not end on its first frame.
  if (timeAniStart <= 0.0f) timeAniStart = 1.0f;
  runTimeAniStart = 0.0f;
  mesAniStart = true;
  if (enemyLeft) {
    enemyLeft->CallAniMenu(enemyLeft->aniRun, 1.0f);
    Vec3 e = enemyLeft->transform().position();
    // The rival runs to its own lane and near distance but keeps its present height, so it moves
    // level with the ground.
    pointEnemyLeftTarget = {enemyLeft->pointX, e.y, enemyLeft->pointZNear};
  }
  // The delay is counted from the start of the sequence, not from the start of play: after a
  // sequence of 2 seconds the car is hidden 3 seconds into the run.
  Invoke("HideCarPolice", 5.0f);
}

void PageMainGame::HideCarPolice() { Show(carPolice, false); }

void PageMainGame::SetupCharacterPlay() {
  if (hero) {
    // Leaves the show setup before the run begins; the best-score page passes 1 to the same method
    // for its display copy.
    hero->SetupShowMenu(0);
    hero->ReStart();
  }
  if (enemyLeft) enemyLeft->ReStart(false);
}

void PageMainGame::ShowMissionsChallenge() {
  // Each panel is filled before it is shown, and each is skipped when its data is empty. Without a
  // registered MissionPanels the panel still appears, with the contents it already has.
  if (!Modules::dataMissionsUse.empty()) {
    if (MissionPanels* missions = MissionPanels::Get()) missions->UpdateValueMissions();
    Show(panelMissions, true);
  }
  if (!Modules::dataChallengeUse.empty()) {
    if (MissionPanels* missions = MissionPanels::Get()) missions->UpdateValueChallenge();
    Show(panelChallenge, true);
    // The challenge panel goes away by itself after two seconds; no such timer is set for the
    // missions panel.
    Invoke("AudoHideChallenge", 2.0f);
  }
}

void PageMainGame::AudoHideChallenge() { Show(panelChallenge, false); }

// ---- frame -------------------------------------------------------------------------------

void PageMainGame::Update() {
  World& w = world();
  Input& in = Input::Of(w);
  // Taken at the start of Update and read in LateUpdate. It records whether a dialog, another page
  // or the opening sequence held the screen. On the frame in which the sequence ends it is still
  // true, so a back key pressed then does not pause the run that has just begun.
  backBlocked_ =
      !CheckNoMessageShow() || !Showing(containMainGame) ||
      (Modules::statusGame != StatusGame::play && Modules::statusGame != StatusGame::menu) ||
      mesAniStart;
  if (w.clock().timeScale == 0.0f) {
    // Ending the gesture on each paused frame drops a swipe that was half made when the pause
    // began, so it cannot be completed after the game resumes.
    InputButtonUp();  // a paused game reads no gestures
  } else {
    for (const PointerEvent& e : in.pointerEvents()) {
      switch (e.phase) {
        case PointerPhase::Down:
          InputButtonDown(e.position);
          break;
        case PointerPhase::Move:
          InputButtonStay(e.position);
          break;
        case PointerPhase::Up:
          // The release point is classified as a last movement before the gesture is closed. A
          // quick swipe whose final stretch arrives together with the release would be lost
          // otherwise, as InputButtonUp sends no command.
          InputButtonStay(e.position);
          InputButtonUp();
          break;
      }
    }
  }
  if (!mesAniStart) return;
  // The distance covered this frame at 7.5 units per second: a frame of 0.02 seconds gives a step
  // of 0.15.
  float step = 7.5f * w.clock().deltaTime();
  auto toward = [step](Vec3 from, Vec3 to) {
    Vec3 d = to - from;
    float len = glm::length(d);
    // Stops exactly on the target when the rest is shorter than a step. With 0.1 left and a step
    // of 0.15 the result is the target itself, so the runner does not swing back and forth around
    // it.
    return len <= step || len <= 0.0f ? to : from + d * (step / len);
  };
  if (hero) hero->transform().setPosition(toward(hero->transform().position(), pointHeroTarget));
  if (enemyLeft)
    enemyLeft->transform().setPosition(
        toward(enemyLeft->transform().position(), pointEnemyLeftTarget));
  runTimeAniStart += w.clock().deltaTime();
  // Time, not arrival, ends the sequence: a runner that reaches its target early waits there for
  // the remainder.
  if (runTimeAniStart < timeAniStart) return;
  mesAniStart = false;
  // Brings the hero the rest of the way if the time was too short. A one-second sequence covers
  // 7.5 units, so a hero that began 9 units away would still lack 1.5.
  if (hero) hero->transform().setPosition(pointHeroTarget);
  Modules::statusGame = StatusGame::play;
  Show(containUIPlay, true);
  Show(buttonPause, true);
  // The button stays visible in an online run but takes no presses.
  if (buttonPause)
    if (auto* b = buttonPause->GetComponent<Button>()) b->interactable = !Modules::startViewOnline;
  CreateButtonItemBuys();
  SetupCharacterPlay();
  // Delayed by a second and then repeated by the method itself while no rival's score has come in.
  Invoke("CheckAvatarEnemy", 1.0f);
  // Clears what an earlier run left showing before the branch below decides which panels this run
  // gets. With the guide on, neither of them is shown at this point.
  Show(panelMissions, false);
  Show(panelChallenge, false);
  // The guide appears in offline runs. An online run switches it off and shows neither the guide
  // nor the mission panels, while a run without the guide goes straight on to those panels.
  if (Modules::gameGuide == "YES") {
    if (Modules::startViewOnline) {
      Modules::gameGuide = "NO";  // this run only
    } else {
      Modules::SetAllowHoverbike(false);
      Show(panelGameGuide, true);
      if (GameObject* g = Modules::GetChildGameObject(panelGameGuide, "TextGuide"))
        AllLanguages::SetLabel(g->GetComponent<Text>(), "playSwipeLeft", LangFont::A);
      Modules::distanceEnemy = 2;
    }
  } else {
    ShowMissionsChallenge();
  }
}

// The back key after the frame's updates, so a dialog that the key closes this frame (its own
// Update reads it too) does not open again at once.
// Going to the background pauses a run as the back key does; elsewhere (the menu, a dialog
// already open) it changes nothing, so the player comes back to what was showing.
void PageMainGame::LateUpdate() {
  // Both the state kept by Update and the present one must be free of dialogs. The kept one covers
  // a dialog that was open then and has closed since; the check further down covers one that has
  // opened since, such as through a button pressed this frame.
  if (world().clock().timeScale == 0.0f || backBlocked_) return;
  const Input& in = Input::Of(world());
  // Going to the background counts like the back key during play, but does not open the settings
  // from the menu.
  bool away = in.AppEventHappened(AppEvent::Background);
  if (!in.KeyPressed(Key::Back) && !away) return;
  if (!CheckNoMessageShow()) return;
  if (Modules::statusGame == StatusGame::play)
    ButtonPauseGameClick();
  else if (Modules::statusGame == StatusGame::menu && !away)
    ButtonSettingClick();
}

// Null entries count as not showing, so a page may lack some of these dialogs. A new dialog has to
// join this list, or the back key and the delayed rate box will act on top of it. The resume
// countdown is included, so the back key cannot pause again while it runs.
bool PageMainGame::CheckNoMessageShow() const {
  for (GameObject* g :
       {mesSetting, mesPauseGame, mesSaveMeBox, mesNotEnoughKey, getSkisBox, getKeysBox,
        missionsBox, challengeBox, listLanguageBox, mesCountTime, rateBox, shareFBBox, inviteFBBox,
        networkBox, roomBox, findOpponentsBox, bonusFirstBox, resultOnlineBox})
    if (Showing(g)) return false;
  return true;
}

// ---- touch input ----------------------------------------------------------------------

void PageMainGame::InputButtonDown(Vec2 position) {
  // The classifier may answer a press with a command of its own, so the result is sent on here
  // just as it is for a movement.
  SendCommand(gesture.Down(position, world().clock().time(), Input::Of(world()).screenSize));
}

void PageMainGame::InputButtonStay(Vec2 position) {
  // The thresholds are read on each movement, so a change of sensitivity takes effect on the next
  // one without restarting the gesture.
  SendCommand(
      gesture.Move(position, Input::Of(world()).screenSize, {minSwipeDistX, minSwipeDistY}));
}

void PageMainGame::InputButtonUp() { gesture.Up(); }

void PageMainGame::ResetDoubleTap() { gesture.ForgetTap(); }

void PageMainGame::SendCommand(GestureClassifier::Command c) {
  // Most calls end here, because a press or a small movement usually yields no command.
  if (c.command == HeroCommand::none) return;
  if (c.command == HeroCommand::hoverboard) ++doubleTaps;
  // The second value travels with the command from the classifier and is passed on unchanged.
  // Without a hero the command is dropped, although a hoverboard request has already been counted
  // in doubleTaps.
  if (hero) hero->Command(c.command, c.first);
}

// ---- item buttons -------------------------------------------------------------------------

void PageMainGame::CreateButtonItemBuys() {
  // The booster's place depends on whether a head start is owned. With both, the head start sits
  // at height 0 and the booster at 120; with the booster alone, it takes height 0 and leaves no
  // gap.
  bool head = Modules::totalHeadStart > 0;
  if (head) CallButtonItemBuy(0, 0, Modules::iconHeadStart, Modules::totalHeadStart, "headStart");
  if (Modules::totalScoreBooster > 0)
    CallButtonItemBuy(0, head ? 120.0f : 0.0f, Modules::iconScoreBooster,
                      Modules::totalScoreBooster, "scoreBooster");
  Modules::SetAllowHoverbike(false);
}

void PageMainGame::CallButtonItemBuy(float pointX, float pointY, Sprite* iconButton, int totalTime,
                                     const std::string& codeItem) {
  // Without the template or the container no button can be built, and the run goes on without item
  // buttons.
  if (!panelShowBuyItems || !containButtonBuy) return;
  GameObject* b = world().Clone(panelShowBuyItems, containButtonBuy);
  b->transform().setLocalPosition({pointX, pointY, 0.0f});
  // The code tells the button which item it stands for; it is set before the button is switched
  // on.
  if (auto* item = b->GetComponent<ButtonItemBuy>()) item->codeItem = codeItem;
  if (GameObject* icon = b->FindChild("Icon"))
    if (auto* img = icon->GetComponent<Image>()) img->sprite = iconButton;
  if (GameObject* n = b->FindChild("Number"))
    if (auto* t = n->GetComponent<Text>()) t->text = std::to_string(totalTime);
  b->SetActive(true);
  FireTrigger(b, "TriOpen");
}

void PageMainGame::ReCreateButtonItemBuys() {
  if (containButtonBuy)
    for (GameObject* g : containButtonBuy->children()) world().Destroy(g);
  CreateButtonItemBuys();
}

// ---- menu counters ----------------------------------------------------------------------

void PageMainGame::EffectAddSkisKeys() {
  // Changes made outside the menu are not lost: the old values stay as they were, so the first
  // check back in the menu shows the whole difference at once.
  if (Modules::statusGame != StatusGame::menu) return;
  if (Modules::totalSkis != oldValueSkis) {
    // Shows the change, not the total: going from 5 to 8 shows 3, and going from 8 to 6 shows -2.
    // The same 0.3 is used as the delay for the label, so the number changes as the effect's delay
    // ends.
    Modules::ShowPanelEffectAddPoint(Modules::totalSkis - oldValueSkis, Vec3(0.0f), parentSkis,
                                     0.3f);
    Invoke("UpdateNewTotalSkis", 0.3f);
    // Recorded at once, so the next check two seconds later does not show the same change again.
    oldValueSkis = Modules::totalSkis;
  }
  if (Modules::totalKey != oldValueKeys) {
    Modules::ShowPanelEffectAddPoint(Modules::totalKey - oldValueKeys, Vec3(0.0f), parentKey, 0.3f);
    Invoke("UpdateNewTotalKey", 0.3f);
    oldValueKeys = Modules::totalKey;
  }
}

// Reads the total when the delay ends, so a further change within those 0.3 seconds is already
// included.
void PageMainGame::UpdateNewTotalSkis() { SetText(textSkis, std::to_string(Modules::totalSkis)); }
void PageMainGame::UpdateNewTotalKey() { SetText(textKey, std::to_string(Modules::totalKey)); }
void PageMainGame::UpdateKeys() { SetText(textTotalKeySave, std::to_string(Modules::totalKey)); }
void PageMainGame::UpdateNeedKeys(int total) {
  AllLanguages::SetLabelText(textNeedKeys, Tr("playKeyNeed") + " " + std::to_string(total),
                             LangFont::A);
}

// ---- rival marker -------------------------------------------------------------------------

void PageMainGame::CheckAvatarEnemy() {
  // Polls once a second until a score arrives or the tries run out. With maxTime at 3 and Runtime
  // at 0, the first three calls raise it to 1, 2 and 3 and wait again; the fourth reaches 4 and
  // goes on without a rival.
  if (Modules::fbHighScore.empty()) {
    Runtime += 1;
    if (Runtime <= maxTime) {
      Invoke("CheckAvatarEnemy", 1.0f);
      return;
    }
  }
  // Starts the count afresh, so the next run gets its full number of tries.
  Runtime = 0;
  UpdateAvatarEnemy();
}

void PageMainGame::UpdateAvatarEnemy() {
  // The call arrives by timer, and the run may have ended in the meantime.
  if (Modules::statusGame != StatusGame::play) return;
  GameObject* panel =
      Modules::startViewOnline && panelViewEnemy ? panelViewEnemy : panelHighScoreNow;
  Show(panel, true);
  // The player's own best score is the mark to pass unless a rival's score replaces it below.
  Modules::totalScoreNow = Modules::totalScore;
  GameObject* avatarObj = Modules::GetChildGameObject(panelHighScoreNow, "Avatar");
  Image* avatar = avatarObj ? avatarObj->GetComponent<Image>() : nullptr;
  GameObject* nameObj = Modules::GetChildGameObject(panelHighScoreNow, "TextHighScore");
  Text* name = nameObj ? nameObj->GetComponent<Text>() : nullptr;
  if (Modules::fbHighScore.empty()) {
    // Without a rival the marker stands for the player: their own picture and name when there is a
    // picture, else the blank avatar and the high-score caption.
    if (Modules::fbMyAvatar) {
      if (avatar) avatar->sprite = Modules::fbMyAvatar;
      SetText(name, Upper(Modules::fbName));
    } else {
      if (avatar) avatar->sprite = Modules::iconAvatarNull;
      AllLanguages::SetLabel(name, "playHighScore", LangFont::A);
    }
    AutoScaleUILabel::FitLabel(name);
    return;
  }
  // The name, score and picture are each taken from the end of their own list, so the three lists
  // must be filled in the same order for them to belong to one rival. An empty name list leaves
  // the text as it was.
  if (!Modules::fbNameEnemy.empty()) SetText(name, Upper(Modules::fbNameEnemy.back()));
  // Fitting follows the change of text, because the size depends on the words now shown.
  AutoScaleUILabel::FitLabel(name);
  Modules::totalScoreNow = Modules::fbHighScore.back();
  if (!Modules::fbAvatarEnemy.empty())
    if (auto* terrain = gameObject()->GetComponent<TerrainController>())
      terrain->LoadImage(Modules::fbAvatarEnemy.back());
}

// ---- menu buttons --------------------------------------------------------------------------

void PageMainGame::ButtonPauseGameClick() {
  // The disabled button is not enough to keep an online run going, since the back key and a move
  // to the background reach this method without it.
  if (Modules::startViewOnline || Modules::statusGame != StatusGame::play) return;
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  if (auto* dialog = mesPauseGame ? mesPauseGame->GetComponent<MessagePauseGame>() : nullptr)
    dialog->ShowMessageBox();
}

void PageMainGame::ButtonSettingClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  if (!mesSetting) return;
  OpenDialog(mesSetting);
  // Filled on each opening, after the dialog is switched on, so the labels show the present
  // settings.
  if (auto* s = mesSetting->GetComponent<MessageSetting>()) s->StartShowMessage();
}

void PageMainGame::OpenPage(GameObject* page) {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  // A missing page leaves the main page showing; hiding it first would leave the screen empty.
  if (!page) return;
  Show(containMainGame, false);
  Show(page, true);
  // Started on each visit, once its container is on, so the contents are fresh each time.
  StartPage(page);
}

void PageMainGame::ButtonRankingClick() { OpenPage(containAchievement); }
void PageMainGame::ButtonHeroClick() { OpenPage(containHeroConstruct); }
void PageMainGame::ButtonShopClick() { OpenPage(containShopItem); }

void PageMainGame::OpenMenuDialog(GameObject* box) {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  if (!box) return;
  OpenDialog(box);
  // A box without a MenuDialog component still opens, with its contents as they are.
  if (auto* dialog = box->GetComponent<MenuDialog>()) dialog->StartShowMessage();
}

void PageMainGame::ButtonMissionsClick() { OpenMenuDialog(missionsBox); }
void PageMainGame::ButtonChallengeClick() { OpenMenuDialog(challengeBox); }
void PageMainGame::ButtonOnlineClick() { OpenMenuDialog(findOpponentsBox); }
void PageMainGame::ButtonNetworkClick() {
  // Closed first, so the network dialog does not open over the search for opponents.
  Show(findOpponentsBox, false);
  OpenMenuDialog(networkBox);
}
void PageMainGame::ButtonSkisMenuClick() { OpenMenuDialog(getSkisBox); }
void PageMainGame::ButtonKeyMenuClick() { OpenMenuDialog(getKeysBox); }
void PageMainGame::ButtonRateClick() { OpenMenuDialog(rateBox); }

void PageMainGame::ShowRateBox() {
  // A second has passed since CheckTapNow asked for the box. The player may have begun a run, gone
  // to another page or opened a dialog by then, and in each of those cases the box is dropped, not
  // postponed.
  if (Modules::statusGame != StatusGame::menu || !Showing(containMainGame) ||
      !Showing(containUIMenu) || !CheckNoMessageShow())
    return;
  ButtonRateClick();
}

void PageMainGame::ShowPage(GameObject* page) {
  // Switches the given container on and the other five off in one pass, so two pages cannot be
  // left showing together. An argument that is none of the six hides them all.
  for (GameObject* g : {containMainGame, containHeroConstruct, containAchievement, containShopItem,
                        containHighScore, containOpenBox})
    Show(g, g == page);
}

// ---- language -------------------------------------------------------------------------------

void PageMainGame::ChangeAllLanguage() {
  struct Row {
    Text* text;
    const char* key;
    LangFont font;
  };
  constexpr LangFont A = LangFont::A, B = LangFont::B;
  // One row for each fixed caption, with its text key and font. SetLabel is called for each row,
  // and a new caption needs just another row here.
  for (const Row& r :
       {Row{textTapToPlay, "menuTapToPlay", A}, Row{textButMission, "menuMissions", A},
        Row{textButChallenge, "menuChallenge", A}, Row{textButUpVideo, "menuUpVideo", A},
        Row{textButTopRun, "menuTopRun", A}, Row{textButHero, "menuHero", A},
        Row{textButShop, "menuShop", A}, Row{textButOnline, "menuOnline", A},
        Row{textButRate, "menuRate", A}, Row{textButApply, "menuApply", A},
        Row{textButCancel, "menuCancel", A}, Row{textFindOpponents, "menuFindOpponents", A},
        Row{textTitleBonusFirst, "playBonusTitle", A},
        Row{textContentBonusFirst, "playBonusContent", B},
        Row{textButtonBonusFirst, "playBonusButton", A}, Row{textNoteGetFree, "menuGetFree", B}})
    AllLanguages::SetLabel(r.text, r.key, r.font);
  AllLanguages::SetLabelText(textBestScore, Tr("playHighScore") + " " + Whole(Modules::totalScore),
                             A);
  if (GameObject* g = Modules::GetChildGameObject(panelGameGuide, "TextGuide"))
    if (auto* t = g->GetComponent<Text>()) AllLanguages::SetLabelText(t, t->text, A);
  // The labels of the page, its dialogs and pages, the guide and the pause dialog that no
  // screen has set in this language yet (counts, symbols, texts filled later) take the
  // language's title font, so a name or a number shown there later is drawn in it too.
  World& w = world();
  Font* a = AllLanguages::FontOf(w, Modules::indexLanguage, A);
  // Without a font for this language the remaining labels keep the one they have.
  if (!a) return;
  std::vector<Text*> texts;
  // Starting from the main container's parent takes in the pages and dialogs beside it. The guide,
  // the pause dialog and the countdown are given as roots of their own, and the flag includes
  // objects that are switched off.
  for (GameObject* root : {containMainGame ? containMainGame->parent() : nullptr, panelGameGuide,
                           mesPauseGame, mesCountTime})
    if (root) root->GetComponentsInChildren<Text>(texts, true);
  for (Text* t : texts)
    if (!AllLanguages::IsCurrentFont(w, t->font)) t->font = a;
}

}  // namespace tz
