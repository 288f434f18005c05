#pragma once
// Reads the live render model (mesh renderers, their materials, the light) into the scene
// renderer's queues each frame. Mesh names map to primitive shapes through
// assets/desktop/meshes.json:
//   "shapes"         {mesh name: shape}, shapes as PrimitiveByName reads them
//   "prefixes"       {name prefix: shape} for families of meshes ("coin_" for every coin look)
//   "fallback"       the shape of any other mesh (its name is logged once)
//   "shadows"        {mesh name: radius factor}: those meshes cast a blob shadow on the ground
//                    below them, its radius the factor times half the object's width
//   "shadowStrength" darkness of a shadow's centre, 0..1
// The lists it walks are reused, so a warm frame allocates nothing.
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/desktop/scene_renderer.h"
#include "platform/render.h"

namespace desktop {

class SceneCollector {
 public:
  /// Reads the mesh table; a ConfigError naming the member when malformed.
  void Read(const nlohmann::json& table);
  /// The shape that draws a mesh of this name.
  Primitive ShapeOf(std::string_view mesh);
  /// Queues every active mesh renderer and takes the light of the first active light.
  void Collect(SceneRenderer& renderer, SceneLighting& lighting);
  float groundY = 0.0f;  ///< height of the ground the blob shadows lie on

 private:
  std::map<std::string, Primitive, std::less<>> shapes_;
  std::vector<std::pair<std::string, Primitive>> prefixes_;
  std::map<std::string, float, std::less<>> shadows_;
  std::set<std::string, std::less<>> reported_;  // unknown meshes already logged
  Primitive fallback_ = Primitive::RoundedBox;
  float shadowStrength_ = 0.35f;
  std::vector<platform::MeshRenderer*> renderers_;
  std::vector<platform::Light*> lights_;
};

}  // namespace desktop
