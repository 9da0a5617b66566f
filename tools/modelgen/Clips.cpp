/*
 * Builds keyframed animation clips for two jointed figures, the hero and the policeman, from poses
 * written as bone angles in code. A pose function gives the whole figure at a phase from 0 to 1, a
 * key list pairs phases with poses, and MakeClip turns such a list into one track per bone with
 * times in seconds. Hero clips are picked by parsing the clip's name, police clips come from a
 * fixed table. Some pose helpers add to the angles they are given and others overwrite them, so
 * the order in which they are applied decides the result. Clips that must follow one another share
 * a boundary pose, often phase 0 of a cycle.
 */
#include "Clips.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace modelgen {

namespace {

constexpr float kPi = 3.14159265f;

// Bones whose rotation every clip keys, so no clip leaves another's pose behind.
const char* const kRotBones[] = {"Root",       "Board",      "Hips",       "Spine",
                                 "Head",       "UpperArm_L", "LowerArm_L", "UpperArm_R",
                                 "LowerArm_R", "UpperLeg_L", "LowerLeg_L", "UpperLeg_R",
                                 "LowerLeg_R"};
const char* const kPosBones[] = {"Root", "Board"};

// A pose: Euler angles of bones (degrees) and the positions of Root and Board. Facing +z with
// the figure's left at -x: a positive x angle swings a hanging limb backwards and leans the
// spine or head forwards; a positive z angle swings a hanging limb towards +x (the right).
struct Pose {
  // Holds just the bones a pose has touched. operator[] inserts a missing bone at zero, so +=
  // works on a bone nobody has set yet, while At reads a missing bone as zero without inserting it
  // and therefore works on a const pose.
  std::map<std::string, V3> rot;
  V3 root{0.0f}, board{0.0f};
  V3& operator[](const std::string& bone) { return rot[bone]; }
  V3 At(const std::string& bone) const {
    auto it = rot.find(bone);
    return it == rot.end() ? V3(0.0f) : it->second;
  }
};

// Mirror left and right: swap the sides, flip the sideways and twisting angles.
Pose Mirror(const Pose& a) {
  // The result is built from kRotBones alone, so a bone missing from that list would lose its
  // angles here. UpperArm_L at {-60, 0, -80} becomes UpperArm_R at {-60, 0, 80}: the forward swing
  // stays and the outward swing changes sign with the side.
  Pose p;
  for (const char* b : kRotBones) {
    std::string bone = b, other = bone;
    if (bone.ends_with("_L"))
      other = bone.substr(0, bone.size() - 2) + "_R";
    else if (bone.ends_with("_R"))
      other = bone.substr(0, bone.size() - 2) + "_L";
    // Bones without a side suffix read from themselves, so Spine or Root keep their x angle and
    // have y and z negated in place.
    V3 v = a.At(other);
    p[bone] = V3(v.x, -v.y, -v.z);
  }
  p.root = V3(-a.root.x, a.root.y, a.root.z);
  p.board = V3(-a.board.x, a.board.y, a.board.z);
  return p;
}

// Arms hang a little away from the body.
Pose Stand() {
  // Bones not named here stay at zero. Many key poses start from this one and overwrite what
  // differs, so a change here moves every bone they leave alone.
  Pose p;
  p["UpperArm_L"] = {0, 0, -8};
  p["UpperArm_R"] = {0, 0, 8};
  p["LowerArm_L"] = {-15, 0, 0};
  p["LowerArm_R"] = {-15, 0, 0};
  return p;
}

// Reads a closed curve given by four values at phases 0, 0.25, 0.5 and 0.75, with straight lines
// between them and the last running back to the first. Any finite phase works, negative ones too:
// -0.25 wraps to 0.75 and gives v[3]. With the thigh table, phase 0.125 gives x = 0.5, halfway
// from -38 to 0, so -19.
float Periodic(const float (&v)[4], float phase) {
  float f = phase - std::floor(phase);
  float x = f * 4.0f;
  // For a tiny negative phase the subtraction above can round f up to exactly 1, which makes x 4.
  // The remainder brings the index back to 0, where v[4] would be past the end.
  int i = static_cast<int>(x) % 4;
  float t = x - std::floor(x);
  return v[i] + (v[(i + 1) % 4] - v[i]) * t;
}

// The run cycle at `phase` (0..1): the left foot lands at 0, the right at 0.5.
// `stride` scales the swing (the air run of the super sneakers swings wider).
Pose Run(float phase, float stride = 1.0f, float lean = 12.0f) {
  // Each table is read at quarter phases of its own leg. The arm table has the opposite sign to
  // the thigh at the landing (35 back against -38 forward), so each arm swings against the leg on
  // its side.
  static const float thigh[4] = {-38, 0, 35, -50};
  static const float knee[4] = {12, 28, 50, 95};
  static const float armSwing[4] = {35, 0, -45, 0};
  Pose p = Stand();
  for (int s = 0; s < 2; ++s) {
    // The right side runs the same curves half a cycle later, which is what makes the two legs
    // alternate: at phase 0 the left thigh is at -38 and the right one at 35.
    float ph = phase + (s == 0 ? 0.0f : 0.5f);
    const char* sf = s == 0 ? "_L" : "_R";
    float side = s == 0 ? -1.0f : 1.0f;
    p[std::string("UpperLeg") + sf] = {Periodic(thigh, ph) * stride, 0, side * 2.0f};
    // The knee's scale stops at 1.2 while the thigh takes the full stride. At stride 1.4 the thigh
    // reaches -50 * 1.4 = -70, but the knee 95 * 1.2 = 114 instead of 133.
    p[std::string("LowerLeg") + sf] = {Periodic(knee, ph) * std::min(stride, 1.2f), 0, 0};
    p[std::string("UpperArm") + sf] = {Periodic(armSwing, ph) * stride, 0, side * 10.0f};
    p[std::string("LowerArm") + sf] = {-70, 0, 0};
  }
  // Spine and hips twist in opposite directions, once per cycle, and both pass through zero at
  // phase 0. Poses that start from Run(0) therefore carry no twist.
  p["Spine"] = {lean, 6.0f * std::sin(2 * kPi * phase), 0};
  p["Hips"] = {0, -5.0f * std::sin(2 * kPi * phase), 0};
  p["Head"] = {-lean * 0.5f, 0, 0};
  // Lowest just after each landing, highest in between.
  p.root.y = 0.035f + 0.035f * std::cos(4 * kPi * (phase - 0.35f));
  return p;
}

// The right hand holds the magnet out in front.
Pose HoldMagnet(Pose p) {
  // Overwrites the right arm, so it has to come after any helper that sets arms; whatever the arm
  // was doing before is lost. The other bones pass through unchanged.
  p["UpperArm_R"] = {-80, 0, 6};
  p["LowerArm_R"] = {-12, 0, 0};
  return p;
}

// The stance on a hoverboard, standing on it (its deck top is 0.22 above the bone).
constexpr float kDeck = 0.22f;
// The same bob goes into the root and the board, so the feet stay on the deck while both float.
// The 0.04 taken off the deck height makes up for the bent knees. The board's roll runs one radian
// ahead of the bob, so it is not zero at phase 0, about 2.1 degrees; clips that join this stance
// start or end with Surf(0) itself to match it.
Pose Surf(float phase) {
  Pose p;
  float bob = 0.03f * std::sin(2 * kPi * phase);
  p["Hips"] = {0, -20, 0};
  p["Spine"] = {10, 14, 0};
  p["Head"] = {-5, 6, 0};
  p["UpperLeg_L"] = {-22, 0, -10};
  p["LowerLeg_L"] = {32, 0, 0};
  p["UpperLeg_R"] = {12, 0, 10};
  p["LowerLeg_R"] = {14, 0, 0};
  p["UpperArm_L"] = {-10, 0, -38 - 4 * std::sin(2 * kPi * phase)};
  p["LowerArm_L"] = {-25, 0, 0};
  p["UpperArm_R"] = {5, 0, 34 + 4 * std::sin(2 * kPi * phase)};
  p["LowerArm_R"] = {-25, 0, 0};
  p.root.y = kDeck - 0.04f + bob;
  p.board.y = bob;
  p["Board"] = {0, 0, 2.5f * std::sin(2 * kPi * phase + 1.0f)};
  return p;
}

// Flying with the jetpack: leaning forward, legs trailing, arms back.
Pose Fly(float phase) {
  // The head's -35 takes back most of the 50 degrees that hips and spine lean forward, so the face
  // stays ahead. The thighs kick in opposition, and each knee takes off what its thigh adds: thigh
  // plus knee is 46 degrees at every phase, so the shins keep their angle.
  Pose p;
  float sway = std::sin(2 * kPi * phase);
  p["Hips"] = {35, 0, 0};
  p["Spine"] = {15, 0, 0};
  p["Head"] = {-35, 0, 0};
  p["UpperLeg_L"] = {18 + 6 * sway, 0, -4};
  p["LowerLeg_L"] = {28 - 6 * sway, 0, 0};
  p["UpperLeg_R"] = {18 - 6 * sway, 0, 4};
  p["LowerLeg_R"] = {28 + 6 * sway, 0, 0};
  p["UpperArm_L"] = {30, 0, -18};
  p["LowerArm_L"] = {-10, 0, 0};
  p["UpperArm_R"] = {30, 0, 18};
  p["LowerArm_R"] = {-10, 0, 0};
  p.root.y = 0.1f + 0.05f * sway;
  p["Root"] = {0, 0, 2 * sway};
  return p;
}

// Riding the head-start bike: seated, hands on the bars.
Pose Ride(float phase) {
  // Thigh and knee nearly cancel (-80 + 85), which leaves the shins close to upright below a
  // seated body. Root and board share one bob, so rider and bike rise together.
  Pose p;
  float bob = 0.025f * std::sin(2 * kPi * phase);
  p["Spine"] = {20, 0, 0};
  p["Head"] = {-15, 0, 0};
  p["UpperLeg_L"] = {-80, 0, -8};
  p["LowerLeg_L"] = {85, 0, 0};
  p["UpperLeg_R"] = {-80, 0, 8};
  p["LowerLeg_R"] = {85, 0, 0};
  p["UpperArm_L"] = {-55, 0, -10};
  p["LowerArm_L"] = {-30, 0, 0};
  p["UpperArm_R"] = {-55, 0, 10};
  p["LowerArm_R"] = {-30, 0, 0};
  p.root.y = -0.05f + bob;
  p.board.y = bob;
  return p;
}

// Knees bent: lowering the root by `drop` keeps the feet on the same level.
Pose Crouch(Pose p, float amount) {
  // Adds to the given pose instead of replacing it, so a crouched Surf or Run keeps its stance.
  // Assign angles or root.y before calling this, as a later plain assignment would discard its
  // share. The knee opens twice as far as the thigh lifts, which brings the foot back under the
  // hip. An amount of 0.5 gives thighs -22.5, knees +45, spine +10 and root -0.115; values above 1
  // are allowed, and RollKeys uses 1.6.
  p["UpperLeg_L"] += V3(-45 * amount, 0, 0);
  p["UpperLeg_R"] += V3(-45 * amount, 0, 0);
  p["LowerLeg_L"] += V3(90 * amount, 0, 0);
  p["LowerLeg_R"] += V3(90 * amount, 0, 0);
  p["Spine"] += V3(20 * amount, 0, 0);
  p.root.y -= 0.23f * amount;
  return p;
}

// Curled up in a ball, as in a roll or a tucked jump.
Pose Tuck(Pose p) {
  // Overwrites limbs, spine and head, but leaves the root's height and the hips to the caller.
  // RollKeys relies on that to lower the ball and spin it through Hips.
  p["UpperLeg_L"] = {-105, 0, -6};
  p["UpperLeg_R"] = {-105, 0, 6};
  p["LowerLeg_L"] = {130, 0, 0};
  p["LowerLeg_R"] = {130, 0, 0};
  p["Spine"] = {40, 0, 0};
  p["Head"] = {25, 0, 0};
  p["UpperArm_L"] = {-55, 0, -12};
  p["UpperArm_R"] = {-55, 0, 12};
  p["LowerArm_L"] = {-95, 0, 0};
  p["LowerArm_R"] = {-95, 0, 0};
  return p;
}

// `spread` is how far each arm opens sideways, in degrees, with the sign set per side. Legs, spine
// and head pass through, so a caller may set them before or after.
Pose ArmsUp(Pose p, float spread = 25.0f) {
  p["UpperArm_L"] = {-165, 0, -spread};
  p["UpperArm_R"] = {-165, 0, spread};
  p["LowerArm_L"] = {-10, 0, 0};
  p["LowerArm_R"] = {-10, 0, 0};
  return p;
}

using Keys = std::vector<std::pair<float, Pose>>;  // phase 0..1, pose

// Samples a pose function at `n` even steps over one period (first and last are the same).
Keys Cycle(const std::function<Pose(float)>& f, int n = 8) {
  // Makes n + 1 keys, because phase 1 is keyed as well as phase 0. The loop closes only if f(1)
  // gives the same pose as f(0), so a function passed here must complete whole periods. With n = 8
  // the keys lie 0.125 apart.
  Keys k;
  for (int i = 0; i <= n; ++i) k.push_back({i / float(n), f(i / float(n))});
  return k;
}

// Changes the poses and keeps the times. It works on its own copy of the keys, so callers assign
// the result back.
Keys MapKeys(Keys k, const std::function<Pose(Pose)>& f) {
  for (auto& [t, p] : k) p = f(p);
  return k;
}

// `keys` needs at least one pose, in rising phase order, and phases are scaled to seconds here:
// 0.35 in a clip of 1.2 s lands at 0.42 s. Every clip gets the same set of tracks whatever its
// poses mention, since a bone nobody set is read as zero through At.
Clip MakeClip(const std::string& name, float length, const std::string& wrap, const Keys& keys) {
  Clip c{name, length, wrap, {}};
  auto add = [&](const std::string& bone, const std::string& prop,
                 const std::function<V3(const Pose&)>& get) {
    Track t{bone, prop, true, {}};
    for (auto& [phase, pose] : keys) t.keys.push_back({phase * length, get(pose)});
    // Each key is compared with the first one, not with its neighbour, so a slow drift still
    // counts as movement. A track that stays within 0.0001 on all three axes shrinks to a single
    // key. In a plain run Root's rotation is never set, so it is stored as one zero key rather
    // than nine.
    bool constant = std::all_of(t.keys.begin(), t.keys.end(), [&](auto& k) {
      return glm::all(glm::lessThan(glm::abs(k.second - t.keys[0].second), V3(1e-4f)));
    });
    if (constant) t.keys.resize(1);
    c.tracks.push_back(std::move(t));
  };
  // Angles are written as they stand, without wrapping to 0..360. The spins below depend on this:
  // a key at 360 means a full turn made, not a return to 0.
  for (const char* b : kRotBones)
    add(b, "localEulerAngles", [b](const Pose& p) { return p.At(b); });
  add("Root", "localPosition", [](const Pose& p) { return p.root; });
  add("Board", "localPosition", [](const Pose& p) { return p.board; });
  (void)kPosBones;
  return c;
}

// ---- the hero's clips, by family ----------------------------------------------------------

// How the hero runs in each run family, as a function of the cycle phase.
std::function<Pose(float)> RunFamily(const std::string& family, bool magnet) {
  std::function<Pose(float)> f;
  // Run has extra defaulted parameters, which a std::function of one float can't supply, hence the
  // lambda around it. A family name that isn't listed runs on foot; HeroKeys refuses unknown names
  // before they get here.
  if (family == "board")
    f = Surf;
  else if (family == "jetpack")
    f = Fly;
  else if (family == "headstart")
    f = Ride;
  else
    f = [](float ph) { return Run(ph); };
  if (!magnet) return f;
  // The lambda holds f by copy, so the returned function stays valid after this call ends.
  return [f](float ph) { return HoldMagnet(f(ph)); };
}

// A move to one side and back. It starts and ends at phase 0 of the family's own cycle, so the run
// loop can take over without a step, and reaches its full lean at 0.45 of the clip. The lean is
// built on the cycle's pose at 0.25, which already holds the magnet if there is one.
Keys LateralKeys(const std::string& family, bool left, bool magnet) {
  auto base = RunFamily(family, magnet);
  Pose start = base(0.0f);
  Pose lean = base(0.25f);
  float dir = left ? 1.0f : -1.0f;  // leaning left tips the top towards -x: positive z
  if (family == "board") {
    // Board and rider get the same yaw and nearly the same roll, 14 against 12 degrees, so the
    // feet stay with the deck through the move.
    lean["Board"] += V3(0, -10 * dir, 14 * dir);
    lean["Root"] += V3(0, -10 * dir, 12 * dir);
    lean = Crouch(lean, 0.25f);
  } else if (family == "jetpack" || family == "headstart") {
    lean["Root"] += V3(0, -8 * dir, 22 * dir);
    lean["Board"] += V3(0, 0, 18 * dir);
  } else {
    // A side hop: both knees up a little, the body leaning into the move.
    lean["Root"] += V3(0, -12 * dir, 14 * dir);
    // The -10 * dir turns the legs against the root's 14 degree tilt. Moving left, the left leg's
    // z is -16, which with the tilt comes to about -2, where -6 alone would have come to 8.
    lean["UpperLeg_L"] = {-30, 0, -6 - 10 * dir};
    lean["UpperLeg_R"] = {-15, 0, 6 - 10 * dir};
    lean["LowerLeg_L"] = {55, 0, 0};
    lean["LowerLeg_R"] = {45, 0, 0};
    // The arm on the side away from the move is thrown out further: going left adds 25 to the
    // right arm and 7.5 to the left, going right the reverse. With the magnet the right arm is
    // skipped so that it keeps holding it out.
    if (!magnet) lean["UpperArm_R"] += V3(0, 0, 25 * (left ? 1.0f : 0.3f));
    lean["UpperArm_L"] += V3(0, 0, -25 * (left ? 0.3f : 1.0f));
    lean.root.y += 0.08f;
  }
  return {{0.0f, start}, {0.45f, lean}, {1.0f, start}};
}

// The first key is already crouched, so the push starts at once. The tucked pose is keyed at both
// 0.35 and 0.6 to hold it through the top of the jump, and the last key is Run(0), where the run
// cycle begins.
Keys JumpKeys(bool magnet, bool spin) {
  Pose start = Run(0.0f);
  Pose push = ArmsUp(Stand(), 20);
  push["UpperLeg_L"] = {10, 0, -4};
  push["UpperLeg_R"] = {18, 0, 4};
  push["LowerLeg_L"] = {25, 0, 0};
  push["LowerLeg_R"] = {35, 0, 0};
  push["Spine"] = {-5, 0, 0};
  push["Head"] = {-10, 0, 0};
  Pose tuck = Tuck(Stand());
  tuck["Spine"] = {20, 0, 0};
  tuck["Head"] = {-5, 0, 0};
  tuck["UpperArm_L"] = {-40, 0, -35};
  tuck["UpperArm_R"] = {-40, 0, 35};
  tuck["LowerArm_L"] = {-50, 0, 0};
  tuck["LowerArm_R"] = {-50, 0, 0};
  tuck["UpperLeg_L"] = {-75, 0, -8};
  tuck["UpperLeg_R"] = {-60, 0, 8};
  tuck["LowerLeg_L"] = {95, 0, 0};
  tuck["LowerLeg_R"] = {105, 0, 0};
  tuck.root.y = 0.3f;
  Pose open = Stand();
  open["UpperLeg_L"] = {-35, 0, -6};
  open["UpperLeg_R"] = {-10, 0, 6};
  open["LowerLeg_L"] = {35, 0, 0};
  open["LowerLeg_R"] = {40, 0, 0};
  open["UpperArm_L"] = {-30, 0, -50};
  open["UpperArm_R"] = {-30, 0, 50};
  open["Spine"] = {10, 0, 0};
  open.root.y = 0.1f;
  Pose land = Crouch(Run(0.0f), 0.15f);
  Keys k = {{0.0f, Crouch(start, 0.35f)},
            {0.12f, push},
            {0.35f, tuck},
            {0.6f, tuck},
            {0.82f, open},
            {0.94f, land},
            {1.0f, start}};
  // One full turn about the vertical, spread over phases 0.1 to 0.75 and then held. The keys get
  // about 0, 11, 138, 277, 360, 360 and 360 degrees. The clamp keeps the last three equal, so the
  // hero lands facing ahead without turning further or unwinding.
  if (spin)
    for (auto& [t, p] : k) p["Hips"].y += 360.0f * std::clamp((t - 0.1f) / 0.65f, 0.0f, 1.0f);
  if (magnet) k = MapKeys(k, HoldMagnet);
  return k;
}

// Super sneakers: a high jump running in the air, looped until the landing.
Keys PowerJumpKeys(bool magnet) {
  // Wider strides with less lean than on the ground. The arm offsets are added after Run so the
  // swing goes on around a raised position, and the fixed root height replaces Run's bounce, which
  // leaves the root position track with a single key.
  Keys k = Cycle([](float ph) {
    Pose p = Run(ph, 1.4f, 4.0f);
    p["UpperArm_L"] += V3(-40, 0, -20);
    p["UpperArm_R"] += V3(-40, 0, 20);
    p.root.y = 0.15f;
    return p;
  });
  if (magnet) k = MapKeys(k, HoldMagnet);
  return k;
}

// Crouch, grab, hold from 0.35 to 0.65, then level out to the stance it began with. HoldMagnet
// runs last and overwrites the right arm, so with the magnet that arm does not reach for the
// board.
Keys BoardJumpKeys(bool magnet, bool power) {
  Pose start = Surf(0.0f);
  Pose crouch = Crouch(Surf(0.0f), 0.5f);
  Pose grab = Crouch(Surf(0.25f), 1.0f);  // a grab of the board's edge
  grab["UpperArm_R"] = {-20, 0, 10};
  grab["LowerArm_R"] = {-10, 0, 0};
  grab["Board"] = {-18, 0, 0};
  grab["Root"] = {-15, 0, 0};
  Pose level = Crouch(Surf(0.5f), 0.3f);
  Keys k = {{0.0f, start}, {0.1f, crouch}, {0.35f, grab},
            {0.65f, grab}, {0.88f, level}, {1.0f, start}};
  if (power)
    for (auto& [t, p] : k) {
      // Root and Board receive the same angle, so the rider turns with the board. The grab keys
      // get 120 and 264 degrees; from 0.85 on the clamp holds 360, and the levelling and final
      // keys stay there.
      float turn = 360.0f * std::clamp((t - 0.1f) / 0.75f, 0.0f, 1.0f);
      p["Root"].y += turn;
      p["Board"].y += turn;
    }
  if (magnet) k = MapKeys(k, HoldMagnet);
  return k;
}

// On a board the hero ducks low and holds from 0.12 to 0.8, with no somersault. On foot he curls
// up and makes one forward turn about the hips.
Keys RollKeys(const std::string& family, bool magnet) {
  if (family == "board") {
    Pose start = Surf(0.0f);
    Pose low = Crouch(Surf(0.3f), 1.6f);
    low["Spine"] = {45, 10, 0};
    low["Head"] = {-25, 0, 0};
    Keys k = {{0.0f, start}, {0.12f, low}, {0.8f, low}, {1.0f, start}};
    if (magnet) k = MapKeys(k, HoldMagnet);
    return k;
  }
  Pose start = Run(0.0f);
  Pose ball = Tuck(Stand());
  // The tucked legs no longer reach down, so the root is lowered to bring the ball near the
  // ground. The later ball keys copy this pose and its height.
  ball.root.y = -0.42f;
  if (magnet) {
    start = HoldMagnet(start);
    ball["UpperArm_R"] = {-80, 0, 20};
  }
  Keys k = {{0.0f, start}, {0.12f, ball}};
  for (float t : {0.35f, 0.58f, 0.8f}) {
    Pose p = ball;
    // The turn starts from 0 at phase 0.12 and takes 0.68 of the clip: about 122 degrees at 0.35,
    // 244 at 0.58 and 360 at 0.8. Keys in between keep each step below half a turn, so its
    // direction stays unambiguous.
    p["Hips"].x = 360.0f * (t - 0.12f) / 0.68f;
    k.push_back({t, p});
  }
  Pose open = Crouch(start, 0.5f);
  // The finished turn stays at 360 on the last two keys. Leaving Hips at 0 here would make the
  // body spin backwards while it stands up.
  open["Hips"].x = 360.0f;
  k.push_back({0.9f, open});
  Pose end = start;
  end["Hips"].x = 360.0f;
  k.push_back({1.0f, end});
  return k;
}

// Starts and ends in the board stance and rides the wall from 0.15 to 0.8. Board and root are
// moved sideways by the same 0.15 so the feet stay on the deck, and the board tips a little more
// than the rider, 50 degrees against 42.
Keys WallKeys(bool left, bool magnet) {
  float dir = left ? -1.0f : 1.0f;  // riding the left wall tips the board's top towards +x
  Pose start = Surf(0.0f);
  Pose ride = Crouch(Surf(0.2f), 0.5f);
  ride["Board"] = {0, 0, 50 * dir};
  ride["Root"] = {0, 0, 42 * dir};
  ride.board.x = -0.15f * dir;
  ride.root.x = -0.15f * dir;
  ride["UpperArm_L"] = {-30, 0, -70};
  ride["UpperArm_R"] = {-30, 0, 70};
  Keys k = {{0.0f, start}, {0.15f, ride}, {0.8f, ride}, {1.0f, start}};
  if (magnet) k = MapKeys(k, HoldMagnet);
  return k;
}

// A fall: arms flailing, then reaching down for the landing (the last pose holds).
Keys FallKeys(const std::string& family, bool magnet) {
  // The first pose is taken from whatever the hero was doing, so the fall picks up from that clip.
  // After a trampoline the arms have the same spread of 60 as the pose TrampolineKeys ends on.
  Pose first;
  if (family == "jetpack")
    first = Fly(0.0f);
  else if (family == "headstart")
    first = Ride(0.0f);
  else if (family == "trampoline")
    first = ArmsUp(Stand(), 60);
  else if (family == "board")
    first = Surf(0.0f);
  else
    first = Run(0.0f);
  if (family == "board") {
    Pose wobble = Surf(0.3f);
    wobble["UpperArm_L"] = {-60, 0, -80};
    wobble["UpperArm_R"] = {-20, 0, 95};
    wobble["Spine"] = {-10, -10, 8};
    Pose wobble2 = Mirror(wobble);
    wobble2.root = wobble.root;
    Pose ready = Crouch(Surf(0.0f), 0.5f);
    Keys k = {{0.0f, first}, {0.3f, wobble}, {0.6f, wobble2}, {1.0f, ready}};
    if (magnet) k = MapKeys(k, HoldMagnet);
    return k;
  }
  Pose flail = ArmsUp(Stand(), 50);
  flail["UpperArm_L"] = {-150, 0, -60};
  flail["UpperArm_R"] = {-110, 0, 30};
  flail["UpperLeg_L"] = {-30, 0, -10};
  flail["LowerLeg_L"] = {50, 0, 0};
  flail["UpperLeg_R"] = {10, 0, 10};
  flail["LowerLeg_R"] = {30, 0, 0};
  flail["Spine"] = {-8, 0, 0};
  flail["Head"] = {-10, 0, 0};
  // The mirrored flail swaps the high and the low arm: -150 on the left and -110 on the right
  // become the reverse. Keying flail, flail2 and flail again makes the limbs beat from side to
  // side.
  Pose flail2 = Mirror(flail);
  Pose ready = Stand();
  ready["UpperArm_L"] = {-40, 0, -60};
  ready["UpperArm_R"] = {-40, 0, 60};
  ready["UpperLeg_L"] = {-25, 0, -6};
  ready["UpperLeg_R"] = {-10, 0, 6};
  ready["LowerLeg_L"] = {30, 0, 0};
  ready["LowerLeg_R"] = {25, 0, 0};
  Keys k = {{0.0f, first}, {0.25f, flail}, {0.5f, flail2}, {0.75f, flail}, {1.0f, ready}};
  if (magnet) k = MapKeys(k, HoldMagnet);
  return k;
}

// Knocked down: `fallAngle` tips the body about x (negative: onto the back) or, with
// `sideways`, about z.
Keys CrashKeys(float fallAngle, bool sideways) {
  // `start` is the run, `hit` the shock, `tip` half the fall and `down` the full angle. For
  // fallAngle -85 the root's x goes 0, -42.5, -85 while the body slides back to z = -0.9; a
  // positive angle slides it forward to 0.6 instead.
  Pose start = Run(0.0f);
  Pose hit = ArmsUp(Stand(), 70);
  // The sign of fallAngle also picks the way spine and head are thrown: backwards for a fall onto
  // the back, forwards otherwise.
  hit["Spine"] = {fallAngle < 0 ? -25.0f : 30.0f, 0, 0};
  hit["Head"] = {fallAngle < 0 ? -30.0f : 20.0f, 0, 0};
  hit["UpperLeg_L"] = {-20, 0, -10};
  hit["UpperLeg_R"] = {15, 0, 10};
  Pose tip = hit;
  tip["Root"] = sideways ? V3(0, 20, fallAngle * 0.5f) : V3(fallAngle * 0.5f, 0, 0);
  tip.root = {0, 0.15f, fallAngle < 0 ? -0.4f : 0.3f};
  Pose down = Stand();
  down["Root"] = sideways ? V3(0, 40, fallAngle) : V3(fallAngle, 0, 0);
  down.root = {sideways ? 0.1f : 0.0f, 0.16f, fallAngle < 0 ? -0.9f : 0.6f};
  down["UpperArm_L"] = {-100, 0, -80};
  down["UpperArm_R"] = {-100, 0, 80};
  down["LowerArm_L"] = {-20, 0, 0};
  down["LowerArm_R"] = {-20, 0, 0};
  down["UpperLeg_L"] = {-10, 0, -15};
  down["UpperLeg_R"] = {0, 0, 20};
  down["LowerLeg_L"] = {20, 0, 0};
  down["LowerLeg_R"] = {35, 0, 0};
  down["Head"] = {fallAngle < 0 ? -20.0f : 25.0f, 30, 0};
  Pose settle = down;
  // The body lies still from 0.55 to 0.7, then only the head and the right arm move. This is the
  // last key, so the clip ends lying down rather than back in the run.
  settle["Head"] = {fallAngle < 0 ? -10.0f : 15.0f, -20, 0};
  settle["UpperArm_R"] = {-90, 0, 95};
  return {{0.0f, start}, {0.12f, hit}, {0.35f, tip}, {0.55f, down}, {0.7f, down}, {1.0f, settle}};
}

// Caught by the policeman: hands up, then the head hangs.
Keys CatchKeys() {
  Pose start = Run(0.0f);
  Pose up = ArmsUp(Stand(), 35);
  up["LowerArm_L"] = {-60, 0, 0};
  up["LowerArm_R"] = {-60, 0, 0};
  up["Spine"] = {-8, 0, 0};
  up["Head"] = {-10, 0, 0};
  Pose slump = up;
  slump["Spine"] = {15, 0, 0};
  slump["Head"] = {35, 0, 0};
  slump["UpperArm_L"] = {-120, 0, -45};
  slump["UpperArm_R"] = {-120, 0, 45};
  // Crouch comes after the spine is set, so its lean adds up: 15 + 20 * 0.2 = 19 degrees.
  slump = Crouch(slump, 0.2f);
  return {{0.0f, start}, {0.15f, up}, {0.5f, up}, {0.8f, slump}, {1.0f, slump}};
}

// The balloon's basket floor is 0.3 above the hero's feet.
constexpr float kBasket = 0.3f;
// The hero springs to 0.6, above the basket floor, so that he comes down into it from above, bends
// his knees and straightens up at the floor's height, which is where Basket stands.
Keys BalloonUpKeys() {
  Pose start = Run(0.0f);
  Pose reach = ArmsUp(Stand(), 15);
  reach.root.y = 0.6f;
  reach["UpperLeg_L"] = {-40, 0, 0};
  reach["LowerLeg_L"] = {70, 0, 0};
  Pose in = Stand();
  in.root.y = kBasket;
  in["UpperArm_L"] = {-40, 0, -20};
  in["UpperArm_R"] = {-40, 0, 20};
  in["LowerArm_L"] = {-40, 0, 0};
  in["LowerArm_R"] = {-40, 0, 0};
  return {{0.0f, start}, {0.3f, reach}, {0.65f, Crouch(in, 0.3f)}, {1.0f, in}};
}

// The sine is zero at phases 0 and 1, so the cycle closes. The waving elbow swings between -40 and
// 0 degrees, reaching straight but never bending backwards.
Pose Basket(float phase) {
  Pose p = Stand();
  float s = std::sin(2 * kPi * phase);
  p.root.y = kBasket;
  p["Root"] = {0, 0, 2 * s};
  p["Head"] = {-5, 35 * s, 0};
  p["Spine"] = {0, 10 * s, 0};
  p["UpperArm_L"] = {-40, 0, -20};
  p["LowerArm_L"] = {-40, 0, 0};
  p["UpperArm_R"] = {-160, 0, 25 + 15 * s};  // waving
  p["LowerArm_R"] = {-20 - 20 * s, 0, 0};
  return p;
}

// Leaves from Basket's phase 0, rises to 0.9 to clear the basket, and lands in a crouched run that
// straightens into Run(0), ready for the run cycle.
Keys BalloonDownKeys() {
  Pose start = Basket(0.0f);
  Pose jump = ArmsUp(Stand(), 40);
  jump.root.y = 0.9f;
  jump["UpperLeg_L"] = {-50, 0, 0};
  jump["LowerLeg_L"] = {80, 0, 0};
  jump["UpperLeg_R"] = {-30, 0, 0};
  jump["LowerLeg_R"] = {60, 0, 0};
  Pose land = Crouch(Run(0.0f), 0.5f);
  return {{0.0f, start}, {0.35f, jump}, {0.75f, land}, {1.0f, Run(0.0f)}};
}

// Looking back over the shoulder while running on.
Keys LookKeys(bool left) {
  Keys k = Cycle([left](float ph) {
    Pose p = Run(ph);
    // Half a sine wave: 0 at both ends and 1 in the middle, so the clip begins and ends as a plain
    // run. The turn is shared out, 70 degrees in the head and 25 in the spine at the peak.
    float w = std::sin(kPi * ph);  // turns round and back within the clip
    float dir = left ? -1.0f : 1.0f;
    p["Head"] += V3(-10 * w, 70 * dir * w, 0);
    p["Spine"] += V3(-6 * w, 25 * dir * w, 0);
    return p;
  });
  return k;
}

// The board turns to 180 degrees during the hop and is back at its riding angle by the landing.
// The clip ends on Surf(0), so the board's run cycle continues from the same pose.
Keys CallBoardKeys() {
  Pose start = Run(0.0f);
  Pose hop = ArmsUp(Stand(), 50);
  hop.root.y = 0.55f;
  hop["UpperLeg_L"] = {-50, 0, -8};
  hop["LowerLeg_L"] = {90, 0, 0};
  hop["UpperLeg_R"] = {-40, 0, 8};
  hop["LowerLeg_R"] = {80, 0, 0};
  hop["Board"] = {0, 180, 0};
  hop.board.y = 0.2f;
  Pose land = Crouch(Surf(0.0f), 0.6f);
  return {{0.0f, start}, {0.35f, hop}, {0.75f, land}, {1.0f, Surf(0.0f)}};
}

// A slow breathing sway. Each upper leg rolls by -1.5 * s against the hips' 1.5 * s, so the legs
// stay upright while the hips rock. The head is one radian out of step so that it does not nod in
// time with the rest.
Pose Idle(float phase) {
  Pose p = Stand();
  float s = std::sin(2 * kPi * phase);
  p["Spine"] = {2 + 2 * s, 0, 0};
  p["Head"] = {0, 12 * std::sin(2 * kPi * phase + 1.0f), 0};
  p["Hips"] = {0, 0, 1.5f * s};
  p["UpperArm_L"] = {3 * s, 0, -8 - 2 * s};
  p["UpperArm_R"] = {-3 * s, 0, 8 + 2 * s};
  p["UpperLeg_L"] = {0, 0, -1.5f * s};
  p["UpperLeg_R"] = {0, 0, -1.5f * s};
  p.root.y = -0.01f + 0.01f * s;
  return p;
}

// A fist pumped into the air twice.
Keys MenuActionKeys() {
  Pose start = Idle(0.0f);
  Pose up = Idle(0.0f);
  up["UpperArm_R"] = {-170, 0, 15};
  up["LowerArm_R"] = {-30, 0, 0};
  up["UpperArm_L"] = {-20, 0, -30};
  up["LowerArm_L"] = {-90, 0, 0};
  up["Head"] = {-15, 0, 0};
  up.root.y = 0.12f;
  Pose pump = up;
  pump["LowerArm_R"] = {-100, 0, 0};
  pump.root.y = 0.0f;
  // The height is reset before the crouch, which then lowers it to -0.0345; in the other order the
  // assignment would wipe out the drop and lift the feet.
  pump = Crouch(pump, 0.15f);
  return {{0.0f, start}, {0.2f, up}, {0.4f, pump}, {0.6f, up}, {0.8f, pump}, {1.0f, start}};
}

// "Oh no": hands to the head, then a shrug.
Keys MenuDismayKeys() {
  // Both ends are Idle(0), so the idle cycle can resume directly. The hands stay at the head from
  // 0.2 to 0.5 before the shrug.
  Pose start = Idle(0.0f);
  Pose head = Stand();
  head["UpperArm_L"] = {-130, 0, -60};
  head["UpperArm_R"] = {-130, 0, 60};
  head["LowerArm_L"] = {-120, 0, 0};
  head["LowerArm_R"] = {-120, 0, 0};
  head["Spine"] = {-12, 0, 0};
  head["Head"] = {-20, 0, 0};
  Pose shrug = Stand();
  shrug["UpperArm_L"] = {-20, 0, -40};
  shrug["UpperArm_R"] = {-20, 0, 40};
  shrug["LowerArm_L"] = {-80, 0, 0};
  shrug["LowerArm_R"] = {-80, 0, 0};
  shrug["Head"] = {15, 0, 18};
  shrug["Spine"] = {8, 0, 0};
  return {{0.0f, start}, {0.2f, head}, {0.5f, head}, {0.75f, shrug}, {1.0f, start}};
}

// The bonus road's start: a cheer while running.
Keys RunBonusKeys() {
  Keys k = Cycle(
      [](float ph) {
        // Two strides fit into one clip, so the phase runs to 2 and Cycle takes 12 steps, six per
        // stride.
        Pose p = Run(ph * 2.0f);
        float w = std::sin(kPi * ph);
        // The arms are blended rather than added to: at w = 0 they swing as in the run, at w = 1
        // in mid-clip they are fully raised and the swing is gone. Adding the raised angle would
        // leave the swing shaking the cheer.
        p["UpperArm_L"] = p.At("UpperArm_L") * (1 - w) + V3(-160, 0, -30) * w;
        p["UpperArm_R"] = p.At("UpperArm_R") * (1 - w) + V3(-160, 0, 30) * w;
        return p;
      },
      12);
  return k;
}

// Squats, then opens into a star that holds from 0.6 to the end. It does not come back to the run,
// because the fall from the trampoline follows with the arms still spread.
Keys TrampolineKeys() {
  Pose start = Run(0.0f);
  Pose squat = Crouch(Stand(), 0.8f);
  squat["UpperArm_L"] = {40, 0, -20};
  squat["UpperArm_R"] = {40, 0, 20};
  Pose star = ArmsUp(Stand(), 60);
  star["UpperLeg_L"] = {0, 0, -25};
  star["UpperLeg_R"] = {0, 0, 25};
  star["Head"] = {-20, 0, 0};
  return {{0.0f, start}, {0.25f, squat}, {0.6f, star}, {1.0f, star}};
}

// The key poses of one hero clip by its name, or false when the name is not one we know.
bool HeroKeys(const std::string& name, Keys& k) {
  // Splits off a prefix and an optional trailing "magnet", then trims one underscore at each end
  // to leave the family. "jump_board_power_magnet" with prefix "jump_board" goes from
  // "_power_magnet" to "_power_" to "power" with magnet set; "run_magnet" leaves an empty family.
  // The outputs change only when the prefix matches.
  auto cut = [&](std::string_view prefix, std::string& family, bool& magnet) {
    if (!name.starts_with(prefix)) return false;
    std::string rest = name.substr(prefix.size());
    magnet = rest.ends_with("magnet");
    if (magnet) rest = rest.substr(0, rest.size() - 6);
    if (!rest.empty() && rest.back() == '_') rest.pop_back();
    if (!rest.empty() && rest.front() == '_') rest.erase(0, 1);
    family = rest;
    return true;
  };
  std::string fam;
  bool magnet = false;
  // The order of the tests matters. Exact names that share a prefix with a family come before the
  // cut for it: "run_trampoline" would otherwise be split into family "trampoline" and refused.
  if (name == "run_trampoline")
    k = TrampolineKeys();
  else if (name == "run_bonus")
    k = RunBonusKeys();
  else if (cut("run", fam, magnet)) {
    // Once a prefix has matched, an unknown family ends the search with false, before k is
    // touched. Without this check RunFamily would quietly give such a name the run on foot.
    if (fam != "" && fam != "board" && fam != "jetpack" && fam != "headstart") return false;
    k = Cycle(RunFamily(fam, magnet));
  } else if (name == "jump" || name == "jump_spin")
    k = JumpKeys(false, name == "jump_spin");
  else if (name == "jump_magnet")
    k = JumpKeys(true, false);
  else if (name == "jump_power" || name == "jump_power_magnet")
    k = PowerJumpKeys(name != "jump_power");
  else if (cut("jump_board", fam, magnet)) {
    if (fam != "" && fam != "power") return false;
    k = BoardJumpKeys(magnet, fam == "power");
  } else if (cut("roll", fam, magnet)) {
    if (fam != "" && fam != "board") return false;
    k = RollKeys(fam, magnet);
  } else if (cut("wall_left", fam, magnet) && fam.empty())
    k = WallKeys(true, magnet);
  else if (cut("wall_right", fam, magnet) && fam.empty())
    k = WallKeys(false, magnet);
  else if (cut("left", fam, magnet) || cut("right", fam, magnet)) {
    if (fam != "" && fam != "board" && fam != "jetpack" && fam != "headstart") return false;
    k = LateralKeys(fam, name.starts_with("left"), magnet);
  } else if (cut("fall", fam, magnet)) {
    // Falls accept one family more than runs do, the trampoline, which has its own first pose in
    // FallKeys.
    if (fam != "" && fam != "board" && fam != "jetpack" && fam != "trampoline" &&
        fam != "headstart")
      return false;
    k = FallKeys(fam, magnet);
  } else if (name == "die_front")
    k = CrashKeys(-85, false);
  else if (name == "die_back")
    k = CrashKeys(85, false);
  else if (name == "die_back_scene")
    k = CrashKeys(80, true);
  else if (name == "die_catch")
    k = CatchKeys();
  else if (name == "balloon_up")
    k = BalloonUpKeys();
  else if (name == "balloon_down")
    k = BalloonDownKeys();
  else if (name == "balloon_drive")
    k = Cycle(Basket);
  else if (name == "look_left" || name == "look_right")
    k = LookKeys(name == "look_left");
  else if (name == "call_board")
    k = CallBoardKeys();
  else if (name == "idle")
    k = Cycle(Idle);
  else if (name == "menu_action")
    k = MenuActionKeys();
  else if (name == "menu_dismay")
    k = MenuDismayKeys();
  else
    return false;
  return true;
}

}  // namespace

// The names here have to agree with the branches in PoliceClips, which builds one clip per entry
// in this order. A name without its own branch gets the waiting pose there.
const std::vector<ClipSpec>& PoliceClipSpecs() {
  static const std::vector<ClipSpec> v = {
      {"police_run", 0.66f, "loop"},   {"police_jump", 1.2f, "once"},
      {"police_fall", 1.0f, "once"},   {"police_stun", 2.0f, "once"},
      {"police_attack", 2.0f, "once"}, {"police_idle", 2.0f, "loop"}};
  return v;
}

// Appends to `out` without clearing it. At the first name HeroKeys does not know it stops and puts
// that name in `error`; clips made before it stay in `out`, so a caller should not use the list
// after a false. On success `error` is left as it was.
bool HeroClips(const std::vector<ClipSpec>& specs, std::vector<Clip>& out, std::string& error) {
  for (const ClipSpec& s : specs) {
    Keys k;
    if (!HeroKeys(s.name, k)) {
      error = s.name;
      return false;
    }
    out.push_back(MakeClip(s.name, s.length, s.wrap, k));
  }
  return true;
}

std::vector<Clip> PoliceClips() {
  std::vector<Clip> out;
  for (const ClipSpec& s : PoliceClipSpecs()) {
    Keys k;
    if (s.name == "police_run") {
      // Two strides per clip: at the chaser's clip speed of 0.75 a stride takes 0.44 s.
      k = Cycle([](float ph) { return Run(ph * 2.0f, 0.9f, 16.0f); }, 12);
    } else if (s.name == "police_jump") {
      // Stride 0.9 and lean 16 match police_run, so this clip begins and ends on the pose where
      // that cycle starts.
      Pose start = Run(0.0f, 0.9f, 16.0f);
      Pose air = Stand();
      air["UpperLeg_L"] = {-50, 0, -6};
      air["LowerLeg_L"] = {70, 0, 0};
      air["UpperLeg_R"] = {10, 0, 6};
      air["LowerLeg_R"] = {40, 0, 0};
      air["UpperArm_L"] = {-60, 0, -50};
      air["UpperArm_R"] = {-60, 0, 50};
      air.root.y = 0.15f;
      // The hero is about 0.7 s in the air, 0.53 s of this clip at 0.75: the jump takes the
      // first part, then he runs on.
      k = {{0.0f, Crouch(start, 0.3f)},  {0.1f, air},    {0.33f, air},
           {0.45f, Crouch(start, 0.3f)}, {0.55f, start}, {1.0f, start}};
    } else if (s.name == "police_fall") {
      // Only the left arm is changed, which makes the pose lopsided, so that its mirror at the end
      // is a visibly different one.
      Pose flail = ArmsUp(Stand(), 45);
      flail["UpperArm_L"] = {-140, 0, -60};
      k = {{0.0f, Run(0.0f, 0.9f, 16.0f)}, {0.5f, flail}, {1.0f, Mirror(flail)}};
    } else if (s.name == "police_stun") {
      // Stopped short: dizzy, swaying, then sitting down hard.
      Pose sway = Stand();
      sway["Head"] = {10, 25, 15};
      sway["Spine"] = {-5, 0, 8};
      sway["UpperArm_L"] = {-20, 0, -45};
      sway["UpperArm_R"] = {-20, 0, 45};
      // The mirror turns the head from {10, 25, 15} to {10, -25, -15}, so alternating the two
      // poses rocks him from side to side.
      Pose sway2 = Mirror(sway);
      Pose sit = Stand();
      sit.root.y = -0.55f;
      sit["UpperLeg_L"] = {-85, 0, -15};
      sit["UpperLeg_R"] = {-85, 0, 15};
      sit["LowerLeg_L"] = {20, 0, 0};
      sit["LowerLeg_R"] = {25, 0, 0};
      sit["Spine"] = {-10, 0, 0};
      sit["Head"] = {20, 0, 12};
      sit["UpperArm_L"] = {20, 0, -30};
      sit["UpperArm_R"] = {20, 0, 30};
      k = {{0.0f, Run(0.0f, 0.9f, 16.0f)},
           {0.15f, sway},
           {0.35f, sway2},
           {0.55f, sway},
           {0.75f, sit},
           {1.0f, sit}};
    } else if (s.name == "police_attack") {
      // A lunge with both arms reaching forward, then the grab.
      Pose reach = Stand();
      reach["UpperArm_L"] = {-95, 0, -15};
      reach["UpperArm_R"] = {-95, 0, 15};
      reach["LowerArm_L"] = {-5, 0, 0};
      reach["LowerArm_R"] = {-5, 0, 0};
      reach["Spine"] = {30, 0, 0};
      reach["Head"] = {-25, 0, 0};
      reach["UpperLeg_L"] = {-50, 0, 0};
      reach["LowerLeg_L"] = {50, 0, 0};
      reach["UpperLeg_R"] = {30, 0, 0};
      reach["LowerLeg_R"] = {20, 0, 0};
      // The lunge carries the root 0.7 forward. `grab` and `hold` keep that z, so he does not
      // slide back once he has reached.
      reach.root = {0, -0.08f, 0.7f};
      Pose grab = reach;
      // The z angles change sign against the reach: left from -15 to 10, right from 15 to -10.
      // This swings the arms inwards to close around the hero.
      grab["UpperArm_L"] = {-80, 0, 10};
      grab["UpperArm_R"] = {-80, 0, -10};
      grab["LowerArm_L"] = {-50, 0, 0};
      grab["LowerArm_R"] = {-50, 0, 0};
      Pose hold = grab;
      hold["Spine"] = {5, 0, 0};
      hold["Head"] = {-5, 0, 0};
      hold.root = {0, 0, 0.7f};
      k = {{0.0f, Run(0.0f, 0.9f, 16.0f)},
           {0.25f, reach},
           {0.45f, grab},
           {0.7f, hold},
           {1.0f, hold}};
    } else {
      // Waiting for the run: hands on the belt, looking about.
      k = Cycle([](float ph) {
        // Takes Idle's sway for the body and legs and replaces the arms and head. The head turns
        // 30 degrees each way and is centred at both ends, so the loop closes.
        Pose p = Idle(ph);
        p["UpperArm_L"] = {10, 0, -35};
        p["UpperArm_R"] = {10, 0, 35};
        p["LowerArm_L"] = {-80, 0, 0};
        p["LowerArm_R"] = {-80, 0, 0};
        p["Head"] = {0, 30 * std::sin(2 * kPi * ph), 0};
        return p;
      });
    }
    out.push_back(MakeClip(s.name, s.length, s.wrap, k));
  }
  return out;
}

}  // namespace modelgen
