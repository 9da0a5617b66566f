/*
 * Decides and carries out buying or choosing a character or a board. SlotsOf picks the registry
 * list, the code in use and the two save functions for the kind, so StateOf and BuyOrChoose share
 * one set of rules for both. The state lives in Modules alone.
 */
#include "game/progression/CharacterShop.h"

#include <algorithm>

#include "game/core/Modules.h"

namespace tz {

namespace {

// Pointers into the registry: writing through them changes the live values, which the save
// functions then store.
struct Slots {
  std::vector<std::string>* unlocked;
  std::string* use;
  void (*saveUnlocked)();
  void (*saveUse)();
};

Slots SlotsOf(CharacterShop::Kind kind) {
  if (kind == CharacterShop::Kind::hero)
    return {&Modules::listHeroUnlock, &Modules::codeHeroUse, &Modules::SaveListHeroUnlock,
            &Modules::SaveBodyHero};
  return {&Modules::listSkisUnlock, &Modules::codeSkisUse, &Modules::SaveListSkisUnlock,
          &Modules::SaveSkisHero};
}

bool Holds(const std::vector<std::string>& list, const std::string& code) {
  return std::find(list.begin(), list.end(), code) != list.end();
}

}  // namespace

int CharacterShop::StateOf(Kind kind, const std::string& code) {
  Slots s = SlotsOf(kind);
  // Tested before the unlocked list, so the entry in use reports 2 even if the list lacks it.
  if (*s.use == code) return 2;
  return Holds(*s.unlocked, code) ? 1 : 0;
}

CharacterShop::Result CharacterShop::BuyOrChoose(Kind kind, const std::string& code,
                                                 int32_t price) {
  Slots s = SlotsOf(kind);
  Result result = Result::chosen;
  if (!Holds(*s.unlocked, code)) {
    // A negative price is refused as well, since subtracting it would add coins. With 1000 coins,
    // a price of 400 leaves 600, while 1200 returns here with nothing changed.
    if (price < 0 || price > Modules::totalCoin) return Result::notEnough;
    // The unlock is on disk before the coins are taken: a game closed between the two saves
    // keeps the entry, never the loss alone.
    s.unlocked->push_back(code);
    s.saveUnlocked();
    Modules::totalCoin -= price;
    Modules::SaveCoin();
    result = Result::bought;
  }
  *s.use = code;
  s.saveUse();
  return result;
}

}  // namespace tz
