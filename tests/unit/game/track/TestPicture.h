// PNG bytes of a test picture, for tests whose files also see the UI's Image widget (which
// shares its name with the decoded picture type).
#pragma once
#include <cstdint>
#include <vector>

namespace tz::test {

// A width x height picture whose pixel (x, y) from the top is (x, y, 7, 255), as PNG.
std::vector<uint8_t> GradientPng(int width, int height);

}  // namespace tz::test
