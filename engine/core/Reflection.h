// Component reflection: each component type registers its name, public fields and methods,
// so scene files can set tuning fields by name, timed calls find methods by name, tests and
// dumps read fields back, and clones copy every field.
#pragma once
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace tz {

using Json = nlohmann::json;

// Named data owned by the world (sounds, sprites, fonts): fields point at them by name.
struct Asset {
  virtual ~Asset() = default;
  std::string name;
};

enum class FieldKind { Value, ObjectRef, ComponentRef, ObjectRefList, AssetRef, AssetRefList };

struct FieldInfo {
  std::string name;
  FieldKind kind = FieldKind::Value;
  std::function<Json(const Component&)> get;         // refs come back as object names
  std::function<bool(Component&, const Json&)> set;  // values only
  // Refs: store a resolved object (or null) / append to a list / clear the list.
  std::function<void(Component&, GameObject*)> setObject;
  std::function<void(Component&)> clearList;
  std::function<GameObject*(const Component&, size_t)> getObject;  // index for lists
  std::function<size_t(const Component&)> refCount;
  // Assets: resolve by name in the world's asset table.
  std::function<void(Component&, World&, const Json&)> setAsset;
};

struct MethodInfo {
  std::string name;
  int arity = 0;
  std::function<void(Component&, const Json& args)> call;
  // True when every argument (a JSON array of `arity` values) converts to its parameter's
  // type; index of the first one that does not in `badArg`.
  std::function<bool(const Json& args, int* badArg)> accepts;
};

struct TypeInfo {
  std::string name;
  std::function<std::unique_ptr<Component>()> create;
  std::function<void(const Component& from, Component& to)> copy;
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;
  const TypeInfo* base = nullptr;
  // The world keeps a list of this type's components (World::InstancesInTreeOrder), so the
  // pieces a dump or a script call reaches are found without walking the scene tree.
  bool listInstances = false;
  // The type's own check of the values a file gave it: empty when they fit, otherwise what is
  // wrong, naming the field (the loader adds the file and the object). Null: no check.
  std::function<std::string(const Component&)> check;

  const FieldInfo* FindField(std::string_view n) const;
  const MethodInfo* FindMethod(std::string_view n) const;
  // Fields of this type and its bases, base first.
  std::vector<const FieldInfo*> AllFields() const;
  // The same, only those that point at objects (ObjectRef, ComponentRef, ObjectRefList): what a
  // clone re-points into the copied tree. Worked out on first use, once the type is complete.
  const std::vector<const FieldInfo*>& RefFields() const;

 private:
  mutable std::vector<const FieldInfo*> refFields_;
  mutable bool refFieldsKnown_ = false;
};

// ---- value conversion -------------------------------------------------------------------

// Data files may write an enumeration member by name ("TypeFalling.front"). The engine does not
// know the game's enumerations, so the game installs the lookup; without one only numbers fit.
using EnumNameLookup = bool (*)(std::string_view text, int& value);
void SetEnumNameLookup(EnumNameLookup lookup);
bool LookupEnumName(std::string_view text, int& value);

// True when the JSON number `j` is finite and within T's range, so that converting it to T is
// defined and keeps its size (a float field given 1e308 would become infinite).
template <class T>
bool JsonNumberFits(const Json& j) {
  using L = std::numeric_limits<T>;
  if (j.is_number_unsigned()) {
    if constexpr (std::is_floating_point_v<T>)
      return true;
    else
      return j.get<uint64_t>() <= static_cast<uint64_t>(L::max());
  }
  if (j.is_number_integer()) {
    if constexpr (std::is_floating_point_v<T>) {
      return true;
    } else {
      int64_t n = j.get<int64_t>();
      if (n < 0) return std::is_signed_v<T> && n >= static_cast<int64_t>(L::lowest());
      return static_cast<uint64_t>(n) <= static_cast<uint64_t>(L::max());
    }
  }
  if (!j.is_number_float()) return false;
  double d = j.get<double>();
  if (!std::isfinite(d)) return false;
  if constexpr (std::is_floating_point_v<T>)
    return std::fabs(d) <= static_cast<double>(L::max());
  else
    // Whole-number fields take the whole part of a fraction, so the bounds are open.
    return d > static_cast<double>(L::lowest()) - 1.0 && d < static_cast<double>(L::max()) + 1.0;
}

template <class T>
struct JsonValue {
  static Json To(const T& v) {
    if constexpr (std::is_enum_v<T>)
      return static_cast<int>(v);
    else
      return Json(v);
  }
  static bool From(const Json& j, T& v) {
    if constexpr (std::is_enum_v<T>) {
      int n = 0;
      if (j.is_number_integer() && JsonNumberFits<int>(j))
        n = j.get<int>();
      else if (!j.is_string() || !LookupEnumName(j.get_ref<const std::string&>(), n))
        return false;
      v = static_cast<T>(n);
      return true;
    } else if constexpr (std::is_same_v<T, bool>) {
      if (j.is_boolean())
        v = j.get<bool>();
      else if (j.is_number())
        v = j.get<double>() != 0;
      else
        return false;
      return true;
    } else if constexpr (std::is_arithmetic_v<T>) {
      if (j.is_boolean())
        v = j.get<bool>() ? 1 : 0;
      else if (j.is_number() && JsonNumberFits<T>(j))
        v = j.get<T>();
      else
        return false;
      return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
      if (!j.is_string()) return false;
      v = j.get<std::string>();
      return true;
    } else {
      try {
        v = j.get<T>();
        return true;
      } catch (...) {
        return false;
      }
    }
  }
};

template <glm::length_t N>
struct JsonValue<glm::vec<N, float, glm::defaultp>> {
  using V = glm::vec<N, float, glm::defaultp>;
  static Json To(const V& v) {
    Json a = Json::array();
    for (glm::length_t i = 0; i < N; ++i) a.push_back(v[i]);
    return a;
  }
  static bool From(const Json& j, V& v) {
    if (!j.is_array() || j.size() != static_cast<size_t>(N)) return false;
    V out;
    for (glm::length_t i = 0; i < N; ++i) {
      if (!j[i].is_number() || !JsonNumberFits<float>(j[i])) return false;
      out[i] = j[i].get<float>();
    }
    v = out;
    return true;
  }
};

template <class T>
struct JsonValue<std::vector<T>> {
  static Json To(const std::vector<T>& v) {
    Json a = Json::array();
    for (auto& e : v) a.push_back(JsonValue<T>::To(e));
    return a;
  }
  static bool From(const Json& j, std::vector<T>& v) {
    if (!j.is_array()) return false;
    std::vector<T> out(j.size());
    for (size_t i = 0; i < j.size(); ++i)
      if (!JsonValue<T>::From(j[i], out[i])) return false;
    v = std::move(out);
    return true;
  }
};

// ---- the builder ------------------------------------------------------------------------

// A call's argument as a value: a parameter taken by reference (`const std::string&`) binds
// to the returned value for the length of the call.
template <class T>
struct ArgFrom {
  static std::decay_t<T> Get(const Json& j) {
    std::decay_t<T> v{};
    JsonValue<std::decay_t<T>>::From(j, v);
    return v;
  }
};

// std::vector<A*> of an asset type A.
template <class T>
struct IsAssetList : std::false_type {};
template <class A>
struct IsAssetList<std::vector<A*>> : std::bool_constant<std::is_base_of_v<Asset, A>> {
  using Type = A;
};

template <class C>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  // A field of a plain base of the class (a part of its state in a struct of its own), reached
  // as the class's own.
  template <class M, class B>
  requires(std::is_base_of_v<B, C> && !std::is_same_v<B, C>) TypeBuilder& Field(const char* name,
                                                                                M B::*member) {
    return Field(name, static_cast<M C::*>(member));
  }

  template <class M>
  TypeBuilder& Field(const char* name, M C::*member) {
    FieldInfo f;
    f.name = name;
    using P = std::remove_cv_t<M>;
    if constexpr (std::is_same_v<P, GameObject*>) {
      f.kind = FieldKind::ObjectRef;
      f.setObject = [member](Component& c, GameObject* g) { static_cast<C&>(c).*member = g; };
      f.getObject = [member](const Component& c, size_t) {
        return static_cast<const C&>(c).*member;
      };
      f.refCount = [](const Component&) { return size_t{1}; };
      f.get = [member](const Component& c) { return RefName(static_cast<const C&>(c).*member); };
    } else if constexpr (std::is_same_v<P, std::vector<GameObject*>>) {
      f.kind = FieldKind::ObjectRefList;
      f.setObject = [member](Component& c, GameObject* g) {
        (static_cast<C&>(c).*member).push_back(g);
      };
      f.clearList = [member](Component& c) { (static_cast<C&>(c).*member).clear(); };
      f.getObject = [member](const Component& c, size_t i) {
        return (static_cast<const C&>(c).*member)[i];
      };
      f.refCount = [member](const Component& c) {
        return (static_cast<const C&>(c).*member).size();
      };
      f.get = [member](const Component& c) {
        Json a = Json::array();
        for (auto* g : static_cast<const C&>(c).*member) a.push_back(RefName(g));
        return a;
      };
    } else if constexpr (std::is_pointer_v<P> &&
                         std::is_base_of_v<Component, std::remove_pointer_t<P>>) {
      using T = std::remove_pointer_t<P>;
      f.kind = FieldKind::ComponentRef;
      f.setObject = [member](Component& c, GameObject* g) {
        static_cast<C&>(c).*member = g ? g->GetComponent<T>() : nullptr;
      };
      f.getObject = [member](const Component& c, size_t) -> GameObject* {
        auto* t = static_cast<const C&>(c).*member;
        return t ? t->gameObject() : nullptr;
      };
      f.refCount = [](const Component&) { return size_t{1}; };
      f.get = [member](const Component& c) {
        auto* t = static_cast<const C&>(c).*member;
        return RefName(t ? t->gameObject() : nullptr);
      };
    } else if constexpr (std::is_pointer_v<P> &&
                         std::is_base_of_v<Asset, std::remove_cv_t<std::remove_pointer_t<P>>>) {
      f.kind = FieldKind::AssetRef;
      f.get = [member](const Component& c) {
        auto* a = static_cast<const C&>(c).*member;
        return a ? Json(a->name) : Json(nullptr);
      };
      f.setAsset = [member](Component& c, World& w, const Json& j) {
        using A = std::remove_cv_t<std::remove_pointer_t<P>>;
        static_cast<C&>(c).*member =
            j.is_string() ? FindAsset<A>(w, j.get<std::string>()) : nullptr;
      };
    } else if constexpr (IsAssetList<P>::value) {
      // A list of assets by name; names the table does not know are kept as nulls, so the
      // indexes of the list stay those of the data file.
      using A = typename IsAssetList<P>::Type;
      f.kind = FieldKind::AssetRefList;
      f.get = [member](const Component& c) {
        Json a = Json::array();
        for (auto* x : static_cast<const C&>(c).*member)
          a.push_back(x ? Json(x->name) : Json(nullptr));
        return a;
      };
      f.setAsset = [member](Component& c, World& w, const Json& j) {
        auto& list = static_cast<C&>(c).*member;
        list.clear();
        if (!j.is_array()) return;
        for (const Json& e : j)
          list.push_back(e.is_string() ? FindAsset<A>(w, e.get<std::string>()) : nullptr);
      };
    } else {
      f.get = [member](const Component& c) {
        return JsonValue<P>::To(static_cast<const C&>(c).*member);
      };
      f.set = [member](Component& c, const Json& j) {
        return JsonValue<P>::From(j, static_cast<C&>(c).*member);
      };
    }
    info_.fields.push_back(std::move(f));
    return *this;
  }

  // The check of authored values (TypeInfo::check).
  TypeBuilder& Check(std::function<std::string(const C&)> check) {
    info_.check = [check = std::move(check)](const Component& c) {
      return check(static_cast<const C&>(c));
    };
    return *this;
  }

  template <class... A>
  TypeBuilder& Method(const char* name, void (C::*fn)(A...)) {
    MethodInfo m;
    m.name = name;
    m.arity = sizeof...(A);
    m.call = [fn](Component& c, const Json& args) {
      CallWith(static_cast<C&>(c), fn, args, std::index_sequence_for<A...>{});
    };
    m.accepts = [](const Json& args, int* badArg) {
      return Accepts<A...>(args, badArg, std::index_sequence_for<A...>{});
    };
    info_.methods.push_back(std::move(m));
    return *this;
  }
  template <class R, class... A>
  TypeBuilder& Method(const char* name, R (C::*fn)(A...)) {
    MethodInfo m;
    m.name = name;
    m.arity = sizeof...(A);
    m.call = [fn](Component& c, const Json& args) {
      CallWith(static_cast<C&>(c), fn, args, std::index_sequence_for<A...>{});
    };
    m.accepts = [](const Json& args, int* badArg) {
      return Accepts<A...>(args, badArg, std::index_sequence_for<A...>{});
    };
    info_.methods.push_back(std::move(m));
    return *this;
  }

  // See TypeInfo::listInstances.
  TypeBuilder& ListInstances() {
    info_.listInstances = true;
    return *this;
  }

  template <class B>
  TypeBuilder& Base() {
    info_.base = &B::StaticType();
    return *this;
  }

 private:
  template <class F, size_t... I>
  static void CallWith(C& c, F fn, const Json& args, std::index_sequence<I...>) {
    using Args = typename FnArgs<F>::type;
    (c.*fn)(ArgFrom<std::tuple_element_t<I, Args>>::Get(
        args.is_array() && I < args.size() ? args[I] : Json())...);
  }
  template <class... A, size_t... I>
  static bool Accepts(const Json& args, int* badArg, std::index_sequence<I...>) {
    if (sizeof...(A) > 0 && (!args.is_array() || args.size() != sizeof...(A))) {
      if (badArg) *badArg = -1;
      return false;
    }
    bool ok = true;
    int bad = -1;
    [[maybe_unused]] auto one = [&](auto tag, size_t i) {
      using T = std::decay_t<typename decltype(tag)::type>;
      T v{};
      if (ok && !JsonValue<T>::From(args[i], v)) {
        ok = false;
        bad = static_cast<int>(i);
      }
    };
    (one(std::type_identity<A>{}, I), ...);
    if (badArg) *badArg = bad;
    return ok;
  }
  template <class F>
  struct FnArgs;
  template <class R, class... A>
  struct FnArgs<R (C::*)(A...)> {
    using type = std::tuple<A...>;
  };
  static Json RefName(const GameObject* g) { return g ? Json(g->name()) : Json(nullptr); }
  template <class A>
  static A* FindAsset(World& w, const std::string& name);

  TypeInfo& info_;
};

// Declared inside a component class: gives it its TypeInfo.
#define TZ_COMPONENT(Class)                                             \
 public:                                                                \
  static const ::tz::TypeInfo& StaticType();                            \
  const ::tz::TypeInfo* type() const override { return &StaticType(); } \
  static void Reflect(::tz::TypeBuilder<Class>& t);

// In the class's .cpp: TZ_REFLECT(Class) { t.Field("speed", &Class::speed); ... }
#define TZ_REFLECT(Class)                                                        \
  const ::tz::TypeInfo& Class::StaticType() {                                    \
    static const ::tz::TypeInfo* info = [] {                                     \
      auto* ti = new ::tz::TypeInfo();                                           \
      ti->name = #Class;                                                         \
      ti->create = [] { return std::unique_ptr<::tz::Component>(new Class()); }; \
      ti->copy = [](const ::tz::Component& a, ::tz::Component& b) {              \
        static_cast<Class&>(b) = static_cast<const Class&>(a);                   \
      };                                                                         \
      ::tz::TypeBuilder<Class> builder(*ti);                                     \
      Class::Reflect(builder);                                                   \
      ::tz::TypeRegistry::Get().Add(ti);                                         \
      return ti;                                                                 \
    }();                                                                         \
    return *info;                                                                \
  }                                                                              \
  void Class::Reflect([[maybe_unused]] ::tz::TypeBuilder<Class>& t)

}  // namespace tz

#include "engine/core/World.h"

template <class C>
template <class A>
A* tz::TypeBuilder<C>::FindAsset(World& w, const std::string& name) {
  return w.assets().template Find<A>(name);
}
