/*
 * Builds articulated figures as trees of bones that carry simple coloured shapes. Proportions and
 * colours are gathered in a Build, MakeRig turns that into a body with the shared bones, and
 * costume parts are then hung on those bones through the Rig pointers it returns. A playable
 * character gets its Build from a catalogue entry and its costume from the entry's key, and has
 * its shadows switched off last; the policeman fills both in directly and keeps them. Body sizes
 * scale with the Build while costume sizes and offsets are fixed numbers, so a change to one means
 * checking the other.
 */
#include "Figures.h"

#include <cmath>

namespace modelgen {

// The names must match those MakeRig gives its nodes, including the _L and _R endings it appends
// in its loops. A bone renamed in one place only would leave this list naming a node that no
// figure has.
const std::vector<std::string> kBones = {
    "Root",       "Board",      "Hips",   "Spine",      "Back",       "Head",
    "UpperArm_L", "LowerArm_L", "Hand_L", "UpperArm_R", "LowerArm_R", "Hand_R",
    "UpperLeg_L", "LowerLeg_L", "Foot_L", "UpperLeg_R", "LowerLeg_R", "Foot_R"};

namespace {

const C4 kEyeWhite = Rgb(250, 250, 250);
const C4 kEyeDark = Rgb(30, 30, 40);
const C4 kSole = Rgb(245, 245, 240);

// The bones of one figure, for adding the looks of a character.
struct Rig {
  // The pointers lead into the node tree of the model passed to MakeRig and own nothing, so they
  // may be used only while that tree is alive and its nodes stay where they are.
  Node* root;
  Node* hips;
  Node* spine;
  Node* head;
  Node* back;
  Node* arm[2];   // upper arms, left then right
  Node* fore[2];  // lower arms
  Node* hand[2];
  Node* thigh[2];  // upper legs
  Node* shin[2];   // lower legs
  Node* foot[2];
};

// h stretches the legs, arms and torso; w widens the torso, hips and thighs and sets the legs
// further apart. Hands, feet and the thickness of arms and shins are the same for every figure,
// and the head has its own diameter, so a taller figure does not get a larger head.
struct Build {
  float h = 1.0f, w = 1.0f;  // length and width factors
  float head = 0.44f;        // head diameter
  C4 skin, top, sleeve, forearm, thigh, shin, shoes;
};

// Facing +z, the figure's left is -x. Every bone starts unrotated, so a clip's Euler angles
// are the same for every figure.
Rig MakeRig(Node& model, const Build& b) {
  Rig r{};
  const float footH = 0.12f, shinL = 0.40f * b.h, thighL = 0.40f * b.h;
  // Adding up the leg from the ground keeps the soles at y 0 whatever the height factor: with h 1
  // the hips are at 0.12 + 0.40 + 0.40 = 0.92, with h 1.08 at 0.984.
  const float hipY = footH + shinL + thighL;
  const float torsoH = 0.56f * b.h, torsoW = 0.48f * b.w, torsoD = 0.28f * b.w;
  // Board hangs on the model itself, beside Root, so moving Root or the hips does not carry it
  // along.
  model.Add("Board");
  Node& root = model.Add("Root");
  r.root = &root;
  Node& hips = root.Add("Hips").At({0, hipY, 0});
  hips.Shape("box", {0.40f * b.w, 0.22f, 0.26f * b.w}, b.thigh, {0, 0.02f, 0});
  r.hips = &hips;
  // Spine and the upper legs are both children of Hips: leaning the spine takes the arms and head
  // with it but leaves the legs alone, while moving the hips moves the whole body.
  Node& spine = hips.Add("Spine").At({0, 0.08f, 0});
  r.spine = &spine;
  spine.Shape("box", {torsoW, torsoH, torsoD}, b.top, {0, torsoH * 0.5f, 0}).Shadow();
  // A rounded chest and shoulders over the box.
  // Capsules lie along their y axis: turned about z, the length runs across the body.
  spine.Part("Chest", "capsule", {torsoH * 0.55f, torsoW * 1.02f, torsoD * 1.05f}, b.top,
             {0, torsoH * 0.68f, 0}, {0, 0, 90});
  spine.Part("Neck", "cylinder", {0.13f, 0.12f, 0.13f}, b.skin, {0, torsoH + 0.02f, 0});
  // The bone lies on the rear face of the torso box, -z being behind, so whatever hangs on it
  // starts at the surface for slim and broad figures alike.
  r.back = &spine.Add("Back").At({0, torsoH * 0.55f, -torsoD * 0.5f});
  // With h 1 this bone is at 0.92 + 0.08 + 0.56 + 0.06 = 1.62. The sphere is raised by half its
  // diameter so that the head turns about the neck, and its top comes to 1.62 + 0.44 = 2.06.
  Node& head = spine.Add("Head").At({0, torsoH + 0.06f, 0});
  head.Shape("sphere", {b.head, b.head, b.head * 0.95f}, b.skin, {0, b.head * 0.5f, 0}).Shadow();
  const float eyeY = b.head * 0.52f, eyeZ = b.head * 0.41f;
  for (int s = 0; s < 2; ++s) {
    float x = (s == 0 ? -1.0f : 1.0f) * b.head * 0.2f;
    head.Part(s == 0 ? "Eye_L" : "Eye_R", "sphere", {0.11f, 0.13f, 0.06f}, kEyeWhite,
              {x, eyeY, eyeZ});
    // The pupil must stand out of the white to be seen: with a head of 0.44 the white ends at z
    // 0.180 + 0.03 = 0.210 and the pupil at 0.205 + 0.02 = 0.225.
    head.Part(s == 0 ? "Pupil_L" : "Pupil_R", "sphere", {0.06f, 0.07f, 0.04f}, kEyeDark,
              {x, eyeY, eyeZ + 0.025f});
  }
  head.Part("Nose", "sphere", {0.07f, 0.06f, 0.06f}, Shade(b.skin, 0.9f),
            {0, b.head * 0.4f, b.head * 0.48f});
  head.Part("Mouth", "box", {0.1f, 0.025f, 0.02f}, Rgb(150, 40, 50),
            {0, b.head * 0.25f, b.head * 0.45f});
  r.head = &head;
  const float armUp = 0.33f * b.h, armLow = 0.30f * b.h;
  for (int s = 0; s < 2; ++s) {
    float side = s == 0 ? -1.0f : 1.0f;
    const char* sf = s == 0 ? "_L" : "_R";
    // The shoulder sits just outside the torso box: with w 1 it is 0.24 + 0.07 = 0.31 from the
    // middle.
    Node& arm = spine.Add(std::string("UpperArm") + sf)
                    .At({side * (torsoW * 0.5f + 0.07f), torsoH * 0.9f, 0});
    // A limb bone sits at its joint and its shape hangs half a length below it, so a rotation
    // swings the limb about the joint and not about its middle. The capsule is 0.06 longer than
    // the distance to the next joint, which makes neighbouring limbs overlap and keeps a bent
    // elbow closed.
    arm.Shape("capsule", {0.14f, armUp + 0.06f, 0.14f}, b.sleeve, {0, -armUp * 0.5f, 0});
    Node& fore = arm.Add(std::string("LowerArm") + sf).At({0, -armUp, 0});
    fore.Shape("capsule", {0.12f, armLow + 0.05f, 0.12f}, b.forearm, {0, -armLow * 0.5f, 0});
    Node& hand = fore.Add(std::string("Hand") + sf).At({0, -armLow, 0});
    hand.Shape("sphere", {0.15f, 0.16f, 0.15f}, b.skin, {0, -0.05f, 0});
    Node& thigh = hips.Add(std::string("UpperLeg") + sf).At({side * 0.11f * b.w, 0, 0});
    thigh.Shape("capsule", {0.18f * b.w, thighL + 0.06f, 0.18f * b.w}, b.thigh,
                {0, -thighL * 0.5f, 0});
    Node& shin = thigh.Add(std::string("LowerLeg") + sf).At({0, -thighL, 0});
    shin.Shape("capsule", {0.15f, shinL + 0.04f, 0.15f}, b.shin, {0, -shinL * 0.5f, 0});
    Node& foot = shin.Add(std::string("Foot") + sf).At({0, -shinL, 0});
    foot.Shape("box", {0.19f, 0.12f, 0.32f}, b.shoes, {0, -0.05f, 0.05f}).Shadow();
    // The ankle is 0.12 above the ground, so the centre of the sole is at 0.12 - 0.1025 = 0.0175,
    // half its thickness of 0.035, and its underside rests exactly on y 0.
    foot.Part("Sole", "box", {0.2f, 0.035f, 0.33f}, kSole, {0, -0.1025f, 0.05f});
    r.arm[s] = &arm;
    r.fore[s] = &fore;
    r.hand[s] = &hand;
    r.thigh[s] = &thigh;
    r.shin[s] = &shin;
    r.foot[s] = &foot;
  }
  return r;
}

// Short sleeves and shorts change colours only: the limb shapes stay, and the lower arm or shin is
// painted as skin. The head keeps the default diameter of 0.44, which the fixed head offsets in
// Dress depend on.
Build BuildOf(const Character& c) {
  Build b;
  b.h = c.height;
  b.w = c.build;
  b.skin = c.skin;
  b.top = c.top;
  b.sleeve = c.top;
  b.forearm = c.shortSleeves ? c.skin : Shade(c.top, 0.95f);
  b.thigh = c.bottom;
  b.shin = c.shorts ? c.skin : Shade(c.bottom, 0.95f);
  b.shoes = c.shoes;
  return b;
}

// The looks that make each character's outline its own.
void Dress(const Character& c, Rig& r) {
  Node& head = *r.head;
  const float hd = 0.44f;
  // The key alone picks the costume. A key without a branch here gives a bare body with no hair,
  // so a new catalogue entry needs a branch of its own.
  if (c.key == "max") {
    // Spiky brown hair under a cap worn backwards; a hood on the back of the hoodie.
    head.Part("Hair", "sphere", {0.47f, 0.3f, 0.46f}, c.hair, {0, 0.33f, -0.02f});
    // The three spikes stand at x -0.11, 0 and 0.11, tipped 50 degrees forward. Their z angles of
    // 20, 0 and -20 make the outer two lean away from the middle, as a positive turn about z tips
    // the top towards -x.
    for (int i = 0; i < 3; ++i)
      head.Part("Spike" + std::to_string(i), "cone", {0.1f, 0.16f, 0.1f}, c.hair,
                {(i - 1) * 0.11f, 0.39f, 0.18f}, {50, 0, (i - 1) * -20.0f});
    head.Part("Cap", "sphere", {0.48f, 0.24f, 0.47f}, c.accent, {0, 0.4f, -0.01f});
    head.Part("CapBrim", "box", {0.3f, 0.03f, 0.22f}, c.accent, {0, 0.35f, -0.3f});
    r.spine->Part("Hood", "capsule", {0.2f, 0.38f, 0.16f}, Shade(c.top, 0.85f), {0, 0.5f, -0.17f},
                  {0, 0, 90});
    r.spine->Part("Pocket", "box", {0.28f, 0.1f, 0.03f}, Shade(c.top, 0.8f), {0, 0.12f, 0.145f});
  } else if (c.key == "stella") {
    // Long dark hair with a high ponytail, a skirt over purple leggings.
    head.Part("Hair", "sphere", {0.48f, 0.32f, 0.47f}, c.hair, {0, 0.33f, -0.02f});
    head.Part("HairBack", "box", {0.42f, 0.42f, 0.14f}, c.hair, {0, 0.14f, -0.17f});
    head.Part("Ponytail", "capsule", {0.14f, 0.42f, 0.14f}, c.hair, {0, 0.36f, -0.3f}, {-50, 0, 0});
    head.Part("Bow", "sphere", {0.18f, 0.1f, 0.08f}, c.accent, {0, 0.47f, -0.2f});
    // Skirts, kilts and belts are parts of Hips, so they follow the pelvis and do not bend with
    // the legs.
    r.hips->Part("Skirt", "cone", {0.62f, 0.34f, 0.48f}, c.accent, {0, -0.06f, 0});
  } else if (c.key == "tadita") {
    // Two black braids, a red headband with a feather, a fringed tunic.
    head.Part("Hair", "sphere", {0.47f, 0.3f, 0.46f}, c.hair, {0, 0.34f, -0.03f});
    for (int s = 0; s < 2; ++s) {
      float side = s == 0 ? -1.0f : 1.0f;
      // Multiplying both the offset and the angle by side mirrors the braids, and the lower end of
      // each swings slightly outwards.
      head.Part(s == 0 ? "Braid_L" : "Braid_R", "capsule", {0.1f, 0.46f, 0.1f}, c.hair,
                {side * 0.2f, 0.02f, 0.06f}, {0, 0, side * 8.0f});
      head.Part(s == 0 ? "BraidTie_L" : "BraidTie_R", "sphere", {0.11f, 0.06f, 0.11f}, c.accent,
                {side * 0.21f, -0.16f, 0.06f});
    }
    head.Part("Headband", "cylinder", {0.49f, 0.06f, 0.48f}, c.accent, {0, 0.34f, 0});
    head.Part("Feather", "box", {0.03f, 0.34f, 0.09f}, Rgb(palette::kTaditaFeather),
              {0, 0.55f, -0.22f}, {-20, 0, 0});
    // The tip continues the feather along its slant: half of 0.34 at 20 degrees ends near y 0.55 +
    // 0.16 = 0.71 and z -0.22 - 0.06 = -0.28. It is slightly thicker than the feather, so its
    // colour covers the end where they overlap.
    head.Part("FeatherTip", "box", {0.035f, 0.1f, 0.095f}, Rgb(palette::kTaditaFeatherTip),
              {0, 0.72f, -0.28f}, {-20, 0, 0});
    r.spine->Part("Pattern", "box", {0.5f, 0.06f, 0.3f}, c.accent, {0, 0.22f, 0});
    r.hips->Part("Fringe", "box", {0.44f, 0.16f, 0.3f}, Shade(c.bottom, 0.85f), {0, -0.1f, 0});
  } else if (c.key == "akio") {
    // Spiky black hair, a red headband with tails, a white gi with a black belt.
    head.Part("Hair", "sphere", {0.46f, 0.26f, 0.45f}, c.hair, {0, 0.36f, -0.02f});
    // The spikes fan out from x -0.18 to 0.18 with z angles from 36 to -36; i % 2 sets the second
    // and fourth 0.06 further back, which breaks up the row.
    for (int i = 0; i < 5; ++i)
      head.Part("Spike" + std::to_string(i), "cone", {0.13f, 0.22f, 0.13f}, c.hair,
                {(i - 2) * 0.09f, 0.5f, -0.02f - (i % 2) * 0.06f}, {0, 0, (i - 2) * -18.0f});
    head.Part("Headband", "cylinder", {0.47f, 0.06f, 0.46f}, c.accent, {0, 0.33f, 0});
    head.Part("BandTail", "box", {0.05f, 0.26f, 0.03f}, c.accent, {0.06f, 0.22f, -0.25f},
              {20, 0, -15});
    r.hips->Part("Belt", "box", {0.44f, 0.08f, 0.3f}, Rgb(25, 25, 25), {0, 0.12f, 0});
    r.hips->Part("BeltKnot", "box", {0.1f, 0.2f, 0.03f}, Rgb(25, 25, 25), {0.08f, 0.02f, 0.16f});
    r.spine->Part("Lapel", "box", {0.06f, 0.5f, 0.02f}, Rgb(30, 30, 30), {0, 0.3f, 0.145f},
                  {0, 0, 18});
  } else if (c.key == "runubis") {
    // A black jackal head with tall ears and a long snout, a gold collar and a white kilt.
    head.Part("Snout", "box", {0.18f, 0.16f, 0.3f}, c.skin, {0, 0.16f, 0.28f});
    head.Part("SnoutTip", "sphere", {0.08f, 0.07f, 0.07f}, Rgb(20, 20, 20), {0, 0.2f, 0.43f});
    for (int s = 0; s < 2; ++s) {
      float side = s == 0 ? -1.0f : 1.0f;
      head.Part(s == 0 ? "Ear_L" : "Ear_R", "cone", {0.16f, 0.42f, 0.1f}, c.skin,
                {side * 0.13f, 0.6f, -0.05f}, {0, 0, side * -12.0f});
      // The inner ear is much thinner than the ear but set 0.05 further forward, so it shows at
      // the front only. Both use the same tilt and must be changed together.
      head.Part(s == 0 ? "EarInner_L" : "EarInner_R", "cone", {0.08f, 0.3f, 0.03f}, c.accent,
                {side * 0.13f, 0.58f, -0.0f}, {0, 0, side * -12.0f});
      head.Part(s == 0 ? "Glow_L" : "Glow_R", "sphere", {0.08f, 0.05f, 0.03f},
                Rgb(palette::kRunubisEyeGlow), {side * 0.09f, 0.27f, 0.205f}, {0, 0, 0},
                "emissive");
    }
    r.spine->Part("Collar", "cylinder", {0.62f, 0.09f, 0.42f}, c.accent, {0, 0.5f, 0});
    // The stripe is 0.02 wider than the collar, otherwise it would be hidden inside it.
    r.spine->Part("CollarStripe", "cylinder", {0.64f, 0.03f, 0.44f},
                  Rgb(palette::kRunubisCollarStripe), {0, 0.47f, 0});
    r.hips->Part("Kilt", "box", {0.46f, 0.3f, 0.32f}, c.bottom, {0, -0.08f, 0});
    r.hips->Part("KiltBelt", "box", {0.47f, 0.07f, 0.33f}, c.accent, {0, 0.08f, 0});
    // The bands belong to the lower arm bones and sit 0.05 below the elbow, so they turn with the
    // forearm.
    for (int s = 0; s < 2; ++s)
      r.fore[s]->Part("Band", "cylinder", {0.14f, 0.06f, 0.14f}, c.accent, {0, -0.05f, 0});
  } else if (c.key == "rockstar") {
    // A red mohawk, dark glasses, a studded black jacket with a star on the back.
    for (int i = 0; i < 5; ++i)
      head.Part("Mohawk" + std::to_string(i), "cone", {0.07f, 0.26f, 0.12f}, c.hair,
                {0, 0.48f - std::abs(i - 2) * 0.02f, 0.14f - i * 0.09f}, {(i - 2) * -14.0f, 0, 0});
    head.Part("Glasses", "box", {0.4f, 0.08f, 0.03f}, Rgb(palette::kRockStarGlasses),
              {0, 0.23f, 0.205f});
    r.back->Part("Star", "cone", {0.24f, 0.24f, 0.04f}, c.accent, {0, 0, -0.02f}, {90, 0, 0});
    for (int s = 0; s < 2; ++s)
      r.arm[s]->Part("Studs", "cylinder", {0.17f, 0.05f, 0.17f}, Rgb(palette::kRockStarStuds),
                     {0, -0.02f, 0});
    r.hips->Part("Chain", "box", {0.03f, 0.12f, 0.03f}, Rgb(palette::kRockStarStuds),
                 {0.2f, -0.04f, 0.1f});
  } else if (c.key == "kiki") {
    // A big round hair puff, pink headphones, a purple party dress.
    head.Part("Puff", "sphere", {0.66f, 0.56f, 0.6f}, c.hair, {0, 0.42f, -0.07f});
    head.Part("Band", "box", {0.56f, 0.05f, 0.08f}, c.accent, {0, 0.66f, 0.02f});
    for (int s = 0; s < 2; ++s) {
      float side = s == 0 ? -1.0f : 1.0f;
      // Turned 90 degrees about z, the cylinder's axis runs across the head and its flat ends face
      // the ears and the outside.
      head.Part(s == 0 ? "EarCup_L" : "EarCup_R", "cylinder", {0.16f, 0.08f, 0.16f}, c.accent,
                {side * 0.25f, 0.24f, 0}, {0, 0, 90});
    }
    r.hips->Part("Dress", "cone", {0.64f, 0.4f, 0.5f}, c.bottom, {0, -0.1f, 0});
    r.spine->Part("Sash", "box", {0.5f, 0.06f, 0.3f}, Rgb(palette::kKikiSash), {0, 0.05f, 0});
  }
  (void)hd;
}

}  // namespace

// The list is built on the first call and then shared, so references to its entries stay valid
// until the program ends. Its order is also the order in which the models and body codes are
// produced.
const std::vector<Character>& Characters() {
  static const std::vector<Character> list = [] {
    std::vector<Character> v;
    // The colours come from the table shared with the portraits.
    auto add = [&](std::string key, std::string name, std::string idHero, std::string codeBody,
                   int note, float height, float build, const palette::CharacterColours& c,
                   bool shortSleeves = false, bool shorts = false) {
      // The values are matched to the fields of Character by position, so a field added or moved
      // there must be added or moved here as well; two swapped colours would still compile.
      v.push_back({std::move(key), std::move(name), std::move(idHero), std::move(codeBody), note,
                   height, build, Rgb(c.skin), Rgb(c.hair), Rgb(c.top), Rgb(c.bottom), Rgb(c.shoes),
                   Rgb(c.accent), shortSleeves, shorts});
    };
    //  key, name, idHero, codeBody, note, height, build, colours, short sleeves, shorts
    add("max", "Max", "001", "N01", 0, 1.0f, 1.0f, palette::kMax);
    add("stella", "Stella", "002", "N02", 1, 0.966f, 0.92f, palette::kStella, true, false);
    add("tadita", "Tadita", "003", "N03", 2, 1.02f, 0.95f, palette::kTadita, true, true);
    add("akio", "Akio", "004", "N04", 3, 0.95f, 0.97f, palette::kAkio);
    add("runubis", "Runubis", "005", "N05", 4, 1.035f, 1.0f, palette::kRunubis, true, true);
    add("rockstar", "Rock Star", "006", "N06", 5, 0.966f, 1.02f, palette::kRockStar);
    add("kiki", "Kiki", "007", "N07", 6, 1.0f, 0.94f, palette::kKiki, true, true);
    return v;
  }();
  return list;
}

Model CharacterModel(const Character& c) {
  Model m{"model_hero_" + c.key, c.name + " (" + c.idHero + ", body " + c.codeBody + ")",
          Node("Model")};
  // The body comes first because the costume needs its bones. The rig points into m.root and is
  // not used after m is returned.
  Rig r = MakeRig(m.root, BuildOf(c));
  Dress(c, r);
  // A playable character's blob shadow is an object of its own that the game keeps on the
  // ground below it (ShadowFixed), so its parts cast none through the renderer.
  r.spine->Shadow(false);
  // MakeRig switches shadows on for the spine, the head and both feet, and exactly those are
  // switched off here. Another shadow added there would need its own line here.
  r.head->Shadow(false);
  for (Node* f : r.foot) f->Shadow(false);
  return m;
}

// The chaser shares the bones of the characters, which lets both be posed by the same bone names,
// but not their catalogue: his proportions, colours and costume are all set here.
Model PoliceModel() {
  Model m{"model_police", "the chasing policeman", Node("Model")};
  Build b;
  // With these factors the hips are at 0.984 and the top of the bare head at about 2.19, against
  // 2.06 for a character of height 1. The torso is 0.48 * 1.3 = 0.624 wide and 0.364 deep, and the
  // parts below are placed to suit that.
  b.h = 1.08f;
  b.w = 1.3f;
  b.head = 0.46f;
  b.skin = Rgb(250, 195, 165);
  b.top = Rgb(40, 70, 150);
  b.sleeve = b.top;
  b.forearm = Shade(b.top, 0.95f);
  b.thigh = Rgb(30, 40, 80);
  b.shin = b.thigh;
  b.shoes = Rgb(25, 25, 25);
  Node& model = m.root;
  Rig r = MakeRig(model, b);
  Node& head = *r.head;
  head.Part("Cap", "cylinder", {0.5f, 0.16f, 0.5f}, Rgb(25, 35, 75), {0, 0.42f, 0});
  head.Part("CapTop", "cylinder", {0.56f, 0.05f, 0.56f}, Rgb(25, 35, 75), {0, 0.51f, 0});
  head.Part("Peak", "box", {0.34f, 0.03f, 0.18f}, Rgb(15, 15, 20), {0, 0.36f, 0.26f}, {-10, 0, 0});
  head.Part("CapBadge", "sphere", {0.09f, 0.09f, 0.03f}, Rgb(255, 210, 50), {0, 0.44f, 0.25f},
            {0, 0, 0}, "emissive");
  head.Part("Moustache", "capsule", {0.07f, 0.26f, 0.06f}, Rgb(110, 60, 30), {0, 0.17f, 0.22f},
            {0, 0, 90});
  // The belly bulges well past the torso box: its front reaches z 0.07 + 0.24 = 0.31, while the
  // box ends at 0.182.
  r.spine->Part("Belly", "sphere", {0.64f, 0.5f, 0.48f}, Shade(b.top, 1.08f), {0, 0.16f, 0.07f});
  r.spine->Part("Badge", "sphere", {0.1f, 0.12f, 0.03f}, Rgb(255, 210, 50), {-0.14f, 0.45f, 0.19f},
                {0, 0, 0}, "emissive");
  r.spine->Part("Tie", "box", {0.07f, 0.28f, 0.03f}, Rgb(20, 20, 30), {0, 0.44f, 0.2f});
  // The belt has to be larger than the hip box, 0.52 by 0.338 here, to show around it.
  r.hips->Part("Belt", "box", {0.56f, 0.09f, 0.38f}, Rgb(20, 20, 20), {0, 0.1f, 0});
  r.hips->Part("Buckle", "box", {0.1f, 0.07f, 0.03f}, Rgb(230, 200, 60), {0, 0.1f, 0.2f});
  r.hips->Part("Baton", "cylinder", {0.06f, 0.36f, 0.06f}, Rgb(20, 20, 20), {0.3f, -0.1f, 0},
               {0, 0, 10});
  return m;
}

}  // namespace modelgen
