#pragma once
// Primitive meshes built on the CPU at load: box, rounded box, sphere, cylinder, capsule and cone,
// each centred on the origin with outward normals and counter-clockwise front faces. The renderer
// uploads them once beside the loaded models (gltf_models.h) and draws meshes without a model
// from these shapes.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace desktop {

/// One vertex: position, unit normal and colour; the colour's alpha is how much the drawing
/// object's colour tints it (1, the primitives' value: the object's colour alone).
struct MeshVertex {
  platform::Vec3 position;
  platform::Vec3 normal;
  platform::Color color{1.0f, 1.0f, 1.0f, 1.0f};
};

/// Triangles over shared vertices.
struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;
};

/// The primitive shapes, each of unit size (1 × 1 × 1 bounds) so an object's scale sizes it.
enum class Primitive { Box, RoundedBox, Sphere, Cylinder, Capsule, Cone, Disc, Count };

/// The primitive a mesh reference names ("Box", "RoundedBox", "Sphere", "Cylinder", "Capsule",
/// "Cone", "Disc"); false when it names none.
bool PrimitiveByName(std::string_view name, Primitive& out);
/// The name of a primitive, as PrimitiveByName reads it.
const char* PrimitiveName(Primitive primitive);

/// An axis-aligned box with the given size.
MeshData BuildBox(platform::Vec3 size);
/// A box of `size` whose edges are rounded with `radius` (clamped to half the smallest side),
/// with `segments` steps per quarter circle.
MeshData BuildRoundedBox(platform::Vec3 size, float radius, int segments);
/// A UV sphere of `radius` with `rings` latitude bands and `sectors` longitude bands.
MeshData BuildSphere(float radius, int rings, int sectors);
/// A capped cylinder along Y of `radius` and `height` with `sectors` sides.
MeshData BuildCylinder(float radius, float height, int sectors);
/// A capsule along Y: a cylinder of `radius` and total `height` ended by half spheres.
MeshData BuildCapsule(float radius, float height, int rings, int sectors);
/// A cone along Y with its base of `radius` at -height/2 and its tip at +height/2.
MeshData BuildCone(float radius, float height, int sectors);
/// A flat disc in the XZ plane facing +Y (the blob shadow's shape).
MeshData BuildDisc(float radius, int sectors);
/// The unit-sized mesh of a primitive at the renderer's level of detail.
MeshData BuildPrimitive(Primitive primitive);

}  // namespace desktop
