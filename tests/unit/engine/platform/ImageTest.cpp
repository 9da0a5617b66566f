// Picture codecs: PNG and JPEG round trips, PNG files built here byte by byte (so the decoder
// is checked against files its own encoder did not make), and damaged or oversized input.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/platform/Image.h"

namespace tz {
namespace {

using Bytes = std::vector<uint8_t>;

// Builds a smooth test picture: red climbs from 40 to 200 across, green falls from 200 to 50
// downwards, and blue follows x + y. Smooth ramps keep JPEG loss small; at 60 x 80 blue reaches
// only 138, so it never wraps into a hard edge. The max(1, ...) divisors prevent a division by
// zero when a side is 1.
Picture Gradient(int w, int h, uint8_t alpha = 255) {
  Picture img;
  img.width = w;
  img.height = h;
  img.rgba.resize(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &img.rgba[(static_cast<size_t>(y) * w + x) * 4];
      p[0] = static_cast<uint8_t>(40 + x * 160 / std::max(1, w - 1));
      p[1] = static_cast<uint8_t>(200 - y * 150 / std::max(1, h - 1));
      p[2] = static_cast<uint8_t>((x + y) % 256);
      p[3] = alpha;
    }
  return img;
}

// ---- a PNG writer of its own: stored (uncompressed) deflate blocks, no libpng -------------

uint32_t Crc32(const uint8_t* p, size_t n, uint32_t crc = 0) {
  // Inverting on entry and exit lets an earlier result be passed back in as crc to continue over
  // more bytes.
  crc = ~crc;
  for (size_t i = 0; i < n; ++i) {
    crc ^= p[i];
    // The subtraction gives all ones when the low bit is set and zero otherwise, so the polynomial
    // is applied without a branch.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// Highest byte first, the order PNG fields and the zlib checksum use; the deflate block lengths
// below are the other way round.
void Put32(Bytes& out, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
}

// The length field counts the data alone, while the checksum covers type and data, which is why
// those two are joined first. Exactly four characters of type are read.
void Chunk(Bytes& out, const char* type, const Bytes& data) {
  Put32(out, static_cast<uint32_t>(data.size()));
  Bytes body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  out.insert(out.end(), body.begin(), body.end());
  Put32(out, Crc32(body.data(), body.size()));
}

// Wraps raw bytes as a zlib stream without compressing them. A stored block has a 16-bit length,
// so longer input is split: 70000 bytes become blocks of 65535 and 4465. The loop tests at the
// end, so empty input still produces the one final block a stream must have.
Bytes ZlibStored(const Bytes& raw) {
  Bytes z = {0x78, 0x01};
  size_t pos = 0;
  do {
    size_t n = std::min<size_t>(raw.size() - pos, 65535);
    bool last = pos + n == raw.size();
    // Bit 0 marks the last block and the zero type bits mean stored; the rest of the byte is
    // padding, since the lengths start on a byte boundary.
    z.push_back(last ? 1 : 0);
    z.push_back(static_cast<uint8_t>(n));
    z.push_back(static_cast<uint8_t>(n >> 8));
    // The length is repeated with its bits inverted, low byte first, as the decoder checks one
    // against the other.
    z.push_back(static_cast<uint8_t>(~n));
    z.push_back(static_cast<uint8_t>(~n >> 8));
    z.insert(z.end(), raw.begin() + pos, raw.begin() + pos + n);
    pos += n;
  } while (pos < raw.size());
  // Adler-32 of the uncompressed bytes: a starts at 1, and both sums stay below 65521, so they fit
  // into the two halves of one 32-bit word.
  uint32_t a = 1, b = 0;
  for (uint8_t c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  Put32(z, (b << 16) | a);
  return z;
}

// rows: already filtered scanlines' pixel bytes (filter byte 0 is added).
Bytes MakePng(uint32_t w, uint32_t h, uint8_t depth, uint8_t colorType,
              const std::vector<Bytes>& rows, const Bytes& plte = {}, const Bytes& trns = {}) {
  Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Bytes ihdr;
  Put32(ihdr, w);
  Put32(ihdr, h);
  // The three zeros select the standard compression and filter methods and no interlacing.
  ihdr.insert(ihdr.end(), {depth, colorType, 0, 0, 0});
  Chunk(out, "IHDR", ihdr);
  // The palette has to precede its transparency table, and both have to precede the pixel data.
  if (!plte.empty()) Chunk(out, "PLTE", plte);
  if (!trns.empty()) Chunk(out, "tRNS", trns);
  Bytes raw;
  // The rows are not checked against w and h, so a case can deliberately supply fewer rows than
  // the header declares.
  for (const Bytes& r : rows) {
    raw.push_back(0);
    raw.insert(raw.end(), r.begin(), r.end());
  }
  Chunk(out, "IDAT", ZlibStored(raw));
  Chunk(out, "IEND", {});
  return out;
}

// ---- cases --------------------------------------------------------------------------------

TEST(ImageCodecs, PngRoundTripIsExact) {
  // Covers the smallest picture and a width just past 256, where the blue ramp wraps.
  const int sizes[][2] = {{1, 1}, {60, 80}, {257, 3}};
  for (const auto& [w, h] : sizes) {
    Picture img = Gradient(w, h, 200);
    img.rgba[3] = 0;  // a fully see-through pixel keeps its colour values too
    Bytes png = EncodePng(img);
    ASSERT_FALSE(png.empty());
    EXPECT_EQ(DetectImageFormat(png), ImageFormat::Png);
    std::optional<Picture> back = DecodeImage(png);
    ASSERT_TRUE(back) << w << "x" << h;
    EXPECT_EQ(back->width, w);
    EXPECT_EQ(back->height, h);
    EXPECT_EQ(back->rgba, img.rgba);
  }
}

TEST(ImageCodecs, JpegRoundTripIsCloseAndOpaque) {
  // The low alpha of 10 must simply be dropped: the decoded colours are compared with the
  // unblended source values.
  Picture img = Gradient(60, 80, 10);  // the live view's frame size
  for (int quality : {40, 75, 95}) {
    Bytes jpeg = EncodeJpeg(img, quality);
    ASSERT_FALSE(jpeg.empty());
    EXPECT_EQ(DetectImageFormat(jpeg), ImageFormat::Jpeg);
    std::optional<Picture> back = DecodeImage(jpeg);
    ASSERT_TRUE(back) << quality;
    ASSERT_EQ(back->width, 60);
    ASSERT_EQ(back->height, 80);
    ASSERT_EQ(back->rgba.size(), img.rgba.size());
    long total = 0;
    int worst = 0;
    for (size_t i = 0; i < img.rgba.size(); ++i) {
      if (i % 4 == 3) {
        EXPECT_EQ(back->rgba[i], 255);  // JPEG has no alpha
        continue;
      }
      int d = std::abs(int(back->rgba[i]) - int(img.rgba[i]));
      total += d;
      worst = std::max(worst, d);
    }
    // Alpha bytes were skipped, so the sum is divided by three channels per pixel: 60 x 80 x 3 =
    // 14400.
    double mean = double(total) / (img.rgba.size() / 4 * 3);
    EXPECT_LT(mean, 4.0) << quality;
    EXPECT_LT(worst, 48) << quality;
  }
  // Higher quality costs more bytes.
  EXPECT_LT(EncodeJpeg(img, 20).size(), EncodeJpeg(img, 95).size());
}

TEST(ImageCodecs, DecodesPngKindsItsOwnEncoderNeverWrites) {
  struct Case {
    const char* what;
    Bytes png;
    int width, height;
    Bytes rgba;
  };
  // Expected bytes are always RGBA. In the palette case, indices 1, 0, 2 give blue, red, green;
  // the transparency table has one entry, so only index 0, red, gets alpha 128 and the others stay
  // at 255. In the 2-bit case the byte 00 01 10 11 is read from the high bits down, giving indices
  // 0 to 3 from left to right.
  const Case cases[] = {
      {"8-bit grey",
       MakePng(2, 2, 8, 0, {{0, 255}, {128, 64}}),
       2,
       2,
       {0, 0, 0, 255, 255, 255, 255, 255, 128, 128, 128, 255, 64, 64, 64, 255}},
      {"RGB",
       MakePng(2, 1, 8, 2, {{10, 20, 30, 200, 100, 0}}),
       2,
       1,
       {10, 20, 30, 255, 200, 100, 0, 255}},
      {"palette with transparency",
       MakePng(3, 1, 8, 3, {{1, 0, 2}}, {255, 0, 0, 0, 0, 255, 0, 255, 0}, {128}),
       3,
       1,
       {0, 0, 255, 255, 255, 0, 0, 128, 0, 255, 0, 255}},
      {"2-bit palette",
       MakePng(4, 1, 2, 3, {{0b00011011}}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}),
       4,
       1,
       {1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255, 10, 11, 12, 255}},
      {"grey with alpha",
       MakePng(1, 2, 8, 4, {{50, 0}, {200, 255}}),
       1,
       2,
       {50, 50, 50, 0, 200, 200, 200, 255}},
  };
  for (const Case& c : cases) {
    std::optional<Picture> img = DecodeImage(c.png);
    ASSERT_TRUE(img) << c.what;
    EXPECT_EQ(img->width, c.width) << c.what;
    EXPECT_EQ(img->height, c.height) << c.what;
    EXPECT_EQ(img->rgba, c.rgba) << c.what;
  }
}

TEST(ImageCodecs, DamagedOrOversizedInputDecodesToNothing) {
  const Bytes png = EncodePng(Gradient(60, 80));
  const Bytes jpeg = EncodeJpeg(Gradient(60, 80), 80);
  // The intact files must decode first, so that a refusal further down can be put down to the
  // damage.
  ASSERT_TRUE(DecodeImage(png));
  ASSERT_TRUE(DecodeImage(jpeg));

  Bytes badCrc = png;
  badCrc[40] ^= 0x55;  // inside IDAT
  Bytes jpegBody = jpeg;
  // Needs at least 200 bytes after the middle of the file, or the writes would run past its end.
  for (size_t i = jpeg.size() / 2; i < jpeg.size() / 2 + 200; ++i) jpegBody[i] = 0xFF;

  // A JPEG whose frame header claims 5000 columns: find the SOF0 marker and change it.
  Bytes wideJpeg = jpeg;
  for (size_t i = 2; i + 8 < wideJpeg.size(); ++i)
    if (wideJpeg[i] == 0xFF && wideJpeg[i + 1] == 0xC0) {
      // After the two marker bytes come a 2-byte length, 1 byte of precision and 2 of height, so
      // the width sits at offsets 7 and 8, high byte first: 5000 is 0x13, 0x88.
      wideJpeg[i + 7] = 5000 >> 8;
      wideJpeg[i + 8] = 5000 & 0xFF;
      break;
    }

  const std::vector<Bytes> grey1(1, Bytes(1, 0));
  struct Case {
    const char* what;
    Bytes bytes;
  };
  // The 5000-wide PNG is complete, so only its size can get it refused. The 100000-square one
  // would need 40 GB of RGBA but carries a single row of one byte. The 2 x 3 picture supplies 3 of
  // the 9 bytes its header calls for, and RGB does not allow a depth of 3 bits.
  const Case cases[] = {
      {"nothing", {}},
      {"text", Bytes{'h', 'e', 'l', 'l', 'o'}},
      {"PNG signature only", Bytes(png.begin(), png.begin() + 8)},
      {"JPEG marker only", Bytes{0xFF, 0xD8, 0xFF}},
      {"PNG with a damaged checksum", badCrc},
      {"JPEG with damaged data", jpegBody},
      {"PNG over the side limit", MakePng(5000, 1, 8, 0, {Bytes(5000, 7)})},
      {"PNG with a zero side", MakePng(0, 1, 8, 0, grey1)},
      {"PNG claiming 100000 x 100000", MakePng(100000, 100000, 8, 6, grey1)},
      {"PNG with fewer rows than its header", MakePng(2, 3, 8, 0, {{1, 2}})},
      {"JPEG over the side limit", wideJpeg},
      {"bit depth a colour type cannot have", MakePng(1, 1, 3, 2, {{1}})},
  };
  for (const Case& c : cases) EXPECT_FALSE(DecodeImage(c.bytes)) << c.what;
  // The side limit itself is accepted.
  EXPECT_TRUE(DecodeImage(MakePng(kMaxImageSide, 1, 8, 0, {Bytes(kMaxImageSide, 7)})));

  // Every cut-off JPEG, and every PNG cut before its last chunk, is refused.
  for (size_t n = 0; n < jpeg.size(); ++n)
    EXPECT_FALSE(DecodeImage(std::span(jpeg.data(), n))) << "JPEG cut at " << n;
  // The closing IEND chunk is 12 bytes long: length, type and checksum with no data. Stopping
  // there leaves out files that lack only part of it.
  for (size_t n = 0; n + 12 < png.size(); ++n)
    EXPECT_FALSE(DecodeImage(std::span(png.data(), n))) << "PNG cut at " << n;
}

TEST(ImageCodecs, EncodersRefuseInvalidImages) {
  Picture wrongSize = Gradient(4, 4);
  wrongSize.rgba.pop_back();
  Picture empty;
  Picture tooWide;
  tooWide.width = kMaxImageSide + 1;
  tooWide.height = 1;
  // The buffer matches the stated size, so the side limit is the only reason left to refuse this
  // one.
  tooWide.rgba.resize(static_cast<size_t>(tooWide.width) * 4);
  for (const Picture* img : {&wrongSize, &empty, &tooWide}) {
    EXPECT_FALSE(img->valid());
    EXPECT_TRUE(EncodeJpeg(*img, 80).empty());
    EXPECT_TRUE(EncodePng(*img).empty());
  }
  // Out-of-range qualities are clamped, not refused.
  EXPECT_TRUE(DecodeImage(EncodeJpeg(Gradient(8, 8), 0)));
  EXPECT_TRUE(DecodeImage(EncodeJpeg(Gradient(8, 8), 1000)));
}

}  // namespace
}  // namespace tz
