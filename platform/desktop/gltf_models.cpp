/*
 * Loads a model file with tinygltf and flattens each mesh's primitives into one vertex list and
 * one index list. Data flows from an accessor through its buffer view to raw bytes, whose types
 * and ranges are checked before anything is copied out. Every fault goes through one throwing
 * helper, so the caller gets either the complete list of meshes or an exception, never a partial
 * result.
 */
#include "platform/desktop/gltf_models.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cstring>

#include "platform/config_error.h"

namespace desktop {

namespace {

// Never returns, so the code after a failed check can rely on the checked condition.
[[noreturn]] void Fail(const std::string& path, const std::string& why) {
  throw platform::ConfigError("model " + path + ": " + why);
}

// The bytes of an accessor and their stride, checked to lie inside the buffer.
const unsigned char* AccessorBytes(const tinygltf::Model& model, int index, int componentType,
                                   int type, std::size_t& count, std::size_t& stride,
                                   const std::string& path, const char* what) {
  if (index < 0 || index >= static_cast<int>(model.accessors.size()))
    Fail(path, std::string(what) + " names no accessor");
  const tinygltf::Accessor& a = model.accessors[static_cast<std::size_t>(index)];
  if (a.componentType != componentType || a.type != type)
    Fail(path, std::string(what) + " has the wrong element type");
  if (a.bufferView < 0 || a.bufferView >= static_cast<int>(model.bufferViews.size()))
    Fail(path, std::string(what) + " has no buffer view");
  const tinygltf::BufferView& view = model.bufferViews[static_cast<std::size_t>(a.bufferView)];
  if (view.buffer < 0 || view.buffer >= static_cast<int>(model.buffers.size()))
    Fail(path, std::string(what) + " has no buffer");
  const std::vector<unsigned char>& data =
      model.buffers[static_cast<std::size_t>(view.buffer)].data;
  const std::size_t element = static_cast<std::size_t>(
      tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(componentType)) *
      tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(type)));
  // A byteStride of 0 means the elements are tightly packed, so the step is the element's own
  // size.
  stride = view.byteStride ? view.byteStride : element;
  count = a.count;
  const std::size_t start = view.byteOffset + a.byteOffset;
  // The last element needs only its own bytes, not a full stride: three 12-byte vectors at stride
  // 24 end at start + 2 * 24 + 12 = start + 60. An empty accessor ends where it starts, which also
  // keeps count - 1 from wrapping.
  const std::size_t end = count == 0 ? start : start + (count - 1) * stride + element;
  // The first test keeps the accessor inside its view, the second keeps the view inside the loaded
  // buffer.
  if (end > view.byteOffset + view.byteLength || view.byteOffset + view.byteLength > data.size())
    Fail(path, std::string(what) + " runs past its buffer");
  return data.data() + start;
}

// Copies instead of casting the pointer, since the byte data carries no promise of float
// alignment.
platform::Vec3 ReadVec3(const unsigned char* at) {
  float v[3];
  std::memcpy(v, at, sizeof v);
  return platform::Vec3(v[0], v[1], v[2]);
}

// Adds to whatever the mesh already holds, so several primitives can share it. A throw may leave
// the mesh half filled; the exception then discards it together with the caller's list.
void AppendPrimitive(const tinygltf::Model& model, const tinygltf::Primitive& primitive,
                     MeshData& mesh, const std::string& path) {
  if (primitive.mode != TINYGLTF_MODE_TRIANGLES) Fail(path, "a primitive is not a triangle list");
  const auto position = primitive.attributes.find("POSITION");
  const auto normal = primitive.attributes.find("NORMAL");
  if (position == primitive.attributes.end() || normal == primitive.attributes.end())
    Fail(path, "a primitive lacks POSITION or NORMAL");
  std::size_t count = 0, stride = 0, normalCount = 0, normalStride = 0;
  const unsigned char* p = AccessorBytes(model, position->second, TINYGLTF_COMPONENT_TYPE_FLOAT,
                                         TINYGLTF_TYPE_VEC3, count, stride, path, "POSITION");
  const unsigned char* n =
      AccessorBytes(model, normal->second, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3,
                    normalCount, normalStride, path, "NORMAL");
  // One loop reads both arrays by the same index, so their counts must agree.
  if (normalCount != count) Fail(path, "a primitive has more or fewer normals than positions");

  platform::Color color{1.0f, 1.0f, 1.0f, 1.0f};
  if (primitive.material >= 0) {
    if (primitive.material >= static_cast<int>(model.materials.size()))
      Fail(path, "a primitive names no material");
    const tinygltf::Material& m = model.materials[static_cast<std::size_t>(primitive.material)];
    const std::vector<double>& base = m.pbrMetallicRoughness.baseColorFactor;
    // The base colour's own alpha is dropped because that slot carries the tint; a factor without
    // four values leaves the colour white.
    if (base.size() == 4)
      color = platform::Color{static_cast<float>(base[0]), static_cast<float>(base[1]),
                              static_cast<float>(base[2]), 1.0f};
    if (m.extras.Has("tint")) {
      const tinygltf::Value& tint = m.extras.Get("tint");
      if (!tint.IsNumber()) Fail(path, "the tint of material \"" + m.name + "\" is not a number");
      color.a = std::clamp(static_cast<float>(tint.GetNumberAsDouble()), 0.0f, 1.0f);
    }
  }
  // Taken before the vertices are appended: file indices count from the primitive's own first
  // vertex and must be shifted past those of earlier primitives.
  const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
  for (std::size_t i = 0; i < count; ++i)
    mesh.vertices.push_back(
        {ReadVec3(p + i * stride), glm::normalize(ReadVec3(n + i * normalStride)), color});
  // Without an index accessor the vertices are used in order, so consecutive indices are written
  // to give every primitive the same indexed form.
  if (primitive.indices < 0) {
    for (std::size_t i = 0; i < count; ++i)
      mesh.indices.push_back(first + static_cast<std::uint32_t>(i));
    return;
  }
  // Indices may come in several widths, so the accessor's own type is passed on and the loop below
  // rejects unsupported ones. An index past the accessor list gets a placeholder type, leaving
  // AccessorBytes to report it.
  const int type = primitive.indices < static_cast<int>(model.accessors.size())
                       ? model.accessors[static_cast<std::size_t>(primitive.indices)].componentType
                       : TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT;
  std::size_t indexCount = 0, indexStride = 0;
  const unsigned char* idx = AccessorBytes(model, primitive.indices, type, TINYGLTF_TYPE_SCALAR,
                                           indexCount, indexStride, path, "the indices");
  for (std::size_t i = 0; i < indexCount; ++i) {
    std::uint32_t v = 0;
    if (type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT) {
      std::memcpy(&v, idx + i * indexStride, 4);
    } else if (type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT) {
      std::uint16_t s = 0;
      std::memcpy(&s, idx + i * indexStride, 2);
      v = s;
    } else if (type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE) {
      v = idx[i * indexStride];
    } else {
      Fail(path, "the indices are not unsigned integers");
    }
    // Compared before the shift, against this primitive's count alone; otherwise an index could
    // reach another primitive's vertices. With first at 24 and count 4, a 3 becomes 27 and a 4 is
    // refused.
    if (v >= count) Fail(path, "an index is past the primitive's vertices");
    mesh.indices.push_back(first + v);
  }
  if (indexCount % 3 != 0) Fail(path, "a primitive's index count is not a multiple of three");
}

}  // namespace

std::vector<NamedMesh> LoadGltfMeshes(const std::string& path) {
  tinygltf::TinyGLTF loader;
  tinygltf::Model model;
  std::string err, warn;
  // The suffix alone picks the parser and the match is case-sensitive, so "a.GLB" is read as text
  // glTF.
  const bool binary = path.size() >= 4 && path.compare(path.size() - 4, 4, ".glb") == 0;
  const bool ok = binary ? loader.LoadBinaryFromFile(&model, &err, &warn, path)
                         : loader.LoadASCIIFromFile(&model, &err, &warn, path);
  if (!ok) Fail(path, err.empty() ? "cannot be read" : err);
  std::vector<NamedMesh> out;
  for (const tinygltf::Mesh& m : model.meshes) {
    if (m.name.empty()) Fail(path, "a mesh has no name");
    NamedMesh named{m.name, {}};
    // The primitives are appended in file order, each with its material's colour baked into its
    // vertices, so the mesh needs no material list afterwards.
    for (const tinygltf::Primitive& primitive : m.primitives)
      AppendPrimitive(model, primitive, named.mesh, path);
    out.push_back(std::move(named));
  }
  return out;
}

}  // namespace desktop
