#pragma once
// The renderer's pictures from the texture library: meshes with a texture wrapped round them (ball
// skins on the sphere, patterns up the column, both in the toon bands of their material's colours),
// and interface images with a picture (the shop's slots). Textures are uploaded on first use and
// kept by name; the renderer's sprite program draws the sprites with a picture (splash marks) from
// them. Needs the renderer's GLES 3.0 context; main
// thread.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/mat4x4.hpp>

#include "platform/window/frame_scene.h"
#include "platform/window/gles.h"

namespace rf::window {

struct SkinPassStats {
  int drawCalls = 0;
  long triangles = 0;
};

class SkinPass {
 public:
  SkinPass();
  ~SkinPass();
  SkinPass(const SkinPass&) = delete;
  SkinPass& operator=(const SkinPass&) = delete;

  // Makes the pass's GL objects; its programs are linked when first drawn with.
  void Init();
  // Links the pass's programs now; false with the first error.
  bool LinkAll(std::string& error);
  // The GL texture of the library image (uploaded now if new or changed); 0 for null.
  GLuint TextureFor(std::string_view name, const TextureImage* image);
  // Sends the textures and meshes that DrawMeshes will draw meshes with, now.
  void Prepare(const std::vector<TexturedInstance>& meshes);
  // Textures and meshes sent so far, counted: a same draw may look different after one.
  uint64_t uploads() const { return uploads_; }
  // Draws the textured meshes with depth test on (state left as the renderer's opaque pass).
  void DrawMeshes(const std::vector<TexturedInstance>& meshes, const CameraView& camera,
                  SkinPassStats& stats);
  // Draws one interface picture into r (pixels, origin bottom-left) tinted by color, the share
  // fill of it from the left, on a screen of width x height. Leaves blending on.
  void DrawImage(const UiRect& r, float fill, const Color& color, GLuint texture, float width, float height,
                 SkinPassStats& stats);

 private:
  struct Gpu;
  struct GpuMesh;
  GpuMesh& MeshFor(const std::shared_ptr<Mesh>& mesh);
  std::unique_ptr<Gpu> gpu_;
  std::map<const Mesh*, std::unique_ptr<GpuMesh>> meshes_;
  struct Uploaded {
    GLuint texture = 0;
    const TextureImage* image = nullptr;
  };
  std::map<std::string, Uploaded, std::less<>> textures_;
  uint64_t uploads_ = 0;
};

}  // namespace rf::window
