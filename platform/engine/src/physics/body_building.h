#pragma once
// Body building shared with the step: the scale floor, layer filters and poses of the bodies the
// world keeps for its colliders.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "physics/body_state.h"
#include "physics/physics_state.h"
#include "platform/object.h"

namespace platform {

// Bullet divides by the previous scale when a shape is rescaled: a zero scale (a box popping
// in from nothing) would poison the shape, so scales keep a small floor.
inline constexpr float kMinScale = 1e-4f;

inline Vec3 SafeScale(Vec3 s) {
  for (int i = 0; i < 3; ++i) s[i] = std::max(std::fabs(s[i]), kMinScale);
  return s;
}

inline int LayerOf(const GameObject& o) { return o.layer >= 0 && o.layer < 32 ? o.layer : 0; }

inline int GroupOf(int layer) { return static_cast<int>(1u << layer); }

inline btTransform PoseOf(Vec3 position, Quat rotation) {
  return btTransform(ToBt(rotation), ToBt(position));
}

/// Gives the body's shapes the world scale `scale`, with margins and inertia to match.
void Rescale(BodyState& s, Vec3 scale);
/// Gives the body the broadphase filter of `layer`, moving it between trees when it must.
void SetFilter(BodyState& s, int layer);

}  // namespace platform
