// What the preference writer child stores for one generation, shared with the tests that
// check the store after killing it.
#pragma once
#include <string>

namespace tz::test {

inline constexpr int kWriterKeys = 20;

// Text stored under "text<i>" in generation `gen`: awkward on purpose (newlines, escapes,
// spaces, UTF-8, a NUL byte) and of a length that changes with the generation, so a file
// mixed from two generations cannot pass for one.
inline std::string WriterText(int gen, int i) {
  std::string s = "gen=" + std::to_string(gen) + "\n key " + std::to_string(i) + " \\x41 Tiếng";
  s += '\0';
  s += std::string(static_cast<size_t>((gen * 7 + i) % 50), static_cast<char>('a' + i % 26));
  return s;
}

}  // namespace tz::test
