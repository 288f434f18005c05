#include "platform/desktop/mesh_builder.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace desktop {

using platform::Vec3;

namespace {

constexpr float kPi = 3.14159265358979f;

constexpr std::array<const char*, static_cast<int>(Primitive::Count)> kNames = {
    "Box", "RoundedBox", "Sphere", "Cylinder", "Capsule", "Cone", "Disc"};

std::uint32_t Add(MeshData& m, Vec3 p, Vec3 n) {
  m.vertices.push_back({p, glm::normalize(n)});
  return static_cast<std::uint32_t>(m.vertices.size() - 1);
}

void Triangle(MeshData& m, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  m.indices.insert(m.indices.end(), {a, b, c});
}

// A grid of rows × columns quads over vertices laid out row-major, (columns + 1) per row, with
// columns turning from +X towards +Z. Rows run downwards (-Y) unless `upwards`, which reverses
// the winding so that front faces stay outside.
void GridIndices(MeshData& m, std::uint32_t first, int rows, int columns, bool upwards) {
  const auto stride = static_cast<std::uint32_t>(columns + 1);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      const std::uint32_t a = first + static_cast<std::uint32_t>(r) * stride + c;
      const std::uint32_t b = a + 1, d = a + stride, e = d + 1;
      if (upwards) {
        Triangle(m, a, e, b);
        Triangle(m, a, d, e);
      } else {
        Triangle(m, a, b, e);
        Triangle(m, a, e, d);
      }
    }
  }
}

// A ring of `sectors` + 1 vertices (the seam repeated) at height y with radius r; normals from
// `normalY` and the radial direction.
void Ring(MeshData& m, float y, float r, float normalRadial, float normalY, int sectors) {
  for (int s = 0; s <= sectors; ++s) {
    const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(sectors);
    const Vec3 dir(std::cos(a), 0.0f, std::sin(a));
    Add(m, dir * r + Vec3(0.0f, y, 0.0f), dir * normalRadial + Vec3(0.0f, normalY, 0.0f));
  }
}

// A flat cap at height y facing up (+Y) or down.
void Cap(MeshData& m, float y, float r, bool up, int sectors) {
  const Vec3 n(0.0f, up ? 1.0f : -1.0f, 0.0f);
  const std::uint32_t centre = Add(m, Vec3(0.0f, y, 0.0f), n);
  const std::uint32_t first = centre + 1;
  for (int s = 0; s <= sectors; ++s) {
    const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(sectors);
    Add(m, Vec3(std::cos(a) * r, y, std::sin(a) * r), n);
  }
  for (int s = 0; s < sectors; ++s) {
    const std::uint32_t a = first + static_cast<std::uint32_t>(s), b = a + 1;
    // Angles grow from +X towards +Z, which seen from +Y is clockwise.
    if (up)
      Triangle(m, centre, b, a);
    else
      Triangle(m, centre, a, b);
  }
}

}  // namespace

bool PrimitiveByName(std::string_view name, Primitive& out) {
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    if (name == kNames[i]) {
      out = static_cast<Primitive>(i);
      return true;
    }
  }
  return false;
}

const char* PrimitiveName(Primitive primitive) { return kNames.at(static_cast<int>(primitive)); }

MeshData BuildBox(Vec3 size) {
  MeshData m;
  const Vec3 h = size * 0.5f;
  // Each face: its normal and two in-plane axes whose cross product is the normal.
  const std::array<std::array<Vec3, 3>, 6> faces = {{
      {Vec3(1, 0, 0), Vec3(0, 0, -1), Vec3(0, 1, 0)},
      {Vec3(-1, 0, 0), Vec3(0, 0, 1), Vec3(0, 1, 0)},
      {Vec3(0, 1, 0), Vec3(1, 0, 0), Vec3(0, 0, -1)},
      {Vec3(0, -1, 0), Vec3(1, 0, 0), Vec3(0, 0, 1)},
      {Vec3(0, 0, 1), Vec3(1, 0, 0), Vec3(0, 1, 0)},
      {Vec3(0, 0, -1), Vec3(-1, 0, 0), Vec3(0, 1, 0)},
  }};
  for (const auto& f : faces) {
    const Vec3 n = f[0], u = f[1], v = f[2];
    const std::uint32_t a = Add(m, (n - u - v) * h, n);
    const std::uint32_t b = Add(m, (n + u - v) * h, n);
    const std::uint32_t c = Add(m, (n + u + v) * h, n);
    const std::uint32_t d = Add(m, (n - u + v) * h, n);
    Triangle(m, a, b, c);
    Triangle(m, a, c, d);
  }
  return m;
}

MeshData BuildRoundedBox(Vec3 size, float radius, int segments) {
  // A sphere of `r` cut into octants, each moved out to its corner of the inner box. Rows and
  // columns repeat at the octant borders, so the quads between the repeats are the flat faces and
  // every vertex keeps its sphere normal.
  const Vec3 h = size * 0.5f;
  const float r = std::clamp(radius, 0.0f, std::min({h.x, h.y, h.z}));
  const Vec3 inner = h - Vec3(r);
  const int seg = std::max(1, segments);
  const int rows = 2 * (seg + 1), columns = 4 * (seg + 1) + 1;
  MeshData m;
  for (int i = 0; i < rows; ++i) {
    const bool upper = i <= seg;
    const int k = upper ? i : i - 1;
    const float phi = 0.5f * kPi * static_cast<float>(k) / static_cast<float>(seg);
    const float ring = std::sin(phi);
    for (int c = 0; c < columns; ++c) {
      const int q = (c / (seg + 1)) % 4;
      const int within = c == columns - 1 ? 0 : c % (seg + 1);
      const float theta =
          (static_cast<float>(q) + static_cast<float>(within) / static_cast<float>(seg)) * 0.5f *
          kPi;
      const Vec3 n(std::cos(theta) * ring, std::cos(phi), std::sin(theta) * ring);
      const Vec3 corner(q == 0 || q == 3 ? inner.x : -inner.x, upper ? inner.y : -inner.y,
                        q <= 1 ? inner.z : -inner.z);
      m.vertices.push_back({corner + n * r, n});
    }
  }
  GridIndices(m, 0, rows - 1, columns - 1, false);
  return m;
}

MeshData BuildSphere(float radius, int rings, int sectors) {
  MeshData m;
  for (int i = 0; i <= rings; ++i) {
    const float phi = kPi * static_cast<float>(i) / static_cast<float>(rings);
    Ring(m, std::cos(phi) * radius, std::sin(phi) * radius, std::sin(phi), std::cos(phi), sectors);
  }
  GridIndices(m, 0, rings, sectors, false);
  return m;
}

MeshData BuildCylinder(float radius, float height, int sectors) {
  MeshData m;
  const float h = height * 0.5f;
  Ring(m, -h, radius, 1.0f, 0.0f, sectors);
  Ring(m, h, radius, 1.0f, 0.0f, sectors);
  GridIndices(m, 0, 1, sectors, true);
  Cap(m, h, radius, true, sectors);
  Cap(m, -h, radius, false, sectors);
  return m;
}

MeshData BuildCapsule(float radius, float height, int rings, int sectors) {
  MeshData m;
  const float r = std::min(radius, height * 0.5f);
  const float half = std::max(0.0f, height * 0.5f - r);
  const int hemi = std::max(1, rings / 2);
  for (int i = 0; i <= 2 * hemi + 1; ++i) {
    const int k = i <= hemi ? i : i - 1;
    const float phi = 0.5f * kPi * static_cast<float>(k) / static_cast<float>(hemi);
    const float offset = i <= hemi ? half : -half;
    Ring(m, std::cos(phi) * r + offset, std::sin(phi) * r, std::sin(phi), std::cos(phi), sectors);
  }
  GridIndices(m, 0, 2 * hemi + 1, sectors, false);
  return m;
}

MeshData BuildCone(float radius, float height, int sectors) {
  MeshData m;
  const float h = height * 0.5f;
  // The side's normal leans up by the slope; the tip repeats per sector so each gets its normal.
  const float slope = radius / height;
  const float len = std::sqrt(1.0f + slope * slope);
  Ring(m, -h, radius, 1.0f / len, slope / len, sectors);
  Ring(m, h, 0.0f, 1.0f / len, slope / len, sectors);
  GridIndices(m, 0, 1, sectors, true);
  Cap(m, -h, radius, false, sectors);
  return m;
}

MeshData BuildDisc(float radius, int sectors) {
  MeshData m;
  Cap(m, 0.0f, radius, true, sectors);
  return m;
}

MeshData BuildPrimitive(Primitive primitive) {
  switch (primitive) {
    case Primitive::Box:
      return BuildBox(Vec3(1.0f));
    case Primitive::RoundedBox:
      return BuildRoundedBox(Vec3(1.0f), 0.15f, 3);
    case Primitive::Sphere:
      return BuildSphere(0.5f, 12, 20);
    case Primitive::Cylinder:
      return BuildCylinder(0.5f, 1.0f, 16);
    case Primitive::Capsule:
      return BuildCapsule(0.5f, 1.0f, 10, 16);
    case Primitive::Cone:
      return BuildCone(0.5f, 1.0f, 20);
    case Primitive::Disc:
    case Primitive::Count:
      break;
  }
  return BuildDisc(0.5f, 24);
}

}  // namespace desktop
