// Named assets of one kind family; fields of components point at them by name.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tz {

struct Asset;

class AssetTable {
 public:
  template <class A>
  A* Find(std::string_view name) const {
    auto it = items_.find(std::string(name));
    return it == items_.end() ? nullptr : dynamic_cast<A*>(it->second.get());
  }
  Asset* Add(std::unique_ptr<Asset> a);
  std::vector<Asset*> All() const;

 private:
  std::map<std::string, std::unique_ptr<Asset>> items_;
};

}  // namespace tz
