#include "platform/window/skin_pass.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/type_ptr.hpp>

#include "platform/window/geometry.h"
#include "platform/window/mesh_upload.h"
#include "platform/window/shaders.h"

namespace rf::window {

namespace {

void SetColor(GLint location, const Color& c) {
  glUniform4f(location, c.r, c.g, c.b, c.a);
}

}  // namespace

struct SkinPass::Gpu {
  GLuint mesh = 0, sprite = 0, image = 0, emptyVao = 0;
  GLint meshModel = -1, meshViewProj = -1, meshTexture = -1, meshWrap = -1, meshTiles = -1,
        meshTileHeight = -1, meshMain = -1, meshMid = -1, meshSpec = -1, meshLight = -1, meshCamera = -1;
  GLint spriteModel = -1, spriteViewProj = -1, spriteTexture = -1, spriteColor = -1;
  GLint imageRect = -1, imageScreen = -1, imageFill = -1, imageTexture = -1, imageColor = -1;
  ~Gpu() {
    for (GLuint p : {mesh, sprite, image})
      if (p) glDeleteProgram(p);
    glDeleteVertexArrays(1, &emptyVao);
  }
};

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
  for (auto& [name, t] : textures_) glDeleteTextures(1, &t.texture);
  gpu_.reset();
}

bool SkinPass::Init(std::string& error) {
  auto g = std::make_unique<Gpu>();
  if (!(g->mesh = shaders::Link(shaders::kTexturedMeshVs, shaders::kTexturedMeshFs, error))) return false;
  if (!(g->sprite = shaders::Link(shaders::kPictureSpriteVs, shaders::kPictureFs, error))) return false;
  if (!(g->image = shaders::Link(shaders::kPictureImageVs, shaders::kPictureFs, error))) return false;
  g->meshModel = glGetUniformLocation(g->mesh, "uModel");
  g->meshViewProj = glGetUniformLocation(g->mesh, "uViewProj");
  g->meshTexture = glGetUniformLocation(g->mesh, "uTexture");
  g->meshWrap = glGetUniformLocation(g->mesh, "uWrap");
  g->meshTiles = glGetUniformLocation(g->mesh, "uTiles");
  g->meshTileHeight = glGetUniformLocation(g->mesh, "uTileHeight");
  g->meshMain = glGetUniformLocation(g->mesh, "uMain");
  g->meshMid = glGetUniformLocation(g->mesh, "uMid");
  g->meshSpec = glGetUniformLocation(g->mesh, "uSpec");
  g->meshLight = glGetUniformLocation(g->mesh, "uLight");
  g->meshCamera = glGetUniformLocation(g->mesh, "uCamera");
  g->spriteModel = glGetUniformLocation(g->sprite, "uModel");
  g->spriteViewProj = glGetUniformLocation(g->sprite, "uViewProj");
  g->spriteTexture = glGetUniformLocation(g->sprite, "uTexture");
  g->spriteColor = glGetUniformLocation(g->sprite, "uColor");
  g->imageRect = glGetUniformLocation(g->image, "uRect");
  g->imageScreen = glGetUniformLocation(g->image, "uScreen");
  g->imageFill = glGetUniformLocation(g->image, "uFill");
  g->imageTexture = glGetUniformLocation(g->image, "uTexture");
  g->imageColor = glGetUniformLocation(g->image, "uColor");
  glGenVertexArrays(1, &g->emptyVao);
  gpu_ = std::move(g);
  return true;
}

GLuint SkinPass::TextureFor(std::string_view name, const TextureImage* image) {
  if (!image) return 0;
  auto it = textures_.find(name);
  if (it == textures_.end()) it = textures_.emplace(std::string(name), Uploaded{}).first;
  Uploaded& u = it->second;
  if (u.texture && u.image == image) return u.texture;
  if (!u.texture) glGenTextures(1, &u.texture);
  u.image = image;
  glBindTexture(GL_TEXTURE_2D, u.texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image->width, image->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               image->rgba.data());
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  const GLint wrap = image->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, image->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
  return u.texture;
}

SkinPass::GpuMesh& SkinPass::MeshFor(const std::shared_ptr<Mesh>& mesh) {
  auto& slot = meshes_[mesh.get()];
  if (slot && slot->source.lock() == mesh) return *slot;
  const MeshData data = BuildMeshFor(*mesh);
  slot = std::make_unique<GpuMesh>();
  slot->source = mesh;
  slot->indexCount = UploadMesh(data, slot->vao, slot->vbo, slot->ibo);
  glBindVertexArray(0);
  return *slot;
}

void SkinPass::DrawMeshes(const std::vector<TexturedInstance>& meshes, const CameraView& camera,
                          SkinPassStats& stats) {
  if (meshes.empty() || !gpu_) return;
  glUseProgram(gpu_->mesh);
  const glm::mat4 viewProj = camera.projection * camera.view;
  glUniformMatrix4fv(gpu_->meshViewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
  const glm::vec3 light = shaders::ToonLight();
  glUniform3fv(gpu_->meshLight, 1, glm::value_ptr(light));
  glUniform3fv(gpu_->meshCamera, 1, glm::value_ptr(camera.position));
  glUniform1i(gpu_->meshTexture, 0);
  glActiveTexture(GL_TEXTURE0);
  for (const TexturedInstance& m : meshes) {
    const GLuint texture = TextureFor(m.texture, m.image);
    if (!texture || !m.mesh) continue;
    GpuMesh& gpu = MeshFor(m.mesh);
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniformMatrix4fv(gpu_->meshModel, 1, GL_FALSE, glm::value_ptr(m.model));
    const bool column = m.shader == kColumnTexturedShader;
    glUniform1i(gpu_->meshWrap, column ? 1 : 0);
    // Three pictures round the column, each as tall as it is wide.
    const float radius = 0.5f * glm::length(glm::vec3(m.model[0]));
    constexpr float kTiles = 3;
    glUniform1f(gpu_->meshTiles, kTiles);
    glUniform1f(gpu_->meshTileHeight, std::max(1e-3f, 2 * 3.14159265f * radius / kTiles));
    SetColor(gpu_->meshMain, m.main);
    SetColor(gpu_->meshMid, m.mid);
    SetColor(gpu_->meshSpec, m.specular);
    glBindVertexArray(gpu.vao);
    glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
    stats.triangles += gpu.indexCount / 3;
  }
  glBindVertexArray(0);
}

void SkinPass::DrawSprites(const std::vector<SpriteInstance>& sprites, const CameraView& camera,
                           SkinPassStats& stats) {
  if (!gpu_) return;
  bool started = false;
  for (const SpriteInstance& s : sprites) {
    if (!s.image) continue;
    const GLuint texture = TextureFor(s.name, s.image);
    if (!started) {
      started = true;
      glUseProgram(gpu_->sprite);
      const glm::mat4 viewProj = camera.projection * camera.view;
      glUniformMatrix4fv(gpu_->spriteViewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
      glUniform1i(gpu_->spriteTexture, 0);
      glActiveTexture(GL_TEXTURE0);
      glBindVertexArray(gpu_->emptyVao);
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
      glDisable(GL_CULL_FACE);
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniformMatrix4fv(gpu_->spriteModel, 1, GL_FALSE, glm::value_ptr(s.model));
    SetColor(gpu_->spriteColor, s.color);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    ++stats.drawCalls;
    stats.triangles += 2;
  }
  if (!started) return;
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

void SkinPass::DrawImage(const UiRect& r, float fill, const Color& color, GLuint texture, float width,
                         float height, SkinPassStats& stats) {
  if (!gpu_ || !texture) return;
  glUseProgram(gpu_->image);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glUniform4f(gpu_->imageRect, r.min.x, r.min.y, r.max.x, r.max.y);
  glUniform2f(gpu_->imageScreen, width, height);
  glUniform1f(gpu_->imageFill, std::clamp(fill, 0.0f, 1.0f));
  glUniform1i(gpu_->imageTexture, 0);
  SetColor(gpu_->imageColor, color);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  glBindVertexArray(gpu_->emptyVao);
  glDrawArrays(GL_TRIANGLES, 0, 6);
  ++stats.drawCalls;
  stats.triangles += 2;
  glBindVertexArray(0);
}

}  // namespace rf::window
