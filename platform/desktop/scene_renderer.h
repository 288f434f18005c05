#pragma once
// Draws the 3D scene: every primitive shape and loaded model uploaded once, instances queued per
// shape each frame and drawn with one instanced call per shape, lit by one directional light plus
// ambient. The light casts real shadows through a shadow map (one more depth-only call per shape,
// from the light), and soft blob shadows on a ground plane are drawn in one more call. The queues
// keep their storage, so a warm frame allocates nothing.
#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/desktop/gl_program.h"
#include "platform/desktop/mesh_builder.h"
#include "platform/math.h"

namespace desktop {

/// One drawn copy of a shape: its world matrix and colour (80 bytes, the GPU's layout).
struct Instance {
  platform::Mat4 model;
  platform::Color color;
};

/// The light of a frame.
struct SceneLighting {
  platform::Vec3 direction{0.3f, -1.0f, 0.45f};   ///< where the light travels (normalised on use)
  platform::Color light{1.0f, 1.0f, 1.0f, 1.0f};  ///< the directional light's colour × intensity
  float ambient = 0.5f;                           ///< share of the light's colour lighting shade
  platform::Color clear{0.55f, 0.78f, 0.93f, 1.0f};  ///< the background
  bool shadows = true;  ///< whether the light casts shadows through the shadow map
};

/// The light's view and projection for the shadow map: an orthographic box along `direction`
/// fitted around the queued instances (identity when there are none).
platform::Mat4 LightViewProjectionOf(platform::Vec3 direction,
                                     std::span<const std::vector<Instance>> queues);

class SceneRenderer {
 public:
  SceneRenderer() = default;
  ~SceneRenderer();  ///< frees the GPU objects
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  /// Builds and uploads the shapes and compiles the shaders (a current GL context is needed);
  /// false with the reason on failure.
  bool Init(std::string& error);
  void Begin();  ///< empties the queues for a new frame
  /// Uploads one more mesh after Init and returns its shape number (the primitives come first,
  /// numbered as the Primitive enum).
  std::size_t AddMesh(const MeshData& mesh);
  /// Queues one copy of `shape` at `model` in `color`.
  void Add(Primitive shape, const platform::Mat4& model, platform::Color color) {
    Add(Index(shape), model, color);
  }
  /// Queues one copy of shape number `shape` (a primitive or a mesh AddMesh uploaded).
  void Add(std::size_t shape, const platform::Mat4& model, platform::Color color) {
    queues_[shape].push_back({model, color});
  }
  /// Queues one copy of shape number `shape` for DrawOverlay.
  void AddOverlay(std::size_t shape, const platform::Mat4& model, platform::Color color) {
    overlay_.push_back({shape, {model, color}});
  }
  /// Draws the overlay queue over what the viewport holds (its depth cleared first), one call
  /// per copy: the few models shown inside UI elements.
  void DrawOverlay(const platform::Mat4& viewProjection, const SceneLighting& lighting);
  std::size_t overlayCount() const { return overlay_.size(); }  ///< overlay copies this frame
  /// Queues a blob shadow of `radius` centred at `ground` (a point on the ground).
  void AddShadow(platform::Vec3 ground, float radius, float strength);
  /// Draws the shadow map (when the lighting asks for shadows), then clears the bound framebuffer
  /// to the background and draws what is queued over the viewport.
  void Draw(const platform::Mat4& viewProjection, const SceneLighting& lighting);
  int drawCalls() const { return drawCalls_; }  ///< GL draw calls of the last Draw
  std::size_t instanceCount() const;            ///< instances queued this frame
  std::size_t queued(Primitive shape) const { return queues_[Index(shape)].size(); }

 private:
  struct Shape {
    unsigned vao = 0, vertices = 0, indices = 0, instances = 0;
    int indexCount = 0;
    std::size_t capacity = 0;  // instances the instance buffer holds
  };
  static std::size_t Index(Primitive p) { return static_cast<std::size_t>(p); }
  void Upload(Shape& shape, const MeshData& mesh);
  void Stream(Shape& shape, const std::vector<Instance>& queue);  // the instances to the GPU
  void DrawShape(Shape& shape, const std::vector<Instance>& queue);
  void DrawShadowMap();  // the queues' depth from the light, into the shadow map

  static constexpr std::size_t kShapes = static_cast<std::size_t>(Primitive::Count);
  std::vector<Shape> shapes_;
  std::vector<std::vector<Instance>> queues_;
  Shape shadowShape_{};
  std::vector<Instance> shadows_;
  std::vector<std::pair<std::size_t, Instance>> overlay_;
  std::vector<Instance> one_;  // the single copy DrawOverlay hands DrawShape
  GlProgram lit_;
  GlProgram shadow_;
  GlProgram depth_;
  unsigned shadowMap_ = 0, shadowFramebuffer_ = 0;
  platform::Mat4 lightViewProjection_{1.0f};
  int drawCalls_ = 0;
};

}  // namespace desktop
