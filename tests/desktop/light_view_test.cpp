#include <gtest/gtest.h>

#include <array>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "platform/desktop/scene_renderer.h"

namespace {

using desktop::Instance;
using platform::Vec3;

Instance At(Vec3 p, float size) {
  return {glm::scale(glm::translate(platform::Mat4(1.0f), p), Vec3(size)), platform::Color{}};
}

// The shadow map's box holds every caster whole, from any light direction, and spans at least
// four metres across so that a heap of small casters does not cost a map's worth of texels each.
TEST(LightView, TheShadowMapHoldsEveryCasterWhole) {
  std::array<std::vector<Instance>, 2> queues;
  queues[0] = {At(Vec3(0.0f), 0.8f), At(Vec3(3.0f, 0.5f, -2.0f), 0.3f)};
  queues[1] = {At(Vec3(-1.5f, 0.0f, 1.0f), 0.2f)};
  const Vec3 directions[] = {{0.3f, -1.0f, 0.45f}, {0.0f, -1.0f, 0.0f}, {-0.7f, -0.2f, 0.1f}};
  for (const Vec3 d : directions) {
    const platform::Mat4 light = desktop::LightViewProjectionOf(d, queues);
    for (const auto& q : queues)
      for (const Instance& i : q)
        for (int c = 0; c < 8; ++c) {
          const glm::vec4 corner =
              i.model * glm::vec4((c & 1) ? 0.5f : -0.5f, (c & 2) ? 0.5f : -0.5f,
                                  (c & 4) ? 0.5f : -0.5f, 1.0f);
          const glm::vec4 p = light * corner;
          for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GE(p[axis], -1.0f) << d.x << "," << d.y << "," << d.z;
            EXPECT_LE(p[axis], 1.0f) << d.x << "," << d.y << "," << d.z;
          }
        }
  }
  // One small caster alone still gets a four-metre map.
  std::array<std::vector<Instance>, 1> one = {std::vector<Instance>{At(Vec3(1.0f), 0.1f)}};
  const platform::Mat4 light = desktop::LightViewProjectionOf(Vec3(0.0f, -1.0f, 0.0f), one);
  const glm::vec4 a = light * glm::vec4(1.0f, 1.0f, 1.0f, 1.0f);
  const glm::vec4 b = light * glm::vec4(2.0f, 1.0f, 1.0f, 1.0f);
  EXPECT_NEAR(glm::length(glm::vec2(b - a)), 2.0f / 4.0f, 1e-4f);
  // Nothing queued: nothing to fit.
  std::array<std::vector<Instance>, 1> none;
  EXPECT_EQ(desktop::LightViewProjectionOf(Vec3(0.0f, -1.0f, 0.0f), none), platform::Mat4(1.0f));
}

}  // namespace
