// The two music loops: "Background" (menu and run, C major, 128 bpm, 16 bars = 30 s) and
// "RoadBonus" (the bonus road, G major, 140 bpm, 16 bars). Every note is written with its
// index wrapping around the loop, and the echo is circular too, so the sound that rings past
// the last bar is heard under the first one and the loop point carries no seam.
#include <array>
#include <cmath>

#include "Recipes.h"

namespace tz::sound {

namespace {

using K = Biquad::Kind;

// Places instruments by beat and adds them to the mix with wrapping on. The noise hits share rng_
// and draw one number per sample, so adding, removing or reordering a drum call changes the noise
// of the hits after it.
class Band {
 public:
  Band(Buffer& out, double bpm, Rng& rng) : out_(out), beat_(60.0 / bpm), rng_(rng) {}
  double At(double beats) const { return beats * beat_; }
  double beat() const { return beat_; }

  // The pitch drops from 158 Hz towards 48 Hz, reaching about 88 Hz after 0.03 s, which makes the
  // thump; a 10 ms noise burst adds the click.
  void Kick(double beats, double g = 0.9) {
    double t = At(beats);
    AddTone(out_, t, 0.4,
            {[](double x) { return 48 + 110 * std::exp(-x / 0.03); },
             [g](double x) { return g * AttackDecay(x, 0.001, 0.11); }},
            true);
    AddNoise(
        out_, rng_, t, 0.01, K::Highpass, [](double) { return 3000.0; }, 0.7,
        [g](double x) { return 0.3 * g * AttackDecay(x, 0.0003, 0.002); }, true);
  }
  // Two noise layers give the rattle and a short tone falling from 220 towards 160 Hz gives the
  // drum body; g scales all three.
  void Snare(double beats, double g = 0.5) {
    double t = At(beats);
    AddNoise(
        out_, rng_, t, 0.3, K::Bandpass, [](double) { return 1900.0; }, 0.7,
        [g](double x) { return 1.6 * g * AttackDecay(x, 0.001, 0.07); }, true);
    AddNoise(
        out_, rng_, t, 0.2, K::Highpass, [](double) { return 6000.0; }, 0.7,
        [g](double x) { return 0.5 * g * AttackDecay(x, 0.001, 0.05); }, true);
    AddTone(out_, t, 0.2,
            {[](double x) { return 160 + 60 * std::exp(-x / 0.02); },
             [g](double x) { return 0.6 * g * AttackDecay(x, 0.001, 0.04); }},
            true);
  }
  void Hat(double beats, bool open, double g = 0.12) {
    // Rendering six time constants (0.15 s closed, 0.84 s open) lets the envelope fall to about
    // 0.25 % before the cut, so the end does not click.
    double tau = open ? 0.14 : 0.025;
    AddNoise(
        out_, rng_, At(beats), tau * 6, K::Highpass, [](double) { return 7500.0; }, 0.7,
        [g, tau](double x) { return g * AttackDecay(x, 0.0005, tau); }, true);
  }
  void Crash(double beats, double g = 0.22) {
    AddNoise(
        out_, rng_, At(beats), 2.0, K::Highpass, [](double) { return 4500.0; }, 0.6,
        [g](double x) { return g * AttackDecay(x, 0.001, 0.5); }, true);
  }
  // The oscillators and the filter are locals captured by reference, which works because AddAt
  // makes its last call to the lambda before it returns.
  void Bass(double beats, double lenBeats, double note, double g = 0.35) {
    double dur = At(lenBeats), hz = Midi(note);
    Phase saw, sub;
    Biquad lp;
    int n = 0;
    AddAt(
        out_, At(beats), dur + 0.04,
        [&, dur, hz, g](double x) {
          // The cutoff falls from 1750 towards 250 Hz and is refreshed every 16 samples to save
          // work. The count starts at 0, so the filter is set before its first Run.
          if (n++ % 16 == 0) lp.Set(K::Lowpass, 250 + 1500 * std::exp(-x / 0.07), 1.1);
          saw.Step(hz);
          sub.Step(hz);
          double v = lp.Run(SawOf(saw)) * 0.7 + SineOf(sub) * 0.6;
          // The release runs from dur - 0.02 to dur + 0.02, inside the rendered dur + 0.04. A
          // 0.45-beat note at 128 bpm is silent after 0.231 s, just before the next eighth at
          // 0.234 s.
          return v * g * AttackRelease(x, 0.004, dur - 0.02, 0.04);
        },
        true);
  }
  void Stab(double beats, const std::array<double, 3>& notes, double g = 0.1) {
    for (double note : notes)
      AddTone(out_, At(beats), 0.35,
              {[hz = Midi(note)](double) { return hz; },
               [g](double x) { return g * AttackDecay(x, 0.003, 0.07); }, Wave::Pulse, 0.35, 2600},
              true);
  }
  // The melody goes to its own buffer, so it can be given an echo.
  void Lead(Buffer& lead, double beats, double lenBeats, double note, double g = 0.3) {
    double dur = At(lenBeats), hz = Midi(note);
    Phase sq, oct, vib;
    Biquad lp;
    lp.Set(K::Lowpass, 3400, 0.8);
    AddAt(
        lead, At(beats), dur + 0.08,
        [&, dur, hz, g](double x) {
          // Vibrato of 0.5 % at 5.5 Hz starts after 0.12 s. vib is stepped only from then on, so
          // its sine starts near zero and the pitch does not jump.
          double v = 1 + (x > 0.12 ? 0.005 * std::sin(kTwoPi * vib.Step(5.5)) : 0.0);
          sq.Step(hz * v);
          oct.Step(hz * 2 * v);
          double s = lp.Run(PulseOf(sq, 0.5)) * 0.6 + SineOf(oct) * 0.25;
          // An eighth at 128 bpm (0.234 s) starts its release at 0.199 s and ends at 0.279 s, so
          // it overlaps the next note slightly and the tune sounds joined.
          return s * g * AttackRelease(x, 0.008, dur * 0.85, 0.08);
        },
        true);
  }
  void Arp(double beats, double note, double g = 0.07) {
    AddTone(out_, At(beats), 0.25,
            {[hz = Midi(note)](double) { return hz; },
             [g](double x) { return g * AttackDecay(x, 0.002, 0.05); }, Wave::Pulse, 0.25, 4000},
            true);
  }
  // Circular echo of `lead` into the mix: `repeats` copies, each `gain` softer.
  void MixWithEcho(const Buffer& lead, double delayBeats, double gain, int repeats) {
    // lead must be a separate buffer of the same, non-zero length as the mix: both are indexed up
    // to n, and n is the modulus.
    const size_t n = out_.size();
    // At 128 bpm a delay of 0.75 beats is 0.3516 s, or 15504 samples.
    const size_t d = static_cast<size_t>(std::llround(At(delayBeats) * kRate)) % n;
    double g = 1.0;
    // k = 0 is the dry melody at full gain, so this loop is also what puts the lead into the mix.
    // With gain 0.3 the echoes follow at 0.3, 0.09, 0.027 and 0.0081.
    for (int k = 0; k <= repeats; ++k, g *= gain) {
      size_t shift = (d * static_cast<size_t>(k)) % n;
      for (size_t i = 0; i < n; ++i) out_[(i + shift) % n] += static_cast<float>(lead[i] * g);
    }
  }

 private:
  Buffer& out_;
  double beat_;
  Rng& rng_;
};

// Notes are MIDI numbers; one chord lasts a whole bar.
struct Chord {
  double root;  // bass note
  std::array<double, 3> triad;
};

void Background(Buffer& b, Rng& rng) {
  Band band(b, 128, rng);
  // The triads are inverted to stay between notes 59 and 69, so the stabs move by small steps from
  // chord to chord.
  const Chord C{36, {60, 64, 67}}, G{43, {59, 62, 67}}, Am{45, {60, 64, 69}}, F{41, {60, 65, 69}};
  const Chord bars[16] = {C, G, Am, F, C, G, F, G, Am, F, C, G, Am, F, G, G};
  // The tune, per bar: (eighth, length in eighths, note).
  struct N {
    int at, len;
    double note;
  };
  // Needs one row per bar, as the loop below indexes it with bar up to 15.
  const std::vector<std::vector<N>> tune = {
      {{0, 1, 76}, {1, 1, 79}, {2, 2, 84}, {4, 1, 83}, {5, 1, 81}, {6, 2, 79}},
      {{0, 2, 74}, {2, 1, 79}, {3, 1, 81}, {4, 2, 83}, {6, 2, 79}},
      {{0, 1, 76}, {1, 1, 77}, {2, 2, 79}, {4, 2, 84}, {6, 1, 83}, {7, 1, 81}},
      {{0, 3, 81}, {3, 1, 79}, {4, 2, 77}, {6, 2, 76}},
      {{0, 1, 76}, {1, 1, 79}, {2, 2, 84}, {4, 1, 83}, {5, 1, 81}, {6, 2, 79}},
      {{0, 2, 74}, {2, 1, 79}, {3, 1, 81}, {4, 2, 83}, {6, 1, 86}, {7, 1, 83}},
      {{0, 2, 84}, {2, 2, 81}, {4, 1, 77}, {5, 1, 79}, {6, 2, 81}},
      {{0, 4, 79}, {4, 1, 74}, {5, 1, 76}, {6, 2, 77}},
      {{0, 2, 81}, {2, 2, 84}, {4, 2, 88}, {6, 2, 86}},
      {{0, 2, 84}, {2, 2, 81}, {4, 4, 77}},
      {{0, 1, 79}, {1, 1, 81}, {2, 1, 79}, {3, 1, 76}, {4, 2, 72}, {6, 2, 76}},
      {{0, 2, 74}, {2, 2, 79}, {4, 4, 83}},
      {{0, 2, 84}, {2, 1, 83}, {3, 1, 81}, {4, 2, 76}, {6, 2, 81}},
      {{0, 2, 77}, {2, 2, 81}, {4, 2, 84}, {6, 2, 81}},
      {{0, 2, 83}, {2, 2, 86}, {4, 2, 83}, {6, 2, 79}},
      {{0, 6, 79}, {6, 1, 74}, {7, 1, 76}},
  };
  // Same length as the mix, as MixWithEcho requires.
  Buffer lead(b.size(), 0.0f);
  for (int bar = 0; bar < 16; ++bar) {
    const double b0 = bar * 4.0;
    const Chord& ch = bars[bar];
    const bool fill = bar == 7 || bar == 15;
    // Drums: four on the floor, snare on two and four, off-beat hats.
    for (int q = 0; q < 4; ++q) {
      // The last kick of the loop is left out so the snare roll stands alone before the restart.
      if (!(bar == 15 && q == 3)) band.Kick(b0 + q);
      // In fill bars the roll already covers beat four, so the plain snare is skipped there.
      if (q % 2 == 1 && !(fill && q == 3)) band.Snare(b0 + q);
      band.Hat(b0 + q + 0.5, bar % 2 == 1 && q == 3);
      band.Hat(b0 + q + 0.25, false, 0.04);
      band.Hat(b0 + q + 0.75, false, 0.04);
    }
    if (fill) {
      // The roll ends with the bar: four sixteenths from beat four in bar 7, eight from beat three
      // in bar 15. Its gain climbs from 0.2, to 0.46 with four steps and 0.51 with eight.
      const int steps = bar == 15 ? 8 : 4;
      for (int s = 0; s < steps; ++s)
        band.Snare(b0 + 4.0 - steps * 0.25 + s * 0.25, 0.2 + 0.35 * s / steps);
    }
    // Crashes mark the start of each eight-bar half, right where a fill ends; the one in bar 0
    // answers the roll of bar 15 when the loop repeats.
    if (bar == 0 || bar == 8) band.Crash(b0);
    // Bass: octaves in eighths; the last bar walks up to the start.
    for (int e = 0; e < 8; ++e) {
      double note = ch.root + (e % 2 ? 12 : 0);
      // Notes 43, 45, 47 climb towards C (48), the pitch class of the first bar's root, so the
      // bass leads into the loop point.
      if (bar == 15 && e >= 5) note = (e == 5) ? 43 : (e == 6 ? 45 : 47);
      band.Bass(b0 + e * 0.5, 0.45, note);
    }
    // Off-beat chord stabs.
    for (int e = 1; e < 8; e += 2) band.Stab(b0 + e * 0.5, ch.triad);
    for (const N& n : tune[static_cast<size_t>(bar)])
      band.Lead(lead, b0 + n.at * 0.5, n.len * 0.5, n.note);
  }
  // The echo has to wait until the whole melody is written, and must come before FinishLoop, which
  // measures and scales the complete mix.
  band.MixWithEcho(lead, 0.75, 0.3, 4);
  FinishLoop(b, Level{0.89, 0.2});
}

void RoadBonus(Buffer& b, Rng& rng) {
  Band band(b, 140, rng);
  const Chord G{43, {67, 71, 74}}, Em{40, {64, 67, 71}}, C{36, {64, 67, 72}}, D{38, {66, 69, 74}},
      Bm{35, {66, 71, 74}};
  const Chord bars[16] = {G, Em, C, D, G, Em, C, D, C, D, Bm, Em, C, D, G, D};
  // One note per beat, one row per bar; 0 marks a rest.
  const double tune[16][4] = {
      {79, 83, 86, 83}, {88, 86, 83, 79}, {84, 88, 91, 88}, {86, 81, 78, 81},
      {83, 86, 91, 86}, {88, 91, 88, 83}, {84, 88, 84, 79}, {81, 78, 81, 86},
      {88, 84, 79, 84}, {86, 81, 78, 74}, {83, 86, 90, 86}, {88, 83, 79, 83},
      {84, 88, 91, 88}, {90, 86, 81, 86}, {91, 86, 83, 79}, {81, 86, 90, 0},
  };
  Buffer lead(b.size(), 0.0f);
  for (int bar = 0; bar < 16; ++bar) {
    const double b0 = bar * 4.0;
    const Chord& ch = bars[bar];
    // Drums: a syncopated kick, snare on two and four, sixteenth hats.
    for (double k : {0.0, 1.5, 2.0, 3.0})
      if (!(bar == 15 && k == 3.0)) band.Kick(b0 + k, 0.85);
    band.Snare(b0 + 1);
    // In the last bar the roll below starts on beat three and covers beat four, so this hit and
    // the kick on beat four are dropped.
    if (bar != 15) band.Snare(b0 + 3);
    // The odd sixteenths are the louder ones, which pushes the rhythm off the beat.
    for (int s = 0; s < 16; ++s) band.Hat(b0 + s * 0.25, false, s % 2 ? 0.1 : 0.05);
    if (bar == 15)
      for (int s = 0; s < 8; ++s) band.Snare(b0 + 2.0 + s * 0.25, 0.2 + 0.04 * s);
    if (bar == 0 || bar == 8) band.Crash(b0);
    // Bass: root, a push, the octave, the fifth.
    const double r = ch.root;
    // Each length stops short of the next start: 0.7 beats from 0 ends before the push at 0.75, so
    // bass notes do not pile up.
    band.Bass(b0 + 0.0, 0.7, r);
    band.Bass(b0 + 0.75, 0.25, r);
    band.Bass(b0 + 1.5, 0.45, r + 12);
    band.Bass(b0 + 2.0, 0.7, r);
    band.Bass(b0 + 2.75, 0.25, r + 7);
    band.Bass(b0 + 3.5, 0.45, r + 12);
    // A sixteenth arpeggio up and down the chord.
    std::vector<double> tones(ch.triad.begin(), ch.triad.end());
    // The root an octave up becomes the fourth tone, index 3 in order. For G the tones are 67, 71,
    // 74, 79, and the arpeggio plays them an octave higher: 79, 83, 86, 91, 86, 83, 79, 83.
    tones.push_back(tones[0] + 12);
    const int order[8] = {0, 1, 2, 3, 2, 1, 0, 1};
    for (int s = 0; s < 16; ++s)
      band.Arp(b0 + s * 0.25, tones[static_cast<size_t>(order[s % 8])] + 12);
    for (int q = 0; q < 4; ++q) {
      double note = tune[bar][q];
      if (note <= 0) continue;
      band.Lead(lead, b0 + q, 0.9, note, 0.22);
      // The bell doubles the tune an octave up and goes into lead to share its echo. AddBell takes
      // seconds, hence band.At. It rings for 1.08 s, about 2.5 beats, so the last one passes the
      // loop end and needs wrap.
      AddBell(lead, band.At(b0 + q), note + 12, 0.18, 0.1, 3.5, true);
    }
  }
  band.MixWithEcho(lead, 0.75, 0.28, 4);
  FinishLoop(b, Level{0.89, 0.2});
}

}  // namespace

// Each length is 16 bars of 4 beats at the tempo its render function gives to Band: 30 s at 128
// bpm, about 27.43 s at 140. Change both together, or the wrapped bars no longer meet the loop
// point.
void AddMusicRecipes(std::vector<Recipe>& out) {
  out.push_back({"Background", 16 * 4 * 60.0 / 128, true, Background});
  out.push_back({"RoadBonus", 16 * 4 * 60.0 / 140, true, RoadBonus});
}

}  // namespace tz::sound
