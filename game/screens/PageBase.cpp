/*
 * Starts a page through its container, and leads back to the main page, where the game status
 * decides between a full reset and carrying on.
 */
#include "game/screens/PageBase.h"

#include "engine/core/Object.h"
#include "game/core/Modules.h"
#include "game/screens/PageMainGame.h"

namespace tz {

namespace {
void Show(GameObject* g, bool on) {
  if (g) g->SetActive(on);
}
}  // namespace

bool StartPage(GameObject* container) {
  GameObject* cam = container ? container->FindChild("MainCamera") : nullptr;
  auto* page = cam ? cam->GetComponent<PageBase>() : nullptr;
  if (!page) return false;
  page->CallStart();
  return true;
}

void PlayFromPage(World& world, GameObject* page) {
  Modules::PlayAudioClipFree(Modules::audioTapPlay, false);
  // Set before either branch below: ResetGame ends in CheckTapNow, which clears this flag and
  // starts the run without another tap.
  Modules::autoTapPlay = true;
  Show(Modules::containMainGame, true);
  Show(page, false);
  PageMainGame* main = PageMainGame::Find(world);
  if (!main) return;
  if (Modules::statusGame == StatusGame::over)
    main->ResetGame();
  else
    main->CheckTapNow();
}

void HomeFromPage(World& world, GameObject* page) {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  // The main page is switched on whatever the status; a game that is not over stays as it was
  // left.
  Show(Modules::containMainGame, true);
  Show(page, false);
  if (Modules::statusGame == StatusGame::over)
    if (PageMainGame* main = PageMainGame::Find(world)) main->ResetGame();
}

}  // namespace tz
