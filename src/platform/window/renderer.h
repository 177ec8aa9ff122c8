#pragma once
// The OpenGL ES 3.0 renderer: draws a FrameScene (instanced mesh batches with the toon look of
// "_ColorMain" / "_MidColor" / "_SpecColor", sprites, particles), the glow when the camera asks for
// it, then the interface, the laid-out ad overlay and the debug lines on top. Needs a current GLES 3.0
// context on the calling thread for its whole life. Main thread.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render_target.h"
#include "platform/window/ad_overlay.h"
#include "platform/window/frame_damage.h"
#include "platform/window/frame_scene.h"
#include "platform/window/gles.h"
#include "platform/window/particles.h"
#include "platform/window/skin_pass.h"
#include "platform/window/sprite_atlas.h"
#include "platform/window/text_layout.h"

namespace rf::window {

struct RenderStats {
  int drawCalls = 0;
  int instances = 0;
  long triangles = 0;
  double prepareMs = 0;    // CPU time of our own work in Render (packing instances, laying out text)
  long redrawnPixels = 0;  // pixels drawn again (the whole screen unless frames are kept)
};

class Renderer {
 public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Makes the buffers, links the programs every frame draws with and loads the interface's pictures
  // from artDir (the rasterised art; empty: the build's own). False with error on a GL failure.
  // Other programs are linked when a frame first needs them; one that fails logs its error once
  // and its part of the frame is left out.
  bool Init(std::string& error, const std::string& artDir = "");
  // Links every program now (the screenshot check does, so that a broken shader fails a test even
  // when no picture drew with it). False with the first error.
  bool LinkAll(std::string& error);
  // "GL_RENDERER (GL_VERSION)" of the context.
  std::string Description() const;
  // Draws one frame into the default framebuffer of width x height pixels. debugLines (may be
  // empty) are drawn at the top left; ads (may be null: the laid-out ad overlay) over everything
  // else. beforeDraw (may be empty) runs once the frame is prepared, before its first draw: the
  // window shows the frame before there, whose rasterising overlapped this one's preparation.
  void Render(const FrameScene& scene, const ParticleField& particles, int width, int height,
              const AdOverlayLayout* ads, const std::vector<std::string>& debugLines,
              const std::function<void()>& beforeDraw = {});
  // Draws into framebuffer fbo from now on (0, the default, is the window's); Render and
  // SaveScreenshot use it. The caller keeps fbo alive while it is set.
  void SetTargetFramebuffer(GLuint fbo) {
    target_ = fbo;
    targetStencilBits_ = -1;
  }
  // On: the target framebuffer keeps what the last frame drew until the next (nothing else draws
  // into it, it is not swapped), so each frame redraws only where it differs from the frame before
  // (FrameDamage). Off: every frame is drawn whole.
  void SetKeepFrames(bool on);
  // The target's picture was drawn over or lost since the last frame: the next is drawn whole.
  void ForgetFrame() { damage_.Forget(); }
  // The rectangles the last Render drew (pixels, origin bottom-left, none overlapping): the whole
  // screen unless frames are kept, none when nothing changed. Valid until the next Render.
  const std::vector<PixelRect>& redrawn() const { return damageRects_; }
  // Leaves the texts out of the frames drawn while on (the contrast check's backdrop).
  void SetTextsHidden(bool hidden) { textsHidden_ = hidden; }
  // Where the texts of the last frame were drawn: the item's index in FrameScene::ui and the
  // bounds of its glyphs (screen pixels, before any rotation).
  struct TextBounds {
    size_t item = 0;
    UiRect bounds;
  };
  const std::vector<TextBounds>& textBounds() const { return textBounds_; }
  const RenderStats& stats() const { return stats_; }
  FontSet& fonts() { return fonts_; }
  // Reads the default framebuffer (after Render, before the swap) and writes it as a 24-bit RGB
  // PNG. False (and a logged error) when the file cannot be written.
  bool SaveScreenshot(const std::string& path, int width, int height);
  // Draws scene (seen from a target's camera) off-screen at the target's size and reads the
  // picture back into target.pixels, marking it drawn on this frame. The screen is untouched.
  void RenderToTarget(const FrameScene& scene, const ParticleField& particles, RenderTarget& target);
  // Writes a drawn target as a 24-bit RGB PNG at path (replacing it); false with error. Any thread.
  static bool WriteTargetPng(const RenderTarget& target, const std::string& path, std::string& error);
  // Reads the target framebuffer into rgb (width x height, 3 bytes a pixel, rows top-down).
  bool ReadRgb(int width, int height, std::vector<uint8_t>& rgb);

 private:
  struct GpuMesh;
  struct Programs;
  GpuMesh& MeshFor(const std::shared_ptr<Mesh>& mesh);
  struct BatchSpan {
    const MeshBatch* batch;
    size_t first, count;  // its instances in nearFirst_
    float nearest;        // distance of its nearest instance
  };
  // Instances of some batches in drawing order, as the instance buffer gets them.
  struct PackedBatches {
    std::vector<BatchSpan> spans;
    std::vector<float> data;  // kMeshInstanceFloats an instance
  };
  // Packs batches for instanced draws; frontToBack orders them nearest first (opaque ones), else
  // as given.
  void PackBatches(const std::vector<MeshBatch>& batches, const CameraView& camera, bool frontToBack,
                   PackedBatches& out);
  void DrawBatches(const PackedBatches& packed, const CameraView& camera);
  void PackSprites(const FrameScene& scene, const ParticleField& particles);
  // The vertices before each picture of the texture library (first), then the picture.
  struct UiRun {
    size_t first = 0;
    const UiItem* picture = nullptr;
  };
  // What a frame's passes draw: all it packed, or the part of it that reaches a rectangle.
  struct DrawList {
    const PackedBatches* opaque;
    const PackedBatches* transparent;
    const std::vector<TexturedInstance>* textured;
    const std::vector<float>* sprites;  // kSpriteInstanceFloats a sprite: from the atlas, then pictures
    GLsizei spriteAtlasCount;
    const std::vector<GLuint>* pictures;  // the pictures' textures
    const std::vector<float>* ui;         // interface vertices
    const std::vector<UiRun>* runs;
  };
  DrawList Packed(const FrameScene& scene) const;
  // The packed draws that reach clip (RecordDraws said where each reaches), into the culled_ lists.
  DrawList CullTo(const FrameScene& scene, std::span<const PixelRect> clip);
  void DrawSprites(const CameraView& camera, const DrawList& list);
  // Lays out the interface's vertices and the pictures between them (uiRuns_, uiPieces_).
  void BuildInterface(const FrameScene& scene, int width, int height, const AdOverlayLayout* ads,
                      const std::vector<std::string>& debugLines);
  void DrawInterface(const DrawList& list, float width, float height);
  // Draws interface vertices [first, end) of vertices (already in uiVbo_).
  void DrawInterfaceVertices(const std::vector<float>& vertices, size_t first, size_t end, float width,
                             float height);
  // Sends the textures and meshes the packed frame needs (uploads_ counts them).
  void SyncTextures(const FrameScene& scene);
  // Hands every draw of the packed frame to damage_ (whole: damaged whole whatever the draws).
  void RecordDraws(const FrameScene& scene, int width, int height, bool whole);
  // Sends the font atlas to its texture (bound by the caller).
  void UploadAtlas();
  void AddRect(const UiRect& r, const Color& c);
  // Glyph quads at distance-field edge (0.5 the glyph itself), each in its own colour or in *only.
  void AddQuads(const std::vector<GlyphQuad>& quads, float edge = 0.5f, const Color* only = nullptr,
                glm::vec2 offset = glm::vec2(0.0f));
  // Reads the list of the interface's pictures and makes their texture (renderer_interface.cpp).
  void InitSprites(const std::string& artDir);
  // Sends the pictures placed in the atlas since the last call to its texture (made taller first
  // when the atlas grew); leaves the texture bound to the active unit and true when it did anything.
  bool SyncSprites();
  // One texel of the pictures' texture in texture coordinates (its pixel positions times this).
  glm::vec2 SpriteTexel() const;
  // The atlas picture a scene sprite names, or nullptr (warned once per name while the atlas is
  // loaded: the sprite then draws as a soft round mark).
  const Sprite* SceneSprite(std::string_view name);
  // An Image: its sprite as the item says (plain, sliced, filled), or a plain rectangle.
  void AddImage(const UiItem& item);
  // A Text: its shadow and outline first when it has one, then its glyphs.
  void AddText(const UiItem& item, size_t index);
  void EnsureGlowTargets(int width, int height);
  void Glow(int width, int height);
  // Clears the bound framebuffer (width x height pixels) to the camera's background, then draws
  // the world part of a frame (meshes, sprites, particles) into it.
  void DrawWorld(const FrameScene& scene, const ParticleField& particles, int width, int height);
  void PackWorld(const FrameScene& scene, const ParticleField& particles);
  // DrawWorld's drawing, of what PackWorld packed (within the scissor, when one is set).
  void DrawPackedWorld(const FrameScene& scene, int width, int height, const DrawList& list, bool clear);
  // Clears rects (none overlapping) and marks them in the stencil, then sends list once, drawing
  // only where marked (the target has a stencil).
  void DrawMasked(const FrameScene& scene, int width, int height, std::span<const PixelRect> rects,
                  const DrawList& list);

  std::unique_ptr<Programs> programs_;
  std::map<const Mesh*, std::unique_ptr<GpuMesh>> meshes_;
  size_t instanceCapacity_ = 0;
  GLuint instanceBuffer_ = 0;
  GLuint quadVao_ = 0, quadVbo_ = 0, quadIbo_ = 0;  // unit quad for sprites and particles
  GLuint spriteInstanceBuffer_ = 0;
  GLuint uiVao_ = 0, uiVbo_ = 0;
  GLuint atlasTexture_ = 0;
  GLuint spriteTexture_ = 0;     // the interface's pictures (SpriteAtlas), texture unit 1
  int atlasUploadedHeight_ = 0;  // rows of the atlas texture's storage
  int spriteTextureHeight_ = 0;  // rows of the pictures' texture's storage
  GLuint emptyVao_ = 0;          // full-screen passes make their triangle from gl_VertexID
  struct Target {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
  };
  Target bright_, blur_;  // quarter-size glow images
  Target offscreen_;      // render targets are drawn here, one after another
  FontSet fonts_;
  SpriteAtlas sprites_;
  SkinPass skins_;  // the texture library's pictures: skinned meshes, shop pictures, their textures
  GLuint target_ = 0;
  bool textsHidden_ = false;
  std::vector<TextBounds> textBounds_;
  PackedBatches opaquePack_, transparentPack_;
  std::vector<float> spriteData_;        // kSpriteInstanceFloats a sprite, in drawing order
  GLsizei spriteAtlasCount_ = 0;         // the first ones, drawn from the atlas
  std::vector<GLuint> pictureTextures_;  // per texture-library sprite of a frame, in drawing order
  std::vector<std::pair<float, const MeshInstance*>> nearFirst_;  // instances in drawing order
  std::vector<float> uiVertices_;
  std::vector<UiRun> uiRuns_;
  // Each interface item's vertices [first, end) or its picture: one draw to FrameDamage.
  struct UiPiece {
    size_t first = 0, end = 0;
    const UiItem* picture = nullptr;
    PixelRect touched;  // the pixels it reaches (RecordDraws)
  };
  std::vector<UiPiece> uiPieces_;
  bool keepFrames_ = false;
  int stencilMark_ = 0;           // this frame's number in the stencil, 1 to 255 (0: cleared whole)
  GLint targetStencilBits_ = -1;  // the target's stencil bits, asked once per target (-1: not yet)
  // Rectangles a frame may redraw where one pass draws them all through the stencil: each costs
  // only its clear, so tighter ones beat fewer (at level 90: four 625 to 650 frames/s, eight 645
  // to 670, sixteen 620, thirty-two 640).
  static constexpr size_t kMaskedRects = 8;
  FrameDamage damage_;
  std::vector<float> damageGlobals_, damageKey_;
  std::vector<PixelRect> damageRects_;
  // The pixels each packed draw reaches, in the packs' order (RecordDraws).
  std::vector<PixelRect> opaqueTouched_, transparentTouched_, texturedTouched_, spriteTouched_;
  PackedBatches culledOpaque_, culledTransparent_;
  std::vector<TexturedInstance> culledTextured_;
  std::vector<float> culledSprites_, culledUi_;
  std::vector<GLuint> culledPictures_;
  std::vector<UiRun> culledRuns_;
  uint64_t uploads_ = 0;  // atlas uploads and meshes built, counted
  std::vector<GlyphQuad> glyphs_;
  RenderStats stats_;
};

}  // namespace rf::window
