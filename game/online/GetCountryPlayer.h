// GetCountryPlayer: the player's two-letter country code, saved (scrambled) under
// "CodeCountry" and sent with every score post and country list request. When its object
// starts it saves the code of the device language if nothing usable is saved, then, when
// the user allows location access, asks a reverse-geocoding service (XML reply) for the
// country at the device's position and saves that instead. The language table also serves
// language detection at start-up.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Reflection.h"
#include "engine/core/Task.h"

namespace tz {

class GetCountryPlayer : public Component {
  TZ_COMPONENT(GetCountryPlayer)
 public:
  // The value the platform reports for a language it does not recognise.
  static constexpr std::string_view kUnknownLanguage = "Unknown";

  // Device language (as the platform names it: "Vietnamese", "Traditional Chinese"...) to a
  // two-letter code; the unrecognised language maps to "Null".
  static const std::map<std::string, std::string, std::less<>> COUTRY_CODES;

  // The table's entry for `language`, or the unrecognised language's entry ("Null") for a
  // language without one.
  static std::string ToCountryCode(std::string_view language);

  // The reverse-geocoding endpoint (a setting; the client's --geocoder).
  static inline std::string linkGeocode = "https://maps.googleapis.com/maps/api/geocode/xml";

  std::string nameVarCodeCountry = "CodeCountry";

  void Start() override;

  // endpoint + "?latlng=LAT,LON&sensor=true"; the numbers in the general format with up to
  // seven significant digits and a decimal point whatever the locale.
  static std::string GeocodeLink(const std::string& endpoint, float latitude, float longitude);
  // The country of a geocoding reply: the "short_name" of the first address component of
  // type "country" in the first result, when "status" is exactly "OK". Only two ASCII
  // letters are taken (upper-cased); anything else gives none.
  static std::optional<std::string> CountryFromReply(std::string_view xml);

  // The geocoding routine: the device's position, the request, the saved code on success.
  Task getGeographicalCoordinatesCoroutine();
};

}  // namespace tz
