#pragma once
// A grabbing hand that the grab animations move through the box: a coin entering its trigger that
// no hand holds yet is caught and rides on `parent_Hand`.
#include "platform/object.h"
#include "platform/physics.h"

namespace catbox {

class CatHand : public platform::Component {
 public:
  CATBOX_COMPONENT(CatHand)

  platform::Transform* parent_Hand = nullptr;  ///< the node caught coins ride on

  void RemapReferences(const platform::ReferenceMap& map) override;
  /// Catches an uncaught coin entering the hand's trigger.
  void OnTriggerEnter(platform::Collider& other) override;
};

}  // namespace catbox
