#pragma once
// The whole game launched in-process on a fresh data folder with the headless front end, for
// tests of the play field that look into its components between frames.
#include <gtest/gtest.h>

#include <string>

#include "app/field_dump.h"
#include "app/game_launch.h"
#include "game/field/clicker_main_manager.h"
#include "game/field/park_controller.h"
#include "game/state/data_manager.h"
#include "game/state/game_manager.h"
#include "platform/input.h"

namespace catbox_test {

/// A returning player's save with every list ten entries long; `fill` goes into each level list.
inline std::string ReturningSave(int unlockCount, int money, int income = 0, int speed = 0,
                                 int count = 0, int cats = 0) {
  auto list = [](int v) {
    std::string s = "[";
    for (int i = 0; i < 10; ++i) s += (i ? ", " : "") + std::to_string(v);
    return s + "]";
  };
  std::string stageCat = "[";
  for (int i = 0; i <= unlockCount; ++i)
    stageCat += std::string(i ? ", " : "") + R"({"body": 0, "color": 1, "effect": 0})";
  stageCat += "]";
  return R"({"level": 1, "nowStage": 0, "unlockCount": )" + std::to_string(unlockCount) +
         R"(, "money": )" + std::to_string(money) + R"(, "stageCat": )" + stageCat +
         R"(, "upgrade_Income": )" + list(income) + R"(, "upgrade_Speed": )" + list(speed) +
         R"(, "upgrade_Count": )" + list(count) + R"(, "catCount": )" + list(cats) +
         R"(, "unable_Vibelate": false, "unable_Sound": false})";
}

class FieldRun : public ::testing::Test, protected GameLaunch {
 protected:
  /// Launches on the data folder as it is (empty: a first play), or on `save` as a returning
  /// player, and runs until the play scene has started.
  void Launch(const std::string& save = "") {
    if (save.empty())
      LaunchOnDataFolder();
    else
      LaunchReturningPlayer(save);
  }

  void Seconds(double s) { frontEnd_.RunFrames(frontEnd_.FramesFor(s)); }
  void Frames(long n) { frontEnd_.RunFrames(n); }
  /// A tap in the middle of the screen (the field).
  void TapField() {
    frontEnd_.Tap(platform::Vec2(platform::Input::screenWidth() * 0.5f,
                                 platform::Input::screenHeight() * 0.5f));
  }
  void Tap(platform::Vec2 p) { frontEnd_.Tap(p); }

  static catbox::GameManager& Game() { return *catbox::GameManager::inst; }
  static catbox::PlayerData& Player() { return catbox::DataManager::inst->player; }
  static catbox::ParkController& Park() { return *catbox::GameManager::inst->parkController; }
  static catbox::ClickerMainManager& Clicker() { return *catbox::ClickerMainManager::inst; }
  static nlohmann::ordered_json Field() { return app::FieldDump(); }

  /// The screen point of park cat `i` as the field dump shows it.
  static platform::Vec2 CatPoint(std::size_t i) {
    const nlohmann::ordered_json s = Field()["park"]["cats"].at(i)["screen"];
    return {s[0].get<float>(), s[1].get<float>()};
  }
};

}  // namespace catbox_test
