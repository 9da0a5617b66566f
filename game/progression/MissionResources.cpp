/*
 * Fills two registry lists from the scene object's fields when the object wakes, replacing
 * whatever they held. Mission icons and track models are paired by index. Each letter goes through
 * Glyph for its seven rows, through LetterPicture for an image, and into a texture asset found by
 * name. A switched-off token copy then carries a quad that names that texture. Readers of the
 * lists depend on Awake having run first.
 */
#include "game/progression/MissionResources.h"

#include <algorithm>
#include <array>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextureAsset.h"
#include "game/core/Modules.h"

namespace tz {

TZ_REFLECT(MissionResources) {
  t.Field("iconMissions", &MissionResources::iconMissions)
      .Field("modelMissions", &MissionResources::modelMissions)
      .Field("letters", &MissionResources::letters)
      .Field("modelLetter", &MissionResources::modelLetter)
      .Field("colorLetter", &MissionResources::colorLetter)
      .Field("sizeLetter", &MissionResources::sizeLetter)
      .Field("offsetLetter", &MissionResources::offsetLetter);
}

namespace {

// 5 x 7 capitals and digits, one row a byte from the top, bit 4 the left column.
struct GlyphRow {
  char c;
  std::array<uint8_t, 7> rows;
};
// Glyph scans this table from the top and takes the first match, so a character needs just one row
// here. A row byte reads as five columns: 0x0E is 01110, which lights the middle three dots.
// Lower-case letters have no entry.
constexpr GlyphRow kFont[] = {
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}},
    {'D', {0x1C, 0x12, 0x11, 0x11, 0x11, 0x12, 0x1C}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}},
    {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}},
    {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}},
    {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}},
    {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}},
    {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}},
    {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}},
    {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x0A, 0x04, 0x04, 0x04, 0x04}},
    {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}},
    {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}},
    {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}},
    {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}},
    {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}},
    {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
};

constexpr int kCell = 8;   // pixels per dot
constexpr int kSide = 64;  // the picture is kSide x kSide
// Centres the 40 x 56 pixel glyph: kLeft is (64 - 40) / 2 = 12 and kTop is (64 - 56) / 2 = 4. The
// rim reaches 2 pixels beyond a dot, so a larger kCell must still leave at least 2 pixels at the
// top and bottom.
constexpr int kLeft = (kSide - 5 * kCell) / 2, kTop = (kSide - 7 * kCell) / 2;

// The letter in white with a dark rim on a clear ground, so it reads on any token colour.
Picture LetterPicture(const std::vector<uint8_t>& rows) {
  Picture pic;
  pic.width = pic.height = kSide;
  // Zero alpha everywhere is the clear ground; the loops below write only letter and rim pixels.
  pic.rgba.assign(size_t(kSide) * kSide * 4, 0);
  auto dot = [&](int x, int y) {
    int cx = (x - kLeft) / kCell, cy = (y - kTop) / kCell;
    // The left and top tests are needed beside the cell numbers because integer division rounds
    // towards zero: x = 5 gives -7 / 8 = 0 and would pass for column 0. Rim probes also ask for
    // coordinates from -2 to 65, and this test turns them away before rows is indexed.
    if (x < kLeft || y < kTop || cx >= 5 || cy >= 7) return false;
    return ((rows[cy] >> (4 - cx)) & 1) != 0;
  };
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      uint8_t* px = &pic.rgba[(size_t(y) * kSide + x) * 4];
      bool rim = false;
      // Looks for a lit dot in the 5 x 5 pixels around this one and stops at the first. The letter
      // is tested before the rim below, since a lit pixel finds itself here too.
      for (int dy = -2; dy <= 2 && !rim; ++dy)
        for (int dx = -2; dx <= 2 && !rim; ++dx) rim = dot(x + dx, y + dy);
      if (dot(x, y)) {
        px[0] = px[1] = px[2] = px[3] = 255;
      } else if (rim) {
        px[0] = 20, px[1] = 30, px[2] = 60, px[3] = 255;
      }
    }
  return pic;
}

}  // namespace

std::vector<uint8_t> MissionResources::Glyph(char letter) {
  for (const GlyphRow& g : kFont)
    if (g.c == letter) return {g.rows.begin(), g.rows.end()};
  return std::vector<uint8_t>(7, 0);
}

void MissionResources::Awake() {
  // Cleared first, so waking again does not add the same entries twice.
  Modules::listMissions.clear();
  // The longer list decides the count: three icons and two models give three entries, the last
  // with a null model.
  size_t kinds = std::max(iconMissions.size(), modelMissions.size());
  for (size_t i = 0; i < kinds; ++i)
    Modules::listMissions.emplace_back(i < iconMissions.size() ? iconMissions[i] : nullptr,
                                       i < modelMissions.size() ? modelMissions[i] : nullptr);
  Modules::listChallenge.clear();
  // Without a token to copy, the challenge list stays empty while the mission list is already
  // filled.
  if (!modelLetter) return;
  World& w = world();
  for (char c : letters) {
    std::vector<uint8_t> rows = Glyph(c);
    // Glyph reports an unknown character as seven zero rows. Such a character gets no entry, so
    // positions in listChallenge can differ from positions in `letters`.
    if (std::all_of(rows.begin(), rows.end(), [](uint8_t r) { return r == 0; })) {
      Log().warn("MissionResources: no picture for the letter '{}'", c);
      continue;
    }
    std::string texture = std::string("Letter.") + c;
    // The asset name is the key: a repeated letter or a second wake reuses the picture already
    // stored.
    if (!w.assets().Find<TextureAsset>(texture)) {
      auto a = std::make_unique<TextureAsset>();
      a->name = texture;
      a->image = LetterPicture(rows);
      w.assets().Add(std::move(a));
    }
    // The token copies stay off under this object; the track clones them when it lays one.
    GameObject* model = w.Clone(modelLetter, gameObject());
    model->setName(std::string("Letter") + c);
    model->SetActive(false);
    GameObject* face = w.CreateObject("Face");
    GameObject* mesh = Modules::GetChildGameObject(model, "Mesh");
    // Hung under the Mesh child when there is one, so the letter follows that part's movement; the
    // offset and scale below are relative to this parent.
    face->SetParent(mesh ? mesh : model, false);
    face->transform().setLocalPosition(offsetLetter);
    face->transform().setLocalScale(Vec3(sizeLetter, sizeLetter, 1.0f));
    auto* mr = face->AddComponent<MeshRenderer>();
    mr->mesh = "quad";
    mr->material = "transparent";
    mr->texture = texture;
    mr->color = colorLetter;
    Modules::listChallenge.emplace_back(std::string(1, c), model);
  }
}

}  // namespace tz
