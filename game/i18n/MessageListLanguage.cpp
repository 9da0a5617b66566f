/*
 * Builds the language rows from one template and carries a tap through to the screens.
 * ShowMessageBox activates the dialog and has StartShowMessage rebuild the rows, giving each its
 * language index. A row's ButtonLanguage hands that index back to ChangeLanguage, which stores it
 * in Modules::indexLanguage, saves it, re-labels the screens and closes the dialog.
 */
#include "game/i18n/MessageListLanguage.h"

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "game/core/Modules.h"
#include "game/i18n/AllLanguages.h"
#include "game/i18n/AutoScaleUILabel.h"
#include "game/i18n/ButtonLanguage.h"
#include "game/i18n/LanguageFontWarmUp.h"
#include "game/i18n/LanguageScreen.h"

namespace tz {

TZ_REFLECT(MessageListLanguage) {
  t.Field("settingBox", &MessageListLanguage::settingBox)
      .Field("pauseBox", &MessageListLanguage::pauseBox)
      .Field("mainPage", &MessageListLanguage::mainPage)
      .Field("contentList", &MessageListLanguage::contentList)
      .Field("textTitle", &MessageListLanguage::textTitle)
      .Method("ShowMessageBox", &MessageListLanguage::ShowMessageBox)
      .Method("StartShowMessage", &MessageListLanguage::StartShowMessage)
      .Method("ChangeLanguage", &MessageListLanguage::ChangeLanguage)
      .Method("CloseListLanguage", &MessageListLanguage::CloseListLanguage)
      .Method("HideMessageBox", &MessageListLanguage::HideMessageBox);
}

namespace {

void Trigger(GameObject* g, const std::string& name) {
  if (auto* a = g->GetComponent<Animator>()) a->SetTrigger(name);
}

// A screen of a module above this one (settings, pause, main page) re-labels itself through
// its LanguageScreen; a screen that is absent or is none is skipped.
void Refresh(GameObject* g) {
  if (!g || g->destroyed()) return;
  if (auto* screen = g->GetComponent<LanguageScreen>()) screen->RelabelLanguage();
}

}  // namespace

void MessageListLanguage::Update() {
  if (!gameObject()->activeInHierarchy()) return;
  if (Input::Of(world()).KeyPressed(Key::Back)) CloseListLanguage();
}

void MessageListLanguage::ShowMessageBox() {
  gameObject()->SetActive(true);
  Trigger(gameObject(), "TriOpen");
  StartShowMessage();
}

void MessageListLanguage::StartShowMessage() {
  AllLanguages::SetLabel(textTitle, "menuLanguage", LangFont::A);
  if (!contentList) return;
  GameObject* item = nullptr;
  // Rows to remove are gathered first and destroyed after the walk, so the child list is not
  // altered while it is being iterated. Only the first live child named "Item" is kept as the
  // template.
  std::vector<GameObject*> old;
  for (GameObject* child : contentList->children()) {
    if (child->destroyed()) continue;
    if (!item && child->name() == "Item")
      item = child;
    else
      old.push_back(child);
  }
  // The rows of an earlier opening go; switched off at once so this frame's layout skips them.
  for (GameObject* g : old) {
    g->SetActive(false);
    world().Destroy(g);
  }
  if (!item) {
    Log().warn("MessageListLanguage: the list has no row template \"Item\"");
    return;
  }
  for (size_t i = 0; i < kLanguageCount; ++i) {
    if (!AllLanguages::listSupport[i]) continue;
    int index = static_cast<int>(i);
    GameObject* row = item;
    // Language 0 uses the template itself, which keeps the name "Item" so the next opening finds
    // it again. Later rows are cloned after it has been filled, so each must overwrite the flag,
    // name and index it was copied with.
    if (i > 0) {
      // Each copy is named after its language ("ItemSA"), so a script can press one.
      row = world().Clone(item, contentList);
      row->setName("Item" + AllLanguages::listLangShort[i]);
    }
    row->SetActive(true);
    if (GameObject* avatar = row->FindChild("Avatar"))
      if (auto* image = avatar->GetComponent<Image>())
        if (Sprite* flag = AllLanguages::Flag(world(), index)) image->sprite = flag;
    if (GameObject* name = row->FindChild("Name"))
      if (auto* text = name->GetComponent<Text>()) {
        text->text = AllLanguages::listLanguage[i];
        if (Font* f = AllLanguages::FontOf(world(), index, LangFont::A)) text->font = f;
      }
    if (auto* button = row->GetComponent<ButtonLanguage>()) {
      button->indexLang = index;
      button->listLanguageBox = gameObject();
    }
  }
}

void MessageListLanguage::ChangeLanguage(int indexLang) {
  // The range is tested before the index is used on listSupport. A refused index, such as -1 or
  // 11, changes nothing and leaves the dialog open.
  if (indexLang < 0 || static_cast<size_t>(indexLang) >= kLanguageCount ||
      !AllLanguages::listSupport[static_cast<size_t>(indexLang)]) {
    Log().warn("MessageListLanguage: {} is not an offered language", indexLang);
    return;
  }
  // Set before the refreshes below, since RelabelLanguage reads the current language from here.
  Modules::indexLanguage = indexLang;
  Modules::SaveSettingValue();
  if (settingBox && settingBox->activeInHierarchy()) Refresh(settingBox);
  if (pauseBox && pauseBox->activeInHierarchy()) Refresh(pauseBox);
  // Unlike the two dialogs, the main page is refreshed without asking whether it is active.
  Refresh(mainPage ? mainPage : world().Find("MainCamera"));
  CloseListLanguage();
}

void MessageListLanguage::CloseListLanguage() {
  // With an Animator the object stays active here, so that the closing animation can play;
  // HideMessageBox, which switches it off, is reflected so it can be called by name. Without one
  // it is hidden at once. The sound plays either way, including after a language choice.
  if (gameObject()->GetComponent<Animator>())
    Trigger(gameObject(), "TriClose");
  else
    HideMessageBox();
  Modules::PlayAudioClipFree(Modules::audioButton, false);
}

void MessageListLanguage::HideMessageBox() { gameObject()->SetActive(false); }

// LanguageFontWarmUp is registered here too, though it is no part of the dialog.
void RegisterLanguageTypes() {
  MessageListLanguage::StaticType();
  ButtonLanguage::StaticType();
  AutoScaleUILabel::StaticType();
  LanguageFontWarmUp::StaticType();
}

}  // namespace tz
