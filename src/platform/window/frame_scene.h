#pragma once
// What one frame draws, read from the world's data models: camera, mesh batches (one per mesh
// asset, every renderer of that mesh within the camera's view an instance), sprites, particle emitters and
// interface items. Building it walks the scene on the CPU and touches no GL, so it is benchmarked and tested
// headless. Main thread; pointers inside are valid until the world next steps.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "platform/audio.h"
#include "platform/color.h"
#include "platform/mesh.h"
#include "platform/texture_library.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"

namespace rf {
class Camera;
class World;
}  // namespace rf

namespace rf::window {

struct CameraView {
  bool found = false;  // false: no camera on screen; the frame is cleared black
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};
  glm::vec3 position{0.0f};
  Color background = Colors::black;
  bool glow = false;
};

struct MeshInstance {
  glm::mat4 model{1.0f};
  Color main, mid, specular;  // the material's "_ColorMain", "_MidColor", "_SpecColor"
};

struct MeshBatch {
  std::shared_ptr<Mesh> mesh;
  bool transparent = false;  // some "_ColorMain" alpha below 1: blended after the opaque batches
  std::vector<MeshInstance> instances;
  // The mesh's bounding sphere in its own frame: what is nearest is drawn first.
  glm::vec3 centre{0.0f};
  float radius = 0;
};

struct SpriteInstance {
  glm::mat4 model{1.0f};
  Color color;
  int sortingOrder = 0;
  float depth = 0;                      // distance to the camera, for ordering
  const TextureImage* image = nullptr;  // the sprite's picture; null draws a soft round mark
  std::string_view name;                // the sprite's asset name
};

// A mesh drawn with a picture wrapped round it (ball skins, patterned columns): its material's
// shader is a textured one and its "_Texture" names an image of the texture library.
struct TexturedInstance {
  std::shared_ptr<Mesh> mesh;
  glm::mat4 model{1.0f};
  Color main, mid, specular;
  std::string_view texture;  // texture library name
  const TextureImage* image = nullptr;
  std::string_view shader;  // the material's shader name
};

struct EmitterView {
  uint64_t id = 0;  // the ParticleSystem's instance id
  glm::vec3 position{0.0f};
  Color startColor;
  bool playing = false, loop = false, hasParticles = false;
  int playCount = 0;
  float duration = 1;
};

struct UiItem {
  enum class Kind { Rect, Text };
  Kind kind = Kind::Rect;
  UiRect rect;  // screen pixels, origin bottom-left, before transform
  Color color;
  float fill = 1;                       // Rect: share drawn (fillMethod says which part)
  const std::string* sprite = nullptr;  // Rect: the Image's sprite name; null or "" is a plain rectangle
  const TextureImage* image = nullptr;  // Rect: the texture library's picture of that name, if any
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  const Text* text = nullptr;  // Text: the component (its string, size, alignment)
  float scale = 1;             // screen pixels per canvas unit
  // Rotation and scale of the item and its parents, about their pivots: applied to every vertex.
  glm::mat3 transform{1.0f};
  bool transformed = false;
};

// A ball round a mesh's vertices in its own frame, for culling.
struct MeshBound {
  std::weak_ptr<Mesh> mesh;  // the mesh it was made for (an address may be reused)
  glm::vec3 centre{0.0f};
  float radius = 0;
};

struct FrameScene {
  CameraView camera;
  std::vector<MeshBatch> opaque, transparent;
  std::vector<TexturedInstance> textured;  // opaque, drawn after the plain batches
  std::vector<SpriteInstance> sprites;     // in draw order
  std::vector<EmitterView> emitters;
  std::vector<UiItem> ui;                             // in draw order, canvases by sorting order
  std::vector<const AudioSource*> sounds;             // enabled sources on active objects
  int meshRenderers = 0;                              // renderers drawn this frame
  int meshRenderersCulled = 0;                        // renderers left out: wholly outside the camera's view
  std::unordered_map<const Mesh*, MeshBound> bounds;  // kept between frames
  std::vector<const Camera*> targetCameras;           // enabled cameras drawing into a render target
};

// Shaders that wrap "_Texture" round the mesh: the patterned column and the ball skins.
constexpr std::string_view kColumnTexturedShader = "CustomMaterialNormal";
constexpr std::string_view kSkinShader = "Ringfall/Skin";
bool IsTexturedShader(std::string_view shader);

// Fills out from world for a screen of width x height pixels. pointer (pixels, origin
// bottom-left) with pointerDown darkens the button under it. out keeps its capacity.
// With viewFrom, the scene is seen from that camera instead of the screen's (a render target's
// picture of width x height).
void BuildFrameScene(const World& world, int width, int height, glm::vec2 pointer, bool pointerDown,
                     FrameScene& out, const Camera* viewFrom = nullptr);

}  // namespace rf::window
