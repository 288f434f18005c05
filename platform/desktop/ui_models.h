#pragma once
// Models drawn inside UI elements, over the UI: the chosen cat turning in its card, the hint's
// pointing hand. Authored in assets/desktop/meshes.json as "uiModels", a list of
//   {"ui": path of the UI element, "object": path of a scene object whose renderers are drawn
//    (they are then left out of the scene), "group": the path below it of the only part drawn
//    (all of it when left out) | "shape": a shape drawn in its unit space,
//    "centre": [x, y, z] and "size": the model's centre and height in its own space,
//    "height": the model's height as a share of the element's, "raise": its centre's offset up
//    from the element's as a share of the element's half height, "face": degrees about the
//    vertical that turn the model's +X towards the viewer, "swing": degrees it turns either way,
//    "period": seconds of one swing, "tilt": degrees it leans towards the viewer}
// and "dims": [paths of UI images]: while one is shown its colour also covers the window outside
// the game's area. Everything is placed in UI pixels; the lists are reused between frames.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/desktop/game_area.h"
#include "platform/desktop/scene_renderer.h"
#include "platform/desktop/ui_batch.h"
#include "platform/object.h"
#include "platform/render.h"

namespace desktop {

class UiModels {
 public:
  /// Reads "uiModels" and "dims" of the mesh table; a ConfigError naming the member when malformed.
  void Read(const nlohmann::json& table);
  /// Binds each entry's shape name through `number` (which throws for an unknown name).
  void Bind(const std::function<std::size_t(const std::string&, const std::string&)>& number);
  /// Finds this frame's shown entries; call before IsHidden and Collect.
  void Begin();
  /// True when the renderer lies under an entry's object (drawn only in its element).
  bool IsHidden(const platform::MeshRenderer& renderer) const;
  /// Queues the shown entries' models as overlay copies at `seconds` of the real-time clock;
  /// `shapeOf` gives a renderer's shape number and `colorOf` its colour.
  void Collect(SceneRenderer& renderer, double seconds,
               const std::function<std::size_t(const platform::MeshRenderer&)>& shapeOf,
               const std::function<platform::Color(const platform::MeshRenderer&)>& colorOf);
  /// The colour of the first shown dim, false when none is shown.
  bool DimShown(platform::Color& color) const;
  /// The projection of the overlay: UI pixels of a `width` × `height` screen, Z towards the viewer.
  static platform::Mat4 ViewProjection(float width, float height);
  /// The overlay's light: white from the upper left, in front, whatever the day's light.
  static SceneLighting Lighting();

 private:
  struct Entry {
    std::string ui, object, group, shape;
    std::size_t number = 0;
    platform::Vec3 centre{0.0f};
    float size = 1.0f, height = 0.5f, raise = 0.0f, face = 0.0f, swing = 0.0f, period = 4.0f,
          tilt = 0.0f;
    platform::GameObject* shownUi = nullptr;  // this frame's element when shown
    platform::GameObject* shownObject = nullptr;
    platform::GameObject* uiObject = nullptr;  // the element, shown or not
  };
  std::vector<Entry> entries_;
  std::vector<std::string> dims_;
  std::vector<platform::GameObject*> dimObjects_;      // the dims' objects found by Begin
  std::vector<platform::MeshRenderer*> parts_;         // scratch of Collect
  std::vector<const platform::MeshRenderer*> hidden_;  // under the entries' objects, sorted
  // The paths are looked up again only when the scene's structure changed or the object found
  // no longer has its path.
  std::uint64_t foundAt_ = ~std::uint64_t{0};
};

/// Covers the window outside `area` (of a `window`-sized window, pixels) with `color`.
void AddDimOutside(UiBatch& batch, const GameArea& area, platform::Vec2 window,
                   platform::Color color);

}  // namespace desktop
