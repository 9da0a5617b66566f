// The rules of the character page's buy button, without widgets: an entry that is locked is
// bought when the coins reach its price and becomes the one in use; an unlocked one is only
// chosen. Saving is the caller's (CharacterShop::Save), in an order that can never take coins
// without the entry.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace tz {

class CharacterShop {
 public:
  enum class Result { chosen, bought, notEnough };
  enum class Kind { hero, skis };

  // The state of `code` for the tiles and the buy label: 0 locked, 1 unlocked, 2 in use.
  static int StateOf(Kind kind, const std::string& code);
  // Buys (when locked and affordable) or chooses `code`; changes the registry only on success
  // and saves what changed at once.
  static Result BuyOrChoose(Kind kind, const std::string& code, int32_t price);
};

}  // namespace tz
