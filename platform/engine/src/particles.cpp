/*
 * Simulates particles on the fixed step and reports when they enter trigger colliders. Play resets
 * the system and either emits everything at once or leaves emission to FixedUpdate, which then
 * emits, moves, tests and expires the particles in that order. Each particle keeps a bit mask of
 * the triggers it was inside at its last test, so an entry is a bit that is set now and was clear
 * before.
 */
#include "platform/particles.h"

#include <algorithm>
#include <cmath>

#include "platform/time.h"

namespace platform {

namespace {

// One bit per trigger in the 32-bit mask; triggers beyond the first 32 are not tested.
constexpr std::size_t kTrackedTriggers = 32;

}  // namespace

// Copies the settings only: live particles, the playing state and onParticleTrigger are left out.
// `triggers` still names the original's colliders until RemapReferences runs.
ParticleSystem::ParticleSystem(const ParticleSystem& o)
    : Component(o),
      maxParticles(o.maxParticles),
      emissionRate(o.emissionRate),
      lifetime(o.lifetime),
      velocity(o.velocity),
      playOnEnable(o.playOnEnable),
      triggers(o.triggers) {}

void ParticleSystem::RemapReferences(const ReferenceMap& map) {
  for (Collider*& c : triggers) c = map.MapAs(c);
}

void ParticleSystem::OnEnable() {
  if (playOnEnable) Play();
}

void ParticleSystem::OnDisable() { Stop(); }

void ParticleSystem::Play() {
  live_.clear();
  emitted_ = 0;
  emitClock_ = 0.0f;
  playing_ = true;
  if (emissionRate <= 0.0f)
    while (emitted_ < maxParticles) Emit();
}

void ParticleSystem::Stop() {
  playing_ = false;
  live_.clear();
}

void ParticleSystem::Emit() {
  live_.push_back(Particle{transform().position(), 0.0f, 0});
  // Seeded at the spawn point, so a particle born inside a trigger does not count as entering it.
  live_.back().inside = InsideMask(live_.back().position);
  ++emitted_;
}

std::uint32_t ParticleSystem::InsideMask(Vec3 point) const {
  std::uint32_t mask = 0;
  const std::size_t n = std::min(triggers.size(), kTrackedTriggers);
  for (std::size_t i = 0; i < n; ++i) {
    const Collider* c = triggers[i];
    if (c && c->isActiveAndEnabled() && ColliderContains(*c, point)) mask |= 1u << i;
  }
  return mask;
}

void ParticleSystem::FixedUpdate() {
  if (!playing_) return;
  const float dt = Time::fixedDeltaTime();
  if (emissionRate > 0.0f) {
    emitClock_ += dt;
    // Compares the total emitted with the total due since Play, so rounding does not build up from
    // step to step. At 10 per second the first particle leaves in the first step and the second
    // after about 0.1 s. maxParticles limits the total of one play, not the number alive.
    while (emitted_ < maxParticles && emitClock_ * emissionRate >= static_cast<float>(emitted_))
      Emit();
  }
  bool entered = false;
  for (Particle& p : live_) {
    p.position += velocity * dt;
    p.age += dt;
    const std::uint32_t now = InsideMask(p.position);
    // With `inside` 01 and `now` 11 the result is 10: only the second trigger was entered.
    if (now & ~p.inside) entered = true;
    p.inside = now;
  }
  std::erase_if(live_, [this](const Particle& p) { return p.age >= lifetime; });
  if (emitted_ >= maxParticles && live_.empty()) playing_ = false;
  // Raised last: a handler may return the object to its pool, which stops this system.
  if (entered) onParticleTrigger.Raise();
}

bool ColliderContains(const Collider& collider, Vec3 worldPoint) {
  const Vec3 local = Vec3(collider.transform().worldToLocalMatrix() * glm::vec4(worldPoint, 1.0f));
  for (const Shape& s : collider.shapes) {
    // Undoes the shape's centre and rotation, so the box test can compare each axis with half the
    // full size. Points on the surface count as inside.
    const Vec3 p = glm::inverse(s.rotation) * (local - s.center);
    switch (s.kind) {
      case Shape::Kind::Box:
        if (std::abs(p.x) <= s.size.x * 0.5f && std::abs(p.y) <= s.size.y * 0.5f &&
            std::abs(p.z) <= s.size.z * 0.5f)
          return true;
        break;
      case Shape::Kind::Sphere:
        if (glm::dot(p, p) <= s.radius * s.radius) return true;
        break;
      default:
        break;
    }
  }
  return false;
}

}  // namespace platform
