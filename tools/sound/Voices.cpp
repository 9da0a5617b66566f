// Cartoon voices made with the formant voice: the chaser's shout, the hero's "uh-oh" at the
// start of a run and one cheer per character of the character page.
#include <cmath>

#include "Recipes.h"

namespace tz::sound {

namespace {

constexpr Level kVoice{0.89, 0.2};

// A breathy onset ("h") that fades into the voiced part.
auto Breath(double until) {
  return [until](double t) { return t < until ? 0.9 - 0.85 * (t / until) : 0.05; };
}

void PoNear(Buffer& b, Rng& rng) {  // "Hey!"
  VoiceSpec v;
  v.pitch = [](double t) { return Curve(t, {{0, 165}, {0.12, 210}, {0.45, 150}}); };
  v.loudness = [](double t) {
    return Curve(t, {{0, 0}, {0.04, 0.7}, {0.12, 1}, {0.38, 0.7}, {0.48, 0}});
  };
  v.breath = Breath(0.07);
  v.vowel = [](double t) { return Mix(vowels::E, vowels::I, (t - 0.2) / 0.2); };
  AddVoice(b, 0, 0.5, v, rng);
  FinishOneShot(b, kVoice);
}

void Surprise(Buffer& b, Rng& rng) {  // "Uh-oh!"
  VoiceSpec a;
  a.pitch = [](double t) { return Curve(t, {{0, 340}, {0.2, 380}}); };
  a.loudness = [](double t) { return Curve(t, {{0, 0}, {0.03, 1}, {0.2, 0.9}, {0.26, 0}}); };
  a.vowel = [](double) { return vowels::Uh; };
  a.formantScale = 1.25;
  AddVoice(b, 0.0, 0.27, a, rng);
  VoiceSpec o;
  o.pitch = [](double t) { return Curve(t, {{0, 310}, {0.42, 230}}); };
  o.loudness = [](double t) { return Curve(t, {{0, 0}, {0.03, 1}, {0.3, 0.8}, {0.44, 0}}); };
  o.vowel = [](double t) { return Mix(vowels::O, vowels::U, t / 0.4); };
  o.formantScale = 1.25;
  AddVoice(b, 0.33, 0.45, o, rng);
  FinishOneShot(b, kVoice);
}

// One syllable: a pitch curve, a vowel glide from `from` to `to`, and an optional "h".
void Syllable(Buffer& b, Rng& rng, double start, double dur, double f0a, double f0b, Vowel from,
              Vowel to, double scale, double breathy, double vibrato = 0.0) {
  VoiceSpec v;
  v.pitch = [=](double t) {
    double x = t / dur;
    double f = f0a + (f0b - f0a) * x;
    return f * (1 + vibrato * std::sin(kTwoPi * 6 * t) * std::min(1.0, t / 0.15));
  };
  v.loudness = [=](double t) { return Curve(t, {{0, 0}, {0.03, 1}, {dur * 0.7, 0.85}, {dur, 0}}); };
  v.breath = breathy > 0 ? std::function<double(double)>(Breath(breathy))
                         : std::function<double(double)>([](double) { return 0.05; });
  v.vowel = [=](double t) { return Mix(from, to, t / dur); };
  v.formantScale = scale;
  AddVoice(b, start, dur, v, rng);
}

using namespace vowels;

void VoiceMax(Buffer& b, Rng& r) {  // "Yeah!"
  Syllable(b, r, 0, 0.55, 250, 300, I, A, 1.2, 0);
  FinishOneShot(b, kVoice);
}
void VoiceStella(Buffer& b, Rng& r) {  // "Woo-hoo!"
  Syllable(b, r, 0, 0.3, 300, 360, U, U, 1.3, 0);
  Syllable(b, r, 0.36, 0.42, 400, 470, U, U, 1.3, 0.06);
  FinishOneShot(b, kVoice);
}
void VoiceTadita(Buffer& b, Rng& r) {  // "Hey!"
  Syllable(b, r, 0, 0.45, 330, 380, E, I, 1.3, 0.06);
  FinishOneShot(b, kVoice);
}
void VoiceAkio(Buffer& b, Rng& r) {  // "Ha-ha!"
  Syllable(b, r, 0, 0.22, 260, 280, A, A, 1.2, 0.05);
  Syllable(b, r, 0.28, 0.3, 300, 260, A, Uh, 1.2, 0.05);
  FinishOneShot(b, kVoice);
}
void VoiceRunubis(Buffer& b, Rng& r) {  // "Whoa!", low and wavering
  Syllable(b, r, 0, 0.65, 190, 170, U, A, 1.05, 0.04, 0.03);
  FinishOneShot(b, kVoice);
}
void VoiceRockStar(Buffer& b, Rng& r) {  // "Yeaaah!", held with a wide vibrato
  Syllable(b, r, 0, 0.85, 240, 280, I, A, 1.15, 0, 0.035);
  FinishOneShot(b, kVoice);
}
void VoiceKiki(Buffer& b, Rng& r) {  // "Wheee!"
  Syllable(b, r, 0, 0.75, 380, 620, U, I, 1.35, 0.05);
  FinishOneShot(b, kVoice);
}

}  // namespace

void AddVoiceRecipes(std::vector<Recipe>& out) {
  const Recipe list[] = {
      {"PoNear", 0.5, false, PoNear},
      {"Surprise", 0.8, false, Surprise},
      {"VoiceMax", 0.6, false, VoiceMax},
      {"VoiceStella", 0.8, false, VoiceStella},
      {"VoiceTadita", 0.5, false, VoiceTadita},
      {"VoiceAkio", 0.6, false, VoiceAkio},
      {"VoiceRunubis", 0.7, false, VoiceRunubis},
      {"VoiceRockStar", 0.9, false, VoiceRockStar},
      {"VoiceKiki", 0.8, false, VoiceKiki},
  };
  out.insert(out.end(), std::begin(list), std::end(list));
}

}  // namespace tz::sound
