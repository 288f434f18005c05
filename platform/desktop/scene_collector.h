#pragma once
// Reads the live render model (mesh renderers, their materials, the light) into the scene
// renderer's queues each frame. What draws a mesh is authored in assets/desktop/meshes.json:
//   "models"         [paths under the assets folder of glTF files]: each of their meshes is a
//                    shape by its name, beside the primitives (Box, RoundedBox, Sphere, Cylinder,
//                    Capsule, Cone, Disc)
//   "shapes"         {mesh name: shape}
//   "prefixes"       {name prefix: shape} for families of meshes
//   "rules"          [{"mesh", "material", "object", "shape"}]: a renderer of that mesh whose
//                    material and object have those names (either may be left out) draws that
//                    shape; the first rule that matches wins over "shapes"
//   "fallback"       the shape of any other mesh (its name is logged once)
//   "colorFrom"      {"materials": [names], "group": child name}: a renderer with one of those
//                    materials takes the colour of the first renderer of another material among
//                    the children of the object named `group` that is a child of its object or
//                    of one of its three nearest ancestors (the coloured part of a cat colours all
//                    of it)
//   "shadows"        {mesh name: radius factor}: those meshes cast a blob shadow on the ground
//                    below them, its radius the factor times half the object's width
//   "shadowStrength" darkness of a shadow's centre, 0..1
//   "asleep"         {mesh name: shape}: a renderer of that mesh under one of the objects the
//                    asleep list names draws that shape (a sleeping cat's closed eyes)
//   "uiModels", "dims" models drawn inside UI elements (ui_models.h)
// What the table gives a renderer is remembered per renderer and looked up again only when its
// mesh, material or object name changes. The lists it walks and that memo are reused, so a warm
// frame allocates nothing.
#include <cstddef>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/desktop/scene_renderer.h"
#include "platform/desktop/ui_models.h"
#include "platform/render.h"

namespace desktop {

class SceneCollector {
 public:
  /// Reads the mesh table; a ConfigError naming the member when malformed.
  void Read(const nlohmann::json& table);
  /// The model files the table names, as written there.
  const std::vector<std::string>& modelFiles() const { return modelFiles_; }
  /// Loads the table's model files from `assetsDir` into `renderer` and binds the shape names;
  /// a ConfigError names a file that cannot be read or a shape that no file or primitive has.
  void LoadModels(SceneRenderer& renderer, const std::string& assetsDir);
  /// Binds the shape names to shape numbers: the primitives' and those in `models`.
  void Bind(const std::map<std::string, std::size_t, std::less<>>& models);
  /// The shape number that draws a renderer of this mesh, material and object name.
  std::size_t ShapeOf(std::string_view mesh, std::string_view material = {},
                      std::string_view object = {});
  /// Queues every active mesh renderer and takes the light of the first active light; the
  /// renderers that UI elements show go to the overlay queue instead.
  void Collect(SceneRenderer& renderer, SceneLighting& lighting);
  const UiModels& uiModels() const { return ui_; }  ///< the models shown inside UI elements
  /// Fills the list of objects drawn asleep, asked once a frame (the list is emptied first).
  using AsleepFill = std::function<void(std::vector<const platform::GameObject*>&)>;
  void SetAsleepFill(AsleepFill fill) { asleepFill_ = std::move(fill); }
  float groundY = 0.0f;  ///< height of the ground the blob shadows lie on

 private:
  struct Rule {
    std::string mesh, material, object, shape;
    std::size_t number = 0;
  };
  struct Named {
    std::string shape;
    std::size_t number = 0;
  };
  // What the table gives one renderer, for the mesh, material and object name it had then.
  struct Memo {
    const platform::Material* material = nullptr;
    std::string mesh, object, materialName;
    std::size_t shape = 0;
    std::size_t asleepShape = 0;
    bool asleep = false;    // whether the mesh has an asleep shape
    bool inherits = false;  // whether the material takes its colour from the group
    float shadow = -1.0f;   // the blob shadow's radius factor, below 0 for none
  };
  const Memo& MemoOf(const platform::MeshRenderer& renderer);
  void Remember(Memo& memo, const platform::MeshRenderer& renderer);
  void Bind(const std::map<std::string, std::size_t, std::less<>>& models, bool loaded);
  platform::Color ColorOf(const platform::MeshRenderer& renderer, bool inherits) const;
  std::size_t ShapeFor(const platform::MeshRenderer& renderer);
  bool Inherits(const platform::Material* material) const;
  bool Asleep(const platform::Transform& object) const;

  std::vector<std::string> modelFiles_;
  std::map<std::string, Named, std::less<>> shapes_;
  std::vector<std::pair<std::string, Named>> prefixes_;
  std::vector<Rule> rules_;
  std::set<std::string, std::less<>> rulesMeshes_;  // meshes some rule names
  std::map<std::string, float, std::less<>> shadows_;
  std::set<std::string, std::less<>> reported_;  // unknown meshes already logged
  std::vector<std::string> inherit_;
  std::string group_;
  Named fallback_{"RoundedBox", static_cast<std::size_t>(Primitive::RoundedBox)};
  float shadowStrength_ = 0.35f;
  UiModels ui_;
  std::map<std::string, Named, std::less<>> asleepShapes_;
  AsleepFill asleepFill_;
  std::vector<const platform::GameObject*> asleep_;
  std::vector<platform::MeshRenderer*> renderers_;
  std::vector<platform::Light*> lights_;
  // The memos, and slots addressed by the renderer's address that point into them (a small table
  // that stays in cache); all are forgotten at once when half the slots are taken.
  struct Slot {
    const platform::MeshRenderer* renderer = nullptr;  // null: free
    std::size_t memo = 0;
  };
  std::vector<Slot> slots_;
  std::vector<Memo> memos_;  // the first memoCount_ are in use; the rest keep their storage
  std::size_t memoCount_ = 0;
};

}  // namespace desktop
