/*
 * Plays no sound itself: both kinds of play go through Record, which takes down pitch, clip and
 * loudness at that moment.
 */
#include "platform/audio.h"

namespace rf {

AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip(other.clip),
      pitch(other.pitch),
      volume(other.volume),
      loop(other.loop),
      mute(other.mute) {}

void AudioSource::Record(const std::string& playedClip, float volumeScale) {
  ++playCount_;
  lastPitch_ = pitch;
  lastClip_ = playedClip;
  lastVolume_ = mute ? 0.0f : volume * volumeScale * AudioListener::volume;
}

void AudioSource::Play() {
  Record(clip, 1.0f);
  // A non-looping play also clears the flag left by an earlier looping one.
  playing_ = loop;
}

void AudioSource::PlayOneShot(const std::string& oneShotClip, float volumeScale) {
  Record(oneShotClip, volumeScale);
}

void AudioSource::Stop() {
  playing_ = false;
}

}  // namespace rf
