// Inverse trigonometric functions and the tangent, made only of operations IEEE 754 rounds
// exactly (+, -, *, /, sqrt and rounding to an integer, in double precision), so every
// platform computes the same bits: the C library's asinf, acosf, atan2f and tanf differ
// between glibc on x86-64 and on ARM64 (and Android's libc) in the last bit on about one input
// in a hundred, enough for a seeded run to drift apart. The simulation calls these.
//
// Each result is the double-precision value (about 1e-16 relative error) rounded once to
// float, so it is the correctly rounded float nearly always. The project builds with
// -ffp-contract=off, which keeps the compiler from fusing any of the steps.
#pragma once

namespace tz {

// atan2(y, x) in (-pi, pi], with the C library's signs for zeros and its values for
// infinities; NaN in, NaN out.
float PortableAtan2(float y, float x);
// asin(x) in [-pi/2, pi/2]; NaN outside [-1, 1].
float PortableAsin(float x);
// acos(x) in [0, pi]; NaN outside [-1, 1].
float PortableAcos(float x);
// tan(x); the argument is reduced by pi/2 exactly for |x| < 2^20, NaN for infinities.
float PortableTan(float x);

}  // namespace tz
