// Reading the screens' part of a run's dumps: the open dialog of a field name, with its texts.
#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace tz::test {

// The entry of "dialogs" named `name` in the dump (a pointer into `dump`), or null when that
// dialog is not open.
inline const nlohmann::json* Dialog(const nlohmann::json& dump, const std::string& name) {
  for (const nlohmann::json& x : dump["dialogs"])
    if (x["name"] == name) return &x;
  return nullptr;
}

}  // namespace tz::test
