/*
 * Tracks an effect's cycle: Play restarts the clock, Update advances it while playing, and Stop,
 * OnDisable or the end of a non-looping cycle halts it.
 */
#include "platform/particle_system.h"

#include <cmath>

#include "platform/time.h"

namespace rf {

ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Component(other),
      duration(other.duration),
      loop(other.loop),
      playOnAwake(other.playOnAwake),
      startColor(other.startColor) {}

void ParticleSystem::Play() {
  playing_ = true;
  particles_ = true;
  time_ = 0.0f;
  ++playCount_;
}

void ParticleSystem::Stop() {
  playing_ = false;
}

void ParticleSystem::Clear() {
  particles_ = false;
}

void ParticleSystem::OnEnable() {
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  // A hidden effect stops and loses its particles, as it does on screen.
  playing_ = false;
  particles_ = false;
  time_ = 0.0f;
}

void ParticleSystem::Update() {
  if (!playing_) return;
  time_ += Time::deltaTime;
  if (time_ < duration) return;
  // Keeps the overshoot: with duration 1 and time 1.25 the next cycle starts at 0.25. Zero
  // duration would make fmod return NaN, so it stops instead.
  if (loop && duration > 0.0f)
    time_ = std::fmod(time_, duration);
  else
    playing_ = false;
}

}  // namespace rf
