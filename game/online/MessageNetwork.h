// The online dialog (`networkBox` of the main page): a rooms tab and a ranking tab. The
// ranking tab posts the player's score and, once the service acknowledged it, shows the
// two-player racers' top list with each row's picture. The rooms tab needs the room service,
// which this build does not have: it says so instead of waiting for a connection that never
// comes.
#pragma once
#include <memory>
#include <string>

#include "engine/core/Task.h"
#include "engine/ui/Widgets.h"
#include "game/online/ScoreListView.h"
#include "game/online/ScoreServiceClient.h"
#include "game/screens/MenuDialog.h"

namespace tz {

class TextLoading;

class MessageNetwork : public MenuDialog {
  TZ_COMPONENT(MessageNetwork)
 public:
  GameObject* panelNetwork = nullptr;  // the rooms tab
  GameObject* panelRanking = nullptr;  // the ranking tab
  // Ranking tab: the list's area and its animated loading text, the list template (a
  // "Content" child holding one row "Item") and where the built list sits in the area.
  GameObject* contentFullB = nullptr;
  GameObject* loadingTextB = nullptr;
  GameObject* listTempMultiPlayer = nullptr;
  Vec3 pointListMultiPlayer{0.0f};
  Vec4 colorListLine{235.0f / 255.0f, 235.0f / 255.0f, 235.0f / 255.0f, 1.0f};
  bool statusPost = false;  // cleared by every press of the ranking tab, set by "Done"
  // Labels.
  Text* textTitle = nullptr;
  Text* textTabNetwork = nullptr;
  Text* textTabRanking = nullptr;
  Text* textNoRooms = nullptr;
  Text* textLoadingB = nullptr;
  int shown = 0;  // times the dialog was opened

  // Opened from the menu: the rooms tab, the texts in the current language.
  void StartShowMessage() override;
  nlohmann::ordered_json Describe() override;
  void Update() override;
  void OnDisable() override;
  void ChangeAllLanguage();

  // The two tab buttons.
  void ButtonNetwork();
  void ButtonRanking();
  // The ranking tab's start: clears statusPost, posts, and waits for the answer.
  void StartLoadRanking();
  // Timed call by name: one second at a time until the post was acknowledged, then the list.
  void PostDataMultiplayer();
  // The close button and the back key: "TriClose" and the button sound; the animation's end
  // (or at once without an animator) switches the dialog off.
  void ButtonCloseBox();
  void HideMessageBox();

  const ScoreListView& racerList() const { return racers_; }

 private:
  // The waiting label shown in the racer list's place (none without one).
  TextLoading* LoadingLabel() const;
  Task GetDataMultiplayer();
  void ShowTab(bool ranking);
  bool Open() const;

  ScoreListView racers_;
  std::shared_ptr<ScorePostState> post_ = std::make_shared<ScorePostState>();
  std::string tab_ = "rooms";
  std::string racersState_ = "waiting";
};

}  // namespace tz
