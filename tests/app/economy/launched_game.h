#pragma once
// The whole game launched in this process on a fresh data folder holding a given save, with the
// headless front end, so tests can press the real HUD and read the real components.
#include <gtest/gtest.h>

#include <string>

#include "app/catbox_process.h"
#include "app/game_launch.h"
#include "game/state/data_manager.h"
#include "game/state/game_manager.h"
#include "platform/object.h"
#include "platform/ui.h"

namespace catbox_test {

class LaunchedGame : public ::testing::Test, protected GameLaunch {
 protected:
  /// Launches a returning install whose save is `save` and runs until the play scene started.
  void Launch(const std::string& save) { LaunchReturningPlayer(save); }
  /// Ends the launch and starts again on the same data folder.
  void Relaunch() { LaunchOnDataFolder(); }

  void Wait(double seconds) { frontEnd_.RunFrames(frontEnd_.FramesFor(seconds)); }
  void Frames(long count) { frontEnd_.RunFrames(count); }

  /// Presses the button at `path` as a player would; the result says whether it took the press.
  static platform::ClickResult Press(const std::string& path) {
    platform::GameObject* obj = platform::GameObject::Find(path);
    EXPECT_NE(obj, nullptr) << path;
    platform::Button* button = obj ? obj->GetComponent<platform::Button>() : nullptr;
    EXPECT_NE(button, nullptr) << path;
    return button ? platform::UI::Click(*button) : platform::ClickResult::Missed;
  }
  static const std::string& TextAt(const std::string& path) {
    static const std::string none = "<no text>";
    platform::GameObject* obj = platform::GameObject::Find(path);
    const platform::Text* text = obj ? obj->GetComponent<platform::Text>() : nullptr;
    return text ? text->text : none;
  }
  static bool Shown(const std::string& path) {
    platform::GameObject* obj = platform::GameObject::Find(path);
    return obj && obj->activeInHierarchy();
  }

  static catbox::PlayerData& player() { return catbox::DataManager::inst->player; }
  static catbox::DataManager& data() { return *catbox::DataManager::inst; }
  static catbox::GameManager& game() { return *catbox::GameManager::inst; }
  std::string SaveText() const { return dir_.Read("Load.json"); }
};

/// A returning player's save: the first stage's cat chosen, `money`, every level 0.
inline std::string SaveWith(int money, int unlockCount = 0, const std::string& catCount = "0",
                            int stages = 1) {
  std::string cats = "[";
  for (int i = 0; i < stages; ++i)
    cats += std::string(i ? "," : "") + R"({"body":0,"color":0,"effect":0})";
  cats += "]";
  return R"({"level":1,"nowStage":0,"unlockCount":)" + std::to_string(unlockCount) +
         R"(,"money":)" + std::to_string(money) + R"(,"stageCat":)" + cats +
         R"(,"upgrade_Income":[0],"upgrade_Speed":[0],"upgrade_Count":[0],"catCount":[)" +
         catCount + R"(],"unable_Vibelate":false,"unable_Sound":false})";
}

}  // namespace catbox_test
