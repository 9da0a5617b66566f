/*
 * Turns PNG or JPEG bytes into RGBA pixels and back. The first bytes choose the decoder; each
 * decoder reads the header, checks the sides against kMaxImageSide and the caller's bounds, and
 * only then sizes the pixel buffer and decodes into it. A failure at any step gives nullopt from a
 * decoder and an empty vector from an encoder. Both encoders check valid() first, since the
 * libraries read the pixels through a bare pointer with no length.
 */
#include "engine/platform/Image.h"

#include <png.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace tz {

namespace {

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Takes long long so that a png_uint_32 above INT_MAX stays a large number and is refused, instead
// of turning negative on the way in.
bool SideOk(long long side) { return side >= 1 && side <= kMaxImageSide; }

struct TjHandleCloser {
  void operator()(void* h) const {
    if (h) tjDestroy(h);
  }
};
using TjHandle = std::unique_ptr<void, TjHandleCloser>;

// JPEG decodes at 1/1, 1/2, 1/4 or 1/8 of its size: the smallest of these whose sides both
// stay at least `wantSide` (when 0, the full size).
void ScaleForJpeg(int& width, int& height, int wantSide) {
  if (wantSide <= 0) return;
  // Smallest scale first. For 1000 x 600 and wantSide 100, 1/8 gives 125 x 75 (75 is too short),
  // so 1/4 is taken: 250 x 150.
  for (int denom : {8, 4, 2}) {
    // Rounds up as libjpeg-turbo does (801 at 1/8 is 101): tjDecompress2 picks the largest scale
    // that fits the given size, so rounding down would make it pick a smaller one.
    int w = (width + denom - 1) / denom, h = (height + denom - 1) / denom;
    if (w >= wantSide && h >= wantSide) {
      width = w;
      height = h;
      return;
    }
  }
}

std::optional<Picture> DecodeJpeg(std::span<const uint8_t> bytes, const DecodeBounds& bounds) {
  TjHandle tj(tjInitDecompress());
  if (!tj) return std::nullopt;
  int width = 0, height = 0, subsamp = 0, colorspace = 0;
  if (tjDecompressHeader3(tj.get(), bytes.data(), static_cast<unsigned long>(bytes.size()), &width,
                          &height, &subsamp, &colorspace) != 0)
    return std::nullopt;
  if (!SideOk(width) || !SideOk(height)) return std::nullopt;
  ScaleForJpeg(width, height, bounds.wantSide);
  // Tested after scaling, while the check above is on the header's size. With maxSide 1024 and
  // wantSide 256, a 3000 x 2000 JPEG passes as 750 x 500.
  if (width > bounds.maxSide || height > bounds.maxSide) return std::nullopt;
  Picture out;
  out.width = width;
  out.height = height;
  out.rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  // A warning means damaged data (a cut-off file decodes to grey blocks): refuse it. The scan
  // limit stops progressive files built to take minutes to decode.
  int flags = TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS;
  if (tjDecompress2(tj.get(), bytes.data(), static_cast<unsigned long>(bytes.size()),
                    out.rgba.data(), width, 0, height, TJPF_RGBA, flags) != 0)
    return std::nullopt;
  return out;
}

// There is no scaled decode here, so wantSide has no effect and maxSide applies to the full size.
// A negative maxSide becomes 0 before the cast to unsigned; -1 would otherwise turn into a huge
// limit. Each exit after begin_read frees the libpng state.
std::optional<Picture> DecodePng(std::span<const uint8_t> bytes, const DecodeBounds& bounds) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
    png_image_free(&png);
    return std::nullopt;
  }
  // Only the header has been read: check the size before taking memory for the pixels.
  if (!SideOk(png.width) || !SideOk(png.height) ||
      png.width > static_cast<png_uint_32>(std::max(bounds.maxSide, 0)) ||
      png.height > static_cast<png_uint_32>(std::max(bounds.maxSide, 0))) {
    png_image_free(&png);
    return std::nullopt;
  }
  // Makes finish_read convert palette, grey or 16-bit files to 8-bit RGBA. PNG_IMAGE_SIZE depends
  // on it, so it is set before the buffer is sized.
  png.format = PNG_FORMAT_RGBA;
  Picture out;
  out.width = static_cast<int>(png.width);
  out.height = static_cast<int>(png.height);
  out.rgba.resize(PNG_IMAGE_SIZE(png));
  bool ok = png_image_finish_read(&png, nullptr, out.rgba.data(), 0, nullptr) != 0;
  png_image_free(&png);  // safe after finish_read has already released it
  if (!ok || !out.valid()) return std::nullopt;
  return out;
}

}  // namespace

// The sides are tested first, so a negative one never reaches the size_t product.
bool Picture::valid() const {
  return SideOk(width) && SideOk(height) &&
         rgba.size() == static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
}

ImageFormat DetectImageFormat(std::span<const uint8_t> bytes) {
  if (bytes.size() >= sizeof kPngSignature &&
      std::equal(std::begin(kPngSignature), std::end(kPngSignature), bytes.begin()))
    return ImageFormat::Png;
  if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF)
    return ImageFormat::Jpeg;
  return ImageFormat::Unknown;
}

std::optional<Picture> DecodeImage(std::span<const uint8_t> bytes) {
  return DecodeImage(bytes, DecodeBounds{});
}

std::optional<Picture> DecodeImage(std::span<const uint8_t> bytes, const DecodeBounds& bounds) {
  switch (DetectImageFormat(bytes)) {
    case ImageFormat::Png:
      return DecodePng(bytes, bounds);
    case ImageFormat::Jpeg:
      return DecodeJpeg(bytes, bounds);
    case ImageFormat::Unknown:
      break;
  }
  return std::nullopt;
}

std::vector<uint8_t> EncodeJpeg(const Picture& image, int quality) {
  if (!image.valid()) return {};
  TjHandle tj(tjInitCompress());
  if (!tj) return {};
  // A null buffer makes TurboJPEG allocate the output itself. That memory must go back through
  // tjFree, on failure too, so the bytes are copied into the vector first.
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  int rc = tjCompress2(tj.get(), image.rgba.data(), image.width, 0, image.height, TJPF_RGBA,
                       &buffer, &size, TJSAMP_420, std::clamp(quality, 1, 100), 0);
  std::vector<uint8_t> out;
  if (rc == 0 && buffer) out.assign(buffer, buffer + size);
  tjFree(buffer);
  return out;
}

std::vector<uint8_t> EncodePng(const Picture& image) {
  if (!image.valid()) return {};
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGBA;
  // First pass measures, second writes.
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&png, nullptr, &size, 0, image.rgba.data(), 0, nullptr)) {
    png_image_free(&png);
    return {};
  }
  std::vector<uint8_t> out(size);
  if (!png_image_write_to_memory(&png, out.data(), &size, 0, image.rgba.data(), 0, nullptr)) {
    png_image_free(&png);
    return {};
  }
  png_image_free(&png);
  // The second call sets size to the bytes really written.
  out.resize(size);
  return out;
}

}  // namespace tz
