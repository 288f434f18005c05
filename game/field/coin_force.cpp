/*
 * Filters zone contacts by the "Coin" tag and pushes the attached rigidbody; colliders without one
 * are skipped.
 */
#include "game/field/coin_force.h"

namespace catbox {

void CoinForce::OnTriggerStay(platform::Collider& other) {
  if (other.gameObject().tag != "Coin") return;
  if (platform::Rigidbody* body = other.attachedRigidbody())
    body->AddForce(force, platform::ForceMode::Force);
}

}  // namespace catbox
