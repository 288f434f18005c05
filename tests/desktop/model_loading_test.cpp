/*
 * Checks the path from a mesh table to the shape number an object is drawn with. A SceneCollector
 * reads the table, the model files it names are loaded into meshes, and Bind then takes a map from
 * mesh name to number, after which ShapeOf can answer. Read must come before Bind, and Bind before
 * ShapeOf. The first test runs the committed assets through this path, the next two use small
 * inline tables with made-up numbers, and the last gives the loader generated one-triangle files,
 * one sound and the others each with a single fault.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>

#include "platform/config_error.h"
#include "platform/desktop/gltf_models.h"
#include "platform/desktop/scene_collector.h"

namespace {

using desktop::LoadGltfMeshes;
using desktop::Primitive;
using desktop::SceneCollector;

// A missing file gives the parser no input, so it throws and the test fails instead of going on
// with an empty table.
nlohmann::json MeshTable() {
  std::ifstream in(std::string(CATBOX_ASSETS_DIR) + "/desktop/meshes.json");
  return nlohmann::json::parse(in);
}

// Every model file the mesh table names loads, each mesh is a sound triangle list whose tints lie
// in 0..1, and every shape the table names is a primitive or one of those meshes.
TEST(Models, TheCommittedModelsLoadAndCoverTheMeshTable) {
  const nlohmann::json table = MeshTable();
  SceneCollector collector;
  collector.Read(table);
  // With no files listed, the loop below would check nothing.
  ASSERT_FALSE(collector.modelFiles().empty());
  std::map<std::string, std::size_t, std::less<>> numbers;
  // Mesh numbers start after the built-in primitives, so a number below Primitive::Count can't
  // also mean a loaded mesh.
  std::size_t next = static_cast<std::size_t>(Primitive::Count);
  for (const std::string& file : collector.modelFiles()) {
    for (const auto& m : LoadGltfMeshes(std::string(CATBOX_ASSETS_DIR) + "/" + file)) {
      SCOPED_TRACE(file + ": " + m.name);
      ASSERT_FALSE(m.mesh.indices.empty());
      ASSERT_EQ(m.mesh.indices.size() % 3, 0u);
      for (std::uint32_t i : m.mesh.indices) ASSERT_LT(i, m.mesh.vertices.size());
      // The tint travels in the vertex colour's alpha, so that is the channel held to 0..1.
      for (const auto& v : m.mesh.vertices) {
        ASSERT_GE(v.color.a, 0.0f);
        ASSERT_LE(v.color.a, 1.0f);
        ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-3f);
      }
      EXPECT_TRUE(numbers.emplace(m.name, next++).second) << "a second mesh of this name";
    }
  }
  // Bind throws on a shape it can't resolve, so getting through it shows that the table is
  // covered.
  ASSERT_NO_THROW(collector.Bind(numbers));
  // The cats, the fifteen coin looks and the sleeping head are models of their own.
  for (const char* mesh : {"cat_head", "cat_body", "cat_ear", "cat_hand", "coin_0", "coin_14"})
    EXPECT_EQ(collector.ShapeOf(mesh), numbers.at(mesh)) << mesh;
  EXPECT_EQ(numbers.count("cat_head_asleep"), 1u);
  for (int level = 0; level < 15; ++level)
    EXPECT_EQ(numbers.count("coin_" + std::to_string(level)), 1u) << level;
}

// The first case fits both Tiger rules and must get 10 from the one that also names the object;
// "Paw" fits only the second and gets 11. Lion and BoxWood fit no rule and fall back to the
// "shapes" entry of their mesh, a primitive here.
TEST(Models, RulesPickAShapeByMeshMaterialAndObject) {
  SceneCollector collector;
  collector.Read(nlohmann::json::parse(R"({
    "models": ["m.gltf"],
    "shapes": {"box": "Box", "sphere": "Sphere"},
    "rules": [
      {"mesh": "sphere", "material": "Tiger", "object": "Head", "shape": "head"},
      {"mesh": "sphere", "material": "Tiger", "shape": "paw"},
      {"mesh": "box", "material": "Ground", "shape": "field"}
    ]})"));
  const std::map<std::string, std::size_t, std::less<>> models = {
      {"head", 10}, {"paw", 11}, {"field", 12}};
  collector.Bind(models);
  const std::size_t box = static_cast<std::size_t>(Primitive::Box);
  const std::size_t sphere = static_cast<std::size_t>(Primitive::Sphere);
  struct Case {
    const char *mesh, *material, *object;
    std::size_t shape;
  };
  for (const Case& c : {Case{"sphere", "Tiger", "Head", 10}, Case{"sphere", "Tiger", "Paw", 11},
                        Case{"sphere", "Lion", "Head", sphere}, Case{"box", "Ground", "", 12},
                        Case{"box", "BoxWood", "Look", box}})
    EXPECT_EQ(collector.ShapeOf(c.mesh, c.material, c.object), c.shape)
        << c.mesh << " " << c.material << " " << c.object;
}

// The model map does hold "cat", but that is the table's key. Bind has to look up the value,
// "kitten", and name it in the error.
TEST(Models, ATableNamingAShapeNoModelHasIsRefused) {
  SceneCollector collector;
  collector.Read(nlohmann::json::parse(R"({"models": ["m.gltf"], "shapes": {"cat": "kitten"}})"));
  const std::map<std::string, std::size_t, std::less<>> models = {{"cat", 7}};
  try {
    collector.Bind(models);
    FAIL() << "bound an unknown shape";
  } catch (const platform::ConfigError& e) {
    EXPECT_NE(std::string(e.what()).find("\"kitten\""), std::string::npos) << e.what();
  }
}

// A one-triangle file whose accessors, mode or material can be spoiled by one replacement.
std::string Triangle(const std::string& mode, const std::string& indexCount,
                     const std::string& tint) {
  // Three positions, three normals (+Y) and three indices 0, 1, 2 as unsigned ints.
  const std::string buffer =
      "AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAAAAAAIA/"  // positions
      "AAAAAAAAgD8AAAAAAAAAAAAAgD8AAAAAAAAAAAAAgD8AAAAA"  // normals
      "AAAAAAEAAAACAAAA";                                 // indices
  // Mode and tint are pasted in as raw JSON, so a string tint must bring its own quotes. The index
  // count changes only the accessor: the view stays at 12 bytes, three 4-byte indices, so a count
  // of 4 asks for 16 and overruns it.
  return R"({"asset": {"version": "2.0"},
    "meshes": [{"name": "tri", "primitives": [{"attributes": {"POSITION": 0, "NORMAL": 1},
      "indices": 2, "material": 0, "mode": )" +
         mode + R"(}]}],
    "materials": [{"name": "m", "extras": {"tint": )" +
         tint + R"(}}],
    "accessors": [
      {"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3", "min": [0,0,0], "max": [1,0,1]},
      {"bufferView": 1, "componentType": 5126, "count": 3, "type": "VEC3"},
      {"bufferView": 2, "componentType": 5125, "count": )" +
         indexCount + R"(, "type": "SCALAR"}],
    "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36},
                    {"buffer": 0, "byteOffset": 36, "byteLength": 36},
                    {"buffer": 0, "byteOffset": 72, "byteLength": 12}],
    "buffers": [{"byteLength": 84, "uri": "data:application/octet-stream;base64,)" +
         buffer + R"("}]})";
}

TEST(Models, AFaultyModelFileIsRefusedWithItsFault) {
  const std::string path = ::testing::TempDir() + "catbox_model_test.gltf";
  struct Case {
    std::string text, fault;  // an empty fault: the file loads
  };
  // In glTF, mode 4 is triangles and mode 1 is lines. For text that isn't JSON, the error must
  // name the file.
  const Case cases[] = {
      {Triangle("4", "3", "0.25"), ""},
      {Triangle("1", "3", "0.25"), "not a triangle list"},
      {Triangle("4", "4", "0.25"), "runs past its buffer"},
      {Triangle("4", "3", "\"red\""), "tint"},
      {"{ not json", "catbox_model_test.gltf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // loader opens the path. Each case overwrites the file of the one before.
    std::ofstream(path) << c.text;
    if (c.fault.empty()) {
      const auto meshes = LoadGltfMeshes(path);
      ASSERT_EQ(meshes.size(), 1u);
      EXPECT_EQ(meshes[0].name, "tri");
      EXPECT_EQ(meshes[0].mesh.indices.size(), 3u);
      EXPECT_FLOAT_EQ(meshes[0].mesh.vertices[0].color.a, 0.25f);
      continue;
    }
    try {
      LoadGltfMeshes(path);
      ADD_FAILURE() << "loaded";
    } catch (const platform::ConfigError& e) {
      EXPECT_NE(std::string(e.what()).find(c.fault), std::string::npos) << e.what();
    }
  }
  std::remove(path.c_str());
}

}  // namespace
