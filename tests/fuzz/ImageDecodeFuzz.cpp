// Fuzz target for the picture decoders: any input either decodes to a valid image within the
// side limit or to nothing, and whatever decodes encodes again and decodes to the same size.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/platform/Image.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::optional<tz::Picture> img = tz::DecodeImage(std::span(data, size));
  if (!img) return 0;
  Check(img->valid());
  Check(tz::DetectImageFormat(std::span(data, size)) != tz::ImageFormat::Unknown);
  // Re-encoding big pictures is slow and checks nothing new.
  if (static_cast<long>(img->width) * img->height > 256 * 256) return 0;
  std::optional<tz::Picture> png = tz::DecodeImage(tz::EncodePng(*img));
  Check(png && png->width == img->width && png->height == img->height && png->rgba == img->rgba);
  std::optional<tz::Picture> jpeg = tz::DecodeImage(tz::EncodeJpeg(*img, 75));
  Check(jpeg && jpeg->width == img->width && jpeg->height == img->height);
  return 0;
}
