// The language table's reader: the shape every translation keeps, and damaged tables refused
// whole with the file, the key and the fault named, from documents and from files on disk.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "client/ClientApp.h"
#include "game/i18n/AllLanguages.h"
#include "game/i18n/LanguageTable.h"
#include "support/HeadlessRun.h"

namespace tz {
namespace {

namespace fs = std::filesystem;

// The shape is what a translation must share with English: its markers in reading order, joined by
// single spaces, with the words dropped. A line break appears as a backslash and an n, so the
// shape stays on one line and can be quoted in an error.
TEST(LanguageTable, ShapeKeepsTagsLineBreaksAndPlaceholders) {
  const std::pair<const char*, const char*> cases[] = {
      {"WIN ? TIMES", "?"},
      {"? 回勝つ", "?"},
      {"points, in {gameName}, what about you?", "{gameName}"},  // a question mark, no number
      {"Double tap to\nuse <color=lime>HOVERBOARD</color>", "\\n <color=lime> </color>"},
      {"a < b <colour=red>", ""},  // not tags
      {"<color=#ff0000>x</color>\n\n", "<color=#ff0000> </color> \\n \\n"},
  };
  for (auto [text, shape] : cases) EXPECT_EQ(LanguageTable::Shape(text), shape) << text;
}

// The shipped documents, to be damaged one fault at a time.
std::array<LanguageTable::Source, kLanguageCount> ShippedSources() {
  std::array<LanguageTable::Source, kLanguageCount> s;
  // The position decides the language, so the damages below address documents by index: 1 is RU, 2
  // FR, 3 DE and so on to 10 for VN.
  for (size_t i = 0; i < kLanguageCount; ++i) {
    s[i].code = AllLanguages::listLangShort[i];
    // The label opens each error line. Here it is the bare file name, which keeps the expected
    // lines short; ReadFolder puts the full path there.
    s[i].label = s[i].code + ".json";
    std::ifstream in(std::string(TZ_TEST_CONTENT_DIR) + "/i18n/" + s[i].code + ".json");
    s[i].doc = Json::parse(in);
  }
  return s;
}

TEST(LanguageTable, RefusesADamagedTableNamingEveryFault) {
  struct Case {
    const char* what;
    std::function<void(std::array<LanguageTable::Source, kLanguageCount>&)> damage;
    // These are all the lines, in order, not a selection: a further fault reported for the same
    // damage fails the case.
    std::vector<std::string> faults;  // the lines the error must hold
  };
  using S = std::array<LanguageTable::Source, kLanguageCount>;
  // Each damage touches one rule. A shape fault quotes both shapes: "Rette\nmich!" has one line
  // break where the English text has none, so it keeps [\n] of []. An unknown placeholder gives
  // two lines, because it also changes the shape.
  const Case cases[] = {
      {"a key missing",
       [](S& s) { s[1].doc["texts"].erase("menuTapToPlay"); },
       {"RU.json: menuTapToPlay: missing"}},
      {"an empty text",
       [](S& s) { s[7].doc["texts"]["playSaveMe"] = "  "; },
       {"JP.json: playSaveMe: is empty"}},
      {"not a text",
       [](S& s) { s[2].doc["texts"]["menuOn"] = 1; },
       {"FR.json: menuOn: is not a text"}},
      {"a colour tag dropped",
       [](S& s) { s[6].doc["texts"]["menuNoteKeys"] = "اضغط الزر أدناه لتحصل على مفاتيح مجانًا."; },
       {"SA.json: menuNoteKeys: keeps [] of the English [<color=orange> </color>]"}},
      {"a line break added",
       [](S& s) { s[3].doc["texts"]["playSaveMe"] = "Rette\nmich!"; },
       {"DE.json: playSaveMe: keeps [\\n] of the English []"}},
      {"the number placeholder lost",
       [](S& s) { s[9].doc["texts"]["playWinXTimes"] = "赢了"; },
       {"CN.json: playWinXTimes: keeps [] of the English [?]"}},
      {"an unknown placeholder",
       [](S& s) { s[1].doc["texts"]["menuPlay"] = "ИГРАТЬ {level}"; },
       {"RU.json: menuPlay: unknown placeholder '{level}'",
        "RU.json: menuPlay: keeps [{level}] of the English []"}},
      {"a key English lacks",
       [](S& s) { s[4].doc["texts"]["menuTapToPaly"] = "Toca"; },
       {"ES.json: menuTapToPaly: is not an English key"}},
      {"an item list too short",
       [](S& s) { s[10].doc["lists"]["heroInfoHero"].erase(6); },
       {"VN.json: heroInfoHero: must be a list of 7 texts"}},
      {"an item with a line less",
       [](S& s) { s[5].doc["lists"]["heroInfoHoverboard"][0] = "Tourister 2000"; },
       {"PT.json: heroInfoHoverboard[0]: keeps [] of the English [\\n \\n \\n]"}},
      {"the wrong language",
       [](S& s) { s[8].doc["language"] = "JP"; },
       {"KR.json: \"language\" is not \"KR\""}},
      {"not an object", [](S& s) { s[1].doc = Json::array(); }, {"RU.json: is not a JSON object"}},
      {"two faults at once",
       [](S& s) {
         // RU comes before FR in the sources, yet the FR line is expected first, so the errors do
         // not follow the order of the languages.
         s[1].doc["texts"].erase("menuOn");
         s[2].doc["texts"].erase("menuOff");
       },
       {"FR.json: menuOff: missing", "RU.json: menuOn: missing"}},
  };
  // The undamaged documents must build first; otherwise the refusals below could have some other
  // cause than the damage.
  ASSERT_TRUE(LanguageTable::Build(ShippedSources(), {"Tramzoom", 300}, nullptr));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Read afresh for each case, so one damage does not carry over into the next.
    S sources = ShippedSources();
    c.damage(sources);
    std::string error;
    EXPECT_FALSE(LanguageTable::Build(sources, {"Tramzoom", 300}, &error));
    std::vector<std::string> lines;
    std::istringstream in(error);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    // Comparing the whole list catches a missing line, an extra one and a changed order alike.
    EXPECT_EQ(lines, c.faults);
  }
}

// A folder of the client's layout with the shipped language files.
fs::path CopyOfTheLanguageFiles() {
  // The process id keeps test processes running side by side out of each other's folder. Anything
  // left there under the same id is removed first.
  fs::path dir = fs::temp_directory_path() / ("tz-i18n-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::copy(fs::path(TZ_TEST_CONTENT_DIR) / "i18n", dir / "i18n");
  return dir;
}

TEST(LanguageTable, TheClientRefusesToStartOnADamagedFileAndNamesIt) {
  fs::path dir = CopyOfTheLanguageFiles();
  // Replaces the copied file with JSON that breaks off in the middle. The stream is a temporary,
  // closed at the end of this statement, so the text is on disk before the reader opens it.
  std::ofstream(dir / "i18n" / "KR.json") << "{\"language\": \"KR\", \"texts\": {";
  std::string error;
  EXPECT_FALSE(LanguageTable::ReadFolder((dir / "i18n").string(), AllLanguages::listLangShort,
                                         {"Tramzoom", 300}, &error));
  EXPECT_EQ(error, (dir / "i18n" / "KR.json").string() + ": not valid JSON");

  client::Options o;
  std::string data = test::MakeTempDataDir();
  o.dataDir = data;
  o.headless = true;
  o.scene = "main";
  o.seconds = 1;
  // This folder holds the language files and no other content.
  o.content = dir.string();
  o.scriptText = "# nothing\n";
  std::ostringstream out;
  o.dumpStream = &out;
  ::testing::internal::CaptureStderr();
  int code = 0;
  {
    // The inner block destroys the client before the captured errors are read and the folders
    // removed.
    client::ClientApp app(o);
    code = app.Run();
  }
  std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, 1);
  // Only the end of the path is looked for, as the client may put its own words around the
  // reader's message.
  EXPECT_NE(said.find("KR.json: not valid JSON"), std::string::npos) << said;
  EXPECT_TRUE(out.str().empty()) << "nothing ran";
  fs::remove_all(dir);
  fs::remove_all(data);
}

}  // namespace
}  // namespace tz
