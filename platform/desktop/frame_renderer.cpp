#include "platform/desktop/frame_renderer.h"

#include <epoxy/gl.h>

#include <nlohmann/json.hpp>

#include "platform/camera.h"
#include "platform/desktop/advert_cards.h"
#include "platform/desktop/view_projection.h"
#include "platform/desktop/world_texts.h"
#include "platform/input.h"
#include "platform/json_reader.h"

namespace desktop {

namespace {

// The colour of the window around the game: the banner strip's.
constexpr platform::Color kBarColor{0.12f, 0.13f, 0.2f, 1.0f};

}  // namespace

bool FrameRenderer::Init(const FrameRendererDef& def, std::string& error) {
  icons_.Read(platform::ReadJsonFile(def.assetsDir + "/desktop/icons.json"));
  looks_.Read(platform::ReadJsonFile(def.assetsDir + "/desktop/sprite_looks.json"), &icons_);
  collector_.Read(platform::ReadJsonFile(def.assetsDir + "/desktop/meshes.json"));
  scene_ = std::make_unique<SceneRenderer>();
  ui_ = std::make_unique<UiRenderer>();
  advertUi_ = std::make_unique<UiRenderer>();
  if (!atlas_.Build(def.fontPath, error, &icons_) || !scene_->Init(error) || !ui_->Init(atlas_, error) ||
      !advertUi_->Init(atlas_, error))
    return false;
  collector_.LoadModels(*scene_, def.assetsDir);
  batch_ = std::make_unique<UiBatch>(atlas_, looks_);
  advertBatch_ = std::make_unique<UiBatch>(atlas_, looks_);
  return true;
}

void FrameRenderer::Draw(int pixelWidth, int pixelHeight, const AdvertView& adverts) {
  Build(pixelWidth, pixelHeight, adverts);
  Submit();
}

void FrameRenderer::Build(int pixelWidth, int pixelHeight, const AdvertView& adverts) {
  const auto uiW = static_cast<float>(platform::Input::screenWidth());
  const auto uiH = static_cast<float>(platform::Input::screenHeight());
  windowWidth_ = pixelWidth;
  windowHeight_ = pixelHeight;
  area_ = GameAreaOf(pixelWidth, pixelHeight, uiW / uiH);
  scene_->Begin();
  viewProjection_ = platform::Mat4(1.0f);
  if (const platform::Camera* camera = platform::Camera::main())
    viewProjection_ = ViewProjectionOf(*camera, uiW / uiH);
  collector_.Collect(*scene_, lighting_);
  batch_->Clear();
  AddWorldTexts(*batch_, viewProjection_, uiW, uiH);
  batch_->AddLiveUi();
  taps_.Add(*batch_, looks_.tapMark());
  advertBatch_->Clear();
  const platform::Vec2 window(static_cast<float>(pixelWidth), static_cast<float>(pixelHeight));
  const platform::Vec2 scale(static_cast<float>(area_.width) / uiW,
                             static_cast<float>(area_.height) / uiH);
  // A dim over the game also covers the bars and the banner strip, under a full-screen card.
  platform::Color dim;
  const bool dimmed = collector_.uiModels().DimShown(dim);
  if (dimmed && adverts.card.shown) AddDimOutside(*advertBatch_, area_, window, dim);
  AddAdverts(*advertBatch_, adverts, window,
             platform::Vec2(static_cast<float>(area_.x), static_cast<float>(area_.y)) +
                 adverts.logoAnchor * scale);
  if (dimmed && !adverts.card.shown) AddDimOutside(*advertBatch_, area_, window, dim);
}

void FrameRenderer::Submit() {
  // The bars beside the game and the banner strip under it.
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, windowWidth_, windowHeight_);
  glClearColor(kBarColor.r, kBarColor.g, kBarColor.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glEnable(GL_SCISSOR_TEST);
  glScissor(area_.x, area_.y, area_.width, area_.height);
  glViewport(area_.x, area_.y, area_.width, area_.height);
  // The sky follows the light, so the day's dusk darkens it too.
  SceneLighting lit = lighting_;
  const platform::Color& l = lighting_.light;
  lit.clear = platform::Color{lighting_.clear.r * (0.3f + 0.7f * l.r),
                              lighting_.clear.g * (0.3f + 0.7f * l.g),
                              lighting_.clear.b * (0.3f + 0.7f * l.b), 1.0f};
  scene_->Draw(viewProjection_, lit);
  ui_->Draw(*batch_, static_cast<float>(platform::Input::screenWidth()),
            static_cast<float>(platform::Input::screenHeight()));
  scene_->DrawOverlay(UiModels::ViewProjection(static_cast<float>(platform::Input::screenWidth()),
                                               static_cast<float>(platform::Input::screenHeight())),
                      UiModels::Lighting());
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, windowWidth_, windowHeight_);
  advertUi_->Draw(*advertBatch_, static_cast<float>(windowWidth_),
                  static_cast<float>(windowHeight_));
}

int FrameRenderer::drawCalls() const {
  return scene_->drawCalls() + ui_->drawCalls() + advertUi_->drawCalls();
}

std::size_t FrameRenderer::instances() const { return scene_->instanceCount(); }

}  // namespace desktop
