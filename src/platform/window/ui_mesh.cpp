#include "platform/window/ui_mesh.h"

#include <algorithm>
#include <cmath>

namespace rf::window {

namespace {

constexpr int kRadialSteps = 48;  // segments of a full turn of a radial fill

void PushVertex(std::vector<float>& out, glm::vec2 p, glm::vec2 uv, const Color& c, float kind, float edge,
                float softness = 1e-3f) {
  out.insert(out.end(), {p.x, p.y, uv.x, uv.y, c.r, c.g, c.b, c.a, kind, edge, softness});
}

// Texture position of a point of rect: the sprite's rows run top-down, the screen's bottom-up.
glm::vec2 UvAt(const UiRect& rect, const Sprite& s, glm::vec2 p) {
  const glm::vec2 size = glm::max(rect.size(), glm::vec2(1e-6f));
  const glm::vec2 f = (p - rect.min) / size;
  return {static_cast<float>(s.x) + f.x * static_cast<float>(s.width),
          static_cast<float>(s.y) + (1.0f - f.y) * static_cast<float>(s.height)};
}

void AppendSliced(std::vector<float>& out, const UiRect& r, const Color& c, float unitScale,
                  const Sprite& s) {
  // Screen sizes of the borders, shrunk together when the rectangle is smaller than they are.
  float l = s.borderLeft * unitScale, rt = s.borderRight * unitScale;
  float b = s.borderBottom * unitScale, t = s.borderTop * unitScale;
  const glm::vec2 size = r.size();
  const float fit =
      std::min({1.0f, l + rt > 0 ? size.x / (l + rt) : 1.0f, b + t > 0 ? size.y / (b + t) : 1.0f});
  l *= fit, rt *= fit, b *= fit, t *= fit;
  const float xs[4] = {r.min.x, r.min.x + l, r.max.x - rt, r.max.x};
  const float ys[4] = {r.min.y, r.min.y + b, r.max.y - t, r.max.y};
  const float sx = static_cast<float>(s.x), sy = static_cast<float>(s.y);
  const float sw = static_cast<float>(s.width), sh = static_cast<float>(s.height);
  const float us[4] = {sx, sx + s.borderLeft, sx + sw - s.borderRight, sx + sw};
  // v runs top-down: the screen's bottom row is the sprite's last.
  const float vs[4] = {sy + sh, sy + sh - s.borderBottom, sy + s.borderTop, sy};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
      AppendUiQuad(out, {{xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]}, c,
                   kUiSpriteTexture);
    }
}

// The point of rect's outline in the direction angle (radians clockwise from straight up).
glm::vec2 OutlinePoint(const UiRect& r, float angle) {
  const glm::vec2 c = r.center(), half = r.size() * 0.5f;
  const glm::vec2 d(std::sin(angle), std::cos(angle));
  const float tx = std::fabs(d.x) > 1e-6f ? half.x / std::fabs(d.x) : 1e30f;
  const float ty = std::fabs(d.y) > 1e-6f ? half.y / std::fabs(d.y) : 1e30f;
  return c + d * std::min(tx, ty);
}

void AppendRadial(std::vector<float>& out, const SpriteDraw& d, const Sprite& s) {
  const float total = d.fill * 6.28318531f;
  const int steps = std::max(1, static_cast<int>(std::ceil(d.fill * kRadialSteps)));
  const glm::vec2 c = d.rect.center();
  glm::vec2 prev = OutlinePoint(d.rect, 0);
  for (int i = 1; i <= steps; ++i) {
    const glm::vec2 next = OutlinePoint(d.rect, total * static_cast<float>(i) / static_cast<float>(steps));
    for (glm::vec2 p : {c, prev, next})
      PushVertex(out, p, UvAt(d.rect, s, p), d.color, kUiSpriteTexture, 0.5f);
    prev = next;
  }
}

}  // namespace

void AppendUiQuad(std::vector<float>& out, const UiRect& pos, glm::vec2 uvMin, glm::vec2 uvMax,
                  const Color& c, float kind, float edge, float softness) {
  const glm::vec2 p[4] = {pos.min, {pos.max.x, pos.min.y}, pos.max, {pos.min.x, pos.max.y}};
  const glm::vec2 uv[4] = {uvMin, {uvMax.x, uvMin.y}, uvMax, {uvMin.x, uvMax.y}};
  for (int i : {0, 1, 2, 0, 2, 3}) PushVertex(out, p[i], uv[i], c, kind, edge, softness);
}

void AppendSprite(std::vector<float>& out, const SpriteDraw& d, const Sprite& s) {
  UiRect r = d.rect;
  if (r.max.x <= r.min.x || r.max.y <= r.min.y || d.color.a <= 0) return;
  const float fill = d.type == ImageType::Filled ? std::clamp(d.fill, 0.0f, 1.0f) : 1.0f;
  if (fill <= 0) return;
  if (d.type == ImageType::Filled && d.fillMethod == FillMethod::Radial360 && fill < 1) {
    AppendRadial(out, {d.rect, d.color, d.unitScale, d.type, d.fillMethod, fill}, s);
    return;
  }
  const bool sliced = s.sliced() && d.type != ImageType::Simple;
  if (d.type == ImageType::Filled && fill < 1) {
    if (d.fillMethod == FillMethod::Vertical)
      r.max.y = r.min.y + r.size().y * fill;
    else
      r.max.x = r.min.x + r.size().x * fill;
  }
  if (sliced) {
    AppendSliced(out, r, d.color, d.unitScale, s);
    return;
  }
  // A plain picture: a filled one shows the part of the image its rectangle covers.
  AppendUiQuad(out, r, UvAt(d.rect, s, r.min), UvAt(d.rect, s, r.max), d.color, kUiSpriteTexture);
}

void TransformUiVertices(std::vector<float>& v, size_t first, const glm::mat3& m) {
  // The scale of m's linear part; under a squash the field's steepest direction decides, and the
  // mean is near enough for a smoothed edge.
  const float scale = std::sqrt(std::fabs(m[0][0] * m[1][1] - m[0][1] * m[1][0]));
  const float soften = scale > 1e-6f ? 1.0f / scale : 1.0f;
  for (size_t i = first * kUiVertexFloats; i + kUiVertexFloats <= v.size(); i += kUiVertexFloats) {
    const glm::vec3 p = m * glm::vec3(v[i], v[i + 1], 1.0f);
    v[i] = p.x;
    v[i + 1] = p.y;
    v[i + 10] *= soften;
  }
}

bool DropOffScreenVertices(std::vector<float>& v, size_t first, float width, float height) {
  const size_t start = first * kUiVertexFloats;
  if (start >= v.size()) return false;
  bool left = true, right = true, below = true, above = true;
  for (size_t i = start; i + kUiVertexFloats <= v.size(); i += kUiVertexFloats) {
    left = left && v[i] <= 0;
    right = right && v[i] >= width;
    below = below && v[i + 1] <= 0;
    above = above && v[i + 1] >= height;
  }
  if (!(left || right || below || above)) return false;
  v.resize(start);
  return true;
}

}  // namespace rf::window
