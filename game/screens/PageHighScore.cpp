/*
 * Presents a new best score and then passes control to the next page. CallStart fills the texts
 * and builds a show copy of the hero, Update slides that copy into place and reads the back key,
 * and MovePageOver destroys the copy and picks the page that follows.
 */
#include "game/screens/PageHighScore.h"

#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "game/core/Modules.h"
#include "game/i18n/AllLanguages.h"
#include "game/runner/CharacterLook.h"
#include "game/runner/HeroController.h"
#include "game/screens/EffectUpScore.h"
#include "game/screens/PageMainGame.h"

namespace tz {

TZ_REFLECT(PageHighScore) {
  t.Field("textHighScore", &PageHighScore::textHighScore)
      .Field("pointBeginHero", &PageHighScore::pointBeginHero)
      .Field("pointShowHero", &PageHighScore::pointShowHero)
      .Field("angleBeginHero", &PageHighScore::angleBeginHero)
      .Field("speedMove", &PageHighScore::speedMove)
      .Field("myHero", &PageHighScore::myHero)
      .Field("textTitleHighScore", &PageHighScore::textTitleHighScore)
      .Field("textTapToContinue", &PageHighScore::textTapToContinue)
      .Method("CallStart", &PageHighScore::CallStart)
      .Method("TapToContinue", &PageHighScore::TapToContinue)
      .Method("MovePageOver", &PageHighScore::MovePageOver);
}

void PageHighScore::ChangeAllLanguage() {
  AllLanguages::SetLabel(textTitleHighScore, "otherNewHighScore", LangFont::A);
  AllLanguages::SetLabel(textTapToContinue, "otherTapContinue", LangFont::A);
}

void PageHighScore::CallStart() {
  ChangeAllLanguage();
  if (textHighScore) {
    if (auto* effect = textHighScore->gameObject()->GetComponent<EffectUpScore>())
      effect->StartEffect(Modules::totalScore);
    else
      textHighScore->text = std::to_string(static_cast<long long>(Modules::totalScore));
  }
  // The page can be started again while an earlier copy is still held, and two heroes would then
  // stand in the container.
  if (myHero) {
    world().Destroy(myHero);
    myHero = nullptr;
  }
  // A copy of the running character for show: no physics, its running clip looped. The
  // catalogue's entry when there is one (with the scene hero's clips), else the scene hero.
  GameObject* container = Modules::containHighScore;
  if (!container) return;
  if (HeroController* entry = FindCharacter(Modules::codeHeroUse))
    myHero = MakeShowCopy(world(), *entry, container);
  if (!myHero && Modules::mainCharacter) myHero = world().Clone(Modules::mainCharacter, container);
  if (!myHero) return;
  myHero->transform().setLocalPosition(pointBeginHero);
  myHero->transform().setLocalEulerAngles(angleBeginHero);
  myHero->SetActive(true);
  if (auto* h = myHero->GetComponent<HeroController>()) {
    h->SetupShowMenu(1);
    h->CallAniMenu(h->aniRunNormal, 1.0f, true);
  }
}

void PageHighScore::Update() {
  // Keeps the back key from leading on to the next page while this page is hidden.
  if (!Modules::containHighScore || !Modules::containHighScore->activeInHierarchy()) return;
  if (myHero) {
    Vec3 p = myHero->transform().localPosition();
    Vec3 d = pointShowHero - p;
    float step = speedMove * world().clock().deltaTime();
    float len = glm::length(d);
    // The last step lands exactly on the target, which also avoids dividing by a zero length. With
    // the default points and speed the hero has 3 units to cover at 3 units per second, so it
    // arrives after about one second.
    myHero->transform().setLocalPosition(len <= step ? pointShowHero : p + d * (step / len));
  }
  if (Input::Of(world()).KeyPressed(Key::Back)) TapToContinue();
}

void PageHighScore::TapToContinue() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  MovePageOver();
}

void PageHighScore::MovePageOver() {
  if (myHero) {
    world().Destroy(myHero);
    myHero = nullptr;
  }
  GameObject* next = Modules::containAchievement;
  if (Modules::totalMysteryBox >= 1 && Modules::containOpenBox) {
    // Tells the box page where to go afterwards, so it must be set before StartPage runs below.
    Modules::nextPageOpenBox = "ShowAchievement";
    next = Modules::containOpenBox;
  }
  if (next) next->SetActive(true);
  // Switched off even when there is no next page; StartPage then just returns false.
  if (Modules::containHighScore) Modules::containHighScore->SetActive(false);
  StartPage(next);
}

}  // namespace tz
