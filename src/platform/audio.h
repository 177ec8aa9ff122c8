#pragma once
// Sound sources as the game drives them, and the global listener volume. The window's sound
// backend plays what is asked; this keeps the settings and records every play so headless runs
// can observe them. Main thread only.
#include <string>

#include "platform/component.h"

namespace rf {

// The one listener's master volume in [0, 1]; 1 at program start. Survives scene loads.
struct AudioListener {
  static inline float volume = 1.0f;
};

class AudioSource : public Component {
  RF_COMPONENT(AudioSource)
 public:
  std::string clip;     // sound asset name
  float pitch = 1.0f;   // playback speed factor
  float volume = 1.0f;  // [0, 1]
  bool loop = false;
  bool mute = false;

  // Plays clip from its start at the current pitch (restarting it) and records the play.
  void Play();
  // Plays another clip over whatever plays, at volume × volumeScale, and records the play.
  void PlayOneShot(const std::string& oneShotClip, float volumeScale = 1.0f);
  // Stops clip (one-shots run out on their own).
  void Stop();

  // Plays so far, both kinds (copies start at 0).
  int playCount() const { return playCount_; }
  // The pitch, clip and loudness of the last play. Loudness includes mute and
  // AudioListener::volume at the time of the play: 0 means nothing was heard.
  float lastPlayedPitch() const { return lastPitch_; }
  const std::string& lastPlayedClip() const { return lastClip_; }
  float lastPlayedVolume() const { return lastVolume_; }
  // True from Play until Stop for a looping clip. Clip lengths are not known here, so a
  // non-looping play never reads as playing: observe plays through playCount.
  bool isPlaying() const { return playing_; }

  AudioSource() = default;
  // Copies the settings; the copy has played nothing.
  AudioSource(const AudioSource& other);

 private:
  void Record(const std::string& playedClip, float volumeScale);

  int playCount_ = 0;
  float lastPitch_ = 1.0f;
  float lastVolume_ = 0.0f;
  std::string lastClip_;
  bool playing_ = false;
};

}  // namespace rf
