/*
 * Turns functions of time into samples and brings finished buffers to their level. AddAt is the
 * single place where sounds are added, and AddVoice runs its source and formant filters through
 * it. The finishing functions come last, once everything is mixed, and both end in ApplyLevel.
 */
#include "Synth.h"

#include <algorithm>

namespace tz::sound {

// Points must be in ascending time. With {0, 165} and {0.12, 210}, t = 0.06 gives 187.5.
double Curve(double t, std::initializer_list<std::pair<double, double>> pts) {
  const auto* first = pts.begin();
  if (pts.size() == 0) return 0.0;
  if (t <= first->first) return first->second;
  for (const auto* p = first; p + 1 != pts.end(); ++p) {
    const auto& a = p[0];
    const auto& b = p[1];
    if (t <= b.first) {
      double span = b.first - a.first;
      double x = span > 0 ? (t - a.first) / span : 1.0;
      return a.second + (b.second - a.second) * x;
    }
  }
  return (pts.end() - 1)->second;
}

void AddAt(Buffer& b, double start, double dur, const std::function<double(double)>& fn,
           bool wrap) {
  if (b.empty() || dur <= 0) return;
  const long long n = static_cast<long long>(b.size());
  // The start is rounded to a whole sample, while fn gets time counted from its own first sample,
  // so an envelope runs on unbroken when the index wraps.
  const long long s0 = std::llround(start * kRate);
  const long long count = std::llround(dur * kRate);
  for (long long k = 0; k < count; ++k) {
    long long i = s0 + k;
    if (wrap) {
      i %= n;
      if (i < 0) i += n;
    } else if (i < 0 || i >= n) {
      // fn is not called for dropped samples, so oscillators, filters and random draws inside it
      // do not advance.
      continue;
    }
    b[static_cast<size_t>(i)] += static_cast<float>(fn(static_cast<double>(k) / kRate));
  }
}

Vowel Mix(const Vowel& a, const Vowel& b, double x) {
  // Callers rely on the clamp: a glide written as (t - 0.2) / 0.2 holds the first vowel until 0.2
  // s.
  x = std::clamp(x, 0.0, 1.0);
  auto l = [x](double p, double q) { return p + (q - p) * x; };
  return Vowel{l(a.f1, b.f1), l(a.f2, b.f2), l(a.f3, b.f3),
               l(a.g1, b.g1), l(a.g2, b.g2), l(a.g3, b.g3)};
}

void AddVoice(Buffer& b, double start, double dur, const VoiceSpec& v, Rng& rng) {
  Phase glottis, wobble;
  Biquad f1, f2, f3, tilt;
  tilt.Set(Biquad::Kind::Lowpass, 5000, 0.7);
  Vowel cur = v.vowel(0);
  int n = 0;
  AddAt(b, start, dur, [&](double t) {
    if (n++ % 32 == 0) {  // formants move slowly: refresh the filters every 32 samples
      cur = v.vowel(t);
      double s = v.formantScale;
      // Centre divided by a fixed number of Hz as Q keeps each formant's bandwidth constant (90,
      // 120 and 170 Hz) while it moves.
      f1.Set(Biquad::Kind::Bandpass, cur.f1 * s, cur.f1 * s / 90.0);
      f2.Set(Biquad::Kind::Bandpass, cur.f2 * s, cur.f2 * s / 120.0);
      f3.Set(Biquad::Kind::Bandpass, cur.f3 * s, cur.f3 * s / 170.0);
    }
    double hz = v.pitch(t) * (1.0 + 0.006 * std::sin(kTwoPi * wobble.Step(5.5)));
    glottis.Step(hz);
    double pulse = -SawOf(glottis);  // a falling ramp: the glottal flow's sharp closure
    // breath may be left unset; the voice then uses 5 % noise.
    double br = v.breath ? v.breath(t) : 0.05;
    double src = pulse * (1.0 - br) + rng.Noise() * br * 1.5;
    double y = f1.Run(src) * cur.g1 + f2.Run(src) * cur.g2 + f3.Run(src) * cur.g3;
    return tilt.Run(y) * v.loudness(t) * 2.5;
  });
}

double PeakOf(const Buffer& b) {
  double p = 0;
  for (float x : b) p = std::max(p, static_cast<double>(std::fabs(x)));
  return p;
}

double RmsOf(const Buffer& b) {
  if (b.empty()) return 0;
  double s = 0;
  for (float x : b) s += static_cast<double>(x) * x;
  return std::sqrt(s / static_cast<double>(b.size()));
}

namespace {

void ApplyLevel(Buffer& b, Level level) {
  double peak = PeakOf(b), rms = RmsOf(b);
  // Silence has no level to scale from and would divide by zero.
  if (peak <= 0 || rms <= 0) return;
  // The smaller gain wins. For targets 0.89 and 0.2, a clip with peak 0.5 and RMS 0.05 allows 1.78
  // and 4, so it gets 1.78 and stays below the loudness target.
  double gain = std::min(level.peak / peak, level.rms / rms);
  for (float& x : b) x = static_cast<float>(x * gain);
}

}  // namespace

void FinishOneShot(Buffer& b, Level level, double fadeIn, double fadeOut) {
  Biquad hp;
  hp.Set(Biquad::Kind::Highpass, 25.0, 0.707);
  for (float& x : b) x = static_cast<float>(hp.Run(x));
  const size_t n = b.size();
  const size_t in = std::min(n, static_cast<size_t>(fadeIn * kRate));
  const size_t out = std::min(n, static_cast<size_t>(fadeOut * kRate));
  // The first and last samples become exactly 0. A fade of zero samples skips its loop, so nothing
  // is divided by zero.
  for (size_t i = 0; i < in; ++i) b[i] *= static_cast<float>(static_cast<double>(i) / in);
  for (size_t i = 0; i < out; ++i) b[n - 1 - i] *= static_cast<float>(static_cast<double>(i) / out);
  ApplyLevel(b, level);
}

void FinishLoop(Buffer& b, Level level) {
  if (b.empty()) return;
  double mean = 0;
  for (float x : b) mean += x;
  mean /= static_cast<double>(b.size());
  // Subtracting a constant leaves the step from last to first sample unchanged, whereas a filter
  // started from rest would treat the two ends differently.
  for (float& x : b) x = static_cast<float>(x - mean);
  // A soft knee above 70 % of the peak keeps drum hits from setting the level alone.
  double peak = PeakOf(b);
  if (peak > 0) {
    const double knee = 0.7;
    for (float& x : b) {
      double v = x / peak, a = std::fabs(v);
      // The curve leaves the knee with slope 1, so there is no corner; a full peak of 1 comes out
      // at about 0.93.
      if (a > knee) a = knee + (1 - knee) * std::tanh((a - knee) / (1 - knee));
      x = static_cast<float>(std::copysign(a, v) * peak);
    }
  }
  // Soft-limiting is symmetric, so the mean stays near zero; remove what is left.
  mean = 0;
  for (float x : b) mean += x;
  mean /= static_cast<double>(b.size());
  for (float& x : b) x = static_cast<float>(x - mean);
  ApplyLevel(b, level);
}

}  // namespace tz::sound
