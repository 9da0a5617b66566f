// The synthesizer's building blocks: oscillators with phase accumulators, band-limited saw
// and pulse waves, RBJ biquad filters, envelopes, a seeded noise source, a formant voice,
// and the finishing steps every clip goes through (DC removal, edge fades, level).
//
// Everything is mono float at kRate. A clip is rendered into a buffer of exactly its table
// length; music is rendered with every write wrapped modulo the buffer length, so what rings
// past the end of the loop sounds at its start and the loop point has no seam.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace tz::sound {

inline constexpr int kRate = 44100;
inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2.0 * kPi;

using Buffer = std::vector<float>;

// Frequency of a MIDI note number (A4 = 69 = 440 Hz).
inline double Midi(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// xorshift64*: the same numbers on every machine and every build.
class Rng {
 public:
  explicit Rng(uint64_t seed) : s_(seed ? seed : 0x9E3779B97F4A7C15ull) {}
  uint64_t NextBits() {
    s_ ^= s_ >> 12;
    s_ ^= s_ << 25;
    s_ ^= s_ >> 27;
    return s_ * 0x2545F4914F6CDD1Dull;
  }
  double Uniform() { return static_cast<double>(NextBits() >> 11) * (1.0 / 9007199254740992.0); }
  double Range(double a, double b) { return a + (b - a) * Uniform(); }
  float Noise() { return static_cast<float>(Uniform() * 2.0 - 1.0); }

 private:
  uint64_t s_;
};

// Phase accumulator in cycles [0, 1).
struct Phase {
  double p = 0.0;
  double dt = 0.0;  // last increment, for the band-limiting corrections
  double Step(double hz) {
    dt = hz / kRate;
    p += dt;
    p -= std::floor(p);
    return p;
  }
};

// PolyBLEP correction for a unit step at phase 0 (t in cycles, dt the increment).
inline double PolyBlep(double t, double dt) {
  if (dt <= 0.0) return 0.0;
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

inline double SineOf(const Phase& ph) { return std::sin(kTwoPi * ph.p); }
inline double TriOf(const Phase& ph) { return 1.0 - 4.0 * std::fabs(ph.p - 0.5); }
inline double SawOf(const Phase& ph) { return 2.0 * ph.p - 1.0 - PolyBlep(ph.p, ph.dt); }
inline double PulseOf(const Phase& ph, double width) {
  double v = ph.p < width ? 1.0 : -1.0;
  v += PolyBlep(ph.p, ph.dt);
  double t2 = ph.p - width;
  t2 -= std::floor(t2);
  v -= PolyBlep(t2, ph.dt);
  return v;
}

// RBJ cookbook biquad, direct form I; coefficients may be changed while running (sweeps).
class Biquad {
 public:
  enum class Kind { Lowpass, Highpass, Bandpass, Peak };
  void Set(Kind kind, double hz, double q, double gainDb = 0.0) {
    hz = std::clamp(hz, 10.0, kRate * 0.45);
    q = std::max(q, 0.05);
    double w = kTwoPi * hz / kRate, cw = std::cos(w), sw = std::sin(w);
    double alpha = sw / (2.0 * q);
    double b0, b1, b2, a0, a1, a2;
    switch (kind) {
      case Kind::Lowpass:
        b0 = (1 - cw) / 2, b1 = 1 - cw, b2 = (1 - cw) / 2;
        a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
        break;
      case Kind::Highpass:
        b0 = (1 + cw) / 2, b1 = -(1 + cw), b2 = (1 + cw) / 2;
        a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
        break;
      case Kind::Bandpass:  // constant 0 dB peak gain
        b0 = alpha, b1 = 0, b2 = -alpha;
        a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
        break;
      case Kind::Peak:
      default: {
        double A = std::pow(10.0, gainDb / 40.0);
        b0 = 1 + alpha * A, b1 = -2 * cw, b2 = 1 - alpha * A;
        a0 = 1 + alpha / A, a1 = -2 * cw, a2 = 1 - alpha / A;
        break;
      }
    }
    b0_ = b0 / a0, b1_ = b1 / a0, b2_ = b2 / a0, a1_ = a1 / a0, a2_ = a2 / a0;
  }
  double Run(double x) {
    double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_, x1_ = x, y2_ = y1_, y1_ = y;
    return y;
  }

 private:
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Amplitude envelopes, t in seconds from the note's start.
// Attack-decay: linear rise over `a`, then exponential fall with time constant `tau`.
inline double AttackDecay(double t, double a, double tau) {
  if (t < 0) return 0;
  if (t < a) return t / a;
  return std::exp(-(t - a) / tau);
}
// Attack, hold at 1 until `len`, then a linear release over `r`.
inline double AttackRelease(double t, double a, double len, double r) {
  if (t < 0) return 0;
  double v = t < a ? t / a : 1.0;
  if (t > len) v *= std::max(0.0, 1.0 - (t - len) / r);
  return v;
}
// Smooth raised-cosine bump over [0, len].
inline double Bump(double t, double len) {
  if (t <= 0 || t >= len) return 0;
  return 0.5 - 0.5 * std::cos(kTwoPi * t / len);
}
// Linear interpolation through (time, value) points, held flat outside them.
double Curve(double t, std::initializer_list<std::pair<double, double>> pts);

// Adds `fn(t)` for t in [start, start + dur) to the buffer; with `wrap` the index wraps
// modulo the buffer length (loops), otherwise writes past the end are dropped.
void AddAt(Buffer& b, double start, double dur, const std::function<double(double)>& fn,
           bool wrap = false);

// ---- the formant voice -------------------------------------------------------------------

// One vowel's formant frequencies (Hz) and their levels.
struct Vowel {
  double f1, f2, f3;
  double g1 = 1.0, g2 = 0.5, g3 = 0.25;
};
namespace vowels {
inline constexpr Vowel A{800, 1250, 2600};
inline constexpr Vowel E{520, 1900, 2600};
inline constexpr Vowel I{320, 2350, 3000};
inline constexpr Vowel O{520, 880, 2500};
inline constexpr Vowel U{340, 820, 2300};
inline constexpr Vowel Uh{640, 1200, 2400};
}  // namespace vowels

// A sung or shouted syllable sequence: a glottal pulse (band-limited saw) at the pitch
// curve, with aspiration, through three formant filters that move between vowel targets.
struct VoiceSpec {
  std::function<double(double)> pitch;     // Hz over time
  std::function<double(double)> loudness;  // 0..1 over time
  std::function<double(double)> breath;    // share of aspiration noise over time, 0..1
  std::function<Vowel(double)> vowel;      // formant targets over time
  double formantScale = 1.0;               // > 1: a smaller (younger, cartoonier) speaker
};
void AddVoice(Buffer& b, double start, double dur, const VoiceSpec& v, Rng& rng);
// Vowel between two targets, x in [0, 1].
Vowel Mix(const Vowel& a, const Vowel& b, double x);

// ---- finishing ---------------------------------------------------------------------------

struct Level {
  double peak;  // peak target, linear full scale
  double rms;   // loudness target, linear full scale (reached unless the peak stops it)
};
// One-shots: high-pass below 25 Hz (from rest), fades of `fadeIn`/`fadeOut` seconds at the
// edges, then one gain that reaches the loudness target without passing the peak target.
void FinishOneShot(Buffer& b, Level level, double fadeIn = 0.002, double fadeOut = 0.012);
// Loops: the mean is removed (exact for a loop), a gentle soft limit, then the same gain rule.
void FinishLoop(Buffer& b, Level level);
double PeakOf(const Buffer& b);
double RmsOf(const Buffer& b);

}  // namespace tz::sound
