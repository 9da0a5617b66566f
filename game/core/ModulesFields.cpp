// The registry's field table and named operations: what the headless client's dumps,
// `set FIELD VALUE` and scripted calls go through.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

#include "engine/core/World.h"
#include "game/core/Modules.h"

namespace tz {

namespace {

using Json = nlohmann::json;

// Gives ScalarFields the enumeration's name for each row of the field table. Non-enum types get
// null, so enumType may be read only when the field's kind is Enum.
template <class T>
constexpr const char* EnumTypeOf() {
  if constexpr (std::is_enum_v<T>)
    return EnumTable<T>::typeName.data();  // made from a string literal: null-terminated
  else
    return nullptr;
}

// A float as the shortest decimal that reads back as the same float, so 0.78f dumps as 0.78
// and not as 0.7799999713897705.
Json FloatJson(float f) {
  // JSON has no way to write infinity or NaN, so they dump as null. ToFloat refuses null, so a
  // dumped null can't be set back.
  if (!std::isfinite(f)) return Json(nullptr);
  // The shortest form of a float needs about 15 characters at worst, such as -1.1754944e-38, so 32
  // bytes can't overflow and the result code isn't checked.
  char buf[32];
  auto end = std::to_chars(buf, buf + sizeof buf, f).ptr;
  double d = 0;
  // Going through text picks the double nearest to the short decimal. Widening the float directly
  // would carry its binary rounding error into the dump.
  std::from_chars(buf, end, d);
  return Json(d);
}

// The error string is optional: callers may pass null, and a failing conversion then reports only
// through its return value.
void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

// Like the converters below, it returns false on a value of the wrong kind and leaves out
// untouched, so a caller's default survives. The numbers 0 and 1 count as booleans; 2, 1.0 and
// "true" don't.
bool ToBool(const Json& j, bool& out) {
  if (j.is_boolean()) {
    out = j.get<bool>();
    return true;
  }
  if (j.is_number_integer() && (j.get<int64_t>() == 0 || j.get<int64_t>() == 1)) {
    out = j.get<int64_t>() == 1;
    return true;
  }
  return false;
}

bool ToInt32(const Json& j, int32_t& out) {
  double d;
  // The unsigned case must come first, because is_number_integer is also true for unsigned
  // numbers. Read as int64_t, 18446744073709551615 would wrap to -1 and pass the range check
  // below.
  if (j.is_number_unsigned()) {
    if (j.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
      return false;
    out = static_cast<int32_t>(j.get<uint64_t>());
    return true;
  }
  if (j.is_number_integer()) {
    int64_t v = j.get<int64_t>();
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
      return false;
    out = static_cast<int32_t>(v);
    return true;
  }
  if (!j.is_number_float()) return false;
  d = j.get<double>();
  // A float is taken only if it holds a whole number: 3.0 gives 3, 3.5 is refused. The range is
  // checked before the cast because converting an out-of-range double to int32_t is undefined.
  // Both limits are exact as doubles.
  if (!std::isfinite(d) || d != std::floor(d) || d < std::numeric_limits<int32_t>::min() ||
      d > std::numeric_limits<int32_t>::max())
    return false;
  out = static_cast<int32_t>(d);
  return true;
}

bool ToFloat(const Json& j, float& out) {
  if (!j.is_number()) return false;
  double d = j.get<double>();
  // Rejects what a float can't hold, such as 1e39, instead of letting it become infinity. Lost
  // precision is accepted: the value is simply rounded to the nearest float.
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
  out = static_cast<float>(d);
  return true;
}

// A member of the named enumeration: its number, "Type.member" or the bare member name.
bool ToEnum(const Json& j, const char* enumType, int32_t& out) {
  std::span<const EnumMember> members = EnumMembers(enumType);
  if (j.is_string()) {
    std::string text = j.get<std::string>();
    std::string prefix = std::string(enumType) + ".";
    std::string_view member = text;
    // Only this enumeration's own prefix is cut off. Text with another type's prefix stays whole,
    // so it is compared in full and doesn't match a bare member name.
    if (text.starts_with(prefix)) member.remove_prefix(prefix.size());
    for (const EnumMember& m : members)
      if (m.name == member) {
        out = m.value;
        return true;
      }
    return false;
  }
  // A number must equal the value of a listed member; being in int32_t range isn't enough. Through
  // ToInt32, a whole float such as 2.0 works as 2.
  int32_t v;
  if (!ToInt32(j, v)) return false;
  for (const EnumMember& m : members)
    if (m.value == v) {
      out = v;
      return true;
    }
  return false;
}

// Lets a caller leave out the list: null becomes [], and a lone 5 becomes [5]. An array is taken
// as the argument list itself, so a single argument that is an array must be wrapped once more.
Json Args(const Json& args) {
  if (args.is_null()) return Json::array();
  if (args.is_array()) return args;
  return Json::array({args});
}

// Operations with an optional last argument call this only once the count is already out of range,
// passing their largest count. It then can't match, so the call both writes the message and
// returns false.
bool WantArgs(const Json& a, size_t n, std::string_view op, std::string* error) {
  if (a.size() == n) return true;
  SetError(error, std::string(op) + " takes " + std::to_string(n) + " argument(s), got " +
                      std::to_string(a.size()));
  return false;
}

// Must pass before an operation dereferences Modules::world, which is null while there is no
// world.
bool NeedWorld(std::string_view op, std::string* error) {
  if (Modules::world) return true;
  SetError(error, std::string(op) + " needs the game's world");
  return false;
}

// The call is a plain function pointer, so the lambdas in the table can't capture anything.
// Operations that carry state go through AddOperation instead.
struct Operation {
  const char* name;
  bool (*call)(const Json& args, std::string* error);
};

// Built on the first call and constant afterwards. Each entry checks its argument count first,
// then the types, and calls into Modules only when everything has converted, so a refused call
// changes nothing.
const std::vector<Operation>& Operations() {
  static const std::vector<Operation> ops = {
      {"ResetGame",
       [](const Json& a, std::string* e) {
         if (!WantArgs(a, 0, "ResetGame", e)) return false;
         Modules::ResetGame();
         return true;
       }},
      {"RebornGame",
       [](const Json& a, std::string* e) {
         if (!WantArgs(a, 0, "RebornGame", e)) return false;
         Modules::RebornGame();
         return true;
       }},
      {"ResetMissions",
       [](const Json& a, std::string* e) {
         if (!WantArgs(a, 0, "ResetMissions", e)) return false;
         Modules::ResetMissions();
         return true;
       }},
      {"ResetChallenge",
       [](const Json& a, std::string* e) {
         if (!WantArgs(a, 0, "ResetChallenge", e)) return false;
         Modules::ResetChallenge();
         return true;
       }},
      {"SetAllowHoverbike",
       [](const Json& a, std::string* e) {
         bool v;
         // The count check has to precede a[0]: indexing a const JSON array past its end is
         // undefined rather than an error.
         if (!WantArgs(a, 1, "SetAllowHoverbike", e)) return false;
         if (!ToBool(a[0], v)) {
           SetError(e, "SetAllowHoverbike takes true or false");
           return false;
         }
         Modules::SetAllowHoverbike(v);
         return true;
       }},
      {"SetScoreServiceBase",
       [](const Json& a, std::string* e) {
         if (!WantArgs(a, 1, "SetScoreServiceBase", e)) return false;
         if (!a[0].is_string()) {
           SetError(e, "SetScoreServiceBase takes an address");
           return false;
         }
         Modules::SetScoreServiceBase(a[0].get<std::string>());
         return true;
       }},
      {"PlayAudioClipFree",
       [](const Json& a, std::string* e) {
         // Stays false when only the clip name is given; ToBool runs only if a second argument
         // exists.
         bool coin = false;
         if (a.size() < 1 || a.size() > 2) return WantArgs(a, 2, "PlayAudioClipFree", e);
         if (!NeedWorld("PlayAudioClipFree", e)) return false;
         if (!a[0].is_string() || (a.size() == 2 && !ToBool(a[1], coin))) {
           SetError(e, "PlayAudioClipFree takes a clip name and true or false");
           return false;
         }
         auto* clip = Modules::world->assets().Find<AudioClip>(a[0].get<std::string>());
         if (!clip) {
           SetError(e, "no clip named " + a[0].get<std::string>());
           return false;
         }
         Modules::PlayAudioClipFree(clip, coin);
         return true;
       }},
      {"SetPanelShowItem",
       [](const Json& a, std::string* e) {
         int32_t code;
         if (!WantArgs(a, 2, "SetPanelShowItem", e)) return false;
         if (!ToEnum(a[0], "TypeItems", code)) {
           SetError(e, "SetPanelShowItem takes a TypeItems member and an icon");
           return false;
         }
         // The icon: null, an index into listIconItem, or a sprite's name.
         Sprite* icon = nullptr;
         int32_t index;
         if (a[1].is_string()) {
           if (!NeedWorld("SetPanelShowItem", e)) return false;
           icon = Modules::world->assets().Find<Sprite>(a[1].get<std::string>());
         } else if (ToInt32(a[1], index)) {
           if (index >= 0 && index < static_cast<int32_t>(Modules::listIconItem.size()))
             icon = Modules::listIconItem[index];
         } else if (!a[1].is_null()) {
           SetError(e, "SetPanelShowItem takes null, an icon index or a sprite name");
           return false;
         }
         Modules::SetPanelShowItem(static_cast<TypeItems>(code), icon);
         return true;
       }},
      {"ShowPanelEffectAddPoint",
       [](const Json& a, std::string* e) {
         int32_t points;
         float x, y, z, time;
         if (!WantArgs(a, 4, "ShowPanelEffectAddPoint", e)) return false;
         if (!NeedWorld("ShowPanelEffectAddPoint", e)) return false;
         // The order of these tests matters: a[1] must be known to be an array of exactly three
         // before its elements are read, and short-circuiting stops at the first failure.
         if (!ToInt32(a[0], points) || !a[1].is_array() || a[1].size() != 3 ||
             !ToFloat(a[1][0], x) || !ToFloat(a[1][1], y) || !ToFloat(a[1][2], z) ||
             !a[2].is_string() || !ToFloat(a[3], time)) {
           SetError(e, "ShowPanelEffectAddPoint takes points, [x,y,z], a parent path, seconds");
           return false;
         }
         GameObject* parent = Modules::world->Find(a[2].get<std::string>());
         if (!parent) {
           SetError(e, "no object " + a[2].get<std::string>());
           return false;
         }
         Modules::ShowPanelEffectAddPoint(points, {x, y, z}, parent, time);
         return true;
       }},
      {"UpdateIndexRunTerrain",
       [](const Json& a, std::string* e) {
         if (!WantArgs(a, 0, "UpdateIndexRunTerrain", e)) return false;
         if (!NeedWorld("UpdateIndexRunTerrain", e)) return false;
         Modules::UpdateIndexRunTerrain();
         return true;
       }},
      {"SetLayer",
       [](const Json& a, std::string* e) {
         // Children are included unless a third argument says otherwise, so two arguments act like
         // passing true.
         bool children = true;
         if (a.size() < 2 || a.size() > 3) return WantArgs(a, 3, "SetLayer", e);
         if (!NeedWorld("SetLayer", e)) return false;
         if (!a[0].is_string() || !a[1].is_string() || (a.size() == 3 && !ToBool(a[2], children))) {
           SetError(e, "SetLayer takes an object path, a layer name and true or false");
           return false;
         }
         GameObject* g = Modules::world->Find(a[0].get<std::string>());
         if (!g) {
           SetError(e, "no object " + a[0].get<std::string>());
           return false;
         }
         Modules::SetLayer(g, a[1].get<std::string>(), children);
         return true;
       }},
  };
  return ops;
}

}  // namespace

// Expands the TZ_MODULES_VALUES list into one row per field, holding its name, its kind and the
// address of the live member. Dumps and sets therefore work on the registry's own variables, and a
// field added to that list appears here without further changes. The init column isn't used.
const std::vector<ModulesField>& Modules::ScalarFields() {
#define TZ_MODULES_FIELD_ROW(kind, type, name, init) \
  ModulesField{#name, ModulesField::kind, &Modules::name, EnumTypeOf<type>()},
  static const std::vector<ModulesField> fields = {TZ_MODULES_VALUES(TZ_MODULES_FIELD_ROW)};
#undef TZ_MODULES_FIELD_ROW
  return fields;
}

// Matches the exact name, case included, or returns null. The pointer stays valid because the
// table is static and never changes.
const ModulesField* Modules::FindField(std::string_view name) {
  for (const ModulesField& f : ScalarFields())
    if (name == f.name) return &f;
  return nullptr;
}

// The pointer has lost its type, so the kind alone decides the cast. A row whose kind disagrees
// with the member's real type would read the wrong memory here and overwrite it in SetScalar.
static Json FieldJson(const ModulesField& f) {
  switch (f.kind) {
    case ModulesField::Bool:
      return *static_cast<bool*>(f.ptr);
    case ModulesField::Int:
      return *static_cast<int32_t*>(f.ptr);
    case ModulesField::Float:
      return FloatJson(*static_cast<float*>(f.ptr));
    case ModulesField::String:
      return *static_cast<std::string*>(f.ptr);
    case ModulesField::Vec2: {
      auto& v = *static_cast<tz::Vec2*>(f.ptr);
      return Json::array({FloatJson(v.x), FloatJson(v.y)});
    }
    case ModulesField::Enum: {
      int32_t v;
      // Copying the bytes avoids reading an enumeration through an int32_t pointer, which the
      // aliasing rules forbid. The dump shows the number, not the member's name; ToEnum accepts
      // either.
      std::memcpy(&v, f.ptr, sizeof v);  // every enumeration is stored as an int32_t
      return v;
    }
    case ModulesField::StringList:
      return *static_cast<std::vector<std::string>*>(f.ptr);
    case ModulesField::FloatList: {
      Json a = Json::array();
      for (float x : *static_cast<std::vector<float>*>(f.ptr)) a.push_back(FloatJson(x));
      return a;
    }
  }
  return nullptr;
}

// The JSON object keeps its keys sorted, so the dump comes out in alphabetical order whatever the
// order of the table.
Json Modules::DumpScalars() {
  Json out = Json::object();
  for (const ModulesField& f : ScalarFields()) out[f.name] = FieldJson(f);
  return out;
}

// Every case converts into a local first and writes the field only after success, so a refused
// value leaves the old one whole.
bool Modules::SetScalar(std::string_view name, const Json& value, std::string* error) {
  const ModulesField* f = FindField(name);
  if (!f) {
    SetError(error, "unknown field " + std::string(name));
    return false;
  }
  // Always returns false, so a case can report and leave in one statement. The message quotes the
  // rejected value as JSON.
  auto wrong = [&](const char* want) {
    SetError(error, std::string(name) + " takes " + want + ", not " + value.dump());
    return false;
  };
  switch (f->kind) {
    case ModulesField::Bool: {
      bool v;
      if (!ToBool(value, v)) return wrong("true or false");
      *static_cast<bool*>(f->ptr) = v;
      return true;
    }
    case ModulesField::Int: {
      int32_t v;
      if (!ToInt32(value, v)) return wrong("a 32-bit whole number");
      *static_cast<int32_t*>(f->ptr) = v;
      return true;
    }
    case ModulesField::Float: {
      float v;
      if (!ToFloat(value, v)) return wrong("a number");
      *static_cast<float*>(f->ptr) = v;
      return true;
    }
    case ModulesField::String: {
      if (!value.is_string()) return wrong("a text");
      // The service links are made from the base address: keep them in step.
      if (name == "scoreServiceBase")
        SetScoreServiceBase(value.get<std::string>());
      else
        *static_cast<std::string*>(f->ptr) = value.get<std::string>();
      return true;
    }
    case ModulesField::Vec2: {
      tz::Vec2 v;
      if (!value.is_array() || value.size() != 2 || !ToFloat(value[0], v.x) ||
          !ToFloat(value[1], v.y))
        return wrong("a pair [x, y]");
      *static_cast<tz::Vec2*>(f->ptr) = v;
      return true;
    }
    case ModulesField::Enum: {
      int32_t v;
      // The temporary text behind c_str() lives until the end of the full statement, and wrong
      // copies it before then.
      if (!ToEnum(value, f->enumType, v))
        return wrong((std::string("a member of ") + f->enumType).c_str());
      std::memcpy(f->ptr, &v, sizeof v);
      return true;
    }
    case ModulesField::StringList: {
      if (!value.is_array()) return wrong("a list of texts");
      std::vector<std::string> v;
      // One element of the wrong kind refuses the whole list, and the field keeps its earlier
      // contents. An empty array is valid and clears the list.
      for (const Json& e : value) {
        if (!e.is_string()) return wrong("a list of texts");
        v.push_back(e.get<std::string>());
      }
      *static_cast<std::vector<std::string>*>(f->ptr) = std::move(v);
      return true;
    }
    case ModulesField::FloatList: {
      if (!value.is_array()) return wrong("a list of numbers");
      // Sized up front so that ToFloat can write straight into each slot.
      std::vector<float> v(value.size());
      for (size_t i = 0; i < value.size(); ++i)
        if (!ToFloat(value[i], v[i])) return wrong("a list of numbers");
      *static_cast<std::vector<float>*>(f->ptr) = std::move(v);
      return true;
    }
  }
  return false;
}

namespace {
// A local static is built on first use, so operations can be added even while other files' globals
// are still being initialised.
std::vector<std::pair<std::string, Modules::NamedOperation>>& AddedOperations() {
  static std::vector<std::pair<std::string, Modules::NamedOperation>> ops;
  return ops;
}
}  // namespace

// Removing first keeps added names unique: adding a name again replaces the earlier operation and
// moves it to the end. An empty op therefore just removes the name.
void Modules::AddOperation(std::string name, NamedOperation op) {
  RemoveOperation(name);
  if (op) AddedOperations().emplace_back(std::move(name), std::move(op));
}

// A name that was never added is ignored. The built-in table is separate, so its operations can't
// be removed here.
void Modules::RemoveOperation(std::string_view name) {
  auto& ops = AddedOperations();
  ops.erase(std::remove_if(ops.begin(), ops.end(), [&](auto& o) { return o.first == name; }),
            ops.end());
}

// Built-in operations are searched first, so an added one with the same name is never reached from
// here. Both kinds receive their arguments as an array, already normalised by Args.
bool Modules::CallByName(std::string_view name, const Json& args, std::string* error) {
  for (const Operation& op : Operations())
    if (name == op.name) return op.call(Args(args), error);
  for (auto& [opName, op] : AddedOperations())
    if (name == opName) return op(Args(args), error);
  SetError(error, "unknown operation " + std::string(name));
  return false;
}

// Built-in names come first in table order, then the added ones in the order they were added. The
// strings are copies, so later additions or removals don't affect the list.
std::vector<std::string> Modules::CallableNames() {
  std::vector<std::string> out;
  for (const Operation& op : Operations()) out.emplace_back(op.name);
  for (auto& added : AddedOperations()) out.push_back(added.first);
  return out;
}

}  // namespace tz
