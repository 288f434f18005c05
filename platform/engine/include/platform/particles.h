#pragma once
// A minimal particle system that raises particle trigger events. [X] emission at a fixed rate up
// to a count (or all at once), straight-line motion at one world velocity, a lifetime, an event
// in each physics step in which a particle enters one of its trigger colliders (box and sphere
// shapes). [ ] gravity, spread, size or colour over time, collisions, other shapes, drawing:
// nothing of it is rendered. Particles move in the physics step, so runs repeat exactly.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/event.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/physics.h"

namespace platform {

class ParticleSystem final : public Component {
 public:
  CATBOX_COMPONENT(ParticleSystem)
  ParticleSystem() = default;
  /// Copies the settings; the copy has no particles and no subscribers.
  ParticleSystem(const ParticleSystem& o);

  int maxParticles = 1;             ///< particles of one play, at most
  float emissionRate = 0.0f;        ///< particles per second; 0 emits them all when the play starts
  float lifetime = 1.0f;            ///< seconds a particle lives
  Vec3 velocity{0.0f};              ///< world units per second, the same for every particle
  bool playOnEnable = true;         ///< plays whenever the component is enabled
  std::vector<Collider*> triggers;  ///< the colliders whose entry raises `onParticleTrigger`
  /// Raised in a physics step in which at least one particle entered a trigger collider.
  Event<> onParticleTrigger;

  void RemapReferences(const ReferenceMap& map) override;
  void OnEnable() override;
  void OnDisable() override;
  /// Emits, moves and ages the particles by one physics step and tests them against the triggers.
  void FixedUpdate() override;

  void Play();  ///< starts a play afresh: no particles, emission from the system's position
  void Stop();  ///< ends the play and removes every particle
  bool isPlaying() const { return playing_; }                 ///< true from Play until Stop
  std::size_t particleCount() const { return live_.size(); }  ///< particles alive now

 private:
  struct Particle {
    Vec3 position{0.0f};
    float age = 0.0f;
    std::uint32_t inside = 0;  // one bit per trigger (the first 32) the particle is in
  };

  void Emit();
  std::uint32_t InsideMask(Vec3 point) const;

  bool playing_ = false;
  int emitted_ = 0;
  float emitClock_ = 0.0f;
  std::vector<Particle> live_;  // reused between plays
};

/// True when the world point lies inside a box or sphere shape of `collider` (other shapes never).
bool ColliderContains(const Collider& collider, Vec3 worldPoint);

}  // namespace platform
