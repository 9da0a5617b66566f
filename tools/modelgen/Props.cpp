/*
 * Builds the node trees of the game's props from primitive shapes with fixed sizes, and PropModels
 * gathers them into one list. Helpers return a bare Node that is then dressed for its use: as the
 * root of a worn model it gets a placement component for the given bodies, and as a pickup it
 * becomes the "Mesh" child of an "Item" root. The same jetpack, magnet, shoe and bike builders
 * serve both uses. Parts are added first and then looked up by name to receive a shadow or a
 * texture, so the names in those lookups must match. Parts meant to show on a surface are made
 * slightly larger than it or set slightly in front, so that faces don't coincide.
 */
#include "Props.h"

#include <cctype>
#include <cmath>

namespace modelgen {

namespace {

const C4 kGold = Rgb(255, 200, 30);
const C4 kGlow = Rgb(90, 230, 255);
const C4 kDark = Rgb(40, 40, 48);
const C4 kWhite = Rgb(245, 245, 245);
// Alpha 200 of 255 is about 0.78. The parts in this colour also ask for the "transparent"
// material.
const C4 kGlass = Rgb(60, 110, 170, 200);

// An ItemAddHero with the same placement for every body: the bones have the same names and
// item models are sized for them.
Json Placements(const std::vector<std::string>& bodies, const std::string& bone, V3 point,
                V3 angle = V3(0.0f), V3 scale = V3(1.0f)) {
  // With no bodies the list stays an empty array, and the component is still written with an empty
  // "setupItem".
  Json list = Json::array();
  for (const std::string& code : bodies)
    list.push_back(Json{{"codeBody", code},
                        {"nameBoneAdd", bone},
                        {"localPoint", Vec(point)},
                        {"localAngle", Vec(angle)},
                        {"localScale", Vec(scale)}});
  // The JSON library turns a braced list into an object when each entry is a pair that starts with
  // a string, as here.
  return Json{{"type", "ItemAddHero"}, {"setupItem", list}};
}

// Glowing pads under a board's deck.
void HoverPads(Node& n, float length, float width, int count, C4 glow) {
  for (int i = 0; i < count; ++i) {
    // Spreads the pads evenly over the middle 60% of the length. For length 1.5 and three pads, z
    // is -0.45, 0 and 0.45. A single pad is handled apart, because count - 1 would be a zero
    // divisor.
    float z = count == 1 ? 0.0f : (-0.5f + i / float(count - 1)) * length * 0.6f;
    n.Part("Pad" + std::to_string(i), "cylinder", {width * 0.55f, 0.04f, width * 0.55f}, glow,
           {0, 0.05f, z}, {0, 0, 0}, "emissive");
  }
}

// A deck lying along z, its top 0.22 above the model's origin (where the rider stands).
void Deck(Node& n, float length, float width, C4 top, C4 rim) {
  // The box stops at the centres of the two round ends, so the whole deck measures `length`. With
  // 1.3 by 0.42 the box is 0.88 long, the ends sit at z = 0.44 and -0.44, and the tips reach 0.65
  // either way. The length must exceed the width, or the box gets no positive size.
  n.Part("Deck", "box", {width, 0.06f, length - width}, top, {0, 0.19f, 0});
  n.Part("Nose", "cylinder", {width, 0.06f, width}, top, {0, 0.19f, (length - width) * 0.5f});
  n.Part("Tail", "cylinder", {width, 0.06f, width}, top, {0, 0.19f, -(length - width) * 0.5f});
  // The rim hangs directly under the deck: it spans 0.13 to 0.16 in height, and the deck's
  // underside is at 0.16.
  n.Part("Rim", "box", {width + 0.03f, 0.03f, length - width}, rim, {0, 0.145f, 0});
}

// The board's tile picture, drawn by the engine's icon art: "Board" and the key, capitalised.
std::string BoardIconName(const Hoverboard& h) {
  std::string key = h.key;
  // "tourister" gives "BoardTourister"; an empty key gives plain "Board". The cast to unsigned
  // char is needed because std::toupper is undefined for negative char values.
  if (!key.empty()) key[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
  return "Board" + key;
}

// A hoverboard design; `worn` adds what the worn board carries (placements, catalogue data,
// wall-ride sparks), without it the model is only the look.
Model Board(const Hoverboard& h, const std::vector<std::string>& bodies, bool worn = true) {
  Model m{"model_board_" + h.key, h.name + " (" + h.idSkis + ")", Node("Hoverboard")};
  Node& b = m.root;
  // These components go on the root before the look is built. The pickup version passes false, so
  // it has neither catalogue data nor spark emitters.
  if (worn) {
    b.Component(Placements(bodies, "Board", V3(0.0f)));
    b.Component(Json{{"type", "SkisController"},
                     {"idSkis", h.idSkis},
                     {"costSkis", h.cost},
                     {"noteSkis", h.noteSkis},
                     {"iconSkis", BoardIconName(h)}});
    // The two names in these strings are those of the children added just below, so rename them
    // together.
    b.Component(Json{
        {"type", "PlaySparksSkis"}, {"parLeft", "@./SparksLeft"}, {"parRight", "@./SparksRight"}});
    // Stepping s from -1 to 1 by 2 is the mirroring idiom used throughout: s is the sign of x, and
    // -1 is the left side. Add returns the new child, so the placement and the particle system
    // land on the emitter, not on the board.
    for (int s = -1; s <= 1; s += 2)
      b.Add(s < 0 ? "SparksLeft" : "SparksRight")
          .At({s * 0.3f, 0.1f, -0.3f})
          .Component(Json{{"type", "ParticleSystem"},
                          {"duration", 0.5},
                          {"rate", 60},
                          {"lifetime", 0.3},
                          {"speed", 4.0},
                          {"startSize", 0.15},
                          {"color", Col(Rgb(255, 200, 60))}});
  }
  // The key picks the look. The last branch takes whatever is left, so a new board without its own
  // branch would get the turbo shape under its own name.
  if (h.key == "tourister") {
    Deck(b, 1.3f, 0.42f, Rgb(palette::kTourister.deck), Rgb(palette::kTourister.trim));
    b.Part("Stripe", "box", {0.1f, 0.065f, 0.9f}, Rgb(palette::kTourister.trim), {0, 0.195f, 0});
    HoverPads(b, 1.3f, 0.42f, 2, kGlow);
  } else if (h.key == "outspace") {
    Deck(b, 1.35f, 0.42f, Rgb(palette::kOutspace.deck), Rgb(palette::kOutspace.trim));
    // The fins are 0.25 tall and centred at 0.33, so their bases at 0.205 are sunk a little into
    // the deck, whose top is at 0.22.
    for (int s = -1; s <= 1; s += 2)
      b.Part(s < 0 ? "Fin_L" : "Fin_R", "wedge", {0.05f, 0.25f, 0.3f}, Rgb(palette::kOutspace.trim),
             {s * 0.17f, 0.33f, -0.5f}, {0, 180, 0});
    HoverPads(b, 1.35f, 0.42f, 2, Rgb(200, 120, 255));
  } else if (h.key == "splitex") {
    // Each half is a complete narrow deck under its own node, so Deck and HoverPads work in the
    // half's frame. With a width of 0.18 at x = 0.12, a half covers 0.03 to 0.21, which leaves a
    // gap of 0.06 down the middle for the bridge to cross.
    for (int s = -1; s <= 1; s += 2) {
      Node& half = b.Add(s < 0 ? "Half_L" : "Half_R").At({s * 0.12f, 0, 0});
      Deck(half, 1.25f, 0.18f, Rgb(palette::kSplitex.deck), Rgb(palette::kSplitex.trim));
      HoverPads(half, 1.25f, 0.18f, 2, Rgb(160, 255, 120));
    }
    b.Part("Bridge", "box", {0.3f, 0.04f, 0.12f}, Rgb(palette::kSplitex.trim), {0, 0.17f, 0});
  } else if (h.key == "speedster") {
    Deck(b, 1.5f, 0.4f, Rgb(palette::kSpeedster.deck), Rgb(palette::kSpeedster.trim));
    // Turning 90 degrees about x lays the cone along +z, so its 0.35 height becomes length and its
    // 0.06 depth becomes thickness. It runs from z = 0.675 to 1.025 and so extends the nose, which
    // ends at 0.75.
    b.Part("Point", "cone", {0.4f, 0.35f, 0.06f}, Rgb(palette::kSpeedster.deck), {0, 0.19f, 0.85f},
           {90, 0, 0});
    for (int i = 0; i < 3; ++i)
      b.Part("Flame" + std::to_string(i), "cone", {0.12f, 0.3f, 0.02f},
             Rgb(palette::kSpeedster.detail), {(i - 1) * 0.11f, 0.225f, -0.2f}, {90, 0, 0});
    HoverPads(b, 1.5f, 0.4f, 3, Rgb(255, 140, 60));
  } else if (h.key == "impedus") {
    Deck(b, 1.4f, 0.56f, Rgb(palette::kImpedus.deck), Rgb(palette::kImpedus.trim));
    b.Part("Plate", "box", {0.3f, 0.065f, 0.7f}, Rgb(palette::kImpedus.trim), {0, 0.2f, 0});
    // Odd i is the right side and i below 2 is the front, so pods 0 to 3 are front left, front
    // right, rear left and rear right.
    for (int i = 0; i < 4; ++i)
      b.Part("Pod" + std::to_string(i), "sphere", {0.18f, 0.12f, 0.24f},
             Rgb(palette::kImpedus.detail),
             {(i % 2 ? 1 : -1) * 0.26f, 0.1f, (i < 2 ? 1 : -1) * 0.42f});
    HoverPads(b, 1.4f, 0.56f, 3, Rgb(255, 200, 80));
  } else if (h.key == "hunnybunny") {
    Deck(b, 1.3f, 0.44f, Rgb(palette::kHunnyBunny.deck), Rgb(palette::kHunnyBunny.trim));
    // The ears lean back by 30 degrees. The roll changes sign with s, so that their tips lean
    // towards each other.
    for (int s = -1; s <= 1; s += 2)
      b.Part(s < 0 ? "Ear_L" : "Ear_R", "capsule", {0.1f, 0.36f, 0.06f},
             Rgb(palette::kHunnyBunny.detail), {s * 0.09f, 0.38f, 0.58f}, {-30, 0, s * 12.0f});
    b.Part("Tail", "sphere", {0.2f, 0.2f, 0.2f}, Rgb(palette::kHunnyBunny.trim),
           {0, 0.27f, -0.68f});
    HoverPads(b, 1.3f, 0.44f, 2, Rgb(255, 120, 200));
  } else if (h.key == "rockguitar") {
    // The guitar has no Deck; the body and waist form the standing surface, with a top at 0.225
    // against the usual 0.22.
    b.Part("Body", "cylinder", {0.62f, 0.07f, 0.55f}, Rgb(palette::kRockGuitar.deck),
           {0, 0.19f, -0.35f});
    b.Part("Waist", "cylinder", {0.5f, 0.07f, 0.45f}, Rgb(palette::kRockGuitar.deck),
           {0, 0.19f, 0.0f});
    b.Part("Guard", "cylinder", {0.3f, 0.075f, 0.25f}, Rgb(palette::kRockGuitar.trim),
           {0.08f, 0.195f, -0.25f});
    b.Part("Neck", "box", {0.12f, 0.05f, 0.6f}, Rgb(palette::kRockGuitar.detail),
           {0, 0.19f, 0.45f});
    b.Part("Head", "box", {0.18f, 0.05f, 0.16f}, Rgb(palette::kRockGuitarHead), {0, 0.19f, 0.8f});
    // The strings are tall boxes sunk into the body. Their tops reach 0.24, just above the guard's
    // 0.2325, so they show along the body, guard and neck.
    for (int i = 0; i < 3; ++i)
      b.Part("String" + std::to_string(i), "box", {0.012f, 0.08f, 0.95f},
             Rgb(palette::kRockGuitarStrings), {(i - 1) * 0.035f, 0.2f, 0.2f});
    HoverPads(b, 1.3f, 0.45f, 2, Rgb(255, 80, 80));
  } else if (h.key == "horus") {
    Deck(b, 1.3f, 0.44f, Rgb(palette::kHorus.deck), Rgb(palette::kHorus.trim));
    // Both angles change sign with s to keep the pair symmetrical: the outer ends sweep back by 20
    // degrees and droop by 12.
    for (int s = -1; s <= 1; s += 2)
      b.Part(s < 0 ? "Wing_L" : "Wing_R", "box", {0.5f, 0.03f, 0.3f}, Rgb(palette::kHorus.deck),
             {s * 0.42f, 0.22f, -0.1f}, {0, s * 20.0f, s * -12.0f});
    b.Part("Eye", "sphere", {0.16f, 0.07f, 0.1f}, Rgb(palette::kHorus.trim), {0, 0.215f, 0.3f});
    HoverPads(b, 1.3f, 0.44f, 2, Rgb(255, 230, 120));
  } else if (h.key == "kareta") {
    b.Part("Shell", "sphere", {0.7f, 0.2f, 1.1f}, Rgb(palette::kKareta.deck), {0, 0.18f, 0});
    b.Part("ShellRing", "cylinder", {0.74f, 0.04f, 1.1f}, Rgb(palette::kKareta.trim),
           {0, 0.15f, 0});
    b.Part("HeadT", "sphere", {0.2f, 0.14f, 0.22f}, Rgb(palette::kKareta.detail),
           {0, 0.18f, 0.62f});
    // The yaw combines side and end, so front flippers point outwards and forwards and rear ones
    // outwards and backwards. For i = 0 (front left) it is +25 degrees, for i = 3 (rear right)
    // also +25.
    for (int i = 0; i < 4; ++i)
      b.Part("Flipper" + std::to_string(i), "box", {0.3f, 0.03f, 0.14f},
             Rgb(palette::kKareta.detail),
             {(i % 2 ? 1 : -1) * 0.42f, 0.14f, (i < 2 ? 0.3f : -0.35f)},
             {0, (i % 2 ? -1 : 1) * (i < 2 ? 25.0f : -25.0f), 0});
    HoverPads(b, 1.1f, 0.5f, 2, kGlow);
  } else {  // turbo
    Deck(b, 1.35f, 0.6f, Rgb(palette::kTurbo.deck), Rgb(palette::kTurbo.trim));
    b.Part("Stripe", "box", {0.08f, 0.065f, 1.0f}, Rgb(palette::kTurbo.trim), {0.12f, 0.195f, 0});
    b.Part("Stripe2", "box", {0.08f, 0.065f, 1.0f}, Rgb(palette::kTurbo.trim), {-0.12f, 0.195f, 0});
    for (int s = -1; s <= 1; s += 2) {
      // Laid along z, a turbine 0.3 long at -0.62 ends at -0.77. The exhaust disc, 0.02 thick at
      // -0.78, begins exactly there and closes its rear end.
      b.Part(s < 0 ? "Turbine_L" : "Turbine_R", "cylinder", {0.2f, 0.3f, 0.2f},
             Rgb(palette::kTurbo.detail), {s * 0.2f, 0.12f, -0.62f}, {90, 0, 0});
      b.Part(s < 0 ? "Exhaust_L" : "Exhaust_R", "cylinder", {0.15f, 0.02f, 0.15f},
             Rgb(120, 255, 60), {s * 0.2f, 0.12f, -0.78f}, {90, 0, 0}, "emissive");
    }
    HoverPads(b, 1.35f, 0.6f, 2, Rgb(palette::kTurbo.trim));
  }
  return m;
}

// A chunky glowing sneaker sized to fit over the foot (whose bone is at the ankle).
Node Shoe(const std::string& name) {
  Node n(name);
  // The main box is the root's own mesh, unlike the other worn items, whose roots hold no mesh.
  // The negative offset drops it below the origin, to between -0.12 and 0.03, without moving the
  // children. Shadow has to follow Shape.
  n.Shape("box", {0.24f, 0.15f, 0.38f}, Rgb(60, 220, 90), {0, -0.045f, 0.05f}).Shadow();
  n.Part("Toe", "sphere", {0.24f, 0.15f, 0.18f}, Rgb(60, 220, 90), {0, -0.05f, 0.22f});
  n.Part("Sole", "box", {0.26f, 0.06f, 0.42f}, kWhite, {0, -0.12f, 0.05f});
  // The spring is the lowest part, reaching 0.22 below the ankle.
  n.Part("Spring", "cylinder", {0.14f, 0.1f, 0.14f}, Rgb(255, 230, 50), {0, -0.17f, -0.02f},
         {0, 0, 0}, "emissive");
  n.Part("Wing", "wedge", {0.03f, 0.14f, 0.2f}, kWhite, {0.13f, 0.0f, -0.08f}, {0, 180, 0});
  n.Part("Wing2", "wedge", {0.03f, 0.14f, 0.2f}, kWhite, {-0.13f, 0.0f, -0.08f}, {0, 180, 0});
  return n;
}

// A red horseshoe magnet with silver tips; its open end points along +z.
Node Magnet(const std::string& name, float s = 1.0f) {
  // The factor s multiplies sizes and positions alike, which leaves the node's own scale free. At
  // s = 1 the tips end at z = 0.315, at 2.2 at 0.693.
  Node n(name);
  C4 red = Rgb(230, 30, 35), tip = Rgb(220, 225, 235);
  n.Part("Bend", "cylinder", {0.36f * s, 0.12f * s, 0.2f * s}, red, {0, 0, -0.02f * s}, {0, 0, 0});
  for (int side = -1; side <= 1; side += 2) {
    n.Part(side < 0 ? "Arm_L" : "Arm_R", "box", {0.11f * s, 0.12f * s, 0.26f * s}, red,
           {side * 0.125f * s, 0, 0.1f * s});
    // The tips are slightly thicker than the arms and overlap their ends by 0.005, so the silver
    // encloses the red where they meet.
    n.Part(side < 0 ? "Tip_L" : "Tip_R", "box", {0.115f * s, 0.125f * s, 0.09f * s}, tip,
           {side * 0.125f * s, 0, 0.27f * s});
  }
  return n;
}

// The flames are optional because the worn pack shows them and the pickup does not. The harness is
// near z = 0 and the tanks are behind it at -0.1, so the pack expects the wearer's back on the +z
// side.
Node Jetpack(const std::string& name, bool flames) {
  Node n(name);
  n.Part("Harness", "box", {0.4f, 0.45f, 0.08f}, kDark, {0, 0, 0.02f});
  for (int s = -1; s <= 1; s += 2) {
    std::string sf = s < 0 ? "_L" : "_R";
    n.Part("Tank" + sf, "cylinder", {0.2f, 0.55f, 0.2f}, Rgb(230, 40, 40), {s * 0.12f, 0, -0.1f});
    n.Part("Cap" + sf, "cone", {0.2f, 0.18f, 0.2f}, kWhite, {s * 0.12f, 0.36f, -0.1f});
    n.Part("Nozzle" + sf, "cylinder", {0.14f, 0.1f, 0.14f}, kDark, {s * 0.12f, -0.32f, -0.1f});
    // Turned upside down, the flame has its wide end at -0.375, just under the nozzle's lower edge
    // at -0.37.
    if (flames)
      n.Part("Flame" + sf, "cone", {0.14f, 0.35f, 0.14f}, Rgb(255, 160, 30),
             {s * 0.12f, -0.55f, -0.1f}, {180, 0, 0}, "emissive");
  }
  n.Part("Stripe", "box", {0.42f, 0.06f, 0.09f}, Rgb(255, 220, 40), {0, 0.1f, 0.02f});
  return n;
}

// The head-start bike: a hovering scooter ridden seated, along +z.
Node Hoverbike(const std::string& name) {
  Node n(name);
  C4 body = Rgb(255, 200, 20), trim = Rgb(30, 120, 230);
  // The capsule is built upright and laid along z, where it spans -0.75 to 0.95. Its 0.42 depth
  // becomes height, with a top at 0.63, so the seat (0.61 to 0.71) rests slightly sunk in it.
  n.Part("Body", "capsule", {0.5f, 1.7f, 0.42f}, body, {0, 0.42f, 0.1f}, {90, 0, 0});
  n.Part("Seat", "box", {0.36f, 0.1f, 0.55f}, kDark, {0, 0.66f, -0.15f});
  n.Part("Column", "cylinder", {0.08f, 0.6f, 0.08f}, kDark, {0, 0.85f, 0.62f}, {-20, 0, 0});
  n.Part("Bars", "capsule", {0.06f, 0.7f, 0.06f}, kDark, {0, 1.13f, 0.72f}, {0, 0, 90});
  n.Part("Lamp", "sphere", {0.18f, 0.14f, 0.08f}, Rgb(255, 255, 210), {0, 0.55f, 0.93f}, {0, 0, 0},
         "emissive");
  for (int s = -1; s <= 1; s += 2) {
    std::string sf = s < 0 ? "_L" : "_R";
    n.Part("Step" + sf, "box", {0.16f, 0.05f, 0.4f}, trim, {s * 0.3f, 0.28f, 0.1f});
    n.Part("Jet" + sf, "cylinder", {0.2f, 0.35f, 0.2f}, trim, {s * 0.2f, 0.4f, -0.8f}, {90, 0, 0});
    // The glowing disc protrudes 0.02 behind the jet, whose rear end is at -0.975, so it can be
    // seen from behind.
    n.Part("JetGlow" + sf, "cylinder", {0.15f, 0.03f, 0.15f}, Rgb(120, 220, 255),
           {s * 0.2f, 0.4f, -0.98f}, {90, 0, 0}, "emissive");
  }
  n.Part("Glow", "cylinder", {0.5f, 0.04f, 1.2f}, kGlow, {0, 0.15f, 0}, {0, 0, 0}, "emissive");
  return n;
}

// A red and white parasol held upright by its handle.
Node Parasol(const std::string& name) {
  Node n(name);
  // The origin is near the lower end, where the hand grips: the handle runs from -0.1 to 1.0 and
  // ends inside the canopy, which spans 0.85 to 1.25.
  n.Part("Handle", "cylinder", {0.04f, 1.1f, 0.04f}, Rgb(120, 80, 40), {0, 0.45f, 0});
  n.Part("Hook", "capsule", {0.05f, 0.16f, 0.05f}, Rgb(120, 80, 40), {0, -0.12f, 0.04f},
         {40, 0, 0});
  n.Part("Canopy", "cone", {1.3f, 0.4f, 1.3f}, Rgb(235, 40, 50), {0, 1.05f, 0});
  n.Part("Band", "cone", {1.32f, 0.12f, 1.32f}, kWhite, {0, 0.9f, 0});
  n.Part("Top", "sphere", {0.07f, 0.07f, 0.07f}, kWhite, {0, 1.27f, 0});
  return n;
}

// The parts are turned so that the flat faces look along z. The diameter d changes the disc and
// its face together, while the thickness stays the same.
Node Coin(const std::string& name, float d = 0.9f) {
  Node n(name);
  n.Part("Disc", "cylinder", {d, 0.12f, d}, kGold, {0, 0, 0}, {90, 0, 0});
  // The face: a rim and a star, painted (tools/texgen), over both sides of the disc.
  n.Part("Face", "cylinder", {d * 0.92f, 0.14f, d * 0.92f}, Rgb(255, 255, 255), {0, 0, 0},
         {90, 0, 0});
  // Part returns the parent, so the face has to be looked up to reach its mesh. Being 0.14 thick
  // against the disc's 0.12, it stands 0.01 proud on both sides.
  n.Find("Face")->Texture("coin");
  return n;
}

// A pickup: a model that floats with its centre on the origin, spun by its pickup.
Model Pickup(const std::string& kind, const std::string& what, Node visual) {
  // The root keeps the default placement and the visual keeps its own, so turning or moving the
  // root does not disturb the tilt, offset or scale chosen for the visual. The kind completes the
  // prefab name: "coin" gives "model_item_coin".
  Model m{"model_item_" + kind, what, Node("Item")};
  m.root.Add(std::move(visual));
  return m;
}

// A flat token facing along z. The ring is wider but set back, spanning z = -0.06 to 0.02, so on
// the +z side the coloured face at 0.05 stands in front of a white rim. Symbols are added on that
// side.
Node Disc(const std::string& name, C4 c, float d = 1.0f) {
  Node n(name);
  n.Part("Disc", "cylinder", {d, 0.1f, d}, c, {0, 0, 0}, {90, 0, 0});
  n.Part("Ring", "cylinder", {d * 1.08f, 0.08f, d * 1.08f}, kWhite, {0, 0, -0.02f}, {90, 0, 0});
  return n;
}

// Both vehicles share one length, width and height, and differ in colours, body length and end
// details. The ground is at y = 0 and the middle of the train at z = 0.
Model Train(bool loco) {
  Model m{loco ? "model_train_loco" : "model_train_wagon",
          loco ? "locomotive: cab forward (+z), lights under \"Lights\"" : "wagon",
          Node(loco ? "TrainLoco" : "TrainWagon")};
  Node& t = m.root;
  const float L = 14.0f, W = 3.8f, H = 4.0f;
  C4 body = loco ? Rgb(240, 190, 30) : Rgb(70, 150, 220);
  C4 band = loco ? Rgb(220, 50, 40) : Rgb(245, 245, 245);
  // The locomotive's body gives up 1.6 at the front for the nose. At 12.4 long and centred on -0.8
  // it spans -7.0 to 5.4, and the nose fills 5.4 to 7.0. The wagon's body takes the full -7 to 7.
  float bodyLen = loco ? L - 1.6f : L;
  float bodyZ = loco ? -0.8f : 0.0f;
  // The body stands between heights 0.9 and H: 3.1 tall, centred at 2.45.
  t.Part("Body", "box", {W, H - 0.9f, bodyLen}, body, {0, 0.9f + (H - 0.9f) * 0.5f, bodyZ});
  t.Find("Body")->Shadow();
  // The livery: doors, a bright line under the roof, a dark skirt stripe (tools/texgen).
  t.Find("Body")->Texture(loco ? "livery_loco" : "livery_wagon");
  t.Part("Roof", "box", {W - 0.3f, 0.25f, bodyLen - 0.4f}, Shade(body, 0.85f),
         {0, H + 0.12f, bodyZ});
  t.Part("Band", "box", {W + 0.04f, 0.35f, bodyLen + 0.02f}, band, {0, 1.6f, bodyZ});
  // Uses L and not bodyLen, so the skirt also runs under the locomotive's nose.
  t.Part("Skirt", "box", {W - 0.4f, 0.6f, L - 1.0f}, kDark, {0, 0.6f, 0});
  // Two groups of four wheels, centred at z = 4.5 and -4.5, with axles 0.7 either side of the
  // centre. A radius of 0.4 at height 0.4 makes the wheels touch the ground, and the turn about z
  // points their axles along x. Names combine group, side and axle, as in "Wheel0La".
  for (int i = 0; i < 2; ++i) {
    float z = (i == 0 ? 1.0f : -1.0f) * (L * 0.5f - 2.5f);
    for (int s = -1; s <= 1; s += 2)
      for (int w = -1; w <= 1; w += 2)
        t.Part("Wheel" + std::to_string(i) + (s < 0 ? "L" : "R") + (w < 0 ? "a" : "b"), "cylinder",
               {0.8f, 0.2f, 0.8f}, Rgb(50, 50, 55), {s * (W * 0.5f - 0.3f), 0.4f, z + w * 0.7f},
               {0, 0, 90});
  }
  // Bogies: a dark frame over each pair of wheels.
  for (int i = 0; i < 2; ++i)
    t.Part("Bogie" + std::to_string(i), "box", {W - 0.2f, 0.42f, 2.5f}, Rgb(75, 75, 84),
           {0, 0.5f, (i == 0 ? 1.0f : -1.0f) * (L * 0.5f - 2.5f)});
  // Windows down both sides.
  int windows = loco ? 3 : 5;
  for (int i = 0; i < windows; ++i) {
    // Divides the body, less a margin of 1 at each end, into equal slots and centres a window in
    // each. The wagon's five slots are 2.4 long, giving z = -4.8, -2.4, 0, 2.4 and 4.8. Adding
    // 0.5f also keeps the division in floating point.
    float z = bodyZ + (-0.5f + (i + 0.5f) / windows) * (bodyLen - 2.0f);
    for (int s = -1; s <= 1; s += 2)
      t.Part("Window" + std::to_string(i) + (s < 0 ? "L" : "R"), "box", {0.06f, 1.1f, 1.6f}, kGlass,
             {s * (W * 0.5f + 0.01f), 2.7f, z}, {0, 0, 0}, "transparent");
  }
  if (loco) {
    // The cab: a sloping nose with a wide windscreen, two headlights, a pantograph.
    t.Part("Nose", "wedge", {W, 1.4f, 1.6f}, body, {0, H - 0.7f, L * 0.5f - 0.8f}, {0, 180, 0});
    // Fills the space below the sloping wedge: 1.7 tall from 0.9, it ends at 2.6, where the wedge
    // begins.
    t.Part("NoseLow", "box", {W, H - 2.3f, 1.6f}, body,
           {0, 0.9f + (H - 2.3f) * 0.5f, L * 0.5f - 0.8f});
    t.Part("Windscreen", "box", {W - 0.5f, 1.0f, 0.06f}, kGlass,
           {0, 2.75f, L * 0.5f - 0.8f + 0.03f + 0.0f}, {-40, 0, 0}, "transparent");
    t.Part("Bumper", "box", {W - 0.2f, 0.35f, 0.3f}, kDark, {0, 0.95f, L * 0.5f + 0.05f});
    t.Part("Plate", "box", {1.2f, 0.4f, 0.05f}, kWhite, {0, 1.45f, L * 0.5f + 0.01f});
    for (int s = -1; s <= 1; s += 2)
      t.Part(s < 0 ? "Lamp_L" : "Lamp_R", "cylinder", {0.45f, 0.08f, 0.45f}, Rgb(230, 230, 210),
             {s * 1.25f, 1.45f, L * 0.5f + 0.02f}, {90, 0, 0});
    // A separate node lets the lit parts be found or switched as one. The plain lamp discs stay on
    // the train itself, so the headlights still have a shape without this node.
    Node& lights = t.Add("Lights");
    for (int s = -1; s <= 1; s += 2) {
      lights.Part(s < 0 ? "Head_L" : "Head_R", "cylinder", {0.4f, 0.1f, 0.4f}, Rgb(255, 250, 200),
                  {s * 1.25f, 1.45f, L * 0.5f + 0.05f}, {90, 0, 0}, "emissive");
      // Turned -90 degrees, the cone has its tip at the lamp and widens forwards: 2 long and
      // centred at 8.1, it starts at 7.1, the front of the glowing disc. Alpha 70 is about 0.27.
      lights.Part(s < 0 ? "Beam_L" : "Beam_R", "cone", {1.2f, 2.0f, 1.2f}, Rgb(255, 250, 200, 70),
                  {s * 1.25f, 1.45f, L * 0.5f + 1.1f}, {-90, 0, 0}, "transparent");
    }
    lights.Part("Top", "sphere", {0.35f, 0.25f, 0.25f}, Rgb(255, 80, 40),
                {0, H + 0.35f, L * 0.5f - 1.6f}, {0, 0, 0}, "emissive");
    t.Part("PantoBase", "box", {1.2f, 0.15f, 1.2f}, kDark, {0, H + 0.3f, -2.0f});
    // Tilting by -35 degrees moves the arm's upper end to about height 5.34 and z = -2.64, which
    // is where the bar is placed.
    t.Part("PantoArm", "box", {0.08f, 1.2f, 0.08f}, kDark, {0, H + 0.85f, -2.3f}, {-35, 0, 0});
    t.Part("PantoBar", "box", {1.6f, 0.06f, 0.1f}, kDark, {0, H + 1.35f, -2.65f});
  } else {
    // The door's outer face at x = 1.955 lies just beyond the glass at 1.94, so it covers the
    // centre of the middle window.
    for (int s = -1; s <= 1; s += 2) {
      t.Part(s < 0 ? "Door_L" : "Door_R", "box", {0.07f, 2.4f, 1.2f}, Shade(body, 0.8f),
             {s * (W * 0.5f + 0.02f), 2.1f, 0});
      t.Part(s < 0 ? "TailLamp_L" : "TailLamp_R", "box", {0.35f, 0.25f, 0.05f}, Rgb(230, 40, 40),
             {s * 1.3f, 1.45f, -L * 0.5f - 0.01f}, {0, 0, 0}, "emissive");
    }
    t.Part("Coupler", "box", {0.4f, 0.3f, 0.6f}, kDark, {0, 0.9f, L * 0.5f + 0.2f});
    // The end the hero runs up to: a gangway door in front of a band of end windows, within
    // the tail lamps' depth, so the wagon keeps its length.
    t.Part("EndWindows", "box", {3.0f, 0.9f, 0.02f}, Rgb(40, 70, 110),
           {0, 2.75f, -L * 0.5f - 0.01f});
    // The door spans z = -7.005 to -7.035. It therefore stands in front of the windows, which end
    // at -7.02, and level with the tail lamps.
    t.Part("EndDoor", "box", {1.0f, 2.4f, 0.03f}, Shade(body, 0.75f), {0, 2.1f, -L * 0.5f - 0.02f});
  }
  return m;
}

// Red and white bands on a board of `w` x `h`, lying in the xy plane at height y.
void StripedBoard(Node& n, const std::string& name, float w, float h, float y, float depth) {
  // The white board carries the bare name, which lets callers find it to give it a shadow; the
  // bands append a suffix to it.
  n.Part(name, "box", {w, h, depth}, kWhite, {0, y, 0});
  int bands = 5;
  // Paints slots 0, 2 and 4 of five and leaves the others white. On a board 4.4 wide the bands are
  // 0.88 wide at x = -1.76, 0 and 1.76. The extra height and depth put the red outside the white.
  for (int i = 0; i < bands; i += 2)
    n.Part(name + "Band" + std::to_string(i), "box", {w / bands, h + 0.01f, depth + 0.02f},
           Rgb(230, 35, 35), {(-0.5f + (i + 0.5f) / bands) * w, y, 0}, {0, 0, 0});
}

// Builds each obstacle with its origin on the ground. Models are moved into the list because their
// nodes own their children and can't be copied.
std::vector<Model> Obstacles() {
  std::vector<Model> v;
  {
    Model m{"model_barrier_low", "jump over it: a striped board on legs", Node("BarrierLow")};
    // The board spans heights 0.775 to 1.325, and the legs, 1.35 tall, end just above it.
    StripedBoard(m.root, "Board", 4.4f, 0.55f, 1.05f, 0.15f);
    for (int s = -1; s <= 1; s += 2) {
      m.root.Part(s < 0 ? "Leg_L" : "Leg_R", "box", {0.14f, 1.35f, 0.14f}, Rgb(200, 200, 205),
                  {s * 1.9f, 0.675f, 0});
      m.root.Part(s < 0 ? "Foot_L" : "Foot_R", "box", {0.2f, 0.1f, 1.0f}, Rgb(200, 200, 205),
                  {s * 1.9f, 0.05f, 0});
      m.root.Part(s < 0 ? "Lamp_L" : "Lamp_R", "sphere", {0.22f, 0.22f, 0.22f}, Rgb(255, 170, 20),
                  {s * 1.9f, 1.45f, 0}, {0, 0, 0}, "emissive");
    }
    // Find compares whole names, so this reaches the white board and not "BoardBand0". The bands
    // cast no shadow of their own.
    m.root.Find("Board")->Shadow();
    v.push_back(std::move(m));
  }
  {
    Model m{"model_barrier_high", "roll under it: a board on tall posts, clear below 1.4",
            Node("BarrierHigh")};
    // Centred at 1.9 and 1.0 tall, the board has its lower edge at 1.4. Keep that edge when
    // changing the size, as it is the gap to roll through.
    StripedBoard(m.root, "Board", 4.4f, 1.0f, 1.9f, 0.15f);
    for (int s = -1; s <= 1; s += 2) {
      m.root.Part(s < 0 ? "Post_L" : "Post_R", "box", {0.18f, 2.5f, 0.18f}, Rgb(200, 200, 205),
                  {s * 2.1f, 1.25f, 0});
      m.root.Part(s < 0 ? "Base_L" : "Base_R", "box", {0.3f, 0.12f, 0.9f}, Rgb(200, 200, 205),
                  {s * 2.1f, 0.06f, 0});
    }
    m.root.Part("Sign", "box", {0.9f, 0.5f, 0.05f}, Rgb(255, 210, 30), {0, 1.9f, 0.1f});
    // The half turn about z makes the arrow point down, towards the gap.
    m.root.Part("Arrow", "cone", {0.4f, 0.35f, 0.02f}, kDark, {0, 1.9f, 0.13f}, {0, 0, 180});
    m.root.Find("Board")->Shadow();
    v.push_back(std::move(m));
  }
  {
    Model m{"model_barrier_block", "change lanes: a solid works fence, too tall to jump",
            Node("BarrierBlock")};
    m.root.Part("Wall", "box", {4.4f, 3.0f, 0.4f}, Rgb(250, 140, 20), {0, 1.5f, 0});
    m.root.Find("Wall")->Shadow();
    // Four stripes 1.1 apart, from x = -1.65 to 1.65, each standing 0.01 out from both faces of
    // the wall.
    for (int i = 0; i < 4; ++i)
      m.root.Part("Stripe" + std::to_string(i), "box", {0.5f, 3.0f, 0.42f}, kWhite,
                  {-1.65f + i * 1.1f, 1.5f, 0});
    m.root.Part("Top", "box", {4.5f, 0.2f, 0.5f}, kDark, {0, 3.05f, 0});
    for (int s = -1; s <= 1; s += 2)
      m.root.Part(s < 0 ? "Lamp_L" : "Lamp_R", "sphere", {0.3f, 0.3f, 0.3f}, Rgb(255, 60, 30),
                  {s * 1.9f, 3.3f, 0}, {0, 0, 0}, "emissive");
    v.push_back(std::move(m));
  }
  {
    Model m{"model_barrier_cones", "stumble: a row of traffic cones", Node("Cones")};
    for (int i = 0; i < 4; ++i) {
      // The reference is to the child already in the tree, so the parts below are placed in the
      // cone's own frame. The body starts at 0.08, on top of the base.
      Node& c = m.root.Add("Cone" + std::to_string(i)).At({-1.65f + i * 1.1f, 0, 0});
      c.Part("Base", "box", {0.6f, 0.08f, 0.6f}, Rgb(250, 110, 20), {0, 0.04f, 0});
      c.Part("Body", "cone", {0.5f, 0.9f, 0.5f}, Rgb(250, 110, 20), {0, 0.53f, 0});
      c.Part("Band", "cylinder", {0.33f, 0.12f, 0.33f}, kWhite, {0, 0.55f, 0});
    }
    v.push_back(std::move(m));
  }
  {
    Model m{"model_ramp", "a ramp rising along +z to the top of a train (4 high)", Node("Ramp")};
    // Rises 4 over a length of 10, from ground level at z = -5 to the top at z = 5. This slope of
    // 0.4 corresponds to 21.8 degrees, the angle the rails use.
    m.root.Part("Slope", "wedge", {3.8f, 4.0f, 10.0f}, Rgb(150, 150, 160), {0, 2.0f, 0});
    m.root.Find("Slope")->Shadow();
    // The rail pieces climb 0.8 for each 2.0 along z, the same slope as the ramp. Their centres
    // run 0.15 above its surface: at z = -4 the ramp is 0.4 high and the piece is at 0.55.
    // Changing the ramp's size means changing both the step and the angle.
    for (int s = -1; s <= 1; s += 2)
      for (int i = 0; i < 5; ++i)
        m.root.Part("Rail" + std::to_string(i) + (s < 0 ? "L" : "R"), "box", {0.12f, 0.3f, 2.05f},
                    i % 2 ? kDark : Rgb(255, 210, 30),
                    {s * 1.95f, 0.55f + i * 0.8f, -4.0f + i * 2.0f}, {-21.8f, 0, 0});
    v.push_back(std::move(m));
  }
  {
    Model m{"model_sign_arrow", "a road sign on a post: keep right", Node("SignArrow")};
    m.root.Part("Post", "cylinder", {0.12f, 2.6f, 0.12f}, Rgb(180, 180, 185), {0, 1.3f, 0});
    m.root.Part("Face", "cylinder", {0.9f, 0.06f, 0.9f}, Rgb(30, 90, 210), {0, 2.6f, -0.08f},
                {90, 0, 0});
    // The marks lie at smaller z than the face, so the sign is read from the -z side. The shaft
    // and the head, turned by -90 degrees, point to +x.
    m.root.Part("ArrowShaft", "box", {0.4f, 0.12f, 0.04f}, kWhite, {-0.05f, 2.6f, -0.12f});
    m.root.Part("ArrowHead", "cone", {0.3f, 0.25f, 0.04f}, kWhite, {0.2f, 2.6f, -0.12f},
                {0, 0, -90});
    v.push_back(std::move(m));
  }
  {
    Model m{"model_sign_warning", "a yellow warning sign on a post", Node("SignWarning")};
    m.root.Part("Post", "cylinder", {0.12f, 2.6f, 0.12f}, Rgb(180, 180, 185), {0, 1.3f, 0});
    // A square turned by 45 degrees makes the diamond. The larger border lies 0.025 behind its
    // front face and shows as a dark edge all round.
    m.root.Part("Face", "box", {0.75f, 0.75f, 0.06f}, Rgb(255, 210, 30), {0, 2.6f, -0.08f},
                {0, 0, 45});
    m.root.Part("Border", "box", {0.85f, 0.85f, 0.05f}, kDark, {0, 2.6f, -0.06f}, {0, 0, 45});
    m.root.Part("Mark", "box", {0.1f, 0.35f, 0.02f}, kDark, {0, 2.66f, -0.12f});
    m.root.Part("Dot", "box", {0.1f, 0.1f, 0.02f}, kDark, {0, 2.38f, -0.12f});
    v.push_back(std::move(m));
  }
  {
    Model m{"model_sign_station", "a tram stop sign: green board on two posts",
            Node("SignStation")};
    for (int s = -1; s <= 1; s += 2)
      m.root.Part(s < 0 ? "Post_L" : "Post_R", "cylinder", {0.12f, 3.0f, 0.12f}, Rgb(180, 180, 185),
                  {s * 1.1f, 1.5f, 0});
    m.root.Part("Board", "box", {2.6f, 0.8f, 0.08f}, Rgb(30, 150, 80), {0, 2.9f, 0});
    // The edge is larger than the board but set back on the reading side, so it appears as a white
    // outline 0.05 wide.
    m.root.Part("Edge", "box", {2.7f, 0.9f, 0.06f}, kWhite, {0, 2.9f, 0.02f});
    m.root.Part("Logo", "cylinder", {0.55f, 0.1f, 0.55f}, kWhite, {-0.9f, 2.9f, -0.05f},
                {90, 0, 0});
    m.root.Part("LogoT", "box", {0.3f, 0.08f, 0.04f}, Rgb(30, 150, 80), {-0.9f, 3.0f, -0.1f});
    m.root.Part("LogoStem", "box", {0.08f, 0.3f, 0.04f}, Rgb(30, 150, 80), {-0.9f, 2.88f, -0.1f});
    v.push_back(std::move(m));
  }
  return v;
}

// The front is at +z, with the ground at y = 0. The body is looked up again after Part because
// Part returns the car, not the new part.
Model PoliceCar() {
  Model m{"model_police_car", "the parked police car", Node("PoliceCar")};
  Node& c = m.root;
  const float L = 4.4f, W = 2.1f;
  c.Part("Body", "box", {W, 0.75f, L}, kWhite, {0, 0.75f, 0});
  c.Find("Body")->Shadow();
  c.Part("Hood", "box", {W - 0.02f, 0.1f, 1.3f}, Rgb(20, 20, 25), {0, 1.15f, 1.5f});
  c.Part("Trunk", "box", {W - 0.02f, 0.1f, 0.9f}, Rgb(20, 20, 25), {0, 1.15f, -1.75f});
  for (int s = -1; s <= 1; s += 2)
    c.Part(s < 0 ? "Door_L" : "Door_R", "box", {0.04f, 0.6f, 2.0f}, Rgb(20, 20, 25),
           {s * (W * 0.5f + 0.01f), 0.8f, -0.1f});
  c.Part("Stripe", "box", {W + 0.04f, 0.14f, L - 0.4f}, Rgb(30, 90, 220), {0, 0.95f, 0});
  c.Part("Cabin", "box", {W - 0.2f, 0.7f, 2.0f}, kWhite, {0, 1.47f, -0.2f});
  c.Part("Windscreen", "box", {W - 0.3f, 0.55f, 0.05f}, kGlass, {0, 1.45f, 0.82f}, {-25, 0, 0},
         "transparent");
  // The side glass is centred 0.01 outside the cabin wall, which is at x = 0.95, and so protrudes
  // by 0.03.
  for (int s = -1; s <= 1; s += 2)
    c.Part(s < 0 ? "SideWin_L" : "SideWin_R", "box", {0.04f, 0.45f, 1.6f}, kGlass,
           {s * (W * 0.5f - 0.09f), 1.5f, -0.2f}, {0, 0, 0}, "transparent");
  c.Part("LightBar", "box", {1.2f, 0.12f, 0.35f}, kDark, {0, 1.88f, -0.2f});
  // The two lamps rise to 2.07, above the bar's top at 1.94, and are separated by a gap of 0.05.
  c.Part("LightRed", "box", {0.55f, 0.18f, 0.3f}, Rgb(255, 30, 30), {-0.3f, 1.98f, -0.2f},
         {0, 0, 0}, "emissive");
  c.Part("LightBlue", "box", {0.55f, 0.18f, 0.3f}, Rgb(30, 90, 255), {0.3f, 1.98f, -0.2f},
         {0, 0, 0}, "emissive");
  // Numbered like the board's pods: odd i on the right, the first two at the front. The radius
  // equals the height of the centre, so the wheels meet the ground.
  for (int i = 0; i < 4; ++i)
    c.Part("Wheel" + std::to_string(i), "cylinder", {0.7f, 0.3f, 0.7f}, Rgb(30, 30, 30),
           {(i % 2 ? 1 : -1) * (W * 0.5f - 0.1f), 0.35f, (i < 2 ? 1.4f : -1.4f)}, {0, 0, 90});
  for (int s = -1; s <= 1; s += 2) {
    c.Part(s < 0 ? "Headlight_L" : "Headlight_R", "box", {0.4f, 0.18f, 0.05f}, Rgb(255, 250, 210),
           {s * 0.7f, 0.9f, L * 0.5f + 0.01f}, {0, 0, 0}, "emissive");
    c.Part(s < 0 ? "Tail_L" : "Tail_R", "box", {0.35f, 0.15f, 0.05f}, Rgb(230, 30, 30),
           {s * 0.75f, 0.9f, -L * 0.5f - 0.01f}, {0, 0, 0}, "emissive");
  }
  c.Part("Grille", "box", {1.0f, 0.25f, 0.05f}, kDark, {0, 0.7f, L * 0.5f + 0.01f});
  return m;
}

// The balloon: the hero stands in its basket (floor 0.3 above the origin, where his feet are).
Model Balloon() {
  Model m{"model_balloon", "hot-air balloon: basket round the hero, envelope above",
          Node("Balloon")};
  Node& b = m.root;
  // The floor is 0.1 thick and centred at 0.25, which puts its top at 0.3. The basket's wall
  // starts at that height.
  b.Part("Floor", "cylinder", {1.5f, 0.1f, 1.5f}, Rgb(150, 100, 50), {0, 0.25f, 0});
  b.Part("Basket", "cylinder", {1.6f, 0.8f, 1.6f}, Rgb(190, 130, 60), {0, 0.7f, 0}, {0, 0, 0});
  b.Part("Rim", "cylinder", {1.7f, 0.12f, 1.7f}, Rgb(120, 75, 35), {0, 1.12f, 0});
  for (int i = 0; i < 4; ++i) {
    // Quarter turns in radians, starting at 45 degrees, so rope 0 is at x = z = 0.495. The tilts
    // are derived from the same angle to make the upper ends lean inwards on all four sides.
    float a = i * 1.5708f + 0.785f;
    b.Part("Rope" + std::to_string(i), "box", {0.04f, 3.3f, 0.04f}, Rgb(90, 70, 50),
           {0.7f * std::cos(a), 2.75f, 0.7f * std::sin(a)},
           {std::sin(a) * -6.0f, 0, std::cos(a) * 6.0f});
  }
  b.Part("Burner", "cylinder", {0.4f, 0.3f, 0.4f}, kDark, {0, 4.3f, 0});
  b.Part("Flame", "cone", {0.3f, 0.5f, 0.3f}, Rgb(255, 170, 30), {0, 4.7f, 0}, {0, 0, 0},
         "emissive");
  C4 stripes[] = {Rgb(235, 40, 50), Rgb(255, 210, 30), Rgb(40, 150, 230), Rgb(255, 255, 255)};
  // Part returns the balloon, so Find starts from there and Shadow applies to the envelope alone.
  b.Part("Envelope", "sphere", {4.4f, 4.8f, 4.4f}, stripes[0], {0, 7.3f, 0})
      .Find("Envelope")
      ->Shadow();
  // The width follows the round envelope: 3.9, 4.5 and 3.9 at heights 6.3, 7.3 and 8.3. Colour 0
  // belongs to the envelope, so the bands start from colour 1.
  for (int i = 0; i < 3; ++i)
    b.Part("Band" + std::to_string(i), "cylinder",
           {4.5f - std::abs(i - 1) * 0.6f, 0.6f, 4.5f - std::abs(i - 1) * 0.6f}, stripes[i + 1],
           {0, 6.3f + i * 1.0f, 0});
  b.Part("Skirt", "cone", {2.2f, 1.4f, 2.2f}, stripes[0], {0, 5.0f, 0}, {180, 0, 0});
  return m;
}

}  // namespace

// The table is built on the first call and shared afterwards, so the returned reference stays
// valid. Keys must match the names Board tests for, and the first entry is also the design used
// for the hoverboard pickup.
const std::vector<Hoverboard>& Hoverboards() {
  static const std::vector<Hoverboard> v = {{"tourister", "Tourister 2000", "001", 0, 0},
                                            {"outspace", "Outspace SL", "002", 1, 5000},
                                            {"splitex", "Splitex G Force", "003", 2, 8000},
                                            {"speedster", "Speedster", "004", 3, 10000},
                                            {"impedus", "Impedus Magnus", "005", 4, 12000},
                                            {"hunnybunny", "Hunny Bunny", "006", 5, 15000},
                                            {"rockguitar", "Rock Guitar", "007", 6, 18000},
                                            {"horus", "Gold Wings of Horus", "008", 7, 22000},
                                            {"kareta", "Kareta", "009", 8, 25000},
                                            {"turbo", "Turbo GX Sport", "010", 9, 30000}};
  return v;
}

// Returns the models in a fixed order: boards, worn items, pickups and markers, then the car, the
// trains and the obstacles. The body codes matter just for the boards and worn items; the others
// ignore them.
std::vector<Model> PropModels(const std::vector<std::string>& bodies) {
  std::vector<Model> v;
  for (const Hoverboard& h : Hoverboards()) v.push_back(Board(h, bodies));

  // What the hero wears: each carries its placement on every body.
  {
    // The root's name is the one the item is worn under, while the placement names the bone it
    // hangs on. These are separate names, as with "Rocket" on "Back".
    Model m{"model_shoe_left", "super sneaker worn as \"ShoeLeft\" on Foot_L", Shoe("ShoeLeft")};
    m.root.Component(Placements(bodies, "Foot_L", V3(0.0f)));
    v.push_back(std::move(m));
    Model r{"model_shoe_right", "super sneaker worn as \"ShoeRight\" on Foot_R", Shoe("ShoeRight")};
    r.root.Component(Placements(bodies, "Foot_R", V3(0.0f)));
    v.push_back(std::move(r));
  }
  {
    // Held in the right hand with its open end forward when the arm points ahead.
    Model m{"model_magnet", "coin magnet worn as \"Magnet\" in Hand_R", Magnet("Magnet")};
    // A turn of 90 degrees about x takes the magnet's open +z end to the bone's -y direction, and
    // the offset shifts it 0.1 the same way.
    m.root.Component(Placements(bodies, "Hand_R", V3(0, -0.1f, 0), V3(90, 0, 0)));
    v.push_back(std::move(m));
  }
  {
    Model m{"model_jetpack", "jetpack worn as \"Rocket\" on Back", Jetpack("Rocket", true)};
    m.root.Component(Placements(bodies, "Back", V3(0, 0, -0.08f)));
    v.push_back(std::move(m));
  }
  {
    Model m{"model_headstart", "head-start bike worn as \"Cable\" on Board", Hoverbike("Cable")};
    m.root.Component(Placements(bodies, "Board", V3(0.0f)));
    v.push_back(std::move(m));
  }
  {
    Model m{"model_parasol", "parasol worn as \"Parasol\" in Hand_L", Parasol("Parasol")};
    // The half turn points the canopy along the bone's -y direction, so the parasol is upright
    // when the arm is raised.
    m.root.Component(Placements(bodies, "Hand_L", V3(0, -0.05f, 0), V3(180, 0, 0)));
    v.push_back(std::move(m));
  }

  // Pickups, one per item kind, each floating centred on its origin.
  v.push_back(Pickup("coin", "coin", Coin("Mesh")));
  {
    Node k("Mesh");
    C4 blue = Rgb(70, 140, 255);
    k.Part("Ring", "cylinder", {0.5f, 0.12f, 0.5f}, blue, {0, 0.32f, 0}, {90, 0, 0}, "emissive");
    // No hole is cut: a darker disc, 0.01 proud of the ring on both faces, gives the look of one.
    k.Part("Hole", "cylinder", {0.24f, 0.14f, 0.24f}, Rgb(20, 40, 110), {0, 0.32f, 0}, {90, 0, 0});
    k.Part("Shaft", "box", {0.12f, 0.7f, 0.1f}, blue, {0, -0.22f, 0}, {0, 0, 0}, "emissive");
    k.Part("Tooth0", "box", {0.2f, 0.09f, 0.1f}, blue, {0.12f, -0.5f, 0}, {0, 0, 0}, "emissive");
    k.Part("Tooth1", "box", {0.15f, 0.09f, 0.1f}, blue, {0.1f, -0.33f, 0}, {0, 0, 0}, "emissive");
    v.push_back(Pickup("key", "key", std::move(k)));
  }
  {
    Node n("Mesh");
    Node l = Shoe("Left");
    // Placement is set before the shoes are moved into the pair; afterwards these variables no
    // longer refer to the parts in the tree. The right shoe is 0.05 further forward, so the two
    // look staggered.
    l.At({-0.16f, 0.1f, 0}).Scale(V3(1.3f));
    Node r = Shoe("Right");
    r.At({0.16f, 0.1f, 0.05f}).Scale(V3(1.3f));
    n.Add(std::move(l));
    n.Add(std::move(r));
    v.push_back(Pickup("sneaker", "super sneakers (a pair)", std::move(n)));
  }
  {
    Node n = Magnet("Mesh", 2.2f);
    n.Rot({0, 0, 0});
    // Turning by -90 degrees takes the open end from +z to +y. Rot replaces the earlier angles
    // instead of adding to them. It returns a reference to n, hence the explicit move.
    v.push_back(Pickup("magnet", "coin magnet, open end up", std::move(n.Rot({-90, 0, 0}))));
  }
  {
    Node n = Jetpack("Mesh", false);
    n.Scale(V3(1.5f));
    v.push_back(Pickup("jetpack", "jetpack", std::move(n)));
  }
  {
    Model m{"model_item_trampoline", "trampoline: stands on the road (origin on the ground)",
            Node("Item")};
    // Built by hand and not through Pickup, but with the same "Item" and "Mesh" levels, so it has
    // the structure of the other items.
    Node& t = m.root.Add("Mesh");
    // Three nested discs of growing thickness: their tops are at 0.65, 0.67 and 0.675, so each
    // smaller one shows above the larger.
    t.Part("Frame", "cylinder", {3.2f, 0.2f, 3.2f}, Rgb(40, 120, 230), {0, 0.55f, 0});
    t.Part("Mat", "cylinder", {2.7f, 0.22f, 2.7f}, Rgb(30, 30, 35), {0, 0.56f, 0});
    t.Part("Target", "cylinder", {1.0f, 0.23f, 1.0f}, Rgb(255, 210, 30), {0, 0.56f, 0});
    for (int i = 0; i < 4; ++i) {
      float a = i * 1.5708f;
      t.Part("Leg" + std::to_string(i), "cylinder", {0.12f, 0.5f, 0.12f}, kDark,
             {1.3f * std::cos(a), 0.25f, 1.3f * std::sin(a)});
    }
    // The search goes down from the root through "Mesh", so the nesting makes no difference.
    m.root.Find("Frame")->Shadow();
    v.push_back(std::move(m));
  }
  {
    Node n = Disc("Mesh", Rgb(255, 200, 20));
    // Two bars crossed at 35 degrees form the "x", and three further bars form the "2": two short
    // ones joined by a diagonal whose upper end leans to +x.
    n.Part("CrossA", "box", {0.12f, 0.55f, 0.14f}, Rgb(220, 30, 40), {-0.15f, 0, 0.04f},
           {0, 0, 35});
    n.Part("CrossB", "box", {0.12f, 0.55f, 0.14f}, Rgb(220, 30, 40), {-0.15f, 0, 0.04f},
           {0, 0, -35});
    n.Part("Two", "box", {0.22f, 0.08f, 0.14f}, Rgb(220, 30, 40), {0.2f, -0.2f, 0.04f});
    n.Part("TwoB", "box", {0.08f, 0.3f, 0.14f}, Rgb(220, 30, 40), {0.2f, 0.05f, 0.04f},
           {0, 0, -40});
    n.Part("TwoC", "box", {0.22f, 0.08f, 0.14f}, Rgb(220, 30, 40), {0.2f, 0.2f, 0.04f});
    v.push_back(Pickup("xpoint", "score multiplier: an \"x2\" token", std::move(n)));
  }
  {
    Node n("Mesh");
    // Taking root from the temporary model moves the tree out instead of copying it. With worn
    // false the empty body list isn't read.
    Node b = Board(Hoverboards()[0], {}, false).root;
    // Turning by -60 degrees raises the nose, which points along +z.
    b.Rot({-60, 0, 0}).At({0, -0.2f, 0.15f});
    n.Add(std::move(b));
    v.push_back(Pickup("hoverboard", "hoverboard, standing on its tail", std::move(n)));
  }
  {
    Node n = Disc("Mesh", Rgb(150, 60, 220));
    for (int i = 0; i < 2; ++i)
      n.Part("Chevron" + std::to_string(i), "cone", {0.5f, 0.3f, 0.12f}, Rgb(255, 230, 60),
             {0, -0.12f + i * 0.26f, 0.05f}, {0, 0, 0}, "emissive");
    v.push_back(
        Pickup("score_booster", "score booster: a purple token with arrows up", std::move(n)));
  }
  {
    Node n("Mesh");
    Node bike = Hoverbike("Bike");
    // The order of these calls doesn't matter: each one stores a value, and the matrix is put
    // together later as scale, then rotation, then translation.
    bike.Scale(V3(0.7f)).At({0, -0.4f, 0}).Rot({0, 30, 0});
    n.Add(std::move(bike));
    n.Part("Ring", "cylinder", {1.2f, 0.05f, 1.2f}, kGlow, {0, -0.45f, 0}, {0, 0, 0}, "emissive");
    v.push_back(Pickup("head_start", "head start: a small bike on a glowing ring", std::move(n)));
  }
  {
    Node n("Mesh");
    n.Part("Box", "box", {0.9f, 0.9f, 0.9f}, Rgb(255, 190, 30), {0, 0, 0});
    // The ribbons are 0.92 against the box's 0.9, so they stand 0.01 out of its faces.
    n.Part("RibbonA", "box", {0.2f, 0.92f, 0.92f}, Rgb(160, 40, 200));
    n.Part("RibbonB", "box", {0.92f, 0.92f, 0.2f}, Rgb(160, 40, 200));
    n.Part("Bow", "sphere", {0.35f, 0.2f, 0.35f}, Rgb(160, 40, 200), {0, 0.5f, 0});
    // A question mark on the faces towards and away from the hero, each reading the right way
    // round from its side (seen from -z, +x is on the right).
    for (int f = -1; f <= 1; f += 2) {
      std::string sf = f < 0 ? "Near" : "Far";
      // The mark's curve has to change sides with the face: Near is at z = -0.47 with the hook at
      // +0.1, Far at 0.47 with it at -0.1. The bars reach 0.495, in front of the ribbon at 0.46.
      float z = f * 0.47f, hook = -f * 0.1f;
      n.Part("Q" + sf, "box", {0.24f, 0.08f, 0.05f}, kWhite, {0, 0.2f, z});
      n.Part("Q2" + sf, "box", {0.08f, 0.2f, 0.05f}, kWhite, {hook, 0.1f, z});
      n.Part("Q3" + sf, "box", {0.08f, 0.12f, 0.05f}, kWhite, {0, -0.04f, z});
      n.Part("Q4" + sf, "box", {0.08f, 0.08f, 0.05f}, kWhite, {0, -0.22f, z});
    }
    v.push_back(Pickup("mystery_box", "mystery box: gold with a purple ribbon", std::move(n)));
  }
  {
    Node n("Mesh");
    Node bike = Hoverbike("Bike");
    bike.Scale(V3(0.75f)).At({0, -0.45f, 0}).Rot({0, -30, 0});
    n.Add(std::move(bike));
    n.Part("Halo", "cylinder", {1.8f, 0.05f, 1.8f}, Rgb(255, 200, 40), {0, -0.5f, 0}, {0, 0, 0},
           "emissive");
    v.push_back(Pickup("hoverbike", "hoverbike: the head-start bike on a gold ring", std::move(n)));
  }
  // The balloon keeps its own root and goes in without the "Item" wrapper.
  v.push_back(Balloon());
  {
    Node n("Mesh");
    // Two flat cones, one upright and one inverted, overlap to give a six-pointed outline that is
    // symmetrical about the origin.
    n.Part("Star", "cone", {0.9f, 0.9f, 0.18f}, Rgb(255, 220, 40), {0, 0.1f, 0}, {0, 0, 0},
           "emissive");
    n.Part("StarB", "cone", {0.9f, 0.9f, 0.18f}, Rgb(255, 220, 40), {0, -0.1f, 0}, {0, 0, 180},
           "emissive");
    v.push_back(Pickup("missions", "mission collectible: a glowing star", std::move(n)));
  }
  {
    Node n("Mesh");
    n.Part("Card", "box", {1.0f, 0.6f, 0.06f}, Rgb(255, 140, 30), {0, 0, 0}, {0, 0, 0}, "emissive");
    // Thicker than the card by 0.02, so the stripe shows on both faces.
    n.Part("Stripe", "box", {0.08f, 0.62f, 0.08f}, Rgb(30, 80, 140), {0.22f, 0, 0});
    n.Part("Line", "box", {0.42f, 0.07f, 0.08f}, Rgb(255, 242, 160), {-0.15f, 0.08f, 0});
    v.push_back(Pickup("mission_ticket", "mission collectible: a tram ticket", std::move(n)));
  }
  {
    Node n("Mesh");
    n.Part("Crown", "cylinder", {0.8f, 0.2f, 0.8f}, Rgb(180, 90, 240), {0, 0.12f, 0}, {0, 0, 0},
           "emissive");
    // The inverted cone's wide end reaches 0.025, just inside the crown that starts at 0.02, which
    // leaves no gap in the gem.
    n.Part("Point", "cone", {0.8f, 0.45f, 0.8f}, Rgb(140, 50, 205), {0, -0.2f, 0}, {180, 0, 0},
           "emissive");
    v.push_back(Pickup("mission_gem", "mission collectible: a purple gem", std::move(n)));
  }
  {
    Node n = Disc("Mesh", Rgb(230, 60, 140), 0.9f);
    n.Part("Gem", "sphere", {0.35f, 0.35f, 0.2f}, kWhite, {0, 0, 0.06f}, {0, 0, 0}, "emissive");
    v.push_back(Pickup("challenge", "challenge letter token (the letter is added when laid)",
                       std::move(n)));
  }
  {
    Model m{"model_item_next_gate", "camera gate: an arch over the three lanes (ground at 0)",
            Node("Item")};
    Node& g = m.root.Add("Mesh");
    for (int s = -1; s <= 1; s += 2)
      g.Part(s < 0 ? "Pillar_L" : "Pillar_R", "box", {0.8f, 7.0f, 0.8f}, Rgb(60, 170, 230),
             {s * 8.2f, 3.5f, 0});
    // The width of 17.2 is the pillars' spacing of 16.4 plus one pillar's 0.8, so the beam ends
    // flush with their outer faces. The pillars run 0.2 up into it.
    g.Part("Beam", "box", {17.2f, 0.8f, 0.8f}, Rgb(60, 170, 230), {0, 7.2f, 0});
    g.Part("Lights", "box", {16.0f, 0.2f, 0.85f}, Rgb(255, 240, 120), {0, 6.8f, 0}, {0, 0, 0},
           "emissive");
    v.push_back(std::move(m));
  }
  {
    Model m{"model_item_road_bonus", "bonus road entry: a rainbow ramp with an arch (ground at 0)",
            Node("Item")};
    Node& r = m.root.Add("Mesh");
    C4 rainbow[] = {Rgb(235, 50, 50), Rgb(255, 160, 30), Rgb(255, 230, 40), Rgb(60, 200, 80),
                    Rgb(50, 130, 240)};
    // The step equals the width of 0.8, so the five wedges touch and cover x = -2 to 2, inside the
    // posts at 2.3.
    for (int i = 0; i < 5; ++i)
      r.Part("Band" + std::to_string(i), "wedge", {0.8f, 0.6f, 3.0f}, rainbow[i],
             {-1.6f + i * 0.8f, 0.3f, 0});
    for (int s = -1; s <= 1; s += 2)
      r.Part(s < 0 ? "Post_L" : "Post_R", "cylinder", {0.3f, 3.5f, 0.3f}, kWhite,
             {s * 2.3f, 1.75f, 1.5f});
    r.Part("Arch", "box", {4.9f, 0.4f, 0.3f}, Rgb(255, 230, 40), {0, 3.5f, 1.5f}, {0, 0, 0},
           "emissive");
    v.push_back(std::move(m));
  }
  {
    Model m{"model_item_box_bonus", "bonus road reward: a treasure chest (ground at 0)",
            Node("Item")};
    Node& c = m.root.Add("Mesh");
    c.Part("Chest", "box", {1.6f, 0.9f, 1.0f}, Rgb(150, 90, 40), {0, 0.45f, 0});
    // A capsule laid along x and centred on the chest's top edge, so its lower half is hidden and
    // the upper half forms the rounded lid, up to 1.39.
    c.Part("Lid", "capsule", {0.98f, 1.6f, 0.98f}, Rgb(170, 105, 50), {0, 0.9f, 0}, {0, 0, 90});
    // One tall band runs over both chest and lid: it spans about 0 to 1.445 and is a little deeper
    // than either.
    c.Part("BandA", "box", {0.12f, 1.45f, 1.04f}, kGold, {-0.5f, 0.72f, 0});
    c.Part("BandB", "box", {0.12f, 1.45f, 1.04f}, kGold, {0.5f, 0.72f, 0});
    c.Part("Lock", "box", {0.25f, 0.3f, 0.08f}, kGold, {0, 0.85f, 0.52f}, {0, 0, 0}, "emissive");
    c.Find("Chest")->Shadow();
    v.push_back(std::move(m));
  }
  // The entry marker is added before the exit marker. Both share the board, frame and posts, and
  // differ in colour and symbols.
  for (bool start : {true, false}) {
    Model m{start ? "model_item_start_tunnel" : "model_item_end_tunnel",
            start ? "tunnel entry marker: a striped red board over the mouth (ground at 0)"
                  : "tunnel exit marker: a green board with an arrow over the mouth (ground at 0)",
            Node("Item")};
    // A sign over the tunnel mouth (the tunnel is 11 high, 17 wide): a lit board on two
    // posts, red-and-white stripes at the entry, a plain station-green panel with a white arrow
    // at the exit, never a line across the road.
    Node& mesh = m.root.Add("Mesh");
    C4 panel = start ? Rgb(200, 45, 40) : Rgb(30, 120, 70);
    mesh.Part("Board", "box", {9.0f, 1.3f, 0.3f}, panel, {0, 9.6f, 0});
    // Larger than the panel but set back by 0.075 on the -z side, so it outlines the panel there.
    // The stripes and the arrow are on that same side.
    mesh.Part("Frame", "box", {9.3f, 1.55f, 0.25f}, Rgb(40, 40, 45), {0, 9.6f, 0.05f});
    // The posts go up from the board and not down to the road: they span 9.9 to 11.3, past the top
    // of the 11-high mouth.
    for (int s = -1; s <= 1; s += 2)
      mesh.Part(s < 0 ? "Post_L" : "Post_R", "box", {0.3f, 1.4f, 0.3f}, Rgb(40, 40, 45),
                {s * 4.2f, 10.6f, 0.05f});
    if (start) {
      for (int i = 0; i < 4; ++i)
        mesh.Part("Stripe" + std::to_string(i), "box", {0.9f, 1.0f, 0.05f}, kWhite,
                  {-3.3f + i * 2.2f, 9.6f, -0.17f}, {0, 0, 30});
    } else {
      // The shaft runs from x = -1.9 to 1.1 and the head from 1.05 to 1.95, so the arrow is nearly
      // centred and points to +x.
      mesh.Part("Arrow", "box", {3.0f, 0.3f, 0.05f}, kWhite, {-0.4f, 9.6f, -0.17f});
      mesh.Part("ArrowHead", "cone", {0.9f, 0.9f, 0.05f}, kWhite, {1.5f, 9.6f, -0.17f}, {0, 0, -90},
                "emissive");
    }
    v.push_back(std::move(m));
  }
  v.push_back(PoliceCar());
  v.push_back(Train(true));
  v.push_back(Train(false));
  // The loop keeps the temporary list alive while its models are moved out one by one.
  for (Model& m : Obstacles()) v.push_back(std::move(m));
  return v;
}

}  // namespace modelgen
