#pragma once
// The particles of the scene's particle systems, as drawn: a burst at every play, a steady stream
// while a looping system plays, gone when the system is cleared. The game only keeps emission
// state (ParticleSystem); the look lives here. Its randomness is its own stream, so drawing never
// changes the game's random sequence. Main thread.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/color.h"
#include "platform/random.h"
#include "platform/window/frame_scene.h"

namespace rf::window {

struct Particle {
  glm::vec3 position{0.0f};
  glm::vec3 velocity{0.0f};
  float age = 0, life = 1;  // seconds
  float size = 0.5f;        // world units
  Color color;
  uint64_t emitter = 0;
};

class ParticleField {
 public:
  // Advances every particle by dt seconds (game time) and emits for the systems seen this frame;
  // systems no longer in emitters lose their particles.
  void Update(const std::vector<EmitterView>& emitters, float dt);
  const std::vector<Particle>& particles() const { return particles_; }

 private:
  struct Seen {
    int playCount = 0;
    float pending = 0;  // particles owed to a looping stream
  };
  void Burst(const EmitterView& e, int count);
  std::vector<Particle> particles_;
  std::unordered_map<uint64_t, Seen> seen_;
  RandomStream random_{0x5eed};
};

}  // namespace rf::window
