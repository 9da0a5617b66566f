/*
 * Runs the page where characters and hoverboards are looked at, bought and chosen. CallStart
 * copies the codes in use into the page's own choice and opens the characters tab. Opening a tab
 * empties its tiles, which FixedUpdate rebuilds step by step, and loads the preview model. Tile
 * clicks change only the page's choice; BuyShown passes it to CharacterShop. The page's leaving
 * buttons go through Tidy, and OnDisable gives the camera its view distance back.
 */
#include "game/progression/PageConstructHero.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/Modules.h"
#include "game/i18n/AllLanguages.h"
#include "game/progression/ChangeImageClick.h"
#include "game/progression/CharacterShop.h"
#include "game/progression/RotateZModels.h"
#include "game/runner/CharacterLook.h"
#include "game/runner/HeroController.h"
#include "game/runner/SkisController.h"
#include "game/screens/EffectUpScore.h"
#include "game/screens/PageMainGame.h"

namespace tz {

// ShowError hands the names ResetValueOriginHero and ResetValueOriginSkis to Invoke as strings, so
// a rename has to be made here and there together.
TZ_REFLECT(PageConstructHero) {
  t.Field("textKey", &PageConstructHero::textKey)
      .Field("textCoin", &PageConstructHero::textCoin)
      .Field("textHighScore", &PageConstructHero::textHighScore)
      .Field("panelBuyHero", &PageConstructHero::panelBuyHero)
      .Field("panelBuySkis", &PageConstructHero::panelBuySkis)
      .Field("textValueHero", &PageConstructHero::textValueHero)
      .Field("textValueSkis", &PageConstructHero::textValueSkis)
      .Field("textNoteHero", &PageConstructHero::textNoteHero)
      .Field("textNoteSkis", &PageConstructHero::textNoteSkis)
      .Field("contentHero", &PageConstructHero::contentHero)
      .Field("contentSkis", &PageConstructHero::contentSkis)
      .Field("itemTempHero", &PageConstructHero::itemTempHero)
      .Field("itemTempSkis", &PageConstructHero::itemTempSkis)
      .Field("stage", &PageConstructHero::stage)
      .Field("stageBackdrop", &PageConstructHero::stageBackdrop)
      .Field("imageTabHero", &PageConstructHero::imageTabHero)
      .Field("imageTabSkis", &PageConstructHero::imageTabSkis)
      .Field("pointShowHero", &PageConstructHero::pointShowHero)
      .Field("pointShowSkis", &PageConstructHero::pointShowSkis)
      .Field("scaleShowHero", &PageConstructHero::scaleShowHero)
      .Field("scaleShowSkis", &PageConstructHero::scaleShowSkis)
      .Field("tileStepHero", &PageConstructHero::tileStepHero)
      .Field("tileStepSkis", &PageConstructHero::tileStepSkis)
      .Field("tilesPerRowSkis", &PageConstructHero::tilesPerRowSkis)
      .Field("colorError", &PageConstructHero::colorError)
      .Field("iconHeroSale", &PageConstructHero::iconHeroSale)
      .Field("iconSkisSale", &PageConstructHero::iconSkisSale)
      .Field("valueOriginButBuyHero", &PageConstructHero::valueOriginButBuyHero)
      .Field("valueOriginButBuySkis", &PageConstructHero::valueOriginButBuySkis)
      .Field("codeHeroChoose", &PageConstructHero::codeHeroChoose)
      .Field("codeSkisChoose", &PageConstructHero::codeSkisChoose)
      .Field("indexChooseHero", &PageConstructHero::indexChooseHero)
      .Field("indexChooseSkis", &PageConstructHero::indexChooseSkis)
      .Field("mesLoadListHero", &PageConstructHero::mesLoadListHero)
      .Field("runLoadListHero", &PageConstructHero::runLoadListHero)
      .Field("mesLoadListSkis", &PageConstructHero::mesLoadListSkis)
      .Field("runLoadListSkis", &PageConstructHero::runLoadListSkis)
      .Field("showErrorHero", &PageConstructHero::showErrorHero)
      .Field("showErrorSkis", &PageConstructHero::showErrorSkis)
      .Field("speedRotate", &PageConstructHero::speedRotate)
      .Field("textCharactersA", &PageConstructHero::textCharactersA)
      .Field("textCharactersB", &PageConstructHero::textCharactersB)
      .Field("textHoverboardA", &PageConstructHero::textHoverboardA)
      .Field("textHoverboardB", &PageConstructHero::textHoverboardB)
      .Field("textPlay", &PageConstructHero::textPlay)
      .Field("textHome", &PageConstructHero::textHome)
      .Field("textTitleHero", &PageConstructHero::textTitleHero)
      .Field("textTitleSkis", &PageConstructHero::textTitleSkis)
      .Field("lastResult", &PageConstructHero::lastResult)
      .Field("shown", &PageConstructHero::shown)
      .Method("CallStart", &PageConstructHero::CallStart)
      .Method("ButtonBuyHeroClick", &PageConstructHero::ButtonBuyHeroClick)
      .Method("ButtonBuySkisClick", &PageConstructHero::ButtonBuySkisClick)
      .Method("ButtonHeroClick", &PageConstructHero::ButtonHeroClick)
      .Method("ButtonSkisClick", &PageConstructHero::ButtonSkisClick)
      .Method("ButtonCoinHeroClick", &PageConstructHero::ButtonCoinHeroClick)
      .Method("ButtonCoinSkisClick", &PageConstructHero::ButtonCoinSkisClick)
      .Method("ResetValueOriginHero", &PageConstructHero::ResetValueOriginHero)
      .Method("ResetValueOriginSkis", &PageConstructHero::ResetValueOriginSkis)
      .Method("ButtonPlayClick", &PageConstructHero::ButtonPlayClick)
      .Method("ButtonGoHomeClick", &PageConstructHero::ButtonGoHomeClick)
      .Method("ButtonRankClick", &PageConstructHero::ButtonRankClick)
      .Method("ChangeAllLanguage", &PageConstructHero::ChangeAllLanguage);
}

namespace {

void Show(GameObject* g, bool on) {
  if (g) g->SetActive(on);
}

const std::string& Say(std::string_view key) {
  return AllLanguages::Text(key, Modules::indexLanguage);
}

// Both helpers accept null and return null for an object without the component, which lets the
// searches below step over such list entries.
SkisController* BoardOf(GameObject* g) { return g ? g->GetComponent<SkisController>() : nullptr; }
HeroController* HeroOf(GameObject* g) { return g ? g->GetComponent<HeroController>() : nullptr; }

SkisController* FindBoard(const std::string& code) {
  for (GameObject* g : Modules::listSkisUse)
    if (SkisController* s = BoardOf(g); s && s->idSkis == code) return s;
  return nullptr;
}

// Position of the first entry with this code, or -1 when there is none; LoadHeroChoose raises -1
// to 0 before storing it.
int IndexOfHero(const std::string& code) {
  for (size_t i = 0; i < Modules::listHeroUse.size(); ++i)
    if (HeroController* h = HeroOf(Modules::listHeroUse[i]); h && h->idHero == code)
      return static_cast<int>(i);
  return -1;
}

int IndexOfBoard(const std::string& code) {
  for (size_t i = 0; i < Modules::listSkisUse.size(); ++i)
    if (SkisController* s = BoardOf(Modules::listSkisUse[i]); s && s->idSkis == code)
      return static_cast<int>(i);
  return -1;
}

// Rounds to the nearest whole coin and treats a negative cost as free: 99.5 gives 100, 99.4 gives
// 99, -3 gives 0. Tiles, the buy label and the purchase all use it, so the price shown is the
// price passed to the shop.
int Price(float cost) { return static_cast<int>(std::max(0.0f, cost) + 0.5f); }

// A board's name: the first line of its description (board names are the same in every
// language); a character's from the name list of the current language.
std::string FirstLine(const std::string& s) { return s.substr(0, s.find('\n')); }

// A negative name index is raised to 0 before the cast, since as a size_t it would become a huge
// number.
std::string HeroName(const HeroController& h) {
  return AllLanguages::ItemText("heroName", static_cast<size_t>(std::max(0, h.noteHero)),
                                Modules::indexLanguage);
}

std::string BoardName(const SkisController& s) {
  return FirstLine(AllLanguages::ItemText(
      "heroInfoHoverboard", static_cast<size_t>(std::max(0, s.noteSkis)), Modules::indexLanguage));
}

// A board's description under its name: the lines after the first (the name, shown as the
// title above it).
std::string BoardNote(const SkisController& s) {
  const std::string& all = AllLanguages::ItemText(
      "heroInfoHoverboard", static_cast<size_t>(std::max(0, s.noteSkis)), Modules::indexLanguage);
  size_t cut = all.find('\n');
  // "Name\nFast and light" gives "Fast and light". A text without a line break is returned whole,
  // so it then appears both as title and as description.
  return cut == std::string::npos ? all : all.substr(cut + 1);
}

std::string HeroNote(const HeroController& h) {
  return AllLanguages::ItemText("heroInfoHero", static_cast<size_t>(std::max(0, h.noteHero)),
                                Modules::indexLanguage);
}

void SaleBadge(Image* badge, Sprite* sale) {
  if (!badge) return;
  if (sale) badge->sprite = sale;
  // Hidden through alpha, not by switching the object off; with no sale the badge keeps its last
  // sprite, unseen.
  badge->color.w = sale ? 1.0f : 0.0f;
}

}  // namespace

// ---- opening and tabs -------------------------------------------------------------------

void PageConstructHero::CallStart() {
  ++shown;
  ChangeAllLanguage();
  // These colours are what ResetOrigin puts back after a message. They must be read while the
  // labels have their normal colour, which Tidy sees to by ending any message before the page is
  // left through its buttons.
  if (textValueHero) colorOriginButBuyHero = textValueHero->color;
  if (textValueSkis) colorOriginButBuySkis = textValueSkis->color;
  showErrorHero = showErrorSkis = false;
  // Drops a label reset still waiting from an earlier visit, which could otherwise cut short a new
  // message.
  CancelInvoke();
  if (textKey) textKey->text = std::to_string(Modules::totalKey);
  if (textCoin) textCoin->text = std::to_string(Modules::totalCoin);
  // Browsing is not kept between visits: the page opens on the entries in use, whatever tile was
  // picked last time.
  codeHeroChoose = Modules::codeHeroUse;
  codeSkisChoose = Modules::codeSkisUse;
  if (textHighScore) {
    textHighScore->text = std::to_string(static_cast<long long>(Modules::totalScore));
    if (auto* effect = textHighScore->gameObject()->GetComponent<EffectUpScore>())
      effect->StartEffect(Modules::totalScore);
  }
  lastResult.clear();
  // Opens the characters tab as a press would, but without the button sound.
  ButtonBuyHeroClick(false);
}

// The preview is loaded anew on each opening of this tab. That also removes the board and the
// riding pose the hoverboards tab may have put on the model.
void PageConstructHero::ButtonBuyHeroClick(bool playAudio) {
  if (playAudio) Modules::PlayAudioClipFree(Modules::audioButton, false);
  ShowTab(true);
  LoadListHero();
  LoadHeroChoose();
}

// Unlike the characters tab, this one keeps the preview model and puts the chosen board under it,
// so the character picked on the other tab rides it.
void PageConstructHero::ButtonBuySkisClick(bool playAudio) {
  if (playAudio) Modules::PlayAudioClipFree(Modules::audioButton, false);
  ShowTab(false);
  LoadListSkis();
  LoadSkisChoose();
}

void PageConstructHero::ShowTab(bool hero) {
  onSkisTab_ = !hero;
  Show(panelBuyHero, hero);
  Show(panelBuySkis, !hero);
  // The open tab's picture keeps its full colour and the other is dimmed.
  const Vec4 open{1.0f}, other{0.5f, 0.55f, 0.7f, 1.0f};
  if (imageTabHero) imageTabHero->color = hero ? open : other;
  if (imageTabSkis) imageTabSkis->color = hero ? other : open;
}

// ---- tiles ------------------------------------------------------------------------------

void PageConstructHero::LoadListHero() {
  // The page's other walks over the tiles test destroyed(), so a tile removed here but still
  // listed among the children is passed over.
  if (contentHero)
    for (GameObject* c : contentHero->children()) world().Destroy(c);
  // The flag and the zero counter restart the build from the first entry, even when an earlier
  // build was only half done.
  mesLoadListHero = true;
  runLoadListHero = 0;
}

void PageConstructHero::LoadListSkis() {
  if (contentSkis)
    for (GameObject* c : contentSkis->children()) world().Destroy(c);
  mesLoadListSkis = true;
  runLoadListSkis = 0;
}

// One tile a physics step, so a tab opens without a long frame.
void PageConstructHero::FixedUpdate() {
  // The two lists have separate flags and counters, so switching tabs during a build lets both go
  // on side by side. The flag falls one step after the last tile: with 5 entries, the sixth step
  // clears it.
  if (mesLoadListHero) {
    if (runLoadListHero < static_cast<int>(Modules::listHeroUse.size()))
      BuildTile(true, runLoadListHero++);
    else
      mesLoadListHero = false;
  }
  if (mesLoadListSkis) {
    if (runLoadListSkis < static_cast<int>(Modules::listSkisUse.size()))
      BuildTile(false, runLoadListSkis++);
    else
      mesLoadListSkis = false;
  }
}

// Makes the tile for one list entry, places it and connects its click. False means that the
// content, the template, the entry's controller or the tile's click component is missing.
// FixedUpdate ignores the result and moves on, and because the place comes from the index, a
// skipped entry leaves a gap in the row.
bool PageConstructHero::BuildTile(bool hero, int index) {
  GameObject* content = hero ? contentHero : contentSkis;
  GameObject* temp = hero ? itemTempHero : itemTempSkis;
  if (!content || !temp) return false;
  std::string code, name;
  int price = 0;
  Sprite *sale = nullptr, *picture = nullptr;
  if (hero) {
    HeroController* h = HeroOf(Modules::listHeroUse[index]);
    if (!h) return false;
    code = h->idHero, name = HeroName(*h), price = Price(h->costHero);
    sale = h->iconSale, picture = h->iconHero;
  } else {
    SkisController* s = BoardOf(Modules::listSkisUse[index]);
    if (!s) return false;
    code = s->idSkis, name = BoardName(*s), price = Price(s->costSkis);
    sale = s->iconSale, picture = s->iconSkis;
  }
  GameObject* tile = world().Clone(temp, content);
  tile->setName("Tile" + code);
  // Characters stand in one row, since 1000 is meant to exceed the list length; boards wrap after
  // tilesPerRowSkis, held to at least 1 so the division below cannot be by zero.
  int perRow = hero ? 1000 : std::max(1, tilesPerRowSkis);
  Vec2 step = hero ? tileStepHero : tileStepSkis;
  int row = index / perRow, col = index % perRow;
  int inRow = hero ? static_cast<int>(Modules::listHeroUse.size())
                   : std::min(perRow, static_cast<int>(Modules::listSkisUse.size()));
  // Centres a full row on x = 0. Five characters with a step of 2 start at -4 and end at 4. With 7
  // boards, 4 to a row, board index 5 is in row 1, column 1, at -1.5 + 1 = -0.5 steps; the short
  // last row begins under the first column instead of being centred.
  float x0 = -0.5f * static_cast<float>(inRow - 1) * step.x;
  tile->transform().setLocalPosition({x0 + col * step.x, row * step.y, 0.0f});
  tile->SetActive(true);
  auto* click = tile->GetComponent<ChangeImageClick>();
  if (!click) return false;
  // The tile is known by its code from here on: clicks, RefreshTiles and OpenOnly all find the
  // entry through it, not through the index.
  click->codeObject = code;
  if (hero)
    click->onPick = [this](const std::string& c) { ButtonHeroClick(c); };
  else
    click->onPick = [this](const std::string& c) { ButtonSkisClick(c); };
  click->SetIcon(picture);
  AllLanguages::SetLabelText(click->textName, name, LangFont::A);
  if (GameObject* badge = tile->FindChild("Sale"))
    if (auto* img = badge->GetComponent<Image>()) SaleBadge(img, sale);
  click->SetState(
      CharacterShop::StateOf(hero ? CharacterShop::Kind::hero : CharacterShop::Kind::skis, code),
      price);
  // A click made while tiles are still being built is honoured here, because each new tile
  // compares itself with the choice as it stands now.
  if (code == (hero ? codeHeroChoose : codeSkisChoose)) {
    click->OpenImageFront();
    (hero ? indexChooseHero : indexChooseSkis) = index;
  } else {
    click->CloseImageFront();
  }
  return true;
}

// Rewrites name, price and state on the tiles already there, in both tabs, without rebuilding
// them. Tiles not built yet need nothing, as BuildTile reads the same values later. A code that no
// longer matches an entry gives an empty name and price 0.
void PageConstructHero::RefreshTiles() {
  for (GameObject* content : {contentHero, contentSkis}) {
    if (!content) continue;
    bool hero = content == contentHero;
    for (GameObject* tile : content->children()) {
      auto* c = tile->destroyed() ? nullptr : tile->GetComponent<ChangeImageClick>();
      if (!c) continue;
      int price = 0;
      std::string name;
      if (hero) {
        if (HeroController* h = FindCharacter(c->codeObject))
          price = Price(h->costHero), name = HeroName(*h);
      } else if (SkisController* s = FindBoard(c->codeObject)) {
        price = Price(s->costSkis), name = BoardName(*s);
      }
      AllLanguages::SetLabelText(c->textName, name, LangFont::A);
      c->SetState(CharacterShop::StateOf(
                      hero ? CharacterShop::Kind::hero : CharacterShop::Kind::skis, c->codeObject),
                  price);
    }
  }
}

// Picking a tile only changes what is shown; the character in use stays the same until the buy
// button is pressed.
void PageConstructHero::ButtonHeroClick(std::string codeHero) {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  codeHeroChoose = codeHero;
  LoadHeroChoose();
  ResetButtonListHero(codeHero);
}

void PageConstructHero::ButtonSkisClick(std::string codeSkis) {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  codeSkisChoose = codeSkis;
  LoadSkisChoose();
  ResetButtonListSkis(codeSkis);
}

void PageConstructHero::ResetButtonListHero(std::string codeActive) {
  OpenOnly(contentHero, codeActive);
}

void PageConstructHero::ResetButtonListSkis(std::string codeActive) {
  OpenOnly(contentSkis, codeActive);
}

// Marks the tile with this code as picked and unmarks the others; a code that matches nothing
// leaves them all unmarked.
void PageConstructHero::OpenOnly(GameObject* content, const std::string& codeActive) {
  if (!content) return;
  for (GameObject* tile : content->children())
    if (auto* c = tile->destroyed() ? nullptr : tile->GetComponent<ChangeImageClick>()) {
      if (c->codeObject == codeActive)
        c->OpenImageFront();
      else
        c->CloseImageFront();
    }
}

// ---- the preview ------------------------------------------------------------------------

void PageConstructHero::ClearPreview() {
  if (heroChooseShow) world().Destroy(heroChooseShow);
  // Set to null because LoadSkisChoose, Describe and the next call here test this pointer to learn
  // whether a preview exists.
  heroChooseShow = nullptr;
}

void PageConstructHero::LoadHeroChoose() {
  ClearPreview();
  HeroController* entry = FindCharacter(codeHeroChoose);
  // The old preview is already gone at this point, so an unknown code leaves the stage empty, with
  // the texts of the entry shown before.
  if (!entry) return;
  indexChooseHero = std::max(0, IndexOfHero(codeHeroChoose));
  // The copy hangs under the stage, which LateUpdate keeps in the camera's frame; without a stage
  // it goes under the page's container.
  GameObject* parent = stage ? stage : Modules::containHeroConstruct;
  heroChooseShow = MakeShowCopy(world(), *entry, parent);
  if (!heroChooseShow) return;
  heroChooseShow->setName("HeroChooseShow");
  heroChooseShow->transform().setLocalPosition(pointShowHero);
  heroChooseShow->transform().setLocalScale(scaleShowHero);
  auto* turn = heroChooseShow->AddComponent<RotateZModels>();
  turn->speedRotate = speedRotate;
  turn->originAngle = {0.0f, 180.0f, 0.0f};
  turn->ResetAngle();
  // The copy may come without a HeroController; it is then shown without the menu animation.
  if (auto* h = heroChooseShow->GetComponent<HeroController>())
    h->CallAniMenu(h->aniIdleMenu, 1.0f, true);
  SaleBadge(iconHeroSale, entry->iconSale);
  FillEntryTexts(true);
}

void PageConstructHero::LoadSkisChoose() {
  SkisController* board = FindBoard(codeSkisChoose);
  // An unknown board changes nothing: the model, texts and badge stay as they were.
  if (!board) return;
  indexChooseSkis = std::max(0, IndexOfBoard(codeSkisChoose));
  if (!heroChooseShow) {
    // The characters tab showed nothing (its code matched no entry): the board is ridden by
    // the character in use.
    std::string shownHero = codeHeroChoose;
    if (!FindCharacter(codeHeroChoose)) codeHeroChoose = Modules::codeHeroUse;
    LoadHeroChoose();
    // When even the character in use gives no model, the earlier choice is put back. When it does
    // give one, codeHeroChoose stays on that character, so the characters tab will agree with the
    // preview.
    if (!heroChooseShow) codeHeroChoose = shownHero;
  }
  // Badge and texts are set before the test for a model, so the board can still be read about and
  // bought when no character can be shown.
  SaleBadge(iconSkisSale, board->iconSale);
  FillEntryTexts(false);
  if (!heroChooseShow) return;
  // Overrides the standing place and scale from LoadHeroChoose with those for riding. Nothing here
  // sets them back; returning to the characters tab makes a fresh copy instead.
  heroChooseShow->transform().setLocalPosition(pointShowSkis);
  heroChooseShow->transform().setLocalScale(scaleShowSkis);
  if (auto* turn = heroChooseShow->GetComponent<RotateZModels>()) {
    turn->originAngle = {20.0f, 180.0f, 0.0f};
    turn->ResetAngle();
  }
  auto* h = heroChooseShow->GetComponent<HeroController>();
  if (!h) return;
  h->mySkis = board->gameObject();
  h->CallAniMenu(h->aniRunSkis, 1.0f, true);
  // Picking one board after another reuses the same character, so the board worn before has to
  // come off first or the two would be worn together.
  Modules::RemoveModelUseItem(&heroChooseShow->transform(), "Skis");
  if (GameObject* worn = Modules::SetModelUseItem(&heroChooseShow->transform(), h->codeBody,
                                                  board->gameObject(), "Skis", true))
    worn->SetActive(true);
  // Switches off the parts the character lists for hiding while it rides. They come back only with
  // a new copy from LoadHeroChoose.
  for (GameObject* g : h->listObjectHide)
    if (g) g->SetActive(false);
}

void PageConstructHero::FillEntryTexts(bool hero) {
  if (hero) {
    HeroController* entry = FindCharacter(codeHeroChoose);
    // Without an entry the method stops before SetBuyLabel, so title, note and buy label keep
    // matching one another.
    if (!entry) return;
    AllLanguages::SetLabelText(textNoteHero, HeroNote(*entry), LangFont::B);
    AllLanguages::SetLabelText(textTitleHero, HeroName(*entry), LangFont::A);
  } else {
    SkisController* board = FindBoard(codeSkisChoose);
    if (!board) return;
    AllLanguages::SetLabelText(textNoteSkis, BoardNote(*board), LangFont::B);
    AllLanguages::SetLabelText(textTitleSkis, BoardName(*board), LangFont::A);
  }
  SetBuyLabel(hero);
}

void PageConstructHero::SetBuyLabel(bool hero) {
  Text* label = hero ? textValueHero : textValueSkis;
  const std::string& code = hero ? codeHeroChoose : codeSkisChoose;
  int price = 0;
  if (hero) {
    if (HeroController* h = FindCharacter(code)) price = Price(h->costHero);
  } else if (SkisController* s = FindBoard(code)) {
    price = Price(s->costSkis);
  }
  int state =
      CharacterShop::StateOf(hero ? CharacterShop::Kind::hero : CharacterShop::Kind::skis, code);
  if (!label) return;
  // State 2 shows the selected text, state 1 the unlocked text, and any other state the price. The
  // result is also stored as the origin text, which ResetOrigin writes back. If another tile is
  // picked during a message, the reset therefore brings up the new entry's label, not the old
  // one's.
  AllLanguages::SetLabelText(label,
                             state == 2   ? Say("heroSelected")
                             : state == 1 ? Say("heroUnlocked")
                                          : std::to_string(price),
                             LangFont::A);
  (hero ? valueOriginButBuyHero : valueOriginButBuySkis) = label->text;
}

// ---- buying and choosing ----------------------------------------------------------------

void PageConstructHero::ButtonCoinHeroClick() { BuyShown(true); }

void PageConstructHero::ButtonCoinSkisClick() { BuyShown(false); }

// One button serves for both buying and choosing: CharacterShop decides from the code and price,
// and the result says which happened. An unknown code stops before the shop is asked.
void PageConstructHero::BuyShown(bool hero) {
  // Presses are ignored while the label shows a message, so repeated clicks neither ask the shop
  // again nor queue further resets.
  if (hero ? showErrorHero : showErrorSkis) return;
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  const std::string& code = hero ? codeHeroChoose : codeSkisChoose;
  int price = 0;
  if (hero) {
    HeroController* entry = FindCharacter(code);
    if (!entry) return;
    price = Price(entry->costHero);
  } else {
    SkisController* board = FindBoard(code);
    if (!board) return;
    price = Price(board->costSkis);
  }
  auto r = CharacterShop::BuyOrChoose(hero ? CharacterShop::Kind::hero : CharacterShop::Kind::skis,
                                      code, price);
  // Leaves before the coins, label, tiles and game status are touched, since nothing was bought or
  // chosen.
  if (r == CharacterShop::Result::notEnough) {
    lastResult = "notEnough";
    ShowError(hero, Say("heroNotEnough"));
    return;
  }
  lastResult = r == CharacterShop::Result::bought ? "bought" : "chosen";
  if (textCoin) textCoin->text = std::to_string(Modules::totalCoin);
  SetBuyLabel(hero);
  // All tiles are refreshed, not just the picked one, because the entry used until now changes its
  // state as well.
  RefreshTiles();
  // The way back to the menu goes through its reset, which dresses the runner anew.
  Modules::statusGame = StatusGame::over;
}

void PageConstructHero::ShowMessageErrorHero(std::string textError) { ShowError(true, textError); }

void PageConstructHero::ShowMessageErrorSkis(std::string textError) { ShowError(false, textError); }

// Puts the message in the buy label for one second. The flag blocks BuyShown and keeps
// ChangeAllLanguage from writing over the message; it is set even when there is no label, and the
// delayed reset clears it.
void PageConstructHero::ShowError(bool hero, const std::string& textError) {
  (hero ? showErrorHero : showErrorSkis) = true;
  if (Text* label = hero ? textValueHero : textValueSkis) {
    AllLanguages::SetLabelText(label, textError, LangFont::A);
    label->color = colorError;
  }
  Invoke(hero ? "ResetValueOriginHero" : "ResetValueOriginSkis", 1.0f);
}

void PageConstructHero::ResetValueOriginHero() { ResetOrigin(true); }

void PageConstructHero::ResetValueOriginSkis() { ResetOrigin(false); }

// The flag is cleared before the label test; otherwise a page without a label would refuse every
// purchase after the first message.
void PageConstructHero::ResetOrigin(bool hero) {
  (hero ? showErrorHero : showErrorSkis) = false;
  Text* label = hero ? textValueHero : textValueSkis;
  if (!label) return;
  AllLanguages::SetLabelText(label, hero ? valueOriginButBuyHero : valueOriginButBuySkis,
                             LangFont::A);
  label->color = hero ? colorOriginButBuyHero : colorOriginButBuySkis;
}

// ---- frame steps ------------------------------------------------------------------------

void PageConstructHero::Update() {
  GameObject* container = Modules::containHeroConstruct;
  // The back key counts only while the page is showing, so a hidden page does not send the player
  // home.
  if (!container || !container->activeInHierarchy()) return;
  if (Input::Of(world()).KeyPressed(Key::Back)) ButtonGoHomeClick();
}

// The stage stands in the main camera's frame, so the preview keeps its place on screen.
void PageConstructHero::LateUpdate() {
  // Copies the camera's position and rotation to the stage, and the preview beneath it moves
  // along. The view distance is set here as well, so it is shortened only while the stage is
  // active.
  if (!stage || !stage->activeInHierarchy()) return;
  PageMainGame* main = PageMainGame::Find(world());
  if (!main) return;
  const Transform& cam = main->transform();
  stage->transform().setPosition(cam.position());
  stage->transform().setRotation(cam.rotation());
  NarrowView(*main);
}

// The backdrop fills the view behind the preview: the camera need not see past it, and the
// renderer then leaves the track behind it out (some 14k triangles a frame, all hidden).
void PageConstructHero::NarrowView(PageMainGame& main) {
  if (!stageBackdrop) return;
  Camera* cam = main.gameObject()->GetComponent<Camera>();
  if (!cam) return;
  // With the stage in the camera's frame, the backdrop's local z is its distance from the camera,
  // provided it sits directly under the stage. Half the mesh depth reaches its far side: z = 12
  // with depth 2 gives 13, and the far clip becomes 13.5. The extra 0.5 keeps the backdrop itself
  // from being cut off.
  float depth = stageBackdrop->transform().localPosition().z;
  if (auto* mesh = stageBackdrop->GetComponent<MeshRenderer>())
    depth += 0.5f * std::abs(mesh->size.z);
  // The camera's own distance is saved only on the first frame of narrowing. Later frames would
  // read the shortened value, and WidenView would then restore the wrong one.
  if (!narrowed_) farClipBefore_ = cam->farClip;
  narrowed_ = true;
  // The minimum means the page can shorten the view but not lengthen it.
  cam->farClip = std::min(farClipBefore_, depth + 0.5f);
}

// Does nothing unless NarrowView has run, so it can be called at any time without writing an unset
// distance. The mark is cleared even when the camera is gone, and the next opening then saves
// afresh.
void PageConstructHero::WidenView() {
  if (!narrowed_) return;
  narrowed_ = false;
  PageMainGame* main = PageMainGame::Find(world());
  if (Camera* cam = main ? main->gameObject()->GetComponent<Camera>() : nullptr)
    cam->farClip = farClipBefore_;
}

// Restoring here covers each way the page can be switched off, including from outside its own
// buttons.
void PageConstructHero::OnDisable() { WidenView(); }

// ---- leaving ----------------------------------------------------------------------------

void PageConstructHero::Tidy() {
  // The delayed reset is cancelled and then done at once, so a label does not keep its error text
  // and colour until the next CallStart, which would take that colour for the normal one.
  CancelInvoke();
  if (showErrorHero) ResetValueOriginHero();
  if (showErrorSkis) ResetValueOriginSkis();
  ClearPreview();
}

void PageConstructHero::ButtonPlayClick() {
  Tidy();
  PlayFromPage(world(), Modules::containHeroConstruct);
}

void PageConstructHero::ButtonGoHomeClick() {
  Tidy();
  HomeFromPage(world(), Modules::containHeroConstruct);
}

// The rank page is switched on before this one goes off, and it is started last, when it is
// already active.
void PageConstructHero::ButtonRankClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  Tidy();
  Show(Modules::containAchievement, true);
  Show(Modules::containHeroConstruct, false);
  StartPage(Modules::containAchievement);
}

// ---- texts ------------------------------------------------------------------------------

void PageConstructHero::ChangeAllLanguage() {
  // Also the first step of CallStart, so it has to cope with missing labels and with codes that
  // match no entry yet.
  const LangFont A = LangFont::A;
  for (Text* t : {textCharactersA, textCharactersB})
    if (t) AllLanguages::SetLabel(t, "heroCharacters", A);
  for (Text* t : {textHoverboardA, textHoverboardB})
    if (t) AllLanguages::SetLabel(t, "heroHoverboard", A);
  if (textPlay) AllLanguages::SetLabel(textPlay, "menuPlay", A);
  if (textHome) AllLanguages::SetLabel(textHome, "playGoHome", A);
  // The shown entries' names, descriptions and buy labels, and the tiles' names, in the
  // language now chosen (a message showing keeps its text until it ends).
  if (!showErrorHero) FillEntryTexts(true);
  if (!showErrorSkis) FillEntryTexts(false);
  RefreshTiles();
}

// ---- dumps ------------------------------------------------------------------------------

nlohmann::ordered_json PageConstructHero::Describe() {
  // Gathers the page's state for a dump and changes nothing. Label, error flag, note, entries and
  // tile count follow the open tab, while the choices and the codes in use are given for both
  // kinds.
  nlohmann::ordered_json out;
  out["tab"] = onSkisTab_ ? "hoverboards" : "characters";
  out["coins"] = Modules::totalCoin;
  out["keys"] = Modules::totalKey;
  out["heroShown"] = codeHeroChoose;
  out["skisShown"] = codeSkisChoose;
  out["heroUse"] = Modules::codeHeroUse;
  out["skisUse"] = Modules::codeSkisUse;
  Text* label = onSkisTab_ ? textValueSkis : textValueHero;
  out["label"] = label ? label->text : std::string();
  out["showError"] = onSkisTab_ ? showErrorSkis : showErrorHero;
  out["last"] = lastResult;
  out["note"] = onSkisTab_ ? (textNoteSkis ? textNoteSkis->text : std::string())
                           : (textNoteHero ? textNoteHero->text : std::string());
  // The picture each entry's tile shows (empty while its tile is not built or has none).
  GameObject* content = onSkisTab_ ? contentSkis : contentHero;
  // Finds the picture through the tile, not the registry entry, so the dump tells what is really
  // on screen. Both returns must have the same type for the lambda, hence the explicit empty
  // string.
  auto tileIcon = [content](const std::string& code) {
    if (content)
      for (GameObject* tile : content->children())
        if (auto* c = tile->destroyed() ? nullptr : tile->GetComponent<ChangeImageClick>();
            c && c->codeObject == code && c->icon && c->icon->sprite &&
            c->icon->gameObject()->activeSelf())
          return c->icon->sprite->name;
    return std::string();
  };
  nlohmann::ordered_json entries = nlohmann::ordered_json::array();
  // Entries come from the registry lists, so the dump is complete even while tiles are still being
  // built; an empty icon marks an entry whose tile shows no picture yet.
  if (onSkisTab_) {
    for (GameObject* g : Modules::listSkisUse)
      if (SkisController* s = BoardOf(g))
        entries.push_back({{"code", s->idSkis},
                           {"name", BoardName(*s)},
                           {"price", Price(s->costSkis)},
                           {"state", CharacterShop::StateOf(CharacterShop::Kind::skis, s->idSkis)},
                           {"icon", tileIcon(s->idSkis)}});
  } else {
    for (GameObject* g : Modules::listHeroUse)
      if (HeroController* h = HeroOf(g))
        entries.push_back({{"code", h->idHero},
                           {"name", HeroName(*h)},
                           {"price", Price(h->costHero)},
                           {"state", CharacterShop::StateOf(CharacterShop::Kind::hero, h->idHero)},
                           {"icon", tileIcon(h->idHero)}});
  }
  out["entries"] = entries;
  // The page's visible texts, in hierarchy order (the headers, tabs and buttons).
  nlohmann::ordered_json texts = nlohmann::ordered_json::array();
  if (GameObject* page = Modules::containHeroConstruct) {
    std::vector<Text*> all;
    page->GetComponentsInChildren<Text>(all, false);
    for (Text* t : all)
      if (!t->text.empty()) texts.push_back(t->text);
  }
  out["texts"] = texts;
  int tiles = 0;
  // Counts every child not yet destroyed, so during a build the number rises towards the number of
  // entries.
  if (content)
    for (GameObject* c : content->children()) tiles += c->destroyed() ? 0 : 1;
  out["tiles"] = tiles;
  // Stays a JSON null when there is no preview model.
  nlohmann::ordered_json preview;
  if (heroChooseShow) {
    auto* h = heroChooseShow->GetComponent<HeroController>();
    preview["hero"] = h ? h->idHero : std::string();
    // Reads the board the model wears, found by the same "Skis" name that LoadSkisChoose gives it.
    // It can therefore differ from skisShown, and on the characters tab it is normally an empty
    // text.
    GameObject* worn = Modules::GetChildGameObject(heroChooseShow, "Skis");
    SkisController* s = worn ? worn->GetComponent<SkisController>() : nullptr;
    preview["board"] = s ? s->idSkis : std::string();
    auto* turn = heroChooseShow->GetComponent<RotateZModels>();
    preview["angle"] = turn ? turn->angle : 0.0f;
  }
  out["preview"] = preview;
  return out;
}

}  // namespace tz
