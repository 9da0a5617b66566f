/*
 * Sells one level of an upgrade per press. ButtonClick finds the level through ShopRules by
 * codeItem, charges the number on the cost label and has the row's UpgradesController reload. A
 * refusal goes to ShowError, which swaps the bar for a note until ReturnValueTotal swaps them back
 * a second later.
 */
#include "game/progression/ButtonUpgradesItem.h"

#include "engine/core/World.h"
#include "game/core/Modules.h"
#include "game/i18n/AllLanguages.h"
#include "game/progression/ShopRules.h"
#include "game/progression/UpgradesController.h"

namespace tz {

TZ_REFLECT(ButtonUpgradesItem) {
  t.Field("codeItem", &ButtonUpgradesItem::codeItem)
      .Field("progressBox", &ButtonUpgradesItem::progressBox)
      .Field("textCost", &ButtonUpgradesItem::textCost)
      .Field("textNote", &ButtonUpgradesItem::textNote)
      .Field("textCoin", &ButtonUpgradesItem::textCoin)
      .Field("colorError", &ButtonUpgradesItem::colorError)
      .Field("originColorNote", &ButtonUpgradesItem::originColorNote)
      .Field("lastResult", &ButtonUpgradesItem::lastResult)
      .Method("ButtonClick", &ButtonUpgradesItem::ButtonClick)
      .Method("ShowError", &ButtonUpgradesItem::ShowError)
      .Method("ReturnValueTotal", &ButtonUpgradesItem::ReturnValueTotal);
}

void ButtonUpgradesItem::Start() {
  // Taken before ShowError can recolour the note, since ReturnValueTotal puts this colour back.
  if (textNote) originColorNote = textNote->color;
}

void ButtonUpgradesItem::ButtonClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  int32_t* level = ShopRules::LevelOf(codeItem);
  // A code without a level ends the press here, with only the click sound played.
  if (!level) return;
  // The charge is the number on the label, so the label must be current before each press. With
  // 500 coins, a label of 300 and a level below the top, 200 coins remain and the level rises by
  // one.
  int price = textCost ? Modules::IntParseFast(textCost->text) : 0;
  // Coins first: at the top level the row still shows a price, and a player short of it is
  // told about the coins.
  if (price < 0 || price > Modules::totalCoin) {
    lastResult = "notEnough";
    return ShowError(AllLanguages::Text("shopNotEnough", Modules::indexLanguage));
  }
  // A stored level already above the top is refused too, not only one equal to it.
  if (*level >= Modules::maxLevelItem) {
    lastResult = "max";
    return ShowError(AllLanguages::Text("shopMaxLevel", Modules::indexLanguage));
  }
  *level += 1;
  Modules::totalCoin -= price;
  Modules::SaveCoin();
  if (textCoin) textCoin->text = std::to_string(Modules::totalCoin);
  ShopRules::SaveLevel(codeItem);
  lastResult = "bought";
  // The row two levels up holds the price and the bar.
  GameObject* row = gameObject()->parent() ? gameObject()->parent()->parent() : nullptr;
  // Without this reload the label would keep the old price, and the next press would charge it.
  if (auto* up = row ? row->GetComponent<UpgradesController>() : nullptr) up->LoadDataNow();
}

void ButtonUpgradesItem::ShowError(const std::string& errorData) {
  if (progressBox) progressBox->SetActive(false);
  if (textNote) {
    textNote->gameObject()->SetActive(true);
    AllLanguages::SetLabelText(textNote, errorData, LangFont::B);
    textNote->color = colorError;
  }
  // The method is named by a string, which must stay in step with ReturnValueTotal if that is
  // renamed.
  Invoke("ReturnValueTotal", 1.0f);
}

void ButtonUpgradesItem::ReturnValueTotal() {
  if (progressBox) progressBox->SetActive(true);
  if (!textNote) return;
  textNote->gameObject()->SetActive(false);
  textNote->text.clear();
  textNote->color = originColorNote;
}

}  // namespace tz
