// The park of a first play and of a later stage: placing the cats, selecting, skipping and taking
// one, the pop-in of the new box, the price of a later stage, and the park's tap test.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "field_run.h"
#include "game/field/box_object.h"
#include "game/field/touch_ray_cast_manager.h"
#include "game/hud/ui_manager.h"
#include "game/runtime/pool_manager.h"
#include "platform/camera.h"
#include "platform/physics.h"
#include "platform/ui.h"

namespace catbox_test {
namespace {

using catbox::UIManager;

// Asks for the state in the hierarchy, so a panel under an inactive parent counts as hidden even
// when its own flag is set.
bool SelectorShown() { return UIManager::inst->ui_Selector->activeInHierarchy(); }
bool HintShown() { return UIManager::inst->ui_ParkTutorial->activeInHierarchy(); }

// Clicks through the UI layer without running a frame, so whatever the click sets off over time
// needs Seconds afterwards. The assertions end only this helper: after a failed press the calling
// test goes on, already marked as failed.
void Press(const char* path) {
  platform::GameObject* obj = platform::GameObject::Find(path);
  ASSERT_NE(obj, nullptr) << path;
  ASSERT_EQ(platform::UI::Click(*obj->GetComponent<platform::Button>()),
            platform::ClickResult::Clicked)
      << path;
}

constexpr const char* kGet = "Canvas/Selector/Inner/Get";
constexpr const char* kSkip = "Canvas/Selector/Inner/Skip";

using ParkFlow = FieldRun;

TEST_F(ParkFlow, AFirstPlayOpensTheParkWithTenRandomCatsAroundItsCentre) {
  Launch();
  catbox::ParkController& park = FieldRun::Park();
  ASSERT_EQ(park.characters.size(), 10u);
  const platform::Vec3 centre = park.body_Characters->position();
  std::set<int> colours;
  for (const catbox::CatCharacter* cat : park.characters) {
    const platform::Vec3 p = cat->transform().position();
    // The limits hold for x and z separately, so the cats lie within a square 0.8 units wide about
    // the centre, not a circle.
    EXPECT_LE(std::abs(p.x - centre.x), 0.4f);
    EXPECT_LE(std::abs(p.z - centre.z), 0.4f);
    EXPECT_EQ(cat->transform().localScale(), platform::Vec3(0.3f));
    const int colour = static_cast<int>(cat->catType.color);
    EXPECT_GE(colour, 0);
    EXPECT_LT(colour, 8);
    colours.insert(colour);
  }
  EXPECT_GT(colours.size(), 1u);  // random, not one colour for all
  EXPECT_TRUE(HintShown());
  EXPECT_FALSE(Game().onPlay);
  EXPECT_TRUE(Game().touchRayCastManager->onPlay);
  const auto dump = Field()["park"];
  EXPECT_EQ(dump["cats"].size(), 10u);
  EXPECT_TRUE(dump["selected"].is_null());
  EXPECT_EQ(dump["hint"], true);
}

TEST_F(ParkFlow, ATapOnACatSelectsItSkipForgetsItAndGetRecordsTheLastOne) {
  Launch();
  catbox::ParkController& park = FieldRun::Park();
  const int first = static_cast<int>(park.characters[0]->catType.color);
  // CatPoint takes a fresh field dump on each call, so the tap goes to where the cat stands now,
  // even if it has moved since the launch.
  Tap(CatPoint(0));
  EXPECT_TRUE(SelectorShown());
  EXPECT_FALSE(HintShown());
  EXPECT_EQ(static_cast<int>(park.selectCat->catType.color), first);
  EXPECT_EQ(Field()["park"]["selected"], first);
  Seconds(0.4);
  Press(kSkip);
  // Just longer than the 0.4 s the panel takes to close.
  Seconds(0.45);
  EXPECT_FALSE(SelectorShown());
  EXPECT_TRUE(Player().stageCat.empty());

  // Looks for a cat whose colour differs from the skipped one, so that a record of the skipped cat
  // could not pass for the chosen one. With colours 3, 3, 5 it stops at index 2; if all were alike
  // it would reach the list's size, and the assertion below stops the test before that index is
  // used.
  std::size_t other = 1;
  while (other < park.characters.size() &&
         static_cast<int>(park.characters[other]->catType.color) == first)
    ++other;
  ASSERT_LT(other, park.characters.size());
  // Copied by value because taking a cat empties the list, after which this index no longer
  // exists.
  const catbox::CatType chosen = park.characters[other]->catType;
  Tap(CatPoint(other));
  EXPECT_EQ(park.selectCat->catType, chosen);
  Seconds(0.4);
  Press(kGet);
  EXPECT_TRUE(park.characters.empty());  // the park empties at once
  Seconds(0.45);
  ASSERT_EQ(Player().stageCat.size(), 1u);
  EXPECT_EQ(Player().stageCat[0], chosen);
  // The first cat is free and leaves the unlock count at 0, so the list of chosen cats is one
  // longer than that count.
  EXPECT_EQ(Player().unlockCount, 0);
  EXPECT_EQ(Player().money, 0);
  EXPECT_FALSE(Game().touchRayCastManager->onPlay);
}

TEST_F(ParkFlow, TheNewBoxGrowsInOneSecondAfterTheChoiceAndPlayStartsWhenItIsFull) {
  Launch();
  Tap(CatPoint(0));
  Seconds(0.4);
  Press(kGet);
  // The panel closes in 0.4 s and the field starts, showing the box; one second later it pops in
  // from nothing.
  Seconds(0.4 + 0.9);
  catbox::BoxObject& box = *Game().boxs[0];
  EXPECT_EQ(box.transform().localScale(), platform::Vec3(1.0f));
  EXPECT_FALSE(Game().onPlay);
  // This is 1.5 s after the press: 0.4 s for closing and 1 s of waiting are over, so the box is
  // caught partway through growing. The check before came at 1.3 s, the next comes at 1.85 s.
  Seconds(0.2);
  EXPECT_TRUE(box.gameObject().activeSelf());
  EXPECT_LT(box.transform().localScale().x, 1.0f);
  EXPECT_FALSE(Game().onPlay);
  Seconds(0.35);
  EXPECT_EQ(box.transform().localScale(), platform::Vec3(1.0f));
  EXPECT_TRUE(Game().onPlay);
  EXPECT_FALSE(Game().checkStartStage);
  EXPECT_TRUE(Game().vCams[1]->activeSelf());
}

TEST_F(ParkFlow, ALaterStageCostsItsPriceAndRefilledCatsLeaveChosenLooksAlone) {
  Launch(ReturningSave(0, 5000));
  const int price = catbox::DataManager::inst->price_Stage[0];
  const catbox::CatType firstBox = Player().stageCat[0];
  // Puts a running game back into the park by hand: play off, cat picking on, new cats, park
  // camera.
  Game().onPlay = false;
  Game().touchRayCastManager->onPlay = true;
  FieldRun::Park().SetRandomCats(10);
  Game().SetVCam(0);
  Seconds(0.6);  // the camera blends to the park
  Tap(CatPoint(3));
  // Read before the press, which empties the list.
  const catbox::CatType chosen = FieldRun::Park().characters[3]->catType;
  Seconds(0.4);
  Press(kGet);
  Seconds(0.45);
  EXPECT_EQ(Player().money, 5000 - price);
  EXPECT_EQ(Player().unlockCount, 1);
  ASSERT_EQ(Player().stageCat.size(), 2u);
  EXPECT_EQ(Player().stageCat[1], chosen);
  // The cats come from the pool again with new colours; chosen looks stay.
  FieldRun::Park().SetRandomCats(10);
  EXPECT_EQ(Player().stageCat[0], firstBox);
  EXPECT_EQ(Player().stageCat[1], chosen);
  Seconds(1.5);
  EXPECT_TRUE(Game().boxs[1]->gameObject().activeSelf());
}

TEST_F(ParkFlow, TapsBesideTheCatsOrOnOtherObjectsSelectNothing) {
  Launch();
  Tap({5.0f, 5.0f});  // a corner of the screen: grass, no cat
  EXPECT_FALSE(SelectorShown());
  EXPECT_TRUE(HintShown());
  // An object of the cats' layer that is not tagged "Character".
  catbox::CatCharacter& cat = *FieldRun::Park().characters[0];
  cat.gameObject().tag = "Untagged";
  Tap(CatPoint(0));
  EXPECT_FALSE(SelectorShown());
  EXPECT_TRUE(HintShown());
  // With picking switched off (after "get") nothing is selected either.
  cat.gameObject().tag = "Character";
  // The tag is restored first, so the switch is the only thing left that can keep this tap from
  // selecting.
  Game().touchRayCastManager->onPlay = false;
  Tap(CatPoint(0));
  EXPECT_FALSE(SelectorShown());
}

TEST_F(ParkFlow, ACatTakenBackThroughAFinishTriggerLeavesTheListAndEntersThePoolOnce) {
  Launch();
  catbox::ParkController& park = FieldRun::Park();
  // Counted while ten cats are out. The trigger returns one and the reset the other nine, giving
  // idle + 10; a cat still listed after the trigger would be returned twice and make it idle + 11.
  const std::size_t idle = catbox::PoolManager::inst->items.at("Cat").Count();
  catbox::CatCharacter* cat = park.characters[0];
  platform::GameObject* finish = platform::GameObject::Find("Park/Finish/FinishNorth");
  ASSERT_NE(finish, nullptr);
  cat->myNav->Warp(finish->transform().position());
  Seconds(0.1);
  EXPECT_FALSE(cat->gameObject().activeSelf());
  EXPECT_EQ(park.characters.size(), 9u);
  park.ResetCharacters();
  EXPECT_EQ(catbox::PoolManager::inst->items.at("Cat").Count(), idle + 10);
}

TEST_F(ParkFlow, StoppedParkCatsStandWhereTheyWerePlaced) {
  Launch();
  // Set before the refill, so that the recorded positions belong to cats placed with the switch
  // already on.
  FieldRun::Park().stopParkObejcts = true;
  FieldRun::Park().SetRandomCats(10);
  std::vector<platform::Vec3> placed;
  for (const catbox::CatCharacter* cat : FieldRun::Park().characters)
    placed.push_back(cat->transform().position());
  Seconds(8.0);
  for (std::size_t i = 0; i < placed.size(); ++i)
    EXPECT_LT(glm::distance(FieldRun::Park().characters[i]->transform().position(), placed[i]),
              5e-3f);
  // Without the switch they wander off.
  FieldRun::Park().stopParkObejcts = false;
  // Moving means more than 0.01 units, twice the tolerance allowed for standing still, and at
  // least six of the ten must do so.
  Seconds(8.0);
  int moved = 0;
  for (std::size_t i = 0; i < placed.size(); ++i)
    moved +=
        glm::distance(FieldRun::Park().characters[i]->transform().position(), placed[i]) > 0.01f;
  EXPECT_GT(moved, 5);
}

}  // namespace
}  // namespace catbox_test
