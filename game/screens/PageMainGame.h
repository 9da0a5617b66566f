// The main page: the menu drawn over the running world, the start of a run (the camera's
// swing, then `menu -> start -> play`), the switching between the main page and the other
// pages, the menu buttons, the touch input of a run (swipes with the saved sensitivity on the
// real screen size, the double tap), the head-up texts, the item buttons, the rival marker,
// the menu's plus-N counters and the rating prompt. It hands its scene objects to the
// registry when it is created.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/ui/Widgets.h"
#include "game/core/SwipeThresholds.h"
#include "game/i18n/LanguageScreen.h"
#include "game/runner/GestureClassifier.h"

namespace tz {

class HeroController;
class EnemyController;

class PageMainGame : public Component, public LanguageScreen, public SwipeThresholds {
  TZ_COMPONENT(PageMainGame)
 public:
  // ---- page containers (exactly one shows) and the menu / play layers ---------------
  GameObject* containMainGame = nullptr;
  GameObject* containHeroConstruct = nullptr;
  GameObject* containAchievement = nullptr;
  GameObject* containShopItem = nullptr;
  GameObject* containHighScore = nullptr;
  GameObject* containOpenBox = nullptr;
  GameObject* containUIMenu = nullptr;
  GameObject* containUIPlay = nullptr;

  // ---- head-up and menu texts --------------------------------------------------------
  Text* textTotalSkis = nullptr;
  Text* textTotalKeys = nullptr;
  Text* textCoinPlay = nullptr;
  Text* textScorePlay = nullptr;
  Text* textXPointPlay = nullptr;
  Text* textHighScore = nullptr;
  Text* textBestScore = nullptr;  // the menu's best-score line

  // ---- in-run panels -----------------------------------------------------------------
  GameObject* containMesItems = nullptr;
  GameObject* containButtonBuy = nullptr;
  GameObject* containEffectAddPoint = nullptr;
  GameObject* panelShowEatItemsLeft = nullptr;
  GameObject* panelShowEatItemsRight = nullptr;
  GameObject* panelShowBuyItems = nullptr;
  GameObject* panelEffectAddPoint = nullptr;
  GameObject* panelHighScoreNow = nullptr;
  GameObject* panelViewEnemy = nullptr;
  GameObject* panelGameGuide = nullptr;
  GameObject* panelMissions = nullptr;
  GameObject* panelChallenge = nullptr;
  GameObject* panelBonus = nullptr;
  GameObject* panelCrackGlass = nullptr;
  GameObject* panelFakeCity = nullptr;
  GameObject* panelBGEffectBonus = nullptr;
  GameObject* panelTextEffectBonus = nullptr;
  GameObject* panelTextEffectWinLose = nullptr;

  // ---- dialogs (CheckNoMessageShow looks at every one that is set) -------------------
  GameObject* mesSaveMeBox = nullptr;
  GameObject* mesPauseGame = nullptr;
  GameObject* mesCountTime = nullptr;
  GameObject* mesNotEnoughKey = nullptr;
  GameObject* mesSetting = nullptr;
  GameObject* getSkisBox = nullptr;
  GameObject* getKeysBox = nullptr;
  GameObject* missionsBox = nullptr;
  GameObject* challengeBox = nullptr;
  GameObject* listLanguageBox = nullptr;
  GameObject* rateBox = nullptr;
  GameObject* shareFBBox = nullptr;
  GameObject* inviteFBBox = nullptr;
  GameObject* networkBox = nullptr;
  GameObject* roomBox = nullptr;
  GameObject* bonusFirstBox = nullptr;
  GameObject* findOpponentsBox = nullptr;
  GameObject* resultOnlineBox = nullptr;

  // ---- characters ----------------------------------------------------------------------
  // The scene's hero (the character choice of the characters page picks its looks later).
  HeroController* hero = nullptr;
  EnemyController* enemyLeft = nullptr;  // the scene's chaser
  Vec3 pointStartEnemyLeft{-2.0f, 0.0f, -5.0f};
  Vec3 pointStartEnemyRight{2.0f, 0.0f, -5.0f};
  GameObject* policeCar = nullptr;  // template
  Vec3 pointPoliceCar{4.0f, 0.0f, -8.0f};
  GameObject* parentCam = nullptr;
  std::vector<GameObject*> listSkisUse;  // the hoverboard designs, one of them worn by its code

  // ---- power-up models, effects --------------------------------------------------------
  GameObject* itemShoeLeft = nullptr;
  GameObject* itemShoeRight = nullptr;
  GameObject* itemMagnet = nullptr;
  GameObject* itemRocket = nullptr;
  GameObject* itemCable = nullptr;
  GameObject* parSpeedFly = nullptr;
  GameObject* parReborn = nullptr;
  GameObject* parSkisCollider = nullptr;
  GameObject* parentResultOnline = nullptr;

  // ---- menu counters and buttons -------------------------------------------------------
  GameObject* parentSkis = nullptr;
  GameObject* parentKey = nullptr;
  Text* textSkis = nullptr;
  Text* textKey = nullptr;
  Text* textNeedKeys = nullptr;
  Text* textTotalKeySave = nullptr;
  GameObject* butShareVideo = nullptr;
  GameObject* buttonPause = nullptr;

  // ---- localisable texts ---------------------------------------------------------------
  Text* textTapToPlay = nullptr;
  Text* textButMission = nullptr;
  Text* textButChallenge = nullptr;
  Text* textButTopRun = nullptr;
  Text* textButHero = nullptr;
  Text* textButShop = nullptr;
  Text* textButOnline = nullptr;
  Text* textButRate = nullptr;  // the review button
  Text* textButApply = nullptr;
  Text* textButCancel = nullptr;
  Text* textButUpVideo = nullptr;
  Text* textFindOpponents = nullptr;
  Text* textTitleBonusFirst = nullptr;
  Text* textContentBonusFirst = nullptr;
  Text* textButtonBonusFirst = nullptr;
  Text* textNoteGetFree = nullptr;

  // ---- run-time state ------------------------------------------------------------------
  // The touch being read: where it started, the tap before it, the swipe it made.
  GestureClassifier gesture;
  float minSwipeDistY = 50.0f, minSwipeDistX = 50.0f;
  float originSwipeDistY = 50.0f, originSwipeDistX = 50.0f;
  // The saved sensitivity's change of the authored swipe distances (the registry's call).
  void SetSwipeOffset(float offset) override;
  int oldValueSkis = 0, oldValueKeys = 0;
  int maxTime = 5;
  int Runtime = 0;
  bool mesAniStart = false;
  float timeAniStart = 1.0f;
  float runTimeAniStart = 0.0f;
  GameObject* carPolice = nullptr;
  Vec3 pointHeroTarget{0.0f};
  Vec3 pointEnemyLeftTarget{0.0f};
  int statusRecord = 0;
  int doubleTaps = 0;  // double taps read (dumps and tests)

  // ---- engine hooks ----------------------------------------------------------------------
  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;

  // ---- flow ------------------------------------------------------------------------------
  void ResetGame();
  void CreateCharacters();
  void CheckTapNow();
  void ClickPlayGame(bool playAudio);
  void StartMainGame();
  void SetupCharacterStart();
  void SetupCharacterPlay();
  void ShowMissionsChallenge();
  void AudoHideChallenge();
  void HideCarPolice();

  // ---- touch input -----------------------------------------------------------------------
  // Positions in screen pixels (y down), as the device reports them.
  void InputButtonDown(Vec2 position);
  void InputButtonStay(Vec2 position);
  void InputButtonUp();
  void ResetDoubleTap();
  // A classified gesture's command to the hero.
  void SendCommand(GestureClassifier::Command c);

  // ---- item buttons, counters, rival marker ----------------------------------------------
  void CreateButtonItemBuys();
  void CallButtonItemBuy(float pointX, float pointY, Sprite* iconButton, int totalTime,
                         const std::string& codeItem);
  void ReCreateButtonItemBuys();
  void EffectAddSkisKeys();
  void UpdateNewTotalSkis();
  void UpdateNewTotalKey();
  void UpdateKeys();
  void UpdateNeedKeys(int total);
  void CheckAvatarEnemy();
  void UpdateAvatarEnemy();

  // ---- menu buttons ----------------------------------------------------------------------
  void ButtonPauseGameClick();
  void ButtonSettingClick();
  void ButtonRankingClick();
  void ButtonHeroClick();
  void ButtonShopClick();
  // The menu's dialogs: missions, challenge, finding an opponent, free hoverboards, free keys
  // and the review. Each opens its dialog and starts it (its MenuDialog component, whichever
  // dialog the scene puts there).
  void ButtonMissionsClick();
  void ButtonChallengeClick();
  void ButtonOnlineClick();
  // The find-opponents box's rooms button: that box gives way to the online dialog (rooms and
  // the racers' ranking).
  void ButtonNetworkClick();
  void ButtonSkisMenuClick();
  void ButtonKeyMenuClick();
  void ButtonRateClick();
  void ShowRateBox();
  void ChangeAllLanguage();
  void RelabelLanguage() override { ChangeAllLanguage(); }
  // True when none of the dialogs is showing.
  bool CheckNoMessageShow() const;

  // The world's main page, or null (scenes without the menu).
  static PageMainGame* Find(World& world);

 private:
  // Shows one page container and hides the other five.
  void ShowPage(GameObject* page);
  void OpenPage(GameObject* page);
  void OpenMenuDialog(GameObject* box);
  bool backBlocked_ = false;  // a dialog or another page showed when the frame's updates ran
};

// Switches a dialog on and fires its "TriOpen".
void OpenDialog(GameObject* g);
// The text of a key in the current language.
std::string Tr(const char* key);

// The main page, the run-end screens, the settings dialog and the screen bot.
void RegisterMenuScreenTypes();

}  // namespace tz
