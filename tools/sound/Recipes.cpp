/*
 * Builds the list of clips and provides the tone, FM, noise and bell instruments that recipes
 * play. Each instrument keeps its oscillator and filter state in locals and hands AddAt a function
 * of time since the note's start, which adds the samples to the buffer. AddBell is a preset of
 * AddFm.
 */
#include "Recipes.h"

namespace tz::sound {

const std::vector<Recipe>& AllRecipes() {
  // Filled on the first call and kept, so later calls return the same vector.
  static const std::vector<Recipe> all = [] {
    std::vector<Recipe> r;
    AddEffectRecipes(r);
    AddVoiceRecipes(r);
    AddMusicRecipes(r);
    return r;
  }();
  return all;
}

void AddTone(Buffer& b, double start, double dur, const ToneSpec& s, bool wrap) {
  Phase ph;
  Biquad lp;
  if (s.lowpass > 0) lp.Set(Biquad::Kind::Lowpass, s.lowpass, s.lowpassQ);
  AddAt(
      b, start, dur,
      [&](double t) {
        // The phase must step before the wave is read, because the saw and pulse corrections use
        // the new dt.
        ph.Step(s.hz(t));
        double v = 0;
        switch (s.wave) {
          case Wave::Sine:
            v = SineOf(ph);
            break;
          case Wave::Tri:
            v = TriOf(ph);
            break;
          case Wave::Saw:
            v = SawOf(ph);
            break;
          case Wave::Pulse:
            v = PulseOf(ph, s.width);
            break;
        }
        if (s.lowpass > 0) v = lp.Run(v);
        return v * s.amp(t);
      },
      wrap);
}

void AddFm(Buffer& b, double start, double dur, std::function<double(double)> hz, double ratio,
           std::function<double(double)> index, std::function<double(double)> amp, bool wrap) {
  Phase car, mod;
  AddAt(
      b, start, dur,
      [&](double t) {
        double f = hz(t);
        mod.Step(f * ratio);
        car.Step(f);
        return std::sin(kTwoPi * car.p + index(t) * std::sin(kTwoPi * mod.p)) * amp(t);
      },
      wrap);
}

void AddNoise(Buffer& b, Rng& rng, double start, double dur, Biquad::Kind kind,
              std::function<double(double)> hz, double q, std::function<double(double)> amp,
              bool wrap) {
  Biquad f;
  int n = 0;
  AddAt(
      b, start, dur,
      [&](double t) {
        // The first sample sets the filter, then every 16th one follows the moving hz(t).
        if (n++ % 16 == 0) f.Set(kind, hz(t), q);
        return f.Run(rng.Noise()) * amp(t);
      },
      wrap);
}

void AddBell(Buffer& b, double start, double note, double tau, double gain, double ratio,
             bool wrap) {
  double hz = Midi(note);
  AddFm(
      b, start, tau * 6, [hz](double) { return hz; }, ratio,
      [tau](double t) { return 2.2 * std::exp(-t / (tau * 0.5)); },
      [tau, gain](double t) { return gain * AttackDecay(t, 0.002, tau); }, wrap);
}

}  // namespace tz::sound
