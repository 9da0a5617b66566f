// Avatars are decoded with bounds and off the frame: a picture far larger than it is shown is
// refused from its header or decoded at a reduced scale, and the worker's results come back on
// the main thread at a frame's end, in request order.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "engine/core/World.h"
#include "engine/platform/Image.h"
#include "engine/platform/PictureDecoder.h"

namespace tz {
namespace {

Picture Plain(int side) {
  Picture p;
  p.width = p.height = side;
  p.rgba.assign(static_cast<size_t>(side) * side * 4, 200);
  return p;
}

TEST(DecodeBounds, ALargePictureIsRefusedFromItsHeaderOrDecodedSmall) {
  const std::vector<uint8_t> png = EncodePng(Plain(2048));
  const std::vector<uint8_t> jpeg = EncodeJpeg(Plain(2048), 80);
  ASSERT_FALSE(png.empty());
  ASSERT_FALSE(jpeg.empty());
  const DecodeBounds avatar{1024, 128};
  // The PNG is refused before its pixels are decoded: far quicker than decoding them.
  auto t0 = std::chrono::steady_clock::now();
  EXPECT_FALSE(DecodeImage(png, avatar));
  auto t1 = std::chrono::steady_clock::now();
  std::optional<Picture> full = DecodeImage(png);
  auto t2 = std::chrono::steady_clock::now();
  ASSERT_TRUE(full);
  EXPECT_EQ(full->width, 2048);
  EXPECT_LT((t1 - t0) * 10, t2 - t1) << "the refusal reads the header only";
  // The JPEG decodes at an eighth of its size: 256 a side, still at least the 128 shown.
  std::optional<Picture> small = DecodeImage(jpeg, avatar);
  ASSERT_TRUE(small);
  EXPECT_EQ(small->width, 256);
  EXPECT_EQ(small->height, 256);
  EXPECT_TRUE(small->valid());
  // Within the bounds a picture decodes whole; without a wanted side, at full size.
  std::optional<Picture> kept = DecodeImage(EncodePng(Plain(100)), avatar);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->width, 100);
  EXPECT_FALSE(DecodeImage(jpeg, DecodeBounds{1024, 0})) << "2048 at full size passes 1024";
}

TEST(PictureDecoder, ResultsComeBackAtAFramesEndInRequestOrder) {
  World world;
  PictureDecoder& decoder = PictureDecoder::Of(world);
  decoder.waitEachFrame = true;
  const DecodeBounds avatar{1024, 128};
  std::vector<PictureJob> jobs;
  jobs.push_back(decoder.Decode(EncodeJpeg(Plain(1024), 80), avatar));
  jobs.push_back(decoder.Decode({1, 2, 3}, avatar));  // not a picture
  jobs.push_back(decoder.Decode(EncodePng(Plain(64)), avatar));
  // Nothing is handed back inside the frame that asked, however fast the worker is.
  for (const PictureJob& j : jobs) EXPECT_FALSE(j.done());
  world.Step(1.0f / 60.0f);
  for (const PictureJob& j : jobs) EXPECT_TRUE(j.done());
  ASSERT_TRUE(jobs[0].picture());
  EXPECT_EQ(jobs[0].picture()->width, 128);
  EXPECT_FALSE(jobs[1].picture());
  ASSERT_TRUE(jobs[2].picture());
  EXPECT_EQ(jobs[2].picture()->width, 64);
}

TEST(PictureDecoder, AWindowNeverWaitsAndAClosingWorldStopsTheWorker) {
  auto world = std::make_unique<World>();
  PictureDecoder& decoder = PictureDecoder::Of(*world);
  PictureJob job = decoder.Decode(EncodeJpeg(Plain(512), 80), DecodeBounds{1024, 128});
  // Frames go on while the worker decodes; the result arrives at a later frame's end.
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!job.done() && std::chrono::steady_clock::now() < until) {
    world->Step(1.0f / 60.0f);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(job.done());
  EXPECT_TRUE(job.picture());
  // Work still queued when the world goes is dropped with it, without a hang.
  for (int i = 0; i < 4; ++i) decoder.Decode(EncodePng(Plain(256)), DecodeBounds{});
  world.reset();
}

}  // namespace
}  // namespace tz
