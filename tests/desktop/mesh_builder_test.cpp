/*
 * Builds each primitive mesh and checks its geometry by measurement instead of comparing it with
 * stored vertices. One helper takes the extent of a mesh, the other walks its triangles and
 * compares winding, normals and position. The outward check measures from the origin, so it suits
 * convex shapes centred there. The remaining tests cover builders called with explicit sizes, and
 * the lookup between primitives and their names.
 */
#include "platform/desktop/mesh_builder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using desktop::MeshData;
using desktop::Primitive;
using platform::Vec3;

struct Bounds {
  // Starts inside out, so the first vertex replaces both ends. A mesh without vertices keeps a
  // negative size and fails the size checks.
  Vec3 min{1e9f}, max{-1e9f};
};

Bounds BoundsOf(const MeshData& m) {
  Bounds b;
  for (const auto& v : m.vertices) {
    b.min = glm::min(b.min, v.position);
    b.max = glm::max(b.max, v.position);
  }
  return b;
}

// Every triangle winds counter-clockwise seen from outside: its face normal agrees with the
// normals of its vertices, and points away from the shape's centre.
void ExpectOutwardFaces(const MeshData& m, const std::string& name) {
  ASSERT_FALSE(m.indices.empty()) << name;
  ASSERT_EQ(m.indices.size() % 3, 0u) << name;
  int inward = 0, degenerate = 0;
  for (std::size_t i = 0; i < m.indices.size(); i += 3) {
    ASSERT_LT(m.indices[i + 2], m.vertices.size()) << name;
    const auto& a = m.vertices[m.indices[i]];
    const auto& b = m.vertices[m.indices[i + 1]];
    const auto& c = m.vertices[m.indices[i + 2]];
    const Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
    if (glm::length(face) < 1e-6f) {
      ++degenerate;
      continue;
    }
    const Vec3 centroid = (a.position + b.position + c.position) / 3.0f;
    // The two tests catch different mistakes: if winding and normals were both flipped they would
    // still agree with each other, and only the comparison with the centroid would show it.
    if (glm::dot(face, a.normal + b.normal + c.normal) <= 0.0f || glm::dot(face, centroid) <= 0.0f)
      ++inward;
  }
  EXPECT_EQ(inward, 0) << name << ": triangles facing inwards";
  // Poles and a cone's tip collapse some triangles; most of the surface must be real.
  EXPECT_LT(degenerate * 2, static_cast<int>(m.indices.size()) / 3) << name;
  for (const auto& v : m.vertices) EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f) << name;
}

TEST(MeshBuilder, EveryPrimitiveIsUnitSizedWithOutwardFaces) {
  struct Case {
    Primitive shape;
    Vec3 size;
  };
  const Case cases[] = {
      {Primitive::Box, Vec3(1.0f)},
      {Primitive::RoundedBox, Vec3(1.0f)},
      {Primitive::Sphere, Vec3(1.0f)},
      {Primitive::Cylinder, Vec3(1.0f)},
      {Primitive::Capsule, Vec3(1.0f)},
      {Primitive::Cone, Vec3(1.0f)},
      {Primitive::Disc, Vec3(1.0f, 0.0f, 1.0f)},
  };
  for (const Case& c : cases) {
    const std::string name = desktop::PrimitiveName(c.shape);
    const MeshData m = desktop::BuildPrimitive(c.shape);
    const Bounds b = BoundsOf(m);
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(b.max[axis] - b.min[axis], c.size[axis], 1e-3f) << name << " axis " << axis;
      EXPECT_NEAR(b.max[axis] + b.min[axis], 0.0f, 1e-3f) << name << " axis " << axis;
    }
    // The disc is flat and lies in the plane y = 0, so its face normals are perpendicular to every
    // centroid. The dot product would be 0 and count as inward.
    if (c.shape != Primitive::Disc) ExpectOutwardFaces(m, name);
  }
}

TEST(MeshBuilder, RoundedBoxHasFlatFacesAndRoundCorners) {
  const MeshData m = desktop::BuildRoundedBox(Vec3(2.0f, 1.0f, 4.0f), 0.25f, 3);
  ExpectOutwardFaces(m, "rounded box");
  const Bounds b = BoundsOf(m);
  EXPECT_NEAR(b.max.x, 1.0f, 1e-4f);
  EXPECT_NEAR(b.max.y, 0.5f, 1e-4f);
  EXPECT_NEAR(b.max.z, 2.0f, 1e-4f);
  // No vertex pokes out at a corner: each lies within `radius` of the inner box.
  const Vec3 inner(0.75f, 0.25f, 1.75f);
  for (const auto& v : m.vertices) {
    // Clamping at zero drops the axes on which the vertex is within the inner box. A point on the
    // flat x face leaves (0.25, 0, 0), length 0.25, while a sharp corner at (1, 0.5, 2) would
    // leave 0.25 on all three axes, length about 0.43, and fail.
    const Vec3 outside = glm::max(glm::abs(v.position) - inner, Vec3(0.0f));
    EXPECT_LE(glm::length(outside), 0.25f + 1e-4f);
  }
}

TEST(MeshBuilder, CapsuleKeepsItsHeightWhenTheRadiusIsTooLarge) {
  // A radius of 2 cannot fit a height of 1, so it is cut to half the height: the result is 1 high
  // and 1 wide.
  const MeshData m = desktop::BuildCapsule(2.0f, 1.0f, 8, 12);
  const Bounds b = BoundsOf(m);
  EXPECT_NEAR(b.max.y - b.min.y, 1.0f, 1e-4f);
  EXPECT_NEAR(b.max.x - b.min.x, 1.0f, 1e-3f);
}

TEST(MeshBuilder, PrimitivesAreFoundByName) {
  // Count closes the enumeration, so a primitive added before it is tested here without further
  // change and needs a name that leads back to it.
  for (int i = 0; i < static_cast<int>(Primitive::Count); ++i) {
    Primitive p{};
    const auto shape = static_cast<Primitive>(i);
    ASSERT_TRUE(desktop::PrimitiveByName(desktop::PrimitiveName(shape), p));
    EXPECT_EQ(p, shape);
  }
  Primitive p{};
  EXPECT_FALSE(desktop::PrimitiveByName("Teapot", p));
  EXPECT_FALSE(desktop::PrimitiveByName("box", p));
}

}  // namespace
