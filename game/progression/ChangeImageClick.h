// A tile of the character page's lists: one catalogue entry by its code. A press opens the
// tile (its front picture, the frame of the entry shown) and hands the code to the page's
// handler (`onPick`, set when the page builds the tile); the page closes the others and sets
// each tile's look from the entry's state.
#pragma once
#include <functional>
#include <string>

#include "engine/ui/Widgets.h"

namespace tz {

class ChangeImageClick : public Component {
  TZ_COMPONENT(ChangeImageClick)
 public:
  std::string codeObject;                          // the catalogue code of the entry
  std::function<void(const std::string&)> onPick;  // the page's tile handler
  GameObject* imageFront = nullptr;                // the frame shown while the tile is open
  Image* imageBack = nullptr;                      // the tile's face, tinted by the entry's state
  Text* textName = nullptr;                        // the entry's name
  Text* textState = nullptr;                       // price while locked, else empty
  Image* iconLock = nullptr;                       // shown while the entry is locked
  Image* swatch = nullptr;                         // the entry's colour
  Image* icon = nullptr;                           // the entry's picture
  bool opened = false;

  void ButtonClick();
  void OpenImageFront();
  void CloseImageFront();
  // The look of the entry's state: 0 locked (with its price), 1 unlocked, 2 in use.
  void SetState(int state, int price);
  // Shows the entry's picture (hidden when it has none).
  void SetIcon(Sprite* picture);
};

}  // namespace tz
