#pragma once
// A cat model: the park cats, the preview cat of the selector and the cats in the boxes. Its look
// is its `catType`, whose colour picks the material of its body; park cats also wander around the
// park's anchor on the walkable surface and go back to the pool through a "Finish" trigger.
#include <vector>

#include "game/state/player_data.h"
#include "platform/animation.h"
#include "platform/math.h"
#include "platform/navigation.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/routine.h"

namespace catbox {

class CatCharacter : public platform::Component {
 public:
  CATBOX_COMPONENT(CatCharacter)

  CatType catType;                       ///< the look; only the colour changes what is shown
  bool onNowUse = false;                 ///< set once the wandering sent the cat off; kept on reuse
  platform::Vec3 target{0.0f};           ///< the current walking destination
  platform::Animator* myAnim = nullptr;  ///< the cat's animator ("Get", "Walk")
  platform::NavMeshAgent* myNav = nullptr;  ///< walks the cat on the park's walkable surface
  float time = 0.0f;                        ///< seconds before a new destination; kept on reuse
  std::vector<platform::GameObject*> model_Body;  ///< model parts; [0]'s first child is coloured
  platform::RoutineHandle _wander;  ///< the wandering routine of a park cat while it runs

  void RemapReferences(const platform::ReferenceMap& map) override;

  /// A random colour 0 to 7; body and effect stay.
  void RandomTypeSet();
  /// Gives the body renderer the cat material of the colour.
  void SetModel();
  /// The wandering routine; the caller starts it on the cat.
  platform::Routine AIMode();
  /// Starts the wandering routine (for scene events).
  void OnStartMove();
  /// A random destination within 0.4 of the park's anchor on x and z.
  platform::Vec3 ReturnMovePoint() const;
  /// "Walk" on, the agent resumes.
  void MoveOn();
  /// "Walk" off, the agent stops.
  void MoveOff();
  /// Walks to `target`.
  void MoveToTartgetPoint();
  /// Counts `time` down and stops the cat on arrival.
  void FixedUpdate() override;
  /// A "Finish" trigger takes the cat back to the pool.
  void OnTriggerEnter(platform::Collider& other) override;
};

}  // namespace catbox
