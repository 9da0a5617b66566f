/*
 * Turns a script's text into checked commands, one line at a time. A line is split into words, its
 * time and verb are checked, then its arguments by the rules of that verb, and the command is
 * appended. Parsing stops at the first bad line, with the commands before it already in the
 * output. Times are not compared between lines, so commands come out in the order they are
 * written.
 */
#include "Script.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <set>
#include <sstream>

namespace tz::client {

namespace {

// Splits on blanks; "..." stays one word with its quotes (so a quoted text reads as JSON).
bool SplitWords(const std::string& s, std::vector<std::string>& out, std::string* why) {
  size_t i = 0;
  while (i < s.size()) {
    if (std::isspace(static_cast<unsigned char>(s[i]))) {
      ++i;
      continue;
    }
    // A '#' opens a comment only where a word would begin; in a#b it stays part of the word.
    if (s[i] == '#') break;
    std::string w;
    if (s[i] == '"') {
      w += s[i++];
      bool closed = false;
      while (i < s.size()) {
        char c = s[i++];
        w += c;
        // A backslash takes the next character along, so an escaped quote does not end the text:
        // "a\"b" is one word of six characters, its quotes and the backslash included.
        if (c == '\\' && i < s.size()) {
          w += s[i++];
          continue;
        }
        if (c == '"') {
          closed = true;
          break;
        }
      }
      if (!closed) {
        *why = "unterminated quoted text";
        return false;
      }
    } else {
      while (i < s.size() && !std::isspace(static_cast<unsigned char>(s[i]))) w += s[i++];
    }
    // A closing quote ends its word even with no blank after it, so "a"b gives two words.
    out.push_back(w);
  }
  return true;
}

// The longest a script may wait for a line: a year of play.
constexpr double kMaxTime = 365.0 * 24.0 * 3600.0;

}  // namespace

bool ParseFiniteNumber(const std::string& word, double lo, double hi, double& out) {
  if (word.empty() || std::isspace(static_cast<unsigned char>(word[0]))) return false;
  // strtod also reads "nan", "inf" and hexadecimal forms: only a plain decimal number is a
  // script number.
  for (char ch : word)
    if (!std::isdigit(static_cast<unsigned char>(ch)) && ch != '.' && ch != '-' && ch != '+' &&
        ch != 'e' && ch != 'E')
      return false;
  char* end = nullptr;
  double v = std::strtod(word.c_str(), &end);
  // The end pointer must reach the end of the word: 1.5.2 stops at its second point and a lone '-'
  // converts nothing. 1e999 overflows to infinity and is refused as not finite.
  if (end == word.c_str() || *end != '\0' || !std::isfinite(v) || v < lo || v > hi) return false;
  out = v;
  return true;
}

bool ParseScript(const std::string& text, std::vector<ScriptCommand>& out, std::string* error) {
  // A new verb needs an entry here and, if it takes arguments, a branch below; without one it
  // falls to the last branch, which refuses arguments.
  static const std::set<std::string> verbs = {"swipe", "drag", "doubletap", "tap",
                                              "press", "key",  "set",       "call",
                                              "dump",  "quit", "app",       "screenshot"};
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  auto fail = [&](const std::string& why) {
    if (error) *error = "line " + std::to_string(lineNo) + ": " + why;
    return false;
  };
  while (std::getline(in, raw)) {
    ++lineNo;
    std::vector<std::string> words;
    // SplitWords writes its reason without a null check, while `error` may be null, so the reason
    // goes through this local and fail().
    std::string why;
    if (!SplitWords(raw, words, &why)) return fail(why);
    // Blank and comment-only lines give no command but have been counted, so the numbers in
    // messages match the lines of the text.
    if (words.empty()) continue;
    ScriptCommand c;
    c.line = lineNo;
    if (!ParseFiniteNumber(words[0], 0.0, kMaxTime, c.at))
      return fail("a line starts with its time in seconds (0 to " +
                  std::to_string(static_cast<long>(kMaxTime)) + "), not '" + words[0] + "'");
    if (words.size() < 2) return fail("a command is missing after the time");
    c.verb = words[1];
    if (!verbs.count(c.verb)) return fail("unknown command '" + c.verb + "'");
    // The size check above is what makes begin() + 2 valid; a command with no arguments gives an
    // empty list.
    c.args.assign(words.begin() + 2, words.end());
    size_t n = c.args.size();
    if (c.verb == "swipe") {
      if (n != 1 ||
          (c.args[0] != "left" && c.args[0] != "right" && c.args[0] != "up" && c.args[0] != "down"))
        return fail("swipe takes left, right, up or down");
    } else if (c.verb == "tap") {
      if (n != 2) return fail("tap takes X Y");
      // The range of a float, so the narrowing casts below cannot overflow: 1e39 fits a double but
      // is refused here.
      constexpr double kFar = std::numeric_limits<float>::max();
      double xy[2];
      for (size_t i = 0; i < 2; ++i)
        if (!ParseFiniteNumber(c.args[i], -kFar, kFar, xy[i]))
          return fail("tap takes finite numbers, not '" + c.args[i] + "'");
      c.x = static_cast<float>(xy[0]);
      c.y = static_cast<float>(xy[1]);
    } else if (c.verb == "drag") {
      if (n != 4 && n != 5) return fail("drag takes X1 Y1 X2 Y2 [SECONDS]");
      constexpr double kFar = std::numeric_limits<float>::max();
      double v[4];
      for (size_t i = 0; i < 4; ++i)
        if (!ParseFiniteNumber(c.args[i], -kFar, kFar, v[i]))
          return fail("drag takes finite numbers, not '" + c.args[i] + "'");
      if (n == 5 && !ParseFiniteNumber(c.args[4], 0.0, 60.0, c.seconds))
        return fail("a drag lasts 0 to 60 seconds, not '" + c.args[4] + "'");
      c.x = static_cast<float>(v[0]);
      c.y = static_cast<float>(v[1]);
      c.x2 = static_cast<float>(v[2]);
      c.y2 = static_cast<float>(v[3]);
    } else if (c.verb == "press") {
      // A name with blanks must be quoted to count as one argument, and the quotes then stay in
      // it.
      if (n != 1) return fail("press takes an object name");
    } else if (c.verb == "key") {
      if (n != 1 || c.args[0] != "back") return fail("key takes back");
    } else if (c.verb == "app") {
      if (n != 1 ||
          (c.args[0] != "background" && c.args[0] != "foreground" && c.args[0] != "contextlost"))
        return fail("app takes background, foreground or contextlost");
    } else if (c.verb == "set") {
      if (n != 2) return fail("set takes FIELD VALUE");
    } else if (c.verb == "call") {
      if (n < 1) return fail("call takes an operation name");
    } else if (c.verb == "dump") {
      if (n > 1) return fail("dump takes at most one label");
    } else if (c.verb == "screenshot") {
      if (n != 1) return fail("screenshot takes a file name");
    } else if (n != 0) {
      // Doubletap and quit are the verbs that reach this branch.
      return fail(c.verb + " takes no arguments");
    }
    out.push_back(std::move(c));
  }
  return true;
}

}  // namespace tz::client
