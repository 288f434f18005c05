#pragma once
// One stage's box on the field: the box model with its animator, the cats that sit in it and its
// fever animals. Told to grab, it fires the grab triggers that move the cats' hands (or, during
// fever, the fever animal's) through the box, unless its cooldown runs; the speed upgrade shortens
// the cooldown and speeds every animation up. It opens and closes for the rewarded fever.
#include <vector>

#include "game/field/cat_character.h"
#include "platform/animation.h"
#include "platform/object.h"
#include "platform/routine.h"

namespace catbox {

class BoxObject : public platform::Component {
 public:
  CATBOX_COMPONENT(BoxObject)

  platform::Animator* box = nullptr;          ///< the box model's animator
  std::vector<CatCharacter*> cats;            ///< the box's cats; the first catCount + 1 take part
  platform::Animator* fever_Tiger = nullptr;  ///< the fever animal in use
  std::vector<platform::Animator*> fevers;    ///< the fever animals, index = fever type
  float delay = 1.0f;                         ///< base cooldown between two grabs, seconds
  /// The fastest any of the box's animations plays: beyond it a grab's hands would cross a coin
  /// between two physics steps without touching it. Levels and prices go on past it.
  float maxAnimatorSpeed = 6.0f;
  bool delayCheck = false;  ///< true while the cooldown runs
  int grabs = 0;            ///< grabs made so far (for the field dump)

  void RemapReferences(const platform::ReferenceMap& map) override;
  /// The keyboard grab shortcut: Q grabs now.
  void Update() override;

  /// Gives the box's cats the cat type chosen for stage `id`.
  void OnStart(int id);
  /// Grabs now unless the cooldown runs: the box, and its cats or its fever animal, animate.
  void GetCoin();
  /// Sets the animation speeds from the focused stage's speed level and the fever state, none
  /// above `maxAnimatorSpeed`.
  void SetSpeed();
  /// Makes fever animal `id` the one in use and shows only it.
  void SetFeverBox(int id);
  /// Opens the box for the rewarded fever.
  void SetBoxAnimOpen();
  /// Closes the box after the rewarded fever.
  void SetBoxAnimClose();
  /// The extra cats bought for this box's stage (its index among the game's boxes).
  int ReturnCatCount() const;

  /// The cooldown after a grab, in seconds, for speed level `s` with or without fever.
  static float CooldownSeconds(float delay, int s, bool fever);
  /// The fever bonus of speed level `s`: 25 below level 10, 15 from level 10 on.
  static int FeverBonus(int s);

 private:
  platform::Routine Cooldown();
  int StageIndex() const;
  platform::Animator& CatAnimator(int index) const;
};

}  // namespace catbox
