/*
 * Serves the game's texts, fonts and flags by language index, from a table read out of the content
 * folder's "i18n" part. The first lookup triggers the read, and its outcome, good or bad, is kept
 * in one shared state until SetContentDir names another folder. Lookups then go through that
 * table, and a key it lacks is shown as itself. Language indexes outside the list are treated as
 * index 0 before they pick a text, font or flag.
 */
#include "game/i18n/AllLanguages.h"

#include <filesystem>
#include <optional>
#include <set>

#include "engine/core/ContentFile.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Widgets.h"
#include "game/core/Modules.h"

namespace tz {

// Shares its index with listLanguage and listLangShort, so a language added or moved must take the
// same position in each.
const std::array<bool, kLanguageCount> AllLanguages::listSupport = {
    true, true, true, true, true, true, true, true, true, true, true};

const AllLanguages::PerLanguage AllLanguages::listLanguage = {
    "English", "Русский", "Français", "Deutsche", "Español",   "Português",
    "عربى",    "日本語",  "한국어",   "中文",     "Tiếng Việt"};

// The codes do more than label: they are passed to the table reader, name the file that Load looks
// for, and form the font and flag asset names.
const AllLanguages::PerLanguage AllLanguages::listLangShort = {"EN", "RU", "FR", "DE", "ES", "PT",
                                                               "SA", "JP", "KR", "CN", "VN"};

// An exact, case-sensitive match: "KR" gives 8, while "kr" gives -1. Callers have to handle -1
// themselves.
int AllLanguages::IndexOfLangShort(const std::string& code) {
  for (size_t i = 0; i < listLangShort.size(); ++i)
    if (listLangShort[i] == code) return static_cast<int>(i);
  return -1;
}

namespace {

// The table and where it comes from. All on the main thread, like every text user.
struct TableState {
  std::string contentDir = "content";
  // Set once a read was attempted, even a failed one, so a bad folder is not read again at each
  // lookup.
  bool tried = false;
  bool missing = false;
  std::string error;
  LanguageTable table;
  // Keys asked for that the table lacks, kept so a reference to them stays valid.
  std::set<std::string, std::less<>> unknown;
};

// Created on first use, so it is ready even for a caller that runs during static initialisation.
TableState& State() {
  static TableState state;
  return state;
}

// After a failed load this is the empty table, which sends lookups down their missing-key path
// instead of stopping the game.
const LanguageTable& Built() {
  AllLanguages::Load();
  return State().table;
}

// The key itself, for a key or list the table lacks; said once per name.
const std::string& Unknown(std::string_view key) {
  TableState& s = State();
  auto it = s.unknown.find(key);
  if (it != s.unknown.end()) return *it;
  // With a load error set, Load has already logged the cause, so the keys that fail because of it
  // are recorded without a warning each.
  if (s.error.empty()) Log().warn("AllLanguages: no text '{}'", key);
  return *s.unknown.emplace(key).first;
}

// Keeps the array accesses below in bounds: 10 stays 10, while -1 or an index past the end gives
// 0, which is English.
size_t LanguageSlot(int indexLanguage) {
  return indexLanguage >= 0 && static_cast<size_t>(indexLanguage) < kLanguageCount
             ? static_cast<size_t>(indexLanguage)
             : 0;
}

}  // namespace

void AllLanguages::SetContentDir(std::string dir) {
  TableState& s = State();
  // Naming the current folder again changes nothing, so it cannot be used to force a reread or to
  // retry a failed load.
  if (dir == s.contentDir) return;
  s.contentDir = std::move(dir);
  s.tried = false;
  s.missing = false;
  s.error.clear();
  // Don't keep references or pointers from earlier lookups across this call, since the table
  // behind them is replaced. The set of unknown keys is left alone, so references to those remain
  // good.
  s.table = LanguageTable();
}

bool AllLanguages::Load(std::string* error, bool* missing) {
  TableState& s = State();
  if (!s.tried) {
    s.tried = true;
    std::string dir = ContentPath(s.contentDir, "i18n");
    // The first language's file, EN.json, stands for the whole set: without it the folder counts
    // as having no language files, which is logged as a warning rather than as damage.
    s.missing = !ContentFileExists(dir, listLangShort[0] + ".json");
    // The invite bonus is read at this moment, so Modules::coinBonusInvite must hold its value
    // before the first text lookup.
    LanguageTable::Composition compose{std::string(gameName), Modules::coinBonusInvite};
    std::string why;
    if (std::optional<LanguageTable> t =
            LanguageTable::ReadFolder(dir, listLangShort, compose, &why)) {
      s.table = std::move(*t);
    } else {
      // The error must not be left empty here, because an empty error is what marks success in the
      // return value below.
      s.error = why.empty() ? dir + ": the language table could not be built" : why;
      if (s.missing)
        Log().warn("AllLanguages: {} has no language files; texts show as their keys", dir);
      else
        Log().error("AllLanguages: the language table is damaged:\n{}", s.error);
    }
  }
  // Both outputs are filled from the kept state, so a later call reports the same result as the
  // one that did the reading.
  if (error) *error = s.error;
  if (missing) *missing = s.missing;
  return s.error.empty();
}

const LanguageTable& AllLanguages::Table() { return Built(); }

const std::string& AllLanguages::Text(std::string_view key, int indexLanguage) {
  const PerLanguage* row = Find(key);
  return row ? (*row)[LanguageSlot(indexLanguage)] : Unknown(key);
}

const AllLanguages::PerLanguage* AllLanguages::Find(std::string_view key) {
  return Built().Find(key);
}

// An item past the end of a known list is handled like an unknown list: the list's name is
// returned.
const std::string& AllLanguages::ItemText(std::string_view list, size_t item, int indexLanguage) {
  const std::vector<PerLanguage>* rows = Built().FindList(list);
  if (!rows || item >= rows->size()) return Unknown(list);
  return (*rows)[item][LanguageSlot(indexLanguage)];
}

size_t AllLanguages::ItemCount(std::string_view list) {
  const std::vector<PerLanguage>* rows = Built().FindList(list);
  return rows ? rows->size() : 0;
}

// Assets are found by composed name, for example "Font.RU.A" for index 1 with LangFont::A; a value
// other than A selects the ".B" font.
Font* AllLanguages::FontOf(World& world, int indexLanguage, LangFont which) {
  const std::string& code = listLangShort[LanguageSlot(indexLanguage)];
  return world.assets().Find<Font>("Font." + code + (which == LangFont::A ? ".A" : ".B"));
}

Sprite* AllLanguages::Flag(World& world, int indexLanguage) {
  return world.assets().Find<Sprite>("Flag" + listLangShort[LanguageSlot(indexLanguage)]);
}

void AllLanguages::SetLabel(tz::Text* label, std::string_view key, LangFont which) {
  if (!label) return;
  label->text = Text(key, Modules::indexLanguage);
  // When no font is found for the language, the label keeps the one it has.
  if (Font* f = FontOf(label->world(), Modules::indexLanguage, which)) label->font = f;
}

// For text already composed by the caller: it is shown as given, with no key lookup, but still
// gets the current language's font.
void AllLanguages::SetLabelText(tz::Text* label, std::string text, LangFont which) {
  if (!label) return;
  label->text = std::move(text);
  if (Font* f = FontOf(label->world(), Modules::indexLanguage, which)) label->font = f;
}

bool AllLanguages::RightToLeft(int indexLanguage) {
  return listLangShort[LanguageSlot(indexLanguage)] == "SA";
}

bool AllLanguages::IsCurrentFont(World& world, const Font* font) {
  // The null test comes first because FontOf can return null, and a null font would otherwise
  // count as a match for a missing one.
  return font && (font == FontOf(world, Modules::indexLanguage, LangFont::A) ||
                  font == FontOf(world, Modules::indexLanguage, LangFont::B));
}

// The run's prompts ask for their texts through this older entry point.
std::string LocalText(const std::string& key, int indexLanguage) {
  return AllLanguages::Text(key, indexLanguage);
}

}  // namespace tz
