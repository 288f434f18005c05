/*
 * Keeps the switches, the master volume and the haptics in step with two flags of the player
 * record. SetVibe and SetSound flip a flag and leave the rest to ResetOption, which Start also
 * runs, so DataManager's instance must be set by then. Vibelate and Pulse share isReady as the
 * gate between pulses.
 */
#include "game/options/option_manager_type_quib.h"

#include "game/state/data_manager.h"
#include "platform/audio.h"
#include "platform/config_error.h"

namespace catbox {

OptionManager_Type_Quib* OptionManager_Type_Quib::inst = nullptr;

void OptionManager_Type_Quib::RemapReferences(const platform::ReferenceMap& map) {
  ui_Body = map.Map(ui_Body);
  button_Vibelate = map.Map(button_Vibelate);
  button_Sound = map.Map(button_Sound);
  icon_Vibelate = map.Map(icon_Vibelate);
  icon_Sound = map.Map(icon_Sound);
}

void OptionManager_Type_Quib::Awake() {
  if (!inst) inst = this;
}

void OptionManager_Type_Quib::OnDestroy() {
  // A later instance that never registered must not clear the first one's pointer.
  if (inst == this) inst = nullptr;
}

void OptionManager_Type_Quib::Start() { ResetOption(); }

void OptionManager_Type_Quib::UseOption() {
  if (!ui_Body)
    throw platform::ConfigError("OptionManager_Type_Quib on \"" + gameObject().Path() +
                                "\" needs ui_Body");
  state = !state;
  ui_Body->SetActive(state);
}

void OptionManager_Type_Quib::SetVibe() {
  PlayerData& player = DataManager::inst->player;
  player.unable_Vibelate = !player.unable_Vibelate;
  ResetOption();
}

void OptionManager_Type_Quib::SetSound() {
  PlayerData& player = DataManager::inst->player;
  player.unable_Sound = !player.unable_Sound;
  ResetOption();
}

void OptionManager_Type_Quib::ResetOption() {
  if (!button_Vibelate || !button_Sound || !icon_Vibelate || !icon_Sound)
    throw platform::ConfigError("OptionManager_Type_Quib on \"" + gameObject().Path() +
                                "\" needs both switches and both marks");
  const PlayerData& player = DataManager::inst->player;
  // The flags mean "off" when true, so each is negated: a true flag hides the switch and its mark.
  button_Vibelate->SetActive(!player.unable_Vibelate);
  icon_Vibelate->SetActive(!player.unable_Vibelate);
  button_Sound->SetActive(!player.unable_Sound);
  icon_Sound->SetActive(!player.unable_Sound);
  platform::AudioListener::SetVolume(player.unable_Sound ? 0.0f : 1.0f);
  DataManager::inst->Save_Data();
}

void OptionManager_Type_Quib::Vibelate(platform::HapticPattern type) {
  if (DataManager::inst->player.unable_Vibelate || !isReady) return;
  // Closed before the routine starts, so a second request in the same frame is dropped too.
  isReady = false;
  StartRoutine(Pulse(type));
}

platform::Routine OptionManager_Type_Quib::Pulse(platform::HapticPattern type) {
  platform::Haptics::PlayPattern(type, false);
  // Keeps the gate shut: with 0.1 seconds, a request 0.05 seconds after a pulse is lost, not
  // queued.
  co_await platform::WaitForSeconds{Vibe_Interval};
  isReady = true;
}

}  // namespace catbox
