/*
 * Runs a box's grabs and sets the pace of its animations from the speed level of the focused
 * stage, nowStage. GetCoin is the way in: it starts Cooldown, whose delayCheck flag turns further
 * grabs away until the wait ends, then fires either the cats or the fever animal. SetSpeed writes
 * playback speeds that stay until its next call, so it has to run again after a level or fever
 * change. An index outside the record or the box's lists ends in a ConfigError naming what was
 * missing.
 */
#include "game/field/box_object.h"

#include <algorithm>
#include <string>

#include "game/runtime/sound_manager.h"
#include "game/state/data_manager.h"
#include "game/state/game_manager.h"
#include "platform/config_error.h"
#include "platform/input.h"
#include "platform/require.h"

namespace catbox {

namespace {

// Entry `index` of a per-stage list; a save always holds one per stage after loading.
int StageEntry(const std::vector<int>& list, int index, const char* name) {
  // The sign is tested before the cast, which would turn -1 into a huge index.
  if (index < 0 || index >= static_cast<int>(list.size()))
    throw platform::ConfigError(std::string("the record's ") + name + " has no entry " +
                                std::to_string(index));
  return list[static_cast<std::size_t>(index)];
}

int SpeedLevel() {
  const PlayerData& player = DataManager::inst->player;
  return StageEntry(player.upgrade_Speed, player.nowStage, "upgrade_Speed");
}

bool OnFever() { return GameManager::inst && GameManager::inst->onFever; }

}  // namespace

void BoxObject::RemapReferences(const platform::ReferenceMap& map) {
  box = map.MapAs(box);
  fever_Tiger = map.MapAs(fever_Tiger);
  for (CatCharacter*& cat : cats) cat = map.MapAs(cat);
  for (platform::Animator*& animal : fevers) animal = map.MapAs(animal);
}

// The drop at level 10 lowers the boosted total: level 9 counts as 34 steps, level 10 as 25, and
// 34 is reached again at level 19.
int BoxObject::FeverBonus(int s) { return s <= 9 ? 25 : 15; }

// Each step takes 0.025 s off. With a delay of 1 s, level 10 waits 0.75 s, or 0.375 s in fever (10
// + 15 = 25 steps).
float BoxObject::CooldownSeconds(float delay, int s, bool fever) {
  const int steps = fever ? s + FeverBonus(s) : s;
  return delay - 0.025f * static_cast<float>(steps);
}

void BoxObject::Update() {
  if (platform::Input::GetKeyDown("q")) GetCoin();
}

// The box finds itself by address, so the order of GameManager.boxs must match the per-stage lists
// of the record.
int BoxObject::StageIndex() const {
  const std::vector<BoxObject*>& boxes =
      platform::Require(GameManager::inst, *this, "GameManager").boxs;
  for (std::size_t i = 0; i < boxes.size(); ++i)
    if (boxes[i] == this) return static_cast<int>(i);
  throw platform::ConfigError("BoxObject on \"" + gameObject().Path() +
                              "\" is not among GameManager.boxs");
}

int BoxObject::ReturnCatCount() const {
  return StageEntry(DataManager::inst->player.catCount, StageIndex(), "catCount");
}

platform::Animator& BoxObject::CatAnimator(int index) const {
  if (index < 0 || index >= static_cast<int>(cats.size()) || !cats[static_cast<std::size_t>(index)])
    throw platform::ConfigError("BoxObject on \"" + gameObject().Path() + "\" has no cat " +
                                std::to_string(index) + " (it has " + std::to_string(cats.size()) +
                                ")");
  return platform::Require(cats[static_cast<std::size_t>(index)]->myAnim, *this, "cat animator");
}

void BoxObject::OnStart(int id) {
  const std::vector<CatType>& chosen = DataManager::inst->player.stageCat;
  if (id < 0 || id >= static_cast<int>(chosen.size()))
    throw platform::ConfigError("no cat was chosen for stage " + std::to_string(id));
  for (CatCharacter* cat : cats) {
    // The type goes in first because SetModel reads its colour.
    platform::Require(cat, *this, "cat").catType = chosen[static_cast<std::size_t>(id)];
    cat->SetModel();
  }
}

void BoxObject::GetCoin() {
  if (delayCheck) return;
  StartRoutine(Cooldown());
  ++grabs;
  // Read once, so the box and the animals of this grab follow the same state.
  const bool fever = OnFever();
  platform::Animator& anim = platform::Require(box, *this, "box animator");
  anim.SetBool("Fever", fever);
  anim.SetTrigger("Get");
  SoundManager& sound = platform::Require(SoundManager::inst, *this, "SoundManager in the scene");
  if (fever) {
    sound.SFX("Swing");
    platform::Require(fever_Tiger, *this, "fever_Tiger").SetTrigger("Get");
    return;
  }
  sound.SFX("Box");
  // The count is of extra cats, hence the inclusive loop: a catCount of 2 triggers cats 0, 1 and
  // 2.
  const int last = ReturnCatCount();
  for (int i = 0; i <= last; ++i) CatAnimator(i).SetTrigger("Get");
}

platform::Routine BoxObject::Cooldown() {
  delayCheck = true;
  // The length is worked out once, when the wait begins; a level bought or a fever started
  // meanwhile counts from the next grab.
  co_await platform::WaitForSeconds{CooldownSeconds(delay, SpeedLevel(), OnFever())};
  delayCheck = false;
}

void BoxObject::SetSpeed() {
  const int s = SpeedLevel();
  // At level 10 this gives 1.25, and 1.875 boosted. The default cap of 6 is met at level 200 plain
  // and 185 boosted.
  const float plain = std::min(1.0f + 0.025f * static_cast<float>(s), maxAnimatorSpeed);
  const float boosted =
      std::min(1.0f + 0.025f * static_cast<float>(s + FeverBonus(s)), maxAnimatorSpeed);
  platform::Require(box, *this, "box animator").speed = OnFever() ? boosted : plain;
  const PlayerData& player = DataManager::inst->player;
  const int last = StageEntry(player.catCount, player.nowStage, "catCount");
  for (int i = 0; i <= last; ++i) CatAnimator(i).speed = plain;
  // The fever animal has the boosted speed even outside fever, as GetCoin triggers it only during
  // one.
  platform::Require(fever_Tiger, *this, "fever_Tiger").speed = boosted;
}

// The id is checked before anything is hidden, so a bad one leaves the current animal showing.
// Speed is not carried over to the new animal; SetSpeed does that.
void BoxObject::SetFeverBox(int id) {
  if (id < 0 || id >= static_cast<int>(fevers.size()) || !fevers[static_cast<std::size_t>(id)])
    throw platform::ConfigError("BoxObject on \"" + gameObject().Path() +
                                "\" has no fever animal " + std::to_string(id));
  for (platform::Animator* animal : fevers)
    if (animal) animal->gameObject().SetActive(false);
  fever_Tiger = fevers[static_cast<std::size_t>(id)];
  fever_Tiger->gameObject().SetActive(true);
}

void BoxObject::SetBoxAnimOpen() {
  platform::Require(box, *this, "box animator").SetTrigger("BoxOpen");
  platform::Require(fever_Tiger, *this, "fever_Tiger").SetBool("On", true);
}

void BoxObject::SetBoxAnimClose() {
  platform::Require(box, *this, "box animator").SetTrigger("BoxClose");
  platform::Require(fever_Tiger, *this, "fever_Tiger").SetBool("On", false);
}

}  // namespace catbox
