// The catalogue data of one hoverboard design (the board's sparks and the model a character
// shows are PlaySparksSkis and CheckUseSkis).
#pragma once
#include <string>

#include "engine/ui/Widgets.h"

namespace tz {

// Catalogue data of one hoverboard design, read by the character page.
class SkisController : public Component {
  TZ_COMPONENT(SkisController)
 public:
  std::string idSkis = "001";
  float costSkis = 10000.0f;
  int noteSkis = 0;
  Sprite* iconSale = nullptr;
  Sprite* iconSkis = nullptr;  // the board's picture on the character page's tile
};

}  // namespace tz
