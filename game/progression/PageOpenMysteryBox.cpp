/*
 * Runs the box-opening page as a loop of two taps per box. CallStart lays out a fresh box and
 * clears the last prize; the first tap plays the opening and schedules CreateItemBonus, which
 * draws, pays and shows the prize. The next tap either starts over with another waiting box or
 * hands over to the page named in Modules::nextPageOpenBox. Two flags steer this: openDone says
 * which of the two taps is due, and allowTap blocks input while the opening plays.
 */
#include "game/progression/PageOpenMysteryBox.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "game/core/Modules.h"
#include "game/i18n/AllLanguages.h"
#include "game/progression/MysteryBoxPrize.h"
#include "game/progression/PaidMysteryBoxes.h"
#include "game/track/ItemBonusInformation.h"

namespace tz {

// TapScene passes "CreateItemBonus" and "AllowClickTap" to Invoke as strings, so renaming either
// method means changing its entry here and the string there together.
TZ_REFLECT(PageOpenMysteryBox) {
  t.Field("listItemBonus", &PageOpenMysteryBox::listItemBonus)
      .Field("containItemBonus", &PageOpenMysteryBox::containItemBonus)
      .Field("mysteryBox", &PageOpenMysteryBox::mysteryBox)
      .Field("effectAura", &PageOpenMysteryBox::effectAura)
      .Field("effectExplosion", &PageOpenMysteryBox::effectExplosion)
      .Field("textKey", &PageOpenMysteryBox::textKey)
      .Field("textCoin", &PageOpenMysteryBox::textCoin)
      .Field("textBox", &PageOpenMysteryBox::textBox)
      .Field("textStatus", &PageOpenMysteryBox::textStatus)
      .Field("textTitleItem", &PageOpenMysteryBox::textTitleItem)
      .Field("textNoteItem", &PageOpenMysteryBox::textNoteItem)
      .Field("timeCreateItem", &PageOpenMysteryBox::timeCreateItem)
      .Field("openDone", &PageOpenMysteryBox::openDone)
      .Field("allowTap", &PageOpenMysteryBox::allowTap)
      .Field("lastKind", &PageOpenMysteryBox::lastKind)
      .Field("lastAmount", &PageOpenMysteryBox::lastAmount)
      .Method("CallStart", &PageOpenMysteryBox::CallStart)
      .Method("TapScene", &PageOpenMysteryBox::TapScene)
      .Method("CreateItemBonus", &PageOpenMysteryBox::CreateItemBonus)
      .Method("AllowClickTap", &PageOpenMysteryBox::AllowClickTap);
}

namespace {
// Clears the trigger before setting it, so a request left over from earlier does not linger beside
// the new one. A null object or one without an Animator is skipped.
void Trigger(GameObject* g, const char* name) {
  if (auto* a = g ? g->GetComponent<Animator>() : nullptr) {
    a->ResetTrigger(name);
    a->SetTrigger(name);
  }
}
}  // namespace

// A negative run total counts as zero, so it cannot hide paid boxes: -1 in the run and 2 paid
// gives 2.
int PageOpenMysteryBox::BoxesWaiting() {
  return std::max(Modules::totalMysteryBox, 0) + PaidMysteryBoxes::Count();
}

// Also called from TapScene between boxes, so it has to undo everything the previous opening left:
// flags, copies and prize texts.
void PageOpenMysteryBox::CallStart() {
  openDone = false;
  allowTap = true;
  if (textKey) textKey->text = std::to_string(Modules::totalKey);
  if (textCoin) textCoin->text = std::to_string(Modules::totalCoin);
  if (textBox) textBox->text = std::to_string(BoxesWaiting());
  // Copies go beside their templates, which the layout keeps under the page's tap area.
  if (mysteryBoxUse) world().Destroy(mysteryBoxUse);
  mysteryBoxUse = mysteryBox ? world().Clone(mysteryBox, mysteryBox->parent()) : nullptr;
  if (mysteryBoxUse) mysteryBoxUse->SetActive(true);
  if (effectAuraUse) world().Destroy(effectAuraUse);
  effectAuraUse = effectAura ? world().Clone(effectAura, effectAura->parent()) : nullptr;
  if (effectAuraUse) effectAuraUse->SetActive(true);
  if (itemBonus) world().Destroy(itemBonus);
  itemBonus = nullptr;
  if (textTitleItem) textTitleItem->gameObject()->SetActive(false);
  if (textNoteItem) textNoteItem->gameObject()->SetActive(false);
  if (textStatus) AllLanguages::SetLabel(textStatus, "otherTapOpen", LangFont::A);
}

// The Back key acts as a tap, so it too opens the box first and leaves only once no boxes wait. It
// is ignored while the page's container is hidden.
void PageOpenMysteryBox::Update() {
  GameObject* container = gameObject()->parent();
  if (!container || !container->activeInHierarchy()) return;
  if (Input::Of(world()).KeyPressed(Key::Back)) TapScene();
}

void PageOpenMysteryBox::TapScene() {
  if (!allowTap) return;
  if (!openDone) {
    allowTap = false;
    Modules::PlayAudioClipFree(Modules::audioOpenBox, false);
    Trigger(mysteryBoxUse, "TriOpen");
    if (mysteryBoxUse) {
      // The box stays 0.4 seconds for its opening animation. The pointer is cleared at once so
      // that CallStart does not destroy the same copy again.
      world().Destroy(mysteryBoxUse, 0.4f);
      mysteryBoxUse = nullptr;
    }
    // The burst beside its template, where the box stands, unturned.
    if (effectExplosion) {
      GameObject* burst = world().Clone(effectExplosion, effectExplosion->parent());
      burst->transform().setLocalEulerAngles(Vec3{0.0f});
      burst->SetActive(true);
    }
    // The prize and the return of input run on separate timers; openDone, not allowTap, tells the
    // next tap whether the prize has been paid.
    Invoke("CreateItemBonus", timeCreateItem);
    Invoke("AllowClickTap", 1.0f);
    return;
  }
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  // The opened box was already taken off the count in CreateItemBonus, so this sees only the
  // others. With two boxes, the first pass finds 1 and restarts; the second finds 0 and moves on.
  if (BoxesWaiting() >= 1) return CallStart();
  GameObject* next = nullptr;
  if (Modules::nextPageOpenBox == "ShowAchievement")
    next = Modules::containAchievement;
  else if (Modules::nextPageOpenBox == "ShopItems")
    next = Modules::containShopItem;
  // With any other name next stays null: the page just closes and no other is started.
  if (next) next->SetActive(true);
  if (Modules::containOpenBox) Modules::containOpenBox->SetActive(false);
  if (next) StartPage(next);
}

void PageOpenMysteryBox::CreateItemBonus() {
  // One opening pays once: a further pending call finds openDone set and takes no second box.
  if (openDone) return;
  Trigger(effectAuraUse, "TriOpen");
  int kind = MysteryBoxPrize::KindOf(world().random().Range(0, 100));
  // The kind is used directly as the index, so the order of listItemBonus must follow the kind
  // numbers. A short list or an empty slot gives null.
  GameObject* tmpl = kind < static_cast<int>(listItemBonus.size()) ? listItemBonus[kind] : nullptr;
  auto* info = tmpl ? tmpl->GetComponent<ItemBonusInformation>() : nullptr;
  // Without a template the prize is still paid: the kind's own text row and a single item.
  int indexInfo = info ? info->indexInfo : kind;
  Vec2 range = info ? info->valueItem : Vec2{1.0f, 1.0f};
  if (tmpl && containItemBonus) {
    itemBonus = world().Clone(tmpl, containItemBonus);
    itemBonus->transform().setLocalPosition(Vec3{0.0f});
    itemBonus->transform().setLocalEulerAngles(Vec3{0.0f});
    itemBonus->SetActive(true);
    Trigger(containItemBonus, "TriOpen");
  }
  // The template's valueItem holds the bounds of the draw, x first and y second. Coins alone go
  // through a further conversion, before both the payment and the label use the amount.
  int amount = MysteryBoxPrize::DrawAmount(world().random(), range.x, range.y);
  if (kind == MysteryBoxPrize::kCoins) amount = MysteryBoxPrize::CoinAmount(amount);
  // The box is used up in the same step that pays its prize: a paid shop box first, else
  // one of the run's.
  if (!PaidMysteryBoxes::Take())
    Modules::totalMysteryBox = std::max(Modules::totalMysteryBox - 1, 0);
  MysteryBoxPrize::Pay(kind, amount);
  lastKind = kind;
  lastAmount = amount;
  // Read after Pay so the counters include the prize just won.
  if (textCoin) textCoin->text = std::to_string(Modules::totalCoin);
  if (textKey) textKey->text = std::to_string(Modules::totalKey);
  // Kinds from kHoverboards upward read as a count of items, such as "3x" before the name; lower
  // kinds show the bare number.
  const char* suffix = kind >= MysteryBoxPrize::kHoverboards ? "x" : "";
  int lang = Modules::indexLanguage;
  if (textTitleItem) {
    textTitleItem->gameObject()->SetActive(true);
    AllLanguages::SetLabelText(textTitleItem,
                               std::to_string(amount) + suffix + " " +
                                   AllLanguages::ItemText("otherNameItemBonus", indexInfo, lang),
                               LangFont::A);
  }
  if (textNoteItem) {
    textNoteItem->gameObject()->SetActive(true);
    AllLanguages::SetLabelText(
        textNoteItem, AllLanguages::ItemText("otherInfoItemBonus", indexInfo, lang), LangFont::B);
  }
  if (textStatus) AllLanguages::SetLabel(textStatus, "otherTapContinue", LangFont::A);
  // Set last, once the prize is paid and shown; from here a tap continues instead of opening.
  openDone = true;
}

void PageOpenMysteryBox::AllowClickTap() { allowTap = true; }

nlohmann::ordered_json PageOpenMysteryBox::Describe() {
  nlohmann::ordered_json out;
  out["boxes"] = BoxesWaiting();
  out["paidBoxes"] = PaidMysteryBoxes::Count();
  out["openDone"] = openDone;
  out["allowTap"] = allowTap;
  out["prizeKind"] = lastKind;
  out["prizeAmount"] = lastAmount;
  // The title object is inactive until a prize is shown, so text left from the previous box is
  // reported as empty.
  out["prize"] = textTitleItem && textTitleItem->gameObject()->activeSelf() ? textTitleItem->text
                                                                            : std::string();
  out["next"] = Modules::nextPageOpenBox;
  // Opening bursts still showing: the copies beside the (hidden) template.
  int bursts = 0;
  if (effectExplosion && effectExplosion->parent())
    for (GameObject* c : effectExplosion->parent()->children())
      if (c != effectExplosion && !c->destroyed() && c->activeSelf() &&
          c->name() == effectExplosion->name())
        ++bursts;
  out["bursts"] = bursts;
  return out;
}

}  // namespace tz
