#pragma once
// The park where a stage's cat is chosen: ten pooled cats of random colours wander around an
// anchor, a tap on one (through TouchRayCastManager) opens the selector with a preview of it, and
// "get" records a copy of its look for the new box, pays for the stage (not for the first box),
// unlocks it and pops the new box onto the field a second later; "skip" closes the selector.
#include <vector>

#include "game/field/cat_character.h"
#include "game/state/player_data.h"
#include "platform/object.h"
#include "platform/routine.h"

namespace catbox {

class ParkController : public platform::Component {
 public:
  CATBOX_COMPONENT(ParkController)

  bool stopParkObejcts = false;                    ///< scene setting: park cats stand still
  platform::Transform* body_Characters = nullptr;  ///< parent and centre of the park cats
  platform::Transform* body_UIInner = nullptr;     ///< the selector's inner body (scaled)
  CatCharacter* selectCat = nullptr;               ///< the preview cat of the selector
  std::vector<CatCharacter*> characters;           ///< the park cats placed now
  CatType type;                                    ///< the look of the selected cat (a copy)

  void RemapReferences(const platform::ReferenceMap& map) override;

  /// Clears the park, shows the hint and places `cnt` random wandering cats near the centre.
  void SetRandomCats(int cnt);
  /// Opens the selector with a copy of `selectType` as its preview.
  void SelectCharacter(CatType selectType);
  /// Returns every placed cat to the pool, last first, and empties the list.
  void ResetCharacters();
  /// "get": empties the park, closes the selector, records the look, pays, unlocks the stage.
  /// Only the first "get" or "skip" of one opening of the selector acts.
  void GetNewCharacter();
  /// "skip": closes the selector; the park goes on. Ignored once the opening was answered.
  void SkipCharacter();
  /// Pops the new box in; play resumes when it has grown to full size.
  void OnNewBox();

  /// The anchor of the wandering area: the second child of the object holding the park cats.
  platform::Transform& Anchor() const;
  /// Drops a cat that went back to the pool by itself from `characters`, so that clearing the
  /// park never returns it a second time.
  void ForgetCharacter(CatCharacter& cat);

 private:
  // True from a selection until its "get" or "skip": the buttons stay pressable while the panel
  // shrinks, and a second answer would record, charge and unlock a second time.
  bool selectorOpen_ = false;

  platform::Routine OnNewBoxAfter(float seconds);
  void ConfirmChoice();
};

}  // namespace catbox
