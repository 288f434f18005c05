/*
 * Publishes the scene's HUD references through inst and binds the start, next and retry buttons.
 * Each handler starts the wipe and hides its screen in the same call, without waiting for the
 * panel to cover it.
 */
#include "game/hud/ui_manager.h"

#include <string>

#include "platform/config_error.h"
#include "platform/event.h"
#include "platform/tween.h"

namespace catbox {

namespace {
constexpr float kSpreadSeconds = 0.4f;
constexpr float kHoldSeconds = 0.5f;
}  // namespace

UIManager* UIManager::inst = nullptr;

void UIManager::Awake() {
  // The first instance to wake keeps the place.
  if (!inst) inst = this;
}

void UIManager::OnDestroy() {
  // Only the registered instance clears the pointer, so destroying a duplicate leaves it intact.
  if (inst == this) inst = nullptr;
}

void UIManager::Start() {
  using Handler = platform::ButtonClickedEvent::Handler;
  if (btn_Start) btn_Start->onClick.AddListener(Handler::Bind<&UIManager::OnStartPressed>(this));
  if (btn_Next) btn_Next->onClick.AddListener(Handler::Bind<&UIManager::OnNextPressed>(this));
  if (btn_Retry) btn_Retry->onClick.AddListener(Handler::Bind<&UIManager::OnRetryPressed>(this));
}

void UIManager::Fade() {
  if (!ui_Closer) throw platform::ConfigError("UIManager has no ui_Closer panel");
  platform::Transform* closer = &ui_Closer->transform();
  // The fold is created when the spread ends, so its delay counts from there: 0.4 + 0.5 + 0.4
  // gives 1.3 s in all.
  platform::Tweens::ScaleX(*closer, 1.0f, kSpreadSeconds)
      .SetEase(platform::Ease::Linear)
      .OnComplete([closer] {
        platform::Tweens::ScaleX(*closer, 0.0f, kSpreadSeconds)
            .SetEase(platform::Ease::Linear)
            .SetDelay(kHoldSeconds);
      });
}

void UIManager::OnStartPressed() {
  Fade();
  if (!ui_Start) throw platform::ConfigError("UIManager has no ui_Start screen");
  ui_Start->SetActive(false);
}

void UIManager::OnNextPressed() {
  Fade();
  CloseScreen(ui_Ending, "ui_Ending");
}

void UIManager::OnRetryPressed() {
  Fade();
  CloseScreen(ui_Retry, "ui_Retry");
}

void UIManager::CloseScreen(platform::GameObject* screen, const char* field) {
  // A null screen and a missing group end in the same error; `field` serves only to name the
  // screen in it.
  platform::CanvasGroup* group = screen ? screen->GetComponent<platform::CanvasGroup>() : nullptr;
  if (!group)
    throw platform::ConfigError(std::string("UIManager's ") + field +
                                " screen is missing or has no CanvasGroup");
  // Alpha stays at zero, so showing the screen again takes raising it as well as activating the
  // object.
  group->alpha = 0.0f;
  screen->SetActive(false);
}

}  // namespace catbox
