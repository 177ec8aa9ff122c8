/*
 * Reduces a stream of input feeds to the states that differ and plays them back. Capture stores a
 * changed feed through EventFromFeed; Apply writes it back with ApplyEvent once its frame is
 * reached. Between events the feed is left alone, so it holds the last state.
 */
#include "platform/input_record.h"

#include <cstring>

namespace rf {

InputEvent EventFromFeed(int frame, const InputFeed& feed) {
  InputEvent e;
  e.frame = frame;
  e.pointerDown = feed.pointerDown;
  e.pointer = feed.pointer;
  // Key k becomes bit k: Key::A has value 10 and sets 1024.
  for (int k = 0; k < static_cast<int>(Key::Count) && k < 64; ++k)
    if (feed.keys[k]) e.keys |= uint64_t{1} << k;
  e.gravity = feed.gravity;
  return e;
}

void ApplyEvent(const InputEvent& e, InputFeed& feed) {
  feed.pointerDown = e.pointerDown;
  feed.pointer = e.pointer;
  for (int k = 0; k < static_cast<int>(Key::Count) && k < 64; ++k) feed.keys[k] = (e.keys >> k) & 1;
  feed.gravity = e.gravity;
}

void InputRecorder::Capture(int frame, const InputFeed& feed) {
  // Most frames hold the previous frame's feed, which was recorded or matched the last event.
  const bool asBefore = hasLast_ && last_.pointerDown == feed.pointerDown && last_.pointer == feed.pointer &&
                        last_.gravity == feed.gravity &&
                        std::memcmp(last_.keys, feed.keys, sizeof feed.keys) == 0;
  if (asBefore && !events_.empty()) return;
  last_ = feed;
  hasLast_ = true;
  InputEvent e = EventFromFeed(frame, feed);
  // Compares only what an event can hold, so a changed key past bit 63 adds nothing.
  if (!events_.empty()) {
    const InputEvent& last = events_.back();
    if (last.pointerDown == e.pointerDown && last.pointer == e.pointer && last.keys == e.keys &&
        last.gravity == e.gravity)
      return;
  }
  events_.push_back(e);
}

// Expects events in rising frame order; those of skipped frames are applied too, and the latest
// wins.
void InputPlayer::Apply(int frame, InputFeed& feed) {
  while (next_ < events_.size() && events_[next_].frame <= frame) ApplyEvent(events_[next_++], feed);
}

}  // namespace rf
