#include "core/autoplay.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/base.h"
#include "core/mc.h"
#include "platform/collider.h"

namespace {

constexpr float kPi = 3.14159265358979f;

float Wrap180(float deg) {
  float d = std::fmod(deg, 360.0f);
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  return d;
}

float YawOf(const glm::quat& q) {
  return rf::YawDegrees(q);
}

struct Arc {
  float from, to;  // degrees in the layer's frame, from < to, to - from <= 360
  bool fail;
};

// The pieces of a layer as arcs in the layer's own frame.
std::vector<Arc> ArcsOf(const rf::GameObject& layer) {
  std::vector<Arc> arcs;
  for (const rf::Transform* child : layer.transform.children()) {
    const rf::GameObject* piece = child->gameObject();
    if (!piece->activeSelf()) continue;
    const auto* collider = piece->GetComponent<rf::RingSectorCollider>();
    if (!collider || collider->isTrigger) continue;
    const float span = collider->sector.SpanDeg();
    const float mid = YawOf(child->localRotation) + collider->sector.MidDeg();
    arcs.push_back({mid - span * 0.5f, mid + span * 0.5f, piece->CompareTag("Fail")});
  }
  return arcs;
}

// Degrees of the circle, one bit each: which samples an arc covers.
class Circle {
 public:
  void Set(int i) { bits_[static_cast<size_t>(i) / 64] |= uint64_t{1} << (i % 64); }
  // The first degree at or after i (i <= 360) whose bit is on (or, with on false, off); 360 if none.
  int Next(int i, bool on) const {
    while (i < 360) {
      const uint64_t word = on ? bits_[static_cast<size_t>(i) / 64] : ~bits_[static_cast<size_t>(i) / 64];
      const uint64_t ahead = word >> (i % 64);
      if (ahead != 0) return std::min(360, i + std::countr_zero(ahead));
      i = (i / 64 + 1) * 64;
    }
    return 360;
  }

 private:
  uint64_t bits_[6] = {};
};

// Centres of the free stretches between arcs that are at least minWidth wide.
std::vector<float> GapCentres(const std::vector<Arc>& arcs, float minWidth) {
  // Sample the circle once per degree: simple, and exact enough for a player's aim.
  Circle covered;
  for (const Arc& a : arcs)
    for (float d = a.from; d <= a.to; d += 1.0f) {
      // Nearly every sample is in range already, where NormalizeDeg gives d itself: no call then.
      // Either way the degree is below 360.
      const float m = d >= 0.0f && d < 360.0f ? d : rf::NormalizeDeg(d);
      covered.Set(static_cast<int>(m));
    }
  const int start = covered.Next(0, true);
  if (start == 360) return {0.0f};  // no pieces at all
  // Round the circle from the first covered degree: each free stretch ends at a covered one, the
  // last at start itself. A stretch's centre is measured back from where it ends.
  std::vector<float> centres;
  const auto free = [&](int from, int to) {  // degrees [from, to) free, to covered (from start on)
    const int run = to - from;
    if (run > 0 && static_cast<float>(run) >= minWidth)
      centres.push_back(static_cast<float>(to % 360) - static_cast<float>(run) * 0.5f);
  };
  int at = start;
  while (true) {
    const int gap = covered.Next(at, false);
    if (gap == 360) {
      free(360, 360 + start);  // the stretch that wraps round to start, if any
      break;
    }
    const int end = covered.Next(gap, true);
    if (end == 360) {
      free(gap, 360 + start);
      break;
    }
    free(gap, end);
    at = end;
  }
  return centres;
}

}  // namespace

LayerShape ShapeOfLayer(const rf::GameObject& layer) {
  const std::vector<Arc> arcs = ArcsOf(layer);
  LayerShape shape;
  shape.pieces = static_cast<int>(arcs.size());
  for (const Arc& a : arcs) shape.dangerous += a.fail ? 1 : 0;
  shape.gaps = arcs.empty() ? 1 : static_cast<int>(GapCentres(arcs, 1.0f).size());
  return shape;
}

AutoplayBot::AutoplayBot(uint64_t seed, float skill)
    : rng_(seed ^ 0xB07B07ull), skill_(std::clamp(skill, 0.0f, 1.0f)) {}

void AutoplayBot::Tap(glm::vec2 point) {
  tapAt_ = point;
  tapFrames_ = 2;
}

void AutoplayBot::Drag(glm::vec2 from, glm::vec2 to, int frames) {
  dragFrom_ = from;
  dragTo_ = to;
  dragFrames_ = std::max(1, frames);
  dragStep_ = 0;
}

void AutoplayBot::Release(rf::InputFeed& feed) {
  // The pointer lifts where it last was: a release without movement never flings.
  feed.pointerDown = false;
  holding_ = false;
}

void AutoplayBot::Drive(rf::InputFeed& feed) {
  if (dragFrames_ > 0) {
    if (holding_) {
      Release(feed);
      return;
    }
    // Frames 0 to dragFrames_ held, moving from the start to the end; the next one lifts there.
    if (dragStep_ <= dragFrames_) {
      const float t = static_cast<float>(dragStep_) / static_cast<float>(dragFrames_);
      feed.pointer = dragFrom_ + (dragTo_ - dragFrom_) * t;
      feed.pointerDown = true;
      ++dragStep_;
    } else {
      feed.pointer = dragTo_;
      feed.pointerDown = false;
      dragFrames_ = 0;
    }
    return;
  }
  if (tapFrames_ > 0) {
    if (holding_) {
      Release(feed);
      return;
    }
    feed.pointer = tapAt_;
    feed.pointerDown = tapFrames_ == 2;
    --tapFrames_;
    return;
  }
  mc* ball = mc::Instance();
  Base* tower = Base::Instance();
  if (!ball || !tower || !ball->isActive || !ball->isGameStarted) {
    if (holding_) Release(feed);
    plannedLayer_ = -1;
    return;
  }
  Turn(feed);
}

void AutoplayBot::PlanLayer() {
  mc* ball = mc::Instance();
  Base* tower = Base::Instance();
  plannedLayer_ = ball->currentPlatformId;
  hasTarget_ = false;
  const rf::GameObject* layer = tower->platforms[static_cast<size_t>(plannedLayer_)].get();
  if (!layer) return;
  const std::vector<Arc> arcs = ArcsOf(*layer);
  const glm::vec3 p = ball->transform().position();
  const float pathRadius = std::max(1.0f, std::sqrt(p.x * p.x + p.z * p.z));
  const float ballDeg = std::atan2(p.x, p.z) * 180.0f / kPi;
  const float layerDeg = YawOf(layer->transform.rotation());
  const float halfWidth = std::asin(std::min(1.0f, 1.25f / pathRadius)) * 180.0f / kPi;
  std::vector<float> targets = GapCentres(arcs, 2 * halfWidth + 2);
  if (rng_.Value() > skill_) {
    // A mistake: aim at a dangerous piece when there is one, else anywhere.
    std::vector<float> fails;
    for (const Arc& a : arcs)
      if (a.fail) fails.push_back((a.from + a.to) * 0.5f);
    targets = fails.empty() ? std::vector<float>{rng_.Range(0.0f, 360.0f)} : fails;
  }
  if (targets.empty()) {
    // No gap (a finish layer, or a full ring): land on the nearest safe piece, which is where we are.
    return;
  }
  float best = 0, bestTurn = 1e9f;
  for (float c : targets) {
    const float turn = std::fabs(Wrap180(ballDeg - layerDeg - c));
    if (turn < bestTurn) bestTurn = turn, best = c;
  }
  targetDeg_ = best;
  hasTarget_ = true;
}

void AutoplayBot::Turn(rf::InputFeed& feed) {
  mc* ball = mc::Instance();
  Base* tower = Base::Instance();
  if (ball->currentPlatformId < 0 || ball->currentPlatformId >= static_cast<int>(tower->platforms.size())) {
    if (holding_) Release(feed);
    return;
  }
  // A new layer, or two seconds on this one (the aim landed on a piece): think again.
  if (plannedLayer_ != ball->currentPlatformId || ++framesOnLayer_ > 120) {
    PlanLayer();
    framesOnLayer_ = 0;
  }
  const float w = static_cast<float>(rf::Screen::Width());
  if (!holding_) {
    // Press in the middle of the screen; the press frame itself turns nothing.
    x_ = w * 0.5f;
    feed.pointer = {x_, static_cast<float>(rf::Screen::Height()) * 0.3f};
    feed.pointerDown = true;
    holding_ = true;
    return;
  }
  if (!hasTarget_) return;
  const rf::GameObject* layer = tower->platforms[static_cast<size_t>(plannedLayer_)].get();
  if (!layer) return;
  const glm::vec3 p = ball->transform().position();
  const float ballDeg = std::atan2(p.x, p.z) * 180.0f / kPi;
  const float delta = Wrap180(ballDeg - YawOf(layer->transform.rotation()) - targetDeg_);
  if (std::fabs(delta) < 1.0f) return;
  const float dir = ball->direction < 0 ? -1.0f : 1.0f;
  const float perPixel = tower->rotateSpeed / w;  // degrees per pixel of drag
  float dx = -delta / (perPixel * dir);
  const float cap = tower->maxRotSpeed * 0.9f;
  dx = std::clamp(dx, -cap, cap);
  if (x_ + dx < 0 || x_ + dx > w) {
    // Out of room: lift the finger (still, so no fling) and press again in the middle.
    Release(feed);
    return;
  }
  x_ += dx;
  feed.pointer.x = x_;
}
