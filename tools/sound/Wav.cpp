/*
 * Turns float samples into the bytes of a mono 16-bit WAV file and reads 16-bit PCM files back.
 * Both directions go through the little-endian helpers, so the host's byte order does not matter.
 * The encoder derives the header from the sample count before appending samples; the decoder walks
 * the chunks and fills the caller's Wav on the way.
 */
#include "Wav.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tz::sound {

namespace {

void Put32(std::vector<uint8_t>& o, uint32_t v) {
  for (int i = 0; i < 4; ++i) o.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& o, uint16_t v) {
  o.push_back(static_cast<uint8_t>(v));
  o.push_back(static_cast<uint8_t>(v >> 8));
}
void PutTag(std::vector<uint8_t>& o, const char* tag) {
  for (int i = 0; i < 4; ++i) o.push_back(static_cast<uint8_t>(tag[i]));
}
uint32_t Get32(const uint8_t* p) {
  // The top byte is widened to unsigned first, since shifting a promoted int by 24 could reach the
  // sign bit.
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

}  // namespace

std::vector<uint8_t> EncodeWav(const Buffer& samples, int rate) {
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  std::vector<uint8_t> o;
  o.reserve(44 + dataBytes);
  PutTag(o, "RIFF");
  // Counts what follows this field: 10 samples give 20 data bytes, 56 here and a 64-byte file.
  Put32(o, 36 + dataBytes);
  PutTag(o, "WAVE");
  PutTag(o, "fmt ");
  Put32(o, 16);
  Put16(o, 1);  // PCM
  Put16(o, 1);  // mono
  Put32(o, static_cast<uint32_t>(rate));
  Put32(o, static_cast<uint32_t>(rate) * 2);
  Put16(o, 2);
  Put16(o, 16);
  PutTag(o, "data");
  Put32(o, dataBytes);
  for (float x : samples) {
    long v = std::lround(static_cast<double>(x) * 32767.0);
    // An input of 1.5 scales to 49151 and is held at 32767; the limits are symmetric, so -32768 is
    // not written.
    v = std::clamp(v, -32767L, 32767L);
    Put16(o, static_cast<uint16_t>(static_cast<int16_t>(v)));
  }
  return o;
}

bool DecodeWav(const std::vector<uint8_t>& b, Wav& out, std::string* err) {
  auto fail = [err](const char* why) {
    if (err) *err = why;
    return false;
  };
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 ||
      std::memcmp(b.data() + 8, "WAVE", 4) != 0)
    return fail("not a RIFF/WAVE file");
  size_t pos = 12;
  bool haveFmt = false;
  while (pos + 8 <= b.size()) {
    const uint8_t* h = b.data() + pos;
    uint32_t size = Get32(h + 4);
    size_t body = pos + 8;
    // The loop condition keeps body within the buffer, so this subtraction cannot wrap.
    if (size > b.size() - body) return fail("a chunk runs past the end of the file");
    if (std::memcmp(h, "fmt ", 4) == 0) {
      if (size < 16) return fail("the format chunk is too short");
      if (Get16(b.data() + body) != 1) return fail("not PCM");
      // These fields are set before the checks below, so a failed call can leave `out` partly
      // filled.
      out.channels = Get16(b.data() + body + 2);
      out.rate = static_cast<int>(Get32(b.data() + body + 4));
      out.bits = Get16(b.data() + body + 14);
      if (out.bits != 16 || out.channels < 1) return fail("only 16-bit PCM is read");
      haveFmt = true;
    } else if (std::memcmp(h, "data", 4) == 0) {
      if (!haveFmt) return fail("the data chunk comes before the format chunk");
      out.samples.resize(size / 2);
      for (size_t i = 0; i < out.samples.size(); ++i)
        out.samples[i] = static_cast<int16_t>(Get16(b.data() + body + 2 * i));
      return true;
    }
    // A 5-byte chunk with its body at 20 puts the next header at 26.
    pos = body + size + (size & 1);  // chunks are padded to even sizes
  }
  return fail("no data chunk");
}

}  // namespace tz::sound
