#pragma once
// Sends its own object back to the pool when the particle system on that object reports a
// particle trigger event: an effect that ends when its particles reach a zone.
#include <string>

#include "platform/object.h"

namespace catbox {

class ObjectReturner : public platform::Component {
 public:
  CATBOX_COMPONENT(ObjectReturner)

  std::string returnObjectKey;  ///< the pool key its object goes back under

  /// Listens to the particle system on its object; an object without one is a configuration
  /// error.
  void OnEnable() override;
  void OnDisable() override;

  /// Returns its object to the pool under `returnObjectKey`.
  void OnParticleTrigger();
};

}  // namespace catbox
