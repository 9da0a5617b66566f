// The GL renderer. Shaders are written once in GLSL ES 3.00 (SceneShaders.h); on a desktop GL
// 3.3 core context only their version line changes. Every MeshRenderer batch (same mesh,
// material, texture and tiling) is one instanced draw with the program variant it needs; blob
// shadows are one more, each particle texture one more, the sky one, and each UI batch one.
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/ContentFile.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Image.h"
#include "engine/platform/PictureChanges.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/CloudNoise.h"
#include "engine/render/GlApi.h"
#include "engine/render/Mesh.h"
#include "engine/render/MipChain.h"
#include "engine/render/ProgramBinaryCache.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneShaders.h"
#include "engine/render/TextureAsset.h"
#include "engine/render/UiCover.h"
#include "engine/render/UiRepeat.h"
#include "engine/render/WarmUpPlan.h"
#include "engine/ui/UiDrawList.h"

namespace tz {

namespace {

const char* kUiVs = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uRef;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPos.x / uRef.x * 2.0 - 1.0, 1.0 - aPos.y / uRef.y * 2.0, 0.0, 1.0);
}
)";

const char* kUiFs = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform vec4 uDim;  // a dimming the UI lays over what it drew before: its colour and share
out vec4 fragColor;
void main() {
  fragColor = texture(uTex, vUv) * vColor;
  fragColor.rgb = mix(clamp(fragColor.rgb, 0.0, 1.0), uDim.rgb, uDim.a);
}
)";

// A batch whose picture is one colour throughout (the white of plain panels): that colour as a
// uniform, without reading the picture (on a software GL the texture read is most of what a
// UI pixel costs).
const char* kUiPlainFs = R"(
in vec2 vUv;
in vec4 vColor;
uniform vec4 uTint;
uniform vec4 uDim;
out vec4 fragColor;
void main() {
  fragColor = uTint * vColor;
  fragColor.rgb = mix(clamp(fragColor.rgb, 0.0, 1.0), uDim.rgb, uDim.a);
}
)";

// The kept UI picture (UiRepeat) laid over the world, pixel for pixel: its colours are
// premultiplied by its coverage, as drawing the list into a clear picture leaves them.
const char* kUiKeptVs = R"(
layout(location = 0) in vec2 aPos;
void main() { gl_Position = vec4(aPos, 0.0, 1.0); }
)";

const char* kUiKeptFs = R"(
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = texelFetch(uTex, ivec2(gl_FragCoord.xy), 0); }
)";

// A list covering at least this many screens' worth of pixels, repeated, is drawn once and
// kept: below it, laying the kept picture over the screen costs about what the list does.
constexpr float kKeepUiScreens = 0.5f;

// A picture of at most this many texels is looked at for one colour throughout.
constexpr size_t kPlainMaxTexels = 64 * 64;

// Whether every texel of `img` is the same (small pictures only), and that colour.
bool PlainColor(const Picture& img, Vec4* colour) {
  const size_t texels = static_cast<size_t>(img.width) * img.height;
  if (texels == 0 || texels > kPlainMaxTexels || img.rgba.size() < texels * 4) return false;
  for (size_t i = 4; i < texels * 4; ++i)
    if (img.rgba[i] != img.rgba[i % 4]) return false;
  *colour = Vec4(img.rgba[0], img.rgba[1], img.rgba[2], img.rgba[3]) / 255.0f;
  return true;
}

GLuint Compile(GLenum kind, const std::string& src, std::string* error) {
  GLuint s = glCreateShader(kind);
  const char* p = src.c_str();
  glShaderSource(s, 1, &p, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    if (error) *error = std::string("shader does not compile: ") + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

struct Program {
  GLuint id = 0;
  uint64_t frameUniforms = 0;  // the scene draw whose shared uniforms it holds
  std::unordered_map<std::string, GLint> uniforms;
  GLint U(const char* name) {
    auto it = uniforms.find(name);
    if (it != uniforms.end()) return it->second;
    GLint loc = glGetUniformLocation(id, name);
    uniforms.emplace(name, loc);
    return loc;
  }
};

// Where linked programs are kept between runs, and what their binaries depend on; without a
// folder, or on a GL that offers no binary format, every program is built from its sources.
struct ProgramStore {
  ProgramBinaryCache* cache = nullptr;
  std::string driver;  // vendor, renderer and version of the GL
};

bool LinkFromSources(Program& p, const std::string& prefix, const char* vs, const char* fs,
                     bool keepBinary, std::string* error) {
  GLuint v = Compile(GL_VERTEX_SHADER, prefix + vs, error);
  if (!v) return false;
  GLuint f = Compile(GL_FRAGMENT_SHADER, prefix + fs, error);
  if (!f) {
    glDeleteShader(v);
    return false;
  }
  p.id = glCreateProgram();
  glAttachShader(p.id, v);
  glAttachShader(p.id, f);
  if (keepBinary) glProgramParameteri(p.id, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
  glLinkProgram(p.id);
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(p.id, sizeof log, nullptr, log);
    if (error) *error = std::string("shaders do not link: ") + log;
    return false;
  }
  return true;
}

// The program from the binary a run before kept, else from its sources (keeping the new
// binary for the next run). A binary the driver refuses (another driver build under the same
// name, a damaged file) is rebuilt from the sources and replaced.
bool Link(Program& p, const std::string& prefix, const char* vs, const char* fs,
          const ProgramStore& store, std::string* error) {
  if (!store.cache) return LinkFromSources(p, prefix, vs, fs, false, error);
  const std::string vsText = prefix + vs, fsText = prefix + fs;
  const uint64_t key = ProgramBinaryCache::Key({store.driver, vsText, fsText});
  if (std::optional<ProgramBinaryCache::Binary> b = store.cache->Load(key)) {
    p.id = glCreateProgram();
    glProgramBinary(p.id, b->format, b->bytes.data(), static_cast<GLsizei>(b->bytes.size()));
    GLint ok = 0;
    glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
    while (glGetError() != GL_NO_ERROR) {
    }
    if (ok) return true;
    Log().info("renderer: the driver refused a kept program binary; building it again");
    glDeleteProgram(p.id);
    p.id = 0;
  }
  if (!LinkFromSources(p, prefix, vs, fs, true, error)) return false;
  GLint length = 0;
  glGetProgramiv(p.id, GL_PROGRAM_BINARY_LENGTH, &length);
  if (length > 0) {
    ProgramBinaryCache::Binary b;
    b.bytes.resize(static_cast<size_t>(length));
    GLenum format = 0;
    GLsizei got = 0;
    glGetProgramBinary(p.id, length, &got, &format, b.bytes.data());
    b.bytes.resize(static_cast<size_t>(std::max(got, 0)));
    b.format = format;
    if (glGetError() == GL_NO_ERROR && !b.bytes.empty() && !store.cache->Store(key, b))
      Log().info("renderer: cannot keep program binaries in {}",
                 store.cache->FileFor(key).parent_path().string());
  }
  while (glGetError() != GL_NO_ERROR) {
  }
  return true;
}

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ebo = 0;
  GLsizei indexCount = 0;
};

struct GpuTexture {
  GLuint id = 0;
  uint32_t version = 0;
  bool missing = false;
  bool holes = false;  // some texel is see-through (alpha at most 1): opaque batches discard
  bool plain = false;  // a UI picture of one colour throughout (PlainColor), `plainColor`
  Vec4 plainColor{1.0f};
  size_t bytes = 0;  // every mipmap level
  int width = 0, height = 0;
};

struct Target {
  GLuint fbo = 0, color = 0, depth = 0;
  int width = 0, height = 0;
};

// Soft round spot: white with alpha falling off to the rim (blob shadows, default particles).
Picture BlobImage() {
  Picture img;
  img.width = img.height = 64;
  img.rgba.resize(64 * 64 * 4);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      float dx = (x + 0.5f) / 32.0f - 1.0f, dy = (y + 0.5f) / 32.0f - 1.0f;
      float r = std::sqrt(dx * dx + dy * dy);
      float a = std::clamp(1.0f - r, 0.0f, 1.0f);
      a = a * a * (3.0f - 2.0f * a);
      uint8_t* p = &img.rgba[(y * 64 + x) * 4];
      p[0] = p[1] = p[2] = 255;
      p[3] = static_cast<uint8_t>(a * 255.0f + 0.5f);
    }
  return img;
}

void FlipRows(Picture& img) {
  size_t row = static_cast<size_t>(img.width) * 4;
  std::vector<uint8_t> tmp(row);
  for (int y = 0; y < img.height / 2; ++y) {
    uint8_t* a = &img.rgba[y * row];
    uint8_t* b = &img.rgba[(img.height - 1 - y) * row];
    std::copy(a, a + row, tmp.data());
    std::copy(b, b + row, a);
    std::copy(tmp.begin(), tmp.end(), b);
  }
}

class GlRenderer : public Renderer {
 public:
  GlRenderer(Window& w, RendererOptions o) : window_(w), options_(std::move(o)) {}
  ~GlRenderer() override;
  bool Init(std::string* error);
  void Render(World& world, const UiDrawList* ui) override;
  bool ReadScreen(Picture& out) override;
  bool hasGpu() const override { return true; }
  bool drawsOnCpu() const override { return software_; }

 private:
  GpuMesh* MeshFor(const std::string& name, const MeshData* data);
  const GpuTexture* TextureFor(World& world, const std::string& name);
  // Without `mipmaps`, the picture alone, filtered.
  void Upload(const Picture& img, bool flip, GpuTexture& into, bool repeat, bool mipmaps = true);
  // A UI picture of a newer version: only its changed rows when it says which, else whole.
  void UpdateUiTexture(const UiTexture& texture, GpuTexture& into);
  // The program of a variant, linked the first time a batch (or the warm-up) needs it; null
  // if it fails.
  Program* LinkScene(const SceneVariant& variant);
  // The same, in use, with this scene draw's shared uniforms set.
  Program* UseScene(const SceneVariant& variant);
  Program* UseSky(bool textured);
  Target& TargetFor(Camera* c);
  void DrawScene(World& world, const ViewParams& v, int width, int height, bool clearColor);
  void DrawBatches(std::vector<DrawBatch>& batches, const std::vector<size_t>* order, World& world,
                   bool transparent);
  void DrawOne(DrawBatch& b, World& world, bool transparent);
  void DrawSky(World& world, const ViewParams& v);
  // With `dim` found, its quad is left out and mixed into the batches before it instead.
  void DrawUi(const UiDrawList& ui, int width, int height, const UiDim& dim);
  // The UI list, or when it repeats the last frame's and covers much of the screen, the
  // picture it was drawn into once (UiRepeat.h), laid over the world in one draw.
  void DrawUiOrKept(const UiDrawList& ui, int width, int height, const UiDim& dim);
  void DropKeptUi();
  // The window's cameras into the picture bound now, each after the one before (the first
  // clears the colour too).
  void DrawScreenCameras(World& world);
  // The world behind a UI that covers most of the screen (UiCover.h): drawn whole into the
  // kept picture on the first frame of a cover, copied from it on the next ones and drawn live
  // only in the box the cover leaves open. False where it does not apply (no cover, a
  // multisampled picture), and the kept picture is let go.
  bool DrawWorldBehindCover(World& world, const UiDrawList* ui);
  void DropCoveredWorld();
  // Whether a UI picture is one colour throughout, and which (sent first if need be).
  bool PlainUiPicture(const UiTexture& texture, Vec4* colour);
  // The UI picture of a batch, sent first if it is new or changed; null for none.
  GpuTexture* UiTextureFor(const UiTexture& texture);
  // After the frame's own drawing, from the second frame on: steps of the warm-up plan
  // (WarmUpPlan.h) until the frame's warm-up budget is spent.
  void WarmUp(World& world);
  void DoWarmUpStep(World& world, const WarmUpStep& step);
  // One triangle in the UI's vertex layout, drawn with the program and state already set.
  void DrawUiTriangle(const UiVertex (&corners)[3]);
  // Lays `picture` over the colour drawn so far, premultiplied, through `corners`.
  void LayUiPicture(GLuint picture, const UiVertex (&corners)[3]);

  Window& window_;
  RendererOptions options_;
  bool software_ = false;  // a software rasterizer: each frame is handed to it at its end
  std::string prefix_;     // the version line (and precision) every shader starts with
  std::unique_ptr<ProgramBinaryCache> binaries_;
  ProgramStore store_;
  std::array<Program, SceneVariant::kCount> scene_;
  std::array<bool, SceneVariant::kCount> sceneFailed_{};
  Program sky_[2], ui_, uiPlain_, uiKept_;
  bool skyFailed_[2] = {false, false};
  // What the scene draw under way is seen with: set on each program as it is first used.
  uint64_t sceneDraw_ = 0;
  const ViewParams* view_ = nullptr;
  Vec4 dim_{0.0f};  // the UI's dimming the window's cameras mix in (UiDim), none for targets
  RenderSettings* look_ = nullptr;
  Program* current_ = nullptr;
  std::map<std::string, GpuMesh, std::less<>> meshes_;
  GpuMesh skyMesh_;
  GLuint instanceVbo_ = 0;
  GLuint uiVao_ = 0, uiVbo_ = 0;
  GpuTexture white_, blob_;
  GLuint cloudNoise_ = 0;
  size_t textureBytes_ = 0;  // every picture uploaded, all its mipmap levels
  std::unordered_map<std::string, GpuTexture> textures_;
  std::unordered_map<uint64_t, GpuTexture> uiTextures_;
  std::unordered_map<Camera*, Target> targets_;
  // The multisampled picture the window's cameras and the UI draw into, resolved into the
  // window at the end of the frame (none with one sample).
  void PrepareMultisample(int width, int height);
  GLuint msFbo_ = 0, msColor_ = 0, msDepth_ = 0;
  int msWidth_ = 0, msHeight_ = 0, samples_ = 1;
  // The kept picture of the world behind a cover (DrawWorldBehindCover), in the window's
  // format; 0 while none is kept.
  GLuint coverFbo_ = 0, coverColor_ = 0;
  int coverWidth_ = 0, coverHeight_ = 0;
  // The kept picture of a UI list that repeats (DrawUiOrKept): 0 while none is kept.
  UiRepeat uiRepeat_;
  GLuint keptUiFbo_ = 0, keptUiColor_ = 0;
  int keptUiWidth_ = 0, keptUiHeight_ = 0;
  bool keptUiDrawn_ = false;  // it holds the repeated list
  SceneGatherer gatherer_;
  FrameScene frame_;
  std::vector<Camera*> screenCams_, targetCams_;
  int screenW_ = 0, screenH_ = 0;
  FrameFigures counting_;
  Picture readBack_;
  WarmUpPlan warmUp_;
  int renderedFrames_ = 0;
  GpuTexture warmTexture_;  // a small picture laid on as the world's textures are
  // Small pictures sent as UI pictures are: a glyph page's and a sprite's, of sides that are
  // powers of two and of others.
  std::array<GpuTexture, 4> warmUiPictures_;
  GLuint warmKeptFbo_ = 0, warmKeptColor_ = 0;  // a small picture in a kept UI picture's format
};

GlRenderer::~GlRenderer() {
  for (auto& [_, m] : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ebo);
  }
  glDeleteVertexArrays(1, &skyMesh_.vao);
  glDeleteBuffers(1, &skyMesh_.vbo);
  glDeleteBuffers(1, &skyMesh_.ebo);
  glDeleteBuffers(1, &instanceVbo_);
  glDeleteVertexArrays(1, &uiVao_);
  glDeleteBuffers(1, &uiVbo_);
  for (auto& [_, t] : textures_) glDeleteTextures(1, &t.id);
  for (auto& [_, t] : uiTextures_) glDeleteTextures(1, &t.id);
  for (auto& [_, t] : targets_) {
    glDeleteFramebuffers(1, &t.fbo);
    glDeleteTextures(1, &t.color);
    glDeleteRenderbuffers(1, &t.depth);
  }
  glDeleteFramebuffers(1, &msFbo_);
  glDeleteRenderbuffers(1, &msColor_);
  glDeleteRenderbuffers(1, &msDepth_);
  DropCoveredWorld();
  DropKeptUi();
  glDeleteTextures(1, &white_.id);
  glDeleteTextures(1, &blob_.id);
  glDeleteTextures(1, &cloudNoise_);
  glDeleteTextures(1, &warmTexture_.id);
  for (GpuTexture& t : warmUiPictures_) glDeleteTextures(1, &t.id);
  glDeleteFramebuffers(1, &warmKeptFbo_);
  glDeleteTextures(1, &warmKeptColor_);
  for (Program& p : scene_) glDeleteProgram(p.id);
  for (Program& p : sky_) glDeleteProgram(p.id);
  glDeleteProgram(ui_.id);
  glDeleteProgram(uiPlain_.id);
  glDeleteProgram(uiKept_.id);
}

// Mesa's software rasterizers (llvmpipe, softpipe, swrast) draw on the CPU.
bool IsSoftwareRasterizer() {
  const GLubyte* r = glGetString(GL_RENDERER);
  std::string name = r ? reinterpret_cast<const char*>(r) : "";
  for (const char* soft : {"llvmpipe", "softpipe", "swrast", "SwiftShader"})
    if (name.find(soft) != std::string::npos) return true;
  return false;
}

bool GlRenderer::Init(std::string* error) {
  // Errors raised before this renderer existed are not its own (the deletes of a renderer
  // whose context was lost land in the new, empty one).
  while (glGetError() != GL_NO_ERROR) {
  }
  prefix_ = window_.IsGles() ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
  // Program binaries are kept only where the GL has a format for them (ES 3.0 always; a
  // desktop GL with ARB_get_program_binary); a GL without answers the query with an error.
  GLint binaryFormats = 0;
  glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &binaryFormats);
  while (glGetError() != GL_NO_ERROR) binaryFormats = 0;
  binaries_ = std::make_unique<ProgramBinaryCache>(options_.programCacheDir);
  if (binaryFormats > 0 && !options_.programCacheDir.empty()) {
    store_.cache = binaries_.get();
    for (GLenum e : {GL_VENDOR, GL_RENDERER, GL_VERSION}) {
      const GLubyte* text = glGetString(e);
      store_.driver += text ? reinterpret_cast<const char*>(text) : "?";
      store_.driver += '\n';
    }
  }
  // The plain mesh program and the sky are built now, so shaders that do not build stop the
  // renderer at once; the other variants when a batch first needs them.
  if (!Link(scene_[0], prefix_ + SceneVariant{}.Defines(), kSceneVertexShader, kSceneFragmentShader,
            store_, error))
    return false;
  if (!Link(sky_[0], prefix_, kSkyVertexShader, kSkyFragmentShader, store_, error)) return false;
  if (!Link(ui_, prefix_, kUiVs, kUiFs, store_, error)) return false;
  if (!Link(uiPlain_, prefix_, kUiVs, kUiPlainFs, store_, error)) return false;
  if (!Link(uiKept_, prefix_, kUiKeptVs, kUiKeptFs, store_, error)) return false;
  glGenBuffers(1, &instanceVbo_);

  // The sky: positions only.
  const MeshData* dome = FindMesh("skydome");
  std::vector<float> pos;
  for (auto& v : dome->vertices) pos.insert(pos.end(), {v.position.x, v.position.y, v.position.z});
  glGenVertexArrays(1, &skyMesh_.vao);
  glBindVertexArray(skyMesh_.vao);
  glGenBuffers(1, &skyMesh_.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, skyMesh_.vbo);
  glBufferData(GL_ARRAY_BUFFER, pos.size() * sizeof(float), pos.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 12, nullptr);
  glGenBuffers(1, &skyMesh_.ebo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, skyMesh_.ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, dome->indices.size() * 4, dome->indices.data(),
               GL_STATIC_DRAW);
  skyMesh_.indexCount = static_cast<GLsizei>(dome->indices.size());

  glGenVertexArrays(1, &uiVao_);
  glBindVertexArray(uiVao_);
  glGenBuffers(1, &uiVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                        reinterpret_cast<void*>(offsetof(UiVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                        reinterpret_cast<void*>(offsetof(UiVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                        reinterpret_cast<void*>(offsetof(UiVertex, color)));
  glBindVertexArray(0);

  Picture white;
  white.width = white.height = 1;
  white.rgba = {255, 255, 255, 255};
  Upload(white, false, white_, false);
  Upload(BlobImage(), false, blob_, false);
  // The clouds' noise, one channel, filtered but without mipmaps (as the noise it stands for).
  const std::vector<uint8_t> noise = CloudNoise::Bake();
  glGenTextures(1, &cloudNoise_);
  glBindTexture(GL_TEXTURE_2D, cloudNoise_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, CloudNoise::kSize, CloudNoise::kSize, 0, GL_RED,
               GL_UNSIGNED_BYTE, noise.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  textureBytes_ += noise.size();
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  GLint maxSamples = 1;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  software_ = IsSoftwareRasterizer();
  int wanted = options_.samples;
  if (wanted <= 0) wanted = software_ ? 1 : 4;
  samples_ = std::clamp(wanted, 1, std::max(1, static_cast<int>(maxSamples)));
  if (GLenum e = glGetError(); e != GL_NO_ERROR) {
    if (error) *error = "GL error " + std::to_string(e) + " while setting up the renderer";
    return false;
  }
  Log().info("renderer: {} ({}), {} samples per pixel",
             reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
             reinterpret_cast<const char*>(glGetString(GL_VERSION)), samples_);
  return true;
}

void GlRenderer::Upload(const Picture& src, bool flip, GpuTexture& into, bool repeat,
                        bool mipmaps) {
  if (!into.id) glGenTextures(1, &into.id);
  glBindTexture(GL_TEXTURE_2D, into.id);
  textureBytes_ -= into.bytes;
  into.bytes = src.rgba.size();
  into.width = src.width;
  into.height = src.height;
  into.holes = false;
  for (size_t i = 3; i < src.rgba.size() && !into.holes; i += 4) into.holes = src.rgba[i] <= 1;
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  Picture flipped;
  if (flip) {
    flipped = src;
    FlipRows(flipped);
  }
  const Picture& base = flip ? flipped : src;
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, base.width, base.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               base.rgba.data());
  // The smaller levels from the CPU: glGenerateMipmap compiles a blit shader on a software GL.
  Picture level;
  const Picture* above = &base;
  const int levels = mipmaps ? MipLevelCount(base.width, base.height) : 1;
  for (int i = 1; i < levels; ++i) {
    level = HalvePicture(*above);
    glTexImage2D(GL_TEXTURE_2D, i, GL_RGBA8, level.width, level.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, level.rgba.data());
    into.bytes += level.rgba.size();
    above = &level;
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
  // The nearer mipmap level, filtered: half the texture reads of a blend of two levels (a
  // software GL spends a fifth of the frame on them), and no difference a player sees.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                  mipmaps ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  textureBytes_ += into.bytes;
}

GpuMesh* GlRenderer::MeshFor(const std::string& name, const MeshData* data) {
  auto it = meshes_.find(name);
  if (it != meshes_.end()) return &it->second;
  if (!data) return nullptr;
  GpuMesh m;
  glGenVertexArrays(1, &m.vao);
  glBindVertexArray(m.vao);
  glGenBuffers(1, &m.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, data->vertices.size() * sizeof(MeshVertex), data->vertices.data(),
               GL_STATIC_DRAW);
  const GLsizei stride = sizeof(MeshVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(MeshVertex, color)));
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  for (int i = 0; i < 6; ++i) {
    glEnableVertexAttribArray(4 + i);
    glVertexAttribPointer(4 + i, 4, GL_FLOAT, GL_FALSE, sizeof(DrawInstance),
                          reinterpret_cast<void*>(sizeof(Vec4) * i));
    glVertexAttribDivisor(4 + i, 1);
  }
  glGenBuffers(1, &m.ebo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, data->indices.size() * 4, data->indices.data(),
               GL_STATIC_DRAW);
  m.indexCount = static_cast<GLsizei>(data->indices.size());
  glBindVertexArray(0);
  return &meshes_.emplace(name, m).first->second;
}

const GpuTexture* GlRenderer::TextureFor(World& world, const std::string& name) {
  if (name.empty()) return nullptr;
  if (name == "#blob") return &blob_;
  GpuTexture& t = textures_[name];
  if (auto* a = world.assets().Find<TextureAsset>(name)) {
    if (!a->image.valid()) return nullptr;
    if (!t.id || t.version != a->version) {
      Upload(a->image, true, t, true);
      t.version = a->version;
      t.missing = false;
    }
    return &t;
  }
  if (t.id) return &t;
  if (t.missing) return nullptr;
  // Not an asset: a picture of that name in the content folder, read once.
  t.missing = true;
  // Only names inside the textures folder: no parent steps, no absolute paths.
  if (!IsContentRelativePath(name)) return nullptr;
  std::string why;
  std::optional<std::string> file =
      ReadContentFile(options_.contentDir, "textures/" + name + ".png", &why);
  if (!file) {
    Log().warn("renderer: no texture '{}' ({})", name, why);
    return nullptr;
  }
  std::vector<uint8_t> bytes(file->begin(), file->end());
  std::optional<Picture> img = DecodeImage(bytes);
  if (!img) {
    Log().warn("renderer: texture '{}' is not a picture it can read", name);
    return nullptr;
  }
  Upload(*img, true, t, true);
  t.missing = false;
  return &t;
}

Target& GlRenderer::TargetFor(Camera* c) {
  Target& t = targets_[c];
  if (t.fbo && t.width == c->targetWidth && t.height == c->targetHeight) return t;
  if (!t.fbo) {
    glGenFramebuffers(1, &t.fbo);
    glGenTextures(1, &t.color);
    glGenRenderbuffers(1, &t.depth);
  }
  t.width = c->targetWidth;
  t.height = c->targetHeight;
  glBindTexture(GL_TEXTURE_2D, t.color);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, t.width, t.height);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    Log().warn("renderer: the {}x{} render target is incomplete", t.width, t.height);
  return t;
}

void GlRenderer::PrepareMultisample(int width, int height) {
  if (samples_ <= 1) return;
  if (msFbo_ && msWidth_ == width && msHeight_ == height) return;
  if (!msFbo_) {
    glGenFramebuffers(1, &msFbo_);
    glGenRenderbuffers(1, &msColor_);
    glGenRenderbuffers(1, &msDepth_);
  }
  msWidth_ = width;
  msHeight_ = height;
  // The resolve copies into the window's picture, which must have the same format under
  // OpenGL ES: with or without alpha as the window has it.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  GLint alphaBits = 8;
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, window_.IsGles() ? GL_BACK : GL_BACK_LEFT,
                                        GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &alphaBits);
  glBindRenderbuffer(GL_RENDERBUFFER, msColor_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, alphaBits > 0 ? GL_RGBA8 : GL_RGB8,
                                   width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, msDepth_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, msFbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColor_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msDepth_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    // Without a usable multisampled picture the window is drawn into directly.
    Log().warn("renderer: no {}-sample picture of {}x{}; edges stay sharp", samples_, width,
               height);
    glDeleteFramebuffers(1, &msFbo_);
    glDeleteRenderbuffers(1, &msColor_);
    glDeleteRenderbuffers(1, &msDepth_);
    msFbo_ = msColor_ = msDepth_ = 0;
    samples_ = 1;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderer::Render(World& world, const UiDrawList* ui) {
  counting_ = {};
  counting_.frames = figures_.frames + 1;
  FindCameras(world, screenCams_, targetCams_);
  glEnable(GL_DEPTH_TEST);
  glFrontFace(GL_CW);  // the view mirrors x so +x is to the right: outer faces wind clockwise

  // Render targets first (their pictures are read back for the game), dropping the targets
  // of cameras that are gone.
  std::unordered_set<Camera*> seen(targetCams_.begin(), targetCams_.end());
  for (auto it = targets_.begin(); it != targets_.end();) {
    if (!seen.count(it->first)) {
      glDeleteFramebuffers(1, &it->second.fbo);
      glDeleteTextures(1, &it->second.color);
      glDeleteRenderbuffers(1, &it->second.depth);
      it = targets_.erase(it);
    } else {
      ++it;
    }
  }
  for (Camera* c : targetCams_) {
    c->targetWidth = std::min(c->targetWidth, kMaxImageSide);
    c->targetHeight = std::min(c->targetHeight, kMaxImageSide);
    Target& t = TargetFor(c);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glViewport(0, 0, t.width, t.height);
    ViewParams view = ViewParams::Of(*c, float(t.width) / float(t.height));
    view.pixelHeight = static_cast<float>(t.height);
    DrawScene(world, view, t.width, t.height, true);
    readBack_.width = t.width;
    readBack_.height = t.height;
    readBack_.rgba.resize(static_cast<size_t>(t.width) * t.height * 4);
    glReadPixels(0, 0, t.width, t.height, GL_RGBA, GL_UNSIGNED_BYTE, readBack_.rgba.data());
    FlipRows(readBack_);
    c->targetPixels.swap(readBack_.rgba);
    c->pictureWidth = t.width;
    c->pictureHeight = t.height;
    ++c->targetVersion;
  }

  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  Vec2 px = window_.DrawablePixels();
  screenW_ = std::max(1, static_cast<int>(px.x));
  screenH_ = std::max(1, static_cast<int>(px.y));
  PrepareMultisample(screenW_, screenH_);
  glBindFramebuffer(GL_FRAMEBUFFER, msFbo_);
  glViewport(0, 0, screenW_, screenH_);
  UiDim dim;
  if (!DrawWorldBehindCover(world, ui)) {
    // A dialog's dimming over the whole screen is mixed into the world's shading and the
    // UI's before it: one screen of blended pixels fewer.
    if (ui)
      dim = FindUiDim(*ui, [this](const UiTexture& t, Vec4* c) { return PlainUiPicture(t, c); });
    dim_ = dim.found ? dim.colour : Vec4(0.0f);
    DrawScreenCameras(world);
    dim_ = Vec4(0.0f);
  }
  if (ui) DrawUiOrKept(*ui, screenW_, screenH_, dim);
  if (msFbo_) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, screenW_, screenH_, 0, 0, screenW_, screenH_, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  glBindVertexArray(0);
  WarmUp(world);
  counting_.warmUpLeft = static_cast<int>(warmUp_.left());
  counting_.textureBytes = textureBytes_;
  figures_ = counting_;
  RenderSettings::Of(world).frame = counting_;
  // A software rasterizer starts on the frame's pixels now, while the caller goes on.
  if (software_) glFlush();
}

void GlRenderer::DrawScreenCameras(World& world) {
  float aspect = float(screenW_) / float(screenH_);
  if (screenCams_.empty()) {
    ViewParams view = ViewParams::Default(world, aspect);
    view.pixelHeight = static_cast<float>(screenH_);
    DrawScene(world, view, screenW_, screenH_, true);
  } else {
    bool first = true;
    for (Camera* c : screenCams_) {
      ViewParams view = ViewParams::Of(*c, aspect);
      view.pixelHeight = static_cast<float>(screenH_);
      DrawScene(world, view, screenW_, screenH_, first);
      first = false;
    }
  }
}

bool GlRenderer::DrawWorldBehindCover(World& world, const UiDrawList* ui) {
  // With a multisampled picture the kept one could not be copied back (OpenGL ES blits into
  // a multisampled picture from none); a graphics chip has the pixels to spare anyway.
  UiCover cover;
  if (ui && !msFbo_)
    cover = FindUiCover(*ui, [this](const UiTexture& t, Vec4* c) { return PlainUiPicture(t, c); });
  if (!cover.covered) {
    DropCoveredWorld();
    return false;
  }
  if (coverFbo_ && (coverWidth_ != screenW_ || coverHeight_ != screenH_)) DropCoveredWorld();
  if (!coverFbo_) {
    // The first frame of a cover: the world drawn whole, as any frame, and kept.
    DrawScreenCameras(world);
    GLint alphaBits = 8;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, window_.IsGles() ? GL_BACK : GL_BACK_LEFT,
                                          GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &alphaBits);
    glGenFramebuffers(1, &coverFbo_);
    glGenRenderbuffers(1, &coverColor_);
    glBindRenderbuffer(GL_RENDERBUFFER, coverColor_);
    glRenderbufferStorage(GL_RENDERBUFFER, alphaBits > 0 ? GL_RGBA8 : GL_RGB8, screenW_, screenH_);
    glBindFramebuffer(GL_FRAMEBUFFER, coverFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, coverColor_);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    coverWidth_ = screenW_;
    coverHeight_ = screenH_;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, coverFbo_);
    if (complete)
      glBlitFramebuffer(0, 0, screenW_, screenH_, 0, 0, screenW_, screenH_, GL_COLOR_BUFFER_BIT,
                        GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) DropCoveredWorld();
    return true;
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, coverFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, screenW_, screenH_, 0, 0, screenW_, screenH_, GL_COLOR_BUFFER_BIT,
                    GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (cover.open.z > 0.0f && cover.open.w > 0.0f) {
    // The open box in window pixels (GL counts rows from the bottom), whole pixels around it.
    const Vec2 ref = glm::max(ui->referenceSize, Vec2(1.0f));
    const float sx = screenW_ / ref.x, sy = screenH_ / ref.y;
    const int x0 = static_cast<int>(std::floor(cover.open.x * sx));
    const int x1 = static_cast<int>(std::ceil((cover.open.x + cover.open.z) * sx));
    const int y0 = static_cast<int>(std::floor(screenH_ - (cover.open.y + cover.open.w) * sy));
    const int y1 = static_cast<int>(std::ceil(screenH_ - cover.open.y * sy));
    glEnable(GL_SCISSOR_TEST);
    glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
    DrawScreenCameras(world);
    glDisable(GL_SCISSOR_TEST);
  }
  return true;
}

void GlRenderer::DropCoveredWorld() {
  if (!coverFbo_) return;
  glDeleteFramebuffers(1, &coverFbo_);
  glDeleteRenderbuffers(1, &coverColor_);
  coverFbo_ = coverColor_ = 0;
  coverWidth_ = coverHeight_ = 0;
}

Program* GlRenderer::LinkScene(const SceneVariant& variant) {
  const int i = variant.Index();
  Program& p = scene_[i];
  if (!p.id) {
    if (sceneFailed_[i]) return nullptr;
    std::string why;
    if (!Link(p, prefix_ + variant.Defines(), kSceneVertexShader, kSceneFragmentShader, store_,
              &why)) {
      Log().warn("renderer: a mesh program does not build ({}); its batches are not drawn", why);
      glDeleteProgram(p.id);
      p.id = 0;
      sceneFailed_[i] = true;
      return nullptr;
    }
  }
  return &p;
}

Program* GlRenderer::UseScene(const SceneVariant& variant) {
  Program* linked = LinkScene(variant);
  if (!linked) return nullptr;
  Program& p = *linked;
  if (current_ != &p) {
    glUseProgram(p.id);
    current_ = &p;
  }
  if (p.frameUniforms != sceneDraw_) {
    p.frameUniforms = sceneDraw_;
    const ViewParams& v = *view_;
    const RenderSettings& rs = *look_;
    glUniformMatrix4fv(p.U("uViewProj"), 1, GL_FALSE, &v.viewProjection[0][0]);
    glUniform3fv(p.U("uCamPos"), 1, &v.position[0]);
    const BendSettings& b = rs.bend;
    glUniform4f(p.U("uBend"), b.xBend, b.yBend, b.xBias, b.yBias);
    Vec3 ld = rs.light.direction;
    ld = glm::dot(ld, ld) > 1e-12f ? glm::normalize(ld) : Vec3(0, -1, 0);
    glUniform3fv(p.U("uLightDir"), 1, &ld[0]);
    glUniform3f(p.U("uLightColor"), rs.light.color.x, rs.light.color.y, rs.light.color.z);
    glUniform3f(p.U("uAmbient"), rs.light.ambient.x, rs.light.ambient.y, rs.light.ambient.z);
    const Vec4& ag = rs.light.groundAmbient;
    glUniform3f(p.U("uAmbientGround"), ag.x, ag.y, ag.z);
    glUniform3f(p.U("uFogColor"), rs.fog.color.x, rs.fog.color.y, rs.fog.color.z);
    glUniform4fv(p.U("uDim"), 1, &dim_[0]);
    glUniform1i(p.U("uTex"), 0);
  }
  return &p;
}

void GlRenderer::DrawScene(World& world, const ViewParams& v, int width, int height,
                           bool clearColor) {
  gatherer_.Gather(world, v, frame_);
  SortNearFirst(frame_, v);
  RenderSettings& rs = RenderSettings::Of(world);
  glDepthMask(GL_TRUE);
  if (clearColor) {
    Vec4 c = v.clearColor;
    c = Vec4(glm::mix(Vec3(c), Vec3(dim_), dim_.w), 1.0f);  // the dimming the UI lays over it
    glClearColor(c.x, c.y, c.z, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else {
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  // Each program takes this draw's view, light and fog the first time a batch uses it.
  ++sceneDraw_;
  view_ = &v;
  look_ = &rs;
  current_ = nullptr;
  glActiveTexture(GL_TEXTURE0);

  glEnable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  DrawBatches(frame_.opaque, &frame_.opaqueOrder, world, false);
  // The sky after the opaque world, on the far plane: only the pixels nothing covers shade it.
  if (frame_.sky) DrawSky(world, v);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-1.0f, -2.0f);  // shadows and decals lie on the ground without fighting it
  DrawBatches(frame_.transparent, nullptr, world, true);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  counting_.instances += frame_.instanceCount;
  counting_.triangles += frame_.triangleCount;
}

void GlRenderer::DrawBatches(std::vector<DrawBatch>& batches, const std::vector<size_t>* order,
                             World& world, bool transparent) {
  if (order) {
    for (size_t i : *order) DrawOne(batches[i], world, transparent);
  } else {
    for (DrawBatch& b : batches) DrawOne(b, world, transparent);
  }
}

void GlRenderer::DrawOne(DrawBatch& b, World& world, bool transparent) {
  const FogSettings& fog = look_->fog;
  if (b.instances.empty()) return;
  GpuMesh* m = MeshFor(b.mesh, b.meshData);
  if (!m) return;
  const GpuTexture* tex = TextureFor(world, b.texture);
  bool special = b.billboard || b.texture == "#blob";
  bool lit =
      !special && (b.material == MaterialKind::Lit || b.material == MaterialKind::Transparent);
  SceneVariant variant;
  if (tex)
    variant.texture = b.uvMapping == 2   ? SceneVariant::kFacadeUv
                      : b.uvMapping == 1 ? SceneVariant::kBoxUv
                                         : SceneVariant::kMeshUv;
  // Drawn without culling, a lit batch shows its back faces lit from behind.
  variant.twoSided = transparent && lit;
  // Blended batches need no discard (a see-through texel adds nothing, and they write no
  // depth); an opaque one discards only where its texture has holes.
  variant.cutout = !transparent && tex && tex->holes;
  Program* p = UseScene(variant);
  if (!p) return;
  glUniform1f(p->U("uLit"), lit ? 1.0f : 0.0f);
  bool backdrop = b.material == MaterialKind::Backdrop;
  glUniform1f(p->U("uBendOn"), backdrop ? 0.0f : 1.0f);
  glUniform1f(p->U("uBoost"), b.material == MaterialKind::Emissive ? 1.2f : 1.0f);
  // Emissive things glow through half the fog; the backdrop shows faintly through it.
  float fogAmount = b.material == MaterialKind::Emissive ? 0.5f : backdrop ? 0.62f : 1.0f;
  glUniform2f(p->U("uFog"), fog.start, fogAmount / std::max(fog.end - fog.start, 0.001f));
  glUniform1f(p->U("uFogMax"), fog.enabled ? fogAmount : 0.0f);
  glBindTexture(GL_TEXTURE_2D, tex ? tex->id : white_.id);
  glBindVertexArray(m->vao);
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  glBufferData(GL_ARRAY_BUFFER, b.instances.size() * sizeof(DrawInstance), b.instances.data(),
               GL_STREAM_DRAW);
  glDrawElementsInstanced(GL_TRIANGLES, m->indexCount, GL_UNSIGNED_INT, nullptr,
                          static_cast<GLsizei>(b.instances.size()));
  ++counting_.drawCalls;
}

Program* GlRenderer::UseSky(bool textured) {
  Program& p = sky_[textured ? 1 : 0];
  if (!p.id) {
    if (skyFailed_[textured ? 1 : 0]) return nullptr;
    std::string why;
    if (!Link(p, prefix_ + "#define SKY_TEXTURE 1\n", kSkyVertexShader, kSkyFragmentShader, store_,
              &why)) {
      Log().warn("renderer: the textured sky does not build ({}); the sky is not drawn", why);
      glDeleteProgram(p.id);
      p.id = 0;
      skyFailed_[textured ? 1 : 0] = true;
      return nullptr;
    }
  }
  glUseProgram(p.id);
  current_ = nullptr;
  return &p;
}

void GlRenderer::DrawSky(World& world, const ViewParams& v) {
  const SkySettings& s = RenderSettings::Of(world).sky;
  const FogSettings& fog = RenderSettings::Of(world).fog;
  const GpuTexture* tex = TextureFor(world, s.texture);
  Program* sp = UseSky(tex != nullptr);
  if (!sp) return;
  Program& sky = *sp;
  glUniformMatrix4fv(sky.U("uViewProj"), 1, GL_FALSE, &v.viewProjection[0][0]);
  glUniform3fv(sky.U("uCamPos"), 1, &v.position[0]);
  glUniform1f(sky.U("uRadius"), std::max(v.farClip * 0.5f, v.nearClip * 4.0f));
  glUniform3f(sky.U("uTop"), s.topColor.x, s.topColor.y, s.topColor.z);
  glUniform3f(sky.U("uHorizon"), s.horizonColor.x, s.horizonColor.y, s.horizonColor.z);
  glUniform3f(sky.U("uGround"), s.groundColor.x, s.groundColor.y, s.groundColor.z);
  const float turn = glm::radians(std::fmod(s.rotation, 360.0f));
  glUniform2f(sky.U("uTurn"), std::cos(turn), std::sin(turn));
  // The cover's soft edge runs from 0.78 - 0.45 c to 0.98 - 0.3 c of the noise for a
  // cloudiness c; a clear sky lays none.
  const float clouds = std::clamp(s.cloudiness, 0.0f, 1.0f);
  glUniform3f(sky.U("uCover"), 0.78f - 0.45f * clouds, 1.0f / (0.2f + 0.15f * clouds),
              clouds > 0.0f ? 0.85f : 0.0f);
  Vec3 sun = glm::dot(s.sunDirection, s.sunDirection) > 1e-12f ? glm::normalize(s.sunDirection)
                                                               : Vec3(0, 1, 0);
  glUniform3fv(sky.U("uSun"), 1, &sun[0]);
  glUniform3f(sky.U("uFogColor"), fog.color.x, fog.color.y, fog.color.z);
  glUniform1f(sky.U("uFogShare"), fog.enabled ? 0.85f : 0.0f);
  glUniform4fv(sky.U("uDim"), 1, &dim_[0]);
  const float toUv = 0.5f / CloudNoise::kExtent;
  // The cloud plane's point (its direction over its height, 1.4 times) to the noise texture.
  glUniform4f(sky.U("uNoiseMap"), 1.4f * toUv, 1.4f * toUv, 0.5f, 0.5f);
  glUniform1i(sky.U("uNoise"), 1);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, cloudNoise_);
  glActiveTexture(GL_TEXTURE0);
  if (tex) {
    glUniform1i(sky.U("uTex"), 0);
    glBindTexture(GL_TEXTURE_2D, tex->id);
  }
  glDisable(GL_CULL_FACE);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glBindVertexArray(skyMesh_.vao);
  glDrawElements(GL_TRIANGLES, skyMesh_.indexCount, GL_UNSIGNED_INT, nullptr);
  ++counting_.drawCalls;
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
}

void GlRenderer::DrawUiOrKept(const UiDrawList& ui, int width, int height, const UiDim& dim) {
  const bool same = uiRepeat_.Same(ui, dim.found ? dim.vertex : SIZE_MAX);
  if (uiRepeat_.screens() < kKeepUiScreens || ui.batches.empty()) {
    DropKeptUi();
    DrawUi(ui, width, height, dim);
    return;
  }
  if (!same) {
    // A new or changed list is drawn as it is; it is kept once it shows again unchanged.
    keptUiDrawn_ = false;
    DrawUi(ui, width, height, dim);
    return;
  }
  if (keptUiFbo_ && (keptUiWidth_ != width || keptUiHeight_ != height)) DropKeptUi();
  if (!keptUiFbo_) {
    glGenFramebuffers(1, &keptUiFbo_);
    glGenTextures(1, &keptUiColor_);
    glBindTexture(GL_TEXTURE_2D, keptUiColor_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, keptUiFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, keptUiColor_, 0);
    keptUiWidth_ = width;
    keptUiHeight_ = height;
    keptUiDrawn_ = false;
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, msFbo_);
    if (!complete) {
      DropKeptUi();
      DrawUi(ui, width, height, dim);
      return;
    }
  }
  if (!keptUiDrawn_) {
    // Drawn into a clear picture with the list's own blending, each pixel holds the list's
    // colour times its coverage and the coverage: laid over the world with (1, 1 - alpha) it
    // gives what drawing the list over the world gives.
    glBindFramebuffer(GL_FRAMEBUFFER, keptUiFbo_);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    DrawUi(ui, width, height, dim);
    glBindFramebuffer(GL_FRAMEBUFFER, msFbo_);
    keptUiDrawn_ = true;
  }
  // One triangle over the whole screen, in the UI's vertex layout (only the position is read).
  const UiVertex screen[3] = {
      {{-1.0f, -1.0f}, {}, {}}, {{3.0f, -1.0f}, {}, {}}, {{-1.0f, 3.0f}, {}, {}}};
  LayUiPicture(keptUiColor_, screen);
  ++counting_.drawCalls;
}

void GlRenderer::DrawUiTriangle(const UiVertex (&corners)[3]) {
  glBindVertexArray(uiVao_);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, 3);
}

void GlRenderer::LayUiPicture(GLuint picture, const UiVertex (&corners)[3]) {
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(uiKept_.id);
  glUniform1i(uiKept_.U("uTex"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, picture);
  DrawUiTriangle(corners);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
}

void GlRenderer::DropKeptUi() {
  if (!keptUiFbo_) return;
  glDeleteFramebuffers(1, &keptUiFbo_);
  glDeleteTextures(1, &keptUiColor_);
  keptUiFbo_ = keptUiColor_ = 0;
  keptUiWidth_ = keptUiHeight_ = 0;
  keptUiDrawn_ = false;
}

void GlRenderer::DrawUi(const UiDrawList& ui, int width, int height, const UiDim& dim) {
  if (ui.batches.empty() || ui.vertices.empty()) return;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_SCISSOR_TEST);
  glUseProgram(ui_.id);
  Vec2 ref = glm::max(ui.referenceSize, Vec2(1.0f));
  glUniform2f(ui_.U("uRef"), ref.x, ref.y);
  glUniform1i(ui_.U("uTex"), 0);
  glBindVertexArray(uiVao_);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
  glBufferData(GL_ARRAY_BUFFER, ui.vertices.size() * sizeof(UiVertex), ui.vertices.data(),
               GL_STREAM_DRAW);
  const float sx = width / ref.x, sy = height / ref.y;
  Program* using_ = &ui_;
  const Vec4 none(0.0f);
  for (size_t bi = 0; bi < ui.batches.size(); ++bi) {
    const UiBatch& b = ui.batches[bi];
    if (b.vertexCount == 0) continue;
    if (static_cast<size_t>(b.firstVertex) + b.vertexCount > ui.vertices.size()) continue;
    const GpuTexture* t = UiTextureFor(b.texture);
    Program* program = !t || t->plain ? &uiPlain_ : &ui_;
    if (program != using_) {
      using_ = program;
      glUseProgram(program->id);
      glUniform2f(program->U("uRef"), ref.x, ref.y);
      if (program == &ui_) glUniform1i(ui_.U("uTex"), 0);
    }
    if (program == &uiPlain_) {
      const Vec4 c = t ? t->plainColor : Vec4(1.0f);
      glUniform4f(uiPlain_.U("uTint"), c.x, c.y, c.z, c.w);
    } else {
      glBindTexture(GL_TEXTURE_2D, t->id);
    }
    // The clip rectangle in window pixels (GL counts rows from the bottom).
    int x0 = static_cast<int>(std::floor(b.clip.x * sx));
    int x1 = static_cast<int>(std::ceil((b.clip.x + b.clip.z) * sx));
    int y0 = static_cast<int>(std::floor(height - (b.clip.y + b.clip.w) * sy));
    int y1 = static_cast<int>(std::ceil(height - b.clip.y * sy));
    glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
    // The vertices before the dimming's quad take it in their shading; its own are left out.
    auto draw = [&](uint32_t first, uint32_t end, const Vec4& mix) {
      if (end <= first) return;
      glUniform4fv(program->U("uDim"), 1, &mix[0]);
      glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first), static_cast<GLsizei>(end - first));
      ++counting_.drawCalls;
    };
    const uint32_t end = b.firstVertex + b.vertexCount;
    if (!dim.found || bi > dim.batch) {
      draw(b.firstVertex, end, none);
    } else if (bi < dim.batch) {
      draw(b.firstVertex, end, dim.colour);
    } else {
      draw(b.firstVertex, dim.vertex, dim.colour);
      draw(dim.vertex + 6, end, none);
    }
  }
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
}

void GlRenderer::WarmUp(World& world) {
  ++renderedFrames_;
  warmUp_.Frame(world, renderedFrames_);
  // The first frame is what a start waits for: nothing is prepared before it is shown.
  if (renderedFrames_ < 2 || warmUp_.empty()) return;
  // A few milliseconds a frame: the loading scene stays smooth, and its three seconds hold
  // the whole plan (a step that compiles shading code is done alone in its frame).
  constexpr double kBudgetSeconds = 0.004;
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  // Into the picture the frame's cameras draw into: its format is part of what a software
  // GL compiles the shading code for.
  glBindFramebuffer(GL_FRAMEBUFFER, msFbo_);
  do {
    DoWarmUpStep(world, warmUp_.next());
    warmUp_.Pop();
  } while (!warmUp_.empty() &&
           std::chrono::duration<double>(Clock::now() - start).count() < kBudgetSeconds);
  // The states a frame ends with.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(0);
  current_ = nullptr;
}

void GlRenderer::DoWarmUpStep(World& world, const WarmUpStep& step) {
  // The draws are empty: every vertex lands on one point (a zero model matrix and view), so
  // no pixel changes, but the GL sets itself up for the program and the state as for a batch.
  auto warmTexture = [&]() -> const GpuTexture& {
    if (!warmTexture_.id) {
      // Made and laid on as the world's textures are (several mipmap levels, repeating).
      Picture p;
      p.width = p.height = 4;
      p.rgba.assign(4 * 4 * 4, 255);
      Upload(p, false, warmTexture_, true);
    }
    return warmTexture_;
  };
  switch (step.kind) {
    case WarmUpStep::kLinkScene:
      LinkScene(step.variant);
      break;
    case WarmUpStep::kDrawScene: {
      Program* p = LinkScene(step.variant);
      GpuMesh* m = MeshFor("box", FindMesh("box"));
      if (!p || !m) break;
      glUseProgram(p->id);
      glUniformMatrix4fv(p->U("uViewProj"), 1, GL_FALSE, &Mat4(0.0f)[0][0]);
      // The states DrawScene draws opaque and blended batches with.
      glEnable(GL_DEPTH_TEST);
      glDepthFunc(GL_LESS);
      if (step.blended) {
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(-1.0f, -2.0f);
      } else {
        glEnable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        glDisable(GL_POLYGON_OFFSET_FILL);
      }
      glActiveTexture(GL_TEXTURE0);
      const GpuTexture& tex = step.blob                                          ? blob_
                              : step.variant.texture == SceneVariant::kNoTexture ? white_
                                                                                 : warmTexture();
      glBindTexture(GL_TEXTURE_2D, tex.id);
      glBindVertexArray(m->vao);
      glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
      DrawInstance none{};
      none.model = Mat4(0.0f);
      glBufferData(GL_ARRAY_BUFFER, sizeof none, &none, GL_STREAM_DRAW);
      glDrawElementsInstanced(GL_TRIANGLES, m->indexCount, GL_UNSIGNED_INT, nullptr, 1);
      break;
    }
    case WarmUpStep::kLinkSky:
    case WarmUpStep::kDrawSky: {
      Program* sky = UseSky(step.textured);
      if (!sky || step.kind == WarmUpStep::kLinkSky) break;
      glUniformMatrix4fv(sky->U("uViewProj"), 1, GL_FALSE, &Mat4(0.0f)[0][0]);
      glUniform1i(sky->U("uNoise"), 1);
      glUniform1i(sky->U("uTex"), 0);
      glActiveTexture(GL_TEXTURE1);
      glBindTexture(GL_TEXTURE_2D, cloudNoise_);
      glActiveTexture(GL_TEXTURE0);
      if (step.textured) glBindTexture(GL_TEXTURE_2D, warmTexture().id);
      // The states DrawSky draws with.
      glEnable(GL_DEPTH_TEST);
      glDisable(GL_CULL_FACE);
      glDisable(GL_BLEND);
      glDisable(GL_POLYGON_OFFSET_FILL);
      glDepthFunc(GL_LEQUAL);
      glDepthMask(GL_FALSE);
      glBindVertexArray(skyMesh_.vao);
      glDrawElements(GL_TRIANGLES, skyMesh_.indexCount, GL_UNSIGNED_INT, nullptr);
      break;
    }
    case WarmUpStep::kDrawUi: {
      // The states DrawUi draws with, into the window's picture or a kept UI picture's format.
      if (step.intoKept && !warmKeptFbo_) {
        glGenFramebuffers(1, &warmKeptFbo_);
        glGenTextures(1, &warmKeptColor_);
        glBindTexture(GL_TEXTURE_2D, warmKeptColor_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, warmKeptFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, warmKeptColor_,
                               0);
      }
      glBindFramebuffer(GL_FRAMEBUFFER, step.intoKept ? warmKeptFbo_ : msFbo_);
      glDisable(GL_DEPTH_TEST);
      glDisable(GL_CULL_FACE);
      glEnable(GL_BLEND);
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      glEnable(GL_SCISSOR_TEST);
      glScissor(0, 0, 1, 1);
      Program& p = step.uiPicture == WarmUpStep::kPlain ? uiPlain_ : ui_;
      glUseProgram(p.id);
      glUniform2f(p.U("uRef"), 480.0f, 800.0f);
      glActiveTexture(GL_TEXTURE0);
      // A glyph atlas page is sent with one level, a UI picture with its mipmap levels; the
      // shading code differs again for sides that are not powers of two.
      GpuTexture& picture = step.uiPicture == WarmUpStep::kGlyphPage
                                ? warmUiPictures_[step.oddSize ? 1 : 0]
                                : warmUiPictures_[step.oddSize ? 3 : 2];
      if (!picture.id) {
        Picture img;
        img.width = img.height = step.oddSize ? 3 : 4;
        img.rgba.assign(static_cast<size_t>(img.width) * img.height * 4, 255);
        Upload(img, false, picture, false, step.uiPicture != WarmUpStep::kGlyphPage);
      }
      glBindTexture(GL_TEXTURE_2D, picture.id);
      const UiVertex point[3] = {};
      DrawUiTriangle(point);
      glDisable(GL_SCISSOR_TEST);
      glDisable(GL_BLEND);
      glEnable(GL_DEPTH_TEST);
      glBindFramebuffer(GL_FRAMEBUFFER, msFbo_);
      break;
    }
    case WarmUpStep::kDrawKeptUi: {
      // The state DrawUiOrKept lays a kept UI picture over the world with.
      const UiVertex point[3] = {};
      LayUiPicture(white_.id, point);
      break;
    }
    case WarmUpStep::kMesh:
      MeshFor(step.name, FindMesh(step.name));
      break;
    case WarmUpStep::kTexture:
      TextureFor(world, step.name);
      break;
  }
}

bool GlRenderer::PlainUiPicture(const UiTexture& texture, Vec4* colour) {
  const GpuTexture* t = UiTextureFor(texture);
  if (!t || !t->plain) return false;
  *colour = t->plainColor;
  return true;
}

GpuTexture* GlRenderer::UiTextureFor(const UiTexture& texture) {
  if (!texture.image || !texture.image->valid()) return nullptr;
  GpuTexture& t = uiTextures_[texture.id];
  if (!t.id || t.version != texture.version) UpdateUiTexture(texture, t);
  return &t;
}

void GlRenderer::UpdateUiTexture(const UiTexture& texture, GpuTexture& into) {
  const Picture& img = *texture.image;
  int first = 0, end = 0;
  if (into.id && texture.changes && into.width == img.width && into.height == img.height &&
      texture.changes->RowsSince(into.version, texture.version, &first, &end)) {
    // A glyph atlas that gained glyphs: the band of rows they landed in (whole rows, so the
    // band is one run of the picture's bytes), a few kilobytes instead of the whole page.
    first = std::clamp(first, 0, img.height);
    end = std::clamp(end, first, img.height);
    if (end > first) {
      glBindTexture(GL_TEXTURE_2D, into.id);
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, img.width, end - first, GL_RGBA, GL_UNSIGNED_BYTE,
                      &img.rgba[static_cast<size_t>(first) * img.width * 4]);
    }
  } else {
    Upload(img, false, into, false, texture.changes == nullptr);
  }
  into.plain = !texture.changes && PlainColor(img, &into.plainColor);
  into.version = texture.version;
}

bool GlRenderer::ReadScreen(Picture& out) {
  if (screenW_ <= 0 || screenH_ <= 0) return false;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  out.width = screenW_;
  out.height = screenH_;
  out.rgba.resize(static_cast<size_t>(screenW_) * screenH_ * 4);
  glReadPixels(0, 0, screenW_, screenH_, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
  FlipRows(out);
  for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;  // a screen is opaque
  return glGetError() == GL_NO_ERROR;
}

}  // namespace

std::unique_ptr<Renderer> MakeGlRenderer(Window& window, const RendererOptions& options,
                                         std::string* error) {
  auto r = std::make_unique<GlRenderer>(window, options);
  if (!r->Init(error)) return nullptr;
  return r;
}

}  // namespace tz
