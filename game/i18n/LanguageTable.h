// LanguageTable: the texts of the eleven display languages, read from one file per language
// (content/i18n/<CODE>.json) and checked as a whole. English names the keys; every other
// language must give the same keys, the same item lists with the same lengths, and texts of
// the same shape (colour tags in order, line breaks, placeholders). A damaged table is refused
// with every fault named, never loaded in part.
#pragma once
#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Reflection.h"

namespace tz {

inline constexpr size_t kLanguageCount = 11;

class LanguageTable {
 public:
  using PerLanguage = std::array<std::string, kLanguageCount>;

  // What the built table composes into the texts: "{gameName}" and "{coinBonusInvite}".
  struct Composition {
    std::string gameName;
    int coinBonusInvite = 0;
  };

  // One parsed document per language, in language order, with the short code each must
  // declare ("language") and a label for error messages (its file).
  struct Source {
    std::string code;
    std::string label;
    Json doc;
  };

  // Builds the table, or refuses with every fault in *error (one per line).
  static std::optional<LanguageTable> Build(const std::array<Source, kLanguageCount>& sources,
                                            const Composition& composition, std::string* error);
  // The same from `dir`/<CODE>.json for the codes given in language order.
  static std::optional<LanguageTable> ReadFolder(
      const std::string& dir, const std::array<std::string, kLanguageCount>& codes,
      const Composition& composition, std::string* error);

  // What every translation of a text keeps: its colour tags in order, its line breaks, its
  // "{name}" placeholders and its number placeholders (a "?" standing alone between spaces).
  static std::string Shape(std::string_view text);

  const PerLanguage* Find(std::string_view key) const;
  // An item list ("heroInfoHero"...): one entry of eleven texts per item.
  const std::vector<PerLanguage>* FindList(std::string_view name) const;
  const std::map<std::string, PerLanguage, std::less<>>& texts() const { return texts_; }
  const std::map<std::string, std::vector<PerLanguage>, std::less<>>& lists() const {
    return lists_;
  }

 private:
  std::map<std::string, PerLanguage, std::less<>> texts_;
  std::map<std::string, std::vector<PerLanguage>, std::less<>> lists_;
};

}  // namespace tz
