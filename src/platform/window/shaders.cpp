#include "platform/window/shaders.h"

namespace rf::window::shaders {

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
out vec3 vWorld;
out vec3 vNormal;
flat out vec4 vMain;
flat out vec4 vMid;
flat out vec4 vSpec;
void main() {
  mat4 m = mat4(aM0, aM1, aM2, aM3);
  vec4 w = m * vec4(aPos, 1.0);
  vWorld = w.xyz;
  // Normals through the inverse transpose of rotation x scale: the same rotation, scale inverted.
  vec3 s = vec3(dot(aM0.xyz, aM0.xyz), dot(aM1.xyz, aM1.xyz), dot(aM2.xyz, aM2.xyz));
  vNormal = mat3(m) * (aNormal / max(s, vec3(1e-8)));
  vMain = aMain;
  vMid = aMid;
  vSpec = aSpec;
  gl_Position = uViewProj * w;
}
)";

const char* const kMeshFs = R"(#version 300 es
precision highp float;
in vec3 vWorld;
in vec3 vNormal;
flat in vec4 vMain;
flat in vec4 vMid;
flat in vec4 vSpec;
uniform vec3 uLight;
uniform vec3 uCamera;
uniform int uFlat;
out vec4 fragColor;
void main() {
  vec3 n = uFlat == 1 ? cross(dFdx(vWorld), dFdy(vWorld)) : vNormal;
  vec3 v = uCamera - vWorld;
  if (uFlat == 1 && dot(n, v) < 0.0) n = -n;
  n = normalize(n);
  v = normalize(v);
  // Toon bands: lit faces in the main colour, the rest in the mid colour, a hard highlight.
  float ndl = dot(n, uLight);
  vec3 c = mix(vMid.rgb, vMain.rgb, smoothstep(0.5, 0.62, ndl));
  float specular = smoothstep(0.965, 0.985, dot(n, normalize(uLight + v)));
  c = mix(c, vSpec.rgb, specular * 0.6);
  fragColor = vec4(c, vMain.a);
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
    // A picture of the atlas (rows top-down), tinted.
    vec2 f = vec2(vUv.x + 0.5, 0.5 - vUv.y);
    vec2 px = mix(vAtlas.xy, vAtlas.zw, f);
    c = texture(uSprites, px / vec2(textureSize(uSprites, 0))) * vColor;
  } else {
    // No picture (particles): a soft round mark.
    float r = length(vUv) * 2.0;
    c = vec4(vColor.rgb, vColor.a * (1.0 - smoothstep(0.7, 1.0, r)));
  }
  if (c.a <= 0.003) discard;
  fragColor = c;
}
)";

const char* const kUiVs = R"(#version 300 es
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aKind;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
flat out vec2 vKind;
void main() {
  vUv = aUv;
  vColor = aColor;
  vKind = aKind;
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kUiFs = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
flat in vec2 vKind;
uniform sampler2D uAtlas;
uniform sampler2D uSprites;
out vec4 fragColor;
void main() {
  // vUv is in pixels of the texture the vertex names: x of vKind 1 the pictures, 0 the glyphs.
  if (vKind.x > 0.5) {
    vec4 s = texture(uSprites, vUv / vec2(textureSize(uSprites, 0)));
    float a = s.a * vColor.a;
    if (a <= 0.003) discard;
    fragColor = vec4(s.rgb * vColor.rgb, a);
    return;
  }
  float d = texture(uAtlas, vUv / vec2(textureSize(uAtlas, 0))).r;
  float w = max(fwidth(d), 1e-3);
  float edge = vKind.y;  // 0.5 on the glyph's outline; lower grows it into an outline or shadow
  float a = smoothstep(edge - w, edge + w, d) * vColor.a;
  if (a <= 0.003) discard;
  fragColor = vec4(vColor.rgb, a);
}
)";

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

GLuint Link(const char* vs, const char* fs, std::string& error) {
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

}  // namespace rf::window::shaders
