#pragma once
// Reads the meshes of a glTF 2.0 file (.gltf with its buffers, or .glb) through tinygltf into
// the renderer's vertex layout. Each mesh becomes one MeshData holding all its triangle
// primitives; a vertex takes its primitive's material colour, and the material's `extras.tint`
// (0 to 1, default 1) says how much the drawing object's colour tints it. Textures, node
// transforms, skins and animations are not read: the models are authored in the unit space of
// the scene object that draws them.
#include <string>
#include <utility>
#include <vector>

#include "platform/desktop/mesh_builder.h"

namespace desktop {

/// One named mesh of a model file.
struct NamedMesh {
  std::string name;
  MeshData mesh;
};

/// The meshes of the glTF file at `path`, in file order; a ConfigError naming the file and the
/// fault when it cannot be read, is not glTF, or holds a primitive that is not an indexed or plain
/// triangle list with float positions and normals.
std::vector<NamedMesh> LoadGltfMeshes(const std::string& path);

}  // namespace desktop
