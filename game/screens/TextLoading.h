// A waiting label: the word for "Loading" followed by no, one, two and three full stops in
// turn, one step a second, while a page waits for the score service; "No entries yet" once
// the service answered with an empty list.
#pragma once
#include <string>

#include "engine/core/Reflection.h"
#include "engine/ui/Widgets.h"

namespace tz {

class TextLoading : public Component {
  TZ_COMPONENT(TextLoading)
 public:
  Text* textLoading = nullptr;
  std::string originText = "Loading";
  int numDots = 0;

  // (Re)starts the label from no dots in the current language; never runs two timers.
  void CallStart();
  // Timed call by name: one more dot (back to none after three).
  void UpdateText();
  // The wait is over and the reply held nothing: the dots stop and the label says so.
  void ShowNothingFound();
};

}  // namespace tz
