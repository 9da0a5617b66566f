/*
 * Holds the GLSL text of two programs, one for meshes and one for the sky, and the switch lines
 * that turn the mesh text into its variants. Both mesh stages must be built with the same Defines
 * text, because vBack, vUv and vFacade are declared under the same conditions on each side and
 * would not match otherwise. In both programs the vertex stage hands over a direction or an offset
 * from the camera, and the fragment stage lays its colours on in a fixed order, ending with the
 * UI's dimming.
 */
#include "engine/render/SceneShaders.h"

namespace tz {

// Each line ends in a newline because a preprocessor directive runs to the end of its line. A
// kBoxUv variant with cutout gives TEX_BOX and then CUTOUT; one without texture or flags gives an
// empty string, which leaves both stages without texture coordinates and without a read of uTex.
std::string SceneVariant::Defines() const {
  std::string d;
  if (texture == kMeshUv) d += "#define TEX_MESH 1\n";
  if (texture == kBoxUv) d += "#define TEX_BOX 1\n";
  if (texture == kFacadeUv) d += "#define TEX_FACADE 1\n";
  if (twoSided) d += "#define TWO_SIDED 1\n";
  if (cutout) d += "#define CUTOUT 1\n";
  return d;
}

// For a rotation times a scale, dividing the normal by the squared column lengths and then
// applying the matrix leaves the rotation times normal/scale; a sheared model matrix would break
// this, and the 1e-8 floor avoids a division by zero on a flattened axis. Light takes uLightDir as
// unit length and does not normalize it. Box and facade tiling expects shapes spanning -0.5 to
// 0.5: a side scaled to 6 units with iUv.x at 2 runs from 0 to 3 repeats. The bend moves only wp,
// after vRel's value is taken, so bending does not thicken the fog.
const char* const kSceneVertexShader = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec4 iColor;
layout(location = 9) in vec4 iUv;  // units per repeat across and up, mapping, unused
uniform mat4 uViewProj;
uniform vec3 uCamPos;
uniform vec4 uBend;  // bend about X, bend about Y, bias of the X bend, bias of the Y bend
uniform float uBendOn;
uniform float uLit;  // 1: lit, 0: the colour as it is
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;        // from the sky, on faces turned up
uniform vec3 uAmbientGround;  // from the ground, on faces turned down
uniform float uBoost;
out vec4 vColor;    // lit and boosted
#ifdef TWO_SIDED
out vec3 vBack;  // the colour of a back face, lit from behind
#endif
out vec3 vRel;  // from the camera, before the bend: its length is the fog distance
#if defined(TEX_MESH) || defined(TEX_BOX)
out vec2 vUv;
#elif defined(TEX_FACADE)
out vec3 vFacade;  // repeats across, floors up, 1 on a wall and 0 on a roof
#endif
vec3 Light(vec3 n) {
  float d = max(dot(n, -uLightDir), 0.0);
  vec3 ambient = mix(uAmbientGround, uAmbient, n.y * 0.5 + 0.5);
  return mix(vec3(1.0), ambient + uLightColor * d, uLit) * uBoost;
}
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 wp = model * vec4(aPos, 1.0);
  // The normal through the inverse transpose of a rotation times a scale.
  vec3 s2 = vec3(dot(model[0].xyz, model[0].xyz), dot(model[1].xyz, model[1].xyz),
                 dot(model[2].xyz, model[2].xyz));
  vec3 n = normalize(mat3(model) * (aNormal / max(s2, vec3(1e-8))));
  vec3 rel = wp.xyz - uCamPos;  // before the bend: its length is the fog distance
  if (uBendOn > 0.5) {
    // The curved world: the farther ahead, the lower and the more to the side.
    float ahead = wp.z - uCamPos.z;
    float dx = max(ahead - uBend.z, 0.0);
    float dy = max(ahead - uBend.w, 0.0);
    wp.y -= uBend.x * 0.001 * dx * dx;
    wp.x += uBend.y * 0.001 * dy * dy;
  }
  vec4 c = aColor * iColor;
#if defined(TEX_BOX) || defined(TEX_FACADE)
  // Tiling by the object's size: the point from the shape's lowest corner in world units, on
  // the face the shape's own normal picks (flat faces: the same for the whole face).
  vec3 sized = (aPos + 0.5) * sqrt(s2);
  vec3 a = abs(aNormal);
  bool top = a.y > a.x && a.y > a.z;
  // Across a face: z on the sides facing x, x on those facing z and on tops.
  float across = a.x > a.z ? sized.z : sized.x;
#endif
#ifdef TEX_MESH
  vUv = aUv;
#elif defined(TEX_BOX)
  vUv = top ? vec2(sized.x, sized.z) / iUv.xy : vec2(across, sized.y) / iUv.xy;
#elif defined(TEX_FACADE)
  // A facade: a ground floor, then upper floors repeating; roofs untextured and darker.
  vFacade = vec3(across / iUv.x, sized.y / iUv.y, top ? 0.0 : 1.0);
  if (top) c.rgb *= 0.78;
#endif
  vColor = vec4(c.rgb * Light(n), c.a);
#ifdef TWO_SIDED
  vBack = c.rgb * Light(-n);
#endif
  vRel = rel;
  gl_Position = uViewProj * wp;
}
)";

// The order matters: the texture sets the alpha that CUTOUT tests, then come fog, clamp and
// dimming, which leave alpha alone. With fog from 70 to 130, uFog is (70, 1/60), so a pixel 100
// units away gets half fog unless uFogMax is lower. Without the clamp, a value of 1.5 under a half
// share of black would end at 0.75 instead of 0.5. On a facade, height 0.5 reads v = 0.25 and
// height 2.4 reads v = 0.7; on a roof vFacade.z is 0, so the texture is replaced by white.
const char* const kSceneFragmentShader = R"(
in vec4 vColor;
#ifdef TWO_SIDED
in vec3 vBack;
#endif
in vec3 vRel;
#if defined(TEX_MESH) || defined(TEX_BOX)
in vec2 vUv;
#elif defined(TEX_FACADE)
in vec3 vFacade;
#endif
uniform sampler2D uTex;
uniform vec3 uFogColor;
uniform vec2 uFog;      // start, share of the fog per unit beyond it
uniform float uFogMax;  // the most fog this batch takes (0: none)
uniform vec4 uDim;      // a dimming the UI lays over the screen: its colour and share
out vec4 fragColor;
void main() {
  vec4 c = vColor;
#ifdef TWO_SIDED
  if (!gl_FrontFacing) c.rgb = vBack;
#endif
#if defined(TEX_MESH) || defined(TEX_BOX)
  c *= texture(uTex, vUv);
#elif defined(TEX_FACADE)
  // The picture's lower half is the ground floor, its upper half each floor above.
  float v = vFacade.y < 1.0 ? vFacade.y * 0.5 : 0.5 + fract(vFacade.y) * 0.5;
  c *= mix(vec4(1.0), texture(uTex, vec2(vFacade.x, v)), vFacade.z);
#endif
#ifdef CUTOUT
  if (c.a < 0.004) discard;
#endif
  // By distance, per pixel: a large face near the camera has far corners.
  c.rgb = mix(c.rgb, uFogColor, clamp((length(vRel) - uFog.x) * uFog.y, 0.0, uFogMax));
  // Clamped first, as the picture would hold it: an emissive colour brighter than white.
  c.rgb = mix(clamp(c.rgb, 0.0, 1.0), uDim.rgb, uDim.a);
  fragColor = c;
}
)";

// The dome is centred on the camera, so moving never brings it nearer. Writing w as z makes the
// depth exactly 1 after the division, whatever uRadius is; a strict less-than test against a depth
// buffer cleared to 1 would therefore reject the sky. With a rotation of 90 degrees uTurn is (0,
// 1), and the world direction (0, 0, 1) becomes (1, 0, 0) in the sky's frame.
const char* const kSkyVertexShader = R"(
layout(location = 0) in vec3 aPos;
uniform mat4 uViewProj;
uniform vec3 uCamPos;
uniform float uRadius;
uniform vec2 uTurn;  // cosine and sine of the sky's rotation
out vec3 vDir;       // in the sky's own frame: turned back by its rotation
void main() {
  vDir = vec3(uTurn.x * aPos.x + uTurn.y * aPos.z, aPos.y, -uTurn.y * aPos.x + uTurn.x * aPos.z);
  vec4 p = uViewProj * vec4(uCamPos + aPos * uRadius, 1.0);
  gl_Position = p.xyww;  // on the far plane: behind everything drawn
}
)";

// Layers go from back to front: gradient, panorama by its alpha, sun, clouds, fog band, dimming;
// clouds come after the sun so that they can hide it. s128 starts as the 16th power and reaches
// the 128th after three squarings, and 512 + 256 + 128 + 4 makes 900. uSun must have unit length
// for the disc to peak at 1. If cover starts at 0.5 with an edge 0.2 wide, uCover.y is 5 and a
// noise value of 0.6 gives half cover. The fog band ends at a height of 0.22 and has half its
// share at 0.11.
const char* const kSkyFragmentShader = R"(
in vec3 vDir;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
// The clouds' cover, worked out from the cloudiness on the CPU: the noise value where it
// starts, 1 over the width of its soft edge, and how much of the cloud colour it lays
// (0 for a clear sky).
uniform vec3 uCover;
uniform vec3 uSun;  // in the sky's own frame
uniform sampler2D uNoise;
uniform vec4 uNoiseMap;  // the cloud plane's point to the noise texture: scale, offset
#ifdef SKY_TEXTURE
uniform sampler2D uTex;
#endif
uniform vec3 uFogColor;
uniform float uFogShare;  // the fog colour at the horizon (0 without fog)
uniform vec4 uDim;        // a dimming the UI lays over the screen: its colour and share
out vec4 fragColor;
// smoothstep(0, 1, t) for t already in 0..1: the edges of every step below are worked out
// beforehand (a software GL shades each pixel, so each operation counts).
float Ease(float t) { return t * t * (3.0 - 2.0 * t); }
void main() {
  vec3 r = normalize(vDir);
  float y = r.y;  // the height is the same in the turned frame
  // From the horizon up to the top colour within 0.6, down to the ground's within 0.12.
  vec3 c = mix(uHorizon, y >= 0.0 ? uTop : uGround,
               Ease(clamp(y >= 0.0 ? y * (1.0 / 0.6) : y * (-1.0 / 0.12), 0.0, 1.0)));
#ifdef SKY_TEXTURE
  vec2 uv = vec2(atan(r.z, r.x) / 6.2831853 + 0.5, 1.0 - acos(clamp(y, -1.0, 1.0)) / 3.1415927);
  vec4 t = texture(uTex, uv);
  c = mix(c, t.rgb, t.a);
#endif
  // The sun's disc (s to the 900th) and glow (to the 12th) by squaring, above the horizon
  // only: a software GL spends some forty operations on each pow.
  float s = y > 0.0 ? max(dot(r, uSun), 0.0) : 0.0;
  float s2 = s * s, s4 = s2 * s2, s8 = s4 * s4, s128 = s8 * s8;
  s128 *= s128;
  s128 *= s128;
  s128 *= s128;
  float s256 = s128 * s128, s512 = s256 * s256;
  c += vec3(1.0, 0.95, 0.8) * (s512 * s256 * s128 * s4 * 1.5 + s8 * s4 * 0.12);
  // Clouds on a plane above: near the horizon they crowd together; they fade in over the
  // first 0.25 above the horizon (none below it).
  vec2 p = r.xz * (1.0 / max(y + 0.2, 0.2));
  float n = texture(uNoise, p * uNoiseMap.xy + uNoiseMap.zw).r;
  float cover = Ease(clamp((n - uCover.x) * uCover.y, 0.0, 1.0));
  c = mix(c, vec3(0.97, 0.98, 1.0), uCover.z * cover * Ease(clamp(y * 4.0, 0.0, 1.0)));
  c = mix(c, uFogColor, uFogShare * (1.0 - Ease(clamp(abs(y) * (1.0 / 0.22), 0.0, 1.0))));
  fragColor = vec4(mix(clamp(c, 0.0, 1.0), uDim.rgb, uDim.a), 1.0);
}
)";

}  // namespace tz
