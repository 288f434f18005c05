/*
 * Turns a press into a cat selection through a chain of tests (play flag, overlay, ray cast, tag,
 * cat component), where a failed test ends the frame's work. Start must have run first, since the
 * ray cast uses the mask it computes. Missing scene wiring throws instead of counting as a miss.
 */
#include "game/field/touch_ray_cast_manager.h"

#include <cstdint>
#include <string>

#include "game/field/cat_character.h"
#include "game/field/park_controller.h"
#include "game/hud/ui_manager.h"
#include "game/state/game_manager.h"
#include "platform/camera.h"
#include "platform/config_error.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/ui.h"

namespace catbox {

void TouchRayCastManager::Start() {
  const int layer = platform::Physics::NameToLayer("Characters");
  if (layer < 0)
    throw platform::ConfigError("the park's tap test needs a physics layer named \"Characters\"");
  // The shift is unsigned because bit 31 lies outside a signed int's positive range; layer 8, for
  // example, gives 256.
  layerMask = static_cast<int>(1u << layer);
}

void TouchRayCastManager::Update() {
  if (!platform::Input::GetMouseButtonDown(0) || !onPlay) return;
  // A press on an overlay drawn over the park is the overlay's.
  if (platform::UI::pointerOverOverlay()) return;
  const platform::Vec2 screen = platform::Input::mousePosition();
  platform::Log::Info("Touch at (" + std::to_string(static_cast<int>(screen.x)) + ", " +
                      std::to_string(static_cast<int>(screen.y)) + ")");
  const platform::Camera* camera = platform::Camera::main();
  if (!camera) throw platform::ConfigError("the park's tap test finds no main camera");
  touchPos = camera->ScreenToWorldPoint(platform::Vec3(screen, 0.0f));
  ray = camera->ScreenPointToRay(screen);
  if (!platform::Physics::Raycast(ray, hit, 1000.0f, static_cast<std::uint32_t>(layerMask))) return;
  if (!hit.collider || hit.collider->gameObject().tag != "Character") return;
  // The tag comes from the collider's object but the cat from the object of `hit.transform`, so
  // the component has to sit on the latter.
  CatCharacter* cat =
      hit.transform ? hit.transform->gameObject().GetComponent<CatCharacter>() : nullptr;
  if (!cat) return;
  GameManager* game = GameManager::inst;
  if (!game || !game->parkController)
    throw platform::ConfigError("the park's tap test finds no GameManager.parkController");
  game->parkController->SelectCharacter(cat->catType);
  if (UIManager::inst && UIManager::inst->ui_ParkTutorial)
    UIManager::inst->ui_ParkTutorial->SetActive(false);
}

}  // namespace catbox
