#pragma once
// The sound backend: plays what the scene's AudioSources were asked to play, through OpenAL.
// Clips are synthesised at start from their names (no sound files). With no sound device the
// backend is off and says so once; the game runs the same. Main thread.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"

namespace rf::window {

// Samples of the clip of that name: mono, 16-bit, kSoundRate per second, deterministic.
std::vector<int16_t> SynthesizeClip(const std::string& name);
inline constexpr int kSoundRate = 22050;

class Sound {
 public:
  Sound();
  ~Sound();
  Sound(const Sound&) = delete;
  Sound& operator=(const Sound&) = delete;

  // Opens the default device; false (after one logged line) when there is none: sound is off.
  bool Open();
  bool on() const;
  // Device name ("" when off).
  std::string DeviceName() const;
  // Starts the plays recorded since the last call and follows looping sources' volume and
  // pitch (AudioListener::volume included). sources: this frame's enabled, active sources.
  void Update(const std::vector<const AudioSource*>& sources);
  // Plays started so far (tests, the overlay).
  int plays() const { return plays_; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  int plays_ = 0;
};

}  // namespace rf::window
