#include "engine/ui/CatalogueArt.h"

#include "engine/ui/CataloguePalette.h"
#include "engine/ui/IconPainter.h"

namespace tz {

namespace icon {

namespace {

constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) {
  return r << 24 | g << 16 | b << 8 | 0xffu;
}

// ---- portraits: head and shoulders, seen from the front ---------------------------------

constexpr uint32_t Rgb(palette::Rgb8 c) { return Rgb(c.r, c.g, c.b); }

// The colours of a character's model (CataloguePalette.h).
struct Look {
  uint32_t skin, hair, top, accent;
  constexpr explicit Look(const palette::CharacterColours& c)
      : skin(Rgb(c.skin)), hair(Rgb(c.hair)), top(Rgb(c.top)), accent(Rgb(c.accent)) {}
};

constexpr uint32_t kInk = Rgb(30, 24, 28);
constexpr uint32_t kEyeWhite = Rgb(250, 250, 250);

void Shoulders(Painter& p, uint32_t top) {
  p.Fill(RoundRect(0.14f, 0.76f, 0.86f, 1.2f, 0.12f), top);
}

void Neck(Painter& p, uint32_t skin) { p.Fill(Rect(0.43f, 0.64f, 0.57f, 0.8f), skin); }

const Shape& Head() {
  static const Shape head = Ellipse(0.5f, 0.47f, 0.2f, 0.22f);
  return head;
}

// Eyes and mouth over the head; `eye` tints the pupils (a jackal's glow).
void Face(Painter& p, uint32_t eye = kInk) {
  for (float x : {0.42f, 0.58f}) {
    p.Fill(Ellipse(x, 0.49f, 0.04f, 0.045f), kEyeWhite);
    p.Fill(Circle(x + 0.005f, 0.5f, 0.024f), eye);
  }
  p.Fill(Line({0.45f, 0.6f}, {0.55f, 0.6f}, 0.012f), Rgb(150, 60, 60));
}

// The hair over the top of the head, down to `y` at the forehead.
Shape HairCap(float y) { return Minus(Ellipse(0.5f, 0.45f, 0.215f, 0.245f), Rect(0, y, 1, 1)); }

// A band across the forehead, clipped to the head.
Shape Headband(float y0, float y1) {
  return Intersect(Ellipse(0.5f, 0.47f, 0.205f, 0.225f), Rect(0, y0, 1, y1));
}

void Max(Painter& p) {
  const Look c(palette::kMax);
  Shoulders(p, c.top);
  p.Fill(RoundRect(0.36f, 0.74f, 0.64f, 0.84f, 0.05f), Rgb(190, 40, 38));  // the hood's edge
  Neck(p, c.skin);
  p.Fill(Head(), c.skin);
  // Spiky hair out from under the cap, the cap worn backwards (its brim behind).
  for (float x : {0.36f, 0.5f, 0.64f})
    p.Fill(Polygon({{x - 0.07f, 0.3f}, {x + 0.07f, 0.3f}, {x + 0.02f, 0.42f}}), c.hair);
  p.Fill(HairCap(0.33f), c.accent);
  p.Fill(RoundRect(0.3f, 0.3f, 0.7f, 0.35f, 0.02f), Rgb(20, 90, 180));
  Face(p);
}

void Stella(Painter& p) {
  const Look c(palette::kStella);
  p.Fill(Ellipse(0.5f, 0.55f, 0.25f, 0.27f), c.hair);   // long hair behind the head
  p.Fill(Ellipse(0.76f, 0.26f, 0.08f, 0.15f), c.hair);  // the high ponytail
  Shoulders(p, c.top);
  Neck(p, c.skin);
  p.Fill(Head(), c.skin);
  p.Fill(HairCap(0.38f), c.hair);
  p.Fill(Ellipse(0.66f, 0.22f, 0.09f, 0.05f), c.accent);  // the bow
  Face(p);
}

void Tadita(Painter& p) {
  const Look c(palette::kTadita);
  Shoulders(p, c.top);
  p.Fill(Rect(0.14f, 0.86f, 0.86f, 0.9f), c.accent);  // the tunic's pattern
  Neck(p, c.skin);
  // The feather stands up behind the head.
  p.Fill(Polygon({{0.66f, 0.3f}, {0.76f, 0.04f}, {0.82f, 0.06f}, {0.72f, 0.32f}}),
         Rgb(palette::kTaditaFeather));
  p.Fill(Polygon({{0.75f, 0.06f}, {0.76f, 0.02f}, {0.83f, 0.04f}, {0.82f, 0.08f}}),
         Rgb(palette::kTaditaFeatherTip));
  p.Fill(Head(), c.skin);
  p.Fill(HairCap(0.37f), c.hair);
  p.Fill(Headband(0.31f, 0.36f), c.accent);
  // Two braids down the sides, tied in the accent colour.
  for (float x : {0.29f, 0.71f}) {
    p.Fill(RoundRect(x - 0.04f, 0.42f, x + 0.04f, 0.84f, 0.04f), c.hair);
    p.Fill(Ellipse(x, 0.78f, 0.045f, 0.025f), c.accent);
  }
  Face(p);
}

void Akio(Painter& p) {
  const Look c(palette::kAkio);
  Shoulders(p, c.top);
  // The gi's crossed lapels.
  p.Fill(Line({0.4f, 0.78f}, {0.54f, 1.0f}, 0.022f), kInk);
  p.Fill(Line({0.6f, 0.78f}, {0.5f, 0.94f}, 0.022f), kInk);
  Neck(p, c.skin);
  p.Fill(Head(), c.skin);
  for (int i = 0; i < 5; ++i) {
    float x = 0.3f + i * 0.1f;
    p.Fill(Polygon({{x - 0.06f, 0.3f}, {x + (i - 2) * 0.03f, 0.12f}, {x + 0.06f, 0.3f}}), c.hair);
  }
  p.Fill(HairCap(0.35f), c.hair);
  p.Fill(Headband(0.33f, 0.38f), c.accent);
  p.Fill(Polygon({{0.68f, 0.35f}, {0.84f, 0.44f}, {0.8f, 0.48f}, {0.68f, 0.38f}}), c.accent);
  Face(p);
}

void Runubis(Painter& p) {
  const Look c(palette::kRunubis);
  Shoulders(p, c.top);
  // The gold collar with its blue stripe.
  p.Fill(Ellipse(0.5f, 0.8f, 0.3f, 0.08f), c.accent);
  p.Fill(Intersect(Ellipse(0.5f, 0.8f, 0.3f, 0.08f), Rect(0, 0.8f, 1, 0.83f)),
         Rgb(palette::kRunubisCollarStripe));
  Neck(p, c.skin);
  // Tall ears with gold insides.
  for (float s : {-1.0f, 1.0f}) {
    float x = 0.5f + s * 0.13f;
    p.Fill(Polygon({{x - 0.08f, 0.36f}, {x + s * 0.03f, 0.02f}, {x + 0.08f, 0.36f}}), c.skin);
    p.Fill(Polygon({{x - 0.035f, 0.32f}, {x + s * 0.02f, 0.1f}, {x + 0.035f, 0.32f}}), c.accent);
  }
  p.Fill(Head(), c.skin);
  // The long snout, its dark tip low in the face, and glowing eyes.
  p.Fill(RoundRect(0.42f, 0.5f, 0.58f, 0.68f, 0.06f), Rgb(55, 52, 62));
  p.Fill(Ellipse(0.5f, 0.64f, 0.045f, 0.03f), Rgb(10, 10, 12));
  for (float x : {0.41f, 0.59f})
    p.Fill(Ellipse(x, 0.45f, 0.045f, 0.025f), Rgb(palette::kRunubisEyeGlow));
}

void RockStar(Painter& p) {
  const Look c(palette::kRockStar);
  Shoulders(p, c.top);
  p.Fill(Star(0.5f, 0.9f, 0.08f, 0.45f), c.accent);
  for (float x : {0.24f, 0.76f})
    p.Fill(Circle(x, 0.84f, 0.025f), Rgb(palette::kRockStarStuds));  // studs
  Neck(p, c.skin);
  p.Fill(Head(), c.skin);
  // A red mohawk: a row of spikes along the middle of the head.
  for (int i = 0; i < 4; ++i) {
    float y = 0.08f + i * 0.06f;
    p.Fill(
        Polygon({{0.45f, y + 0.12f}, {0.5f + (i - 1.5f) * 0.01f, y - 0.04f}, {0.55f, y + 0.12f}}),
        c.hair);
  }
  p.Fill(RoundRect(0.44f, 0.2f, 0.56f, 0.33f, 0.05f), c.hair);
  Face(p);
  // Dark glasses over the eyes.
  p.Fill(RoundRect(0.34f, 0.44f, 0.66f, 0.53f, 0.03f), Rgb(palette::kRockStarGlasses));
  p.Fill(Rect(0.36f, 0.455f, 0.42f, 0.47f), Rgb(90, 90, 110));
}

void Kiki(Painter& p) {
  const Look c(palette::kKiki);
  p.Fill(Circle(0.5f, 0.3f, 0.3f), c.hair);  // the big hair puff
  Shoulders(p, c.top);
  p.Fill(Rect(0.14f, 0.92f, 0.86f, 0.96f), Rgb(palette::kKikiSash));  // the sash
  Neck(p, c.skin);
  p.Fill(Head(), c.skin);
  p.Fill(HairCap(0.34f), c.hair);
  // Pink headphones: the band over the puff and a cup on each ear.
  p.Fill(Minus(Ring(0.5f, 0.4f, 0.25f, 0.29f), Rect(0, 0.4f, 1, 1)), c.accent);
  for (float x : {0.27f, 0.73f})
    p.Fill(RoundRect(x - 0.05f, 0.4f, x + 0.05f, 0.56f, 0.04f), c.accent);
  Face(p);
}

// ---- boards: seen from above, nose to the right -----------------------------------------

// The colours of a board's model (CataloguePalette.h).
struct Board {
  uint32_t deck, trim, detail;
  constexpr explicit Board(const palette::BoardColours& c)
      : deck(Rgb(c.deck)), trim(Rgb(c.trim)), detail(Rgb(c.detail)) {}
};

// A deck from x0 to x1, `w` high, centred on the picture's middle line, with a rim.
void Deck(Painter& p, float x0, float x1, float w, uint32_t top, uint32_t rim) {
  float r = w * 0.5f;
  p.Fill(RoundRect(x0 - 0.015f, 0.5f - r - 0.03f, x1 + 0.015f, 0.5f + r + 0.03f, r + 0.03f), rim);
  p.Fill(RoundRect(x0, 0.5f - r, x1, 0.5f + r, r), top);
}

void Tourister(Painter& p) {
  const Board c(palette::kTourister);
  Deck(p, 0.06f, 0.94f, 0.56f, c.deck, c.trim);
  p.Fill(Rect(0.2f, 0.45f, 0.8f, 0.55f), c.trim);
}

void Outspace(Painter& p) {
  const Board c(palette::kOutspace);
  const uint32_t purple = c.trim;
  for (float y : {0.08f, 0.92f})  // fins at the tail
    p.Fill(Polygon({{0.1f, 0.5f}, {0.06f, y}, {0.3f, 0.5f}}), purple);
  Deck(p, 0.08f, 0.94f, 0.52f, c.deck, purple);
  p.Fill(Ellipse(0.6f, 0.5f, 0.12f, 0.08f), purple);
}

void Splitex(Painter& p) {
  const Board c(palette::kSplitex);
  const uint32_t dark = c.trim;
  p.Fill(Rect(0.45f, 0.2f, 0.55f, 0.8f), dark);  // the bridge
  for (float y : {0.29f, 0.71f}) {
    p.Fill(RoundRect(0.05f, y - 0.15f, 0.95f, y + 0.15f, 0.15f), dark);
    p.Fill(RoundRect(0.07f, y - 0.11f, 0.93f, y + 0.11f, 0.11f), c.deck);
  }
}

void Speedster(Painter& p) {
  const Board c(palette::kSpeedster);
  const uint32_t red = c.deck;
  for (int i = 0; i < 3; ++i) {  // flames from the tail
    float y = 0.36f + i * 0.14f;
    p.Fill(Polygon({{0.2f, y - 0.05f}, {0.02f, y}, {0.2f, y + 0.05f}}), c.detail);
  }
  p.Fill(Polygon({{0.7f, 0.22f}, {0.99f, 0.5f}, {0.7f, 0.78f}}), c.trim);
  p.Fill(Polygon({{0.7f, 0.28f}, {0.95f, 0.5f}, {0.7f, 0.72f}}), red);
  Deck(p, 0.12f, 0.76f, 0.5f, red, c.trim);
  p.Fill(Line({0.24f, 0.5f}, {0.7f, 0.5f}, 0.03f), c.trim);
}

void Impedus(Painter& p) {
  const Board c(palette::kImpedus);
  for (float x : {0.2f, 0.8f})  // the four pods under the deck's corners
    for (float y : {0.12f, 0.88f}) p.Fill(Ellipse(x, y, 0.1f, 0.1f), c.detail);
  Deck(p, 0.06f, 0.94f, 0.66f, c.deck, c.trim);
  p.Fill(RoundRect(0.28f, 0.38f, 0.72f, 0.62f, 0.04f), c.trim);
}

void HunnyBunny(Painter& p) {
  const Board c(palette::kHunnyBunny);
  const uint32_t white = c.trim;
  for (float y : {0.36f, 0.64f})  // ears at the nose
    p.Fill(Ellipse(0.9f, y, 0.09f, 0.06f), c.detail);
  Deck(p, 0.08f, 0.86f, 0.54f, c.deck, white);
  p.Fill(Ellipse(0.08f, 0.5f, 0.06f, 0.14f), white);  // the tail
  p.Fill(Ellipse(0.62f, 0.5f, 0.06f, 0.05f), Rgb(255, 100, 170));
}

void RockGuitar(Painter& p) {
  const Board c(palette::kRockGuitar);
  const uint32_t red = c.deck;
  p.Fill(Rect(0.5f, 0.43f, 0.86f, 0.57f), c.detail);                                    // the neck
  p.Fill(RoundRect(0.84f, 0.38f, 0.98f, 0.62f, 0.03f), Rgb(palette::kRockGuitarHead));  // the head
  p.Fill(Ellipse(0.24f, 0.5f, 0.2f, 0.44f), red);
  p.Fill(Ellipse(0.46f, 0.5f, 0.15f, 0.34f), red);
  p.Fill(Ellipse(0.28f, 0.6f, 0.08f, 0.16f), c.trim);  // the guard
  for (int i = 0; i < 3; ++i) {
    float y = 0.46f + i * 0.04f;
    p.Fill(Rect(0.18f, y - 0.006f, 0.94f, y + 0.006f), Rgb(palette::kRockGuitarStrings));
  }
}

void Horus(Painter& p) {
  const Board c(palette::kHorus);
  const uint32_t gold = c.deck, blue = c.trim;
  for (float s : {-1.0f, 1.0f})  // the wings spread to both sides
    p.Fill(Polygon({{0.3f, 0.5f}, {0.22f, 0.5f + s * 0.48f}, {0.62f, 0.5f + s * 0.2f}}), gold);
  Deck(p, 0.08f, 0.92f, 0.5f, gold, blue);
  p.Fill(Ellipse(0.66f, 0.5f, 0.09f, 0.07f), blue);
  p.Fill(Ellipse(0.67f, 0.5f, 0.02f, 0.04f), Rgb(250, 250, 250));
}

void Kareta(Painter& p) {
  const Board c(palette::kKareta);
  const uint32_t limb = c.detail;
  for (float x : {0.28f, 0.7f})  // flippers
    for (float s : {-1.0f, 1.0f}) p.Fill(Ellipse(x, 0.5f + s * 0.34f, 0.1f, 0.08f), limb);
  p.Fill(Ellipse(0.9f, 0.5f, 0.08f, 0.12f), limb);  // the head
  p.Fill(Ellipse(0.48f, 0.5f, 0.4f, 0.36f), c.trim);
  p.Fill(Ellipse(0.48f, 0.5f, 0.36f, 0.31f), c.deck);
  for (float x : {0.34f, 0.48f, 0.62f}) p.Fill(Ellipse(x, 0.5f, 0.05f, 0.1f), Rgb(30, 110, 55));
}

void Turbo(Painter& p) {
  const Board c(palette::kTurbo);
  const uint32_t lime = c.trim;
  for (float y : {0.3f, 0.7f}) {  // turbines at the tail
    p.Fill(RoundRect(0.0f, y - 0.12f, 0.22f, y + 0.12f, 0.06f), c.detail);
    p.Fill(Ellipse(0.03f, y, 0.03f, 0.08f), Rgb(120, 255, 60));
  }
  Deck(p, 0.1f, 0.96f, 0.7f, c.deck, lime);
  for (float y : {0.4f, 0.6f}) p.Fill(Rect(0.2f, y - 0.03f, 0.86f, y + 0.03f), lime);
}

}  // namespace

const std::vector<IconEntry>& CatalogueIconEntries() {
  static const std::vector<IconEntry> all = {
      {"PortraitMax", 96, 96, Max, false},
      {"PortraitStella", 96, 96, Stella, false},
      {"PortraitTadita", 96, 96, Tadita, false},
      {"PortraitAkio", 96, 96, Akio, false},
      {"PortraitRunubis", 96, 96, Runubis, false},
      {"PortraitRockstar", 96, 96, RockStar, false},
      {"PortraitKiki", 96, 96, Kiki, false},
      {"BoardTourister", 96, 48, Tourister, false},
      {"BoardOutspace", 96, 48, Outspace, false},
      {"BoardSplitex", 96, 48, Splitex, false},
      {"BoardSpeedster", 96, 48, Speedster, false},
      {"BoardImpedus", 96, 48, Impedus, false},
      {"BoardHunnybunny", 96, 48, HunnyBunny, false},
      {"BoardRockguitar", 96, 48, RockGuitar, false},
      {"BoardHorus", 96, 48, Horus, false},
      {"BoardKareta", 96, 48, Kareta, false},
      {"BoardTurbo", 96, 48, Turbo, false},
  };
  return all;
}

}  // namespace icon

const std::vector<std::string>& CatalogueIconNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (const icon::IconEntry& e : icon::CatalogueIconEntries()) n.push_back(e.name);
    return n;
  }();
  return names;
}

}  // namespace tz
