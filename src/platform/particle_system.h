#pragma once
// A particle effect as the game drives it: played, stopped and cleared, with the start colour
// of new particles. The renderer draws the particles; this keeps the state and counts plays so
// headless runs can observe them. Stepped by the world (Update) in game time.
#include "platform/color.h"
#include "platform/component.h"

namespace rf {

class ParticleSystem : public Component {
  RF_COMPONENT(ParticleSystem)
 public:
  float duration = 1.0f;     // game seconds of one emission cycle
  bool loop = false;         // a looping effect plays until stopped
  bool playOnAwake = false;  // plays whenever the object becomes active
  Color startColor = Colors::white;

  // Starts a new emission cycle (restarting a running one) and counts the play.
  void Play();
  // Stops emitting; particles already out are kept until Clear.
  void Stop();
  // Removes the particles already out (emission state unchanged).
  void Clear();

  bool isPlaying() const { return playing_; }
  // True while particles are out: from Play until Clear (or the object is deactivated).
  bool hasParticles() const { return particles_; }
  // Number of Play calls so far (copies start at 0).
  int playCount() const { return playCount_; }
  // Game seconds into the current cycle.
  float time() const { return time_; }

  ParticleSystem() = default;
  // Copies the settings; the copy has not played.
  ParticleSystem(const ParticleSystem& other);

  void OnEnable() override;
  void OnDisable() override;
  // Advances the cycle by the frame's game time; a non-looping effect stops after duration.
  void Update() override;

 private:
  bool playing_ = false;
  bool particles_ = false;
  int playCount_ = 0;
  float time_ = 0.0f;
};

}  // namespace rf
