/*
 * Turns the world's object tree into the flat lists a renderer draws for one frame.
 * BuildFrameScene empties the output, then a Walker goes through the tree once, filling mesh
 * batches, sprites, emitters and sounds, and noting the cameras and root canvases it meets. Only
 * after that walk can the camera be chosen, so culling and sprite sorting come later and work on
 * the lists already filled. Canvases are sorted next and walked a second way to emit interface
 * items. Instance storage and mesh bounds carry over from one build to the next through the
 * FrameScene.
 */
#include "platform/window/frame_scene.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <unordered_map>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/material.h"
#include "platform/particle_system.h"
#include "platform/sprite_renderer.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_rect.h"
#include "platform/window/geometry.h"
#include "platform/world.h"

namespace rf::window {

bool IsTexturedShader(std::string_view shader) {
  return shader == kColumnTexturedShader || shader == kSkinShader;
}

namespace {

// The picture of a material drawn by a textured shader, or null: a plain shader, or a texture
// the library does not hold (the mesh is then drawn plain, never left out).
const TextureImage* TexturedImage(const Material* m) {
  if (!m || !m->shader || !IsTexturedShader(m->shader->name)) return nullptr;
  auto it = m->textures().find("_Texture");
  return it == m->textures().end() ? nullptr : Textures::Find(it->second);
}

// Read right to left: scale first, then rotation, then translation, so localPosition is not scaled
// or turned by the object's own values.
glm::mat4 LocalMatrix(const Transform& t) {
  return glm::translate(glm::mat4(1.0f), t.localPosition) * glm::mat4_cast(t.localRotation) *
         glm::scale(glm::mat4(1.0f), t.localScale);
}

Color Property(const Material* m, std::string_view name, const Color& fallback) {
  if (!m) return fallback;
  auto it = m->colors().find(name);
  return it == m->colors().end() ? fallback : it->second;
}

// Interface tints, as a stock button shows its states; a pressed button also sinks a little.
constexpr float kPressedTint = 0.78f;
constexpr float kPressedScale = 0.94f;
constexpr float kDisabledAlpha = 0.5f;

// Edges count as inside. Both arguments must be in screen pixels with the origin bottom-left.
bool Contains(const UiRect& r, glm::vec2 p) {
  return p.x >= r.min.x && p.x <= r.max.x && p.y >= r.min.y && p.y <= r.max.y;
}

// The 2D rotation (about the screen's normal) and scale of t about pivot, screen pixels.
glm::mat3 LocalMatrix2D(const Transform& t, glm::vec2 pivot, float extraScale) {
  const glm::quat& q = t.localRotation;
  // The half angle sits in z and w. For a quarter turn about z both are about 0.707, atan2 gives
  // 45 degrees, and doubling gives 90.
  const float angle = 2.0f * std::atan2(q.z, q.w);
  const float c = std::cos(angle), s = std::sin(angle);
  const glm::vec2 k = glm::vec2(t.localScale.x, t.localScale.y) * extraScale;
  // T(pivot) * R * S * T(-pivot), column-major.
  glm::mat3 m(1.0f);
  m[0] = {c * k.x, s * k.x, 0};
  m[1] = {-s * k.y, c * k.y, 0};
  // The last column is the pivot minus the turned and scaled pivot, which keeps the pivot in
  // place. With pivot (100, 50), no turn and scale 0.94 it is (6, 3): x goes to 94 + 6 = 100 and y
  // to 47 + 3 = 50.
  m[2] = {pivot.x - (c * k.x * pivot.x - s * k.y * pivot.y),
          pivot.y - (s * k.x * pivot.x + c * k.y * pivot.y), 1};
  return m;
}

// State of one build. It borrows the FrameScene it fills. Scene must have run over all roots
// before cameras and canvases are complete; Interface is then called for each canvas in sorted
// order.
class Walker {
 public:
  Walker(FrameScene& s, glm::vec2 p, bool down) : scene(s), pointer(p), pointerDown(down) {}

  // Depth first, with parent holding the product of all matrices above. An inactive object hides
  // its whole subtree, while a disabled component is merely skipped and the children are still
  // visited.
  void Scene(const GameObject& go, const glm::mat4& parent) {
    if (!go.activeSelf()) return;
    const glm::mat4 model = parent * LocalMatrix(go.transform);
    const MeshFilter* filter = nullptr;
    const MeshRenderer* renderer = nullptr;
    for (const auto& c : go.components()) {
      if (!c->enabled() || c->IsDestroying()) continue;
      const Component& component = *c;
      // typeid of a reference gives the object's exact dynamic type, which is what makes the
      // static_casts below valid. A class derived from one of these types would match no branch.
      const std::type_info& type = typeid(component);
      if (type == typeid(MeshFilter)) {
        filter = static_cast<const MeshFilter*>(c.get());
      } else if (type == typeid(MeshRenderer)) {
        renderer = static_cast<const MeshRenderer*>(c.get());
      } else if (type == typeid(SpriteRenderer)) {
        const auto* s = static_cast<const SpriteRenderer*>(c.get());
        // Depth is left at 0 because the camera is not known until the whole world has been
        // walked; BuildFrameScene fills it in before sorting.
        if (!s->sprite.empty())
          scene.sprites.push_back(
              {model, s->color, s->sortingOrder, 0, Textures::Find(s->sprite), s->sprite});
      } else if (type == typeid(ParticleSystem)) {
        const auto* p = static_cast<const ParticleSystem*>(c.get());
        // Emitters are recorded whether or not they are playing, with the playing state passed
        // along. Column 3 of the model matrix is the object's world position.
        scene.emitters.push_back({p->InstanceId(), glm::vec3(model[3]), p->startColor, p->isPlaying(),
                                  p->loop, p->hasParticles(), p->playCount(), p->duration});
      } else if (type == typeid(AudioSource)) {
        scene.sounds.push_back(static_cast<const AudioSource*>(c.get()));
      } else if (type == typeid(Camera)) {
        cameras.push_back(static_cast<const Camera*>(c.get()));
      } else if (type == typeid(Canvas)) {
        const Canvas* canvas = static_cast<const Canvas*>(c.get());
        // Only root canvases start an interface walk; nested ones are walked with their root.
        if (!go.transform.parent() || !CanvasOf(*go.transform.parent()->gameObject()))
          canvases.push_back({canvas, &go});
      }
    }
    // Done after the loop because the filter and the renderer may come in either order among the
    // components. Both are needed, and a null mesh must stop here: AddMesh and BoundOf rely on a
    // real one.
    if (filter && renderer && filter->mesh) AddMesh(*filter, *renderer, model);
    for (const Transform* child : go.transform.children()) Scene(*child->gameObject(), model);
  }

  // A textured mesh gets an entry of its own per renderer. Other meshes share one batch per mesh
  // asset, with see-through and opaque instances kept apart, so the same mesh can have a batch in
  // both lists.
  void AddMesh(const MeshFilter& filter, const MeshRenderer& renderer, const glm::mat4& model) {
    const Material* m = renderer.sharedMaterial.get();
    const Color main = Property(m, "_ColorMain", Colors::gray);
    // Without a "_MidColor" the middle tone is the main colour at 70 percent with the same alpha:
    // a red of 0.5 gives 0.35.
    const Color mid = Property(m, "_MidColor", Color(main.r * 0.7f, main.g * 0.7f, main.b * 0.7f, main.a));
    const Color specular = Property(m, "_SpecColor", Colors::white);
    if (const TextureImage* image = TexturedImage(m)) {
      const auto& texture = m->textures().find("_Texture")->second;
      scene.textured.push_back({filter.mesh, model, main, mid, specular, texture, image, m->shader->name});
      ++scene.meshRenderers;
      return;
    }
    // The small margin keeps an alpha just short of 1, such as 0.9995, among the opaque batches;
    // 0.99 is blended.
    const bool transparent = main.a < 0.999f;
    auto& index = transparent ? transparentIndex : opaqueIndex;
    auto& batches = transparent ? scene.transparent : scene.opaque;
    // For a new mesh the stored index is the place the batch is about to take: with two batches
    // present it is 2, and the push_back below fills it. For a known mesh try_emplace changes
    // nothing and returns the old index. The two steps must stay paired.
    auto [it, added] = index.try_emplace(filter.mesh.get(), batches.size());
    if (added) {
      batches.push_back({filter.mesh, transparent, {}});
      if (!spare.empty()) {
        batches.back().instances = std::move(spare.back());
        spare.pop_back();
      }
    }
    batches[it->second].instances.push_back({model, main, mid, specular});
    ++scene.meshRenderers;
  }

  // Emits an object's items before those of its children, so children are drawn over their
  // parents. Scale, matrix and alpha are passed by value: a change made here reaches the subtree
  // but not the siblings.
  void Interface(const GameObject& go, float scale, glm::mat3 xf = glm::mat3(1.0f), bool transformed = false,
                 float alpha = 1.0f) {
    const CanvasGroup* group = go.GetComponent<CanvasGroup>();
    // A disabled group counts as absent, so neither its alpha nor its drawnWhileInactive has
    // effect.
    if (group && !group->enabled()) group = nullptr;
    if (!go.activeSelf() && !(group && group->drawnWhileInactive)) return;
    // Alphas multiply down the tree: a group at 0.5 inside another at 0.5 draws at 0.25. At zero
    // the whole subtree is dropped.
    if (group) alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
    if (alpha <= 0.0f) return;
    const RectTransform* rect = go.GetComponent<RectTransform>();
    // A nested canvas replaces the inherited scale for its own subtree; a factor of zero or less
    // counts as 1.
    if (const Canvas* c = go.GetComponent<Canvas>(); c && c->enabled())
      scale = c->scaleFactor > 0 ? c->scaleFactor : 1.0f;
    // A widget scaled to nothing (or mirrored through it) shows nothing, nor do its children.
    if (rect && (go.transform.localScale.x <= 0 || go.transform.localScale.y <= 0)) return;
    if (rect) {
      const UiRect r = ScreenRectOf(*rect);
      const Button* button = go.GetComponent<Button>();
      if (button && !button->enabled()) button = nullptr;
      // The test uses the rect before the pressed shrink. A 100 pixel wide button drawn 94 wide
      // still counts as pressed with the pointer 2 pixels inside its full edge, so it does not
      // flicker between states.
      const bool pressed = button && button->interactable && pointerDown && Contains(r, pointer);
      const Transform& t = go.transform;
      const bool turned =
          std::fabs(t.localRotation.z) > 1e-6f || t.localScale.x != 1.0f || t.localScale.y != 1.0f;
      if (turned || pressed) {
        // The pivot is a fraction of the rect: min (100, 100), size (200, 50) and pivot (0.5, 0.5)
        // give the point (200, 125).
        const glm::vec2 pivot = r.min + rect->pivot * r.size();
        // The parent's matrix stays on the left, so the object's own turn and scale apply first.
        // Children inherit the product, which makes a button's label sink with it.
        xf = xf * LocalMatrix2D(t, pressed ? r.center() : pivot, pressed ? kPressedScale : 1.0f);
        transformed = true;
      }
      for (const auto& c : go.components()) {
        if (!c->enabled() || c->IsDestroying()) continue;
        const Component& component = *c;
        const std::type_info& type = typeid(component);
        if (type == typeid(Image)) {
          const auto* image = static_cast<const Image*>(c.get());
          Color color = image->color;
          // The state tint reaches the Images on the button's own object only; child images and
          // texts keep their colours. A disabled image of alpha 0.8 under a group at 0.5 ends at
          // 0.8 * 0.5 * 0.5 = 0.2.
          if (button && !button->interactable) {
            color.a *= kDisabledAlpha;
          } else if (pressed) {
            color = {color.r * kPressedTint, color.g * kPressedTint, color.b * kPressedTint, color.a};
          }
          UiItem item;
          item.kind = UiItem::Kind::Rect;
          item.rect = r;
          item.color = color;
          item.color.a *= alpha;
          item.fill = image->type == ImageType::Filled ? image->fillAmount() : 1.0f;
          item.sprite = &image->sprite;
          if (!image->sprite.empty()) item.image = Textures::Find(image->sprite);
          item.type = image->type;
          item.fillMethod = image->fillMethod;
          item.scale = scale;
          item.transform = xf;
          item.transformed = transformed;
          scene.ui.push_back(item);
        } else if (type == typeid(Text)) {
          const auto* text = static_cast<const Text*>(c.get());
          if (text->text.empty()) continue;
          UiItem item;
          item.kind = UiItem::Kind::Text;
          item.rect = r;
          item.color = text->color;
          item.color.a *= alpha;
          item.text = text;
          item.scale = scale;
          item.transform = xf;
          item.transformed = transformed;
          scene.ui.push_back(item);
        }
      }
    }
    for (const Transform* child : go.transform.children())
      Interface(*child->gameObject(), scale, xf, transformed, alpha);
  }

  struct CanvasRoot {
    const Canvas* canvas;
    const GameObject* object;
  };
  FrameScene& scene;
  glm::vec2 pointer;
  bool pointerDown;
  std::vector<CanvasRoot> canvases;
  std::vector<const Camera*> cameras;
  // Positions in the batch lists, good only during the walk: Cull moves batches afterwards.
  std::unordered_map<const Mesh*, size_t> opaqueIndex, transparentIndex;
  std::vector<std::vector<MeshInstance>> spare;  // instance lists kept from the last frame
};

// Picks the first camera tagged "MainCamera" in walk order, else the first one met, passing over
// those that draw into a texture. Null when there is none.
const Camera* ScreenCamera(const std::vector<const Camera*>& cameras) {
  const Camera* first = nullptr;
  for (const Camera* c : cameras) {
    if (c->targetTexture) continue;
    if (c->gameObject()->CompareTag("MainCamera")) return c;
    if (!first) first = c;
  }
  return first;
}

CameraView ViewOf(const Camera& c, int width, int height) {
  CameraView v;
  v.found = true;
  const Transform& t = c.transform();
  v.position = t.position();
  // The inverse of the camera's placement: move the world by minus its position, then undo its
  // rotation. The object's scale is left out. An unturned camera at (0, 0, -10) sees the origin at
  // (0, 0, 10), in front of it, as the left-handed projections below look along +z.
  v.view = glm::mat4_cast(glm::inverse(t.rotation())) * glm::translate(glm::mat4(1.0f), -v.position);
  const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
  const float nearPlane = std::max(c.nearClipPlane, 1e-3f);
  // Keeps the depth range from collapsing: near 0.3 with far 0 gives far 0.6.
  const float farPlane = std::max(c.farClipPlane, nearPlane * 2);
  if (c.orthographic) {
    // orthographicSize is half the visible height: 5 on a 1600 x 800 screen shows y from -5 to 5
    // and x from -10 to 10.
    const float h = c.orthographicSize;
    v.projection = glm::orthoLH_NO(-h * aspect, h * aspect, -h, h, nearPlane, farPlane);
  } else {
    v.projection = glm::perspectiveLH_NO(glm::radians(std::clamp(c.fieldOfView, 1.0f, 179.0f)), aspect,
                                         nearPlane, farPlane);
  }
  v.background = c.backgroundColor;
  v.background.a = 1;
  v.glow = c.glowEnabled;
  return v;
}

// Measures a mesh once and reuses the result while that same mesh lives. The reference points into
// scene.bounds and survives later insertions, but not an erase of its entry. mesh must not be
// null: a fresh entry's empty weak_ptr also locks to null and would pass for a match.
const MeshBound& BoundOf(const std::shared_ptr<Mesh>& mesh, FrameScene& scene) {
  MeshBound& b = scene.bounds[mesh.get()];
  if (b.mesh.lock() == mesh) return b;
  // Resets centre and radius before the early return, so a mesh without vertices is remembered
  // with radius 0 and not built again.
  b = MeshBound{mesh};
  const MeshData data = BuildMeshFor(*mesh);
  if (data.vertices.empty()) return b;
  glm::vec3 lo = data.vertices[0].position, hi = lo;
  for (const Vertex& v : data.vertices) lo = glm::min(lo, v.position), hi = glm::max(hi, v.position);
  b.centre = 0.5f * (lo + hi);
  for (const Vertex& v : data.vertices) b.radius = std::max(b.radius, glm::length(v.position - b.centre));
  // A little slack for rounding, so a mesh just touching the edge of the view is kept: a radius of
  // 2 becomes 2.0021.
  b.radius = b.radius * 1.001f + 1e-4f;
  return b;
}

// Drops the instances whose bound lies wholly outside the view volume of clip (projection x view);
// what is left is drawn. Batches left empty go too.
void Cull(std::vector<MeshBatch>& batches, const glm::mat4& clip, FrameScene& scene) {
  // The six planes (x, y, z each against w), pointing inwards, normalised (Gribb and Hartmann).
  glm::vec4 planes[6];
  // glm indexes by column first, so a row has to be gathered across the four columns.
  const glm::vec4 row0(clip[0][0], clip[1][0], clip[2][0], clip[3][0]);
  const glm::vec4 row1(clip[0][1], clip[1][1], clip[2][1], clip[3][1]);
  const glm::vec4 row2(clip[0][2], clip[1][2], clip[2][2], clip[3][2]);
  const glm::vec4 row3(clip[0][3], clip[1][3], clip[2][3], clip[3][3]);
  // row3 + row0 is the test x >= -w, row3 - row0 is x <= w, and so on. The near plane, row3 +
  // row2, fits the -w to w depth range of the _NO projections in ViewOf; a 0 to w range would need
  // row2 alone.
  planes[0] = row3 + row0, planes[1] = row3 - row0, planes[2] = row3 + row1;
  planes[3] = row3 - row1, planes[4] = row3 + row2, planes[5] = row3 - row2;
  for (glm::vec4& p : planes) {
    // With a unit normal the dot product below is a distance in world units and can be compared
    // with a radius.
    const float n = glm::length(glm::vec3(p));
    if (n > 0) p /= n;
  }
  size_t keptBatches = 0;
  for (MeshBatch& batch : batches) {
    const MeshBound& bound = BoundOf(batch.mesh, scene);
    batch.centre = bound.centre;
    batch.radius = bound.radius;
    size_t kept = 0;
    for (const MeshInstance& inst : batch.instances) {
      const glm::vec3 centre = glm::vec3(inst.model * glm::vec4(bound.centre, 1.0f));
      // The longest axis of the model matrix sets the scale: a sphere of radius 2 on an object
      // scaled (1, 3, 1) is tested with radius 6.
      const float scale =
          std::max({glm::length(glm::vec3(inst.model[0])), glm::length(glm::vec3(inst.model[1])),
                    glm::length(glm::vec3(inst.model[2]))});
      const float radius = bound.radius * scale;
      bool outside = false;
      // Being wholly behind one plane is enough to drop it. A sphere near a corner of the view can
      // pass all six and still be out of sight; it is then simply drawn.
      for (const glm::vec4& p : planes)
        if (glm::dot(glm::vec3(p), centre) + p.w < -radius) {
          outside = true;
          break;
        }
      if (outside) {
        ++scene.meshRenderersCulled;
        --scene.meshRenderers;
        continue;
      }
      // Compacts in place and keeps the order. kept never runs ahead of the instance being read,
      // so no unread one is overwritten.
      batch.instances[kept++] = inst;
    }
    batch.instances.resize(kept);
    if (kept > 0) {
      // Moves a batch that still has instances forward over emptied ones, which end up at the tail
      // and are cut off by the resize.
      if (&batches[keptBatches] != &batch) std::swap(batches[keptBatches], batch);
      ++keptBatches;
    }
  }
  batches.resize(keptBatches);
}

}  // namespace

void BuildFrameScene(const World& world, int width, int height, glm::vec2 pointer, bool pointerDown,
                     FrameScene& out, const Camera* viewFrom) {
  Walker w(out, pointer, pointerDown);
  // Keep last frame's instance storage: a steady scene allocates nothing per frame.
  for (auto* list : {&out.opaque, &out.transparent})
    for (MeshBatch& b : *list) {
      b.instances.clear();
      // Must come before the lists are cleared, which would free this storage. The vectors are
      // emptied first, so AddMesh can take one and append straight away.
      w.spare.push_back(std::move(b.instances));
    }
  out.opaque.clear();
  out.transparent.clear();
  out.textured.clear();
  out.sprites.clear();
  out.emitters.clear();
  out.ui.clear();
  out.sounds.clear();
  out.meshRenderers = 0;
  out.meshRenderersCulled = 0;
  out.camera = CameraView{};
  out.targetCameras.clear();

  for (const auto& root : world.Roots()) w.Scene(*root, glm::mat4(1.0f));
  // A given viewFrom wins over the screen's camera. With neither, found stays false, and both
  // culling and sprite sorting are skipped.
  if (const Camera* c = viewFrom ? viewFrom : ScreenCamera(w.cameras)) out.camera = ViewOf(*c, width, height);
  for (const Camera* c : w.cameras)
    if (c->targetTexture) out.targetCameras.push_back(c);
  if (out.camera.found) {
    // A tall tower is mostly off screen: hand GL (and a software rasteriser) only what is seen.
    const glm::mat4 clip = out.camera.projection * out.camera.view;
    Cull(out.opaque, clip, out);
    Cull(out.transparent, clip, out);
  }

  if (out.camera.found) {
    for (SpriteInstance& s : out.sprites) s.depth = glm::length(glm::vec3(s.model[3]) - out.camera.position);
    std::stable_sort(
        out.sprites.begin(), out.sprites.end(), [](const SpriteInstance& a, const SpriteInstance& b) {
          // Lower sorting orders come first; within one order the farther sprite does, so nearer
          // ones blend over it. At order 0, depths 5 and 9 are drawn 9 then 5, and order 1 follows
          // both. Ties keep walk order, which prevents flicker between frames.
          return a.sortingOrder != b.sortingOrder ? a.sortingOrder < b.sortingOrder : a.depth > b.depth;
        });
  }
  std::stable_sort(w.canvases.begin(), w.canvases.end(), [](const auto& a, const auto& b) {
    return a.canvas->sortingOrder < b.canvas->sortingOrder;
  });
  for (const auto& root : w.canvases) {
    if (!root.canvas->enabled()) continue;
    // The 1.0 is only a start value: the root's own Canvas replaces it with its scale factor.
    w.Interface(*root.object, 1.0f);
  }
}

}  // namespace rf::window
