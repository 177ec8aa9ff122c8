#include "platform/window/renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include <stb_image_write.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/input.h"
#include "platform/log.h"
#include "platform/texture_library.h"
#include "platform/window/geometry.h"
#include "platform/window/mesh_upload.h"
#include "platform/window/shaders.h"
#include "platform/window/ui_mesh.h"

namespace rf::window {

namespace {

// Per instance: a model matrix, then vectors of four floats. A vertex array turns on as many
// attributes as its draws point at, so each count is written once, here.
constexpr int kMeshInstanceVectors = 3;    // three colours
constexpr int kSpriteInstanceVectors = 2;  // colour, atlas rectangle
constexpr int kMeshInstanceFloats = 16 + 4 * kMeshInstanceVectors;
constexpr int kSpriteInstanceFloats = 16 + 4 * kSpriteInstanceVectors;

// Turns on the per-instance attributes (locations 2 to 5 the matrix, then the vectors) of the bound
// vertex array, once when it is made: the array keeps them, so a draw only moves their offset.
void EnableInstanceAttributes(int vectors) {
  for (int i = 0; i < 4 + vectors; ++i) {
    const GLuint loc = static_cast<GLuint>(2 + i);
    glEnableVertexAttribArray(loc);
    glVertexAttribDivisor(loc, 1);
  }
}

// Points the per-instance attributes at offset bytes into the bound instance buffer.
void InstanceAttributes(int vectors, size_t offsetBytes) {
  const GLsizei stride = static_cast<GLsizei>((16 + 4 * vectors) * sizeof(float));
  for (int i = 0; i < 4 + vectors; ++i)
    glVertexAttribPointer(
        static_cast<GLuint>(2 + i), 4, GL_FLOAT, GL_FALSE, stride,
        reinterpret_cast<const void*>(offsetBytes + static_cast<size_t>(i) * 4 * sizeof(float)));
}

using Clock = std::chrono::steady_clock;
double MsSince(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

void PushMatrix(std::vector<float>& out, const glm::mat4& m) {
  const float* p = glm::value_ptr(m);
  out.insert(out.end(), p, p + 16);
}

void PushColor(std::vector<float>& out, const Color& c) {
  out.insert(out.end(), {c.r, c.g, c.b, c.a});
}

// A scene sprite's place in the atlas in pixels (left, top, right, bottom); zeros for none, which
// the sprite shader draws as a soft round mark (particles).
void PushAtlasRect(std::vector<float>& out, const Sprite* s) {
  if (!s) {
    out.insert(out.end(), {0, 0, 0, 0});
    return;
  }
  const float x = static_cast<float>(s->x), y = static_cast<float>(s->y);
  out.insert(out.end(), {x, y, x + static_cast<float>(s->width), y + static_cast<float>(s->height)});
}

}  // namespace

struct Renderer::GpuMesh {
  std::weak_ptr<Mesh> source;
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
  glm::vec3 lo{0.0f}, hi{0.0f};  // the box round its vertices, in its own frame
  ~GpuMesh() {
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ibo);
  }
};

struct Renderer::Programs {
  shaders::LazyProgram mesh{shaders::kMeshVs, shaders::kMeshFs};
  shaders::LazyProgram sprite{shaders::kSpriteVs, shaders::kSpriteFs};
  shaders::LazyProgram uiPicture{shaders::kUiVs, shaders::kUiPictureFs};
  shaders::LazyProgram uiGlyph{shaders::kUiVs, shaders::kUiGlyphFs};
  shaders::LazyProgram bright{shaders::kFullscreenVs, shaders::kBrightFs};
  shaders::LazyProgram blur{shaders::kFullscreenVs, shaders::kBlurFs};
  shaders::LazyProgram composite{shaders::kFullscreenVs, shaders::kCompositeFs};
};

Renderer::Renderer() = default;

Renderer::~Renderer() {
  Screen::SetDrawn(false);
  meshes_.clear();
  programs_.reset();
  for (Target* t : {&bright_, &blur_}) {
    glDeleteFramebuffers(1, &t->fbo);
    glDeleteTextures(1, &t->color);
    glDeleteRenderbuffers(1, &t->depth);
  }
  glDeleteFramebuffers(1, &offscreen_.fbo);
  glDeleteRenderbuffers(1, &offscreen_.color);
  glDeleteRenderbuffers(1, &offscreen_.depth);
  glDeleteBuffers(1, &instanceBuffer_);
  glDeleteBuffers(1, &spriteInstanceBuffer_);
  glDeleteBuffers(1, &quadVbo_);
  glDeleteBuffers(1, &quadIbo_);
  glDeleteBuffers(1, &uiVbo_);
  glDeleteVertexArrays(1, &quadVao_);
  glDeleteVertexArrays(1, &uiVao_);
  glDeleteVertexArrays(1, &emptyVao_);
  glDeleteTextures(1, &atlasTexture_);
  glDeleteTextures(1, &spriteTexture_);
}

bool Renderer::Init(std::string& error, const std::string& artDir) {
  Screen::SetDrawn(true);
  programs_ = std::make_unique<Programs>();
  skins_.Init();

  glGenBuffers(1, &instanceBuffer_);
  glGenBuffers(1, &spriteInstanceBuffer_);

  const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
  const uint16_t quad[] = {0, 1, 2, 0, 2, 3};
  glGenVertexArrays(1, &quadVao_);
  glBindVertexArray(quadVao_);
  glGenBuffers(1, &quadVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
  EnableInstanceAttributes(kSpriteInstanceVectors);
  glGenBuffers(1, &quadIbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);

  glGenVertexArrays(1, &uiVao_);
  glBindVertexArray(uiVao_);
  glGenBuffers(1, &uiVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
  const GLsizei stride = kUiVertexFloats * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(2 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(4 * sizeof(float)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(kUiKindFloat * sizeof(float)));
  glGenVertexArrays(1, &emptyVao_);
  glBindVertexArray(0);

  std::string fontError;
  if (!fonts_.Load(fontError)) Debug::LogWarning("window: " + fontError + "; texts are not drawn");
  glGenTextures(1, &atlasTexture_);
  glBindTexture(GL_TEXTURE_2D, atlasTexture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  UploadAtlas();
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  fonts_.ClearDirty();
  InitSprites(artDir);
  // What every frame draws with is linked now, and the compiler let go before the scene and its
  // first frames allocate: its 6 MB of state then never stands on top of theirs. The glow's and the
  // skin pass's programs wait until a frame draws with them (LinkAll links them all up front).
  // A failure is logged by the draw that needs the program.
  std::string linkError;
  for (shaders::LazyProgram* p :
       {&programs_->mesh, &programs_->sprite, &programs_->uiPicture, &programs_->uiGlyph})
    p->Link(linkError);
  shaders::ReleaseCompiler();
  const GLenum e = glGetError();
  if (e != GL_NO_ERROR) {
    error = "GL error " + std::to_string(e) + " while setting up the renderer";
    return false;
  }
  return true;
}

bool Renderer::LinkAll(std::string& error) {
  for (shaders::LazyProgram* p :
       {&programs_->mesh, &programs_->sprite, &programs_->uiPicture, &programs_->uiGlyph, &programs_->bright,
        &programs_->blur, &programs_->composite})
    if (!p->Link(error)) return false;
  return skins_.LinkAll(error);
}

std::string Renderer::Description() const {
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  return std::string(renderer ? renderer : "?") + " (" + (version ? version : "?") + ")";
}

Renderer::GpuMesh& Renderer::MeshFor(const std::shared_ptr<Mesh>& mesh) {
  auto& slot = meshes_[mesh.get()];
  // A pointer can be reused by a new asset once the old one died: rebuild then.
  if (slot && slot->source.lock() == mesh) return *slot;
  MeshData data = BuildMeshFor(*mesh);
  if (data.flatShaded) data = Faceted(data);
  slot = std::make_unique<GpuMesh>();
  slot->source = mesh;
  slot->indexCount = UploadMesh(data, slot->vao, slot->vbo, slot->ibo);
  if (!data.vertices.empty()) {
    slot->lo = slot->hi = data.vertices[0].position;
    for (const Vertex& v : data.vertices) {
      slot->lo = glm::min(slot->lo, v.position);
      slot->hi = glm::max(slot->hi, v.position);
    }
  }
  ++uploads_;
  EnableInstanceAttributes(kMeshInstanceVectors);
  glBindVertexArray(0);
  return *slot;
}

void Renderer::PackBatches(const std::vector<MeshBatch>& batches, const CameraView& camera, bool frontToBack,
                           PackedBatches& out) {
  out.spans.clear();
  out.data.clear();
  if (batches.empty()) return;
  // One upload of every instance of these batches, then one instanced draw per mesh.
  const Clock::time_point packStart = Clock::now();
  // Opaque ones nearest first, batch by batch and the batches by their nearest: the depth test
  // then rejects what lies behind before it is shaded, which a software rasteriser pays in full.
  nearFirst_.clear();
  for (const MeshBatch& b : batches) {
    if (b.instances.empty()) continue;
    const size_t first = nearFirst_.size();
    for (const MeshInstance& i : b.instances) {
      // By the nearest point of the piece's bounds, not its origin: a tower's pieces all have
      // theirs on the axis.
      const glm::vec3 d = glm::vec3(i.model * glm::vec4(b.centre, 1.0f)) - camera.position;
      const float r = b.radius * glm::length(glm::vec3(i.model[0]));
      nearFirst_.push_back({frontToBack ? glm::length(d) - r : 0.0f, &i});
    }
    const auto begin = nearFirst_.begin() + static_cast<std::ptrdiff_t>(first);
    if (frontToBack)
      std::stable_sort(begin, nearFirst_.end(),
                       [](const auto& a, const auto& c) { return a.first < c.first; });
    out.spans.push_back({&b, first, b.instances.size(), begin->first});
  }
  if (frontToBack)
    std::stable_sort(out.spans.begin(), out.spans.end(),
                     [](const BatchSpan& a, const BatchSpan& c) { return a.nearest < c.nearest; });
  for (const BatchSpan& span : out.spans)
    for (size_t k = span.first; k < span.first + span.count; ++k) {
      const MeshInstance& i = *nearFirst_[k].second;
      PushMatrix(out.data, i.model);
      PushColor(out.data, i.main);
      PushColor(out.data, i.mid);
      PushColor(out.data, i.specular);
    }
  stats_.prepareMs += MsSince(packStart);
}

void Renderer::DrawBatches(const PackedBatches& packed, const CameraView& camera) {
  if (packed.spans.empty()) return;
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  const size_t bytes = packed.data.size() * sizeof(float);
  if (bytes > instanceCapacity_) {
    instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_DYNAMIC_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), packed.data.data());

  shaders::LazyProgram& program = programs_->mesh;
  if (!program.Use("the scene's meshes")) return;
  const glm::mat4 viewProj = camera.projection * camera.view;
  glUniformMatrix4fv(program.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
  const glm::vec3 light = shaders::ToonLight();
  glUniform3fv(program.Uniform("uLight"), 1, glm::value_ptr(light));
  glUniform3fv(program.Uniform("uCamera"), 1, glm::value_ptr(camera.position));
  size_t offset = 0;
  for (const BatchSpan& span : packed.spans) {
    const size_t count = span.count;
    GpuMesh& gpu = MeshFor(span.batch->mesh);
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    InstanceAttributes(kMeshInstanceVectors, offset * kMeshInstanceFloats * sizeof(float));
    glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(count));
    ++stats_.drawCalls;
    stats_.instances += static_cast<int>(count);
    stats_.triangles += static_cast<long>(gpu.indexCount / 3) * static_cast<long>(count);
    offset += count;
  }
  glBindVertexArray(0);
}

void Renderer::PackSprites(const FrameScene& scene, const ParticleField& particles) {
  spriteData_.clear();
  pictureTextures_.clear();
  spriteAtlasCount_ = 0;
  if (scene.sprites.empty() && particles.particles().empty()) return;
  const Clock::time_point packStart = Clock::now();
  for (const SpriteInstance& s : scene.sprites) {
    if (s.image) continue;  // after the atlas's, with its own texture
    PushMatrix(spriteData_, s.model);
    PushColor(spriteData_, s.color);
    PushAtlasRect(spriteData_, SceneSprite(s.name));
  }
  // Particles face the camera: the camera's rotation is the inverse of the view's.
  const glm::mat4 facing = glm::inverse(glm::mat4(glm::mat3(scene.camera.view)));
  for (const Particle& p : particles.particles()) {
    const float fade = 1.0f - p.age / p.life;
    const glm::mat4 m = glm::translate(glm::mat4(1.0f), p.position) * facing *
                        glm::scale(glm::mat4(1.0f), glm::vec3(p.size * (0.5f + 0.5f * fade)));
    PushMatrix(spriteData_, m);
    PushColor(spriteData_, {p.color.r, p.color.g, p.color.b, p.color.a * fade});
    PushAtlasRect(spriteData_, nullptr);
  }
  spriteAtlasCount_ = static_cast<GLsizei>(spriteData_.size() / kSpriteInstanceFloats);
  // The texture library's pictures (splash marks): the same program with the picture's own
  // texture bound and the whole of it as the rectangle, so no second program is linked for them.
  for (const SpriteInstance& s : scene.sprites) {
    if (!s.image) continue;
    const GLuint texture = skins_.TextureFor(s.name, s.image);
    if (!texture) continue;
    PushMatrix(spriteData_, s.model);
    PushColor(spriteData_, s.color);
    spriteData_.insert(spriteData_.end(),
                       {0, 0, static_cast<float>(s.image->width), static_cast<float>(s.image->height)});
    pictureTextures_.push_back(texture);
  }
  stats_.prepareMs += MsSince(packStart);
}

void Renderer::DrawSprites(const CameraView& camera, const DrawList& list) {
  shaders::LazyProgram& program = programs_->sprite;
  const std::vector<float>& spriteData = *list.sprites;
  const std::vector<GLuint>& pictureTextures = *list.pictures;
  const GLsizei count = static_cast<GLsizei>(spriteData.size() / kSpriteInstanceFloats);
  const GLsizei atlasCount = list.spriteAtlasCount;
  if (count == 0 || !program.Use("the scene's sprites and particles")) return;
  glActiveTexture(GL_TEXTURE0);
  glBindBuffer(GL_ARRAY_BUFFER, spriteInstanceBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(spriteData.size() * sizeof(float)), spriteData.data(),
               GL_STREAM_DRAW);
  const glm::mat4 viewProj = camera.projection * camera.view;
  glUniformMatrix4fv(program.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
  glUniform1i(program.Uniform("uSprites"), 0);
  glBindVertexArray(quadVao_);
  glBindBuffer(GL_ARRAY_BUFFER, spriteInstanceBuffer_);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  // Runs of one texture: the atlas's sprites and the particles, then each run of one picture.
  for (GLsizei first = 0; first < count;) {
    GLsizei end = first == 0 && atlasCount > 0 ? atlasCount : first + 1;
    const GLuint texture = first < atlasCount ? spriteTexture_ : pictureTextures[first - atlasCount];
    while (end < count && end > atlasCount && pictureTextures[end - atlasCount] == texture) ++end;
    glBindTexture(GL_TEXTURE_2D, texture);
    // The colour, then the rectangle in the bound texture's pixels.
    InstanceAttributes(kSpriteInstanceVectors,
                       static_cast<size_t>(first) * kSpriteInstanceFloats * sizeof(float));
    glDrawElementsInstanced(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr, end - first);
    ++stats_.drawCalls;
    first = end;
  }
  stats_.instances += count;
  stats_.triangles += 2L * count;
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

void Renderer::UploadAtlas() {
  // Sent as four equal channels: a software rasteriser filters four 8-bit channels on a fast path
  // and one channel on a slow one (6 % of a frame's work at level 90, for three more bytes an atlas
  // pixel). The four-channel copy is made a band of rows at a time, so an upload during play never
  // holds a copy of the whole atlas on top of everything else.
  const int w = fonts_.atlasWidth(), h = fonts_.atlasHeight();
  const std::vector<uint8_t>& field = fonts_.atlas();
  RF_ASSERT(field.size() >= static_cast<size_t>(w) * static_cast<size_t>(h),
            "the glyph atlas is smaller than its size");
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // A taller atlas needs new storage, sent whole; otherwise only the rows that changed are
  // replaced (a new glyph's few rows, not the whole atlas, when a label first shows it).
  int top = std::clamp(fonts_.dirtyTop(), 0, h), bottom = std::clamp(fonts_.dirtyBottom(), 0, h);
  if (h != atlasUploadedHeight_) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    top = 0;
    bottom = h;
  }
  constexpr int kBandRows = 32;
  std::vector<uint8_t> band(static_cast<size_t>(w) * std::min(std::max(bottom - top, 0), kBandRows) * 4);
  for (int y = top; y < bottom; y += kBandRows) {
    const int rows = std::min(kBandRows, bottom - y);
    const uint8_t* src = field.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
    const size_t n = static_cast<size_t>(w) * static_cast<size_t>(rows);
    for (size_t i = 0; i < n; ++i) std::memset(&band[i * 4], src[i], 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, w, rows, GL_RGBA, GL_UNSIGNED_BYTE, band.data());
  }
  atlasUploadedHeight_ = h;
}

void Renderer::AddRect(const UiRect& r, const Color& c) {
  // The pictures' white block where there is one: the pictures' program is the cheaper of the two.
  if (sprites_.loaded()) {
    const Sprite& s = sprites_.solid();
    const glm::vec2 middle(static_cast<float>(s.x) + 0.5f * static_cast<float>(s.width),
                           static_cast<float>(s.y) + 0.5f * static_cast<float>(s.height));
    AppendUiQuad(uiVertices_, r, middle, middle, c, kUiSpriteTexture);
    return;
  }
  const glm::vec2 solid(FontSet::SolidUv());
  AppendUiQuad(uiVertices_, r, solid, solid, c, kUiFontTexture);
}

void Renderer::AddQuads(const std::vector<GlyphQuad>& quads, float edge, const Color* only,
                        glm::vec2 offset) {
  for (const GlyphQuad& q : quads) {
    // The field changes this much per screen pixel (the quad maps atlas pixels linearly).
    const float texelsPerPixel = std::fabs(q.u1 - q.u0) / std::max(q.x1 - q.x0, 1e-3f);
    const float softness = std::max(FontSet::kFieldPerPixel * texelsPerPixel, 1e-3f);
    // Atlas pixels at the bitmap's rim where the field stays below edge - softness draw nothing:
    // the quad leaves them out (one pixel kept for the filtering), which for large texts is much
    // of a software rasteriser's work.
    const float reach = (0.5f - edge + softness) / FontSet::kFieldPerPixel;
    const float inset = std::max(0.0f, static_cast<float>(FontSet::kFieldPadding) - reach - 1.0f);
    const float du = std::copysign(inset, q.u1 - q.u0), dv = std::copysign(inset, q.v1 - q.v0);
    const float dx = inset / texelsPerPixel;
    const float dy = inset * std::fabs(q.y1 - q.y0) / std::max(std::fabs(q.v1 - q.v0), 1e-3f);
    AppendUiQuad(uiVertices_,
                 {{q.x0 + dx + offset.x, q.y0 + dy + offset.y}, {q.x1 - dx + offset.x, q.y1 - dy + offset.y}},
                 {q.u0 + du, q.v0 + dv}, {q.u1 - du, q.v1 - dv}, only ? *only : q.color, kUiFontTexture, edge,
                 softness);
  }
}

void Renderer::BuildInterface(const FrameScene& scene, int width, int height, const AdOverlayLayout* ads,
                              const std::vector<std::string>& debugLines) {
  const Clock::time_point layoutStart = Clock::now();
  uiVertices_.clear();
  uiRuns_.clear();
  uiPieces_.clear();
  const float W = static_cast<float>(width), H = static_cast<float>(height);
  textBounds_.clear();
  // Each item's vertices, in order, as one piece of the frame (what it draws and where).
  const auto endPiece = [&](size_t first) {
    const size_t end = uiVertices_.size() / kUiVertexFloats;
    if (end > first) uiPieces_.push_back({first, end, nullptr, {}});
  };
  for (size_t i = 0; i < scene.ui.size(); ++i) {
    const UiItem& item = scene.ui[i];
    const size_t first = uiVertices_.size() / kUiVertexFloats;
    if (item.kind == UiItem::Kind::Rect && item.image) {
      // Drawn into its rectangle as it stands (no transform), so one wholly off-screen is left out.
      const UiRect& r = item.rect;
      if (r.max.x <= 0 || r.min.x >= W || r.max.y <= 0 || r.min.y >= H) continue;
      // A picture of the texture library: what lies under it goes first, then the picture.
      uiRuns_.push_back({first, &item});
      uiPieces_.push_back({first, first, &item, {}});
      continue;
    }
    if (item.kind == UiItem::Kind::Rect)
      AddImage(item);
    else if (item.text)
      AddText(item, i);
    if (item.transformed) TransformUiVertices(uiVertices_, first, item.transform);
    // Items scrolled out of sight (a long road's far end) cost the rasteriser nothing once dropped.
    DropOffScreenVertices(uiVertices_, first, W, H);
    endPiece(first);
  }

  if (ads) {
    for (const OverlayItem& item : ads->items) {
      const size_t first = uiVertices_.size() / kUiVertexFloats;
      if (item.kind == OverlayItem::Kind::Rect) {
        AddRect(item.rect, item.color);
        endPiece(first);
        continue;
      }
      glyphs_.clear();
      fonts_.LayoutPlain(item.text, item.at.x, item.at.y, item.sizePx, item.anchor, item.color, glyphs_,
                         item.bold);
      AddQuads(glyphs_);
      endPiece(first);
    }
  }

  if (!debugLines.empty()) {
    const size_t first = uiVertices_.size() / kUiVertexFloats;
    const float s = std::max(12.0f, H * 0.016f);
    float widest = 0;
    for (const std::string& l : debugLines) widest = std::max(widest, fonts_.MeasureLine(l, s));
    const float lineH = s * 1.25f;
    AddRect({{0, H - lineH * static_cast<float>(debugLines.size()) - s * 0.5f}, {widest + s, H}},
            {0, 0, 0, 0.6f});
    glyphs_.clear();
    for (size_t i = 0; i < debugLines.size(); ++i)
      fonts_.LayoutPlain(debugLines[i], s * 0.5f, H - s * 0.25f - lineH * static_cast<float>(i), s,
                         TextAnchor::UpperLeft, {0.8f, 1, 0.8f, 1}, glyphs_);
    AddQuads(glyphs_);
    endPiece(first);
  }
  uiRuns_.push_back({uiVertices_.size() / kUiVertexFloats, nullptr});  // the end of the last run
  stats_.prepareMs += MsSince(layoutStart);
}

void Renderer::DrawInterface(const DrawList& list, float W, float H) {
  if (!list.ui->empty()) {
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.ui->size() * sizeof(float)), list.ui->data(),
                 GL_STREAM_DRAW);
  }
  // The vertices up to each picture of the texture library, then the picture.
  size_t first = 0;
  for (const UiRun& run : *list.runs) {
    DrawInterfaceVertices(*list.ui, first, run.first, W, H);
    first = run.first;
    if (!run.picture) continue;
    const UiItem& item = *run.picture;
    SkinPassStats picture;
    skins_.DrawImage(item.rect, item.fill, item.color, skins_.TextureFor(*item.sprite, item.image), W, H,
                     picture);
    stats_.drawCalls += picture.drawCalls;
  }
  glDisable(GL_BLEND);
}

void Renderer::DrawInterfaceVertices(const std::vector<float>& vertices, size_t first, size_t end, float W,
                                     float H) {
  if (end <= first) return;
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, spriteTexture_);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, atlasTexture_);
  glBindVertexArray(uiVao_);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Runs of one kind, in order, each with its program: pictures over glyphs over pictures keep
  // their order, and no fragment runs the other kind's texture work.
  const shaders::LazyProgram* current = nullptr;
  while (first < end) {
    const float kind = vertices[first * kUiVertexFloats + kUiKindFloat];
    size_t next = first + 3;
    while (next < end && vertices[next * kUiVertexFloats + kUiKindFloat] == kind) next += 3;
    const bool picture = kind == kUiSpriteTexture;
    shaders::LazyProgram& program = picture ? programs_->uiPicture : programs_->uiGlyph;
    if (&program != current && program.Use(picture ? "the interface's pictures" : "the interface's texts")) {
      glUniform2f(program.Uniform("uScreen"), W, H);
      const glm::vec2 texel =
          picture ? SpriteTexel()
                  : 1.0f / glm::vec2(std::max(1, fonts_.atlasWidth()), std::max(1, atlasUploadedHeight_));
      glUniform2f(program.Uniform("uTexel"), texel.x, texel.y);
      glUniform1i(program.Uniform(picture ? "uSprites" : "uAtlas"), picture ? 1 : 0);
      current = &program;
    }
    if (&program == current) {
      glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first), static_cast<GLsizei>(next - first));
      ++stats_.drawCalls;
    }
    first = next;
  }
  glBindVertexArray(0);
}

void Renderer::EnsureGlowTargets(int width, int height) {
  const auto make = [](Target& t, int w, int h, bool depth) {
    if (t.fbo && t.width == w && t.height == h) return;
    if (!t.fbo) {
      glGenFramebuffers(1, &t.fbo);
      glGenTextures(1, &t.color);
    }
    t.width = w;
    t.height = h;
    glBindTexture(GL_TEXTURE_2D, t.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    if (depth) {
      if (!t.depth) glGenRenderbuffers(1, &t.depth);
      glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
      Debug::LogWarning("window: the glow target is incomplete");
  };
  make(bright_, std::max(1, width / 4), std::max(1, height / 4), false);
  make(blur_, std::max(1, width / 4), std::max(1, height / 4), false);
}

void Renderer::Glow(int width, int height) {
  Programs& p = *programs_;
  for (shaders::LazyProgram* program : {&p.bright, &p.blur, &p.composite})
    if (!program->Ready("the glow")) return;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(emptyVao_);
  glActiveTexture(GL_TEXTURE0);
  // The picture drawn on screen, copied down to a quarter of the size (no full-size target: that
  // would cost two screen-sized buffers), its bright parts kept, blurred across and down, and
  // added back over the picture.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, target_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, blur_.fbo);
  glBlitFramebuffer(0, 0, width, height, 0, 0, blur_.width, blur_.height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, bright_.fbo);
  glViewport(0, 0, bright_.width, bright_.height);
  p.bright.Use("the glow");
  glUniform1i(p.bright.Uniform("uImage"), 0);
  glBindTexture(GL_TEXTURE_2D, blur_.color);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  p.blur.Use("the glow");
  glUniform1i(p.blur.Uniform("uImage"), 0);
  const GLint step = p.blur.Uniform("uStep");
  for (int pass = 0; pass < 2; ++pass) {
    glBindFramebuffer(GL_FRAMEBUFFER, blur_.fbo);
    glBindTexture(GL_TEXTURE_2D, bright_.color);
    glUniform2f(step, 1.0f / static_cast<float>(bright_.width), 0);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindFramebuffer(GL_FRAMEBUFFER, bright_.fbo);
    glBindTexture(GL_TEXTURE_2D, blur_.color);
    glUniform2f(step, 0, 1.0f / static_cast<float>(bright_.height));
    glDrawArrays(GL_TRIANGLES, 0, 3);
    stats_.drawCalls += 2;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, target_);
  glViewport(0, 0, width, height);
  p.composite.Use("the glow");
  glUniform1i(p.composite.Uniform("uGlow"), 0);
  glBindTexture(GL_TEXTURE_2D, bright_.color);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDisable(GL_BLEND);
  stats_.drawCalls += 2;
  glBindVertexArray(0);
}

namespace {

// What a frame's clears write: the camera's background (black without a camera), and depth (its
// writes let through).
void SetFrameClear(const FrameScene& scene) {
  const Color bg = scene.camera.found ? scene.camera.background : Colors::black;
  glClearColor(bg.r, bg.g, bg.b, 1);
  glDepthMask(GL_TRUE);
}

}  // namespace

void Renderer::PackWorld(const FrameScene& scene, const ParticleField& particles) {
  PackBatches(scene.opaque, scene.camera, true, opaquePack_);
  PackBatches(scene.transparent, scene.camera, false, transparentPack_);
  PackSprites(scene, particles);
}

void Renderer::DrawPackedWorld(const FrameScene& scene, int width, int height, const DrawList& list,
                               bool clear) {
  glViewport(0, 0, width, height);
  if (clear) {
    SetFrameClear(scene);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  }
  if (!scene.camera.found) return;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glDisable(GL_BLEND);
  DrawBatches(*list.opaque, scene.camera);
  SkinPassStats pictures;
  skins_.DrawMeshes(*list.textured, scene.camera, pictures);
  stats_.drawCalls += pictures.drawCalls;
  stats_.triangles += pictures.triangles;
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  DrawBatches(*list.transparent, scene.camera);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  DrawSprites(scene.camera, list);
}

void Renderer::DrawWorld(const FrameScene& scene, const ParticleField& particles, int width, int height) {
  PackWorld(scene, particles);
  glActiveTexture(GL_TEXTURE0);
  SyncSprites();  // the pictures its sprites placed in the atlas
  DrawPackedWorld(scene, width, height, Packed(scene), true);
}

Renderer::DrawList Renderer::Packed(const FrameScene& scene) const {
  return {&opaquePack_,      &transparentPack_, &scene.textured, &spriteData_,
          spriteAtlasCount_, &pictureTextures_, &uiVertices_,    &uiRuns_};
}

Renderer::DrawList Renderer::CullTo(const FrameScene& scene, std::span<const PixelRect> clip) {
  // What reaches no pixel of clip is left out: the scissor would throw its fragments away, but the
  // vertices and the triangles' set-up would still be paid.
  const auto reaches = [clip](const PixelRect& touched) {
    for (const PixelRect& r : clip)
      if (touched.Intersects(r)) return true;
    return false;
  };
  const auto cullBatches = [&](const PackedBatches& from, const std::vector<PixelRect>& touched,
                               PackedBatches& to) {
    to.spans.clear();
    to.data.clear();
    size_t k = 0;
    for (const BatchSpan& span : from.spans) {
      BatchSpan kept = span;
      kept.count = 0;
      for (size_t n = 0; n < span.count; ++n, ++k) {
        if (!reaches(touched[k])) continue;
        const float* instance = from.data.data() + k * kMeshInstanceFloats;
        to.data.insert(to.data.end(), instance, instance + kMeshInstanceFloats);
        ++kept.count;
      }
      if (kept.count > 0) to.spans.push_back(kept);
    }
  };
  cullBatches(opaquePack_, opaqueTouched_, culledOpaque_);
  cullBatches(transparentPack_, transparentTouched_, culledTransparent_);
  culledTextured_.clear();
  for (size_t i = 0; i < scene.textured.size(); ++i)
    if (reaches(texturedTouched_[i])) culledTextured_.push_back(scene.textured[i]);
  culledSprites_.clear();
  culledPictures_.clear();
  GLsizei atlasCount = 0;
  for (size_t i = 0; i < spriteTouched_.size(); ++i) {
    if (!reaches(spriteTouched_[i])) continue;
    const float* instance = spriteData_.data() + i * kSpriteInstanceFloats;
    culledSprites_.insert(culledSprites_.end(), instance, instance + kSpriteInstanceFloats);
    const GLsizei index = static_cast<GLsizei>(i);
    if (index < spriteAtlasCount_)
      ++atlasCount;
    else
      culledPictures_.push_back(pictureTextures_[static_cast<size_t>(index - spriteAtlasCount_)]);
  }
  culledUi_.clear();
  culledRuns_.clear();
  for (const UiPiece& piece : uiPieces_) {
    if (!reaches(piece.touched)) continue;
    if (piece.picture) {
      culledRuns_.push_back({culledUi_.size() / kUiVertexFloats, piece.picture});
      continue;
    }
    culledUi_.insert(culledUi_.end(),
                     uiVertices_.begin() + static_cast<std::ptrdiff_t>(piece.first * kUiVertexFloats),
                     uiVertices_.begin() + static_cast<std::ptrdiff_t>(piece.end * kUiVertexFloats));
  }
  culledRuns_.push_back({culledUi_.size() / kUiVertexFloats, nullptr});
  return {&culledOpaque_, &culledTransparent_, &culledTextured_, &culledSprites_,
          atlasCount,     &culledPictures_,    &culledUi_,       &culledRuns_};
}

void Renderer::SyncTextures(const FrameScene& scene) {
  glActiveTexture(GL_TEXTURE1);
  if (SyncSprites()) ++uploads_;
  glActiveTexture(GL_TEXTURE0);
  if (fonts_.dirty()) {
    glBindTexture(GL_TEXTURE_2D, atlasTexture_);
    UploadAtlas();
    fonts_.ClearDirty();
    ++uploads_;
  }
  for (const PackedBatches* pack : {&opaquePack_, &transparentPack_})
    for (const BatchSpan& span : pack->spans) MeshFor(span.batch->mesh);
  skins_.Prepare(scene.textured);
  for (const UiPiece& piece : uiPieces_)
    if (piece.picture) skins_.TextureFor(*piece.picture->sprite, piece.picture->image);
}

void Renderer::RecordDraws(const FrameScene& scene, int width, int height, bool whole) {
  const CameraView& camera = scene.camera;
  std::vector<float>& g = damageGlobals_;
  g.clear();
  PushMatrix(g, camera.view);
  PushMatrix(g, camera.projection);
  g.insert(g.end(), {camera.position.x, camera.position.y, camera.position.z});
  PushColor(g, camera.background);
  g.insert(g.end(), {camera.found ? 1.0f : 0.0f, textsHidden_ ? 1.0f : 0.0f, static_cast<float>(target_)});
  // The library's version as its bits (compared bit for bit, never as a number).
  const uint64_t version = Textures::Version();
  float versionBits[2];
  std::memcpy(versionBits, &version, sizeof versionBits);
  g.insert(g.end(), std::begin(versionBits), std::end(versionBits));
  damage_.Begin(width, height, g, whole);
  const PixelRect screen{0, 0, width, height};
  const glm::mat4 viewProj = camera.projection * camera.view;
  const auto id = [](const void* p) { return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p)); };

  const std::pair<FrameDamage::Pass, const PackedBatches*> packs[] = {
      {FrameDamage::kOpaque, &opaquePack_}, {FrameDamage::kTransparent, &transparentPack_}};
  opaqueTouched_.clear();
  transparentTouched_.clear();
  texturedTouched_.clear();
  spriteTouched_.clear();
  for (const auto& [pass, pack] : packs) {
    std::vector<PixelRect>& rects = pass == FrameDamage::kOpaque ? opaqueTouched_ : transparentTouched_;
    size_t k = 0;
    for (const BatchSpan& span : pack->spans) {
      const MeshBatch& b = *span.batch;
      const uint64_t mesh[] = {id(b.mesh.get())};
      // Boxes, not balls: a ring piece is thin, and a pass over one part of the screen then leaves
      // out the pieces above and below it.
      const GpuMesh& gpu = MeshFor(b.mesh);
      for (size_t n = 0; n < span.count; ++n, ++k) {
        const std::span<const float> instance(pack->data.data() + k * kMeshInstanceFloats,
                                              kMeshInstanceFloats);
        rects.push_back(
            PixelsOfBox(viewProj, glm::make_mat4(instance.data()), gpu.lo, gpu.hi, width, height));
        damage_.Add(pass, rects.back(), instance, mesh);
      }
    }
  }

  for (const TexturedInstance& t : scene.textured) {
    std::vector<float>& key = damageKey_;
    key.clear();
    PushMatrix(key, t.model);
    PushColor(key, t.main);
    PushColor(key, t.mid);
    PushColor(key, t.specular);
    const uint64_t ids[] = {id(t.mesh.get()), id(t.image), skins_.TextureFor(t.texture, t.image),
                            std::hash<std::string_view>{}(t.shader)};
    PixelRect touched = screen;
    if (const auto it = scene.bounds.find(t.mesh.get()); it != scene.bounds.end()) {
      const float scale = std::max({glm::length(glm::vec3(t.model[0])), glm::length(glm::vec3(t.model[1])),
                                    glm::length(glm::vec3(t.model[2]))});
      touched = PixelsOfBall(viewProj, glm::vec3(t.model * glm::vec4(it->second.centre, 1.0f)),
                             it->second.radius * scale, width, height);
    }
    texturedTouched_.push_back(touched);
    damage_.Add(FrameDamage::kTextured, touched, key, ids);
  }

  const size_t sprites = spriteData_.size() / kSpriteInstanceFloats;
  for (size_t i = 0; i < sprites; ++i) {
    const std::span<const float> instance(spriteData_.data() + i * kSpriteInstanceFloats,
                                          kSpriteInstanceFloats);
    const GLsizei index = static_cast<GLsizei>(i);
    const uint64_t texture[] = {index < spriteAtlasCount_
                                    ? spriteTexture_
                                    : pictureTextures_[static_cast<size_t>(index - spriteAtlasCount_)]};
    spriteTouched_.push_back(PixelsOfQuad(viewProj, glm::make_mat4(instance.data()), width, height));
    damage_.Add(index < spriteAtlasCount_ ? FrameDamage::kSprites : FrameDamage::kPictures,
                spriteTouched_.back(), instance, texture);
  }

  for (UiPiece& piece : uiPieces_) {
    if (const UiItem* item = piece.picture) {
      const UiRect& r = item->rect;
      const float key[] = {r.min.x,       r.min.y,       r.max.x,       r.max.y,      item->fill,
                           item->color.r, item->color.g, item->color.b, item->color.a};
      const uint64_t ids[] = {id(item->image), skins_.TextureFor(*item->sprite, item->image)};
      piece.touched = PixelsCovering(r.min.x, r.min.y, r.max.x, r.max.y, width, height);
      damage_.Add(FrameDamage::kInterface, piece.touched, key, ids);
      continue;
    }
    piece.touched = PixelsOfVertices(uiVertices_, kUiVertexFloats, piece.first, piece.end, width, height);
    damage_.Add(FrameDamage::kInterface, piece.touched,
                std::span<const float>(uiVertices_)
                    .subspan(piece.first * kUiVertexFloats, (piece.end - piece.first) * kUiVertexFloats));
  }
}

void Renderer::SetKeepFrames(bool on) {
  keepFrames_ = on;
  damage_.Forget();
}

void Renderer::DrawMasked(const FrameScene& scene, int width, int height, std::span<const PixelRect> rects,
                          const DrawList& list) {
  // One pass for every rectangle: each is cleared and marked in the stencil with this frame's
  // number, then the draws that reach any of them are sent once, drawing only where marked.
  // Marks of earlier frames fail the test until the numbers come round again, when the whole
  // stencil is cleared first.
  glEnable(GL_SCISSOR_TEST);
  glStencilMask(0xFF);
  if (++stencilMark_ > 255) {
    glScissor(0, 0, width, height);
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);
    stencilMark_ = 1;
  }
  SetFrameClear(scene);
  glClearStencil(stencilMark_);
  PixelRect all;
  for (const PixelRect& damage : rects) {
    glScissor(damage.x0, damage.y0, damage.x1 - damage.x0, damage.y1 - damage.y0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    all = all.Union(damage);
  }
  glClearStencil(0);
  glScissor(all.x0, all.y0, all.x1 - all.x0, all.y1 - all.y0);
  glEnable(GL_STENCIL_TEST);
  glStencilFunc(GL_EQUAL, stencilMark_, 0xFF);
  glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
  glStencilMask(0);
  DrawPackedWorld(scene, width, height, list, false);
  DrawInterface(list, static_cast<float>(width), static_cast<float>(height));
  glDisable(GL_STENCIL_TEST);
  glStencilMask(0xFF);
  glDisable(GL_SCISSOR_TEST);
}

void Renderer::Render(const FrameScene& scene, const ParticleField& particles, int width, int height,
                      const AdOverlayLayout* ads, const std::vector<std::string>& debugLines,
                      const std::function<void()>& beforeDraw) {
  stats_ = RenderStats{};
  if (width <= 0 || height <= 0) return;
  const bool glow = scene.camera.found && scene.camera.glow;
  if (glow) EnsureGlowTargets(width, height);
  // Everything the frame sends is made first, so that it can be compared with the last frame's.
  const uint64_t uploadsBefore = uploads_ + skins_.uploads();
  PackWorld(scene, particles);
  BuildInterface(scene, width, height, ads, debugLines);
  SyncTextures(scene);
  const bool uploaded = uploads_ + skins_.uploads() != uploadsBefore;
  const PixelRect screen{0, 0, width, height};
  damageRects_.assign(1, screen);
  glBindFramebuffer(GL_FRAMEBUFFER, target_);
  GLint stencilBits = 0;
  if (keepFrames_) {
    if (targetStencilBits_ < 0) glGetIntegerv(GL_STENCIL_BITS, &targetStencilBits_);
    stencilBits = targetStencilBits_;
    damage_.SetMostRects(stencilBits >= 8 ? kMaskedRects : FrameDamage::kMostRects);
    // The glow spreads light across the screen; a new texture may change what a same draw shows.
    RecordDraws(scene, width, height, glow || uploaded);
    damage_.Finish(damageRects_);
  }
  if (beforeDraw) {
    beforeDraw();
    glBindFramebuffer(GL_FRAMEBUFFER, target_);
  }
  const float W = static_cast<float>(width), H = static_cast<float>(height);
  for (const PixelRect& damage : damageRects_) stats_.redrawnPixels += damage.area();
  if (damageRects_.size() == 1 && damageRects_[0] == screen) {
    stencilMark_ = 0;  // the whole stencil is cleared with the frame
    DrawPackedWorld(scene, width, height, Packed(scene), true);
    if (glow) Glow(width, height);
    DrawInterface(Packed(scene), W, H);
  } else if (stencilBits >= 8 && !damageRects_.empty()) {
    DrawMasked(scene, width, height, damageRects_, CullTo(scene, damageRects_));
  } else {
    // No stencil: a pass of its own for each rectangle, scissored.
    for (const PixelRect& damage : damageRects_) {
      glEnable(GL_SCISSOR_TEST);
      glScissor(damage.x0, damage.y0, damage.x1 - damage.x0, damage.y1 - damage.y0);
      const DrawList part = CullTo(scene, std::span<const PixelRect>(&damage, 1));
      DrawPackedWorld(scene, width, height, part, true);
      DrawInterface(part, W, H);
      glDisable(GL_SCISSOR_TEST);
    }
  }
  shaders::ReleaseCompiler();  // after a frame that linked a program
}

bool Renderer::ReadRgb(int width, int height, std::vector<uint8_t>& rgb) {
  if (width <= 0 || height <= 0) return false;
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, target_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // GL rows run bottom-up; images top-down. Alpha is dropped.
  rgb.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
  for (int y = 0; y < height; ++y) {
    const uint8_t* src = rgba.data() + static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) * 4;
    uint8_t* dst = rgb.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * 3;
    for (int x = 0; x < width; ++x) std::memcpy(dst + x * 3, src + x * 4, 3);
  }
  return true;
}

bool Renderer::SaveScreenshot(const std::string& path, int width, int height) {
  std::vector<uint8_t> rgb;
  if (!ReadRgb(width, height, rgb)) return false;
  if (!stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3)) {
    Debug::LogError("window: cannot write the screenshot " + path);
    return false;
  }
  return true;
}

}  // namespace rf::window
