/*
 * Finds enumeration members at run time by text, using the tables generated from the lists in the
 * header.
 */
#include "game/core/GameEnums.h"

namespace tz {

std::span<const EnumMember> EnumMembers(std::string_view typeName) {
// Expands to one test per entry of TZ_GAME_ENUMS, so an enumeration added there is found here too.
#define TZ_ENUM_LOOKUP(Type, LIST) \
  if (typeName == EnumTable<Type>::typeName) return EnumTable<Type>::members;
  TZ_GAME_ENUMS(TZ_ENUM_LOOKUP)
#undef TZ_ENUM_LOOKUP
  return {};
}

bool ParseEnumMember(std::string_view text, int& value) {
  size_t dot = text.find('.');
  if (dot == std::string_view::npos || text.find('.', dot + 1) != std::string_view::npos)
    return false;
  std::string_view member = text.substr(dot + 1);
  for (const EnumMember& m : EnumMembers(text.substr(0, dot)))
    if (m.name == member) {
      value = m.value;
      return true;
    }
  return false;
}

}  // namespace tz
