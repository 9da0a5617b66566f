/*
 * Converts the preference map to text and back. The writer escapes spaces and line ends, which
 * lets the parser cut the text at each '\n' and each entry at its first space without any quoting.
 * Parsing is all or nothing: the first bad line empties the result and returns an error. The
 * header must come first and the end line last.
 */
#include "engine/platform/PreferencesFormat.h"

#include <charconv>

namespace tz {
namespace {

constexpr std::string_view kHeader = "tramzoom-preferences 1";
constexpr std::string_view kEnd = "end";

// Takes an unsigned byte: as a signed char, UTF-8 bytes from 0x80 up would be negative and pass
// the test for control bytes.
bool NeedsEscape(unsigned char c) { return c < 0x21 || c == 0x7F || c == '\\'; }

void AppendEscaped(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (char ch : text) {
    auto c = static_cast<unsigned char>(ch);
    if (c == '\\') {
      out += "\\\\";
    } else if (NeedsEscape(c)) {
      out += "\\x";
      // High half first: a space, 0x20, gives digits 2 and 0 and is written as \x20.
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    } else {
      out += ch;
    }
  }
}

// Accepts lower case too, though the writer only produces upper case.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Undoes AppendEscaped. A raw space is accepted in a value (a hand edit is unambiguous there,
// since the value runs to the end of the line) but never in a key.
bool Unescape(std::string_view text, bool allowSpace, std::string& out, std::string& error) {
  out.clear();
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c == '\\') {
      if (i + 1 < text.size() && text[i + 1] == '\\') {
        out += '\\';
        i += 1;
        continue;
      }
      // Four characters are needed from i on. For \x41 the digits 4 and 1 give 4 * 16 + 1 = 65,
      // the letter A, and i moves to the last digit.
      if (i + 3 < text.size() && text[i + 1] == 'x') {
        int hi = HexDigit(text[i + 2]);
        int lo = HexDigit(text[i + 3]);
        if (hi >= 0 && lo >= 0) {
          out += static_cast<char>(hi * 16 + lo);
          i += 3;
          continue;
        }
      }
      error = "bad escape";
      return false;
    }
    if (c == ' ' && allowSpace) {
      out += ' ';
      continue;
    }
    // The writer escapes these bytes, so a raw one means the text did not come from it unchanged.
    // A tab is refused even where a space is allowed.
    if (c < 0x21 || c == 0x7F) {
      error = "raw control byte";
      return false;
    }
    out += static_cast<char>(c);
  }
  return true;
}

// The whole text must be the number: 12x stops before the end and fails, and 2147483648 fails as
// out of range.
bool ParseInt32(std::string_view text, int32_t& value) {
  if (text.empty() || text.front() == '+') return false;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end;
}

}  // namespace

PreferenceParseResult ParsePreferences(std::string_view text) {
  PreferenceParseResult result;
  size_t pos = 0;
  size_t lineNo = 0;
  bool sawHeader = false;
  bool sawEnd = false;
  std::string key;
  std::string value;
  std::string why;
  // Drops the entries read so far, so a caller never gets half a store. lineNo is 0 only for an
  // empty text, where a line number would mean nothing.
  auto fail = [&](std::string_view what) {
    result.ok = false;
    result.error = lineNo == 0 ? std::string(what)
                               : "line " + std::to_string(lineNo) + ": " + std::string(what);
    result.values.clear();
    return result;
  };
  while (pos < text.size()) {
    size_t nl = text.find('\n', pos);
    if (nl == std::string_view::npos) {
      ++lineNo;
      return fail("last line has no line end (file cut short)");
    }
    std::string_view line = text.substr(pos, nl - pos);
    pos = nl + 1;
    ++lineNo;
    // Accepts files saved with CRLF line ends. A carriage return belonging to a value is written
    // as \x0D, so this takes nothing from it.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (sawEnd) return fail("data after the end line");
    if (!sawHeader) {
      if (line != kHeader) return fail("not a Tramzoom preference file (bad header)");
      sawHeader = true;
      continue;
    }
    if (line == kEnd) {
      sawEnd = true;
      continue;
    }
    // The length test comes first because line[1] is read here. A blank line is refused as well.
    if (line.size() < 2 || (line[0] != 's' && line[0] != 'i') || line[1] != ' ') {
      return fail("unknown entry");
    }
    std::string_view rest = line.substr(2);
    // The first space ends the key, since spaces inside keys are escaped: "s my\x20key a b" gives
    // the key "my key" and the value "a b". With no space at all the value is empty.
    size_t sp = rest.find(' ');
    std::string_view rawKey = sp == std::string_view::npos ? rest : rest.substr(0, sp);
    std::string_view rawValue =
        sp == std::string_view::npos ? std::string_view() : rest.substr(sp + 1);
    if (!Unescape(rawKey, false, key, why)) return fail("key: " + why);
    if (line[0] == 's') {
      if (!Unescape(rawValue, true, value, why)) return fail("value: " + why);
      result.values.insert_or_assign(key, PreferenceValue(std::move(value)));
      // The text was moved into the map, so the variable is given a known state for the next line.
      value = std::string();
    } else {
      int32_t number = 0;
      if (!ParseInt32(rawValue, number)) return fail("not a 32-bit integer");
      result.values.insert_or_assign(key, PreferenceValue(number));
    }
  }
  if (!sawHeader) return fail("empty file");
  if (!sawEnd) return fail("no end line (file cut short)");
  result.ok = true;
  return result;
}

std::string SerializePreferences(const PreferenceMap& values) {
  std::string out;
  out.reserve(64 + values.size() * 32);
  out += kHeader;
  out += '\n';
  for (const auto& [key, value] : values) {
    if (const auto* text = std::get_if<std::string>(&value)) {
      out += "s ";
      AppendEscaped(out, key);
      out += ' ';
      AppendEscaped(out, *text);
    } else {
      // The variant has only two kinds, so what isn't a text is an integer and the std::get below
      // can't throw.
      out += "i ";
      AppendEscaped(out, key);
      out += ' ';
      out += std::to_string(std::get<int32_t>(value));
    }
    out += '\n';
  }
  out += kEnd;
  out += '\n';
  return out;
}

}  // namespace tz
