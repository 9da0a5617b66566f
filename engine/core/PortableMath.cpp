#include "engine/core/PortableMath.h"

#include <cmath>
#include <limits>

namespace tz {

namespace {

constexpr double kPi = 3.14159265358979311600e+00;
constexpr double kHalfPi = 1.57079632679489655800e+00;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// atan(t) for 0 <= t <= 1: one halving, atan(t) = 2 atan(t / (1 + sqrt(1 + t^2))), brings t
// to at most tan(pi/8) = 0.414; a second one to at most 0.199, where the alternating series
// x - x^3/3 + x^5/5 ... has dropped below 1e-17 after the x^27 term.
double AtanUnit(double t) {
  double u = t / (1.0 + std::sqrt(1.0 + t * t));
  u = u / (1.0 + std::sqrt(1.0 + u * u));
  double u2 = u * u;
  double sum = 0.0;
  for (int k = 13; k >= 0; --k) sum = 1.0 / (2 * k + 1) - u2 * sum;
  return 4.0 * (u * sum);
}

// atan2 of finite, non-negative a over b (not both 0) in [0, pi/2].
double AtanQuadrant(double a, double b) {
  if (a <= b) return AtanUnit(a / b);
  return kHalfPi - AtanUnit(b / a);
}

}  // namespace

float PortableAtan2(float y, float x) {
  if (std::isnan(x) || std::isnan(y)) return kNaN;
  bool negY = std::signbit(y), negX = std::signbit(x);
  double ay = std::fabs(static_cast<double>(y)), ax = std::fabs(static_cast<double>(x));
  double r;
  if (ay == 0.0) {
    r = negX ? kPi : 0.0;
  } else if (ax == 0.0) {
    r = kHalfPi;
  } else if (std::isinf(ay) || std::isinf(ax)) {
    if (std::isinf(ay) && std::isinf(ax))
      r = negX ? 3.0 * kPi / 4.0 : kPi / 4.0;
    else if (std::isinf(ay))
      r = kHalfPi;
    else
      r = negX ? kPi : 0.0;
  } else {
    double a = AtanQuadrant(ay, ax);
    r = negX ? kPi - a : a;
  }
  float out = static_cast<float>(r);
  return negY ? -out : out;
}

float PortableAsin(float x) {
  if (!(std::fabs(x) <= 1.0f)) return kNaN;
  double d = x;
  // (1 - d)(1 + d) is exact in double for a float d in [-1, 1]: two 25-bit factors.
  double c = std::sqrt((1.0 - d) * (1.0 + d));
  if (d == 0.0) return x;  // keeps the sign of a zero
  double a = AtanQuadrant(std::fabs(d), c);
  return static_cast<float>(d < 0.0 ? -a : a);
}

float PortableAcos(float x) {
  if (!(std::fabs(x) <= 1.0f)) return kNaN;
  double d = x;
  double s = std::sqrt((1.0 - d) * (1.0 + d));
  if (s == 0.0) return d > 0.0 ? 0.0f : static_cast<float>(kPi);
  double a = AtanQuadrant(s, std::fabs(d));
  return static_cast<float>(d < 0.0 ? kPi - a : a);
}

float PortableTan(float x) {
  if (std::isnan(x) || std::isinf(x)) return kNaN;
  if (x == 0.0f) return x;  // keeps the sign of a zero
  double d = x;
  // d - k pi/2 with pi/2 in three 33-bit parts and its tail: for |k| < 2^20 each product is
  // exact, so the reduced argument carries the float's full precision.
  constexpr double kTwoOverPi = 6.36619772367581382433e-01;
  constexpr double kPio2a = 1.57079632673412561417e+00;
  constexpr double kPio2b = 6.07710050630396597660e-11;
  constexpr double kPio2c = 2.02226624871116645580e-21;
  constexpr double kPio2d = 8.47842766036889956997e-32;
  double k = std::nearbyint(d * kTwoOverPi);
  double r = (((d - k * kPio2a) - k * kPio2b) - k * kPio2c) - k * kPio2d;
  // |r| <= pi/4 (a hair more after rounding k): sine and cosine by their Taylor series, whose
  // terms fall below 1e-18 by r^23 / 23! and r^22 / 22!.
  double r2 = r * r;
  double s = 0.0, c = 0.0;
  for (int n = 11; n >= 1; --n) {
    s = 1.0 - r2 * s / ((2.0 * n) * (2.0 * n + 1.0));
    c = 1.0 - r2 * c / ((2.0 * n - 1.0) * (2.0 * n));
  }
  s *= r;
  bool odd = std::fmod(std::fabs(k), 2.0) == 1.0;
  return static_cast<float>(odd ? -c / s : s / c);
}

}  // namespace tz
