#include "platform/window/pointer_latch.h"

namespace rf {

namespace {
// A press is whole once a frame saw where it went down and another where it went on to.
constexpr int kFramesOfAPress = 2;
}  // namespace

void PointerLatch::Move(glm::vec2 at, glm::vec2 window) {
  at_ = at;
  window_ = window;
}

void PointerLatch::Press() {
  releaseLate_ = false;
  if (down_) return;
  down_ = true;
  framesDown_ = 0;
  pressAt_ = at_;
  pressWindow_ = window_;
}

void PointerLatch::Release() {
  if (!down_) return;
  if (framesDown_ < kFramesOfAPress) {
    releaseLate_ = true;
    return;
  }
  down_ = false;
}

PointerLatch::View PointerLatch::Frame() {
  View v;
  v.down = down_;
  const bool first = down_ && framesDown_ == 0;
  v.at = first ? pressAt_ : at_;
  v.window = first ? pressWindow_ : window_;
  if (down_) ++framesDown_;
  if (releaseLate_ && framesDown_ >= kFramesOfAPress) down_ = releaseLate_ = false;
  return v;
}

}  // namespace rf
