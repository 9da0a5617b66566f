/*
 * Stores a country code in the saved data, first from the device language and then, when a
 * position is available, from a reverse-geocoding reply. Start does the language step at once and
 * launches the network step as a task, so an accepted geocoding answer overwrites whatever was
 * saved before. No position, a failed request or an unusable reply each leave the saved code as it
 * was. Building the link and reading the reply are static functions that work from their arguments
 * alone.
 */
#include "game/online/GetCountryPlayer.h"

#include <charconv>

#include "engine/core/Log.h"
#include "engine/net/Http.h"
#include "engine/platform/Device.h"
#include "engine/platform/Location.h"
#include "engine/platform/Xml.h"
#include "game/core/SaveLoadData.h"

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
  // A language without a row, say "Welsh", is looked up again as kUnknownLanguage and gives
  // "Null". That row must stay in the table, or this second find returns end() and the dereference
  // below is undefined.
  if (it == COUTRY_CODES.end()) it = COUTRY_CODES.find(kUnknownLanguage);
  return it->second;
}

TZ_REFLECT(GetCountryPlayer) {
  t.Field("nameVarCodeCountry", &GetCountryPlayer::nameVarCodeCountry);
}

void GetCountryPlayer::Start() {
  std::string saved = game::SaveLoadData::LoadData(nameVarCodeCountry, true);
  // A saved "Null" counts as nothing saved, so a start with an unrecognised language does not stop
  // a later start from storing a real code.
  if (saved.empty() || saved == "Null")
    game::SaveLoadData::SaveData(nameVarCodeCountry, ToCountryCode(SystemLanguage()), true);
  if (DeviceLocation()) world().StartTask(this, getGeographicalCoordinatesCoroutine());
}

std::string GetCountryPlayer::GeocodeLink(const std::string& endpoint, float latitude,
                                          float longitude) {
  auto number = [](float v) {
    char buf[32];
    // to_chars ignores the locale; a comma as decimal mark would run into the comma that separates
    // the two numbers. It writes no terminating zero, so the string is built from buf up to end.
    // 10.762622 becomes "10.76262".
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 7);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
  };
  return endpoint + "?latlng=" + number(latitude) + "," + number(longitude) + "&sensor=true";
}

std::optional<std::string> GetCountryPlayer::CountryFromReply(std::string_view xml) {
  auto doc = XmlDocument::Parse(xml);
  if (!doc) return std::nullopt;
  XmlNode status = doc->root().FindFirst("status");
  if (!status.valid() || status.firstChildValue() != "OK") return std::nullopt;
  XmlNode result = doc->root().FindFirst("result");
  if (!result.valid()) return std::nullopt;
  std::optional<std::string> code;
  bool found = false;
  // Each short_name passed overwrites code, and the scan stops at the first component with type
  // "country". For a reply with "HCMC" as locality and then "VN" as country, code ends as "VN".
  for (const XmlNode& component : result.children()) {
    if (component.name() != "address_component") continue;
    for (const XmlNode& n : component.children()) {
      if (n.name() == "short_name") code = n.firstChildValue();
      if (n.name() == "type" && n.firstChildValue() == "country") found = true;
    }
    // The test stands after the inner loop, so short_name may come before or after type within the
    // component.
    if (found) break;
  }
  if (!found || !code || code->size() != 2) return std::nullopt;
  std::string upper;
  // "vn" becomes "VN", while "V1" is refused as a whole. Working on char ranges keeps the result
  // independent of the locale.
  for (char c : *code) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c < 'A' || c > 'Z') return std::nullopt;
    upper.push_back(c);
  }
  return upper;
}

Task GetCountryPlayer::getGeographicalCoordinatesCoroutine() {
  // The desktop's position is a setting and ready at once; a phone's location service
  // would be waited for here (20 one-second waits at most).
  std::optional<LocationFix> fix = DeviceLocation();
  // The position is read again here rather than passed on from Start, so it needs its own check
  // before fix is dereferenced.
  if (!fix) co_return;
  std::string link = GeocodeLink(linkGeocode, fix->latitude, fix->longitude);
  // The address holds the player's position: it is not logged.
  Log().debug("GetCountryPlayer: asking the geocoder for the country");
  HttpRequestOptions options;
  options.maxResponseBytes = 256 * 1024;
  HttpRequest request = HttpClient::Of(world()).Get(link, options);
  co_await request;
  if (!request.ok()) co_return;
  if (auto code = CountryFromReply(request.text()))
    game::SaveLoadData::SaveData(nameVarCodeCountry, *code, true);
}

}  // namespace tz
