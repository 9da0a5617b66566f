#include "game/progression/ButtonBuyItem.h"

#include "engine/core/World.h"
#include "game/core/Modules.h"
#include "game/i18n/AllLanguages.h"
#include "game/progression/PaidMysteryBoxes.h"
#include "game/progression/ShopRules.h"
#include "game/screens/PageBase.h"

namespace tz {

TZ_REFLECT(ButtonBuyItem) {
  t.Field("codeItem", &ButtonBuyItem::codeItem)
      .Field("textCost", &ButtonBuyItem::textCost)
      .Field("textNote", &ButtonBuyItem::textNote)
      .Field("textCoin", &ButtonBuyItem::textCoin)
      .Field("colorNotCoin", &ButtonBuyItem::colorNotCoin)
      .Field("originColorNote", &ButtonBuyItem::originColorNote)
      .Field("lastResult", &ButtonBuyItem::lastResult)
      .Method("ButtonClick", &ButtonBuyItem::ButtonClick)
      .Method("ReturnValueTotal", &ButtonBuyItem::ReturnValueTotal);
}

void ButtonBuyItem::Start() {
  if (textNote) originColorNote = textNote->color;
}

void ButtonBuyItem::ButtonClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  if (codeItem == ShopRules::kCodeMysteryBox) {
    // A box paid for earlier and never opened (the game was closed first) opens without a
    // second payment.
    if (PaidMysteryBoxes::Count() == 0) {
      int price = textCost ? Modules::IntParseFast(textCost->text) : 0;
      if (price < 0 || price > Modules::totalCoin) return Refuse("shopNotEnough");
      // The box is saved before the coins, so no moment exists in which the coins are gone
      // and the box is not kept.
      PaidMysteryBoxes::Add();
      Modules::totalCoin -= price;
      Modules::SaveCoin();
      if (textCoin) textCoin->text = std::to_string(Modules::totalCoin);
    }
    lastResult = "box";
    Modules::nextPageOpenBox = "ShopItems";
    if (Modules::containShopItem) Modules::containShopItem->SetActive(false);
    if (Modules::containOpenBox) {
      Modules::containOpenBox->SetActive(true);
      StartPage(Modules::containOpenBox);
    }
    return;
  }
  int32_t* count = ShopRules::CountOf(codeItem);
  if (!count) return;
  int price = textCost ? Modules::IntParseFast(textCost->text) : 0;
  // The coin test comes first: a player short of coins is told so even at the cap.
  if (price < 0 || price > Modules::totalCoin) return Refuse("shopNotEnough");
  if (*count >= ShopRules::CapOf(codeItem)) return Refuse("shopMaxNumber");
  *count += 1;
  Modules::totalCoin -= price;
  Modules::SaveCoin();
  if (textCoin) textCoin->text = std::to_string(Modules::totalCoin);
  ShopRules::SaveCount(codeItem);
  AllLanguages::SetLabelText(textNote, ShopRules::CountLine(codeItem), LangFont::B);
  lastResult = "bought";
}

void ButtonBuyItem::Refuse(const char* key) {
  lastResult = key == std::string("shopNotEnough") ? "notEnough" : "max";
  if (textNote) {
    AllLanguages::SetLabel(textNote, key, LangFont::B);
    textNote->color = colorNotCoin;
  }
  Invoke("ReturnValueTotal", 1.0f);
}

void ButtonBuyItem::ReturnValueTotal() {
  if (!textNote) return;
  AllLanguages::SetLabelText(textNote, ShopRules::CountLine(codeItem), LangFont::B);
  textNote->color = originColorNote;
}

}  // namespace tz
