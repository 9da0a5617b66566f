// A page of the game other than the main page (results, new best score, characters, shop,
// mystery box). Each page container holds a child named "MainCamera" whose page component
// starts when the container is switched to; a page goes home through the main page's reset.
#pragma once
#include <nlohmann/json.hpp>

#include "engine/core/Reflection.h"

namespace tz {

class PageBase : public Component {
 public:
  // Fills the page each time it is shown.
  virtual void CallStart() = 0;
  // What the page shows beyond its texts (prices, counts), for the headless dumps; null when
  // there is nothing more.
  virtual nlohmann::ordered_json Describe() { return nullptr; }
};

// Starts the page of a container (its "MainCamera" child's page component). False when the
// container has none.
bool StartPage(GameObject* container);

// A page's Play button: back to the main page (`page`, the page's container, switched off),
// which starts a new run after a game over and otherwise taps on into the waiting run.
void PlayFromPage(World& world, GameObject* page);
// A page's Home button: back to the main page, which is reset only after a game over.
void HomeFromPage(World& world, GameObject* page);

}  // namespace tz
