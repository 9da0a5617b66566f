#include "game/progression/OfferDialog.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/Http.h"
#include "engine/platform/Input.h"
#include "game/core/Modules.h"
#include "game/i18n/AllLanguages.h"
#include "game/screens/ObjectCalls.h"
#include "game/screens/PageMainGame.h"

namespace tz {

namespace {
void Show(GameObject* g, bool on) {
  if (g) g->SetActive(on);
}
}  // namespace

bool OfferDialog::ShowsNothing() const {
  return textNoContent && textNoContent->gameObject()->activeSelf();
}

void OfferDialog::Update() {
  // The back key closes the dialog while it shows (the main page leaves dialogs alone).
  GameObject* box = messageBox ? messageBox : gameObject();
  if (box->activeInHierarchy() && Input::Of(world()).KeyPressed(Key::Back)) ButtonCloseClick();
}

void OfferDialog::ShowMessage() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  OpenDialog(messageBox ? messageBox : gameObject());
  StartShowMessage(true);
}

void OfferDialog::ShowButton(bool cancel) {
  showsCancel = cancel;
  if (textApplyCancel)
    AllLanguages::SetLabel(textApplyCancel, cancel ? "menuCancel" : "menuApply", LangFont::A);
  if (imageButApplyCancel) imageButApplyCancel->color = cancel ? colorCancel : colorApply;
}

void OfferDialog::ShowOffer(const std::string& record) {
  Show(textNoContent ? textNoContent->gameObject() : nullptr, false);
  Show(parentContent, true);
  SetValueContent(record);
}

void OfferDialog::StartShowMessage(bool updateLanguages) {
  if (updateLanguages) UpdateLanguage();
  HandleFailLoad();
  OfferSide s = Side();
  std::string why;
  if (!s.use->empty() && !s.check(*s.use, &why)) {
    // A stored active record this game cannot use (a damaged save) could never be finished
    // nor cancelled: it is dropped, and a new offer is asked for.
    Log().warn("{}: the active record '{}' is dropped ({})", type()->name, *s.use, why);
    s.use->clear();
    s.saveUse();
  }
  if (!s.use->empty()) {
    *s.autoGet = false;
    ShowOffer(*s.use);
    ShowButton(true);
    // Opening the dialog starts the active record's run progress again.
    s.reset();
    return;
  }
  GetValue();
}

void OfferDialog::UpdateLanguage() {
  OfferSide s = Side();
  if (textTitle) AllLanguages::SetLabel(textTitle, s.keyTitle, LangFont::A);
  if (textInfo) AllLanguages::SetLabel(textInfo, s.keyInfo, LangFont::B);
  if (textNote) AllLanguages::SetLabel(textNote, s.keyNote, LangFont::B);
  if (textNoContent) AllLanguages::SetLabel(textNoContent, s.keyNone, LangFont::A);
  ShowButton(!s.use->empty());
}

void OfferDialog::HandleFailLoad() {
  ShowButton(false);
  Show(textNoContent ? textNoContent->gameObject() : nullptr, true);
  Show(parentContent, false);
}

void OfferDialog::ButtonApplyCancelClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  OfferSide s = Side();
  if (showsCancel) {
    // Dropping the active record costs and gives nothing; the service may offer it again.
    ShowButton(false);
    s.use->clear();
    s.saveUse();
    GetValue();
  } else if (ShowsNothing() || s.fresh->empty()) {
    ButtonCloseClick();
  } else {
    GetNew();
  }
}

void OfferDialog::GetNew() {
  OfferSide s = Side();
  if (s.fresh->empty()) return;
  ShowButton(true);
  *s.use = *s.fresh;
  s.saveUse();
  s.reset();
  *s.autoGet = false;
}

void OfferDialog::ButtonCloseClick() {
  Side().saveUse();
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  GameObject* box = messageBox ? messageBox : gameObject();
  FireTrigger(box, "TriClose");
  if (!box->GetComponent<Animator>()) HideMessageBox();
}

void OfferDialog::HideMessageBox() { Show(messageBox ? messageBox : gameObject(), false); }

// The request is not the dialog's task: closing the dialog (which switches it off) must not
// drop it, because its reply is still applied. It only ends with the dialog itself.
void OfferDialog::GetValue() { world().StartTask(nullptr, Request(lifeToken())); }

Task OfferDialog::Request(std::weak_ptr<void> life) {
  OfferSide s = Side();
  HttpForm form;
  form.Add("table", s.table);
  ++requestsRunning;
  World& w = world();
  HttpRequest request = HttpClient::Of(w).PostForm(*s.link, form);
  co_await WaitRequestStepped(w, request, requestTime, maxTime);
  if (life.expired()) co_return;  // the dialog went with its scene
  --requestsRunning;
  const std::string& t = request.text();
  std::string why;
  if (!request.ok())
    why = request.error().empty() ? "no reply" : request.error();
  else if (t.empty() || t == "null")
    why = t.empty() ? "an empty reply" : "no offer (null)";
  else if (!s.check(t, &why))
    why = "a malformed record: " + why;
  else if (!*s.isNew && t == *s.old)
    why = "the record completed today";
  if (!why.empty()) {
    Log().info("{}: offer refused ({})", type()->name, why);
    lastRefusal = why;
    HandleFailLoad();
    co_return;
  }
  lastRefusal.clear();
  *s.fresh = t;
  ShowOffer(t);
  ShowButton(false);
  if (*s.autoGet) GetNew();
}

}  // namespace tz
