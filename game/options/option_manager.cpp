/*
 * Runs the options panel: it shows the controls, folds and unfolds the two switches, and limits
 * how often haptics play. The settings live in the save as "unable" flags, where true means off.
 * SetVibe and SetSound flip one flag, then ResetOption carries both to the icons, the volume and
 * the save. Start must find the icons before ResetOption can run.
 */
#include "game/options/option_manager.h"

#include "game/state/data_manager.h"
#include "platform/audio.h"
#include "platform/config_error.h"
#include "platform/tween.h"

namespace catbox {

OptionManager* OptionManager::inst = nullptr;

namespace {

// Null for a button without children, which Start turns into an error.
platform::GameObject* FirstChild(platform::Button* button) {
  platform::Transform& t = button->transform();
  return t.childCount() > 0 ? &t.GetChild(0)->gameObject() : nullptr;
}

}  // namespace

void OptionManager::Awake() {
  if (!inst) inst = this;
}

void OptionManager::OnDestroy() {
  // A duplicate that never became the instance leaves the pointer alone.
  if (inst == this) inst = nullptr;
}

void OptionManager::RequireSwitches() const {
  if (!button_Vibelate || !button_Sound || !body_InnerBackground)
    throw platform::ConfigError("OptionManager on \"" + gameObject().Path() +
                                "\" needs button_Vibelate, button_Sound and body_InnerBackground");
}

void OptionManager::Start() {
  RequireSwitches();
  icon_Vibelate = FirstChild(button_Vibelate);
  icon_Sound = FirstChild(button_Sound);
  if (!icon_Vibelate || !icon_Sound)
    throw platform::ConfigError("OptionManager on \"" + gameObject().Path() +
                                "\": each switch needs its icon as first child");
  // Applies the saved sound setting to the volume at start-up, and also writes the save once.
  ResetOption();
}

// Only this child is switched on and off; the component's own object stays active.
platform::GameObject& OptionManager::Controls() const {
  const platform::Transform& t = transform();
  if (t.childCount() == 0)
    throw platform::ConfigError("OptionManager on \"" + gameObject().Path() +
                                "\" needs its controls as first child");
  return t.GetChild(0)->gameObject();
}

void OptionManager::OnOption() {
  if (!image_Cover)
    throw platform::ConfigError("OptionManager on \"" + gameObject().Path() +
                                "\" needs image_Cover");
  // The cover fades to clear over 1.2 s while the controls appear at once.
  platform::Tweens::Fade(*image_Cover, 0.0f, 1.2f);
  Controls().SetActive(true);
}

void OptionManager::OffOption() { Controls().SetActive(false); }

void OptionManager::UseOption() {
  RequireSwitches();
  platform::Transform& vibe = button_Vibelate->transform();
  platform::Transform& sound = button_Sound->transform();
  // True while the switches are unfolded. It flips before the tweens start, so a press during the
  // animation takes the opposite branch.
  if (state) {
    state = false;
    platform::Tweens::Scale(vibe, platform::Vec3(0.0f), 0.1f).SetEase(platform::Ease::InQuad);
    // Both shrinks last 0.1 s, so one callback serves the pair. The background narrows only after
    // them, 0.25 s in all.
    platform::Tweens::Scale(sound, platform::Vec3(0.0f), 0.1f)
        .SetEase(platform::Ease::InQuad)
        .OnComplete([this] {
          button_Vibelate->gameObject().SetActive(false);
          button_Sound->gameObject().SetActive(false);
          platform::Tweens::SizeDelta(*body_InnerBackground, size_Off, 0.15f)
              .SetEase(platform::Ease::InQuad);
        });
    return;
  }
  state = true;
  // Opening runs in the reverse order: background first, then the switches, 0.15 + 0.2 + 0.2 =
  // 0.55 s.
  platform::Tweens::SizeDelta(*body_InnerBackground, size_On, 0.15f)
      .SetEase(platform::Ease::InQuad)
      .OnComplete([this] {
        platform::Transform& v = button_Vibelate->transform();
        platform::Transform& s = button_Sound->transform();
        // After a fold the switches still have zero scale, so they become active unseen and grow
        // from nothing.
        button_Vibelate->gameObject().SetActive(true);
        button_Sound->gameObject().SetActive(true);
        // Overshoots to 1.2; the next step settles at 1.
        platform::Tweens::Scale(v, platform::Vec3(1.2f), 0.2f).SetEase(platform::Ease::OutQuad);
        platform::Tweens::Scale(s, platform::Vec3(1.2f), 0.2f)
            .SetEase(platform::Ease::OutQuad)
            .OnComplete([this] {
              // The transforms are looked up again because v and s are gone once the outer
              // callback returns.
              platform::Tweens::Scale(button_Vibelate->transform(), platform::Vec3(1.0f), 0.2f)
                  .SetEase(platform::Ease::InQuad);
              platform::Tweens::Scale(button_Sound->transform(), platform::Vec3(1.0f), 0.2f)
                  .SetEase(platform::Ease::InQuad);
            });
      });
}

void OptionManager::SetVibe() {
  PlayerData& player = DataManager::inst->player;
  player.unable_Vibelate = !player.unable_Vibelate;
  ResetOption();
}

void OptionManager::SetSound() {
  PlayerData& player = DataManager::inst->player;
  player.unable_Sound = !player.unable_Sound;
  ResetOption();
}

void OptionManager::ResetOption() {
  const PlayerData& player = DataManager::inst->player;
  // The icons are set in Start, so a toggle before that ends here, with the flag already flipped
  // but not saved.
  if (!icon_Vibelate || !icon_Sound)
    throw platform::ConfigError("OptionManager on \"" + gameObject().Path() +
                                "\" has no switch icons yet");
  icon_Vibelate->SetActive(!player.unable_Vibelate);
  icon_Sound->SetActive(!player.unable_Sound);
  platform::AudioListener::SetVolume(player.unable_Sound ? 0.0f : 1.0f);
  DataManager::inst->Save_Data();
}

void OptionManager::Vibelate(platform::HapticPattern type) {
  // Calls during the pause are dropped, not queued. With Vibe_Interval at 0.2, calls at 0, 0.1 and
  // 0.25 s play the first and third.
  if (DataManager::inst->player.unable_Vibelate || !isReady) return;
  // Cleared before the routine starts, so a second call in the same frame is dropped too; Pulse
  // sets it again.
  isReady = false;
  StartRoutine(Pulse(type));
}

platform::Routine OptionManager::Pulse(platform::HapticPattern type) {
  platform::Haptics::PlayPattern(type, false);
  // The pause counts from the start of the pattern, whatever the pattern's own length.
  co_await platform::WaitForSeconds{Vibe_Interval};
  isReady = true;
}

}  // namespace catbox
