// AllLanguages: every text the game shows, in the eleven display languages, with each
// language's two fonts and its flag. The language order is fixed (it is what saved settings
// and the language list index); the texts are content, one file per language in
// content/i18n/, built into one table the first time a text is asked for and never changed
// afterwards. Screens show the entry of the current language, Modules::indexLanguage.
#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "game/i18n/LanguageTable.h"

namespace tz {

class World;
class Text;
struct Font;
struct Sprite;

// Which of a language's two fonts a text element uses: A is the bold face (titles, buttons),
// B the regular one (body text).
enum class LangFont { A, B };

struct AllLanguages {
  AllLanguages() = delete;

  using PerLanguage = LanguageTable::PerLanguage;

  // The game's title, composed into some texts ("{gameName}" in the files).
  static constexpr std::string_view gameName = "Tramzoom";

  // Whether each language is offered in the language list; all of them are.
  static const std::array<bool, kLanguageCount> listSupport;
  // The language's own name, as the language list shows it.
  static const PerLanguage listLanguage;
  // The code stored under "SaveSetLanguage" and matched by language detection.
  static const PerLanguage listLangShort;

  // Index of `code` in listLangShort, or -1.
  static int IndexOfLangShort(const std::string& code);

  // ---- texts ------------------------------------------------------------------------

  // The text of `key` in language `indexLanguage` (English for an index out of range). An
  // unknown key, or a table that could not be built, gives the key itself (logged once), so
  // a missing text shows as its name instead of as nothing.
  static const std::string& Text(std::string_view key, int indexLanguage);
  // All eleven entries of `key`, or nullptr.
  static const PerLanguage* Find(std::string_view key);
  // Entry `item` of an item list (heroInfoHero, heroInfoHoverboard, otherNameItemBonus,
  // otherInfoItemBonus) in language `indexLanguage`; the list's name for a missing item.
  static const std::string& ItemText(std::string_view list, size_t item, int indexLanguage);
  static size_t ItemCount(std::string_view list);

  // ---- fonts and flags --------------------------------------------------------------

  // The language's font (the world's asset "Font.<code>.A" or ".B"), or nullptr.
  static Font* FontOf(World& world, int indexLanguage, LangFont which);
  // The language's flag icon (the world's sprite "Flag<code>"), or nullptr.
  static Sprite* Flag(World& world, int indexLanguage);
  // Sets a label to `key` in the current language with that language's font.
  static void SetLabel(tz::Text* label, std::string_view key, LangFont which);
  // Sets a label to a text composed from the tables (a key and a number, say) with the current
  // language's font.
  static void SetLabelText(tz::Text* label, std::string text, LangFont which);
  // Whether the language is written right to left (Arabic).
  static bool RightToLeft(int indexLanguage);
  // True when `font` is one of the two fonts of the current language.
  static bool IsCurrentFont(World& world, const Font* font);

  // ---- the table --------------------------------------------------------------------

  // The folder holding the i18n/ files (the client's content folder). Setting it drops a
  // table already built, so the next text builds it again from there.
  static void SetContentDir(std::string dir);
  // Builds the table now if it is not built. False, with every fault in *error, when the
  // files are damaged; *missing is set when the folder has no language files at all.
  static bool Load(std::string* error = nullptr, bool* missing = nullptr);
  // The built table (empty when it could not be built).
  static const LanguageTable& Table();
};

// The text for `key` in language `indexLanguage`, as a copy: AllLanguages::Text for the
// run's prompts (English for an index out of range).
std::string LocalText(const std::string& key, int indexLanguage);

}  // namespace tz
