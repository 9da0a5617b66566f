// Windowed tests run twice in ./check: on desktop GL, and with TZ_TEST_GLES=1 on an OpenGL ES
// 3.0 context only (Mesa over EGL: MESA_GLES_VERSION_OVERRIDE=3.0, SDL_VIDEO_X11_FORCE_EGL=1,
// set by tests/CMakeLists.txt), the API a phone has. Their pictures are checked against the
// same references either way.
#pragma once
#include <cstdlib>
#include <string>

namespace tz::test {

inline bool WantGles() {
  const char* v = std::getenv("TZ_TEST_GLES");
  return v && std::string(v) == "1";
}

}  // namespace tz::test
