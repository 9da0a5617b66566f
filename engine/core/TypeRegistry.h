// All registered component types by name.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tz {

struct TypeInfo;

class TypeRegistry {
 public:
  static TypeRegistry& Get();
  void Add(const TypeInfo* t);
  const TypeInfo* Find(std::string_view name) const;
  std::vector<const TypeInfo*> All() const;

 private:
  // Holds plain pointers, so each TypeInfo must outlive its use here; std::less<> lets Find search
  // by string_view without building a string.
  std::map<std::string, const TypeInfo*, std::less<>> types_;
};

}  // namespace tz
