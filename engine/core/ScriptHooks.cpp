/*
 * Keeps two process-wide lists, dump sections and call routes, that modules fill and clients read.
 * Registering a name or prefix again drops the earlier entry first. Sections are sorted as they
 * are added, so readers can walk them as they stand.
 */
#include "engine/core/ScriptHooks.h"

#include <algorithm>

#include "engine/core/Reflection.h"

namespace tz {

namespace {
// Built on the first call, so a static initialiser in another source may register before this
// one's statics exist.
std::vector<ScriptHooks::Section>& SectionList() {
  static std::vector<ScriptHooks::Section> list;
  return list;
}
std::vector<ScriptHooks::Route>& RouteList() {
  static std::vector<ScriptHooks::Route> list;
  return list;
}
}  // namespace

namespace {
void Add(ScriptHooks::Section section) {
  auto& list = SectionList();
  std::erase_if(list, [&](const ScriptHooks::Section& s) { return s.name == section.name; });
  list.push_back(std::move(section));
  // Stable, so sections of equal order stay in registration order; one registered again moves
  // behind its equals.
  std::stable_sort(list.begin(), list.end(),
                   [](const auto& a, const auto& b) { return a.order < b.order; });
}
}  // namespace

void ScriptHooks::AddSection(int order, std::string name, Writer write) {
  Add({order, std::move(name), std::move(write), nullptr});
}

void ScriptHooks::AddTextSection(int order, std::string name, TextWriter write) {
  Add({order, std::move(name), nullptr, std::move(write)});
}

std::string ScriptHooks::Text(const Line& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

const std::vector<ScriptHooks::Section>& ScriptHooks::Sections() { return SectionList(); }

void ScriptHooks::AddRoute(std::string prefix, bool keyed, Finder find) {
  auto& list = RouteList();
  std::erase_if(list, [&](const Route& r) { return r.prefix == prefix; });
  list.push_back({std::move(prefix), keyed, std::move(find)});
}

// The pointer leads into the vector, so it must not be held across a later AddRoute.
const ScriptHooks::Route* ScriptHooks::FindRoute(std::string_view prefix) {
  for (const Route& r : RouteList())
    if (r.prefix == prefix) return &r;
  return nullptr;
}

ScriptHooks::Line ScriptHooks::Fields(const Component& c) {
  Line out = Line::object();
  for (const FieldInfo* f : c.type()->AllFields()) out[f->name] = f->get(c);
  return out;
}

void ScriptHooks::Place(Line& out, Vec3 p) {
  out["x"] = p.x;
  out["y"] = p.y;
  out["z"] = p.z;
}

}  // namespace tz
