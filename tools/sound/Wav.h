// 16-bit PCM mono WAV files: the writer the generator uses and a strict reader for checks.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Synth.h"

namespace tz::sound {

// Rounds to 16 bits (clamped, so nothing wraps) and writes a canonical 44-byte-header file.
std::vector<uint8_t> EncodeWav(const Buffer& samples, int rate = kRate);

struct Wav {
  int rate = 0;
  int channels = 0;
  int bits = 0;
  std::vector<int16_t> samples;  // interleaved when channels > 1
};
// Reads a PCM WAV (RIFF/WAVE, "fmt " then "data", other chunks skipped). False on anything
// it cannot read, with the reason in `err`.
bool DecodeWav(const std::vector<uint8_t>& bytes, Wav& out, std::string* err);

}  // namespace tz::sound
