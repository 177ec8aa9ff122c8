#include "platform/window/frame_damage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace rf::window {

PixelRect PixelRect::Union(const PixelRect& o) const {
  if (o.empty()) return *this;
  if (empty()) return o;
  return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

PixelRect PixelsCovering(float minX, float minY, float maxX, float maxY, int width, int height) {
  // NaN or huge positions reach anything: the whole screen.
  if (!(minX <= maxX && minY <= maxY) || !std::isfinite(maxX - minX) || !std::isfinite(maxY - minY))
    return {0, 0, width, height};
  const auto clampTo = [](float v, int limit) {
    return static_cast<int>(std::clamp(v, 0.0f, static_cast<float>(limit)));
  };
  return {clampTo(std::floor(minX) - 1.0f, width), clampTo(std::floor(minY) - 1.0f, height),
          clampTo(std::ceil(maxX) + 1.0f, width), clampTo(std::ceil(maxY) + 1.0f, height)};
}

namespace {

// Widens the running box by p, a clip-space corner; false when it lies at or behind the eye.
bool AddCorner(const glm::vec4& p, glm::vec2& lo, glm::vec2& hi) {
  if (!(p.w > 1e-5f)) return false;
  const glm::vec2 ndc = glm::vec2(p) / p.w;
  lo = glm::min(lo, ndc);
  hi = glm::max(hi, ndc);
  return true;
}

PixelRect FromNdc(glm::vec2 lo, glm::vec2 hi, int width, int height) {
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  return PixelsCovering((lo.x * 0.5f + 0.5f) * w, (lo.y * 0.5f + 0.5f) * h, (hi.x * 0.5f + 0.5f) * w,
                        (hi.y * 0.5f + 0.5f) * h, width, height);
}

}  // namespace

PixelRect PixelsOfBall(const glm::mat4& viewProj, glm::vec3 centre, float radius, int width, int height) {
  return PixelsOfBox(viewProj, glm::mat4(1.0f), centre - radius, centre + radius, width, height);
}

PixelRect PixelsOfBox(const glm::mat4& viewProj, const glm::mat4& model, glm::vec3 lo, glm::vec3 hi,
                      int width, int height) {
  const glm::mat4 m = viewProj * model;
  glm::vec2 a(INFINITY), b(-INFINITY);
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 corner(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z);
    if (!AddCorner(m * glm::vec4(corner, 1.0f), a, b)) return {0, 0, width, height};
  }
  return FromNdc(a, b, width, height);
}

PixelRect PixelsOfQuad(const glm::mat4& viewProj, const glm::mat4& model, int width, int height) {
  return PixelsOfBox(viewProj, model, glm::vec3(-0.5f, -0.5f, 0.0f), glm::vec3(0.5f, 0.5f, 0.0f), width,
                     height);
}

PixelRect PixelsOfVertices(std::span<const float> vertices, size_t stride, size_t first, size_t end,
                           int width, int height) {
  if (first >= end) return {};
  glm::vec2 lo(INFINITY), hi(-INFINITY);
  for (size_t v = first; v < end; ++v) {
    const glm::vec2 p(vertices[v * stride], vertices[v * stride + 1]);
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return PixelsCovering(lo.x, lo.y, hi.x, hi.y, width, height);
}

void FrameDamage::Begin(int width, int height, std::span<const float> globals, bool whole) {
  current_.width = width;
  current_.height = height;
  current_.whole = whole;
  current_.globals.assign(globals.begin(), globals.end());
  for (std::vector<Record>& r : current_.records) r.clear();
  current_.data.clear();
  current_.ids.clear();
}

void FrameDamage::Add(Pass pass, PixelRect touched, std::span<const float> data,
                      std::span<const uint64_t> ids) {
  Record r;
  r.touched = touched;
  r.data = static_cast<uint32_t>(current_.data.size());
  current_.data.insert(current_.data.end(), data.begin(), data.end());
  r.dataEnd = static_cast<uint32_t>(current_.data.size());
  r.ids = static_cast<uint32_t>(current_.ids.size());
  current_.ids.insert(current_.ids.end(), ids.begin(), ids.end());
  r.idsEnd = static_cast<uint32_t>(current_.ids.size());
  current_.records[pass].push_back(r);
}

bool FrameDamage::SameKey(const Frame& a, const Record& ra, const Frame& b, const Record& rb) {
  // Compared bit for bit: the same floats send the same picture, and no hash can collide.
  const size_t n = ra.dataEnd - ra.data, k = ra.idsEnd - ra.ids;
  return n == rb.dataEnd - rb.data && k == rb.idsEnd - rb.ids &&
         std::memcmp(a.data.data() + ra.data, b.data.data() + rb.data, n * sizeof(float)) == 0 &&
         std::equal(a.ids.begin() + ra.ids, a.ids.begin() + ra.idsEnd, b.ids.begin() + rb.ids);
}

void FrameDamage::Finish(std::vector<PixelRect>& out) {
  out.clear();
  const PixelRect screen{0, 0, current_.width, current_.height};
  const Frame& a = previous_;
  const Frame& b = current_;
  damaged_.clear();
  if (!havePrevious_ || b.whole || a.width != b.width || a.height != b.height ||
      a.globals.size() != b.globals.size() ||
      std::memcmp(a.globals.data(), b.globals.data(), a.globals.size() * sizeof(float)) != 0) {
    damaged_.push_back(screen);
  } else {
    // Draw by draw in order: one that differs, appears or goes damages what it reached in both.
    for (int pass = 0; pass < kPasses; ++pass) {
      const std::vector<Record>& ra = a.records[pass];
      const std::vector<Record>& rb = b.records[pass];
      for (size_t i = 0; i < std::max(ra.size(), rb.size()); ++i) {
        if (i < ra.size() && i < rb.size() && ra[i].touched == rb[i].touched && SameKey(a, ra[i], b, rb[i]))
          continue;
        for (const Record* r : {i < ra.size() ? &ra[i] : nullptr, i < rb.size() ? &rb[i] : nullptr})
          if (r && !r->touched.empty()) damaged_.push_back(r->touched);
      }
    }
  }
  Join(out);
  std::swap(previous_, current_);
  havePrevious_ = true;
}

void FrameDamage::Join(std::vector<PixelRect>& out) {
  const auto growth = [](const PixelRect& p, const PixelRect& q) {
    return p.Union(q).area() - p.area() - q.area();
  };
  // First each into the first one it is cheaper to join than to pass over apart (a burst of
  // particles is one), in one sweep; the few left are then joined pair by pair.
  out.clear();
  for (const PixelRect& r : damaged_) {
    bool joined = false;
    for (PixelRect& o : out)
      if (growth(o, r) <= kPassPixels) {
        o = o.Union(r);
        joined = true;
        break;
      }
    if (!joined) out.push_back(r);
  }
  // The pair that grows least joins first, while joining is cheaper than a pass or there are too many.
  while (out.size() > 1) {
    size_t bi = 0, bj = 1;
    long best = growth(out[0], out[1]);
    for (size_t i = 0; i < out.size(); ++i)
      for (size_t j = i + 1; j < out.size(); ++j)
        if (const long g = growth(out[i], out[j]); g < best) {
          best = g;
          bi = i;
          bj = j;
        }
    if (best > kPassPixels && out.size() <= mostRects_) break;
    out[bi] = out[bi].Union(out[bj]);
    out.erase(out.begin() + static_cast<std::ptrdiff_t>(bj));
  }
  // Overlapping rectangles are cut apart, so that no pixel is drawn twice (each pass clears what it
  // draws, so drawing twice is right, only slower).
  std::vector<PixelRect>& cut = cut_;
  cut.clear();
  for (const PixelRect& r : out) {
    pieces_.assign(1, r);
    for (const PixelRect& earlier : cut) {
      next_.clear();
      for (const PixelRect& p : pieces_) Subtract(p, earlier, next_);
      pieces_.swap(next_);
    }
    cut.insert(cut.end(), pieces_.begin(), pieces_.end());
  }
  out.swap(cut);
}

void FrameDamage::Subtract(const PixelRect& a, const PixelRect& b, std::vector<PixelRect>& out) {
  if (!a.Intersects(b)) {
    out.push_back(a);
    return;
  }
  // The bands of a below and above b, then the parts beside b between them.
  const int y0 = std::max(a.y0, b.y0), y1 = std::min(a.y1, b.y1);
  for (const PixelRect& p :
       {PixelRect{a.x0, a.y0, a.x1, y0}, PixelRect{a.x0, y1, a.x1, a.y1},
        PixelRect{a.x0, y0, std::max(a.x0, b.x0), y1}, PixelRect{std::min(a.x1, b.x1), y0, a.x1, y1}})
    if (!p.empty()) out.push_back(p);
}

}  // namespace rf::window
