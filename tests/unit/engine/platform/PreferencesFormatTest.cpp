/*
 * Checks the text form of a preference map from both sides: SerializePreferences must write it
 * exactly and ParsePreferences must read it back. The text is a header line, one line per entry
 * marked `s` for a string or `i` for a 32-bit integer, and a closing `end` line. Awkward content
 * goes through both functions and must come back equal, while fixed texts pin the written bytes,
 * the hand edits that are accepted and the damage that is refused. A refused text gives an error
 * and no values.
 */
#include <gtest/gtest.h>

#include <climits>

#include "engine/platform/PreferencesFormat.h"

namespace tz {
namespace {

// The counter is an int because an 8-bit one would wrap before 256 and the loop would not end.
// Byte 0 comes first, so the result has to be handled by its length, not as a C string.
std::string AllBytes() {
  std::string s;
  for (int c = 0; c < 256; ++c) s += static_cast<char>(c);
  return s;
}

// Texts that a naive key=value line format would corrupt.
const std::vector<std::string>& AwkwardTexts() {
  // The NUL text passes its length, 3 + 1 + 6 = 10, because a string built from the bare literal
  // would stop at the NUL.
  static const std::vector<std::string> texts = {
      "",
      " ",
      "two words",
      " leading and trailing ",
      "line\nbreak",
      "crlf\r\n",
      "a=b=c",
      "back\\slash",
      "\\x41 looks like an escape",
      "\\",
      std::string("nul\0inside", 10),
      AllBytes(),
      "Tiếng Việt",
      "العربية",
      "中文 日本語 한국어",
      "\xff\xfe not UTF-8 \xc3",
      "s key value\nend\n",
      "tramzoom-preferences 1",
      std::string(100000, 'x'),
  };
  return texts;
}

TEST(PreferencesFormat, AwkwardKeysAndValuesRoundTrip) {
  PreferenceMap values;
  int n = 0;
  for (const auto& text : AwkwardTexts()) {
    // The number keeps these keys apart: the first text is stored under "value0", the next under
    // "value1".
    values["value" + std::to_string(n++)] = text;
    values[text] = "key";  // the same texts as keys (the empty key too)
  }
  values["intMin"] = INT32_MIN;
  values["intMax"] = INT32_MAX;
  values["zero"] = 0;
  values["minusOne"] = -1;

  std::string text = SerializePreferences(values);
  // Escaping keeps one entry per line, whatever the values hold.
  size_t lines = std::count(text.begin(), text.end(), '\n');
  // The 2 are the header line and the `end` line. A line break written raw in a key or value would
  // raise the count.
  EXPECT_EQ(lines, values.size() + 2);

  PreferenceParseResult parsed = ParsePreferences(text);
  ASSERT_TRUE(parsed.ok) << parsed.error;
  EXPECT_EQ(parsed.values, values);
  // Writing the parsed map again must give the same bytes, so loading and saving alone does not
  // alter a file.
  EXPECT_EQ(SerializePreferences(parsed.values), text);
}

TEST(PreferencesFormat, WrittenFormIsStable) {
  // Files written by earlier builds must keep reading: this is the form on disk.
  PreferenceMap values = {{"SaveCoin", std::string("120")},
                          {"SaveCoinmh", std::string("Dl/")},
                          {"SaveTotalUseGame", int32_t{3}},
                          {"NetworkNamePlay", std::string("Tên người\n\\ 1")}};
  // Entries come out in key order, not in the order of a line's kind. In the last value a space
  // becomes \x20, a line feed \x0A and a backslash is doubled, while the UTF-8 bytes stay as they
  // are.
  EXPECT_EQ(SerializePreferences(values),
            "tramzoom-preferences 1\n"
            "s NetworkNamePlay T\xC3\xAAn\\x20ng\xC6\xB0\xE1\xBB\x9Di\\x0A\\\\\\x201\n"
            "s SaveCoin 120\n"
            "s SaveCoinmh Dl/\n"
            "i SaveTotalUseGame 3\n"
            "end\n");
}

TEST(PreferencesFormat, ToleratesHandEdits) {
  struct Case {
    const char* name;
    std::string text;
    PreferenceMap expected;
  };
  // The reader accepts more than the writer produces. In the repeated key, the later line replaces
  // the kind as well as the value: string "1" gives way to integer 2.
  const Case cases[] = {
      {"windows line ends",
       "tramzoom-preferences 1\r\ns a b\r\ni n 5\r\nend\r\n",
       {{"a", std::string("b")}, {"n", int32_t{5}}}},
      {"raw space in a value",
       "tramzoom-preferences 1\ns name Play two\nend\n",
       {{"name", std::string("Play two")}}},
      {"value separator dropped",
       "tramzoom-preferences 1\ns empty\nend\n",
       {{"empty", std::string()}}},
      {"lower-case hex",
       "tramzoom-preferences 1\ns k a\\x0ab\nend\n",
       {{"k", std::string("a\nb")}}},
      {"key written twice keeps the later",
       "tramzoom-preferences 1\ns k 1\ni k 2\nend\n",
       {{"k", int32_t{2}}}},
      {"no entries", "tramzoom-preferences 1\nend\n", {}},
  };
  for (const auto& c : cases) {
    PreferenceParseResult parsed = ParsePreferences(c.text);
    EXPECT_TRUE(parsed.ok) << c.name << ": " << parsed.error;
    EXPECT_EQ(parsed.values, c.expected) << c.name;
  }
}

TEST(PreferencesFormat, RejectsDamagedText) {
  // The cuts below depend on this exact text: the last 4 characters are "end\n", and 27 characters
  // are the 23 of the header line plus "s a ", so that cut falls before the value.
  const std::string valid = "tramzoom-preferences 1\ns a b\ni n 5\nend\n";
  struct Case {
    const char* name;
    // A std::string, because the case of 4096 zero bytes would look empty as a C string.
    std::string text;
  };
  const Case cases[] = {
      {"empty file", ""},
      {"zeros", std::string(4096, '\0')},
      {"other header", "tramzoom-preferences 2\nend\n"},
      {"no header", "s a b\nend\n"},
      {"cut before the end line", valid.substr(0, valid.size() - 4)},
      {"cut inside a line", valid.substr(0, 27)},
      {"end without line end", valid.substr(0, valid.size() - 1)},
      {"data after the end", valid + "s c d\n"},
      {"unknown entry kind", "tramzoom-preferences 1\nx a b\nend\n"},
      {"blank line", "tramzoom-preferences 1\n\nend\n"},
      {"short escape", "tramzoom-preferences 1\ns a \\x4\nend\n"},
      {"unknown escape", "tramzoom-preferences 1\ns a \\q\nend\n"},
      {"lone backslash", "tramzoom-preferences 1\ns a b\\\nend\n"},
      {"raw tab in a value", "tramzoom-preferences 1\ns a b\tc\nend\n"},
      {"raw control byte in a key", "tramzoom-preferences 1\ns a\x01 b\nend\n"},
      {"integer too large", "tramzoom-preferences 1\ni n 2147483648\nend\n"},
      {"integer too small", "tramzoom-preferences 1\ni n -2147483649\nend\n"},
      {"integer with plus", "tramzoom-preferences 1\ni n +1\nend\n"},
      {"integer with fraction", "tramzoom-preferences 1\ni n 1.5\nend\n"},
      {"integer missing", "tramzoom-preferences 1\ni n\nend\n"},
      {"integer with trailing space", "tramzoom-preferences 1\ni n 1 \nend\n"},
  };
  for (const auto& c : cases) {
    PreferenceParseResult parsed = ParsePreferences(c.text);
    EXPECT_FALSE(parsed.ok) << c.name;
    EXPECT_FALSE(parsed.error.empty()) << c.name;
    // Holds even where good entries precede the damage, as with data after the end, so a caller
    // never gets part of a store.
    EXPECT_TRUE(parsed.values.empty()) << c.name;
  }
}

}  // namespace
}  // namespace tz
