// The clips the game names, each a recipe that renders it: sound effects (Effects.cpp),
// character voices (Voices.cpp) and the two music loops (Music.cpp). The clip table
// (content/audio/clips.json) says which clips exist; every entry there needs a recipe here
// of the same length, and every recipe needs an entry.
#pragma once
#include <string>
#include <vector>

#include "Synth.h"

namespace tz::sound {

struct Recipe {
  std::string name;
  double length;  // seconds; the clip table must agree
  bool loop;      // rendered to repeat without a seam
  void (*render)(Buffer& out, Rng& rng);
};

// Every recipe, in no particular order; names are unique.
const std::vector<Recipe>& AllRecipes();

void AddEffectRecipes(std::vector<Recipe>& out);
void AddVoiceRecipes(std::vector<Recipe>& out);
void AddMusicRecipes(std::vector<Recipe>& out);

// Shared by the effects and the music: small playable instruments. `wrap`: writes wrap
// around the buffer (music loops).
enum class Wave { Sine, Tri, Saw, Pulse };
struct ToneSpec {
  std::function<double(double)> hz;
  std::function<double(double)> amp;
  Wave wave = Wave::Sine;
  double width = 0.5;    // pulse width
  double lowpass = 0.0;  // Hz, 0: none
  double lowpassQ = 0.707;
};
void AddTone(Buffer& b, double start, double dur, const ToneSpec& s, bool wrap = false);
// A two-operator FM voice: carrier at hz(t), modulator at hz(t) * ratio, index(t).
void AddFm(Buffer& b, double start, double dur, std::function<double(double)> hz, double ratio,
           std::function<double(double)> index, std::function<double(double)> amp,
           bool wrap = false);
// Noise through a filter whose centre moves over time.
void AddNoise(Buffer& b, Rng& rng, double start, double dur, Biquad::Kind kind,
              std::function<double(double)> hz, double q, std::function<double(double)> amp,
              bool wrap = false);
// A bell-like FM pluck of one note (ratio 3.5 gives glassy partials, 2 a warmer tone).
void AddBell(Buffer& b, double start, double note, double tau, double gain, double ratio = 3.5,
             bool wrap = false);

}  // namespace tz::sound
