/*
 * Paints the interface's icons as layered shapes and adds them to a world's assets as sprites.
 * Each drawing function fills shapes in fractions of the picture, y growing downwards and colours
 * written as RRGGBBAA, and a later fill covers an earlier one. Tables tie a name to a size, a
 * drawing function and a sliced flag, while flags are recognised by their name alone. Registration
 * walks the joined name lists, takes a prebuilt picture where one of the right size was decoded,
 * and otherwise calls DrawIcon. An icon therefore needs both a way to be drawn and a place in a
 * list.
 */
#include "engine/ui/IconArt.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <optional>
#include <span>
#include <thread>
#include <utility>

#include "engine/core/ContentFile.h"
#include "engine/ui/CatalogueArt.h"
#include "engine/ui/IconPainter.h"
#include "engine/ui/Widgets.h"

namespace tz {

namespace {

// Threads that decode the built icons at start.
constexpr int kIconDecodeThreads = 4;

using namespace icon;

// Scales with r: for r = 0.28 the face has radius about 0.23, which leaves a dark rim of 0.05, and
// the star reaches 0.14.
void Coin(Painter& p, float cx, float cy, float r) {
  p.Fill(Circle(cx, cy, r), 0xc98a00ff);
  p.Fill(Circle(cx, cy, r * 0.82f), 0xffc928ff);
  p.Fill(Star(cx, cy, r * 0.5f, 0.45f), 0xfff1a0ff);
}
// The shaft starts about 0.19 from the ring's centre, inside its band of 0.1 to 0.22, so the parts
// join. One colour for all of them hides the overlaps.
void KeyShape(Painter& p, uint32_t c) {
  p.Fill(Ring(0.32f, 0.36f, 0.1f, 0.22f), c);
  p.Fill(Line({0.45f, 0.5f}, {0.82f, 0.86f}, 0.065f), c);
  p.Fill(Line({0.66f, 0.7f}, {0.76f, 0.6f}, 0.05f), c);
  p.Fill(Line({0.76f, 0.8f}, {0.86f, 0.7f}, 0.05f), c);
}
// Shared by the power-up and the reward icon, which differ only in the two colours passed in; the
// discs underneath stay grey.
void Board(Painter& p, uint32_t body, uint32_t stripe) {
  p.Fill(Polygon({{0.12f, 0.62f},
                  {0.2f, 0.5f},
                  {0.88f, 0.34f},
                  {0.92f, 0.42f},
                  {0.84f, 0.54f},
                  {0.16f, 0.7f}}),
         body);
  p.Fill(Line({0.28f, 0.58f}, {0.8f, 0.45f}, 0.025f), stripe);
  p.Fill(Circle(0.3f, 0.74f, 0.05f), 0x3a3a3aff);
  p.Fill(Circle(0.74f, 0.63f, 0.05f), 0x3a3a3aff);
}
// The wheels go first so that the body covers their upper parts.
void Bike(Painter& p) {
  p.Fill(Ring(0.25f, 0.68f, 0.08f, 0.15f), 0x303030ff);
  p.Fill(Ring(0.76f, 0.68f, 0.08f, 0.15f), 0x303030ff);
  p.Fill(Polygon({{0.25f, 0.66f},
                  {0.45f, 0.42f},
                  {0.7f, 0.42f},
                  {0.78f, 0.66f},
                  {0.6f, 0.6f},
                  {0.4f, 0.6f}}),
         0xe23b3bff);
  p.Fill(Line({0.66f, 0.42f}, {0.72f, 0.26f}, 0.03f), 0x303030ff);
  p.Fill(Line({0.64f, 0.26f}, {0.8f, 0.26f}, 0.03f), 0x303030ff);
  p.Fill(Polygon({{0.08f, 0.52f}, {0.3f, 0.5f}, {0.08f, 0.58f}}), 0xffa21fff);
}
void Rocket(Painter& p) {
  p.Fill(RoundRect(0.36f, 0.16f, 0.64f, 0.72f, 0.12f), 0xd8dde6ff);
  // The nose has the body's full width, 0.36 to 0.64, and is painted after it to cover the rounded
  // top corners.
  p.Fill(Polygon({{0.36f, 0.3f}, {0.5f, 0.06f}, {0.64f, 0.3f}}), 0xe23b3bff);
  p.Fill(Circle(0.5f, 0.38f, 0.07f), 0x3aa0e8ff);
  p.Fill(Polygon({{0.36f, 0.5f}, {0.22f, 0.72f}, {0.36f, 0.7f}}), 0xe23b3bff);
  p.Fill(Polygon({{0.64f, 0.5f}, {0.78f, 0.72f}, {0.64f, 0.7f}}), 0xe23b3bff);
  p.Fill(Polygon({{0.4f, 0.72f}, {0.5f, 0.95f}, {0.6f, 0.72f}}), 0xffa21fff);
  // Both flames start at the body's lower edge, 0.72; the pale one ends at 0.85, inside the orange
  // one, and must come second to be seen.
  p.Fill(Polygon({{0.45f, 0.72f}, {0.5f, 0.85f}, {0.55f, 0.72f}}), 0xfff1a0ff);
}
void Magnet(Painter& p) {
  // Cutting away everything below the ring's centre line, y = 0.45, leaves the upper arch.
  Shape u = Minus(Union(Ring(0.5f, 0.45f, 0.14f, 0.32f), Rect(0, 0, 0, 0)),
                  Rect(0.0f, 0.45f, 1.0f, 1.0f));
  p.Fill(u, 0xe23b3bff);
  // The arms continue the arch's cut ends, so their x ranges come from its radii: 0.5 - 0.32 =
  // 0.18 to 0.5 - 0.14 = 0.36, mirrored on the right. Change the ring and these four rectangles
  // must follow.
  p.Fill(Rect(0.18f, 0.45f, 0.36f, 0.7f), 0xe23b3bff);
  p.Fill(Rect(0.64f, 0.45f, 0.82f, 0.7f), 0xe23b3bff);
  p.Fill(Rect(0.18f, 0.7f, 0.36f, 0.86f), 0xd8dde6ff);
  p.Fill(Rect(0.64f, 0.7f, 0.82f, 0.86f), 0xd8dde6ff);
}
void Sneaker(Painter& p) {
  p.Fill(Polygon({{0.12f, 0.7f},
                  {0.16f, 0.42f},
                  {0.36f, 0.4f},
                  {0.5f, 0.56f},
                  {0.84f, 0.6f},
                  {0.9f, 0.72f}}),
         0x3aa0e8ff);
  // The sole starts at 0.7 while the toe's lowest corner is at 0.72, so painting it second hides
  // the upper's slanting lower edge.
  p.Fill(Rect(0.1f, 0.7f, 0.92f, 0.8f), 0xf2f2f2ff);
  p.Fill(Line({0.3f, 0.5f}, {0.38f, 0.58f}, 0.02f), 0xf2f2f2ff);
  p.Fill(Polygon({{0.16f, 0.42f}, {0.06f, 0.3f}, {0.24f, 0.4f}}), 0xf2f2f2ff);  // a wing
  p.Fill(Polygon({{0.2f, 0.41f}, {0.14f, 0.22f}, {0.3f, 0.4f}}), 0xf2f2f2ff);
}
// Each stroke of the digit starts where the one before it ends, which keeps it free of gaps.
void TwoX(Painter& p) {
  p.Fill(Circle(0.5f, 0.5f, 0.44f), 0x7a3ad8ff);
  p.Fill(Line({0.2f, 0.36f}, {0.38f, 0.36f}, 0.04f), 0xffffffff);  // "2"
  p.Fill(Line({0.38f, 0.36f}, {0.38f, 0.5f}, 0.04f), 0xffffffff);
  p.Fill(Line({0.38f, 0.5f}, {0.2f, 0.5f}, 0.04f), 0xffffffff);
  p.Fill(Line({0.2f, 0.5f}, {0.2f, 0.64f}, 0.04f), 0xffffffff);
  p.Fill(Line({0.2f, 0.64f}, {0.38f, 0.64f}, 0.04f), 0xffffffff);
  p.Fill(Line({0.5f, 0.36f}, {0.78f, 0.64f}, 0.045f), 0xffffffff);  // "x"
  p.Fill(Line({0.78f, 0.36f}, {0.5f, 0.64f}, 0.045f), 0xffffffff);
}

// Flags, 3:2.
void Stripes(Painter& p, bool vertical, std::initializer_list<uint32_t> colours) {
  int n = static_cast<int>(colours.size()), i = 0;
  for (uint32_t c : colours) {
    // Neighbouring bands compute their common edge the same way, so they meet exactly: three
    // colours give 0 to 1/3, 1/3 to 2/3 and 2/3 to 1. The float conversion avoids an integer
    // division, which would give 0 for the first two edges.
    float a = float(i) / n, b = float(i + 1) / n;
    p.Fill(vertical ? Rect(a, 0, b, 1) : Rect(0, a, 1, b), c);
    ++i;
  }
}
// Each listed code covers the whole picture. An unlisted one paints nothing, and DrawIcon relies
// on that to report an unknown flag.
void Flag(Painter& p, const std::string& code) {
  if (code == "EN") {
    p.Fill(Rect(0, 0, 1, 1), 0x012169ff);
    p.Fill(Line({0, 0}, {1, 1}, 0.1f), 0xffffffff);
    p.Fill(Line({1, 0}, {0, 1}, 0.1f), 0xffffffff);
    p.Fill(Line({0, 0}, {1, 1}, 0.035f), 0xc8102eff);
    p.Fill(Line({1, 0}, {0, 1}, 0.035f), 0xc8102eff);
    // The upright cross comes after the diagonals to hide where they meet. Its bars have different
    // fractions because the picture is wider than high: in red, 0.12 of 72 pixels is about 8.6 and
    // 0.2 of 48 is 9.6.
    p.Fill(Rect(0.4f, 0, 0.6f, 1), 0xffffffff);
    p.Fill(Rect(0, 0.33f, 1, 0.67f), 0xffffffff);
    p.Fill(Rect(0.44f, 0, 0.56f, 1), 0xc8102eff);
    p.Fill(Rect(0, 0.4f, 1, 0.6f), 0xc8102eff);
  } else if (code == "RU") {
    Stripes(p, false, {0xffffffff, 0x0039a6ff, 0xd52b1eff});
  } else if (code == "FR") {
    Stripes(p, true, {0x0055a4ff, 0xffffffff, 0xef4135ff});
  } else if (code == "DE") {
    Stripes(p, false, {0x000000ff, 0xdd0000ff, 0xffce00ff});
  } else if (code == "ES") {
    p.Fill(Rect(0, 0, 1, 1), 0xaa151bff);
    // The middle band takes half the height, so Stripes, which divides evenly, cannot draw this
    // one.
    p.Fill(Rect(0, 0.25f, 1, 0.75f), 0xf1bf00ff);
    p.Fill(RoundRect(0.24f, 0.36f, 0.36f, 0.62f, 0.03f), 0xaa151bff);
  } else if (code == "PT") {
    p.Fill(Rect(0, 0, 1, 1), 0xff0000ff);
    p.Fill(Rect(0, 0, 0.4f, 1), 0x006600ff);
    // Centred on x = 0.4, the border between the green and the red.
    p.Fill(Ring(0.4f, 0.5f, 0.12f, 0.19f), 0xffcc00ff);
    p.Fill(Circle(0.4f, 0.5f, 0.12f), 0xffffffff);
    p.Fill(RoundRect(0.35f, 0.42f, 0.45f, 0.58f, 0.03f), 0xff0000ff);
  } else if (code == "SA") {
    p.Fill(Rect(0, 0, 1, 1), 0x006c35ff);
    p.Fill(Rect(0.22f, 0.34f, 0.78f, 0.42f), 0xffffffff);  // the script band, drawn as a bar
    p.Fill(Line({0.26f, 0.62f}, {0.74f, 0.62f}, 0.02f), 0xffffffff);  // the sword
    p.Fill(Polygon({{0.74f, 0.58f}, {0.8f, 0.62f}, {0.74f, 0.66f}}), 0xffffffff);
  } else if (code == "JP") {
    p.Fill(Rect(0, 0, 1, 1), 0xffffffff);
    p.Fill(Circle(0.5f, 0.5f, 0.3f), 0xbc002dff);
  } else if (code == "KR") {
    p.Fill(Rect(0, 0, 1, 1), 0xffffffff);
    p.Fill(Circle(0.5f, 0.5f, 0.25f), 0x003478ff);
    // The red upper half lies over a full blue disc. The two small discs then bend the straight
    // border into a wave: their radius is half of 0.25 and their centres are 0.125 to either side,
    // so they touch at the middle. They must come last.
    p.Fill(Minus(Circle(0.5f, 0.5f, 0.25f), Rect(0, 0.5f, 1, 1)), 0xc60c30ff);
    p.Fill(Circle(0.375f, 0.5f, 0.125f), 0xc60c30ff);
    p.Fill(Circle(0.625f, 0.5f, 0.125f), 0x003478ff);
    // Each bar rises to the right around its centre: for (0.16, 0.2) it runs from (0.11, 0.25) to
    // (0.21, 0.15).
    for (Vec2 c : {Vec2{0.16f, 0.2f}, Vec2{0.84f, 0.2f}, Vec2{0.16f, 0.8f}, Vec2{0.84f, 0.8f}})
      p.Fill(Line(c - Vec2(0.05f, -0.05f), c + Vec2(0.05f, -0.05f), 0.03f), 0x000000ff);
  } else if (code == "CN") {
    p.Fill(Rect(0, 0, 1, 1), 0xee1c25ff);
    p.Fill(Star(0.17f, 0.25f, 0.15f, 0.38f), 0xffff00ff);
    for (Vec2 c : {Vec2{0.33f, 0.1f}, Vec2{0.4f, 0.2f}, Vec2{0.4f, 0.35f}, Vec2{0.33f, 0.45f}})
      p.Fill(Star(c.x, c.y, 0.05f, 0.38f, 5, 0.3f), 0xffff00ff);
  } else if (code == "VN") {
    p.Fill(Rect(0, 0, 1, 1), 0xda251dff);
    p.Fill(Star(0.5f, 0.52f, 0.3f, 0.38f), 0xffff00ff);
  }
}

// The edge colour stays visible as a border of 0.06, and the lighter top covers the upper half of
// the body. Corner radii must stay within the 0.3 that RegisterIconSprites reserves as the sliced
// border, or stretching would distort them.
void ButtonBg(Painter& p, uint32_t top, uint32_t bottom, uint32_t edge) {
  p.Fill(RoundRect(0.0f, 0.0f, 1.0f, 1.0f, 0.25f), edge);
  p.Fill(RoundRect(0.06f, 0.06f, 0.94f, 0.94f, 0.2f), bottom);
  p.Fill(RoundRect(0.06f, 0.06f, 0.94f, 0.5f, 0.2f), top);
}

// Built on the first call and kept for the whole run, so pointers to its entries stay valid. Being
// listed here makes a name drawable, but AllIconNames decides what gets registered.
const std::vector<IconEntry>& Entries() {
  static const std::vector<IconEntry> all = {
      // Power-up timer panels.
      {"IconSneaker", 96, 96, Sneaker, false},
      {"IconMagnet", 96, 96, Magnet, false},
      {"IconJetpack", 96, 96, Rocket, false},
      {"IconMultiplier", 96, 96, TwoX, false},
      {"IconHoverboard", 96, 96, [](Painter& p) { Board(p, 0x3aa0e8ff, 0xffffffff); }, false},
      {"IconHoverbike", 96, 96, Bike, false},
      // Reward kinds 0..4.
      {"RewardCoins", 96, 96,
       [](Painter& p) {
         Coin(p, 0.38f, 0.6f, 0.28f);
         // The centres are 0.3 apart, less than two radii, so this coin overlaps the first and
         // appears in front.
         Coin(p, 0.62f, 0.42f, 0.28f);
       },
       false},
      {"RewardKeys", 96, 96, [](Painter& p) { KeyShape(p, 0xffb020ff); }, false},
      {"RewardHoverboard", 96, 96, [](Painter& p) { Board(p, 0x2fbf4fff, 0xfff1a0ff); }, false},
      {"RewardHeadStart", 96, 96, Bike, false},
      {"RewardScoreBooster", 96, 96,
       [](Painter& p) {
         p.Fill(Circle(0.5f, 0.5f, 0.44f), 0x2f7fe0ff);
         p.Fill(Polygon({{0.5f, 0.14f},
                         {0.8f, 0.5f},
                         {0.6f, 0.5f},
                         {0.6f, 0.84f},
                         {0.4f, 0.84f},
                         {0.4f, 0.5f},
                         {0.2f, 0.5f}}),
                0xffffffff);
       },
       false},
      // Mission item kinds 0..2: a star, a tram ticket, a gem.
      {"MissionStar", 96, 96,
       [](Painter& p) {
         // The larger dark star shows around the smaller one as an outline.
         p.Fill(Star(0.5f, 0.53f, 0.5f, 0.26f), 0x9a6a00ff);
         p.Fill(Star(0.5f, 0.53f, 0.43f, 0.22f), 0xffdc28ff);
       },
       false},
      {"MissionTicket", 96, 96,
       [](Painter& p) {
         p.Fill(RoundRect(0.08f, 0.24f, 0.92f, 0.76f, 0.08f), 0x1d4f8aff);
         // Inset by 0.04 on each side, which leaves the blue shape showing as a frame.
         p.Fill(RoundRect(0.12f, 0.28f, 0.88f, 0.72f, 0.06f), 0xff8c1eff);
         p.Fill(Rect(0.62f, 0.3f, 0.65f, 0.7f), 0x1d4f8aff);
         p.Fill(Rect(0.2f, 0.38f, 0.55f, 0.44f), 0xfff1a0ff);
         p.Fill(Rect(0.2f, 0.52f, 0.48f, 0.58f), 0xfff1a0ff);
       },
       false},
      {"MissionGem", 96, 96,
       [](Painter& p) {
         p.Fill(Polygon({{0.5f, 0.9f}, {0.9f, 0.4f}, {0.74f, 0.18f}, {0.26f, 0.18f}, {0.1f, 0.4f}}),
                0x5a1d8aff);
         p.Fill(
             Polygon({{0.5f, 0.82f}, {0.82f, 0.41f}, {0.7f, 0.24f}, {0.3f, 0.24f}, {0.18f, 0.41f}}),
             0xb45af0ff);
         // The bright facet shares the body's top corners and ends at y = 0.41, the height of its
         // widest points.
         p.Fill(Polygon({{0.3f, 0.24f}, {0.7f, 0.24f}, {0.6f, 0.41f}, {0.4f, 0.41f}}), 0xe6c8ffff);
       },
       false},
      // The ranking buttons' trophy.
      {"IconRank", 96, 96,
       [](Painter& p) {
         const uint32_t gold = 0xffc928ff, dark = 0xc98a00ff;
         // Painted before the cup so that it covers their inner sides.
         for (float s : {-1.0f, 1.0f})  // handles
           p.Fill(Minus(Ring(0.5f + s * 0.26f, 0.34f, 0.07f, 0.12f),
                        Rect(s < 0 ? 0.5f : 0.0f, 0, s < 0 ? 1.0f : 0.5f, 1)),
                  dark);
         // The ellipse reaches down to 0.2 + 0.42 = 0.62, just past the stem's top at 0.6, so no
         // gap opens between them. The cut at 0.14 makes the flat opening that the rim then
         // covers.
         p.Fill(Minus(Ellipse(0.5f, 0.2f, 0.28f, 0.42f), Rect(0, 0, 1, 0.14f)), gold);  // cup
         p.Fill(Rect(0.22f, 0.14f, 0.78f, 0.19f), dark);
         p.Fill(Rect(0.45f, 0.6f, 0.55f, 0.76f), dark);  // stem
         p.Fill(RoundRect(0.3f, 0.76f, 0.7f, 0.9f, 0.03f), gold);
         p.Fill(Rect(0.38f, 0.8f, 0.62f, 0.85f), dark);
         p.Fill(Star(0.5f, 0.36f, 0.13f, 0.45f), 0xfff1a0ff);
       },
       false},
      // The picture of a player who has none (list rows, the rival marker): a head and
      // shoulders on a round ground.
      {"AvatarNull", 96, 96,
       [](Painter& p) {
         p.Fill(Circle(0.5f, 0.5f, 0.5f), 0x8fa6bcff);
         p.Fill(Circle(0.5f, 0.5f, 0.46f), 0xb4c6d8ff);
         p.Fill(Circle(0.5f, 0.38f, 0.17f), 0xf2f6faff);
         // The shoulders' ellipse extends below the picture; clipping it to the inner disc keeps
         // the darker border whole.
         p.Fill(Intersect(Ellipse(0.5f, 0.9f, 0.3f, 0.3f), Circle(0.5f, 0.5f, 0.46f)), 0xf2f6faff);
       },
       false},
      // Backgrounds, sliced: the corners stay round at any size.
      {"ButtonGreen", 64, 64, [](Painter& p) { ButtonBg(p, 0x6fe06fff, 0x2fbf4fff, 0x1d7a32ff); },
       true},
      {"ButtonBlue", 64, 64, [](Painter& p) { ButtonBg(p, 0x6fc0ffff, 0x2f7fe0ff, 0x1d4f8aff); },
       true},
      {"ButtonRed", 64, 64, [](Painter& p) { ButtonBg(p, 0xff7a6fff, 0xe23b3bff, 0x8a1d1dff); },
       true},
      {"ButtonYellow", 64, 64, [](Painter& p) { ButtonBg(p, 0xffe27aff, 0xffb020ff, 0x9a6a00ff); },
       true},
      {"ButtonGrey", 64, 64, [](Painter& p) { ButtonBg(p, 0xd0d0d0ff, 0xa0a0a0ff, 0x5a5a5aff); },
       true},
      {"PanelBackground", 64, 64,
       [](Painter& p) {
         // An alpha of f0, 240 of 255, leaves the panel slightly see-through. The corner radius of
         // 0.3 exactly fills the sliced border.
         p.Fill(RoundRect(0, 0, 1, 1, 0.3f), 0x14233cf0);
         p.Fill(RoundRect(0.05f, 0.05f, 0.95f, 0.95f, 0.26f), 0x1f3a5ff0);
       },
       true},
      {"Circle", 64, 64, [](Painter& p) { p.Fill(Circle(0.5f, 0.5f, 0.5f), 0xffffffff); }, false},
      {"White", 4, 4, [](Painter& p) { p.Fill(Rect(0, 0, 1, 1), 0xffffffff); }, false},
  };
  return all;
}

// The entry drawing `name`, from this file's table or the catalogue's; null for a flag or an
// unknown name.
const IconEntry* FindEntry(const std::string& name) {
  // The first match wins, so a name present in both tables is drawn from this file's entry.
  for (const std::vector<IconEntry>* table : {&Entries(), &CatalogueIconEntries()})
    for (const IconEntry& e : *table)
      if (name == e.name) return &e;
  return nullptr;
}

}  // namespace

const std::vector<std::string>& PowerUpIconNames() {
  static const std::vector<std::string> n = {"IconSneaker",    "IconMagnet",     "IconJetpack",
                                             "IconMultiplier", "IconHoverboard", "IconHoverbike"};
  return n;
}
// In the same order as the table's reward entries, which are numbered 0 to 4 there.
const std::vector<std::string>& RewardIconNames() {
  static const std::vector<std::string> n = {"RewardCoins", "RewardKeys", "RewardHoverboard",
                                             "RewardHeadStart", "RewardScoreBooster"};
  return n;
}
// Follows the table's mission item order, kinds 0 to 2.
const std::vector<std::string>& MissionIconNames() {
  static const std::vector<std::string> n = {"MissionStar", "MissionTicket", "MissionGem"};
  return n;
}

// Each name must be "Flag" plus exactly two letters, since DrawIcon and IconSize test for a length
// of six.
const std::vector<std::string>& FlagIconNames() {
  static const std::vector<std::string> n = {"FlagEN", "FlagRU", "FlagFR", "FlagDE",
                                             "FlagES", "FlagPT", "FlagSA", "FlagJP",
                                             "FlagKR", "FlagCN", "FlagVN"};
  return n;
}
const std::vector<std::string>& PageIconNames() {
  static const std::vector<std::string> n = {"IconRank", "AvatarNull"};
  return n;
}
// Also holds the panel and two plain white shapes, which are not sliced.
const std::vector<std::string>& ButtonSpriteNames() {
  static const std::vector<std::string> n = {"ButtonGreen",  "ButtonBlue", "ButtonRed",
                                             "ButtonYellow", "ButtonGrey", "PanelBackground",
                                             "Circle",       "White"};
  return n;
}

// Returns an empty Picture for a name it cannot draw, which callers test with valid().
Picture DrawIcon(const std::string& name) {
  if (name.rfind("Flag", 0) == 0 && name.size() == 6) {
    Painter p(72, 48);
    Flag(p, name.substr(4));
    Picture pic = p.Take();
    bool any = false;
    // Looks at the alpha bytes, at offsets 3, 7, 11 and so on. If all are zero, the code after
    // "Flag" was not a known one and the blank canvas is dropped.
    for (size_t i = 3; i < pic.rgba.size(); i += 4) any = any || pic.rgba[i];
    return any ? pic : Picture{};
  }
  if (const IconEntry* e = FindEntry(name)) {
    Painter p(e->w, e->h);
    e->draw(p);
    return p.Take();
  }
  return {};
}

namespace {

// The size DrawIcon draws `name` at (0 x 0 for a name it does not know).
std::pair<int, int> IconSize(const std::string& name) {
  // The test and the size must match those in DrawIcon, or prebuilt flags would be refused for
  // their size and drawn again.
  if (name.rfind("Flag", 0) == 0 && name.size() == 6) return {72, 48};
  if (const IconEntry* e = FindEntry(name)) return {e->w, e->h};
  return {0, 0};
}

}  // namespace

const std::vector<std::string>& AllIconNames() {
  // Joins the lists once, on the first call. A new icon whose name is in none of them can be drawn
  // by DrawIcon but is not registered.
  static const std::vector<std::string> all = [] {
    std::vector<std::string> names;
    for (auto* list :
         {&PowerUpIconNames(), &RewardIconNames(), &MissionIconNames(), &FlagIconNames(),
          &PageIconNames(), &ButtonSpriteNames(), &CatalogueIconNames()})
      names.insert(names.end(), list->begin(), list->end());
    return names;
  }();
  return all;
}

// An empty folder name means no files are read, so each missing sprite is drawn by code.
void RegisterIconSprites(World& world) { RegisterIconSprites(world, std::string()); }

// Works in three passes: read the files, decode them, add the sprites. Only the decoding is spread
// over threads; the world's assets are used by the calling thread alone.
void RegisterIconSprites(World& world, const std::string& contentDir) {
  // The pictures the build drew into the content (icons/NAME.png), read here and decoded on a
  // few threads side by side (decoding them one after another was most of this); each is used
  // when it is there and of the size the code draws, else (a cross build, a content folder
  // without them) drawn now.
  const std::vector<std::string>& names = AllIconNames();
  // Both vectors run parallel to names and get their full size now, so threads can write different
  // elements without a lock or a reallocation.
  std::vector<std::optional<std::string>> files(names.size());
  std::vector<Picture> pictures(names.size());
  for (size_t i = 0; i < names.size(); ++i)
    if (!contentDir.empty() && !world.assets().Find<Sprite>(names[i]))
      files[i] = ReadContentFile(contentDir, "icons/" + names[i] + ".png");
  std::atomic<size_t> next{0};
  auto decode = [&] {
    // fetch_add returns the value before the increment, so each index goes to exactly one thread:
    // the first caller gets 0, the next 1. A thread stops once its index reaches the number of
    // names.
    for (size_t i; (i = next.fetch_add(1)) < names.size();) {
      if (!files[i]) continue;
      std::optional<Picture> read = DecodeImage(std::span<const uint8_t>(
          reinterpret_cast<const uint8_t*>(files[i]->data()), files[i]->size()));
      // A picture that fails to decode or has another size leaves its slot empty; a 64 x 64 file
      // for IconRank, drawn at 96 x 96, is ignored this way.
      if (read && std::pair(read->width, read->height) == IconSize(names[i]))
        pictures[i] = std::move(*read);
    }
  };
  std::vector<std::thread> helpers;
  // One fewer than the constant, because the calling thread runs decode too: three helpers make
  // four.
  for (int i = 0; i < kIconDecodeThreads - 1; ++i) helpers.emplace_back(decode);
  decode();
  // Must finish before the next loop reads the pictures, and before the local variables that
  // decode captures by reference go away.
  for (std::thread& t : helpers) t.join();
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string& n = names[i];
    // The earlier check only saved reading the file; this one keeps an existing sprite from being
    // replaced or added twice.
    if (world.assets().Find<Sprite>(n)) continue;
    Picture pic = std::move(pictures[i]);
    if (!pic.valid()) pic = DrawIcon(n);
    // A name that neither a file nor the code can supply is skipped silently.
    if (!pic.valid()) continue;
    auto s = Sprite::FromImage(n, std::move(pic));
    // The same border goes on all four sides, taken from the width: 64 * 0.3 = 19.2 pixels. This
    // suits square pictures, as the sliced ones in this file's table are. It is set before the
    // sprite is moved into the assets.
    if (const IconEntry* e = FindEntry(n); e && e->sliced) s->border = Vec4(e->w * 0.3f);
    world.assets().Add(std::move(s));
  }
}

}  // namespace tz
