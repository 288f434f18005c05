/*
 * Ties a pooled effect's return to its particles. The subscription lasts as long as the component
 * is enabled: the trigger event returns the object, and the disabling that follows unsubscribes it
 * until the next hand-out.
 */
#include "game/field/object_returner.h"

#include "game/runtime/pool_manager.h"
#include "platform/config_error.h"
#include "platform/particles.h"

namespace catbox {

namespace {

platform::ParticleSystem& SystemOf(const ObjectReturner& returner) {
  platform::ParticleSystem* system = returner.gameObject().GetComponent<platform::ParticleSystem>();
  if (!system)
    throw platform::ConfigError("ObjectReturner on \"" + returner.gameObject().Path() +
                                "\" needs a ParticleSystem on its object");
  return *system;
}

}  // namespace

void ObjectReturner::OnEnable() {
  // Remove first, so that enabling again never subscribes twice.
  platform::ParticleSystem& system = SystemOf(*this);
  // Binding the same method and object again gives an equal delegate, which is how Remove finds an
  // earlier subscription.
  const auto handler = platform::Delegate<>::Bind<&ObjectReturner::OnParticleTrigger>(this);
  system.onParticleTrigger.Remove(handler);
  system.onParticleTrigger.Add(handler);
}

void ObjectReturner::OnDisable() {
  // Unlike enabling, disabling accepts a missing particle system: there is then nothing to
  // unsubscribe from.
  if (platform::ParticleSystem* system = gameObject().GetComponent<platform::ParticleSystem>())
    system->onParticleTrigger.Remove(
        platform::Delegate<>::Bind<&ObjectReturner::OnParticleTrigger>(this));
}

void ObjectReturner::OnParticleTrigger() {
  if (!PoolManager::inst)
    throw platform::ConfigError("ObjectReturner on \"" + gameObject().Path() +
                                "\" finds no PoolManager in the scene");
  // Returning makes the object inactive, which unsubscribes this handler: once per hand-out.
  PoolManager::inst->ReturnPoolObject(returnObjectKey, &gameObject());
}

}  // namespace catbox
