/*
 * Runs an online dialog with two tabs, where pressing the ranking tab posts the score and then
 * loads a list of racers. ButtonRanking puts the loading text in place of the list and calls
 * StartLoadRanking, whose callback sets statusPost. PostDataMultiplayer polls that flag once a
 * second and starts the list task when it turns true. Going back to the rooms tab, closing or
 * disabling the dialog ends the polling. Objects from the scene may be null and are then skipped.
 */
#include "game/online/MessageNetwork.h"

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/net/Http.h"
#include "engine/platform/Input.h"
#include "game/core/Modules.h"
#include "game/i18n/AllLanguages.h"
#include "game/screens/ObjectCalls.h"
#include "game/screens/TextLoading.h"

namespace tz {

// Names used with Invoke and CancelInvoke must match the ones registered here.
TZ_REFLECT(MessageNetwork) {
  t.Field("panelNetwork", &MessageNetwork::panelNetwork)
      .Field("panelRanking", &MessageNetwork::panelRanking)
      .Field("contentFullB", &MessageNetwork::contentFullB)
      .Field("loadingTextB", &MessageNetwork::loadingTextB)
      .Field("listTempMultiPlayer", &MessageNetwork::listTempMultiPlayer)
      .Field("pointListMultiPlayer", &MessageNetwork::pointListMultiPlayer)
      .Field("colorListLine", &MessageNetwork::colorListLine)
      .Field("statusPost", &MessageNetwork::statusPost)
      .Field("textTitle", &MessageNetwork::textTitle)
      .Field("textTabNetwork", &MessageNetwork::textTabNetwork)
      .Field("textTabRanking", &MessageNetwork::textTabRanking)
      .Field("textNoRooms", &MessageNetwork::textNoRooms)
      .Field("textLoadingB", &MessageNetwork::textLoadingB)
      .Field("shown", &MessageNetwork::shown)
      .Method("StartShowMessage", &MessageNetwork::StartShowMessage)
      .Method("ChangeAllLanguage", &MessageNetwork::ChangeAllLanguage)
      .Method("ButtonNetwork", &MessageNetwork::ButtonNetwork)
      .Method("ButtonRanking", &MessageNetwork::ButtonRanking)
      .Method("StartLoadRanking", &MessageNetwork::StartLoadRanking)
      .Method("PostDataMultiplayer", &MessageNetwork::PostDataMultiplayer)
      .Method("ButtonCloseBox", &MessageNetwork::ButtonCloseBox)
      .Method("HideMessageBox", &MessageNetwork::HideMessageBox);
}

namespace {

void Show(GameObject* g, bool on) {
  if (g) g->SetActive(on);
}

}  // namespace

bool MessageNetwork::Open() const { return gameObject()->activeInHierarchy(); }

void MessageNetwork::ChangeAllLanguage() {
  AllLanguages::SetLabel(textTitle, "menuOnline", LangFont::A);
  AllLanguages::SetLabel(textTabNetwork, "netTabRooms", LangFont::A);
  AllLanguages::SetLabel(textTabRanking, "netTabRanking", LangFont::A);
  AllLanguages::SetLabel(textNoRooms, "netNoRooms", LangFont::B);
  AllLanguages::SetLabel(textLoadingB, "topLoading", LangFont::B);
}

void MessageNetwork::StartShowMessage() {
  ++shown;
  ChangeAllLanguage();
  // The panels keep their state while the dialog is off, so each opening sets the rooms tab again.
  ShowTab(false);
}

void MessageNetwork::ShowTab(bool ranking) {
  tab_ = ranking ? "ranking" : "rooms";
  Show(panelNetwork, !ranking);
  Show(panelRanking, ranking);
}

void MessageNetwork::ButtonNetwork() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  // Without this the pending poll would go on and load the ranking behind the rooms tab.
  CancelInvoke("PostDataMultiplayer");
  ShowTab(false);
}

void MessageNetwork::ButtonRanking() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  ShowTab(true);
  // A list built on an earlier press stays hidden until the new one replaces it.
  Show(contentFullB, false);
  Show(loadingTextB, true);
  // An earlier press may have left the label saying that nothing was found; CallStart brings the
  // loading text back.
  if (TextLoading* loading = LoadingLabel()) loading->CallStart();
  StartLoadRanking();
}

void MessageNetwork::StartLoadRanking() {
  // The flag must be cleared before the poll starts, or a true left by the last press would fetch
  // the list before the new score is posted.
  statusPost = false;
  // The post can outlive this component, so the callback checks the token before it touches
  // `this`. A weak pointer lets it do so without keeping the token alive.
  std::weak_ptr<void> life = lifeToken();
  ScoreServiceClient::StartOwnerPost(world(), gameObject(), post_, [this, life](bool posted) {
    if (!life.expired()) statusPost = posted;
  });
  CancelInvoke("PostDataMultiplayer");  // one wait at a time
  Invoke("PostDataMultiplayer", 0.0f);
}

void MessageNetwork::PostDataMultiplayer() {
  if (!statusPost) {
    // Each Invoke gives one call, so the poll continues only by asking for the next one here. Once
    // the flag is true no further call is queued.
    Invoke("PostDataMultiplayer", 1.0f);
    return;
  }
  world().StartTask(this, GetDataMultiplayer());
}

Task MessageNetwork::GetDataMultiplayer() {
  // Place hands the view its template, parent, position and line colour, which must be set before
  // Load builds rows from them.
  racers_.Place(listTempMultiPlayer, contentFullB, pointListMultiPlayer, colorListLine);
  // The rows' pictures load while this dialog shows (the task ends with it otherwise).
  co_await racers_.Load(
      world(), Modules::linkGetDataMultiplayer, ScoreServiceClient::RacersForm(),
      [this] { return Open(); }, racersState_);
  if (racersState_ != "shown") {
    // No rows: without an answer the loading text stays; an answer without rows says so.
    if (TextLoading* loading = LoadingLabel(); loading && racersState_ == "empty")
      loading->ShowNothingFound();
    co_return;
  }
  // Undoes what ButtonRanking did, and only now that there are rows, so the player sees either the
  // loading text or a finished list.
  Show(loadingTextB, false);
  Show(contentFullB, true);
}

TextLoading* MessageNetwork::LoadingLabel() const {
  return loadingTextB ? loadingTextB->GetComponent<TextLoading>() : nullptr;
}

void MessageNetwork::Update() {
  if (Input::Of(world()).KeyPressed(Key::Back)) ButtonCloseBox();
}

// Closing stops the wait for the post (the post itself runs to its end) and the list request.
void MessageNetwork::OnDisable() { CancelInvoke(); }

void MessageNetwork::ButtonCloseBox() {
  // Closing may take as long as an animation, so the poll is stopped here instead of waiting for
  // OnDisable.
  CancelInvoke("PostDataMultiplayer");
  FireTrigger(gameObject(), "TriClose");
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  if (!gameObject()->GetComponent<Animator>()) HideMessageBox();
}

void MessageNetwork::HideMessageBox() { gameObject()->SetActive(false); }

nlohmann::ordered_json MessageNetwork::Describe() {
  nlohmann::ordered_json out;
  out["tab"] = tab_;
  out["statusPost"] = statusPost;
  // Kept apart from statusPost because a post may still be running after the dialog closes, or
  // have ended without success.
  out["posting"] = post_->inFlight;
  nlohmann::ordered_json r;
  r["state"] = racersState_;
  r["loading"] = loadingTextB && loadingTextB->activeInHierarchy();
  // Rows count only while they can be seen: a list from an earlier press that is hidden behind the
  // loading text is reported as an empty array.
  r["rows"] = contentFullB && contentFullB->activeInHierarchy() ? racers_.Describe()
                                                                : nlohmann::ordered_json::array();
  out["racers"] = r;
  return out;
}

}  // namespace tz
