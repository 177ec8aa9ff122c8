#pragma once
// The autoplay bot: plays the game through the real input path, as a finger would. It reads
// the next layers, drags the pointer so that a gap (or at least a safe piece) turns under the
// ball, and with a skill below 1 it sometimes aims wrong. It never writes the tower's angle.
// Its own random stream keeps the game's sequence untouched, so a recording of its input
// replays the same run without it.
#include <cstdint>
#include <functional>

#include <glm/vec2.hpp>

#include "platform/input.h"
#include "platform/random.h"

namespace rf {
class GameObject;
}

// What a layer offers a falling ball: its pieces, the dangerous ones among them, and the
// openings at least a degree wide between them.
struct LayerShape {
  int pieces = 0;
  int dangerous = 0;
  int gaps = 0;
};
LayerShape ShapeOfLayer(const rf::GameObject& layer);

class AutoplayBot {
 public:
  // skill in [0, 1]: the chance of aiming right at each layer.
  AutoplayBot(uint64_t seed, float skill);

  // Decides this frame's input and writes it into feed. Call before the world latches input.
  void Drive(rf::InputFeed& feed);

  // Taps the control under a screen point: press this frame, release the next. Used by the
  // flow around the tower (start, revive, restart, dialogs), which the caller decides.
  void Tap(glm::vec2 point);
  // Drags the pointer from one screen point to another in even steps over `frames` frames (at least
  // 1) with the pointer held, then releases it where it ended. Used by the flow around the tower
  // (the scrolling shop's strip), which the caller decides.
  void Drag(glm::vec2 from, glm::vec2 to, int frames);
  bool Busy() const { return tapFrames_ > 0 || dragFrames_ > 0; }

 private:
  void Turn(rf::InputFeed& feed);
  void Release(rf::InputFeed& feed);
  void PlanLayer();

  rf::RandomStream rng_;
  float skill_;
  int plannedLayer_ = -1;
  int framesOnLayer_ = 0;
  float targetDeg_ = 0;  // the angle, in the layer's own frame, to bring under the ball
  bool hasTarget_ = false;
  bool holding_ = false;
  float x_ = 0;
  int tapFrames_ = 0;
  glm::vec2 tapAt_{0, 0};
  int dragFrames_ = 0, dragStep_ = 0;
  glm::vec2 dragFrom_{0, 0}, dragTo_{0, 0};
};
