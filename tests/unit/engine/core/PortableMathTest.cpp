#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/PortableMath.h"

namespace tz {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kPiF = 3.14159265358979f;

// Distance in units in the last place between two finite floats of the same sign.
int64_t UlpDistance(float a, float b) {
  int32_t ia, ib;
  std::memcpy(&ia, &a, 4);
  std::memcpy(&ib, &b, 4);
  if (ia < 0) ia = std::numeric_limits<int32_t>::min() - ia;
  if (ib < 0) ib = std::numeric_limits<int32_t>::min() - ib;
  return std::llabs(static_cast<int64_t>(ia) - ib);
}

bool SameBits(float a, float b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return std::memcmp(&a, &b, 4) == 0;
}

TEST(PortableMath, SpecialValuesAsTheCLibraryGivesThem) {
  struct Case {
    const char* what;
    float got, want;
  };
  const Case cases[] = {
      {"atan2(+0, +0)", PortableAtan2(0.0f, 0.0f), 0.0f},
      {"atan2(-0, +0)", PortableAtan2(-0.0f, 0.0f), -0.0f},
      {"atan2(+0, -0)", PortableAtan2(0.0f, -0.0f), kPiF},
      {"atan2(-0, -1)", PortableAtan2(-0.0f, -1.0f), -kPiF},
      {"atan2(1, 0)", PortableAtan2(1.0f, 0.0f), kPiF / 2},
      {"atan2(-1, -0)", PortableAtan2(-1.0f, -0.0f), -kPiF / 2},
      {"atan2(inf, inf)", PortableAtan2(kInf, kInf), kPiF / 4},
      {"atan2(-inf, -inf)", PortableAtan2(-kInf, -kInf), -3 * kPiF / 4},
      {"atan2(1, -inf)", PortableAtan2(1.0f, -kInf), kPiF},
      {"atan2(-1, inf)", PortableAtan2(-1.0f, kInf), -0.0f},
      {"atan2(inf, 5)", PortableAtan2(kInf, 5.0f), kPiF / 2},
      {"atan2(1, 1)", PortableAtan2(1.0f, 1.0f), kPiF / 4},
      {"atan2(nan, 1)", PortableAtan2(NAN, 1.0f), NAN},
      {"asin(-0)", PortableAsin(-0.0f), -0.0f},
      {"asin(1)", PortableAsin(1.0f), kPiF / 2},
      {"asin(-1)", PortableAsin(-1.0f), -kPiF / 2},
      {"asin(1.0001)", PortableAsin(1.0001f), NAN},
      {"asin(nan)", PortableAsin(NAN), NAN},
      {"acos(1)", PortableAcos(1.0f), 0.0f},
      {"acos(-1)", PortableAcos(-1.0f), kPiF},
      {"acos(0)", PortableAcos(0.0f), kPiF / 2},
      {"acos(-2)", PortableAcos(-2.0f), NAN},
      {"tan(0)", PortableTan(0.0f), 0.0f},
      {"tan(-0)", PortableTan(-0.0f), -0.0f},
      {"tan(inf)", PortableTan(kInf), NAN},
      {"tan(nan)", PortableTan(NAN), NAN},
  };
  for (const Case& c : cases)
    EXPECT_TRUE(SameBits(c.got, c.want)) << c.what << " = " << c.got << ", not " << c.want;
}

// Over a spread of inputs (every exponent, many mantissas), each result is within one unit in
// the last place of the exactly rounded value (libm's double function rounded to float) and
// equal to it nearly always.
TEST(PortableMath, ResultsAreTheRoundedValuesOverTheRanges) {
  uint32_t state = 12345;
  auto next = [&] {
    state = state * 1664525u + 1013904223u;
    return state;
  };
  // Random bit patterns of floats with |x| in [lo, hi].
  auto sample = [&](float lo, float hi) {
    for (;;) {
      uint32_t bits = next();
      float x;
      std::memcpy(&x, &bits, 4);
      if (std::isfinite(x) && std::fabs(x) >= lo && std::fabs(x) <= hi) return x;
    }
  };
  struct Function {
    std::string name;
    std::function<float(float, float)> ours;
    std::function<double(double, double)> exact;
    float lo, hi;
  };
  const Function functions[] = {
      {"atan2", [](float y, float x) { return PortableAtan2(y, x); },
       [](double y, double x) { return std::atan2(y, x); }, 1e-30f, 1e30f},
      {"asin", [](float x, float) { return PortableAsin(x); },
       [](double x, double) { return std::asin(x); }, 1e-30f, 1.0f},
      {"acos", [](float x, float) { return PortableAcos(x); },
       [](double x, double) { return std::acos(x); }, 1e-30f, 1.0f},
      {"tan", [](float x, float) { return PortableTan(x); },
       [](double x, double) { return std::tan(x); }, 1e-30f, 1e5f},
  };
  for (const Function& f : functions) {
    int n = 200000, off = 0;
    for (int i = 0; i < n; ++i) {
      float a = sample(f.lo, f.hi), b = sample(f.lo, f.hi);
      // Angles a game meets most: small, ordinary arguments half of the time.
      if (i % 2 == 0) {
        a = static_cast<float>(next() % 20001) / 10000.0f - 1.0f;
        b = static_cast<float>(next() % 20001) / 10000.0f - 1.0f;
        if (f.name == "tan") a *= 4.0f;
      }
      float got = f.ours(a, b);
      float want = static_cast<float>(f.exact(a, b));
      int64_t d = UlpDistance(got, want);
      ASSERT_LE(d, 1) << f.name << "(" << a << ", " << b << ") = " << got << ", want " << want;
      off += d != 0;
    }
    EXPECT_LE(off, n / 10000) << f.name << ": " << off << " of " << n << " not the rounded value";
  }
}

TEST(PortableMath, SlerpFollowsTheShorterArc) {
  Quat a = QuatFromEuler({0, 10, 0}), b = QuatFromEuler({0, 100, 0});
  for (float t : {0.0f, 0.25f, 0.5f, 1.0f}) {
    Quat q = Slerp(a, b, t);
    EXPECT_NEAR(EulerFromQuat(q).y, 10.0f + 90.0f * t, 1e-3f) << t;
    EXPECT_NEAR(glm::length(q), 1.0f, 1e-6f);
  }
  // -b is the same rotation as b: the way from a to it is still the 90-degree one.
  EXPECT_NEAR(EulerFromQuat(Slerp(a, -b, 0.5f)).y, 55.0f, 1e-3f);
  // Nearly equal rotations mix their components instead of dividing by sin(~0).
  Quat c = QuatFromEuler({0, 10.00001f, 0});
  Quat m = Slerp(a, c, 0.5f);
  EXPECT_TRUE(std::isfinite(m.w) && std::isfinite(m.y));
  EXPECT_NEAR(EulerFromQuat(m).y, 10.0f, 1e-3f);
}

}  // namespace
}  // namespace tz
