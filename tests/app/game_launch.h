#pragma once
// The whole game launched in this process with the headless front end on a temporary data folder,
// as a first play or as a returning player, for tests that look into its components between
// frames. A fixture takes it in beside its gtest base; the launch ends with the fixture.
#include <string>

#include "app/launch.h"
#include "app/options.h"
#include "app/script_runner.h"
#include "platform/headless/front_end.h"
#include "support/temp_dir.h"

namespace catbox_test {

/// The preferences of an install that has launched before.
inline constexpr const char* kReturningPrefs = R"({"FirstJoinGame": 1, "OldVersion_01": 1})";

class GameLaunch {
 public:
  GameLaunch() = default;
  GameLaunch(const GameLaunch&) = delete;
  GameLaunch& operator=(const GameLaunch&) = delete;
  ~GameLaunch() { EndGame(); }

 protected:
  /// Writes `save` as "Load.json" and the preferences of a returning install into the data
  /// folder, then launches on it (see LaunchOnDataFolder).
  void LaunchReturningPlayer(const std::string& save, const std::string& sdkProfile = "") {
    dir_.Write("Load.json", save);
    dir_.Write("prefs.json", kReturningPrefs);
    LaunchOnDataFolder(sdkProfile);
  }
  /// Ends a running launch, launches on the data folder as it is (an empty one is a first play)
  /// with `sdkProfile` (default: the shipped one) and runs until the play scene has started.
  void LaunchOnDataFolder(const std::string& sdkProfile = "") {
    EndGame();
    app::Options options;
    app::LaunchDef def;
    def.assetsDir = app::AssetsDirOf(options);
    def.dataDir = dir_.path();
    def.sdkProfile = sdkProfile.empty() ? app::SdkProfileOf(options) : sdkProfile;
    app::Launch(def);
    launched_ = true;
    app::RunUntilPlaySceneStarted(frontEnd_);
  }
  /// Ends the launch, if one runs.
  void EndGame() {
    if (launched_) app::EndLaunch();
    launched_ = false;
  }

  testing_support::TempDir dir_;
  headless::HeadlessFrontEnd frontEnd_{headless::FrontEndDef{}};

 private:
  bool launched_ = false;
};

}  // namespace catbox_test
