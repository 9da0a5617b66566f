#include "game/online/GetCountryPlayer.h"

namespace tz {

// Some codes are not the language's own country (Czech gives "HK", Greek "JR", Basque "US");
// they are what stored data and the score service already hold, so they stay as they are.
const std::map<std::string, std::string, std::less<>> GetCountryPlayer::COUTRY_CODES = {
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
    {std::string(kUnknownLanguage), "Null"},
};

std::string GetCountryPlayer::ToCountryCode(std::string_view language) {
  auto it = COUTRY_CODES.find(language);
  if (it == COUTRY_CODES.end()) it = COUTRY_CODES.find(kUnknownLanguage);
  return it->second;
}

}  // namespace tz
