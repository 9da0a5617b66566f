// The characters and hoverboards page: two tabs of tiles (one per catalogue entry), a large
// turning 3D preview of the entry shown (a character; on the hoverboard tab that character
// riding the board shown), its description, sale badge and one buy button whose label is the
// price, "selected" or "unlocked". The button buys a locked entry when the coins suffice
// (saved at once) and makes the entry the one in use, which the next run wears.
//
// The preview stands on a small stage that follows the main camera (`stage`, positions in the
// camera's frame), in front of a backdrop of its own, so it is seen through the page's open
// middle band whatever the world behind shows.
#pragma once
#include <string>
#include <vector>

#include "engine/ui/Widgets.h"
#include "game/screens/PageBase.h"

namespace tz {

class ChangeImageClick;
class HeroController;
class PageMainGame;

class PageConstructHero : public PageBase {
  TZ_COMPONENT(PageConstructHero)
 public:
  Text* textKey = nullptr;
  Text* textCoin = nullptr;
  Text* textHighScore = nullptr;
  GameObject* panelBuyHero = nullptr;
  GameObject* panelBuySkis = nullptr;
  Text* textValueHero = nullptr;
  Text* textValueSkis = nullptr;
  Text* textNoteHero = nullptr;
  Text* textNoteSkis = nullptr;
  GameObject* contentHero = nullptr;
  GameObject* contentSkis = nullptr;
  GameObject* itemTempHero = nullptr;
  GameObject* itemTempSkis = nullptr;
  GameObject* stage = nullptr;  // the preview's stage, kept in the main camera's frame
  // The stage's backdrop, which fills the camera's view: nothing beyond it shows.
  GameObject* stageBackdrop = nullptr;
  Image* imageTabHero = nullptr;  // the tab buttons: the open tab bright, the other dimmed
  Image* imageTabSkis = nullptr;
  Vec3 pointShowHero{-0.8f, -1.4f, 4.5f};
  Vec3 pointShowSkis{-0.8f, -1.2f, 4.5f};
  Vec3 scaleShowHero{1.0f};
  Vec3 scaleShowSkis{1.0f};
  Vec2 tileStepHero{66.0f, 0.0f};  // tile spacing (the lists are laid out, not scrolled)
  Vec2 tileStepSkis{90.0f, -62.0f};
  int tilesPerRowSkis = 5;
  Vec4 colorError{1.0f, 0.2f, 0.2f, 1.0f};
  Image* iconHeroSale = nullptr;
  Image* iconSkisSale = nullptr;
  Vec4 colorOriginButBuyHero{1.0f};
  Vec4 colorOriginButBuySkis{1.0f};
  std::string valueOriginButBuyHero = "10000";
  std::string valueOriginButBuySkis = "10000";
  GameObject* heroChooseShow = nullptr;
  std::string codeHeroChoose = "001";
  std::string codeSkisChoose = "001";
  int indexChooseHero = 0;
  int indexChooseSkis = 0;
  bool mesLoadListHero = false;
  int runLoadListHero = 0;
  bool mesLoadListSkis = false;
  int runLoadListSkis = 0;
  bool showErrorHero = false;
  bool showErrorSkis = false;
  float speedRotate = 40.0f;  // the preview's turn, degrees per second
  Text* textCharactersA = nullptr;
  Text* textCharactersB = nullptr;
  Text* textHoverboardA = nullptr;
  Text* textHoverboardB = nullptr;
  Text* textPlay = nullptr;
  Text* textHome = nullptr;
  Text* textTitleHero = nullptr;  // the shown entry's name
  Text* textTitleSkis = nullptr;
  std::string lastResult;  // "bought", "chosen" or "notEnough" after a press (dumps)
  int shown = 0;           // times the page was started

  void CallStart() override;
  nlohmann::ordered_json Describe() override;
  void FixedUpdate() override;
  void Update() override;
  void LateUpdate() override;
  void OnDisable() override;
  void ButtonBuyHeroClick(bool playAudio);
  void ButtonBuySkisClick(bool playAudio);
  void LoadListHero();
  void LoadListSkis();
  void LoadHeroChoose();
  void LoadSkisChoose();
  void ButtonHeroClick(std::string codeHero);
  void ButtonSkisClick(std::string codeSkis);
  void ResetButtonListHero(std::string codeActive);
  void ResetButtonListSkis(std::string codeActive);
  void ButtonCoinHeroClick();
  void ButtonCoinSkisClick();
  void ShowMessageErrorHero(std::string textError);
  void ShowMessageErrorSkis(std::string textError);
  void ResetValueOriginHero();
  void ResetValueOriginSkis();
  void ButtonPlayClick();
  void ButtonGoHomeClick();
  void ButtonRankClick();
  void ChangeAllLanguage();

 private:
  bool BuildTile(bool hero, int index);
  void OpenOnly(GameObject* content, const std::string& codeActive);
  void BuyShown(bool hero);
  void ShowError(bool hero, const std::string& textError);
  void ResetOrigin(bool hero);
  void ShowTab(bool hero);
  void RefreshTiles();
  void SetBuyLabel(bool hero);
  // The shown entry's name, description and buy label, in the current language and font.
  void FillEntryTexts(bool hero);
  // Stops the page's timers and puts back what it showed before the player leaves it.
  void Tidy();
  void ClearPreview();
  // While the stage shows, the main camera's far plane just behind the backdrop, so the
  // renderer leaves out the track the backdrop hides; put back as the page goes.
  void NarrowView(PageMainGame& main);
  void WidenView();
  bool onSkisTab_ = false;
  bool narrowed_ = false;
  float farClipBefore_ = 0.0f;
};

}  // namespace tz
