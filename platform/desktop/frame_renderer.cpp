#include "platform/desktop/frame_renderer.h"

#include <epoxy/gl.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/camera.h"
#include "platform/config_error.h"
#include "platform/desktop/advert_cards.h"
#include "platform/desktop/view_projection.h"
#include "platform/input.h"

namespace desktop {

namespace {

nlohmann::json ReadJson(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw platform::ConfigError("cannot read " + path);
  nlohmann::json data = nlohmann::json::parse(in, nullptr, false);
  if (data.is_discarded()) throw platform::ConfigError(path + " is not valid JSON");
  return data;
}

}  // namespace

bool FrameRenderer::Init(const FrameRendererDef& def, std::string& error) {
  looks_.Read(ReadJson(def.assetsDir + "/desktop/sprite_looks.json"));
  collector_.Read(ReadJson(def.assetsDir + "/desktop/meshes.json"));
  scene_ = std::make_unique<SceneRenderer>();
  ui_ = std::make_unique<UiRenderer>();
  if (!atlas_.Build(def.fontPath, error) || !scene_->Init(error) || !ui_->Init(atlas_, error))
    return false;
  batch_ = std::make_unique<UiBatch>(atlas_, looks_);
  return true;
}

void FrameRenderer::Draw(int pixelWidth, int pixelHeight, const AdvertView& adverts) {
  Build(adverts);
  Submit(pixelWidth, pixelHeight);
}

void FrameRenderer::Build(const AdvertView& adverts) {
  const auto uiW = static_cast<float>(platform::Input::screenWidth());
  const auto uiH = static_cast<float>(platform::Input::screenHeight());
  scene_->Begin();
  viewProjection_ = platform::Mat4(1.0f);
  if (const platform::Camera* camera = platform::Camera::main())
    viewProjection_ = ViewProjectionOf(*camera, uiW / uiH);
  collector_.Collect(*scene_, lighting_);
  batch_->Clear();
  batch_->AddLiveUi();
  AddAdverts(*batch_, adverts, platform::Vec2(uiW, uiH));
}

void FrameRenderer::Submit(int pixelWidth, int pixelHeight) {
  glViewport(0, 0, pixelWidth, pixelHeight);
  // The sky follows the light, so the day's dusk darkens it too.
  SceneLighting lit = lighting_;
  const platform::Color& l = lighting_.light;
  lit.clear = platform::Color{lighting_.clear.r * (0.3f + 0.7f * l.r),
                              lighting_.clear.g * (0.3f + 0.7f * l.g),
                              lighting_.clear.b * (0.3f + 0.7f * l.b), 1.0f};
  scene_->Draw(viewProjection_, lit);
  ui_->Draw(*batch_, static_cast<float>(platform::Input::screenWidth()),
            static_cast<float>(platform::Input::screenHeight()));
}

int FrameRenderer::drawCalls() const { return scene_->drawCalls() + ui_->drawCalls(); }

std::size_t FrameRenderer::instances() const { return scene_->instanceCount(); }

}  // namespace desktop
