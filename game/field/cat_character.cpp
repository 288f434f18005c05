/*
 * Colours a cat from its chosen type and walks it about the park until it touches a collider
 * tagged "Finish", which sends it back to the pool. OnStartMove starts the AIMode loop, which
 * picks targets and orders walks at random intervals, while FixedUpdate counts the target's time
 * down and halts the cat on arrival. The two work together through onNowUse and time.
 */
#include "game/field/cat_character.h"

#include <string>

#include "game/field/park_controller.h"
#include "game/runtime/pool_manager.h"
#include "game/state/game_manager.h"
#include "platform/config_error.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/require.h"
#include "platform/time.h"

namespace catbox {

namespace {

ParkController& Park(const CatCharacter& cat) {
  if (!GameManager::inst || !GameManager::inst->parkController)
    throw platform::ConfigError("CatCharacter on \"" + cat.gameObject().Path() +
                                "\" finds no park (GameManager.parkController)");
  return *GameManager::inst->parkController;
}

}  // namespace

void CatCharacter::RemapReferences(const platform::ReferenceMap& map) {
  myAnim = map.MapAs(myAnim);
  myNav = map.MapAs(myNav);
  for (platform::GameObject*& part : model_Body) part = map.Map(part);
}

// Changes only the colour in the type; the model shows it once SetModel runs.
void CatCharacter::RandomTypeSet() {
  catType.color = static_cast<CatType_Color>(platform::Random::Range(0, 8));
}

void CatCharacter::SetModel() {
  if (model_Body.empty() || !model_Body[0] || model_Body[0]->transform().childCount() == 0)
    throw platform::ConfigError("CatCharacter on \"" + gameObject().Path() +
                                "\" needs a first model part with a coloured first child");
  GameManager& game = platform::Require(GameManager::inst, *this, "GameManager in the scene");
  const auto color = static_cast<std::size_t>(catType.color);
  // A negative colour has become a huge unsigned value by now, so this one test rejects it too.
  if (color >= game.catMaterials.size())
    throw platform::ConfigError("GameManager.catMaterials has no material for colour " +
                                std::to_string(color));
  platform::GameObject& body = model_Body[0]->transform().GetChild(0)->gameObject();
  platform::MeshRenderer* renderer = body.GetComponent<platform::MeshRenderer>();
  if (!renderer)
    throw platform::ConfigError("CatCharacter on \"" + gameObject().Path() + "\": \"" +
                                body.Path() + "\" has no mesh renderer to colour");
  renderer->sharedMaterial = game.catMaterials[color];
}

// Loops without end, waking every 0.5 to 3 s. A target is kept while time is above zero: with 5 s
// on the clock, wake-ups after 2 s and 4 s walk to the same point, and one after 6 s draws a new
// point and a new time.
platform::Routine CatCharacter::AIMode() {
  target = ReturnMovePoint();
  co_await platform::WaitForSeconds{platform::Random::Range(0.5f, 3.0f)};
  for (;;) {
    if (Park(*this).stopParkObejcts) {
      // Standing still this time.
    } else if (!onNowUse) {
      // Lets FixedUpdate begin its countdown and arrival check, which it skips before the first
      // walk.
      onNowUse = true;
      MoveToTartgetPoint();
    } else if (time > 0.0f) {
      MoveToTartgetPoint();
    } else {
      target = ReturnMovePoint();
      time = platform::Random::Range(4.0f, 7.0f);
      MoveToTartgetPoint();
    }
    co_await platform::WaitForSeconds{platform::Random::Range(0.5f, 3.0f)};
  }
}

void CatCharacter::OnStartMove() { _wander = StartRoutine(AIMode()); }

// Picks a point up to 0.4 either side of the park's anchor in x and z, keeping the anchor's
// height.
platform::Vec3 CatCharacter::ReturnMovePoint() const {
  platform::Vec3 point = Park(*this).Anchor().position();
  point.x += platform::Random::Range(-0.4f, 0.4f);
  point.z += platform::Random::Range(-0.4f, 0.4f);
  return point;
}

void CatCharacter::MoveOn() {
  platform::Require(myAnim, *this, "myAnim").SetBool("Walk", true);
  platform::Require(myNav, *this, "myNav").SetStopped(false);
}

void CatCharacter::MoveOff() {
  platform::Require(myAnim, *this, "myAnim").SetBool("Walk", false);
  platform::Require(myNav, *this, "myNav").SetStopped(true);
}

void CatCharacter::MoveToTartgetPoint() {
  // MoveOn comes first: it puts myNav through Require, so the next line can use it directly, and
  // it lifts the stop a previous arrival left.
  MoveOn();
  myNav->SetDestination(target);
}

void CatCharacter::FixedUpdate() {
  if (!onNowUse) return;
  // The countdown ends just below zero, which AIMode reads as time for a new target.
  if (time >= 0.0f) time -= platform::Time::fixedDeltaTime();
  if (platform::Require(myNav, *this, "myNav").remainingDistance() <= 0.01f) MoveOff();
}

void CatCharacter::OnTriggerEnter(platform::Collider& other) {
  if (other.gameObject().tag != "Finish") return;
  // The park drops the cat before the pool takes it, so it no longer lists a cat that may be
  // handed out again.
  Park(*this).ForgetCharacter(*this);
  PoolManager* pool = PoolManager::inst;
  if (!pool) throw platform::ConfigError("CatCharacter finds no PoolManager in the scene");
  pool->ReturnPoolObject("Cat", &gameObject());
}

}  // namespace catbox
