/*
 * Fills the park with random wandering cats, runs the selector for one cat look and turns a
 * confirmed choice into a new stage. SelectCharacter opens the selector, and SkipCharacter or
 * GetNewCharacter closes it; `selectorOpen_` lets only the first of them act. A confirmed choice
 * goes on through ConfirmChoice, which pays and unlocks, to OnNewBox a second later. The
 * GameManager's `checkStartStage` marks the very first choice and must stay set until OnNewBox has
 * read it.
 */
#include "game/field/park_controller.h"

#include <string>

#include "game/field/box_object.h"
#include "game/field/touch_ray_cast_manager.h"
#include "game/hud/add_cat_button.h"
#include "game/hud/stage_jumper.h"
#include "game/hud/ui_manager.h"
#include "game/runtime/pool_manager.h"
#include "game/state/data_manager.h"
#include "game/state/game_manager.h"
#include "platform/config_error.h"
#include "platform/random.h"
#include "platform/require.h"
#include "platform/tween.h"
#include "platform/ui.h"

namespace catbox {

namespace {

constexpr const char* kCatKey = "Cat";

// A HUD object of the UIManager, by field name.
platform::GameObject& Hud(platform::GameObject* UIManager::*field, const ParkController& park,
                          const char* name) {
  UIManager& ui = platform::Require(UIManager::inst, park, "UIManager in the scene");
  return platform::Require(ui.*field, park, name);
}

}  // namespace

void ParkController::RemapReferences(const platform::ReferenceMap& map) {
  if (body_Characters) body_Characters = &map.Map(&body_Characters->gameObject())->transform();
  if (body_UIInner) body_UIInner = &map.Map(&body_UIInner->gameObject())->transform();
  selectCat = map.MapAs(selectCat);
  for (CatCharacter*& cat : characters) cat = map.MapAs(cat);
}

// The anchor is found by its place among the siblings, so inserting or reordering children of the
// holder moves the wandering area.
platform::Transform& ParkController::Anchor() const {
  const platform::Transform* holder =
      platform::Require(body_Characters, *this, "body_Characters").parent();
  if (!holder || holder->childCount() < 2)
    throw platform::ConfigError("ParkController on \"" + gameObject().Path() +
                                "\": the object holding body_Characters needs the wandering "
                                "area's anchor as its second child");
  return *holder->GetChild(1);
}

// Replaces the cats of an earlier call. A count of 0 leaves the park empty but still shows the
// tutorial.
void ParkController::SetRandomCats(int cnt) {
  ResetCharacters();
  Hud(&UIManager::ui_ParkTutorial, *this, "UIManager.ui_ParkTutorial").SetActive(true);
  platform::Transform& centre = platform::Require(body_Characters, *this, "body_Characters");
  PoolManager& pool = platform::Require(PoolManager::inst, *this, "PoolManager in the scene");
  for (int i = 0; i < cnt; ++i) {
    CatCharacter* cat = pool.GetPoolItem<CatCharacter>(kCatKey);
    if (!cat) throw platform::ConfigError("the pool \"Cat\" holds objects without a CatCharacter");
    platform::Transform& t = cat->transform();
    t.SetParent(&centre);
    platform::Vec3 position = centre.position();
    // The two draws are independent, so the cats start in a square: around a centre at x 2.0 they
    // stand between 1.6 and 2.4.
    position.x += platform::Random::Range(-0.4f, 0.4f);
    position.z += platform::Random::Range(-0.4f, 0.4f);
    t.SetPosition(position);
    t.SetLocalScale(platform::Vec3(0.3f));
    // The colour has to be drawn first, since SetModel picks the material from it.
    cat->RandomTypeSet();
    cat->SetModel();
    characters.push_back(cat);
    cat->gameObject().SetActive(true);
    cat->_wander = cat->StartRoutine(cat->AIMode());
  }
}

void ParkController::ResetCharacters() {
  PoolManager& pool = platform::Require(PoolManager::inst, *this, "PoolManager in the scene");
  // Nothing may erase from `characters` while this runs, ForgetCharacter included, or the iterator
  // would become invalid.
  for (auto it = characters.rbegin(); it != characters.rend(); ++it)
    pool.ReturnPoolObject(kCatKey, &(*it)->gameObject());
  characters = std::vector<CatCharacter*>();
}

// Takes out a cat that has left the park on its own, so that ResetCharacters does not return it a
// second time. A cat not in the list changes nothing.
void ParkController::ForgetCharacter(CatCharacter& cat) { std::erase(characters, &cat); }

void ParkController::SelectCharacter(CatType selectType) {
  platform::Transform& inner = platform::Require(body_UIInner, *this, "body_UIInner");
  // Shrunk before the selector is shown, so the panel does not flash up at full size.
  inner.SetLocalScale(platform::Vec3(0.0f));
  type = selectType;
  selectorOpen_ = true;
  CatCharacter& preview = platform::Require(selectCat, *this, "selectCat");
  preview.catType = type;
  preview.SetModel();
  Hud(&UIManager::ui_Selector, *this, "UIManager.ui_Selector").SetActive(true);
  // Grows past its size in 0.25 s and settles in 0.05 s; touch is switched on only after these 0.3
  // s. The callbacks hold a reference to the panel, which must live that long.
  platform::Tweens::Scale(inner, platform::Vec3(1.2f), 0.25f).OnComplete([&inner] {
    platform::Tweens::Scale(inner, platform::Vec3(1.0f), 0.05f).OnComplete([] {
      platform::UI::SetTouchEnabled(true);
    });
  });
}

void ParkController::SkipCharacter() {
  if (!selectorOpen_) return;
  // Cleared at once, not when the panel has closed: a second press on skip or confirm during the
  // 0.4 s of shrinking does nothing.
  selectorOpen_ = false;
  platform::Transform& inner = platform::Require(body_UIInner, *this, "body_UIInner");
  platform::GameObject& selector = Hud(&UIManager::ui_Selector, *this, "UIManager.ui_Selector");
  platform::Tweens::Scale(inner, platform::Vec3(1.2f), 0.15f).OnComplete([&inner, &selector] {
    platform::Tweens::Scale(inner, platform::Vec3(0.0f), 0.25f).OnComplete([&selector] {
      selector.SetActive(false);
    });
  });
}

void ParkController::GetNewCharacter() {
  if (!selectorOpen_) return;
  selectorOpen_ = false;
  // The park empties as the choice is made, before the panel shrinks. The chosen look is safe from
  // this, being held in `type` since the selector opened.
  ResetCharacters();
  platform::Transform& inner = platform::Require(body_UIInner, *this, "body_UIInner");
  platform::Tweens::Scale(inner, platform::Vec3(1.2f), 0.15f).OnComplete([this, &inner] {
    platform::Tweens::Scale(inner, platform::Vec3(0.0f), 0.25f).OnComplete([this] {
      ConfirmChoice();
    });
  });
}

void ParkController::ConfirmChoice() {
  GameManager& game = platform::Require(GameManager::inst, *this, "GameManager in the scene");
  Hud(&UIManager::ui_Selector, *this, "UIManager.ui_Selector").SetActive(false);
  PlayerData& player = DataManager::inst->player;
  player.stageCat.push_back(type);
  platform::Require(game.touchRayCastManager, *this, "GameManager.touchRayCastManager").onPlay =
      false;
  // The first choice is free. Later ones cost the price of leaving the current stage, looked up
  // before UnlockStage runs: with `unlockCount` 2 that is entry 2.
  if (!game.checkStartStage) {
    const std::vector<int>& prices = DataManager::inst->price_Stage;
    if (player.unlockCount < 0 || player.unlockCount >= static_cast<int>(prices.size()))
      throw platform::ConfigError("DataManager.price_Stage has no price for leaving stage " +
                                  std::to_string(player.unlockCount));
    game.SubMoney(prices[static_cast<std::size_t>(player.unlockCount)]);
  }
  StageJumper& jumper = platform::Require(game.stageJumper, *this, "GameManager.stageJumper");
  jumper.UnlockStage();
  // The new stage's box starts with its one cat; the counter says so as the HUD comes back.
  if (UIManager::inst && UIManager::inst->addCatButton)
    UIManager::inst->addCatButton->SetCatCounter();
  game.StageCameraSet();
  jumper.ButtonSet();
  if (game.checkStartStage) game.OnGameSet();
  // Counted from the confirming press, taps on the field resume after about 1.75 s: 0.4 for the
  // panel, 1.0 here and 0.35 for the box to grow.
  StartRoutine(OnNewBoxAfter(1.0f));
}

platform::Routine ParkController::OnNewBoxAfter(float seconds) {
  co_await platform::WaitForSeconds{seconds};
  OnNewBox();
}

void ParkController::OnNewBox() {
  GameManager& game = platform::Require(GameManager::inst, *this, "GameManager in the scene");
  const bool first = game.checkStartStage;
  // The first choice fills box 0; later ones take the box at `unlockCount`, which is read now,
  // after the unlock.
  BoxObject* box = game.BoxAt(first ? 0 : DataManager::inst->player.unlockCount);
  platform::Transform& t = box->transform();
  t.SetLocalScale(platform::Vec3(0.0f));
  box->gameObject().SetActive(true);
  platform::Tweens::Scale(t, platform::Vec3(1.0f), 0.35f).OnComplete([] {
    // The scene may have gone while the box was growing. Play resumes only once it has its full
    // size.
    if (!GameManager::inst) return;
    GameManager::inst->onPlay = true;
    if (UIManager::inst && UIManager::inst->addCatButton)
      UIManager::inst->addCatButton->SetButton();
  });
  // Cleared last, since ConfirmChoice and the choice of box above both depend on it; from here on
  // each new stage has its price.
  if (first) game.checkStartStage = false;
}

}  // namespace catbox
