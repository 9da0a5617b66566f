/*
 * Checks the table that turns a device's language name into a country code, from three sides. Its
 * entries are compared one by one through ToCountryCode, and names outside it must give the text
 * "Null". The names the platform derives from locales must all be keys of it. Its codes are then
 * matched against the display languages to pin which of them can select one.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/platform/Device.h"
#include "game/i18n/AllLanguages.h"
#include "game/online/GetCountryPlayer.h"

namespace tz {
namespace {

TEST(GetCountryPlayer, EveryDeviceLanguageHasItsCode) {
  struct Row {
    const char* language;
    const char* code;
  } rows[] = {
      {"Afrikaans", "ZA"},
      {"Arabic", "SA"},
      {"Basque", "US"},
      {"Belarusian", "BY"},
      {"Bulgarian", "BJ"},
      {"Catalan", "ES"},
      {"Chinese", "CN"},
      {"Czech", "HK"},
      {"Danish", "DK"},
      {"Dutch", "BE"},
      {"English", "US"},
      {"Estonian", "EE"},
      {"Faroese", "FU"},
      {"Finnish", "FI"},
      {"French", "FR"},
      {"German", "DE"},
      {"Greek", "JR"},
      {"Hebrew", "IL"},
      {"Hungarian", "HU"},
      {"Icelandic", "IS"},
      {"Indonesian", "ID"},
      {"Italian", "IT"},
      {"Japanese", "JP"},
      {"Korean", "KR"},
      {"Latvian", "LV"},
      {"Lithuanian", "LT"},
      {"Norwegian", "NO"},
      {"Polish", "PL"},
      {"Portuguese", "PT"},
      {"Romanian", "RO"},
      {"Russian", "RU"},
      {"Serbo-Croatian", "SP"},
      {"Slovak", "SK"},
      {"Slovenian", "SI"},
      {"Spanish", "ES"},
      {"Swedish", "SE"},
      {"Thai", "TH"},
      {"Turkish", "TR"},
      {"Ukrainian", "UA"},
      {"Vietnamese", "VN"},
      {"Simplified Chinese", "CN"},
      {"Traditional Chinese", "CN"},
      {"Unknown", "Null"},
  };
  for (const Row& r : rows)
    EXPECT_EQ(GetCountryPlayer::ToCountryCode(r.language), r.code) << r.language;
  // Catches an entry added to the table without a row here, which the loop above cannot notice.
  EXPECT_EQ(GetCountryPlayer::COUTRY_CODES.size(), std::size(rows));
}

TEST(GetCountryPlayer, LanguagesWithoutAnEntryGiveNull) {
  // The lookup is exact: a change of case or a leading space is enough to miss.
  for (const char* language : {"", "Klingon", "english", "ENGLISH", " English", "Esperanto"})
    EXPECT_EQ(GetCountryPlayer::ToCountryCode(language), "Null") << language;
}

// The platform names languages and the table must spell them alike, or a device in that
// language would be treated as unrecognised.
TEST(GetCountryPlayer, PlatformLanguageNamesAreAllInTheTable) {
  for (const char* locale :
       {"af_ZA", "ar_SA", "eu_ES", "be_BY", "bg_BG", "ca_ES", "cs_CZ", "da_DK", "nl_NL",
        "en_US", "et_EE", "fo_FO", "fi_FI", "fr_FR", "de_DE", "el_GR", "he_IL", "iw_IL",
        "hu_HU", "is_IS", "id_ID", "it_IT", "ja_JP", "ko_KR", "lv_LV", "lt_LT", "nb_NO",
        "pl_PL", "pt_BR", "ro_RO", "ru_RU", "sr_RS", "hr_HR", "sk_SK", "sl_SI", "es_ES",
        "sv_SE", "th_TH", "tr_TR", "uk_UA", "vi_VN", "zh",    "zh_CN", "zh_TW", "C"}) {
    std::string name = LanguageNameFromLocale(locale);
    // Looks for the key itself, because ToCountryCode gives "Null" both for the "Unknown" entry
    // and for a missing name, so its result could not tell them apart.
    EXPECT_TRUE(GetCountryPlayer::COUTRY_CODES.count(name)) << locale << " -> " << name;
  }
}

// Exactly the ten codes the table shares with the display languages can select a language
// at the first start; English devices ("US") fall back to the saved choice.
TEST(GetCountryPlayer, CodesThatAreDisplayLanguages) {
  // A set, since languages share codes: CN comes from three entries and ES from two, yet each
  // counts once.
  std::set<std::string> shared;
  for (const auto& [language, code] : GetCountryPlayer::COUTRY_CODES)
    if (AllLanguages::IndexOfLangShort(code) >= 0) shared.insert(code);
  EXPECT_EQ(shared,
            (std::set<std::string>{"RU", "FR", "DE", "ES", "PT", "SA", "JP", "KR", "CN", "VN"}));
}

}  // namespace
}  // namespace tz
