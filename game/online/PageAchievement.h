// The results and leaderboards page: the key and coin totals, the run's score and coins
// counting up (the best score and total coins when opened from a menu), the player's
// character, the double-coins offer paid by a rewarded video, the player's own row, and the
// friends, country and racer tabs. Opening it posts the score; once the service acknowledges
// a post the country and racer lists load from the score service.
#pragma once
#include <string>
#include <vector>

#include "engine/ui/Widgets.h"
#include "game/online/ScoreListView.h"
#include "game/online/ScoreServiceClient.h"
#include "game/screens/PageBase.h"

namespace tz {

class PageAchievement : public PageBase {
  TZ_COMPONENT(PageAchievement)
 public:
  Text* textKey = nullptr;
  Text* textCoin = nullptr;
  Text* textHighScore = nullptr;  // count-up texts (EffectUpScore)
  Text* textHighCoin = nullptr;
  Vec3 pointShowHero{1.75f, 2.75f, 10.0f};  // in the view's frame
  Vec3 scaleShowHero{1.0f};
  // The player's own row.
  Image* fbAvatar = nullptr;
  Text* fbName = nullptr;
  Text* fbScore = nullptr;
  Text* fbIndex = nullptr;
  Button* doubleCoin = nullptr;
  Text* textDoubleCoinButton = nullptr;  // the button's text, which blinks with it
  GameObject* listTempCountry = nullptr;
  GameObject* listTempMultiplayer = nullptr;
  GameObject* parentListFriend = nullptr;
  GameObject* parentListCountry = nullptr;
  GameObject* parentListMultiplayer = nullptr;
  Vec3 pointListCountry{0.0f};
  Vec3 pointListMultiplayer{0.0f};
  GameObject* panelFBLogin = nullptr;
  GameObject* panelLoadingA = nullptr;  // friends
  GameObject* panelLoadingC = nullptr;  // country
  GameObject* panelLoadingD = nullptr;  // racers
  GameObject* mainCharacter = nullptr;
  Vec4 colorBlinkCoinA{1.0f};
  Vec4 colorBlinkCoinB{0.0f, 1.0f, 0.0f, 1.0f};
  Vec4 colorBlinkTextA{0.0f, 0.0f, 0.0f, 1.0f};
  Vec4 colorBlinkTextB{1.0f};
  Vec4 colorListLine{235.0f / 255.0f, 235.0f / 255.0f, 235.0f / 255.0f, 1.0f};
  bool statusPost = false;  // set by the first acknowledged post, never cleared
  // Labels.
  Text* textPlay = nullptr;
  Text* textHome = nullptr;
  Text* textShop = nullptr;
  Text* textScore = nullptr;
  Text* textDoubleCoin = nullptr;
  Text* textTopFriendA = nullptr;
  Text* textTopFriendB = nullptr;
  Text* textTopCountryA = nullptr;
  Text* textTopCountryB = nullptr;
  Text* textTopMultiplayerA = nullptr;
  Text* textTopMultiplayerB = nullptr;
  Text* textLoginFB = nullptr;
  Text* textNoteBonus = nullptr;
  Text* textLoadingA = nullptr;
  Text* textLoadingC = nullptr;
  Text* textLoadingD = nullptr;
  int shown = 0;      // times the page was started
  int coinsPaid = 0;  // coins the last double-coins reward added

  void CallStart() override;
  nlohmann::ordered_json Describe() override;
  void Update() override;
  void OnDisable() override;
  void ChangeAllLanguage();

  void ButtonPlayClick();
  void ButtonGoHomeClick();
  void ButtonShopClick();
  void DoubleCoins();
  void ButtonLoginFacebook();
  void ButtonTopFacebookClick();
  void ButtonTopCountryClick();
  void ButtonTopMultiplayerClick();

  // Timed calls by name.
  void BlinkDoubleCoin();
  void PostScoreWorld();
  // The rewarded video's end: pays the run's coins once more when watched to the end while
  // the page is open, and saves them at once.
  void CallReward(bool watched);

  const ScoreListView& countryList() const { return country_; }
  const ScoreListView& racerList() const { return racers_; }

 private:
  Task GetScoreCountry();
  Task GetDataMultiplayer();
  void ShowHero(bool afterRun);
  void ShowOwnRow();
  void ShowLoading(GameObject* panel, bool on);
  // The list's panel says the service answered with no rows.
  void ShowNothingFound(GameObject* panel);
  void SetDoubleCoinLook(bool lookB, bool pressable);
  bool Open() const;

  ScoreListView country_, racers_;
  std::shared_ptr<ScorePostState> post_;
  bool afterRun_ = false;
  std::string tab_ = "country";
  std::string countryState_ = "waiting", racersState_ = "waiting";
};

}  // namespace tz
