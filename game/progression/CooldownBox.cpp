/*
 * Runs a free-reward dialog from its timer to its payout. Opening it starts a one-second tick,
 * UpdateTime, which compares the local clock with the saved moment and sets the bar, the status
 * and allowClick. ButtonViewAdsClick spends the cooldown and asks for a video, whose outcome comes
 * back to CallReward. The counts, the saved moment and itemBonusViewAds belong to Modules, while
 * waitingVideo ties one payout to one claim.
 */
#include "game/progression/CooldownBox.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/platform/Device.h"
#include "engine/platform/Input.h"
#include "game/core/Modules.h"
#include "game/i18n/AllLanguages.h"
#include "game/progression/ADSController.h"
#include "game/screens/PageMainGame.h"

namespace tz {

namespace {
// The cast cuts towards zero, so half is added away from zero first: 1.5 gives 2 and -1.5 gives
// -2.
int Rounded(float v) { return static_cast<int>(v < 0.0f ? v - 0.5f : v + 0.5f); }
}  // namespace

void CooldownBox::OpenFromMenu() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  ShowMessageBox();
  gameObject()->SetActive(true);
  GameObject* box = messageBox ? messageBox : gameObject();
  if (auto* a = box->GetComponent<Animator>()) a->SetTrigger("TriOpen");
}

void CooldownBox::ChangeAllLanguage() {
  if (textTitle) AllLanguages::SetLabel(textTitle, keyTitle, LangFont::A);
  if (textInfo) AllLanguages::SetLabel(textInfo, keyInfo, LangFont::B);
  // Only the font is set here; the wording depends on the cooldown and is chosen by ShowMessageBox
  // and UpdateTime.
  if (textStatus)
    textStatus->font = AllLanguages::FontOf(world(), Modules::indexLanguage, LangFont::A);
}

void CooldownBox::ShowMessageBox() {
  ChangeAllLanguage();
  // The fill left by the last tick gives a first wording; the tick started below, with no delay,
  // works it out afresh.
  bool full = runProgress && runProgress->fillAmount >= 1.0f;
  if (textStatus)
    AllLanguages::SetLabel(textStatus, full ? "menuClickView" : "menuPleaseWait", LangFont::A);
  ShowCount();
  // Opening the dialog again must not leave two repeating ticks running.
  CancelInvoke("UpdateTime");
  InvokeRepeating("UpdateTime", 0.0f, 1.0f);
}

void CooldownBox::UpdateTime() {
  int64_t now = ToCivilSeconds(LocalClock().Now());
  int64_t saved = ToCivilSeconds(Modules::LoadOldDateTime(prefix));
  double s = static_cast<double>(now - saved);
  if (s < 0.0) {
    // The local clock reads earlier than the last use: the wait starts again from now, and
    // the keys or hoverboards the player owns stay as they are.
    Log().warn("{}: the local clock reads {} s before the saved moment; the cooldown restarts",
               prefix, -s);
    Modules::SaveNewDateTime(prefix);
    s = 0.0;
  }
  secondsSince = s;
  // A cooldown of zero or less counts as elapsed and avoids a division by zero. With 15 seconds
  // set and 6 passed, the ratio is 0.4: the bar stands at 0.4 and the button stays off.
  float ratio = secondsCooldown > 0 ? static_cast<float>(s / secondsCooldown) : 1.0f;
  // A pending video keeps the button off even when the bar is full again, so claims cannot
  // overlap.
  allowClick = ratio >= 1.0f && !waitingVideo;
  if (textStatus)
    AllLanguages::SetLabel(textStatus, ratio >= 1.0f ? "menuClickView" : "menuPleaseWait",
                           LangFont::A);
  if (runProgress) runProgress->fillAmount = std::min(1.0f, ratio);
  ShowCount();
}

void CooldownBox::ButtonViewAdsClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  if (!allowClick) return;
  // The cooldown starts again now, before the video and whatever its outcome; the button is
  // off at once, so one cooldown gives one video.
  Modules::SaveNewDateTime(prefix);
  allowClick = false;
  if (runProgress) runProgress->fillAmount = 0.0f;
  if (textStatus) AllLanguages::SetLabel(textStatus, "menuPleaseWait", LangFont::A);
  Modules::itemBonusViewAds = marker;
  ++claims;
  // Set before the request, because CallReward ignores an answer when no claim is waiting.
  waitingVideo = true;
  ADSController* ads = ADSController::Find(world());
  if (!ads) {
    // With no ads controller the claim is closed as unwatched, so waitingVideo does not stay set
    // and block later claims.
    CallReward(false);
    return;
  }
  // The answer may come after this dialog is destroyed; the weak token is checked before `this` is
  // touched.
  std::weak_ptr<void> alive = lifeToken();
  ads->RequestRewardBasedVideo(true, [this, alive](bool watched) {
    if (!alive.expired()) CallReward(watched);
  });
}

void CooldownBox::CallReward(bool obj) {
  // Only the answer to this dialog's own request pays, and only once.
  if (!waitingVideo) return;
  waitingVideo = false;
  if (!obj) return;
  // Written again because itemBonusViewAds is shared, and something else may have changed it while
  // the video ran.
  Modules::itemBonusViewAds = marker;
  RewardKeysSkis();
  ++paid;
  ShowCount();
  if (PageMainGame* main = PageMainGame::Find(world())) main->UpdateKeys();
}

void CooldownBox::ButtonCloseClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  // Only the tick stops. A claim still waiting for its video stays open and can be paid after
  // closing.
  CancelInvoke("UpdateTime");
  GameObject* box = messageBox ? messageBox : gameObject();
  if (auto* a = box->GetComponent<Animator>())
    a->SetTrigger("TriClose");
  else
    gameObject()->SetActive(false);
}

void CooldownBox::Update() {
  if (gameObject()->activeInHierarchy() && Input::Of(world()).KeyPressed(Key::Back))
    ButtonCloseClick();
}

void CooldownBox::HideMessageBox() { gameObject()->SetActive(false); }

void CooldownBox::ShowCount() {
  // Any marker other than "Skis" shows the key count.
  int count = marker == "Skis" ? Modules::totalSkis : Modules::totalKey;
  if (textCount) textCount->text = std::to_string(count);
  if (textNumMenu) textNumMenu->text = std::to_string(count);
}

void CooldownBox::RewardKeysSkis() {
  Random* random = Modules::world ? &Modules::world->random() : nullptr;
  auto draw = [&](Vec2 range) {
    int lo = Rounded(range.x), hi = Rounded(range.y);
    // Equal or reversed bounds give the lower one without a draw.
    if (hi <= lo) return lo;
    return random ? random->Range(lo, hi) : lo;
  };
  if (Modules::itemBonusViewAds == "Skis") {
    // Added in 64 bits so the sum cannot overflow before it is clamped; with a cap of 10, 9 owned
    // and 2 drawn give 10.
    int64_t total = static_cast<int64_t>(Modules::totalSkis) + draw(Modules::numberSkisBonus);
    Modules::totalSkis =
        static_cast<int32_t>(std::clamp<int64_t>(total, 0, Modules::maxHoverboard));
    Modules::SaveSkis();
  } else if (Modules::itemBonusViewAds == "Key") {
    int64_t total = static_cast<int64_t>(Modules::totalKey) + draw(Modules::numberKeyBonus);
    // Keys have no game cap, only the largest value the 32-bit count can hold.
    Modules::totalKey = static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX));
    Modules::SaveKey();
  }
}

}  // namespace tz
