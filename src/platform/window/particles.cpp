#include "platform/window/particles.h"

#include <algorithm>
#include <unordered_set>

namespace rf::window {

namespace {
constexpr int kBurst = 24;              // particles per play
constexpr float kStreamPerSecond = 40;  // particles per second of a looping system
constexpr size_t kMaxParticles = 4000;
constexpr float kGravity = -30.0f;  // units / s^2, for the look only
}  // namespace

void ParticleField::Burst(const EmitterView& e, int count) {
  for (int i = 0; i < count && particles_.size() < kMaxParticles; ++i) {
    Particle p;
    p.position = e.position;
    p.velocity = {random_.Range(-8.0f, 8.0f), random_.Range(2.0f, 14.0f), random_.Range(-8.0f, 8.0f)};
    p.life = random_.Range(0.4f, 0.9f) * std::clamp(e.duration, 0.5f, 2.0f);
    p.size = random_.Range(0.3f, 0.8f);
    p.color = e.startColor;
    p.emitter = e.id;
    particles_.push_back(p);
  }
}

void ParticleField::Update(const std::vector<EmitterView>& emitters, float dt) {
  std::unordered_set<uint64_t> cleared;
  std::unordered_set<uint64_t> present;
  for (const EmitterView& e : emitters) {
    present.insert(e.id);
    auto [it, added] = seen_.try_emplace(e.id, Seen{e.playCount, 0});
    Seen& s = it->second;
    if (!e.hasParticles) cleared.insert(e.id);
    // A system first seen already played (a copy played as it was made) bursts too.
    if (added && e.playCount > 0 && e.hasParticles) Burst(e, kBurst);
    if (e.playCount != s.playCount) {
      // Copies start at 0 and count their own plays, so any change is a new play.
      if (e.playCount > s.playCount) Burst(e, kBurst);
      s.playCount = e.playCount;
    }
    if (e.playing && e.loop) {
      s.pending += kStreamPerSecond * dt;
      const int n = static_cast<int>(s.pending);
      s.pending -= static_cast<float>(n);
      Burst(e, n);
    }
  }
  for (auto it = seen_.begin(); it != seen_.end();)
    it = present.count(it->first) ? std::next(it) : seen_.erase(it);
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity.y += kGravity * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [&](const Particle& p) {
    return p.age >= p.life || !present.count(p.emitter) || cleared.count(p.emitter);
  });
}

}  // namespace rf::window
