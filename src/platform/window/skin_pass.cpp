/*
 * Draws meshes wrapped in library pictures, and flat interface pictures, from GL copies kept
 * between frames. TextureFor and MeshFor are caches that upload on a miss and count it in
 * uploads_; Prepare fills them ahead of time, and DrawMeshes goes through the same two calls, so
 * it uploads whatever was not prepared. Init has to come before drawing, since both draw methods
 * return at once while gpu_ is null.
 */
#include "platform/window/skin_pass.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/type_ptr.hpp>

#include "platform/window/geometry.h"
#include "platform/window/mesh_upload.h"
#include "platform/window/mip_chain.h"
#include "platform/window/shaders.h"

namespace rf::window {

namespace {

void SetColor(GLint location, const Color& c) {
  glUniform4f(location, c.r, c.g, c.b, c.a);
}

}  // namespace

// The empty vertex array serves DrawImage, whose six vertices come from no buffer.
struct SkinPass::Gpu {
  shaders::LazyProgram mesh{shaders::kTexturedMeshVs, shaders::kTexturedMeshFs};
  shaders::LazyProgram image{shaders::kPictureImageVs, shaders::kPictureFs};
  GLuint emptyVao = 0;
  ~Gpu() { glDeleteVertexArrays(1, &emptyVao); }
};

// Owns its three GL names, so dropping a cache entry frees them. The weak source does not keep a
// scene mesh alive, and it tells whether the mesh at that address is still the one uploaded.
struct SkinPass::GpuMesh {
  std::weak_ptr<Mesh> source;
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
  ~GpuMesh() {
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ibo);
  }
};

SkinPass::SkinPass() = default;

SkinPass::~SkinPass() {
  meshes_.clear();
  // Uploaded is a plain record without a destructor, so its textures have to be deleted by hand
  // here.
  for (auto& [name, t] : textures_) glDeleteTextures(1, &t.texture);
  gpu_.reset();
}

void SkinPass::Init() {
  auto g = std::make_unique<Gpu>();
  glGenVertexArrays(1, &g->emptyVao);
  gpu_ = std::move(g);
}

bool SkinPass::LinkAll(std::string& error) {
  // Before Init there is nothing to link, which counts as success.
  if (!gpu_) return true;
  return gpu_->mesh.Link(error) && gpu_->image.Link(error);
}

GLuint SkinPass::TextureFor(std::string_view name, const TextureImage* image) {
  if (!image) return 0;
  auto it = textures_.find(name);
  if (it == textures_.end()) it = textures_.emplace(std::string(name), Uploaded{}).first;
  Uploaded& u = it->second;
  // A picture counts as unchanged while its address is the same; pixels edited in place are not
  // sent again.
  if (u.texture && u.image == image) return u.texture;
  // A changed picture is written into the same GL name, so ids handed out earlier stay valid.
  if (!u.texture) glGenTextures(1, &u.texture);
  u.image = image;
  ++uploads_;
  glBindTexture(GL_TEXTURE_2D, u.texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image->width, image->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               image->rgba.data());
  // The smaller levels come from the CPU: a software driver's own generation costs far more.
  const std::vector<MipLevel> levels = BuildMipChain(*image);
  for (size_t i = 0; i < levels.size(); ++i)
    glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i + 1), GL_RGBA8, levels[i].width, levels[i].height, 0,
                 GL_RGBA, GL_UNSIGNED_BYTE, levels[i].rgba.data());
  // Mipmapped filtering needs every level up to this one, or the texture is incomplete. Entry i of
  // the chain is level i + 1, so three entries give a maximum of 3, and an empty chain gives 0,
  // where the base level is enough.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levels.size()));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  const GLint wrap = image->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, image->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
  return u.texture;
}

SkinPass::GpuMesh& SkinPass::MeshFor(const std::shared_ptr<Mesh>& mesh) {
  auto& slot = meshes_[mesh.get()];
  // A new mesh can reuse the address of a dead one. The weak pointer has then expired, lock gives
  // null, and the geometry is built again instead of drawing the old shape. The mesh must not be
  // null; both callers test for it.
  if (slot && slot->source.lock() == mesh) return *slot;
  const MeshData data = BuildMeshFor(*mesh);
  slot = std::make_unique<GpuMesh>();
  slot->source = mesh;
  slot->indexCount = UploadMesh(data, slot->vao, slot->vbo, slot->ibo);
  ++uploads_;
  glBindVertexArray(0);
  return *slot;
}

void SkinPass::Prepare(const std::vector<TexturedInstance>& meshes) {
  for (const TexturedInstance& m : meshes)
    if (TextureFor(m.texture, m.image) && m.mesh) MeshFor(m.mesh);
}

void SkinPass::DrawMeshes(const std::vector<TexturedInstance>& meshes, const CameraView& camera,
                          SkinPassStats& stats) {
  if (meshes.empty() || !gpu_) return;
  shaders::LazyProgram& p = gpu_->mesh;
  if (!p.Use("the skinned meshes")) return;
  const glm::mat4 viewProj = camera.projection * camera.view;
  glUniformMatrix4fv(p.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
  const glm::vec3 light = shaders::ToonLight();
  glUniform3fv(p.Uniform("uLight"), 1, glm::value_ptr(light));
  glUniform3fv(p.Uniform("uCamera"), 1, glm::value_ptr(camera.position));
  glUniform1i(p.Uniform("uTexture"), 0);
  glActiveTexture(GL_TEXTURE0);
  for (const TexturedInstance& m : meshes) {
    const GLuint texture = TextureFor(m.texture, m.image);
    if (!texture || !m.mesh) continue;
    GpuMesh& gpu = MeshFor(m.mesh);
    // Bound after both lookups: a hit in TextureFor binds nothing, and MeshFor leaves vertex array
    // 0 bound after an upload.
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniformMatrix4fv(p.Uniform("uModel"), 1, GL_FALSE, glm::value_ptr(m.model));
    const bool column = m.shader == kColumnTexturedShader;
    glUniform1i(p.Uniform("uWrap"), column ? 1 : 0);
    // Three pictures round the column, each as tall as it is wide.
    const float radius = 0.5f * glm::length(glm::vec3(m.model[0]));
    constexpr float kTiles = 3;
    glUniform1f(p.Uniform("uTiles"), kTiles);
    // The length of the model's first column is taken as the column's diameter. A length of 2
    // gives radius 1, circumference 6.28 and tiles 2.09 units tall; the lower bound keeps the
    // height above zero for a mesh scaled to nothing.
    glUniform1f(p.Uniform("uTileHeight"), std::max(1e-3f, 2 * 3.14159265f * radius / kTiles));
    SetColor(p.Uniform("uMain"), m.main);
    SetColor(p.Uniform("uMid"), m.mid);
    SetColor(p.Uniform("uSpec"), m.specular);
    glBindVertexArray(gpu.vao);
    glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
    stats.triangles += gpu.indexCount / 3;
  }
  glBindVertexArray(0);
}

void SkinPass::DrawImage(const UiRect& r, float fill, const Color& color, GLuint texture, float width,
                         float height, SkinPassStats& stats) {
  if (!gpu_ || !texture) return;
  shaders::LazyProgram& p = gpu_->image;
  if (!p.Use("the interface's pictures")) return;
  // Depth test and culling stay off afterwards, and DrawMeshes does not turn them on, so the
  // caller restores them before drawing solid meshes.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glUniform4f(p.Uniform("uRect"), r.min.x, r.min.y, r.max.x, r.max.y);
  glUniform2f(p.Uniform("uScreen"), width, height);
  glUniform1f(p.Uniform("uFill"), std::clamp(fill, 0.0f, 1.0f));
  glUniform1i(p.Uniform("uTexture"), 0);
  SetColor(p.Uniform("uColor"), color);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  glBindVertexArray(gpu_->emptyVao);
  glDrawArrays(GL_TRIANGLES, 0, 6);
  ++stats.drawCalls;
  stats.triangles += 2;
  glBindVertexArray(0);
}

}  // namespace rf::window
