/*
 * Fills the shop page's labels from the Modules totals and the language tables, and switches
 * between its two tabs. CallStart is the entry: it sets the labels, then the header values, then
 * has the rows reload themselves. Prices and counts belong to the row controllers, so the page
 * only calls their LoadDataNow and reads their labels back in Describe. Widgets are copies of the
 * Modules values, not bound to them, so a change in a total shows only after the matching Update
 * or Load call.
 */
#include "game/progression/PageShopItems.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "game/core/Modules.h"
#include "game/i18n/AllLanguages.h"
#include "game/progression/ButtonBuyItem.h"
#include "game/progression/BuyItemController.h"
#include "game/progression/PaidMysteryBoxes.h"
#include "game/progression/ShopRules.h"
#include "game/progression/UpgradesController.h"
#include "game/screens/EffectUpScore.h"

namespace tz {

// The strings are the names reflection knows the members by, so renaming a C++ member does not
// rename its entry. UpdateCoins and UpdateKeys have no entry here and can be reached only from
// C++.
TZ_REFLECT(PageShopItems) {
  t.Field("textKey", &PageShopItems::textKey)
      .Field("textCoin", &PageShopItems::textCoin)
      .Field("textHighScore", &PageShopItems::textHighScore)
      .Field("panelBuyItem", &PageShopItems::panelBuyItem)
      .Field("panelUpgrades", &PageShopItems::panelUpgrades)
      .Field("textBuyItemA", &PageShopItems::textBuyItemA)
      .Field("textBuyItemB", &PageShopItems::textBuyItemB)
      .Field("textUpgradeA", &PageShopItems::textUpgradeA)
      .Field("textUpgradeB", &PageShopItems::textUpgradeB)
      .Field("textSingleUse", &PageShopItems::textSingleUse)
      .Field("textPlay", &PageShopItems::textPlay)
      .Field("textHome", &PageShopItems::textHome)
      .Field("textBuy", &PageShopItems::textBuy)
      .Field("textHoverboard", &PageShopItems::textHoverboard)
      .Field("textHoverboardNote", &PageShopItems::textHoverboardNote)
      .Field("textChestBox", &PageShopItems::textChestBox)
      .Field("textChestBoxNote", &PageShopItems::textChestBoxNote)
      .Field("textHeadStart", &PageShopItems::textHeadStart)
      .Field("textHeadStartNote", &PageShopItems::textHeadStartNote)
      .Field("textScoreBooster", &PageShopItems::textScoreBooster)
      .Field("textScoreBoosterNote", &PageShopItems::textScoreBoosterNote)
      .Field("textJetpack", &PageShopItems::textJetpack)
      .Field("textJetpackNote", &PageShopItems::textJetpackNote)
      .Field("textSuperSneaker", &PageShopItems::textSuperSneaker)
      .Field("textSuperSneakerNote", &PageShopItems::textSuperSneakerNote)
      .Field("textMagnet", &PageShopItems::textMagnet)
      .Field("textMagnetNote", &PageShopItems::textMagnetNote)
      .Field("textMultiplier", &PageShopItems::textMultiplier)
      .Field("textMultiplierNote", &PageShopItems::textMultiplierNote)
      .Field("textHoverbike", &PageShopItems::textHoverbike)
      .Field("textHoverbikeNote", &PageShopItems::textHoverbikeNote)
      .Field("textHoverboardU", &PageShopItems::textHoverboardU)
      .Field("textHoverboardUNote", &PageShopItems::textHoverboardUNote)
      .Field("listSingleItems", &PageShopItems::listSingleItems)
      .Field("listUpgradeItems", &PageShopItems::listUpgradeItems)
      .Field("shown", &PageShopItems::shown)
      .Method("CallStart", &PageShopItems::CallStart)
      .Method("ChangeAllLanguage", &PageShopItems::ChangeAllLanguage)
      .Method("ButtonBuyItemClick", &PageShopItems::ButtonBuyItemClick)
      .Method("ButtonUpgradesClick", &PageShopItems::ButtonUpgradesClick)
      .Method("ButtonPlayClick", &PageShopItems::ButtonPlayClick)
      .Method("ButtonGoHomeClick", &PageShopItems::ButtonGoHomeClick)
      .Method("ButtonRankClick", &PageShopItems::ButtonRankClick);
}

namespace {
// Skips a null object, so a page wired without one of its panels still switches the other.
void Show(GameObject* g, bool on) {
  if (g) g->SetActive(on);
}
}  // namespace

// Runs on each showing of the page, not once per object, so everything that may have changed while
// it was away is written again. The consumable rows are not reloaded here because
// ChangeAllLanguage already does that as its last step.
void PageShopItems::CallStart() {
  ++shown;
  ChangeAllLanguage();
  UpdateCoins();
  UpdateKeys();
  if (textHighScore) {
    // The cast gives a whole number without decimals. The final value is written first, so the
    // label is right even when no EffectUpScore sits on it.
    textHighScore->text = std::to_string(static_cast<long long>(Modules::totalScore));
    if (auto* effect = textHighScore->gameObject()->GetComponent<EffectUpScore>())
      effect->StartEffect(Modules::totalScore);
  }
  // Rows come back from a visit to the box page or a purchase elsewhere with fresh values.
  for (GameObject* row : listUpgradeItems)
    if (auto* up = row ? row->GetComponent<UpgradesController>() : nullptr) up->LoadDataNow();
}

// Copies the current total to the header. Code that changes Modules::totalCoin while the page is
// open has to call this, or the header keeps the old number.
void PageShopItems::UpdateCoins() {
  if (textCoin) textCoin->text = std::to_string(Modules::totalCoin);
}

void PageShopItems::UpdateKeys() {
  if (textKey) textKey->text = std::to_string(Modules::totalKey);
}

// Can be called again at any time, since each label is rebuilt from its key and nothing is read
// back from the old text. Plain labels come from the table of rows, upgrade rows from the index
// loop, and the consumable rows reload last.
void PageShopItems::ChangeAllLanguage() {
  struct Row {
    Text* text;
    const char* key;
    LangFont font;
  };
  // In the table below, titles and buttons take font A and the longer notes take font B.
  const LangFont A = LangFont::A, B = LangFont::B;
  for (const Row& r : {Row{textBuyItemA, "shopBuyItem", A}, Row{textBuyItemB, "shopBuyItem", A},
                       Row{textUpgradeA, "shopUpgrades", A}, Row{textUpgradeB, "shopUpgrades", A},
                       Row{textSingleUse, "shopSingleUse", A}, Row{textPlay, "menuPlay", A},
                       Row{textHome, "playGoHome", A}, Row{textHoverboard, "shopHoverboard", A},
                       Row{textChestBox, "shopChestBox", A}, Row{textHeadStart, "shopHeadStart", A},
                       Row{textScoreBooster, "shopScoreBooster", A},
                       Row{textHoverboardNote, "shopDetailHoverboard", B},
                       Row{textChestBoxNote, "shopDetailChestbox", B},
                       Row{textHeadStartNote, "shopDetailHeadstart", B},
                       Row{textScoreBoosterNote, "shopDetailScoreBooster", B}})
    if (r.text) AllLanguages::SetLabel(r.text, r.key, r.font);
  // These entries are objects rather than Text pointers, so the component is looked up for each
  // one; null entries and objects without a Text are skipped.
  for (GameObject* g : textBuy)
    if (auto* t = g ? g->GetComponent<Text>() : nullptr)
      AllLanguages::SetLabel(t, "shopButtonBuy", A);
  // Upgrade rows: the title, and a note made of the common detail and the row's own title.
  Text* titles[] = {textJetpack,    textSuperSneaker, textMagnet,
                    textMultiplier, textHoverbike,    textHoverboardU};
  // Both arrays are indexed by upgrade code and must keep the order of ShopRules::UpgradeTitleKey.
  // Index 2, for example, pairs textMagnet and textMagnetNote with "shopCoinMagnet"; swapping two
  // entries in one array would put a title over another row's note.
  Text* notes[] = {textJetpackNote,    textSuperSneakerNote, textMagnetNote,
                   textMultiplierNote, textHoverbikeNote,    textHoverboardUNote};
  const std::string& detail = AllLanguages::Text("shopDetailUpgrades", Modules::indexLanguage);
  for (int i = 0; i < 6; ++i) {
    const char* key = ShopRules::UpgradeTitleKey(i);
    if (titles[i]) AllLanguages::SetLabel(titles[i], key, A);
    // The note is joined from two table entries, so it goes in as finished text; SetLabel, used
    // for the title, takes a single key.
    AllLanguages::SetLabelText(notes[i],
                               detail + " " + AllLanguages::Text(key, Modules::indexLanguage), B);
  }
  // Reloaded with the labels because a consumable row also carries translated text, the count line
  // that ShopRules::CountLine builds in the current language.
  for (GameObject* row : listSingleItems)
    if (auto* c = row ? row->GetComponent<BuyItemController>() : nullptr) c->LoadDataNow();
}

// Builds a snapshot of the page without changing it. Prices and notes are read from the widgets,
// so they show what the player sees, while counts and levels come from the stored values; a
// mismatch between the two points to a row that was not reloaded.
nlohmann::ordered_json PageShopItems::Describe() {
  nlohmann::ordered_json out;
  // Reports "buy" also when panelUpgrades is not set.
  out["tab"] = panelUpgrades && panelUpgrades->activeSelf() ? "upgrades" : "buy";
  out["coins"] = Modules::totalCoin;
  out["keys"] = Modules::totalKey;
  nlohmann::ordered_json items = nlohmann::ordered_json::array();
  for (GameObject* row : listSingleItems) {
    auto* c = row ? row->GetComponent<BuyItemController>() : nullptr;
    if (!c) continue;
    nlohmann::ordered_json it;
    it["code"] = c->codeItem;
    std::vector<ButtonBuyItem*> buttons;
    row->GetComponentsInChildren<ButtonBuyItem>(buttons, true);
    // Only the first button found under the row is described; a row without one still gets an
    // entry, with price 0, an empty line and no "last" key.
    ButtonBuyItem* b = buttons.empty() ? nullptr : buttons.front();
    it["price"] = b && b->textCost ? Modules::IntParseFast(b->textCost->text) : 0;
    const int32_t* count = ShopRules::CountOf(c->codeItem);
    // CountOf gives null for the mystery box, whose count is kept in PaidMysteryBoxes instead. Its
    // cap then reads 0, which means no cap.
    it["count"] = count ? *count : PaidMysteryBoxes::Count();
    it["cap"] = ShopRules::CapOf(c->codeItem);
    it["line"] = b && b->textNote ? b->textNote->text : std::string();
    if (b) it["last"] = b->lastResult;
    items.push_back(it);
  }
  out["items"] = items;
  nlohmann::ordered_json ups = nlohmann::ordered_json::array();
  for (GameObject* row : listUpgradeItems) {
    auto* u = row ? row->GetComponent<UpgradesController>() : nullptr;
    // A missing controller and an unknown code both end up as a null level, so one test drops
    // either kind of row.
    const int32_t* level = u ? ShopRules::LevelOf(u->codeItem) : nullptr;
    if (!level) continue;
    nlohmann::ordered_json it;
    it["code"] = u->codeItem;
    it["level"] = *level;
    it["price"] = u->textCost ? Modules::IntParseFast(u->textCost->text) : 0;
    it["fill"] = u->progressBox ? u->progressBox->fillAmount : 0.0f;
    // The note counts only while its object is switched on. UpgradesController::Start hides it, so
    // an untouched row reports an empty string even if the label holds text.
    it["note"] =
        u->textNote && u->textNote->gameObject()->activeSelf() ? u->textNote->text : std::string();
    ups.push_back(it);
  }
  out["upgrades"] = ups;
  return out;
}

void PageShopItems::Update() {
  // The back key is heeded only while the parent object is active in the whole hierarchy, so a
  // page whose container is hidden does not react to a press meant for another page.
  GameObject* container = gameObject()->parent();
  if (!container || !container->activeInHierarchy()) return;
  if (Input::Of(world()).KeyPressed(Key::Back)) ButtonGoHomeClick();
}

void PageShopItems::ButtonBuyItemClick() {
  // The two tab methods mirror each other: each sets both panels, so exactly one is on afterwards
  // whichever was showing before. Pressing the tab already open changes nothing but plays the
  // sound.
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  Show(panelBuyItem, true);
  Show(panelUpgrades, false);
}

void PageShopItems::ButtonUpgradesClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  Show(panelBuyItem, false);
  Show(panelUpgrades, true);
}

void PageShopItems::ButtonPlayClick() { PlayFromPage(world(), Modules::containShopItem); }

void PageShopItems::ButtonGoHomeClick() { HomeFromPage(world(), Modules::containShopItem); }

void PageShopItems::ButtonRankClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  // The ranking container is switched on before StartPage is called on it, so the page starts in
  // an active object. The shop's container is switched off in between, which also stops Update
  // from taking the back key.
  Show(Modules::containAchievement, true);
  Show(Modules::containShopItem, false);
  StartPage(Modules::containAchievement);
}

}  // namespace tz
