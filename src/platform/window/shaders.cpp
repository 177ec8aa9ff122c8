#include "platform/window/shaders.h"

#include <cstring>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <glm/geometric.hpp>

#include "platform/log.h"

namespace rf::window::shaders {

// Pieces several programs share, joined into their sources at compile time so each rule is written
// once: the normal through a model matrix, the toon bands, and a quad corner from gl_VertexID.

// Normals through the inverse transpose of rotation x scale: the same rotation, scale inverted.
#define RF_GLSL_MODEL_NORMAL                                                                      \
  "vec3 ModelNormal(mat4 m, vec3 n) {\n"                                                          \
  "  vec3 s = vec3(dot(m[0].xyz, m[0].xyz), dot(m[1].xyz, m[1].xyz), dot(m[2].xyz, m[2].xyz));\n" \
  "  return mat3(m) * (n / max(s, vec3(1e-8)));\n"                                                \
  "}\n"

// Toon bands: lit faces in the main colour, the rest in the mid colour, both times tint, and a hard
// highlight; from the normal's dot products with the light (lit) and the half vector (shine).
#define RF_GLSL_BANDS                                                                                \
  "vec3 Bands(float lit, float shine, vec3 mainColor, vec3 midColor, vec3 specColor, vec3 tint) {\n" \
  "  vec3 c = tint * mix(midColor, mainColor, smoothstep(0.5, 0.62, lit));\n"                        \
  "  return mix(c, specColor, smoothstep(0.965, 0.985, shine) * 0.6);\n"                             \
  "}\n"

// The bands per fragment. n and v normalised; light is uLight.
#define RF_GLSL_TOON                                                                                     \
  RF_GLSL_BANDS                                                                                          \
  "vec3 Toon(vec3 n, vec3 v, vec3 light, vec3 mainColor, vec3 midColor, vec3 specColor, vec3 tint) {\n"  \
  "  return Bands(dot(n, light), dot(n, normalize(light + v)), mainColor, midColor, specColor, tint);\n" \
  "}\n"

// Corner of a two-triangle quad (vertices 0 to 5) in [0, 1]^2, counter-clockwise from bottom left.
#define RF_GLSL_QUAD_CORNER                                                           \
  "vec2 QuadCorner() {\n"                                                             \
  "  return vec2(float(gl_VertexID == 1 || gl_VertexID == 2 || gl_VertexID == 4),\n"  \
  "              float(gl_VertexID == 2 || gl_VertexID == 4 || gl_VertexID == 5));\n" \
  "}\n"

// The toon bands and the highlight are worked out per vertex and only their hard edges per
// fragment: the faceted pieces carry one normal per face, so their light is the same all over a
// face, and the smooth shapes are fine enough for the interpolated dot products to stay within a
// level of the per-fragment ones. A software rasteriser then pays two interpolated numbers and two
// smoothsteps a fragment instead of three normalisations and a derivative.
const char* const kMeshVs = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aM0;
layout(location = 3) in vec4 aM1;
layout(location = 4) in vec4 aM2;
layout(location = 5) in vec4 aM3;
layout(location = 6) in vec4 aMain;
layout(location = 7) in vec4 aMid;
layout(location = 8) in vec4 aSpec;
uniform mat4 uViewProj;
uniform vec3 uLight;
uniform vec3 uCamera;
out vec2 vLight;
flat out vec4 vMain;
flat out vec4 vMid;
flat out vec4 vSpec;
)" RF_GLSL_MODEL_NORMAL R"(
void main() {
  mat4 m = mat4(aM0, aM1, aM2, aM3);
  vec4 w = m * vec4(aPos, 1.0);
  vec3 n = normalize(ModelNormal(m, aNormal));
  vLight = vec2(dot(n, uLight), dot(n, normalize(uLight + normalize(uCamera - w.xyz))));
  vMain = aMain;
  vMid = aMid;
  vSpec = aSpec;
  gl_Position = uViewProj * w;
}
)";

// The bands from the vertex shader's dot products (x with the light, y with the half vector).
const char* const kMeshFs = R"(#version 300 es
precision highp float;
in vec2 vLight;
flat in vec4 vMain;
flat in vec4 vMid;
flat in vec4 vSpec;
out vec4 fragColor;
)" RF_GLSL_BANDS R"(
void main() {
  fragColor = vec4(Bands(vLight.x, vLight.y, vMain.rgb, vMid.rgb, vSpec.rgb, vec3(1.0)), vMain.a);
}
)";

const char* const kSpriteVs = R"(#version 300 es
layout(location = 0) in vec2 aCorner;
layout(location = 2) in vec4 aM0;
layout(location = 3) in vec4 aM1;
layout(location = 4) in vec4 aM2;
layout(location = 5) in vec4 aM3;
layout(location = 6) in vec4 aColor;
layout(location = 7) in vec4 aAtlas;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
flat out vec4 vAtlas;
void main() {
  mat4 m = mat4(aM0, aM1, aM2, aM3);
  vUv = aCorner;
  vColor = aColor;
  vAtlas = aAtlas;
  gl_Position = uViewProj * m * vec4(aCorner, 0.0, 1.0);
}
)";

const char* const kSpriteFs = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
flat in vec4 vAtlas;
uniform sampler2D uSprites;
out vec4 fragColor;
void main() {
  vec4 c;
  if (vAtlas.z > vAtlas.x) {
    // A picture of the bound texture (the atlas, or one of the texture library's), rows
    // top-down, tinted.
    vec2 f = vec2(vUv.x + 0.5, 0.5 - vUv.y);
    vec2 px = mix(vAtlas.xy, vAtlas.zw, f);
    c = texture(uSprites, px / vec2(textureSize(uSprites, 0))) * vColor;
  } else {
    // No picture (particles): a soft round mark.
    float r = length(vUv) * 2.0;
    c = vec4(vColor.rgb, vColor.a * (1.0 - smoothstep(0.7, 1.0, r)));
  }
  fragColor = c;
}
)";

const char* const kUiVs = R"(#version 300 es
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec3 aKind;
uniform vec2 uScreen;
uniform vec2 uTexel;
out vec2 vUv;
out vec4 vColor;
flat out vec2 vField;
void main() {
  vUv = aUv * uTexel;
  vColor = aColor;
  // The edge's lower end and one over its width: the fragments then multiply instead of divide.
  vField = vec2(aKind.y - aKind.z, 0.5 / aKind.z);
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// No discard: what blends in at alpha 0 leaves the picture as it was, and a software rasteriser
// pays for the test on every fragment.
const char* const kUiPictureFs = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uSprites;
out vec4 fragColor;
void main() {
  fragColor = texture(uSprites, vUv) * vColor;
}
)";

// The edge (0.5 on the glyph's outline; lower grows it into an outline or shadow) is smoothed over
// the field's change across a pixel, which the vertices carry: a derivative here would cost a
// software rasteriser a third of the interface's time. smoothstep written out over the vertex
// shader's reciprocal: the same curve without a division a fragment (4 % more frames/s at level 90
// on llvmpipe; pixels within two levels of smoothstep's).
const char* const kUiGlyphFs = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
flat in vec2 vField;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() {
  float t = clamp((texture(uAtlas, vUv).r - vField.x) * vField.y, 0.0, 1.0);
  fragColor = vec4(vColor.rgb, t * t * (3.0 - 2.0 * t) * vColor.a);
}
)";

const char* const kTexturedMeshVs = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProj;
out vec3 vObject;
out vec3 vWorld;
out vec3 vNormal;
)" RF_GLSL_MODEL_NORMAL R"(
void main() {
  vec4 w = uModel * vec4(aPos, 1.0);
  vObject = aPos;
  vWorld = w.xyz;
  vNormal = ModelNormal(uModel, aNormal);
  gl_Position = uViewProj * w;
}
)";

const char* const kTexturedMeshFs = R"(#version 300 es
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
)" RF_GLSL_TOON R"(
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
  fragColor = vec4(Toon(n, v, uLight, uMain.rgb, uMid.rgb, uSpec.rgb, tex), 1.0);
}
)";

const char* const kPictureImageVs = R"(#version 300 es
uniform vec4 uRect;
uniform vec2 uScreen;
uniform float uFill;
out vec2 vUv;
)" RF_GLSL_QUAD_CORNER R"(
void main() {
  vec2 c = QuadCorner();
  c.x *= uFill;
  vUv = vec2(c.x, 1.0 - c.y);
  vec2 p = mix(uRect.xy, uRect.zw, c);
  gl_Position = vec4(p / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kPictureFs = R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec4 uColor;
out vec4 fragColor;
void main() {
  fragColor = texture(uTexture, vUv) * uColor;
}
)";

#undef RF_GLSL_MODEL_NORMAL
#undef RF_GLSL_TOON
#undef RF_GLSL_BANDS
#undef RF_GLSL_QUAD_CORNER

const char* const kFullscreenVs = R"(#version 300 es
out vec2 vUv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kBrightFs = R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform sampler2D uImage;
out vec4 fragColor;
void main() {
  vec3 c = texture(uImage, vUv).rgb;
  float l = max(c.r, max(c.g, c.b));
  fragColor = vec4(c * smoothstep(0.55, 0.9, l), 1.0);
}
)";

const char* const kBlurFs = R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform sampler2D uImage;
uniform vec2 uStep;
out vec4 fragColor;
void main() {
  vec3 c = texture(uImage, vUv).rgb * 0.227;
  c += (texture(uImage, vUv + uStep * 1.385).rgb + texture(uImage, vUv - uStep * 1.385).rgb) * 0.316;
  c += (texture(uImage, vUv + uStep * 3.231).rgb + texture(uImage, vUv - uStep * 3.231).rgb) * 0.070;
  fragColor = vec4(c, 1.0);
}
)";

const char* const kCompositeFs = R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform sampler2D uGlow;
out vec4 fragColor;
void main() {
  fragColor = vec4(texture(uGlow, vUv).rgb * 1.2, 1.0);  // added onto the picture by blending
}
)";

namespace {

bool compilerUsed = false;  // a program was linked since the last ReleaseCompiler

GLuint Compile(GLenum type, const char* source, std::string& error) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    error = std::string("shader compile failed: ") + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

glm::vec3 ToonLight() {
  return glm::normalize(glm::vec3(0.25f, 1.0f, -0.45f));
}

GLuint Link(const char* vs, const char* fs, std::string& error) {
  compilerUsed = true;
  GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
  if (!v) return 0;
  GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
  if (!f) {
    glDeleteShader(v);
    return 0;
  }
  GLuint p = glCreateProgram();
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
    error = std::string("shader link failed: ") + log;
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

void ReleaseCompiler() {
  if (!compilerUsed) return;
  compilerUsed = false;
  glReleaseShaderCompiler();
#ifdef __GLIBC__
  // The compiler's state is thousands of small blocks in the middle of the heap: without a trim
  // their pages stay resident until later blocks happen to reuse them.
  malloc_trim(0);
#endif
}

LazyProgram::~LazyProgram() {
  if (id_) glDeleteProgram(id_);
}

bool LazyProgram::Link(std::string& error) {
  if (!tried_) {
    tried_ = true;
    id_ = shaders::Link(vs_, fs_, error_);
  }
  if (!id_) error = error_;
  return id_ != 0;
}

bool LazyProgram::Ready(const char* what) {
  std::string error;
  if (!Link(error)) {
    if (!reported_) Debug::LogError("window: " + error + "; " + what + " is not drawn");
    reported_ = true;
    return false;
  }
  return true;
}

bool LazyProgram::Use(const char* what) {
  if (!Ready(what)) return false;
  glUseProgram(id_);
  return true;
}

GLint LazyProgram::Uniform(const char* name) {
  for (const auto& [known, location] : uniforms_)
    if (known == name || std::strcmp(known, name) == 0) return location;
  if (!id_) return -1;
  const GLint location = glGetUniformLocation(id_, name);
  uniforms_.emplace_back(name, location);
  return location;
}

}  // namespace rf::window::shaders
