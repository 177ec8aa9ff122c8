#include "platform/window/frame_scene.h"

#include <algorithm>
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
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_rect.h"
#include "platform/world.h"

namespace rf::window {

namespace {

glm::mat4 LocalMatrix(const Transform& t) {
  return glm::translate(glm::mat4(1.0f), t.localPosition) * glm::mat4_cast(t.localRotation) *
         glm::scale(glm::mat4(1.0f), t.localScale);
}

Color Property(const Material* m, std::string_view name, const Color& fallback) {
  if (!m) return fallback;
  auto it = m->colors().find(name);
  return it == m->colors().end() ? fallback : it->second;
}

// Interface tints, as a stock button shows its states.
constexpr float kPressedTint = 0.78f;
constexpr float kDisabledAlpha = 0.5f;

class Walker {
 public:
  Walker(FrameScene& s, glm::vec2 p, bool down) : scene(s), pointer(p), pointerDown(down) {}

  void Scene(const GameObject& go, const glm::mat4& parent) {
    if (!go.activeSelf()) return;
    const glm::mat4 model = parent * LocalMatrix(go.transform);
    const MeshFilter* filter = nullptr;
    const MeshRenderer* renderer = nullptr;
    for (const auto& c : go.components()) {
      if (!c->enabled() || c->IsDestroying()) continue;
      const Component& component = *c;
      const std::type_info& type = typeid(component);
      if (type == typeid(MeshFilter)) {
        filter = static_cast<const MeshFilter*>(c.get());
      } else if (type == typeid(MeshRenderer)) {
        renderer = static_cast<const MeshRenderer*>(c.get());
      } else if (type == typeid(SpriteRenderer)) {
        const auto* s = static_cast<const SpriteRenderer*>(c.get());
        if (!s->sprite.empty()) scene.sprites.push_back({model, s->color, s->sortingOrder, 0});
      } else if (type == typeid(ParticleSystem)) {
        const auto* p = static_cast<const ParticleSystem*>(c.get());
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
    if (filter && renderer && filter->mesh) AddMesh(*filter, *renderer, model);
    for (const Transform* child : go.transform.children()) Scene(*child->gameObject(), model);
  }

  void AddMesh(const MeshFilter& filter, const MeshRenderer& renderer, const glm::mat4& model) {
    const Material* m = renderer.sharedMaterial.get();
    const Color main = Property(m, "_ColorMain", Colors::gray);
    const Color mid = Property(m, "_MidColor", Color(main.r * 0.7f, main.g * 0.7f, main.b * 0.7f, main.a));
    const Color specular = Property(m, "_SpecColor", Colors::white);
    const bool transparent = main.a < 0.999f;
    auto& index = transparent ? transparentIndex : opaqueIndex;
    auto& batches = transparent ? scene.transparent : scene.opaque;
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

  // widgetScale: the product of the widgets' own scales from the canvas down; a widget is drawn
  // scaled about its centre by it (its children's places are not moved).
  void Interface(const GameObject& go, float scale, glm::vec2 widgetScale = {1, 1}) {
    if (!go.activeSelf()) return;
    const RectTransform* rect = go.GetComponent<RectTransform>();
    if (const Canvas* c = go.GetComponent<Canvas>(); c && c->enabled()) {
      scale = c->scaleFactor > 0 ? c->scaleFactor : 1.0f;
    } else if (rect) {
      widgetScale *= glm::vec2(go.transform.localScale);
    }
    if (widgetScale.x <= 0 || widgetScale.y <= 0) return;
    if (rect) {
      UiRect r = ScreenRectOf(*rect);
      if (widgetScale != glm::vec2(1, 1)) {
        const glm::vec2 c = r.center(), half = r.size() * 0.5f * widgetScale;
        r = {c - half, c + half};
      }
      for (const auto& c : go.components()) {
        if (!c->enabled() || c->IsDestroying()) continue;
        const Component& component = *c;
        const std::type_info& type = typeid(component);
        if (type == typeid(Image)) {
          const auto* image = static_cast<const Image*>(c.get());
          Color color = image->color;
          if (const Button* b = go.GetComponent<Button>(); b && b->enabled()) {
            if (!b->interactable) {
              color.a *= kDisabledAlpha;
            } else if (pointerDown && pointer.x >= r.min.x && pointer.x <= r.max.x && pointer.y >= r.min.y &&
                       pointer.y <= r.max.y) {
              color = {color.r * kPressedTint, color.g * kPressedTint, color.b * kPressedTint, color.a};
            }
          }
          UiItem item;
          item.kind = UiItem::Kind::Rect;
          item.rect = r;
          item.color = color;
          item.fill = image->type == ImageType::Filled ? image->fillAmount() : 1.0f;
          item.scale = scale;
          scene.ui.push_back(item);
        } else if (type == typeid(Text)) {
          const auto* text = static_cast<const Text*>(c.get());
          if (text->text.empty()) continue;
          UiItem item;
          item.kind = UiItem::Kind::Text;
          item.rect = r;
          item.color = text->color;
          item.text = text;
          item.scale = scale * std::min(widgetScale.x, widgetScale.y);
          scene.ui.push_back(item);
        }
      }
    }
    for (const Transform* child : go.transform.children())
      Interface(*child->gameObject(), scale, widgetScale);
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
  std::unordered_map<const Mesh*, size_t> opaqueIndex, transparentIndex;
  std::vector<std::vector<MeshInstance>> spare;  // instance lists kept from the last frame
};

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
  v.view = glm::mat4_cast(glm::inverse(t.rotation())) * glm::translate(glm::mat4(1.0f), -v.position);
  const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
  const float nearPlane = std::max(c.nearClipPlane, 1e-3f);
  const float farPlane = std::max(c.farClipPlane, nearPlane * 2);
  if (c.orthographic) {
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

}  // namespace

void BuildFrameScene(const World& world, int width, int height, glm::vec2 pointer, bool pointerDown,
                     FrameScene& out) {
  Walker w(out, pointer, pointerDown);
  // Keep last frame's instance storage: a steady scene allocates nothing per frame.
  for (auto* list : {&out.opaque, &out.transparent})
    for (MeshBatch& b : *list) {
      b.instances.clear();
      w.spare.push_back(std::move(b.instances));
    }
  out.opaque.clear();
  out.transparent.clear();
  out.sprites.clear();
  out.emitters.clear();
  out.ui.clear();
  out.sounds.clear();
  out.meshRenderers = 0;
  out.camera = CameraView{};

  for (const auto& root : world.Roots()) w.Scene(*root, glm::mat4(1.0f));
  if (const Camera* c = ScreenCamera(w.cameras)) out.camera = ViewOf(*c, width, height);

  if (out.camera.found) {
    for (SpriteInstance& s : out.sprites) s.depth = glm::length(glm::vec3(s.model[3]) - out.camera.position);
    std::stable_sort(
        out.sprites.begin(), out.sprites.end(), [](const SpriteInstance& a, const SpriteInstance& b) {
          return a.sortingOrder != b.sortingOrder ? a.sortingOrder < b.sortingOrder : a.depth > b.depth;
        });
  }
  std::stable_sort(w.canvases.begin(), w.canvases.end(), [](const auto& a, const auto& b) {
    return a.canvas->sortingOrder < b.canvas->sortingOrder;
  });
  for (const auto& root : w.canvases) {
    if (!root.canvas->enabled()) continue;
    w.Interface(*root.object, 1.0f);
  }
}

}  // namespace rf::window
