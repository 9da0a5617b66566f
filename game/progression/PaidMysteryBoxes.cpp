#include "game/progression/PaidMysteryBoxes.h"

#include <algorithm>
#include <string>

#include "game/core/Modules.h"
#include "game/core/SaveLoadData.h"

namespace tz {

namespace {
// Saved scrambled like the wallet, so editing the readable copy does not hand out boxes.
constexpr const char* kKey = "SavePaidBox";

void Store(int n) { game::SaveLoadData::SaveData(kKey, std::to_string(n), true); }
}  // namespace

int PaidMysteryBoxes::Count() {
  std::string text = game::SaveLoadData::LoadData(kKey, true);
  return text.empty() ? 0 : std::clamp(Modules::IntParseFast(text), 0, 1000000);
}

void PaidMysteryBoxes::Add() { Store(Count() + 1); }

bool PaidMysteryBoxes::Take() {
  int n = Count();
  if (n <= 0) return false;
  Store(n - 1);
  return true;
}

}  // namespace tz
