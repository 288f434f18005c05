#pragma once
// Draws one frame of the live scene into the game's area of the window: the 3D render model
// through the main camera, multisampled in a framebuffer of its own and resolved into the window
// (drawn straight into the window where the driver has no multisampling), then the UI; then the
// adverts over the whole window (banners in the strip kept for them, cards over everything). Owns
// the renderers, the UI atlas and the authored drawing tables; every per-frame list it fills is
// reused, so a warm frame allocates nothing.
#include <memory>
#include <string>

#include "platform/desktop/advert_cards.h"
#include "platform/desktop/advert_view.h"
#include "platform/desktop/game_area.h"
#include "platform/desktop/scene_collector.h"
#include "platform/desktop/scene_renderer.h"
#include "platform/desktop/sprite_looks.h"
#include "platform/desktop/tap_marks.h"
#include "platform/desktop/ui_atlas.h"
#include "platform/desktop/ui_batch.h"
#include "platform/desktop/ui_icons.h"
#include "platform/desktop/ui_renderer.h"

namespace desktop {

/// What the frame renderer draws with.
struct FrameRendererDef {
  /// holds desktop/sprite_looks.json, icons.json, meshes.json, adverts.json and render.json
  std::string assetsDir;
  std::string fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
};

class FrameRenderer {
 public:
  /// Reads the tables, bakes the atlas and sets the GL objects up (a current context is needed);
  /// false with the reason when the font or GL fails. A malformed table is a ConfigError.
  bool Init(const FrameRendererDef& def, std::string& error);
  /// Draws the frame into a `pixelWidth` × `pixelHeight` window: Build, then Submit.
  void Draw(int pixelWidth, int pixelHeight, const AdvertView& adverts);
  /// Reads the live scene, UI and `adverts` into the queues for a window of that size (no GL).
  void Build(int pixelWidth, int pixelHeight, const AdvertView& adverts);
  /// Issues the GL calls that draw the queues.
  void Submit();
  /// Looks at this frame's input for what the next drawn frame shows (the taps' marks); called on
  /// every frame, drawn or not.
  void NoteFrame() { taps_.Note(); }
  int drawCalls() const;          ///< GL draw calls of the last frame
  std::size_t instances() const;  ///< 3D instances of the last frame
  SceneCollector& collector() { return collector_; }
  int samples() const { return samples_; }  ///< samples per pixel of the 3D scene (1: none)
  ~FrameRenderer();                         ///< frees the multisampled framebuffer

 private:
  std::unique_ptr<SceneRenderer> scene_;
  std::unique_ptr<UiRenderer> ui_;
  std::unique_ptr<UiRenderer> advertUi_;
  UiAtlas atlas_;
  IconSet icons_;
  SpriteLooks looks_;
  AdvertLook advertLook_;
  SceneCollector collector_;
  TapMarks taps_;
  std::unique_ptr<UiBatch> batch_;
  std::unique_ptr<UiBatch> advertBatch_;  // in window pixels
  int windowWidth_ = 1, windowHeight_ = 1;
  GameArea area_;
  SceneLighting lighting_;
  platform::Mat4 viewProjection_{1.0f};
  // The multisampled framebuffer the scene is drawn in, remade when the game's area resizes.
  void FitMultisampled(int width, int height);
  unsigned msFramebuffer_ = 0, msColor_ = 0, msDepth_ = 0;
  int msWidth_ = 0, msHeight_ = 0;
  int samples_ = 1;
};

}  // namespace desktop
