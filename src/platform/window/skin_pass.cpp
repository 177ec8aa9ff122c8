#include "platform/window/skin_pass.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/type_ptr.hpp>

#include "platform/log.h"
#include "platform/window/geometry.h"

namespace rf::window {

namespace {

constexpr const char* kTexturedMeshVs = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProj;
out vec3 vObject;
out vec3 vWorld;
out vec3 vNormal;
void main() {
  vec4 w = uModel * vec4(aPos, 1.0);
  vObject = aPos;
  vWorld = w.xyz;
  vec3 s = vec3(dot(uModel[0].xyz, uModel[0].xyz), dot(uModel[1].xyz, uModel[1].xyz),
                dot(uModel[2].xyz, uModel[2].xyz));
  vNormal = mat3(uModel) * (aNormal / max(s, vec3(1e-8)));
  gl_Position = uViewProj * w;
}
)";

// uWrap 0: the sphere, longitude across and the north pole at the top; 1: the column, uTiles
// pictures round it and square tiles up it.
constexpr const char* kTexturedMeshFs = R"(#version 300 es
precision highp float;
in vec3 vObject;
in vec3 vWorld;
in vec3 vNormal;
uniform sampler2D uTexture;
uniform int uWrap;
uniform float uTiles;
uniform float uTileHeight;
uniform vec4 uMain;
uniform vec4 uMid;
uniform vec4 uSpec;
uniform vec3 uLight;
uniform vec3 uCamera;
out vec4 fragColor;
const float PI = 3.14159265;
void main() {
  vec2 uv;
  if (uWrap == 0) {
    vec3 p = normalize(vObject);
    uv = vec2(fract(atan(p.z, p.x) / (2.0 * PI)), acos(clamp(p.y, -1.0, 1.0)) / PI);
  } else {
    uv = vec2(atan(vObject.z, vObject.x) / (2.0 * PI) * uTiles, -vWorld.y / uTileHeight);
  }
  // Gradients from a copy of u shifted by half a turn as well: at the wrap's seam u jumps by one,
  // which would otherwise pick the smallest mip level along a visible line.
  vec2 dx = dFdx(uv), dy = dFdy(uv);
  float sx = dFdx(fract(uv.x + 0.5)), sy = dFdy(fract(uv.x + 0.5));
  if (abs(sx) < abs(dx.x)) dx.x = sx;
  if (abs(sy) < abs(dy.x)) dy.x = sy;
  vec3 tex = textureGrad(uTexture, uv, dx, dy).rgb;
  vec3 n = normalize(vNormal);
  vec3 v = normalize(uCamera - vWorld);
  float ndl = dot(n, uLight);
  vec3 band = mix(uMid.rgb, uMain.rgb, smoothstep(0.5, 0.62, ndl));
  float specular = smoothstep(0.965, 0.985, dot(n, normalize(uLight + v)));
  vec3 c = mix(tex * band, uSpec.rgb, specular * 0.6);
  fragColor = vec4(c, 1.0);
}
)";

constexpr const char* kSpriteVs = R"(#version 300 es
uniform mat4 uModel;
uniform mat4 uViewProj;
out vec2 vUv;
void main() {
  vec2 corner = vec2(float(gl_VertexID == 1 || gl_VertexID == 2 || gl_VertexID == 4),
                     float(gl_VertexID == 2 || gl_VertexID == 4 || gl_VertexID == 5)) - 0.5;
  vUv = vec2(corner.x + 0.5, 0.5 - corner.y);
  gl_Position = uViewProj * uModel * vec4(corner, 0.0, 1.0);
}
)";

constexpr const char* kImageVs = R"(#version 300 es
uniform vec4 uRect;
uniform vec2 uScreen;
uniform float uFill;
out vec2 vUv;
void main() {
  vec2 c = vec2(float(gl_VertexID == 1 || gl_VertexID == 2 || gl_VertexID == 4),
                float(gl_VertexID == 2 || gl_VertexID == 4 || gl_VertexID == 5));
  c.x *= uFill;
  vUv = vec2(c.x, 1.0 - c.y);
  vec2 p = mix(uRect.xy, uRect.zw, c);
  gl_Position = vec4(p / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr const char* kPictureFs = R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec4 uColor;
out vec4 fragColor;
void main() {
  vec4 c = texture(uTexture, vUv) * uColor;
  if (c.a <= 0.003) discard;
  fragColor = c;
}
)";

GLuint Compile(GLenum type, const char* source, std::string& error) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    error = std::string("skin shader compile failed: ") + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

GLuint Link(const char* vs, const char* fs, std::string& error) {
  const GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
  if (!v) return 0;
  const GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
  if (!f) {
    glDeleteShader(v);
    return 0;
  }
  const GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    error = std::string("skin shader link failed: ") + log;
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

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
  if (!(g->mesh = Link(kTexturedMeshVs, kTexturedMeshFs, error))) return false;
  if (!(g->sprite = Link(kSpriteVs, kPictureFs, error))) return false;
  if (!(g->image = Link(kImageVs, kPictureFs, error))) return false;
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
  slot->indexCount = static_cast<GLsizei>(data.indices.size());
  glGenVertexArrays(1, &slot->vao);
  glBindVertexArray(slot->vao);
  glGenBuffers(1, &slot->vbo);
  glBindBuffer(GL_ARRAY_BUFFER, slot->vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(Vertex)),
               data.vertices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<const void*>(sizeof(glm::vec3)));
  glGenBuffers(1, &slot->ibo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, slot->ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
               data.indices.data(), GL_STATIC_DRAW);
  glBindVertexArray(0);
  return *slot;
}

void SkinPass::DrawMeshes(const std::vector<TexturedInstance>& meshes, const CameraView& camera,
                          SkinPassStats& stats) {
  if (meshes.empty() || !gpu_) return;
  glUseProgram(gpu_->mesh);
  const glm::mat4 viewProj = camera.projection * camera.view;
  glUniformMatrix4fv(gpu_->meshViewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
  const glm::vec3 light = glm::normalize(glm::vec3(0.25f, 1.0f, -0.45f));  // the toon pass's light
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
