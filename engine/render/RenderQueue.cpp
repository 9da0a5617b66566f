/*
 * Turns the world into lists of instanced draw batches for one view. A ViewParams supplies the
 * camera's axes, clip range and matrices; Gather walks the active objects, culls them with MayShow
 * and adds instances to batches found through BatchFor. Batches outlive the frame, emptied but not
 * removed, and the gatherer's index holds their positions in the scene's lists, so a gatherer has
 * to stay with the same FrameScene. SortNearFirst needs a gathered scene and orders the opaque
 * batches through a separate list of indices.
 */
#include "engine/render/RenderQueue.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/PortableMath.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/UiDrawList.h"

namespace tz {

MaterialKind MaterialFromName(const std::string& name) {
  if (name == "unlit") return MaterialKind::Unlit;
  if (name == "emissive") return MaterialKind::Emissive;
  if (name == "transparent") return MaterialKind::Transparent;
  if (name == "backdrop") return MaterialKind::Backdrop;
  return MaterialKind::Lit;
}

float UvMappingCode(const std::string& name) {
  if (name == "box") return 1.0f;
  if (name == "facade") return 2.0f;
  return 0.0f;
}

// Derives the axes and matrices from position, rotation, field of view and clip range, so it must
// run after those are set; changing one later leaves the matrices stale.
static void FinishView(ViewParams& v, float aspect) {
  v.right = v.rotation * Vec3(1, 0, 0);
  v.up = v.rotation * Vec3(0, 1, 0);
  v.forward = v.rotation * Vec3(0, 0, 1);
  Mat4 view(1.0f);
  for (int c = 0; c < 3; ++c) {
    // glm indexes by column first, so this writes the camera's axes as rows: the inverse of its
    // rotation. The last column then moves the camera's position to the origin.
    view[c][0] = v.right[c];
    view[c][1] = v.up[c];
    view[c][2] = v.forward[c];
  }
  view[3] = Vec4(-glm::dot(v.right, v.position), -glm::dot(v.up, v.position),
                 -glm::dot(v.forward, v.position), 1.0f);
  v.view = view;
  // Keeps the depth range from collapsing: a near and far plane both at 0 become 0.001 and 0.011.
  // Only the projection uses these values; the view's own clip fields stay as given.
  float n = std::max(v.nearClip, 1e-3f), f = std::max(v.farClip, n + 1e-2f);
  v.aspect = std::max(aspect, 1e-3f);
  v.projection = PerspectiveLH(glm::clamp(v.fov, 1.0f, 179.0f), v.aspect, n, f);
  v.viewProjection = v.projection * v.view;
}

ViewParams ViewParams::Fallback(float aspect) {
  ViewParams v;
  // Looks from the default position (0, 7, -11) along (0, -5.5, 21), slightly downwards. The cross
  // products build a left-handed basis with z forward, as FinishView expects.
  Vec3 f = glm::normalize(Vec3(0.0f, 1.5f, 10.0f) - v.position);
  Vec3 r = glm::normalize(glm::cross(Vec3(0, 1, 0), f));
  v.rotation = glm::quat_cast(glm::mat3(r, glm::cross(f, r), f));
  FinishView(v, aspect);
  return v;
}

ViewParams ViewParams::Default(World& world, float aspect) {
  GameObject* main = world.Find("MainCamera");
  if (!main || !main->activeInHierarchy()) return Fallback(aspect);
  ViewParams v;
  v.position = main->transform().position();
  v.rotation = main->transform().rotation();
  FinishView(v, aspect);
  return v;
}

ViewParams ViewParams::Of(const Camera& c, float aspect) {
  ViewParams v;
  v.position = c.transform().position();
  v.rotation = c.transform().rotation();
  v.fov = c.fov;
  v.nearClip = c.nearClip;
  v.farClip = c.farClip;
  v.clearColor = c.clearColor;
  v.drawSky = c.drawSky;
  FinishView(v, aspect);
  return v;
}

int FrameScene::DrawCalls() const {
  int n = sky ? 1 : 0;
  // Batches left empty since an earlier frame are still in the list but cost no draw call.
  for (auto& b : opaque) n += b.instances.empty() ? 0 : 1;
  for (auto& b : transparent) n += b.instances.empty() ? 0 : 1;
  return n;
}

int UiDrawCalls(const UiDrawList* ui) {
  if (!ui) return 0;
  int n = 0;
  for (auto& b : ui->batches)
    if (b.vertexCount > 0) ++n;
  return n;
}

Vec3 BendOffset(const BendSettings& bend, float ahead) {
  float dx = std::max(ahead - bend.xBias, 0.0f), dy = std::max(ahead - bend.yBias, 0.0f);
  // The bend grows with the square of the distance past the bias: xBend 1 with no bias lowers a
  // point 100 units ahead by 10. Note that xBend moves y and yBend moves x.
  return {bend.yBend * 0.001f * dy * dy, -bend.xBend * 0.001f * dx * dx, 0.0f};
}

namespace {

// Equal keys mean instances can share one draw call. Adding 8 for billboards keeps them apart from
// the five material kinds: transparent gives '3', a transparent billboard ';'.
std::string BatchKey(const std::string& mesh, MaterialKind m, const std::string& texture,
                     int uvMapping, bool billboard) {
  std::string key = mesh;
  key += '\x1f';
  key += static_cast<char>('0' + static_cast<int>(m) + (billboard ? 8 : 0));
  key += static_cast<char>('0' + uvMapping);
  key += texture;
  return key;
}

}  // namespace

// Finds the batch for this key or appends one, in the transparent list when `see` is set. The
// reference holds only until the next call, since appending may move the list's storage.
DrawBatch& SceneGatherer::BatchFor(FrameScene& out, const std::string& mesh, MaterialKind m,
                                   const std::string& texture, int uvMapping, bool billboard,
                                   bool see) {
  auto& index = see ? transparentIndex_ : opaqueIndex_;
  auto& list = see ? out.transparent : out.opaque;
  std::string key = BatchKey(mesh, m, texture, uvMapping, billboard);
  auto it = index.find(key);
  if (it != index.end()) return list[it->second];
  index.emplace(key, list.size());
  DrawBatch& b = list.emplace_back();
  b.mesh = mesh;
  b.meshData = FindMesh(mesh);
  b.material = m;
  b.texture = texture;
  b.uvMapping = uvMapping;
  b.billboard = billboard;
  b.sortDistance = 0.0f;
  return b;
}

namespace {

// Borrowed pointers that last for one Gather. `physics` may be null; shadows then assume flat
// ground at height 0.
struct GatherContext {
  const ViewParams* view;
  const BendSettings* bend;
  PhysicsWorld* physics;
  float pixelsPerUnit;  // on screen, of a length seen side on at one unit ahead
};

// True when a sphere around `centre` may show: not wholly behind the camera, not past the
// far plane, and not far outside the sides once the bend has moved it.
bool MayShow(const GatherContext& g, Vec3 centre, float radius, bool bent = true) {
  Vec3 rel = centre - g.view->position;
  float z = glm::dot(rel, g.view->forward);
  if (z + radius < 0.0f || z - radius > g.view->farClip) return false;
  Vec3 shifted = rel;
  // The bend is measured along world z, not along the view direction, so a turned camera sees the
  // same curve.
  if (bent) shifted += BendOffset(*g.bend, std::max(centre.z - g.view->position.z, 0.0f));
  float zs = std::max(glm::dot(shifted, g.view->forward), 0.0f);
  float x = std::fabs(glm::dot(shifted, g.view->right));
  float y = std::fabs(glm::dot(shifted, g.view->up));
  // The picture's own half width and height, with a margin: the sphere around an object is
  // loose, and the bend moves a long object's far end more than its centre.
  float halfH = PortableTan(glm::radians(g.view->fov) * 0.5f) * zs;
  float margin = radius * 2.0f + 2.0f;
  // With a field of view of 60, aspect 0.6 and a sphere of radius 1 at depth 100, halfH is about
  // 57.7 and the margin 4, so x may reach about 45.6 and y about 90.6.
  return x <= halfH * g.view->aspect * 1.2f + margin && y <= halfH * 1.5f + margin;
}

}  // namespace

// Lists parents before their children; an inactive or destroyed object hides its whole subtree.
static void Walk(GameObject* g, std::vector<GameObject*>& out) {
  if (!g->activeSelf() || g->destroyed()) return;
  out.push_back(g);
  for (GameObject* c : g->children()) Walk(c, out);
}

void SceneGatherer::Gather(World& world, const ViewParams& view, FrameScene& out) {
  // Only the instances go: removing batches would break the positions held in the index and give
  // up their storage.
  for (auto& b : out.opaque) b.instances.clear();
  for (auto& b : out.transparent) b.instances.clear();
  out.instanceCount = 0;
  out.triangleCount = 0;
  RenderSettings& rs = RenderSettings::Of(world);
  out.sky = view.drawSky && rs.sky.enabled;
  // For 800 rows and a field of view of 60, pixelsPerUnit is 400 / 0.577, about 693.
  GatherContext g{
      &view, &rs.bend, world.GetSystem<PhysicsWorld>(),
      view.pixelHeight * 0.5f /
          std::max(std::tan(glm::radians(glm::clamp(view.fov, 1.0f, 179.0f)) * 0.5f), 1e-4f)};

  // Kept between calls to reuse its storage, so it must be cleared before each walk.
  static thread_local std::vector<GameObject*> objects;
  objects.clear();
  for (GameObject* r : world.roots()) Walk(r, objects);

  // By the component's type record, not dynamic_cast: thousands of components a frame.
  const TypeInfo* const meshType = &MeshRenderer::StaticType();
  const TypeInfo* const particleType = &ParticleSystem::StaticType();
  for (GameObject* obj : objects) {
    for (auto& comp : obj->components()) {
      if (comp->destroyed() || !comp->enabled()) continue;
      const TypeInfo* type = comp->type();
      if (type == meshType) {
        auto* mr = static_cast<MeshRenderer*>(comp.get());
        // Skips the shadow as well, unlike a mesh that merely fails the `shows` test below.
        if (!mr->visible || !FindMesh(mr->mesh)) continue;
        Mat4 world4 = obj->transform().localToWorldMatrix();
        // Size applies first, then the offset, then the object's transform, so the offset is not
        // scaled by size.
        Mat4 model = glm::scale(glm::translate(world4, mr->offset), mr->size);
        Vec3 centre = Vec3(model[3]);
        const Vec3 extent(glm::length(Vec3(model[0])), glm::length(Vec3(model[1])),
                          glm::length(Vec3(model[2])));
        // Half the diagonal of the scaled box: sides of 3, 4 and 12 give 6.5.
        float radius = 0.5f * glm::length(extent);
        MaterialKind m = MaterialFromName(mr->material);
        bool shows =
            mr->color.w >= 0.004f && MayShow(g, centre, radius, m != MaterialKind::Backdrop);
        if (shows) {
          // Untextured meshes all get mapping 0, so a differing uvMapping does not split their
          // batch.
          float mapping = mr->texture.empty() ? 0.0f : UvMappingCode(mr->uvMapping);
          // Far round shapes with fewer sides: the outline moves by less than half a pixel.
          const float ahead =
              std::max(glm::dot(centre - view.position, view.forward), view.nearClip);
          // The distance is held at nearClip or more, so an object whose centre is behind the
          // camera counts as near. An outline of radius 1 at 100 units spans about 7 pixels of
          // radius on an 800-row picture.
          const std::string_view shape = MeshForScreenSize(
              mr->mesh, RoundOutlineRadius(mr->mesh, extent) * g.pixelsPerUnit / ahead);
          // The backdrop blends only while it fades; whole, it hides the sky behind it.
          const bool blended =
              IsBlended(m) && !(m == MaterialKind::Backdrop && mr->color.w >= 1.0f);
          DrawBatch& b = shape == mr->mesh ? BatchFor(out, mr->mesh, m, mr->texture,
                                                      static_cast<int>(mapping), false, blended)
                                           : BatchFor(out, std::string(shape), m, mr->texture,
                                                      static_cast<int>(mapping), false, blended);
          b.instances.push_back(
              {model, mr->color,
               Vec4(std::max(mr->uvTile.x, 1e-3f), std::max(mr->uvTile.y, 1e-3f), mapping, 0.0f)});
        }
        // Tested apart from `shows`, since a shadow can be in view while its object is not.
        if (mr->castShadow) {
          // The ground under the object: a ray straight down from just above its origin, on
          // every layer but the object's own (its colliders sit around the origin).
          Vec3 foot = obj->transform().position();
          float groundY = 0.0f;
          bool ground = foot.y >= -0.05f;
          if (g.physics) {
            uint32_t mask = kAllLayers & ~(1u << obj->layer());
            // The root's layer is masked too, or the ray from a child part could stop at a
            // collider of the object it belongs to.
            GameObject* root = obj;
            while (root->parent()) root = root->parent();
            mask &= ~(1u << root->layer());
            RaycastHit hit;
            ground = g.physics->Raycast(foot + Vec3(0, 0.1f, 0), Vec3(0, -1, 0), hit, 50.0f, mask);
            if (ground) groundY = hit.point.y;
          }
          float height = foot.y - groundY;
          if (ground && height < 50.0f) {
            Vec3 s = obj->transform().lossyScale() * mr->size;
            // The shadow spreads with height: 1.3 times the object's width on the ground, 1.5
            // times at height 10.
            float w = std::max(std::fabs(s.x), 0.2f) * (1.3f + 0.02f * height);
            float d = std::max(std::fabs(s.z), 0.2f) * (1.3f + 0.02f * height);
            // A little above the ground: low decorations without colliders (rails, markings) stay
            // under it.
            Vec3 at{centre.x, groundY + 0.15f, centre.z};
            if (MayShow(g, at, std::max(w, d))) {
              Mat4 sm = glm::translate(Mat4(1.0f), at);
              sm = glm::rotate(sm, glm::radians(90.0f), Vec3(1, 0, 0));
              // The scale applies before the turn, so `d` stretches the quad's y, which the turn
              // then lays along z.
              sm = glm::scale(sm, Vec3(w, d, 1.0f));
              // Fades from 0.5 on the ground to 0.25 at height 6, then holds at 0.075 from 10.2
              // upwards.
              float alpha = 0.5f * std::clamp(1.0f - height / 12.0f, 0.15f, 1.0f);
              DrawBatch& b =
                  BatchFor(out, "quad", MaterialKind::Transparent, "#blob", 0, false, true);
              b.instances.push_back({sm, Vec4(0.0f, 0.0f, 0.0f, alpha)});
            }
          }
        }
      } else if (type == particleType) {
        auto* ps = static_cast<ParticleSystem*>(comp.get());
        if (ps->particles().empty()) continue;
        // The billboard flag keeps particles without a texture out of the shadow batch, which uses
        // "#blob" too. Nothing in the loop calls BatchFor, so the reference stays valid.
        DrawBatch& b =
            BatchFor(out, "quad", MaterialKind::Transparent,
                     ps->texture.empty() ? std::string("#blob") : ps->texture, 0, true, true);
        for (auto& p : ps->particles()) {
          float s = ps->SizeOf(p);
          if (s <= 0.0f || !MayShow(g, p.position, s)) continue;
          Mat4 m(1.0f);
          // Using the view's own axes as the model's turns the quad to face the camera.
          m[0] = Vec4(view.right * s, 0.0f);
          m[1] = Vec4(view.up * s, 0.0f);
          m[2] = Vec4(view.forward * s, 0.0f);
          m[3] = Vec4(p.position, 1.0f);
          b.instances.push_back({m, ps->ColorOf(p)});
        }
      }
    }
  }

  // See-through things draw from far to near, each batch's instances too.
  for (auto& b : out.transparent) {
    if (b.instances.empty()) continue;
    auto dist = [&](const DrawInstance& i) {
      Vec3 d = Vec3(i.model[3]) - view.position;
      return glm::dot(d, d);
    };
    std::sort(b.instances.begin(), b.instances.end(),
              [&](const DrawInstance& a, const DrawInstance& c) { return dist(a) > dist(c); });
    // After the sort the front instance is the farthest, so a batch is placed by its farthest one,
    // as a squared distance.
    b.sortDistance = dist(b.instances.front());
  }
  // Shadows lie on the ground, under everything else that is see-through.
  std::stable_sort(out.transparent.begin(), out.transparent.end(),
                   [](const DrawBatch& a, const DrawBatch& b) {
                     // Texture and billboard flag together mark a shadow batch; without the flag,
                     // untextured particles would be drawn among the shadows.
                     bool sa = a.texture == "#blob" && !a.billboard;
                     bool sb = b.texture == "#blob" && !b.billboard;
                     if (sa != sb) return sa;
                     return a.sortDistance > b.sortDistance;
                   });
  // The sort moved batches, so the stored positions are rebuilt; otherwise the next Gather would
  // add instances to the wrong batch. The key must use the same fields as BatchFor.
  transparentIndex_.clear();
  for (size_t i = 0; i < out.transparent.size(); ++i) {
    const DrawBatch& b = out.transparent[i];
    transparentIndex_[BatchKey(b.mesh, b.material, b.texture, b.uvMapping, b.billboard)] = i;
  }
  for (auto* list : {&out.opaque, &out.transparent})
    for (auto& b : *list) {
      out.instanceCount += static_cast<int>(b.instances.size());
      // Ten instances of a mesh with 36 indices count as 120 triangles.
      if (b.meshData)
        out.triangleCount += static_cast<int>(b.instances.size() * b.meshData->indices.size() / 3);
    }
}

// Call after Gather with the same view. Squared distances give the same order without a square
// root.
void SortNearFirst(FrameScene& scene, const ViewParams& view) {
  auto dist = [&](const DrawInstance& i) {
    Vec3 d = Vec3(i.model[3]) - view.position;
    return glm::dot(d, d);
  };
  for (DrawBatch& b : scene.opaque) {
    if (b.instances.empty()) continue;
    std::sort(b.instances.begin(), b.instances.end(),
              [&](const DrawInstance& a, const DrawInstance& c) { return dist(a) < dist(c); });
    b.sortDistance = dist(b.instances.front());
  }
  // The list itself stays in the gatherer's order (its index of batches points into it).
  scene.opaqueOrder.clear();
  // Empty batches are left out, so their old sortDistance plays no part in the order.
  for (size_t i = 0; i < scene.opaque.size(); ++i)
    if (!scene.opaque[i].instances.empty()) scene.opaqueOrder.push_back(i);
  std::stable_sort(scene.opaqueOrder.begin(), scene.opaqueOrder.end(), [&](size_t a, size_t b) {
    return scene.opaque[a].sortDistance < scene.opaque[b].sortDistance;
  });
}

// The pointers belong to the world's components and are collected afresh on each call. Only
// `screen` is sorted, by depth, with equal depths staying in tree order; `targets` keeps tree
// order throughout.
void FindCameras(World& world, std::vector<Camera*>& screen, std::vector<Camera*>& targets) {
  screen.clear();
  targets.clear();
  // The cameras of active objects, found in one pass over the active part of the tree (the
  // pool's inactive copies are never entered).
  const TypeInfo* const cameraType = &Camera::StaticType();
  static thread_local std::vector<GameObject*> objects;
  objects.clear();
  for (GameObject* r : world.roots()) Walk(r, objects);
  for (GameObject* obj : objects)
    for (auto& comp : obj->components()) {
      // The exact type match is what makes the static_cast below valid.
      if (comp->type() != cameraType || comp->destroyed() || !comp->enabled()) continue;
      auto* c = static_cast<Camera*>(comp.get());
      (c->hasTarget() ? targets : screen).push_back(c);
    }
  std::stable_sort(screen.begin(), screen.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
}

}  // namespace tz
