/*
 * Owns assets by name and lends out raw pointers; adding under a taken name destroys the earlier
 * asset.
 */
#include "engine/core/AssetTable.h"

#include "engine/core/Reflection.h"

namespace tz {

Asset* AssetTable::Add(std::unique_ptr<Asset> a) {
  Asset* raw = a.get();
  items_[a->name] = std::move(a);
  return raw;
}

std::vector<Asset*> AssetTable::All() const {
  std::vector<Asset*> out;
  for (auto& [n, a] : items_) out.push_back(a.get());
  return out;
}

}  // namespace tz
