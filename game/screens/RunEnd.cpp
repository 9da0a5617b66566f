/*
 * Settles what follows when a run stops: a paid continue, the first-play gift or the results. The
 * state is held in the static Modules registry, and each change to a stored total is followed by
 * its Save call. EndFromDialogs chooses between the gift and HandleGameOver, and the gift goes on
 * to HandleGameOver itself when it has no dialog to show. Game over keeps the advert pace, banks
 * the run's coins and then opens exactly one follow-up page. The popup and banner functions fill
 * authored panels by child index, so the order of the children in those panels matters.
 */
#include "game/screens/RunEnd.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/core/Counts.h"
#include "game/core/Modules.h"
#include "game/i18n/AllLanguages.h"
#include "game/runner/EnemyController.h"
#include "game/runner/HeroController.h"
#include "game/screens/PageBase.h"
#include "game/screens/PageMainGame.h"
#include "game/screens/SocialServices.h"
#include "game/track/ClearAroundHero.h"
#include "game/track/TrackPlace.h"

namespace tz {

int RunEnd::interstitialsAsked = 0;

namespace {

// Looked up afresh on each call; null when there is no main character or it carries no
// HeroController, so callers test the result.
HeroController* Hero() {
  return Modules::mainCharacter ? Modules::mainCharacter->GetComponent<HeroController>() : nullptr;
}

void Show(GameObject* g, bool on) {
  if (g) g->SetActive(on);
}

// Child `index` of the object's child 1 (the banners' and popup's authored layout).
GameObject* Part(GameObject* panel, size_t index) {
  // Child 1 is read next, so at least two children are needed. A panel with another layout gives
  // null instead of an out-of-range read.
  if (!panel || panel->children().size() < 2) return nullptr;
  GameObject* body = panel->children()[1];
  return index < body->children().size() ? body->children()[index] : nullptr;
}
Text* PartText(GameObject* panel, size_t index) {
  GameObject* g = Part(panel, index);
  return g ? g->GetComponent<Text>() : nullptr;
}
void SetEndColor(GameObject* g, Vec4 c) {
  if (!g) return;
  if (auto* grad = g->GetComponent<Gradient>()) grad->EndColor = c;
}

// Switches from the main page to `container` and starts its page.
void OpenPageFromMain(GameObject* container) {
  Show(container, true);
  Show(Modules::containMainGame, false);
  if (!StartPage(container))
    Log().debug("game over: the page {} has no page component",
                container ? container->name() : std::string("(none)"));
}

}  // namespace

int RunEnd::PriceReborn() {
  // The clamp keeps the shift inside an int: timeSaveMe 0 costs 1 key, 3 costs 8, and anything
  // from 30 up costs 1073741824. A negative count is priced as 0.
  int n = std::clamp(Modules::timeSaveMe, 0, 30);
  return 1 << n;
}

bool RunEnd::HandleReborn() {
  int price = PriceReborn();
  // Tested before anything is touched, so a refusal leaves the keys and the run as they were. A
  // total equal to the price is enough.
  if (price > Modules::totalKey) return false;
  Modules::totalKey -= price;
  Modules::SaveKey();
  HeroController* hero = Hero();
  if (hero) hero->ResetItemUse();
  Modules::RebornGame();
  if (hero) hero->ReStart();
  if (GameObject* par = Modules::parReborn) {
    par->SetActive(false);
    par->SetActive(true);  // the particles start again
  }
  Modules::PlayAudioClipFree(Modules::audioParReborn, false);
  if (World* w = Modules::world) {
    // Read after ReStart, so the clearing is centred on where the hero stands once restarted. The
    // radius grows with the game speed: at twice the speed it reaches twice as far.
    Vec3 at = hero ? hero->transform().position() : Vec3(0.0f);
    ClearAroundHero::Clear(*w, at, Modules::rangeReborn * Modules::speedGame);
    if (EnemyController* e = EnemyController::Find(*w)) e->ReStart(false);
  }
  // Assigned last, so the hero is left running whatever status the calls above set.
  if (hero) hero->statusHero = StatusHero::run;
  return true;
}

void RunEnd::EndFromDialogs() {
  // ShowBonusFirst raises bonusFirst to 1, so later runs take the other branch.
  if (Modules::bonusFirst < 1)
    ShowBonusFirst();
  else
    HandleGameOver();
}

// Does not test bonusFirst itself; EndFromDialogs does that, and a direct call grants the coins
// again.
void RunEnd::ShowBonusFirst() {
  Modules::totalCoin = AddCount(Modules::totalCoin, 5000);
  Modules::SaveCoin();
  auto& unlocked = Modules::listSkisUnlock;
  // The reward is added only when it is not in the list yet, which keeps the list free of a second
  // entry for it.
  if (std::find(unlocked.begin(), unlocked.end(), Modules::codeSkisReward) == unlocked.end()) {
    unlocked.push_back(Modules::codeSkisReward);
    Modules::SaveListSkisUnlock();
  }
  // Marked and saved before the dialog opens, so a call of EndFromDialogs from then on leads to
  // the results and not to a second gift.
  Modules::bonusFirst = 1;
  Modules::SaveBonusWinFirst();
  if (Modules::bonusFirstBox) {
    OpenDialog(Modules::bonusFirstBox);
  } else {
    HandleGameOver();  // no dialog to close: the results follow at once
  }
}

void RunEnd::CheckShowAds() {
  // Counting from 0 with timeShowInterstitial at 3, two calls only raise the counter to 2; the
  // third finds 2 < 2 false, asks for the advert and starts again from 0. A setting of 1 or less
  // asks on every such call.
  if (Modules::runTimeShowInterstitial < Modules::timeShowInterstitial - 1) {
    Modules::runTimeShowInterstitial += 1;
    return;
  }
  // The advert controller shows it when one exists; the pace is kept either way.
  ++interstitialsAsked;
  if (SocialServices* social = SocialServices::Get()) social->ShowInterstitial();
  Modules::runTimeShowInterstitial = 0;
}

void RunEnd::HandleGameOver() {
  CheckShowAds();
  track::UpdateIndexRunTerrain();
  Modules::showScorePlay = true;
  // coinPlayer is not cleared here, so this function is meant to run once per run: a second call
  // would add the same coins again.
  Modules::totalCoin = AddCount(Modules::totalCoin, Modules::coinPlayer);
  Modules::SaveCoin();
  // Only a strictly higher score is a record; an equal one falls through. A record also goes
  // before waiting mystery boxes, which then stay unopened for now.
  if (Modules::scorePlayer > Modules::totalScore) {
    Modules::totalScore = Modules::scorePlayer;
    Modules::SaveScore();
    OpenPageFromMain(Modules::containHighScore);
  } else if (Modules::totalMysteryBox >= 1 && Modules::containOpenBox) {
    // Stored before the box page is started, so the name of the page to follow is already there
    // when its start code runs.
    Modules::nextPageOpenBox = "ShowAchievement";
    OpenPageFromMain(Modules::containOpenBox);
  } else {
    OpenPageFromMain(Modules::containAchievement);
  }
}

int RunEnd::CoinReward(int amount) {
  if (amount < 100) amount = 100;
  // In the default rounding mode 149 gives 1 and pays 100, 150 gives 2 and pays 200, and 250 also
  // gives 2 and pays 200. An amount of 40 was raised to 100 above.
  double hundreds = std::nearbyint(static_cast<double>(amount) / 100.0);  // halves to even
  // The top hundreds of the range would overflow: the reward stops at the largest hundred.
  return BoundedWhole(hundreds * 100.0, 0, kMaxCount / 100 * 100);
}

void RunEnd::BonusMissionsChallenge(int indexBonus, const std::string& title, int valueBonus) {
  GameObject* panel = Modules::panelBonus;
  Show(panel, true);
  if (Text* t = PartText(panel, 2)) {
    // An empty title hides the label's object, and a later call with a title shows it again.
    t->gameObject()->SetActive(!title.empty());
    AllLanguages::SetLabelText(t, title, LangFont::A);
  }
  // Only the coin kind changes this amount, by rounding it; the popup shows this value, so its
  // figure matches the rounded coins.
  int granted = valueBonus;
  bool rebuild = false;
  switch (indexBonus) {
    case 0:
      granted = CoinReward(valueBonus);
      Modules::totalCoin = AddCount(Modules::totalCoin, granted);
      Modules::SaveCoin();
      break;
    case 1:
      Modules::totalKey = AddCount(Modules::totalKey, granted);
      Modules::SaveKey();
      break;
    case 2:
      Modules::totalSkis = AddCount(Modules::totalSkis, granted, Modules::maxHoverboard);
      Modules::SaveSkis();
      break;
    case 3:
      Modules::totalHeadStart = AddCount(Modules::totalHeadStart, granted, Modules::maxHeadstart);
      Modules::SaveHeadStart();
      rebuild = true;
      break;
    case 4:
      Modules::totalScoreBooster =
          AddCount(Modules::totalScoreBooster, granted, Modules::maxScorebooster);
      Modules::SaveScoreBooster();
      rebuild = true;
      break;
    default:
      Log().debug("BonusMissionsChallenge: no reward kind {}", indexBonus);
      return;
  }
  // Head starts and score boosters are the two kinds with buy buttons on the main page, so that
  // page rebuilds them after the count has changed.
  if (rebuild && Modules::world)
    if (PageMainGame* page = PageMainGame::Find(*Modules::world)) page->ReCreateButtonItemBuys();
  // The switch has let only kinds 0 to 4 through, so the index cannot be negative and just the
  // upper bound of the icon list is checked.
  if (GameObject* icon = Part(panel, 0))
    if (auto* img = icon->GetComponent<Image>();
        img && indexBonus < static_cast<int>(Modules::listIconBonus.size()))
      img->sprite = Modules::listIconBonus[indexBonus];
  if (Text* t = PartText(panel, 1)) t->text = "x" + std::to_string(granted);
}

void RunEnd::ShowMessageBonusRoad(int typeMessage) {
  GameObject* panel = Modules::panelTextEffectBonus;
  if (!panel) return;
  // A win or lose banner still on screen is not replaced, even by another of its kind; a road
  // banner is. The panel's activity is tested too because oldTypeMessage keeps its value after the
  // banner has gone.
  if (panel->activeInHierarchy() && (Modules::oldTypeMessage == 0 || Modules::oldTypeMessage == 1))
    return;
  panel->SetActive(true);
  // The colour and texts for the road message, used for every type other than 0 and 1.
  Vec4 color{1.0f, 0.59f, 0.0f, 1.0f};
  const char* top = "playBonus";
  const char* down = "playRoad";
  if (typeMessage == 0) {
    color = {0, 1, 0, 1};
    top = "playWinTop";
    down = "playWinDown";
  } else if (typeMessage == 1) {
    color = {1, 0, 0, 1};
    top = "playLoseTop";
    down = "playLoseDown";
  }
  AllLanguages::SetLabel(PartText(panel, 0), top, LangFont::A);
  AllLanguages::SetLabel(PartText(panel, 1), down, LangFont::A);
  SetEndColor(Part(panel, 0), color);
  SetEndColor(Part(panel, 1), color);
  if (auto* a = panel->GetComponent<Animator>()) a->Play("TextEffectBonusRoadRun");
  Modules::oldTypeMessage = typeMessage;
}

void RunEnd::ShowMessageWinLose(int typeMessage, const std::string& textTitle, int valueBonus) {
  GameObject* panel = Modules::panelTextEffectWinLose;
  if (!panel) return;
  panel->SetActive(true);
  if (typeMessage == 0 || typeMessage == 1) {
    AllLanguages::SetLabel(PartText(panel, 0), typeMessage == 0 ? "playYouWin" : "playYouLose",
                           LangFont::A);
    SetEndColor(Part(panel, 0), typeMessage == 0 ? Vec4(0, 1, 0, 1) : Vec4(1, 0, 0, 1));
  }
  // Coins are paid only with both an amount and a title: 500 with an empty title hides both lines
  // and leaves the total alone.
  bool grant = valueBonus >= 1 && !textTitle.empty();
  Text* title = PartText(panel, 1);
  Text* coins = PartText(panel, 2);
  // Set on every call because the panel is reused: the lines of an earlier bonus would otherwise
  // stay visible.
  if (title) title->gameObject()->SetActive(grant);
  if (coins) coins->gameObject()->SetActive(grant);
  if (grant) {
    AllLanguages::SetLabelText(title, textTitle, LangFont::A);
    AllLanguages::SetLabelText(coins, "+" + std::to_string(valueBonus) + " " + Tr("playCoins"),
                               LangFont::A);
    Modules::totalCoin = AddCount(Modules::totalCoin, valueBonus);
    Modules::SaveCoin();
  }
  if (auto* a = panel->GetComponent<Animator>()) a->Play("TextEffectWinLoseRun");
}

void RunEnd::RegisterOperations() {
  // Wraps a plain function as an operation that ignores its arguments and reports success. The
  // pointer is captured by value, so the result stays valid after this helper returns.
  auto noArgs = [](void (*fn)()) {
    return [fn](const Json&, std::string*) {
      fn();
      return true;
    };
  };
  // Needs its own lambda because HandleReborn returns a bool. The operation's true means that the
  // call was made, not that the continue was paid.
  Modules::AddOperation("HandleReborn", [](const Json&, std::string*) {
    HandleReborn();
    return true;
  });
  Modules::AddOperation("HandleGameOver", noArgs(&HandleGameOver));
  Modules::AddOperation("ShowBonusFirst", noArgs(&ShowBonusFirst));
  Modules::AddOperation("CheckShowAds", noArgs(&CheckShowAds));
  Modules::AddOperation("BonusMissionsChallenge", [](const Json& a, std::string* err) {
    // Types are checked first because get throws on a mismatch. Extra elements are accepted here,
    // and a fractional amount is cut to an int, 150.7 to 150; the two banner operations want an
    // exact count and integers.
    if (!a.is_array() || a.size() < 3 || !a[0].is_number_integer() || !a[1].is_string() ||
        !a[2].is_number()) {
      if (err) *err = "BonusMissionsChallenge takes a kind, a title and an amount";
      return false;
    }
    BonusMissionsChallenge(a[0].get<int>(), a[1].get<std::string>(), a[2].get<int>());
    return true;
  });
  Modules::AddOperation("ShowMessageBonusRoad", [](const Json& a, std::string* err) {
    if (!a.is_array() || a.size() != 1 || !a[0].is_number_integer()) {
      if (err) *err = "ShowMessageBonusRoad takes a kind";
      return false;
    }
    ShowMessageBonusRoad(a[0].get<int>());
    return true;
  });
  Modules::AddOperation("ShowMessageWinLose", [](const Json& a, std::string* err) {
    if (!a.is_array() || a.size() != 3 || !a[0].is_number_integer() || !a[1].is_string() ||
        !a[2].is_number_integer()) {
      if (err) *err = "ShowMessageWinLose takes a kind, a title and a bonus";
      return false;
    }
    ShowMessageWinLose(a[0].get<int>(), a[1].get<std::string>(), a[2].get<int>());
    return true;
  });
}

}  // namespace tz
