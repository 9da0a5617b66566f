// One leaderboard list on screen (the results page's country and racer lists, the online
// dialog's racer list): a list reply turned into a copy of the list template, one row per
// reply line, odd line numbers on the list-line colour, and each row's avatar downloaded into
// the row's picture and into the list's avatar cache.
#pragma once
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Task.h"
#include "engine/net/HttpRequest.h"
#include "engine/ui/Widgets.h"

namespace tz {

// The pictures a list shows, one slot per row added, in row order. A new build starts a new
// generation: downloads of an earlier build store nothing.
struct ScoreAvatarCache {
  std::vector<Sprite*> slots;
  int generation = 0;
};

class ScoreListView {
 public:
  // The template: a child "Content" holding one row "Item" with "Avatar" (a picture),
  // "Name", "Score" and "Index" (texts).
  GameObject* listTemp = nullptr;
  GameObject* parent = nullptr;  // where the built list goes
  Vec3 point{0.0f};              // its local position there
  Vec4 colorListLine{235.0f / 255.0f, 235.0f / 255.0f, 235.0f / 255.0f, 1.0f};
  GameObject* instance = nullptr;  // the built list, or null
  std::shared_ptr<ScoreAvatarCache> avatars = std::make_shared<ScoreAvatarCache>();

  // Where the list is built from and goes (the owner's scene fields).
  void Place(GameObject* fromTemplate, GameObject* into, Vec3 at, Vec4 lineColour) {
    listTemp = fromTemplate;
    parent = into;
    point = at;
    colorListLine = lineColour;
  }
  // Asks the score service at `link` for a list reply, waits for it the way the game's web
  // routines do (the engine's time-out ends every request) and builds it, downloading the
  // rows' pictures when `showing()` holds by then. `state` reads "loading" meanwhile, then
  // "shown", "empty" (an answer without rows: the view keeps what it showed) or "failed" (no
  // answer). The view and `state` belong to the component running the task, which they outlive.
  Task Load(World& world, std::string link, HttpForm form, std::function<bool()> showing,
            std::string& state);
  // Builds the list from `reply`. False (and nothing changed) when the reply has no row: the
  // caller shows its loading state. With `downloadAvatars` each row's picture address is
  // fetched (http and https only, bounded; the template picture stays otherwise).
  bool Build(World& world, std::string_view reply, bool downloadAvatars);
  // The built rows: {"index", "name", "score", "odd", "avatar"} each.
  nlohmann::ordered_json Describe() const;

  // Downloads `url` into `target` and into slot `slot` of the cache if the cache is still at
  // `generation`. Owned by the target, so a row destroyed meanwhile ends it.
  static Task LoadAvatar(World& world, std::string url, Image* target,
                         std::shared_ptr<ScoreAvatarCache> cache, size_t slot, int generation);
};

}  // namespace tz
