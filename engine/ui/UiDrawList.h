// What the user interface hands the renderer each frame: textured, coloured quads in
// reference-resolution pixels (480 x 800, origin top left), in drawing order, and the CPU
// pictures they sample (glyph atlases, icons, downloaded avatars). The renderer uploads a
// picture again only when its version changes. Headless runs build the list and drop it.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace tz {

struct Picture;
class PictureChanges;

// A picture the UI draws from. `version` grows whenever its pixels change.
struct UiTexture {
  const Picture* image = nullptr;
  uint64_t id = 0;  // stable identity for the renderer's texture cache
  uint32_t version = 0;
  // Which rows each version changed (a glyph atlas page), else null: the renderer then sends
  // only the changed rows, and the picture without smaller mipmap levels (the atlas is drawn
  // at the pixel size its glyphs were rasterised at, never smaller).
  const PictureChanges* changes = nullptr;
};

struct UiVertex {
  Vec2 position;  // reference pixels, origin top left
  Vec2 uv;        // (0, 0) is the picture's first pixel row (its top), (1, 1) its last
  Vec4 color;
};

// Consecutive quads sharing a texture and clip rectangle: one draw call.
struct UiBatch {
  UiTexture texture;                      // image == nullptr: solid colour
  Vec4 clip{0.0f, 0.0f, 480.0f, 800.0f};  // x, y, width, height in reference pixels
  uint32_t firstVertex = 0;
  uint32_t vertexCount = 0;  // 6 per quad (two triangles)
};

struct UiDrawList {
  // The canvas size the positions are in: 480 x 800, or taller / wider when the screen's shape
  // differs (the canvas keeps the reference width by default); map it onto the whole screen.
  Vec2 referenceSize{480.0f, 800.0f};
  std::vector<UiVertex> vertices;
  std::vector<UiBatch> batches;
  void Clear() {
    vertices.clear();
    batches.clear();
  }
};

}  // namespace tz
