// The sound effects: interface sounds, the hero's moves and crashes, pickups, power-ups,
// the chaser's whistle and the trains' horn. Each recipe draws only on the building blocks
// of Synth.h and its own seeded noise, so every build makes the same bytes.
#include <cmath>

#include "Recipes.h"

namespace tz::sound {

namespace {

using K = Biquad::Kind;
// Every recipe below adds its layers into one buffer and calls FinishOneShot last, because the
// level applies to the finished mix. A layer added after that call would escape it.
constexpr Level kFx{0.89, 0.22};     // effects: as loud as the peak allows, up to -13 dB RMS
// 0.16 is about -16 dB RMS, nearly 3 dB under kFx.
constexpr Level kSoftFx{0.8, 0.16};  // clicks and small interface sounds

// The value is captured by copy, since the returned function is still called after Const has
// returned. Glide does the same.
auto Const(double v) {
  return [v](double) { return v; };
}
// Exponential glide from a to b with time constant tau.
auto Glide(double a, double b, double tau) {
  // After one tau about 37% of the distance is left: Glide(1500, 950, 0.02) starts at 1500 and is
  // near 1152 after 20 ms. It nears b without quite reaching it.
  return [=](double t) { return b + (a - b) * std::exp(-t / tau); };
}

// ---- interface ---------------------------------------------------------------------------

void Button(Buffer& b, Rng&) {
  AddTone(b, 0, 0.09,
          {Glide(1500, 950, 0.02), [](double t) { return AttackDecay(t, 0.001, 0.018); }});
  // Both ends are twice those of the tone above and tau is the same, so this layer stays exactly
  // one octave higher for the whole glide.
  AddTone(b, 0, 0.05,
          {Glide(3000, 1900, 0.02), [](double t) { return 0.25 * AttackDecay(t, 0.001, 0.008); }});
  FinishOneShot(b, kSoftFx, 0.001, 0.01);
}

void TapPlay(Buffer& b, Rng&) {
  AddBell(b, 0.0, 79, 0.10, 0.8, 2.0);   // G5
  AddBell(b, 0.09, 84, 0.16, 1.0, 2.0);  // C6
  // Note 96 is one octave above the second bell and starts with it, adding a faint gleam to the
  // upper note only.
  AddTone(b, 0.09, 0.3,
          {Const(Midi(96)), [](double t) { return 0.12 * AttackDecay(t, 0.003, 0.08); }});
  FinishOneShot(b, kFx);
}

void ShowMessage(Buffer& b, Rng& rng) {
  AddNoise(
      b, rng, 0, 0.22, K::Bandpass, [](double t) { return 600 + 9000 * t; }, 1.5,
      [](double t) { return 0.7 * Bump(t, 0.22); });
  // The blip enters at 0.11 s, halfway through the 0.22 s of noise, so the whoosh leads into it.
  AddTone(b, 0.11, 0.18,
          {Glide(480, 900, 0.04), [](double t) { return 0.6 * AttackDecay(t, 0.004, 0.05); }});
  FinishOneShot(b, kSoftFx);
}

void OpenBox(Buffer& b, Rng& rng) {
  // A rising whoosh as the lid lifts, a pop, then a sparkle up the C major chord.
  AddNoise(
      b, rng, 0, 0.28, K::Bandpass, [](double t) { return 400 + 10000 * t * t * 4; }, 1.2,
      [](double t) {
        // The peak at 0.22 s is also the start time of the pop and its click below; move all three
        // together. The filter centre is then about 2340 Hz, on its way from 400 to 3536 Hz.
        return 0.6 * Curve(t, {{0, 0}, {0.22, 1}, {0.28, 0}});
      });
  AddTone(b, 0.22, 0.12,
          {Glide(700, 140, 0.02), [](double t) { return AttackDecay(t, 0.001, 0.035); }});
  AddNoise(b, rng, 0.22, 0.03, K::Highpass, Const(1500), 0.7,
           [](double t) { return 0.5 * AttackDecay(t, 0.0005, 0.006); });
  const double notes[] = {84, 88, 91, 96, 100, 103};
  // The bells start 55 ms apart and get softer as they rise: the last one starts at 0.535 s with
  // gain 0.30 against 0.45 for the first.
  for (int i = 0; i < 6; ++i) AddBell(b, 0.26 + 0.055 * i, notes[i], 0.22, 0.45 - 0.03 * i);
  FinishOneShot(b, kFx);
}

// A short brass chord note: two detuned saws through a filter that opens with the attack.
void Brass(Buffer& b, double start, double dur, double note, double gain) {
  // The offsets are in semitones, so the two saws lie 12 cents apart and beat slowly against each
  // other. Each pass has its own phases and filter, because sharing them would mix the state of
  // the two voices.
  for (double det : {-0.06, 0.06}) {
    Phase ph, vib;
    Biquad lp;
    int n = 0;
    double hz = Midi(note + det);
    // dur is the time until the release begins; the 0.12 s added here is the release itself, so a
    // note sounds longer than dur. The oscillator and filter state is captured by reference, as it
    // must carry over from sample to sample.
    AddAt(b, start, dur + 0.12, [&, hz, dur, gain](double t) {
      // The cutoff moves from 700 to 3900 Hz in the first 60 ms. Coefficients are renewed on every
      // 16th sample to save work, and the count starts at 0 so that the filter is set before its
      // first Run.
      if (n++ % 16 == 0) lp.Set(K::Lowpass, 700 + 3200 * std::min(1.0, t / 0.06), 0.9);
      // Vibrato of 0.4% joins after 0.15 s. Its phase is stepped only from then on, so it begins
      // near zero and the pitch does not jump.
      double v = 1.0 + (t > 0.15 ? 0.004 * std::sin(kTwoPi * vib.Step(5.8)) : 0.0);
      ph.Step(hz * v);
      return lp.Run(SawOf(ph)) * gain * AttackRelease(t, 0.02, dur, 0.12);
    });
  }
}

void BonusText(Buffer& b, Rng&) {
  Brass(b, 0.00, 0.08, 67, 0.35);  // G4 C5 E5, then the C major chord
  Brass(b, 0.10, 0.08, 72, 0.35);
  Brass(b, 0.20, 0.08, 76, 0.35);
  // Four voices sound at once, so each has less gain than the single notes before. With the
  // release the chord ends at 0.32 + 0.78 + 0.12 = 1.22 s, inside the 1.3 s given in the table.
  for (double n : {72.0, 76.0, 79.0, 84.0}) Brass(b, 0.32, 0.78, n, 0.25);
  for (int i = 0; i < 4; ++i) AddBell(b, 0.32 + 0.09 * i, 96 + (i % 2) * 4, 0.15, 0.12);
  FinishOneShot(b, kFx);
}

// ---- the hero's moves --------------------------------------------------------------------

void SwipeMove(Buffer& b, Rng& rng) {
  AddNoise(
      b, rng, 0, 0.2, K::Bandpass,
      [](double t) {
        // The noise is brightest at 80 ms and loudest at 70 ms, so brightness and level swell and
        // fall almost together, like something passing by.
        return Curve(t, {{0, 700}, {0.08, 3600}, {0.2, 1800}});
      },
      1.3,
      [](double t) {
        return Curve(t, {{0, 0}, {0.07, 1}, {0.2, 0}});
      });
  FinishOneShot(b, kSoftFx);
}

void SwipeUp(Buffer& b, Rng& rng) {
  // The power of 3 gives equal musical steps in equal times: 300 Hz at the start, about 520 at 80
  // ms, 900 at 160 ms. The min holds the pitch there for the rest of the tone.
  AddTone(b, 0, 0.26,
          {[](double t) { return 300 * std::pow(3.0, std::min(1.0, t / 0.16)); },
           [](double t) { return 0.6 * AttackDecay(t, 0.004, 0.08); }, Wave::Pulse, 0.3, 2800});
  AddNoise(
      b, rng, 0, 0.2, K::Bandpass, [](double t) { return 900 + 9000 * t; }, 1.0,
      [](double t) { return 0.25 * Bump(t, 0.2); });
  FinishOneShot(b, kFx);
}

void SwipeDown(Buffer& b, Rng& rng) {
  // The centre falls from 2600 to 520 Hz over the 0.26 s. The line would cross zero at 0.325 s, so
  // a longer noise needs a gentler slope.
  AddNoise(
      b, rng, 0, 0.26, K::Bandpass, [](double t) { return 2600 - 8000 * t; }, 1.2,
      [](double t) {
        return Curve(t, {{0, 0}, {0.05, 0.8}, {0.26, 0}});
      });
  // The thud starts while the whoosh is still fading and ends at 0.31 s, just inside the recipe's
  // 0.32 s.
  AddTone(b, 0.16, 0.15,
          {Glide(140, 55, 0.04), [](double t) { return 0.8 * AttackDecay(t, 0.002, 0.04); }});
  FinishOneShot(b, kFx);
}

// ---- contacts and crashes ----------------------------------------------------------------

void Collider(Buffer& b, Rng& rng) {
  AddTone(b, 0, 0.3, {Glide(260, 95, 0.05), [](double t) { return AttackDecay(t, 0.002, 0.08); }});
  AddNoise(b, rng, 0, 0.08, K::Lowpass, Const(700), 0.8,
           [](double t) { return 0.7 * AttackDecay(t, 0.001, 0.02); });
  // The cartoon wobble of a bump on the head.
  AddTone(b, 0.03, 0.34,
          {[](double t) { return 420 * (1 + 0.06 * std::sin(kTwoPi * 13 * t)); },
           [](double t) { return 0.22 * AttackDecay(t, 0.01, 0.1); }, Wave::Tri});
  FinishOneShot(b, kFx);
}

void ColliderDie(Buffer& b, Rng& rng) {
  AddTone(b, 0, 0.9, {Glide(95, 34, 0.12), [](double t) { return AttackDecay(t, 0.002, 0.3); }});
  AddNoise(b, rng, 0, 0.5, K::Lowpass, Glide(3200, 400, 0.08), 0.9,
           [](double t) { return 0.9 * AttackDecay(t, 0.001, 0.09); });
  AddFm(b, 0.005, 0.7, Const(310), 1.41, Glide(4.0, 0.3, 0.1),
        [](double t) { return 0.28 * AttackDecay(t, 0.001, 0.22); });
  for (int i = 0; i < 5; ++i) {  // debris settling
    // Time, pitch and gain are drawn in this order from the generator that also feeds the noise.
    // Adding, removing or reordering a draw changes the sounds that follow it. The latest piece
    // ends at 0.65 s.
    double at = rng.Range(0.12, 0.6), hz = rng.Range(900, 2500), g = rng.Range(0.12, 0.3);
    AddNoise(b, rng, at, 0.05, K::Bandpass, Const(hz), 2.0,
             [g](double t) { return g * AttackDecay(t, 0.001, 0.012); });
  }
  FinishOneShot(b, kFx);
}

void BrokenGlass(Buffer& b, Rng& rng) {
  AddNoise(b, rng, 0, 0.2, K::Bandpass, Const(2800), 0.6,
           [](double t) { return 1.5 * AttackDecay(t, 0.0005, 0.03); });
  for (int i = 0; i < 16; ++i) {  // shards: glassy pings with an inharmonic partial
    // The power of 1.6 crowds the shards toward the start: a draw of 0.5 gives about 0.26 s rather
    // than the middle of the range. The latest start is 0.76 s.
    double at = 0.01 + 0.75 * std::pow(rng.Uniform(), 1.6);
    double hz = rng.Range(2000, 4600), tau = rng.Range(0.04, 0.14);
    // Later shards are quieter. As at stays below 1, the factor 1 - at cannot turn negative; at
    // 0.76 s it is 0.24.
    double g = 0.35 * (1.0 - at) * rng.Range(0.5, 1.0);
    // The upper partial is divided by 2.76 in both gain and decay time, so it is weaker and dies
    // first, leaving the plain ping.
    for (double part : {1.0, 2.76}) {
      AddTone(b, at, tau * 6, {Const(hz * part), [tau, g, part](double t) {
                                 return g / part * AttackDecay(t, 0.0005, tau / part);
                               }});
    }
  }
  for (int i = 0; i < 6; ++i) {
    double at = rng.Range(0.02, 0.4);
    AddNoise(b, rng, at, 0.03, K::Bandpass, Const(4000), 1.0,
             [](double t) { return 0.4 * AttackDecay(t, 0.0005, 0.005); });
  }
  FinishOneShot(b, kFx);
}

// ---- power-ups ---------------------------------------------------------------------------

void UpSkis(Buffer& b, Rng&) {
  // The board's motor spinning up: a saw rising an octave and a half, the filter opening,
  // a fast tremolo, and a bright FM shimmer on top.
  Phase ph;
  // Phase, filter and sample count live outside the lambda because they must persist between
  // samples; the filter is renewed every 16 samples, as in Brass.
  Biquad lp;
  int n = 0;
  AddAt(b, 0, 0.7, [&](double t) {
    // One ramp drives both pitch and filter, so they arrive together at 0.5 s, at about 333 Hz and
    // 4000 Hz. The envelope peaks at that moment, then falls to silence at 0.7 s. The tremolo
    // swings the level between 0.5 and 1.
    double x = std::min(1.0, t / 0.5);
    if (n++ % 16 == 0) lp.Set(K::Lowpass, 400 + 3600 * x, 1.6);
    ph.Step(110 * std::pow(2.0, 1.6 * x));
    double trem = 0.75 + 0.25 * std::sin(kTwoPi * 18 * t);
    return lp.Run(SawOf(ph)) * trem * Curve(t, {{0, 0}, {0.05, 0.8}, {0.5, 1}, {0.7, 0}});
  });
  AddFm(
      b, 0.25, 0.45, [](double t) { return 880 + 600 * t; }, 2.0, Const(1.2),
      [](double t) {
        return 0.18 * Curve(t, {{0, 0}, {0.1, 1}, {0.45, 0}});
      });
  FinishOneShot(b, kFx);
}

void Rocket(Buffer& b, Rng& rng) {
  // The roar and the rumble share this envelope, so they swell and fade as one engine.
  auto env = [](double t) { return Curve(t, {{0, 0}, {0.08, 1}, {0.9, 0.75}, {1.3, 0}}); };
  AddNoise(
      b, rng, 0, 1.3, K::Lowpass,
      [](double t) {
        return Curve(t, {{0, 300}, {0.3, 2600}, {1.3, 1500}});
      },
      1.1, env);
  // A lowpass at 120 Hz leaves little of the noise's energy, hence the gain of 2.5.
  AddNoise(b, rng, 0, 1.3, K::Lowpass, Const(120), 0.9,
           [env](double t) { return 2.5 * env(t); });  // rumble
  AddTone(b, 0.05, 1.2,
          {[](double t) { return 500 + 900 * std::min(1.0, t / 0.6); },
           [](double t) {
             return 0.08 * Curve(t, {{0, 0}, {0.2, 1}, {1.2, 0}});
           }});
  FinishOneShot(b, kFx);
}

void Cable(Buffer& b, Rng& rng) {
  // A zip-line: a rising, wavering saw and a whoosh.
  AddTone(b, 0, 1.1,
          {[](double t) {
             // The pitch climbs in a straight line from 180 to 880 Hz in 0.7 s and then holds. The
             // wobble is a factor, so it stays at 1.5% of the pitch at every height.
             return (180 + 700 * std::min(1.0, t / 0.7)) * (1 + 0.015 * std::sin(kTwoPi * 9 * t));
           },
           [](double t) {
             return 0.45 * Curve(t, {{0, 0}, {0.06, 1}, {0.8, 0.7}, {1.1, 0}});
           },
           Wave::Saw, 0.5, 2200, 2.0});
  AddNoise(
      b, rng, 0, 1.1, K::Bandpass, [](double t) { return 700 + 2500 * t; }, 1.0,
      [](double t) { return 0.5 * Bump(t, 1.1); });
  FinishOneShot(b, kFx);
}

void Trampoline(Buffer& b, Rng&) {
  AddTone(b, 0, 0.7,
          {[](double t) {
             // The pitch drops from 430 Hz toward 170 while a 14 Hz wobble fades more slowly, so
             // the spring still quivers once the drop is nearly over. The FM layer below repeats
             // the drop without the wobble; change the two together.
             return (170 + 260 * std::exp(-t / 0.09)) *
                    (1 + 0.08 * std::exp(-t / 0.25) * std::sin(kTwoPi * 14 * t));
           },
           [](double t) { return AttackDecay(t, 0.003, 0.22); }, Wave::Tri});
  AddFm(
      b, 0, 0.5, [](double t) { return 170 + 260 * std::exp(-t / 0.09); }, 1.0,
      Glide(2.5, 0.2, 0.08), [](double t) { return 0.3 * AttackDecay(t, 0.002, 0.1); });
  FinishOneShot(b, kFx);
}

void EatItem(Buffer& b, Rng& rng) {
  const double notes[] = {72, 79, 84, 88, 91};
  for (int i = 0; i < 5; ++i) AddBell(b, 0.045 * i, notes[i], 0.12, 0.5, 2.0);
  // The level flickers 25 times a second between 0.2 and 1 of the bump, which turns steady noise
  // into glitter.
  AddNoise(
      b, rng, 0.05, 0.45, K::Bandpass, [](double t) { return 3000 + 6000 * t; }, 3.0,
      [](double t) { return 0.25 * Bump(t, 0.45) * (0.6 + 0.4 * std::sin(kTwoPi * 25 * t)); });
  FinishOneShot(b, kFx);
}

void EatCoin(Buffer& b, Rng&) {
  // The two-step chime: B5, then E6 ringing out. Its pitch is set again at play time.
  auto blend = [](double hz, double start, double dur, double tau, double g, Buffer& out) {
    // Each note is laid down twice with the same pitch and envelope, once as a pulse and once with
    // AddTone's default wave.
    AddTone(out, start, dur,
            {Const(hz), [tau, g](double t) { return g * AttackDecay(t, 0.001, tau); }, Wave::Pulse,
             0.5, 5500});
    AddTone(out, start, dur,
            {Const(hz), [tau, g](double t) { return g * AttackDecay(t, 0.001, tau); }});
  };
  blend(Midi(83), 0, 0.07, 0.05, 0.5, b);
  // The second note starts 5 ms before the first one ends, so there is no gap between them, and it
  // stops at 0.3 s, the full length of the recipe.
  blend(Midi(88), 0.065, 0.235, 0.09, 0.6, b);
  FinishOneShot(b, kFx, 0.001, 0.015);
}

void EatBonusBox(Buffer& b, Rng&) {
  const double notes[] = {84, 79, 84, 88, 91};
  for (int i = 0; i < 5; ++i) AddBell(b, 0.07 * i, notes[i], 0.12, 0.5, 2.0);
  // The chord waits until all five bells have started, the last at 0.28 s, and with its release
  // ends at 0.85 s of 0.9.
  for (double n : {72.0, 76.0, 79.0, 84.0}) Brass(b, 0.38, 0.35, n, 0.18);
  FinishOneShot(b, kFx);
}

void ParReborn(Buffer& b, Rng& rng) {
  const double notes[] = {72, 76, 79, 83, 86, 91, 95};
  for (int i = 0; i < 7; ++i) AddBell(b, 0.07 * i, notes[i], 0.3, 0.35);
  AddNoise(
      b, rng, 0, 1.1, K::Bandpass, [](double t) { return 3000 + 5000 * t; }, 4.0,
      [](double t) { return 0.35 * Bump(t, 1.1) * (0.5 + 0.5 * std::sin(kTwoPi * 17 * t)); });
  // The exponent is the time in seconds, so over its one second the tone rises exactly one octave,
  // from middle C to the C above.
  AddTone(b, 0.05, 1.0,
          {[](double t) { return Midi(60) * std::pow(2.0, t); },
           [](double t) { return 0.15 * Bump(t, 1.0); }, Wave::Tri});
  FinishOneShot(b, kFx);
}

void ParColSkis(Buffer& b, Rng& rng) {
  AddTone(b, 0, 0.6,
          {[](double t) { return 90 + 810 * std::exp(-t / 0.12); },
           [](double t) { return 0.6 * AttackDecay(t, 0.002, 0.2); }, Wave::Saw, 0.5, 3000});
  // A factor of 0.25 is two octaves: 440 Hz falls to 110 by 0.5 s and stays there.
  AddTone(b, 0.1, 0.6,
          {[](double t) { return 440 * std::pow(0.25, std::min(1.0, t / 0.5)); },
           [](double t) {
             return 0.4 * Curve(t, {{0, 0}, {0.02, 1}, {0.6, 0}});
           },
           Wave::Tri});
  for (int i = 0; i < 7; ++i) {
    double at = rng.Range(0, 0.35);
    // The pitch is drawn before AddNoise runs, as arguments are evaluated first. Keep to one draw
    // per call: C++ leaves the order of arguments open, so two draws here could come out
    // differently between compilers.
    AddNoise(b, rng, at, 0.04, K::Bandpass, Const(rng.Range(1800, 3500)), 2.0,
             [](double t) { return 0.5 * AttackDecay(t, 0.0005, 0.008); });
  }
  FinishOneShot(b, kFx);
}

// ---- the chaser --------------------------------------------------------------------------

// A pea whistle: a high tone trilled by the pea (fast pitch and level wobble) and breath.
void Whistle(Buffer& b, Rng& rng, double start, double dur, double hz, double gain) {
  Phase ph;
  Biquad hp;
  hp.Set(K::Highpass, 2000, 0.7);
  AddAt(b, start, dur, [&, hz, dur, gain](double t) {
    // One sine moves pitch and level together: at 2900 Hz the tone swings between about 2800 and
    // 3000 Hz, and its level between 0.4 and 1, highest when the pitch is highest.
    double trill = std::sin(kTwoPi * 34 * t);
    ph.Step(hz * (1 + 0.035 * trill));
    // The release starts 0.04 s before the end, so here dur is the whole length of the blast,
    // unlike in Brass.
    double env = AttackRelease(t, 0.012, dur - 0.04, 0.04);
    return (std::sin(kTwoPi * ph.p) * (0.7 + 0.3 * trill) + hp.Run(rng.Noise()) * 0.12) * env *
           gain;
  });
}

void PoStart(Buffer& b, Rng& rng) {
  Whistle(b, rng, 0.0, 0.22, 2900, 1.0);
  // The first blast ends at 0.22 s, which leaves a tenth of a second of silence before this
  // longer, slightly higher one.
  Whistle(b, rng, 0.32, 0.55, 2950, 1.0);
  FinishOneShot(b, kFx);
}

void PoFar(Buffer& b, Rng& rng) {
  // Falling behind: one softer blast, lower and dulled by distance.
  Buffer w(b.size(), 0.0f);
  Whistle(w, rng, 0.0, 0.5, 2500, 1.0);
  Biquad lp;
  lp.Set(K::Lowpass, 2600, 0.7);
  for (size_t i = 0; i < w.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    // The filter remembers earlier samples, so they must pass through it in order, once each. The
    // fade takes the level down to 0.3 at 0.5 s, where the blast ends.
    b[i] += static_cast<float>(lp.Run(w[i]) * Curve(t, {{0, 1}, {0.5, 0.3}}));
  }
  FinishOneShot(b, Level{0.7, 0.14});
}

// ---- the track ---------------------------------------------------------------------------

void TrainHorn(Buffer& b, Rng&) {
  // A three-chime horn (C# major), bending down as the train passes.
  for (double note : {61.0, 65.0, 68.0}) {
    Phase ph;
    Biquad lp, body;
    lp.Set(K::Lowpass, 1800, 0.8);
    body.Set(K::Peak, 700, 1.5, 6.0);
    double hz = Midi(note);
    AddAt(b, 0, 1.4, [&, hz](double t) {
      // The bend is a factor common to all three notes, so the chord keeps its intervals while it
      // sinks from 2% sharp to 6% flat, about a semitone.
      double bend = Curve(t, {{0, 1.02}, {0.8, 1.0}, {1.4, 0.94}});
      ph.Step(hz * bend);
      // Each note has its own pair of filters, with the lowpass first and then the peak around 700
      // Hz. The release runs from 1.1 to 1.38 s, so the horn is silent before its 1.4 s end.
      return body.Run(lp.Run(SawOf(ph))) * 0.3 * AttackRelease(t, 0.06, 1.1, 0.28);
    });
  }
  FinishOneShot(b, kFx);
}

void BoxBurst(Buffer& b, Rng& rng) {
  AddTone(b, 0, 0.08,
          {Glide(900, 180, 0.012), [](double t) { return AttackDecay(t, 0.0005, 0.02); }});
  AddNoise(b, rng, 0, 0.05, K::Highpass, Const(1200), 0.7,
           [](double t) { return 0.6 * AttackDecay(t, 0.0005, 0.008); });
  for (int i = 0; i < 14; ++i) {  // confetti crackle
    // Starts are scattered over about half a second; the last crackle ends by 0.52 s, within the
    // 0.6 s of the recipe.
    double at = rng.Range(0.03, 0.5), hz = rng.Range(3000, 7000);
    AddNoise(b, rng, at, 0.02, K::Bandpass, Const(hz), 3.0,
             [](double t) { return 0.35 * AttackDecay(t, 0.0003, 0.004); });
  }
  FinishOneShot(b, kFx);
}

void RaceResult(Buffer& b, Rng& rng) {
  Brass(b, 0.00, 0.08, 67, 0.35);  // G4 B4 D5, then G major
  Brass(b, 0.09, 0.08, 71, 0.35);
  Brass(b, 0.18, 0.08, 74, 0.35);
  for (double n : {67.0, 71.0, 74.0, 79.0}) Brass(b, 0.28, 0.75, n, 0.22);
  // The cymbal and the drum tone below start at 0.28 s with the chord, so the three land as one
  // hit. Shift them together.
  AddNoise(b, rng, 0.28, 0.4, K::Highpass, Const(5000), 0.7,
           [](double t) { return 0.25 * AttackDecay(t, 0.001, 0.1); });  // cymbal
  AddTone(b, 0.28, 0.4,
          {Glide(120, 50, 0.05), [](double t) { return 0.7 * AttackDecay(t, 0.002, 0.1); }});
  FinishOneShot(b, kFx);
}

}  // namespace

// The recipe functions are local to this file, so this table is their only way out: one that is
// not listed here cannot be used elsewhere. Brass and Whistle are left out because they are
// helpers for other recipes.
void AddEffectRecipes(std::vector<Recipe>& out) {
  // The number is the length in seconds and has to cover the last layer with its release. When a
  // recipe's timing changes, check it here too: RaceResult ends at 0.28 + 0.75 + 0.12 = 1.15 s and
  // has 1.2.
  const Recipe list[] = {
      {"Button", 0.09, false, Button},          {"TapPlay", 0.45, false, TapPlay},
      {"ShowMessage", 0.3, false, ShowMessage}, {"OpenBox", 1.1, false, OpenBox},
      {"BonusText", 1.3, false, BonusText},     {"SwipeMove", 0.22, false, SwipeMove},
      {"SwipeUp", 0.28, false, SwipeUp},        {"SwipeDown", 0.32, false, SwipeDown},
      {"Collider", 0.4, false, Collider},       {"ColliderDie", 1.0, false, ColliderDie},
      {"BrokenGlass", 1.1, false, BrokenGlass}, {"UpSkis", 0.7, false, UpSkis},
      {"Rocket", 1.3, false, Rocket},           {"Cable", 1.1, false, Cable},
      {"Trampoline", 0.7, false, Trampoline},   {"EatItem", 0.55, false, EatItem},
      {"EatCoin", 0.3, false, EatCoin},         {"EatBonusBox", 0.9, false, EatBonusBox},
      {"ParReborn", 1.1, false, ParReborn},     {"ParColSkis", 0.8, false, ParColSkis},
      {"PoStart", 0.9, false, PoStart},         {"PoFar", 0.6, false, PoFar},
      {"TrainHorn", 1.4, false, TrainHorn},     {"BoxBurst", 0.6, false, BoxBurst},
      {"RaceResult", 1.2, false, RaceResult},
  };
  // The entries are copied to the end of out, so recipes already there stay in place. Calling this
  // twice would list each effect twice.
  out.insert(out.end(), std::begin(list), std::end(list));
}

}  // namespace tz::sound
