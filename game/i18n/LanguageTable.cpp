/*
 * Turns one JSON document per language into rows of strings indexed by language, with index 0,
 * English, as the reference. ReadFolder reads the files and hands them to Build, which works in
 * passes: document structure, then texts and lists against English, then names English lacks, and
 * last the placeholder values. Faults are gathered rather than stopping at the first, and a table
 * is returned only when none was recorded.
 */
#include "game/i18n/LanguageTable.h"

#include "engine/core/SceneLoader.h"

namespace tz {

namespace {

constexpr std::string_view kPlaceholders[] = {"{gameName}", "{coinBonusInvite}"};

bool Blank(const std::string& s) { return s.find_first_not_of(" \t\r\n") == std::string::npos; }

void ReplaceAll(std::string& s, std::string_view from, const std::string& to) {
  // The search resumes after the inserted text, so a replacement that itself contains the
  // placeholder is not expanded again and the loop ends.
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
}

// Collects faults while reading the documents.
struct Faults {
  std::vector<std::string> lines;
  void Add(const std::string& where, const std::string& what) {
    lines.push_back(where + ": " + what);
  }
};

// A text entry of a document: a non-blank string whose placeholders are known.
const std::string* ReadText(const Json& value, const std::string& where, Faults& faults) {
  if (!value.is_string()) {
    faults.Add(where, "is not a text");
    return nullptr;
  }
  const std::string& s = value.get_ref<const std::string&>();
  if (Blank(s)) {
    faults.Add(where, "is empty");
    return nullptr;
  }
  // Each opening brace must start a known placeholder. An unclosed one yields the name "{" alone,
  // which matches none and is reported. The text is still returned after such a fault, so its
  // shape can be compared too.
  for (size_t open = s.find('{'); open != std::string::npos; open = s.find('{', open + 1)) {
    size_t close = s.find('}', open);
    std::string_view name =
        std::string_view(s).substr(open, close == std::string::npos ? 1 : close - open + 1);
    bool known = false;
    for (std::string_view p : kPlaceholders) known = known || name == p;
    if (!known) faults.Add(where, "unknown placeholder '" + std::string(name) + "'");
  }
  return &s;
}

void CheckShape(const std::string& text, const std::string& english, const std::string& where,
                Faults& faults) {
  // Shapes are compared as whole strings, so a piece that is missing, added or in a different
  // order counts as a difference.
  std::string mine = LanguageTable::Shape(text), theirs = LanguageTable::Shape(english);
  if (mine != theirs) faults.Add(where, "keeps [" + mine + "] of the English [" + theirs + "]");
}

}  // namespace

// Scans once and joins the pieces with spaces in order of appearance. "Get ? {gameName}" gives "?
// {gameName}", while the question mark in "Ready?" is ordinary punctuation and gives nothing.
// After a tag or placeholder, i jumps to its closing character, so nothing inside it is counted
// again. An unclosed one adds no piece.
std::string LanguageTable::Shape(std::string_view text) {
  std::string shape;
  auto add = [&](std::string_view piece) {
    if (!shape.empty()) shape += ' ';
    shape += piece;
  };
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\n') {
      add("\\n");
    } else if (c == '<' && (text.substr(i, 7) == "<color=" || text.substr(i, 8) == "</color>")) {
      size_t end = text.find('>', i);
      if (end == std::string_view::npos) continue;
      add(text.substr(i, end - i + 1));
      i = end;
    } else if (c == '{') {
      size_t end = text.find('}', i);
      if (end == std::string_view::npos) continue;
      add(text.substr(i, end - i + 1));
      i = end;
    } else if (c == '?' && (i == 0 || text[i - 1] == ' ') &&
               (i + 1 == text.size() || text[i + 1] == ' ')) {
      add("?");
    }
  }
  return shape;
}

std::optional<LanguageTable> LanguageTable::Build(const std::array<Source, kLanguageCount>& sources,
                                                  const Composition& composition,
                                                  std::string* error) {
  Faults faults;
  // Each document: {"language": CODE, "texts": {KEY: TEXT}, "lists": {NAME: [TEXT...]}}.
  for (const Source& s : sources) {
    if (!s.doc.is_object()) {
      faults.Add(s.label, "is not a JSON object");
      continue;
    }
    // A missing "language" reads as null, which is unequal to the code, so absence and a wrong
    // code give the same fault.
    if (s.doc.value("language", Json()) != s.code)
      faults.Add(s.label, "\"language\" is not \"" + s.code + "\"");
    if (!s.doc.contains("texts") || !s.doc["texts"].is_object())
      faults.Add(s.label, "has no \"texts\" object");
    if (s.doc.contains("lists") && !s.doc["lists"].is_object())
      faults.Add(s.label, "\"lists\" is not an object");
    for (auto& [key, value] : s.doc.items())
      if (key != "language" && key != "texts" && key != "lists")
        faults.Add(s.label, "unknown member \"" + key + "\"");
  }
  auto fail = [&]() -> std::optional<LanguageTable> {
    if (error) {
      error->clear();
      for (const std::string& l : faults.lines) *error += (error->empty() ? "" : "\n") + l;
    }
    return std::nullopt;
  };
  // The passes below index "texts" and iterate over it without checking, so they may run only
  // after every document has passed the structure checks.
  if (!faults.lines.empty()) return fail();

  // Static because listsOf returns a reference to it for a document without "lists"; the object
  // must outlive that call.
  static const Json kNoLists = Json::object();
  auto listsOf = [&](const Source& s) -> const Json& {
    return s.doc.contains("lists") ? s.doc["lists"] : kNoLists;
  };
  LanguageTable table;
  const Source& english = sources[0];
  for (auto& [key, value] : english.doc["texts"].items()) {
    const std::string* en = ReadText(value, english.label + ": " + key, faults);
    if (!en) continue;
    // The row is created before the translations are checked and may stay partly empty. That never
    // reaches a caller, since each gap also records a fault and the table is then refused.
    PerLanguage& row = table.texts_[key];
    row[0] = *en;
    for (size_t i = 1; i < kLanguageCount; ++i) {
      const Source& s = sources[i];
      std::string where = s.label + ": " + key;
      if (!s.doc["texts"].contains(key)) {
        faults.Add(where, "missing");
        continue;
      }
      if (const std::string* t = ReadText(s.doc["texts"][key], where, faults)) {
        CheckShape(*t, *en, where, faults);
        row[i] = *t;
      }
    }
  }
  for (auto& [name, items] : listsOf(english).items()) {
    std::string enWhere = english.label + ": " + name;
    if (!items.is_array() || items.empty()) {
      faults.Add(enWhere, "is not a list of texts");
      continue;
    }
    std::vector<PerLanguage>& rows = table.lists_[name];
    rows.resize(items.size());
    // Starts at 0, unlike the loop over texts: the English items are read and checked here as
    // well, and only the shape comparison leaves English out.
    for (size_t i = 0; i < kLanguageCount; ++i) {
      const Source& s = sources[i];
      std::string where = s.label + ": " + name;
      const Json& lists = listsOf(s);
      if (!lists.contains(name)) {
        faults.Add(where, "missing");
        continue;
      }
      const Json& mine = lists[name];
      if (!mine.is_array() || mine.size() != items.size()) {
        faults.Add(where, "must be a list of " + std::to_string(items.size()) + " texts");
        continue;
      }
      for (size_t k = 0; k < items.size(); ++k) {
        std::string at = where + "[" + std::to_string(k) + "]";
        const std::string* t = ReadText(mine[k], at, faults);
        if (!t) continue;
        // An English item that is not a string was already reported when i was 0; asking for it as
        // a string here would throw.
        if (i > 0 && items[k].is_string()) CheckShape(*t, items[k].get<std::string>(), at, faults);
        rows[k][i] = *t;
      }
    }
  }
  // Nothing a language gives may be unknown to English (a misspelt key would never show).
  for (size_t i = 1; i < kLanguageCount; ++i) {
    const Source& s = sources[i];
    for (auto& [key, value] : s.doc["texts"].items())
      if (!english.doc["texts"].contains(key))
        faults.Add(s.label + ": " + key, "is not an English key");
    for (auto& [name, value] : listsOf(s).items())
      if (!listsOf(english).contains(name))
        faults.Add(s.label + ": " + name, "is not an English list");
  }
  if (!faults.lines.empty()) return fail();

  // Values go in only after all checks, because Shape compares the placeholders themselves.
  // Substituted earlier, a translation that dropped "{gameName}" could no longer be told by its
  // placeholder.
  std::string coins = std::to_string(composition.coinBonusInvite);
  auto compose = [&](std::string& s) {
    ReplaceAll(s, "{gameName}", composition.gameName);
    ReplaceAll(s, "{coinBonusInvite}", coins);
  };
  for (auto& [key, row] : table.texts_)
    for (std::string& s : row) compose(s);
  for (auto& [name, rows] : table.lists_)
    for (PerLanguage& row : rows)
      for (std::string& s : row) compose(s);
  return table;
}

std::optional<LanguageTable> LanguageTable::ReadFolder(
    const std::string& dir, const std::array<std::string, kLanguageCount>& codes,
    const Composition& composition, std::string* error) {
  SceneLoader reader(dir);
  std::array<Source, kLanguageCount> sources;
  for (size_t i = 0; i < kLanguageCount; ++i) {
    sources[i].code = codes[i];
    sources[i].label = dir + "/" + codes[i] + ".json";
    if (std::optional<Json> doc = reader.ReadJson(codes[i] + ".json")) sources[i].doc = *doc;
  }
  // Reading errors end the work here, so the caller gets those alone, without Build also reporting
  // each unread document as not being a JSON object.
  if (!reader.errors().empty()) {
    if (error) {
      error->clear();
      for (const std::string& l : reader.errors()) *error += (error->empty() ? "" : "\n") + l;
    }
    return std::nullopt;
  }
  return Build(sources, composition, error);
}

// The map's std::less<> lets a string_view be looked up without building a std::string. The
// pointer refers into this table and is valid only as long as the table is.
const LanguageTable::PerLanguage* LanguageTable::Find(std::string_view key) const {
  auto it = texts_.find(key);
  return it == texts_.end() ? nullptr : &it->second;
}

const std::vector<LanguageTable::PerLanguage>* LanguageTable::FindList(
    std::string_view name) const {
  auto it = lists_.find(name);
  return it == lists_.end() ? nullptr : &it->second;
}

}  // namespace tz
