#pragma once
// A recording of what the input feed said, frame by frame: only the frames where it changed.
// Recording it from a run and feeding it back to a run of the same seed replays that run.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/input.h"

namespace rf {

struct InputEvent {
  int frame = 0;  // World frame (Time::frameCount) at whose start the feed took this state
  bool pointerDown = false;
  glm::vec2 pointer{0, 0};
  uint64_t keys = 0;  // bit k: Key with value k held (keys beyond 63 are not recorded)
  glm::vec3 gravity{0, -1, 0};
};

// Notes the feed at the start of every frame it differs from the previous one.
class InputRecorder {
 public:
  // Call at the start of each frame (before the world latches input), after the feed is set.
  void Capture(int frame, const InputFeed& feed);
  const std::vector<InputEvent>& Events() const { return events_; }

 private:
  std::vector<InputEvent> events_;
  InputFeed last_;  // the feed of the last Capture
  bool hasLast_ = false;
};

// Writes a recording's events back into the feed at their frames.
class InputPlayer {
 public:
  explicit InputPlayer(std::vector<InputEvent> events) : events_(std::move(events)) {}
  // Call at the start of each frame: applies the events of this frame.
  void Apply(int frame, InputFeed& feed);
  bool Finished() const { return next_ >= events_.size(); }

 private:
  std::vector<InputEvent> events_;
  size_t next_ = 0;
};

// The event as the feed states it (and back).
InputEvent EventFromFeed(int frame, const InputFeed& feed);
void ApplyEvent(const InputEvent& e, InputFeed& feed);

}  // namespace rf
