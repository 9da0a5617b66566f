// The language tables the saved progress reads (LanguageSource), made of the languages'
// own list (game/i18n) and the device-language table of the country codes (game/online).
#pragma once
#include "game/core/LanguageSource.h"

namespace tz {

class GameLanguages : public LanguageSource {
 public:
  int IndexOfCode(std::string_view code) const override;
  bool Offered(int index) const override;
  std::string Code(int index) const override;
  std::string NoName(int index) const override;
  std::string CodeOfSystemLanguage(std::string_view systemLanguage) const override;

  // The one instance, registered by RegisterGameTypes.
  static const GameLanguages& Instance();
};

}  // namespace tz
