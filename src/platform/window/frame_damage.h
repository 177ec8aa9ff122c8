#pragma once
// Which part of the screen a frame changes against the frame before it. Each draw of a frame is
// recorded, pass by pass in drawing order, as the exact data it sends (its key) and the pixels it can
// touch. A pixel that no differing draw touches, in either frame, is reached by the same draws in
// the same order both times, so it shows the same: only the union of the differing draws' pixels
// needs drawing again. No GL. Main thread.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include <glm/mat4x4.hpp>

namespace rf::window {

// Pixels x0 <= x < x1, y0 <= y < y1 of a screen, origin bottom-left.
struct PixelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  long area() const { return empty() ? 0 : static_cast<long>(x1 - x0) * (y1 - y0); }
  bool Intersects(const PixelRect& o) const {
    return !empty() && !o.empty() && x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
  }
  // The smallest rectangle holding both (an empty one adds nothing).
  PixelRect Union(const PixelRect& o) const;
  bool operator==(const PixelRect&) const = default;
};

// The pixels a box of screen positions (pixels, origin bottom-left) can reach on a width x height
// screen: the covering pixels, a pixel wider each side for filtering and rounding, clipped.
PixelRect PixelsCovering(float minX, float minY, float maxX, float maxY, int width, int height);
// The pixels a ball (world units) seen through viewProj can reach on a width x height screen: its
// bounding cube's projected corners; the whole screen when a corner lies behind the eye.
PixelRect PixelsOfBall(const glm::mat4& viewProj, glm::vec3 centre, float radius, int width, int height);
// The pixels a box (lo..hi in its own frame) through model, then viewProj, can reach: its projected
// corners; the whole screen when a corner lies behind the eye.
PixelRect PixelsOfBox(const glm::mat4& viewProj, const glm::mat4& model, glm::vec3 lo, glm::vec3 hi,
                      int width, int height);
// The pixels a quad of corners (+-0.5, +-0.5, 0) through model, then viewProj, can reach.
PixelRect PixelsOfQuad(const glm::mat4& viewProj, const glm::mat4& model, int width, int height);
// The pixels the interface vertices [first, end) of stride floats (each starting with its x and y
// position in pixels) can reach.
PixelRect PixelsOfVertices(std::span<const float> vertices, size_t stride, size_t first, size_t end,
                           int width, int height);

class FrameDamage {
 public:
  // In drawing order. Draws are matched by their place in their pass: the texture library's
  // pictures (splash marks), drawn after every atlas sprite and particle, have a pass of their own,
  // so particles that come and go do not move them.
  enum Pass { kOpaque, kTextured, kTransparent, kSprites, kPictures, kInterface, kPasses };

  // Starts recording a frame of width x height pixels. globals (copied) is everything every draw
  // depends on (camera, screen size, switches): when it differs from the last frame's, or whole is
  // set, the whole screen is damaged.
  void Begin(int width, int height, std::span<const float> globals, bool whole);
  // Records the next draw of pass: data and ids (copied) are all it sends, touched the pixels it
  // can reach. A draw that touches no pixel need not be recorded.
  void Add(Pass pass, PixelRect touched, std::span<const float> data, std::span<const uint64_t> ids = {});
  // The damage of the frame recorded since Begin against the one before it, as rectangles that do
  // not overlap, joined from at most mostRects(), into out (none: nothing changed; the whole screen
  // after Forget or when there was no frame before); this frame becomes the one the next is
  // compared with.
  void Finish(std::vector<PixelRect>& out);
  // Two rectangles are joined when that covers no more extra pixels than this (overlapping ones),
  // and no more than mostRects() are kept (kMostRects unless set).
  static constexpr long kPassPixels = 0;
  static constexpr size_t kMostRects = 2;
  // Where each rectangle costs a pass over the draws that reach it, few pay (measured at level 90
  // in the window: two rectangles 520 to 560 frames/s, three 525, four 536, eight 400); where one
  // pass draws them all through a mask, more and tighter ones pay.
  void SetMostRects(size_t most) { mostRects_ = most; }
  size_t mostRects() const { return mostRects_; }
  // The next frame is damaged whole (the kept picture was lost or drawn over).
  void Forget() { havePrevious_ = false; }

 private:
  struct Record {
    uint32_t data = 0, dataEnd = 0, ids = 0, idsEnd = 0;
    PixelRect touched;
  };
  struct Frame {
    int width = 0, height = 0;
    bool whole = false;
    std::vector<float> globals;
    std::vector<Record> records[kPasses];
    std::vector<float> data;
    std::vector<uint64_t> ids;
  };
  // Joins the rectangles of damaged_ into out as Finish says, then cuts them apart where they overlap.
  void Join(std::vector<PixelRect>& out);
  // Appends the parts of a outside b to out (a itself when they do not meet).
  static void Subtract(const PixelRect& a, const PixelRect& b, std::vector<PixelRect>& out);
  static bool SameKey(const Frame& a, const Record& ra, const Frame& b, const Record& rb);
  Frame current_, previous_;
  std::vector<PixelRect> damaged_, cut_, pieces_, next_;
  bool havePrevious_ = false;
  size_t mostRects_ = kMostRects;
};

}  // namespace rf::window
