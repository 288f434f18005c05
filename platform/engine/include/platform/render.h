#pragma once
// The render model: plain components that front ends read to draw a frame. A mesh renderer draws
// a mesh at its object's world pose with a material; a light lights the scene. The headless
// front end draws nothing, but can list what a frame would draw (DrawList).
#include <string>
#include <vector>

#include "platform/material.h"
#include "platform/math.h"
#include "platform/object.h"

namespace platform {

/// Draws a mesh with a material at its object's world pose while active and enabled.
class MeshRenderer : public Component {
 public:
  CATBOX_COMPONENT(MeshRenderer)
  MeshRenderer() = default;
  /// A copy shares the original's material reference.
  MeshRenderer(const MeshRenderer& o)
      : Component(o), mesh(o.mesh), sharedMaterial(o.sharedMaterial) {}

  std::string mesh;            ///< resource name of the mesh drawn
  MaterialRef sharedMaterial;  ///< the material drawn with, shared with whoever holds it
  /// This renderer's own material: on first use a copy of the shared one replaces it, so that
  /// changing the result changes this renderer alone.
  Material& material();

 private:
  std::weak_ptr<Material> own_;  // the copy material() made
};

/// A directional light.
class Light : public Component {
 public:
  CATBOX_COMPONENT(Light)
  Color color{1, 1, 1, 1};            ///< colour of the light
  float intensity = 1.0f;             ///< brightness multiplier
  Vec3 direction{0.0f, -1.0f, 0.0f};  ///< world direction the light travels in
};

/// Instances of one mesh drawn with one material in a frame.
struct DrawBatch {
  const std::string* mesh;   ///< the mesh resource name
  const Material* material;  ///< the material (null: a renderer without one)
  int instances;             ///< active renderers drawing this pair
};

class DrawList {
 public:
  /// Fills `out` (cleared first) with what a frame would draw now: one batch per mesh and
  /// material, in the order of their first active renderer.
  static void Collect(std::vector<DrawBatch>& out);
};

}  // namespace platform
