#pragma once
// The plain options panel: shown or hidden at a press, with no animation. It holds the same
// vibration and sound switches as the animated panel (each flips a flag of the player record,
// saves it and applies it at once) and the same rate-limited haptic pulse.
#include "platform/haptics.h"
#include "platform/object.h"
#include "platform/routine.h"

namespace catbox {

class OptionManager_Type_Quib : public platform::Component {
 public:
  CATBOX_COMPONENT(OptionManager_Type_Quib)

  static OptionManager_Type_Quib* inst;  ///< the first instance; later ones do not replace it

  platform::GameObject* ui_Body = nullptr;          ///< the panel; shown while open
  platform::GameObject* button_Vibelate = nullptr;  ///< shown while vibration is on
  platform::GameObject* button_Sound = nullptr;     ///< shown while sound is on
  platform::GameObject* icon_Vibelate = nullptr;    ///< shown while vibration is on
  platform::GameObject* icon_Sound = nullptr;       ///< shown while sound is on
  bool state = false;                               ///< true while the panel is open
  bool isReady = true;         ///< haptic gate: false while a pulse's interval runs
  float Vibe_Interval = 0.1f;  ///< seconds between two haptic pulses at least

  void RemapReferences(const platform::ReferenceMap& map) override;
  /// Becomes the instance unless one is already set.
  void Awake() override;
  /// Applies the saved flags.
  void Start() override;
  void OnDestroy() override;

  /// Opens the panel when closed, closes it when open.
  void UseOption();
  /// Flips the vibration switch, then applies and saves.
  void SetVibe();
  /// Flips the sound switch, then applies and saves.
  void SetSound();
  /// Shows each switch and its mark for the flags, sets the master volume and saves.
  void ResetOption();
  /// Plays one haptic pulse of `type` unless vibration is off or a pulse's interval still runs.
  void Vibelate(platform::HapticPattern type);

 private:
  platform::Routine Pulse(platform::HapticPattern type);
};

}  // namespace catbox
