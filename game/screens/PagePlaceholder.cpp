/*
 * Fills in a page's labels each time it is started and leads from it back to the main page.
 * CallStart takes the score, coins and best score from Modules and writes them beside translated
 * captions. Both buttons, and the back key polled in Update, leave through PageMainGame's
 * ResetGame; Modules::autoTapPlay, set just before that call, is what tells the two ways out
 * apart.
 */
#include "game/screens/PagePlaceholder.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "game/core/Modules.h"
#include "game/i18n/AllLanguages.h"
#include "game/screens/PageMainGame.h"

namespace tz {

TZ_REFLECT(PagePlaceholder) {
  t.Field("keyTitle", &PagePlaceholder::keyTitle)
      .Field("textTitle", &PagePlaceholder::textTitle)
      .Field("textScore", &PagePlaceholder::textScore)
      .Field("textCoins", &PagePlaceholder::textCoins)
      .Field("textBest", &PagePlaceholder::textBest)
      .Field("textButtonHome", &PagePlaceholder::textButtonHome)
      .Field("textButtonPlay", &PagePlaceholder::textButtonPlay)
      .Field("shown", &PagePlaceholder::shown)
      .Method("CallStart", &PagePlaceholder::CallStart)
      .Method("ButtonBackClick", &PagePlaceholder::ButtonBackClick)
      .Method("ButtonPlayClick", &PagePlaceholder::ButtonPlayClick);
}

namespace {
// Rounds down, so 1234.9 gives "1234"; without the cast to an integer, to_string would print
// decimals.
std::string Whole(float v) { return std::to_string(static_cast<long long>(std::floor(v))); }
}  // namespace

void PagePlaceholder::CallStart() {
  ++shown;
  if (!keyTitle.empty()) AllLanguages::SetLabel(textTitle, keyTitle, LangFont::A);
  bool run = Modules::showScorePlay;
  if (textScore) {
    // Set both ways on each start, so a score shown by an earlier start is hidden again when
    // showScorePlay is false.
    textScore->gameObject()->SetActive(run);
    AllLanguages::SetLabelText(textScore, Tr("topScore") + " " + Whole(Modules::scorePlayer),
                               LangFont::A);
  }
  if (textCoins) {
    textCoins->gameObject()->SetActive(run);
    AllLanguages::SetLabelText(
        textCoins, Tr("playCoins") + " " + std::to_string(Modules::coinPlayer), LangFont::A);
  }
  AllLanguages::SetLabelText(textBest, Tr("playHighScore") + " " + Whole(Modules::totalScore),
                             LangFont::B);
  AllLanguages::SetLabel(textButtonHome, "playGoHome", LangFont::A);
  AllLanguages::SetLabel(textButtonPlay, "menuTapToPlay", LangFont::A);
}

void PagePlaceholder::Update() {
  // The back key goes home while this page shows (and nothing is open over it).
  GameObject* container = gameObject()->parent();
  // A page with no parent ignores the back key.
  if (!container || !container->activeInHierarchy()) return;
  if (Input::Of(world()).KeyPressed(Key::Back)) ButtonBackClick();
}

void PagePlaceholder::ButtonBackClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  // Written on this path too, so that a true left by ButtonPlayClick does not outlast a return
  // home.
  Modules::autoTapPlay = false;
  if (PageMainGame* main = PageMainGame::Find(world())) main->ResetGame();
}

void PagePlaceholder::ButtonPlayClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  Modules::autoTapPlay = true;
  if (PageMainGame* main = PageMainGame::Find(world())) main->ResetGame();
}

}  // namespace tz
