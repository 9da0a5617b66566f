// User-interface widgets as components on scene objects. This is the data side the game
// logic reads and writes (text, colour, fill, interactable); drawing comes with the renderer.
#pragma once
#include <string>

#include "engine/core/Reflection.h"
#include "engine/ui/Sprite.h"

namespace tz {

class Text : public Component {
  TZ_COMPONENT(Text)
 public:
  std::string text;
  Vec4 color{1.0f};
  int fontSize = 24;
  Font* font = nullptr;
};

class Image : public Component {
  TZ_COMPONENT(Image)
 public:
  Sprite* sprite = nullptr;
  Vec4 color{1.0f};
  float fillAmount = 1.0f;
};

class Button : public Component {
  TZ_COMPONENT(Button)
 public:
  bool interactable = true;
  // Method called by a press: "Component.Method" on this object, or empty.
  std::string onClick;
};

void RegisterUiTypes();

}  // namespace tz
