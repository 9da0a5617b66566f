/*
 * Drives a page of results with scores, coins, a hero model, an offer to double the run's coins
 * and three ranking tabs. CallStart takes Modules::showScorePlay to choose between the last run's
 * figures and the totals, fills the page and, if it is open, posts the score. PostScoreWorld polls
 * statusPost and then starts the country and racer list tasks. Built lists survive from visit to
 * visit, and the player's own place is worked out from the country rows. The double-coin button's
 * interactable flag also records whether the offer still stands.
 */
#include "game/online/PageAchievement.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Adverts.h"
#include "engine/platform/Input.h"
#include "game/core/Modules.h"
#include "game/i18n/AllLanguages.h"
#include "game/runner/HeroController.h"
#include "game/screens/EffectUpScore.h"
#include "game/screens/PageMainGame.h"
#include "game/screens/TextLoading.h"

namespace tz {

// The timed calls BlinkDoubleCoin and PostScoreWorld are found by these names, so a rename must
// also reach the Invoke, CancelInvoke and IsInvoking strings.
TZ_REFLECT(PageAchievement) {
  t.Field("textKey", &PageAchievement::textKey)
      .Field("textCoin", &PageAchievement::textCoin)
      .Field("textHighScore", &PageAchievement::textHighScore)
      .Field("textHighCoin", &PageAchievement::textHighCoin)
      .Field("pointShowHero", &PageAchievement::pointShowHero)
      .Field("scaleShowHero", &PageAchievement::scaleShowHero)
      .Field("fbAvatar", &PageAchievement::fbAvatar)
      .Field("fbName", &PageAchievement::fbName)
      .Field("fbScore", &PageAchievement::fbScore)
      .Field("fbIndex", &PageAchievement::fbIndex)
      .Field("doubleCoin", &PageAchievement::doubleCoin)
      .Field("textDoubleCoinButton", &PageAchievement::textDoubleCoinButton)
      .Field("listTempCountry", &PageAchievement::listTempCountry)
      .Field("listTempMultiplayer", &PageAchievement::listTempMultiplayer)
      .Field("parentListFriend", &PageAchievement::parentListFriend)
      .Field("parentListCountry", &PageAchievement::parentListCountry)
      .Field("parentListMultiplayer", &PageAchievement::parentListMultiplayer)
      .Field("pointListCountry", &PageAchievement::pointListCountry)
      .Field("pointListMultiplayer", &PageAchievement::pointListMultiplayer)
      .Field("panelFBLogin", &PageAchievement::panelFBLogin)
      .Field("panelLoadingA", &PageAchievement::panelLoadingA)
      .Field("panelLoadingC", &PageAchievement::panelLoadingC)
      .Field("panelLoadingD", &PageAchievement::panelLoadingD)
      .Field("mainCharacter", &PageAchievement::mainCharacter)
      .Field("colorBlinkCoinA", &PageAchievement::colorBlinkCoinA)
      .Field("colorBlinkCoinB", &PageAchievement::colorBlinkCoinB)
      .Field("colorBlinkTextA", &PageAchievement::colorBlinkTextA)
      .Field("colorBlinkTextB", &PageAchievement::colorBlinkTextB)
      .Field("colorListLine", &PageAchievement::colorListLine)
      .Field("statusPost", &PageAchievement::statusPost)
      .Field("textPlay", &PageAchievement::textPlay)
      .Field("textHome", &PageAchievement::textHome)
      .Field("textShop", &PageAchievement::textShop)
      .Field("textScore", &PageAchievement::textScore)
      .Field("textDoubleCoin", &PageAchievement::textDoubleCoin)
      .Field("textTopFriendA", &PageAchievement::textTopFriendA)
      .Field("textTopFriendB", &PageAchievement::textTopFriendB)
      .Field("textTopCountryA", &PageAchievement::textTopCountryA)
      .Field("textTopCountryB", &PageAchievement::textTopCountryB)
      .Field("textTopMultiplayerA", &PageAchievement::textTopMultiplayerA)
      .Field("textTopMultiplayerB", &PageAchievement::textTopMultiplayerB)
      .Field("textLoginFB", &PageAchievement::textLoginFB)
      .Field("textNoteBonus", &PageAchievement::textNoteBonus)
      .Field("textLoadingA", &PageAchievement::textLoadingA)
      .Field("textLoadingC", &PageAchievement::textLoadingC)
      .Field("textLoadingD", &PageAchievement::textLoadingD)
      .Field("shown", &PageAchievement::shown)
      .Field("coinsPaid", &PageAchievement::coinsPaid)
      .Method("CallStart", &PageAchievement::CallStart)
      .Method("ChangeAllLanguage", &PageAchievement::ChangeAllLanguage)
      .Method("ButtonPlayClick", &PageAchievement::ButtonPlayClick)
      .Method("ButtonGoHomeClick", &PageAchievement::ButtonGoHomeClick)
      .Method("ButtonShopClick", &PageAchievement::ButtonShopClick)
      .Method("DoubleCoins", &PageAchievement::DoubleCoins)
      .Method("ButtonLoginFacebook", &PageAchievement::ButtonLoginFacebook)
      .Method("ButtonTopFacebookClick", &PageAchievement::ButtonTopFacebookClick)
      .Method("ButtonTopCountryClick", &PageAchievement::ButtonTopCountryClick)
      .Method("ButtonTopMultiplayerClick", &PageAchievement::ButtonTopMultiplayerClick)
      .Method("BlinkDoubleCoin", &PageAchievement::BlinkDoubleCoin)
      .Method("PostScoreWorld", &PageAchievement::PostScoreWorld)
      .Method("CallReward", &PageAchievement::CallReward);
}

namespace {

void Show(GameObject* g, bool on) {
  if (g) g->SetActive(on);
}

// Rounds to the nearest whole number, with halves going to the even one in the default rounding
// mode: 12.5 gives "12" and 13.5 gives "14".
std::string Rounded(float v) { return std::to_string(std::llrint(static_cast<double>(v))); }

}  // namespace

// Looks at the page's container, not at this component's own object, and is false before a
// container is set. The reward, the posting and the list loads all depend on it.
bool PageAchievement::Open() const {
  return Modules::containAchievement && Modules::containAchievement->activeInHierarchy();
}

void PageAchievement::ChangeAllLanguage() {
  struct Row {
    Text* text;
    const char* key;
    LangFont font;
  };
  const LangFont A = LangFont::A, B = LangFont::B;
  for (const Row& r :
       {Row{textPlay, "menuPlay", A}, Row{textHome, "playGoHome", A}, Row{textShop, "menuShop", A},
        Row{textScore, "topScore", A}, Row{textDoubleCoin, "topDoubleCoin", A},
        Row{textTopFriendA, "topTopFriend", A}, Row{textTopFriendB, "topTopFriend", A},
        Row{textTopCountryA, "topTopCountry", A}, Row{textTopCountryB, "topTopCountry", A},
        Row{textTopMultiplayerA, "topTopMultiplayer", A},
        Row{textTopMultiplayerB, "topTopMultiplayer", A}, Row{textLoginFB, "topLoginFacebook", A},
        Row{textLoadingA, "topLoading", B}, Row{textLoadingC, "topLoading", B},
        Row{textLoadingD, "topLoading", B}})
    if (r.text) AllLanguages::SetLabel(r.text, r.key, r.font);
  if (textNoteBonus) {
    // SetLabel comes first for its font; the text it sets is then replaced by the full sentence,
    // the start and end phrases with the amount between them. In the reverse order the amount
    // would be lost.
    AllLanguages::SetLabel(textNoteBonus, "topNoteGetStart", B);
    textNoteBonus->text = AllLanguages::Text("topNoteGetStart", Modules::indexLanguage) +
                          " 10000 " + AllLanguages::Text("topNoteGetEnd", Modules::indexLanguage);
  }
}

void PageAchievement::CallStart() {
  ++shown;
  ChangeAllLanguage();
  // A blink left over from an earlier visit would run beside the new one, and the two would flip
  // the colour twice in each period.
  CancelInvoke("BlinkDoubleCoin");
  // Kept in a member because the global is cleared further down. The global therefore serves one
  // call: the next CallStart without a new run shows the totals.
  afterRun_ = Modules::showScorePlay;
  if (afterRun_) {
    Adverts::Of(world()).RequestBanner();
    // Sets look A as a known start; BlinkDoubleCoin then sees colour A and turns it to B at once.
    SetDoubleCoinLook(false, true);
    BlinkDoubleCoin();
  } else {
    SetDoubleCoinLook(false, false);
  }
  if (textKey) textKey->text = std::to_string(Modules::totalKey);
  if (textCoin) textCoin->text = std::to_string(Modules::totalCoin);
  float score = afterRun_ ? Modules::scorePlayer : Modules::totalScore;
  float coins = static_cast<float>(afterRun_ ? Modules::coinPlayer : Modules::totalCoin);
  for (auto [text, value] : {std::pair{textHighScore, score}, std::pair{textHighCoin, coins}}) {
    if (!text) continue;
    // The final figure is written before the effect starts, so a label without an EffectUpScore is
    // already right.
    text->text = Rounded(value);
    if (auto* effect = text->gameObject()->GetComponent<EffectUpScore>())
      effect->StartEffect(value);
  }
  // At this point the place comes from rows of an earlier visit, or is "-" without any;
  // GetScoreCountry calls this again once new rows are in.
  ShowOwnRow();
  ShowHero(afterRun_);
  Modules::showScorePlay = false;
  // A list built on an earlier visit stays until a new one replaces it.
  ShowLoading(panelLoadingC, country_.instance == nullptr);
  ShowLoading(panelLoadingD, racers_.instance == nullptr);
  // Friends come from the social network, which this build has no client for: the tab
  // offers the login and says so; no loading text that would never end.
  Show(panelFBLogin, true);
  ShowLoading(panelLoadingA, false);
  // CallStart can run while the page is hidden; no score is then posted and no list requested.
  if (Open()) {
    // Created at the first post and then kept. It is shared with the running post, which may
    // outlive the page.
    if (!post_) post_ = std::make_shared<ScorePostState>();
    CancelInvoke("PostScoreWorld");  // one wait per visit
    std::weak_ptr<void> life = lifeToken();
    ScoreServiceClient::StartOwnerPost(world(), gameObject(), post_, [this, life](bool posted) {
      // The answer may come after this component is gone, hence the token check before the member
      // is written.
      if (!life.expired()) statusPost = posted;
    });
    Invoke("PostScoreWorld", 0.0f);
  }
}

void PageAchievement::ShowOwnRow() {
  if (fbName) {
    bool named = !Modules::fbName.empty() && Modules::fbName != "Null";
    // The no-name label is set even for a named player, so that the name written over it uses the
    // same font.
    AllLanguages::SetLabel(fbName, "topNoName", LangFont::B);
    if (named) fbName->text = Modules::fbName;
  }
  if (fbScore) fbScore->text = Rounded(Modules::totalScore);
  // Without a picture of the player's own the sprite already on the page stays.
  if (fbAvatar && Modules::fbMyAvatar) fbAvatar->sprite = Modules::fbMyAvatar;
  if (!fbIndex) return;
  // The player's place among the country's rows shown: one after every row that scores
  // higher; past the last row when the list is full and every row is higher.
  const auto& rows = country_.Describe();
  if (rows.empty()) {
    fbIndex->text = "-";
    return;
  }
  // Rounded in the same way as the score shown in the row, so the comparison agrees with what the
  // player reads.
  long long own = std::llrint(static_cast<double>(Modules::totalScore));
  int higher = 0;
  for (const auto& r : rows) {
    const std::string& s = r["score"].get_ref<const std::string&>();
    char* end = nullptr;
    long long v = std::strtoll(s.c_str(), &end, 10);
    // A score text that does not begin with a number leaves end at the start and is not counted.
    // Only strictly higher rows count: with 500 against 900, 700 and 500, higher is 2 and the
    // place is "3", so a tie does not push the player down.
    if (end != s.c_str() && v > own) ++higher;
  }
  // 29 higher rows still give "30"; from 30 on the exact place is unknown and "30+" is shown.
  fbIndex->text = higher >= 30 ? "30+" : std::to_string(higher + 1);
}

void PageAchievement::ShowHero(bool afterRun) {
  // The last visit's copy goes first, or each call would leave one more model in the container.
  if (mainCharacter) {
    world().Destroy(mainCharacter);
    mainCharacter = nullptr;
  }
  GameObject* container = Modules::containAchievement;
  HeroController* source = nullptr;
  // Picks the first listed hero whose idHero equals the chosen code; null entries and objects
  // without a HeroController are passed over.
  for (GameObject* g : Modules::listHeroUse)
    if (auto* h = g ? g->GetComponent<HeroController>() : nullptr;
        h && h->idHero == Modules::codeHeroUse) {
      source = h;
      break;
    }
  // If no listed hero matches, the character in play is copied instead.
  if (!source && Modules::mainCharacter)
    source = Modules::mainCharacter->GetComponent<HeroController>();
  // Without a source or a container the page simply has no model, and mainCharacter stays null.
  if (!source || !container) return;
  // After a run the stunned pose model when the character has one; else the character
  // itself in its dismayed menu pose.
  GameObject* model = afterRun && source->modelIdelStun ? source->modelIdelStun : nullptr;
  mainCharacter = world().Clone(model ? model : source->gameObject(), container);
  // The page is drawn over the world, so the copy stands in the world in front of the view:
  // pointShowHero is in the camera's frame (x right, y up, z ahead), turned to face it. It is
  // a child of the page's container so that it goes when the page is hidden.
  Transform& shown = mainCharacter->transform();
  PageMainGame* main = PageMainGame::Find(world());
  if (main) {
    Transform& view = main->transform();
    shown.setPosition(view.TransformPoint(pointShowHero));
    // With the view's rotation on the left, the half turn happens in the camera's own frame, so
    // the model faces the camera even when the view is tilted.
    shown.setRotation(view.rotation() * QuatFromEuler(Vec3(0.0f, 180.0f, 0.0f)));
  } else {
    shown.setLocalPosition(pointShowHero);
    shown.setLocalEulerAngles(Vec3(0.0f, 180.0f, 0.0f));
  }
  Vec3 parentScale = container->transform().lossyScale();
  // The inverse cancels the container's scale, so the model's size is set by scaleShowHero alone.
  // With a container scale of 0.5 and a wanted 2, the local scale is 2 x 2 = 4, and 4 x 0.5 is 2
  // again. An axis close to zero is left as it is, to avoid dividing by zero.
  for (int i = 0; i < 3; ++i)
    if (std::abs(parentScale[i]) > 1e-6f) parentScale[i] = 1.0f / parentScale[i];
  shown.setLocalScale(scaleShowHero * parentScale);
  // Switched on explicitly, so the copy shows even when the object it was made from is inactive.
  mainCharacter->SetActive(true);
  // The stunned model already is the pose, so the menu setup and animation below are for a copy of
  // the character itself.
  if (model) return;
  if (auto* h = mainCharacter->GetComponent<HeroController>()) {
    h->SetupShowMenu(2);
    // The dismayed clip is used only after a run and only if the character names one; otherwise
    // the idle menu clip plays.
    const std::string& clip = afterRun && !h->aniOhNoMenu.empty() ? h->aniOhNoMenu : h->aniIdleMenu;
    h->CallAniMenu(clip, 1.0f, true);
  }
}

// The waiting labels of a list's loading panel (none without a panel).
static std::vector<TextLoading*> LoadingLabels(GameObject* panel) {
  std::vector<TextLoading*> labels;
  if (panel) panel->GetComponentsInChildren<TextLoading>(labels, true);
  return labels;
}

void PageAchievement::ShowLoading(GameObject* panel, bool on) {
  Show(panel, on);
  // Hiding needs no work on the labels, since they are restarted the next time the panel is shown.
  if (!on) return;
  for (TextLoading* l : LoadingLabels(panel)) l->CallStart();
}

void PageAchievement::ShowNothingFound(GameObject* panel) {
  // The panel is switched on because the message appears in its own labels, and it may have been
  // hidden behind a list.
  Show(panel, true);
  for (TextLoading* l : LoadingLabels(panel)) l->ShowNothingFound();
}

// Sets the pressed state and both colours together. Callers rely on `pressable` to open or close
// the offer, not just to change its look.
void PageAchievement::SetDoubleCoinLook(bool lookB, bool pressable) {
  if (!doubleCoin) return;
  doubleCoin->interactable = pressable;
  if (Image* back = doubleCoin->gameObject()->GetComponent<Image>())
    back->color = lookB ? colorBlinkCoinB : colorBlinkCoinA;
  if (textDoubleCoinButton) textDoubleCoinButton->color = lookB ? colorBlinkTextB : colorBlinkTextA;
}

void PageAchievement::BlinkDoubleCoin() {
  Image* back = doubleCoin ? doubleCoin->gameObject()->GetComponent<Image>() : nullptr;
  // The background colour itself is the blink's memory: A turns to B, anything else to A. The
  // exact comparison works because the colour was assigned from the same field. Without an Image
  // the look stays A. Passing true also makes the button pressable at every blink.
  SetDoubleCoinLook(back && back->color == colorBlinkCoinA, true);
  // Half a second per look makes a full cycle of one second, and it goes on until CancelInvoke.
  Invoke("BlinkDoubleCoin", 0.5f);
}

void PageAchievement::DoubleCoins() {
  // The method can also be called by name, past the button's own check, so it tests the flag
  // itself.
  if (!doubleCoin || !doubleCoin->interactable) return;
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  Modules::itemBonusViewAds = "DoubleCoins";
  std::weak_ptr<void> life = lifeToken();
  Adverts::Of(world()).ShowRewardedVideo([this, life](bool watched) {
    // A video that was not watched still reaches CallReward, which then pays nothing.
    if (!life.expired()) CallReward(watched);
  });
}

void PageAchievement::CallReward(bool watched) {
  // Paid once per run's results, only while the page still shows the offer.
  if (!watched || !Open() || !doubleCoin || !doubleCoin->interactable) return;
  // Adds the run's coins once: with a total of 500 and 120 from the run, the total becomes 620,
  // while the run's figure below changes from 120 to 240.
  Modules::totalCoin += Modules::coinPlayer;
  coinsPaid = Modules::coinPlayer;
  // Saved at once, like every other coin change: a player who closes the game right after
  // the video keeps the coins.
  Modules::SaveCoin();
  if (textCoin) textCoin->text = std::to_string(Modules::totalCoin);
  if (textHighCoin) {
    float twice = 2.0f * static_cast<float>(Modules::coinPlayer);
    textHighCoin->text = Rounded(twice);
    if (auto* effect = textHighCoin->gameObject()->GetComponent<EffectUpScore>())
      effect->StartEffect(twice);
  }
  // The blink must stop before the button is closed. A blink still pending would make it pressable
  // again, and the same run could be paid twice.
  CancelInvoke("BlinkDoubleCoin");
  SetDoubleCoinLook(false, false);
}

void PageAchievement::ButtonLoginFacebook() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  // The social network client is not part of this build; the tab keeps its login panel.
  Log().info("PageAchievement: no social network client to log in with");
}

void PageAchievement::ButtonTopFacebookClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  // Changing tabs only switches the three parents; no request is sent, because one visit loads the
  // country and racer lists together, whichever tab is in front.
  tab_ = "friends";
  Show(parentListFriend, true);
  Show(parentListCountry, false);
  Show(parentListMultiplayer, false);
}

void PageAchievement::ButtonTopCountryClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  tab_ = "country";
  Show(parentListFriend, false);
  Show(parentListCountry, true);
  Show(parentListMultiplayer, false);
}

void PageAchievement::ButtonTopMultiplayerClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  tab_ = "racers";
  Show(parentListFriend, false);
  Show(parentListCountry, false);
  Show(parentListMultiplayer, true);
}

void PageAchievement::PostScoreWorld() {
  // Keeps asking once a second while the score is unconfirmed, so that the lists are requested
  // after the service has it.
  if (!statusPost) {
    Invoke("PostScoreWorld", 1.0f);
    return;
  }
  // The page may have been left during the wait. The polling then ends here, and the next visit
  // starts its own.
  if (!Open()) return;
  // The two lists load as separate tasks, so a slow or failed one does not hold up the other.
  world().StartTask(this, GetScoreCountry());
  world().StartTask(this, GetDataMultiplayer());
}

Task PageAchievement::GetScoreCountry() {
  // Must come before Load, which builds its rows with the template, parent, position and line
  // colour given here.
  country_.Place(listTempCountry, parentListCountry, pointListCountry, colorListLine);
  co_await country_.Load(
      world(), Modules::linkGetCountry, ScoreServiceClient::CountryForm(),
      [this] { return Open(); }, countryState_);
  // No rows: an answer without any says so; no answer brings the loading text again.
  if (countryState_ == "empty") {
    ShowNothingFound(panelLoadingC);
  } else if (countryState_ == "failed") {
    ShowLoading(panelLoadingC, true);
  } else {
    ShowLoading(panelLoadingC, false);
    // New rows can change how many players score higher, so the own row is worked out again. This
    // branch takes every state other than "empty" and "failed".
    ShowOwnRow();
  }
}

Task PageAchievement::GetDataMultiplayer() {
  racers_.Place(listTempMultiplayer, parentListMultiplayer, pointListMultiplayer, colorListLine);
  co_await racers_.Load(
      world(), Modules::linkGetDataMultiplayer, ScoreServiceClient::RacersForm(),
      [this] { return Open(); }, racersState_);
  // The racer list keeps what it showed (an earlier list, or its loading text, which says
  // there is nothing once the service answered with no rows).
  if (racersState_ == "empty" && racers_.instance == nullptr) ShowNothingFound(panelLoadingD);
  if (racersState_ == "shown") ShowLoading(panelLoadingD, false);
}

void PageAchievement::Update() {
  // The component can be updated while its page is hidden, and Back then belongs to whatever else
  // is on screen.
  if (!Open()) return;
  if (Input::Of(world()).KeyPressed(Key::Back)) ButtonGoHomeClick();
}

// Without a name this drops all timed calls, so neither the blink nor the wait for the post runs
// on a disabled component.
void PageAchievement::OnDisable() { CancelInvoke(); }

void PageAchievement::ButtonPlayClick() {
  Adverts::Of(world()).DestroyBanner();
  PlayFromPage(world(), Modules::containAchievement);
}

void PageAchievement::ButtonGoHomeClick() {
  // The banner is requested in CallStart after a run, and every button that leaves the page takes
  // it down.
  Adverts::Of(world()).DestroyBanner();
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  Modules::autoTapPlay = false;
  Show(Modules::containMainGame, true);
  Show(Modules::containAchievement, false);
  if (PageMainGame* main = PageMainGame::Find(world())) main->ResetGame();
}

void PageAchievement::ButtonShopClick() {
  Adverts::Of(world()).DestroyBanner();
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  Show(Modules::containShopItem, true);
  Show(Modules::containAchievement, false);
  // The shop's container is already active when its page is started.
  StartPage(Modules::containShopItem);
}

nlohmann::ordered_json PageAchievement::Describe() {
  nlohmann::ordered_json out;
  out["tab"] = tab_;
  out["statusPost"] = statusPost;
  out["afterRun"] = afterRun_;
  // These are the texts as the labels hold them now, not the values behind them, so a label that
  // an effect is changing reports its current step. A missing label gives an empty string.
  out["keys"] = textKey ? textKey->text : "";
  out["coins"] = textCoin ? textCoin->text : "";
  out["highScore"] = textHighScore ? textHighScore->text : "";
  out["highCoin"] = textHighCoin ? textHighCoin->text : "";
  nlohmann::ordered_json own;
  own["name"] = fbName ? fbName->text : "";
  own["score"] = fbScore ? fbScore->text : "";
  own["index"] = fbIndex ? fbIndex->text : "";
  out["own"] = own;
  nlohmann::ordered_json dc;
  dc["pressable"] = doubleCoin && doubleCoin->interactable;
  // Read from the pending timed call, as the colour alone cannot tell a blinking button from one
  // at rest.
  dc["blinking"] = IsInvoking("BlinkDoubleCoin");
  dc["paid"] = coinsPaid;
  out["doubleCoin"] = dc;
  Adverts& ads = Adverts::Of(world());
  out["banner"] = ads.bannerShown();
  out["rewardedPlaying"] = ads.rewardedPlaying();
  nlohmann::ordered_json c;
  c["state"] = countryState_;
  // activeSelf is the panel's own switch, so loading is reported even while another tab hides the
  // panel. The rows, too, are listed whichever tab is in front.
  c["loading"] = panelLoadingC && panelLoadingC->activeSelf();
  c["rows"] = country_.Describe();
  out["country"] = c;
  nlohmann::ordered_json r;
  r["state"] = racersState_;
  r["loading"] = panelLoadingD && panelLoadingD->activeSelf();
  r["rows"] = racers_.Describe();
  out["racers"] = r;
  out["friendsLogin"] = panelFBLogin && panelFBLogin->activeSelf();
  out["character"] = mainCharacter ? mainCharacter->name() : "";
  return out;
}

}  // namespace tz
