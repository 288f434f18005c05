#pragma once
// The options panel: it opens and closes with an animation and holds the vibration and sound
// switches, each of which flips a flag of the player record, saves it and applies it at once
// (sound off silences every sound through the master volume). It also owns the game's haptic
// output: a pulse that plays at most once per `Vibe_Interval`, dropping requests in between.
#include "platform/haptics.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/routine.h"
#include "platform/ui.h"

namespace catbox {

class OptionManager : public platform::Component {
 public:
  CATBOX_COMPONENT(OptionManager)

  static OptionManager* inst;  ///< the first instance; later ones do not replace it

  platform::Transform* button_Gear = nullptr;        ///< the gear button; not touched
  platform::Button* button_Vibelate = nullptr;       ///< the vibration switch
  platform::Button* button_Sound = nullptr;          ///< the sound switch
  platform::UIRect* body_InnerBackground = nullptr;  ///< the panel background, resized
  platform::GameObject* icon_Vibelate = nullptr;     ///< first child of the vibration switch
  platform::GameObject* icon_Sound = nullptr;        ///< first child of the sound switch
  platform::Image* image_Cover = nullptr;            ///< faded away when play starts
  bool state = false;                                ///< true while the panel is open
  platform::Vec2 size_Off{149.1542f, 159.0156f};     ///< background size when closed
  platform::Vec2 size_On{149.1542f, 500.0f};         ///< background size when open
  bool isReady = true;         ///< haptic gate: false while a pulse's interval runs
  float Vibe_Interval = 0.1f;  ///< seconds between two haptic pulses at least

  /// Becomes the instance unless one is already set.
  void Awake() override;
  /// Takes the switches' icons and applies the saved flags.
  void Start() override;
  void OnDestroy() override;

  /// Fades the cover away and shows the options' controls (the object's first child).
  void OnOption();
  /// Hides the options' controls.
  void OffOption();
  /// Opens the panel when closed, closes it when open.
  void UseOption();
  /// Flips the vibration switch, then applies and saves.
  void SetVibe();
  /// Flips the sound switch, then applies and saves.
  void SetSound();
  /// Shows the switches' icons for the flags, sets the master volume and saves.
  void ResetOption();
  /// Plays one haptic pulse of `type` unless vibration is off or a pulse's interval still runs.
  void Vibelate(platform::HapticPattern type);

 private:
  platform::GameObject& Controls() const;
  void RequireSwitches() const;
  platform::Routine Pulse(platform::HapticPattern type);
};

}  // namespace catbox
