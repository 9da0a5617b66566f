// One decode. done() turns true on the main thread (at a frame's end) once the picture, or its
// refusal, is there; picture() is then the result (empty: not a picture, or out of bounds).
#pragma once
#include <memory>
#include <optional>

#include "engine/platform/Image.h"

namespace tz {

class PictureJob {
 public:
  PictureJob() = default;
  bool done() const;
  const std::optional<Picture>& picture() const;
  // Takes the result out (once done).
  std::optional<Picture> TakePicture();

 private:
  friend class PictureDecoder;
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace tz
