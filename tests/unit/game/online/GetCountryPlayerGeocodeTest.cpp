// The player's country from a reverse-geocoding reply: the reply walk, the request address,
// and the whole routine against a fake geocoder on loopback.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <filesystem>
#include <thread>

#include "engine/core/World.h"
#include "engine/net/Http.h"
#include "engine/platform/Location.h"
#include "engine/platform/Preferences.h"
#include "game/core/SaveLoadData.h"
#include "game/online/GetCountryPlayer.h"
#include "unit/engine/net/LoopbackServer.h"

namespace tz {
namespace {

// The status goes in exactly as given, so a case can hand over "OK " or "ok" and test the match
// itself. The components sit inside a single result, and an empty string leaves that result empty.
std::string Reply(const std::string& status, const std::string& components) {
  return "<?xml version=\"1.0\"?><GeocodeResponse><status>" + status + "</status><result>" +
         components + "</result></GeocodeResponse>";
}
// The long name is a fixed x, so an expected code can only have come from the short name. Each
// component carries two type elements, the given one and then "political", as the walk must cope
// with more than one.
std::string Component(const std::string& shortName, const std::string& type) {
  return "<address_component><long_name>x</long_name><short_name>" + shortName +
         "</short_name><type>" + type + "</type><type>political</type></address_component>";
}

TEST(GetCountryPlayerGeocode, TakesTheCountryComponentOfTheFirstResult) {
  struct Case {
    std::string xml;
    std::optional<std::string> code;
    const char* why;
  } cases[] = {
      {Reply("OK", Component("Hanoi", "locality") + Component("HN", "administrative_area_level_1") +
                       Component("VN", "country")),
       "VN", "the country, not the locality"},
      {Reply("OK", Component("fr", "country")), "FR", "upper-cased"},
      {Reply("OK ", Component("FR", "country")), std::nullopt, "status with a space"},
      {Reply("ok", Component("FR", "country")), std::nullopt, "status in lower case"},
      {Reply("ZERO_RESULTS", ""), std::nullopt, "no result"},
      {Reply("OK", Component("Paris", "locality")), std::nullopt, "no country component"},
      {Reply("OK", Component("FRA", "country")), std::nullopt, "three letters"},
      {Reply("OK", Component("F1", "country")), std::nullopt, "a digit"},
      {Reply("OK", Component("\xC3\x89U", "country")), std::nullopt, "not ASCII"},
      {Reply("OK", Component("';--", "country")), std::nullopt, "not letters"},
      {"<GeocodeResponse><status>OK</status>", std::nullopt, "not well-formed"},
      {"<GeocodeResponse><status>OK</status></GeocodeResponse>", std::nullopt, "no result"},
  };
  // An empty optional stands for a refused reply, so the comparison tells a refusal from a wrong
  // code.
  for (const auto& c : cases) EXPECT_EQ(GetCountryPlayer::CountryFromReply(c.xml), c.code) << c.why;
}

TEST(GetCountryPlayerGeocode, TheAddressHasADecimalPointWhateverTheLocale) {
  const char* before = std::setlocale(LC_ALL, nullptr);
  // Copied because a later setlocale call may overwrite the string that the returned pointer
  // refers to.
  std::string saved = before ? before : "C";
  std::setlocale(LC_ALL, "de_DE.UTF-8");  // a decimal comma, where installed
  EXPECT_EQ(GetCountryPlayer::GeocodeLink("http://g/xml", 21.02851f, -105.8542f),
            "http://g/xml?latlng=21.02851,-105.8542&sensor=true");
  // The locale belongs to the whole process, so leaving it changed would reach the tests that run
  // after this one.
  std::setlocale(LC_ALL, saved.c_str());
}

TEST(GetCountryPlayerGeocode, AFakeGeocoderOnLoopbackSetsTheSavedCountry) {
  namespace fs = std::filesystem;
  // The process id keeps test processes running side by side out of each other's directory; the
  // removal below clears what an earlier process with the same id left behind.
  fs::path dir = fs::temp_directory_path() / ("tz_geocode_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  test::LoopbackServer geocoder;
  std::string reply = Reply("OK", Component("FR", "country"));
  std::string asked;
  // The handler holds reply and asked by reference: assigning reply later changes the next answer,
  // and asked shows whether a request came and with which parameters.
  geocoder.server.Get("/maps/api/geocode/xml", [&](const httplib::Request& req, auto& res) {
    asked = req.get_param_value("latlng") + "&" + req.get_param_value("sensor");
    res.set_content(reply, "application/xml");
  });
  ASSERT_TRUE(geocoder.Start());
  // The link is static, so it is put back at the end for other tests.
  std::string before = GetCountryPlayer::linkGeocode;
  GetCountryPlayer::linkGeocode = geocoder.Url("/maps/api/geocode/xml");
  Preferences prefs;
  ASSERT_EQ(prefs.Open(dir), "");
  game::SaveLoadData::SetPreferences(&prefs);
  // Each run builds a new world, so the component starts afresh. The loop steps once before it
  // first looks at taskCount, then goes on until no task is left or five seconds of real time have
  // passed. The short sleep gives the loopback reply real time to arrive, which simulated steps
  // alone would not.
  auto run = [&] {
    World world;
    GameObject* g = world.CreateObject("Country");
    g->AddComponent<GetCountryPlayer>();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    do {
      world.Step(0.02f);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    } while (world.taskCount() > 0 && std::chrono::steady_clock::now() < deadline);
  };
  // Starting from VN makes an untouched value distinguishable from the FR that the geocoder
  // answers.
  game::SaveLoadData::SaveData("CodeCountry", "VN", true);
  SetDeviceLocation(std::nullopt);
  run();
  EXPECT_EQ(game::SaveLoadData::LoadData("CodeCountry", true), "VN") << "no location access";
  // Still empty, so no request was sent at all, rather than one whose reply was ignored.
  EXPECT_EQ(asked, "");
  SetDeviceLocation(LocationFix{48.85661f, 2.351499f});
  run();
  EXPECT_EQ(asked, "48.85661,2.351499&true");
  EXPECT_EQ(game::SaveLoadData::LoadData("CodeCountry", true), "FR");
  // A reply that is not OK, or not a country code, keeps the earlier code.
  for (const std::string& bad : {Reply("OVER_QUERY_LIMIT", Component("DE", "country")),
                                 Reply("OK", Component("D<", "country")), std::string("junk")}) {
    // The first of these carries a well-formed DE, so only its status can be the reason that FR
    // stays.
    reply = bad;
    run();
    EXPECT_EQ(game::SaveLoadData::LoadData("CodeCountry", true), "FR") << bad;
  }
  SetDeviceLocation(std::nullopt);
  // The pointer is cleared while prefs still exists, as prefs is a local that ends with this test.
  game::SaveLoadData::SetPreferences(nullptr);
  GetCountryPlayer::linkGeocode = before;
  fs::remove_all(dir);
}

}  // namespace
}  // namespace tz
