/*
 * Defines the per-language constants as parallel arrays, where one index means the same language
 * in each, and the search from a code back to its index. Reordering one array alone would pair
 * names with the wrong codes.
 */
#include "game/i18n/Languages.h"

namespace tz {

const std::array<bool, kLanguageCount> AllLanguages::listSupport = {
    true, true, true, true, true, true, true, true, true, true, true};

const AllLanguages::PerLanguage AllLanguages::listLanguage = {
    "English", "Русский", "Français", "Deutsche", "Español",   "Português",
    "عربى",    "日本語",  "한국어",   "中文",     "Tiếng Việt"};

const AllLanguages::PerLanguage AllLanguages::listLangShort = {"EN", "RU", "FR", "DE", "ES", "PT",
                                                               "SA", "JP", "KR", "CN", "VN"};

const AllLanguages::PerLanguage AllLanguages::topNoName = {
    "No name",  "Без имени", "Sans nom",  "Kein Name", "Sin nombre", "Sem nome",
    "بدون اسم", "名前なし",  "이름 없음", "无名",      "Không tên"};

// The match is exact and case-sensitive: "RU" gives 1, "ru" gives -1.
int AllLanguages::IndexOfLangShort(const std::string& code) {
  for (size_t i = 0; i < listLangShort.size(); ++i)
    if (listLangShort[i] == code) return static_cast<int>(i);
  return -1;
}

}  // namespace tz
