#pragma once
// The OpenGL ES 3.0 renderer: draws a FrameScene (instanced mesh batches with the toon look of
// "_ColorMain" / "_MidColor" / "_SpecColor", sprites, particles), the glow when the camera asks for
// it, then the interface, the laid-out ad overlay and the debug lines on top. Needs a current GLES 3.0
// context on the calling thread for its whole life. Main thread.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/window/ad_overlay.h"
#include "platform/window/frame_scene.h"
#include "platform/window/gles.h"
#include "platform/window/particles.h"
#include "platform/window/skin_pass.h"
#include "platform/window/text_layout.h"

namespace rf::window {

struct RenderStats {
  int drawCalls = 0;
  int instances = 0;
  long triangles = 0;
  double prepareMs = 0;  // CPU time of our own work in Render (packing instances, laying out text)
};

class Renderer {
 public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Compiles the shaders and makes the buffers. False with error on a GL failure.
  bool Init(std::string& error);
  // "GL_RENDERER (GL_VERSION)" of the context.
  std::string Description() const;
  // Draws one frame into the default framebuffer of width x height pixels. debugLines (may be
  // empty) are drawn at the top left; ads (may be null: the laid-out ad overlay) over everything
  // else.
  void Render(const FrameScene& scene, const ParticleField& particles, int width, int height,
              const AdOverlayLayout* ads, const std::vector<std::string>& debugLines);
  const RenderStats& stats() const { return stats_; }
  FontSet& fonts() { return fonts_; }
  // Reads the default framebuffer (after Render, before the swap) and writes it as a 24-bit RGB
  // PNG. False (and a logged error) when the file cannot be written.
  bool SaveScreenshot(const std::string& path, int width, int height);

 private:
  struct GpuMesh;
  struct Programs;
  GpuMesh& MeshFor(const std::shared_ptr<Mesh>& mesh);
  void DrawBatches(const std::vector<MeshBatch>& batches, const CameraView& camera);
  void DrawSprites(const FrameScene& scene, const ParticleField& particles);
  void DrawInterface(const FrameScene& scene, int width, int height, const AdOverlayLayout* ads,
                     const std::vector<std::string>& debugLines);
  // Sends the font atlas to its texture (bound by the caller).
  void UploadAtlas();
  void AddRect(const UiRect& r, const Color& c);
  // Draws the interface vertices gathered so far and clears them.
  void FlushInterface(float width, float height);
  void AddQuads(const std::vector<GlyphQuad>& quads);
  void EnsureGlowTargets(int width, int height);
  void Glow(int width, int height);

  std::unique_ptr<Programs> programs_;
  std::map<const Mesh*, std::unique_ptr<GpuMesh>> meshes_;
  GLuint instanceBuffer_ = 0;
  size_t instanceCapacity_ = 0;
  GLuint quadVao_ = 0, quadVbo_ = 0, quadIbo_ = 0;  // unit quad for sprites and particles
  GLuint spriteInstanceBuffer_ = 0;
  GLuint uiVao_ = 0, uiVbo_ = 0;
  GLuint atlasTexture_ = 0;
  int atlasUploadedHeight_ = 0;  // rows of the atlas texture's storage
  GLuint emptyVao_ = 0;          // full-screen passes make their triangle from gl_VertexID
  struct Target {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
  };
  Target bright_, blur_;  // quarter-size glow images
  FontSet fonts_;
  SkinPass skins_;  // pictures: skinned meshes, splash marks, shop images
  std::vector<float> instanceData_;
  std::vector<float> uiVertices_;
  std::vector<GlyphQuad> glyphs_;
  RenderStats stats_;
};

}  // namespace rf::window
