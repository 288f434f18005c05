/*
 * Draws a frame in two halves that share the members as state. Init loads the tables, builds the
 * atlas and settles the sample count and shadows once. Build then fills the scene, UI and advert
 * queues and stores the window size, game area and view projection; Submit reads all of these
 * back, so it has to follow a Build. The scene goes through a multisampled framebuffer while
 * samples_ is above 1, the game's UI is clipped to the game area, and the adverts come last over
 * the whole window.
 */
#include "platform/desktop/frame_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "platform/camera.h"
#include "platform/config_error.h"
#include "platform/desktop/advert_cards.h"
#include "platform/desktop/view_projection.h"
#include "platform/desktop/world_texts.h"
#include "platform/input.h"
#include "platform/json_reader.h"

namespace desktop {

namespace {

// How the scene is drawn, from assets/desktop/render.json: the "gpu" profile, or the "software"
// one where GL runs on the CPU (a renderer named in "softwareRenderers"), whose multisampling and
// shadow pass each cost several times the frame. CATBOX_RENDER_PROFILE=gpu or software picks one
// whatever the renderer (pictures made in a virtual display ask for the GPU's look).
struct RenderProfile {
  int samples = 1;
  bool shadows = false;
};

// Needs a current GL context for the renderer's name. Only the chosen profile's object is checked.
RenderProfile ReadProfile(const nlohmann::json& table, const std::string& path) {
  const auto names = table.find("softwareRenderers");
  if (names == table.end() || !names->is_array())
    throw platform::ConfigError(path + ": \"softwareRenderers\" is not a list of names");
  std::string chosen = "gpu";
  // glGetString returns null on an error, and a std::string must not be built from null.
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const std::string name = renderer ? renderer : "";
  // An entry matches when it occurs anywhere in the renderer's name, case included; entries that
  // are not strings are skipped.
  for (const auto& n : *names)
    if (n.is_string() && name.find(n.get<std::string>()) != std::string::npos) chosen = "software";
#ifdef __EMSCRIPTEN__
  // The page draws the scene straight into WebGL's canvas: its shadow and multisample passes are
  // not carried over to WebGL 2 yet, so the page takes the software profile on any renderer.
  chosen = "software";
#endif
  // Tested last so that it overrides both choices above; a value other than the two names is
  // ignored.
  if (const char* forced = std::getenv("CATBOX_RENDER_PROFILE");
      forced && (std::string(forced) == "gpu" || std::string(forced) == "software"))
    chosen = forced;
  const auto it = table.find(chosen);
  if (it == table.end() || !it->is_object())
    throw platform::ConfigError(path + ": \"" + chosen + "\" is not an object");
  const auto samples = it->find("samples");
  const auto shadows = it->find("shadows");
  // The type is tested before get<int>, so a wrong type ends in the ConfigError below and not in
  // an exception of the JSON library.
  if (samples == it->end() || !samples->is_number_integer() || samples->get<int>() < 1 ||
      samples->get<int>() > 16)
    throw platform::ConfigError(path + ": \"" + chosen +
                                "\".\"samples\" is not a whole number from 1 to 16");
  if (shadows == it->end() || !shadows->is_boolean())
    throw platform::ConfigError(path + ": \"" + chosen + "\".\"shadows\" is not true or false");
  return RenderProfile{samples->get<int>(), shadows->get<bool>()};
}

}  // namespace

bool FrameRenderer::Init(const FrameRendererDef& def, std::string& error) {
  // The order matters: the looks are read against the icons, and the atlas below takes both the
  // icons and the looks' outline width.
  icons_.Read(platform::ReadJsonFile(def.assetsDir + "/desktop/icons.json"));
  looks_.Read(platform::ReadJsonFile(def.assetsDir + "/desktop/sprite_looks.json"), &icons_);
  collector_.Read(platform::ReadJsonFile(def.assetsDir + "/desktop/meshes.json"));
  advertLook_.Read(platform::ReadJsonFile(def.assetsDir + "/desktop/adverts.json"));
  scene_ = std::make_unique<SceneRenderer>();
  ui_ = std::make_unique<UiRenderer>();
  advertUi_ = std::make_unique<UiRenderer>();
  // The chain stops at the first failure, which leaves its reason in `error`.
  if (!atlas_.Build(def.fontPath, error, &icons_, looks_.outlineWidth()) || !scene_->Init(error) ||
      !ui_->Init(atlas_, error) || !advertUi_->Init(atlas_, error))
    return false;
  collector_.LoadModels(*scene_, def.assetsDir);
  batch_ = std::make_unique<UiBatch>(atlas_, looks_);
  advertBatch_ = std::make_unique<UiBatch>(atlas_, looks_);
  const std::string renderPath = def.assetsDir + "/desktop/render.json";
  const RenderProfile profile = ReadProfile(platform::ReadJsonFile(renderPath), renderPath);
  GLint most = 1;
  glGetIntegerv(GL_MAX_SAMPLES, &most);
  // A profile asking for 8 samples on a driver that allows 4 gets 4. The inner max keeps the upper
  // bound at 1 or more, as std::clamp requires bounds in order.
  samples_ = std::clamp(profile.samples, 1, std::max(1, static_cast<int>(most)));
  lighting_.shadows = profile.shadows;
  return true;
}

FrameRenderer::~FrameRenderer() {
  // The ids stay 0 until FitMultisampled makes them. Once made, the GL context must still be
  // current here, which is why the front end resets the renderer before it closes the window.
  if (msFramebuffer_) glDeleteFramebuffers(1, &msFramebuffer_);
  const GLuint buffers[] = {msColor_, msDepth_};
  for (GLuint b : buffers)
    if (b) glDeleteRenderbuffers(1, &b);
}

void FrameRenderer::FitMultisampled(int width, int height) {
  // Storage is remade only when the size changes, so frames of a steady size return here.
  if (samples_ <= 1 || (width == msWidth_ && height == msHeight_)) return;
  if (!msFramebuffer_) {
    glGenFramebuffers(1, &msFramebuffer_);
    glGenRenderbuffers(1, &msColor_);
    glGenRenderbuffers(1, &msDepth_);
  }
  glBindRenderbuffer(GL_RENDERBUFFER, msColor_);
  // Colour and depth take the same sample count and size; with differing counts the framebuffer
  // would be incomplete.
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, msDepth_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, msFramebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColor_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msDepth_);
  // A driver that cannot make it draws the scene straight into the window instead.
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) samples_ = 1;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // Recorded after a failure too, but samples_ is then 1 and the first test above returns on later
  // calls.
  msWidth_ = width;
  msHeight_ = height;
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
  // Without a main camera the identity matrix stands, not the last frame's view.
  viewProjection_ = platform::Mat4(1.0f);
  if (const platform::Camera* camera = platform::Camera::main())
    viewProjection_ = ViewProjectionOf(*camera, uiW / uiH);
  collector_.Collect(*scene_, lighting_);
  // Emptied on each Build, so drawing the same state again, as FrontEnd::Redraw does, does not
  // queue the UI twice.
  batch_->Clear();
  AddWorldTexts(*batch_, viewProjection_, uiW, uiH);
  batch_->AddLiveUi();
  taps_.Add(*batch_, looks_.tapMark());
  advertBatch_->Clear();
  const platform::Vec2 window(static_cast<float>(pixelWidth), static_cast<float>(pixelHeight));
  // Window pixels per UI unit: with a UI 1080 wide in an area 540 wide the scale is 0.5, so a logo
  // anchor at x 200 lands 100 pixels right of area_.x.
  const platform::Vec2 scale(static_cast<float>(area_.width) / uiW,
                             static_cast<float>(area_.height) / uiH);
  // A dim over the game also covers the bars and the banner strip, under a full-screen card.
  platform::Color dim;
  const bool dimmed = collector_.uiModels().DimShown(dim);
  if (dimmed && adverts.card.shown) AddDimOutside(*advertBatch_, area_, window, dim);
  AddAdverts(*advertBatch_, adverts, window,
             platform::Vec2(static_cast<float>(area_.x), static_cast<float>(area_.y)) +
                 adverts.logoAnchor * scale,
             advertLook_);
  // With no card the dim is queued after the adverts, to lie over the banners; with one it went in
  // before them. At most one of the two calls runs.
  if (dimmed && !adverts.card.shown) AddDimOutside(*advertBatch_, area_, window, dim);
}

void FrameRenderer::Submit() {
  // The bars beside the game and the banner strip under it.
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, windowWidth_, windowHeight_);
  glClearColor(advertLook_.bars.r, advertLook_.bars.g, advertLook_.bars.b, 1.0f);
  // A clear obeys the scissor and not the viewport, so the scissor has to be off for the bars to
  // be reached.
  glClear(GL_COLOR_BUFFER_BIT);
  // The sky follows the light, so the day's dusk darkens it too.
  SceneLighting lit = lighting_;
  const platform::Color& l = lighting_.light;
  // Each channel is scaled from 0.3 in darkness to 1 in full light: a clear of 0.8 under light 0.5
  // gives 0.8 * 0.65 = 0.52. The result goes into a copy, as writing it to lighting_ would darken
  // the sky again on a second Submit.
  lit.clear = platform::Color{lighting_.clear.r * (0.3f + 0.7f * l.r),
                              lighting_.clear.g * (0.3f + 0.7f * l.g),
                              lighting_.clear.b * (0.3f + 0.7f * l.b), 1.0f};
  // This can drop samples_ to 1, so it comes before both tests of samples_; the scene is then
  // drawn directly in this same frame.
  FitMultisampled(area_.width, area_.height);
  if (samples_ > 1) {
    glBindFramebuffer(GL_FRAMEBUFFER, msFramebuffer_);
    glViewport(0, 0, area_.width, area_.height);
    scene_->Draw(viewProjection_, lit);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msFramebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Resolving samples needs source and target rectangles of equal size, so the blit only moves
    // the picture to the area's corner.
    glBlitFramebuffer(0, 0, area_.width, area_.height, area_.x, area_.y, area_.x + area_.width,
                      area_.y + area_.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // Binds the window for reading as well as drawing, since the blit left the multisampled
    // framebuffer as the read source.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  glEnable(GL_SCISSOR_TEST);
  glScissor(area_.x, area_.y, area_.width, area_.height);
  glViewport(area_.x, area_.y, area_.width, area_.height);
  // Drawn with the scissor already on, which keeps clears as well as geometry inside the game's
  // area.
  if (samples_ <= 1) scene_->Draw(viewProjection_, lit);
  // Sizes are in UI units here; the viewport set above stretches them over the area's pixels.
  ui_->Draw(*batch_, static_cast<float>(platform::Input::screenWidth()),
            static_cast<float>(platform::Input::screenHeight()));
  scene_->DrawOverlay(UiModels::ViewProjection(static_cast<float>(platform::Input::screenWidth()),
                                               static_cast<float>(platform::Input::screenHeight())),
                      UiModels::Lighting());
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, windowWidth_, windowHeight_);
  // The advert batch was built in window pixels, hence the full viewport and the window's size.
  advertUi_->Draw(*advertBatch_, static_cast<float>(windowWidth_),
                  static_cast<float>(windowHeight_));
}

// Dereferences the renderers, so it needs a successful Init first.
int FrameRenderer::drawCalls() const {
  return scene_->drawCalls() + ui_->drawCalls() + advertUi_->drawCalls();
}

std::size_t FrameRenderer::instances() const { return scene_->instanceCount(); }

}  // namespace desktop
