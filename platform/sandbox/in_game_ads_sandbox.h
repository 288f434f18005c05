#pragma once
// A simulated in-game ad SDK: it records its start (mode, restrict-user-data flag and the privacy
// values; of the API key only its length), the main camera it is given and its end, and keeps
// them for tests and dumps. Every call is recorded under "ingameads".
//
// [X] start with key, mode, restrict flag, user data and features (recorded; a second start
//     while running is recorded and counted as a restart)
// [X] main camera by the camera object's name (null when none), also before a start
// [X] end of the SDK
// [X] a start that the profile refuses (recorded, and the SDK stays unstarted)
// [ ] no placements are filled or drawn; no impressions
//
// Profile section "ingameads" (every key optional):
//   "initializes"  bool  a start takes effect (true)
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/in_game_ads.h"
#include "platform/sandbox/profile_schema.h"

namespace sandbox {

/// The members the profile section "ingameads" may hold (described above).
inline constexpr ProfileMember kInGameAdsProfile[] = {
    {"initializes", ProfileType::Bool},
};

class InGameAdsSandbox final : public platform::InGameAds {
 public:
  /// The sandbox instance that InstallInGameAdsSandbox installs.
  static InGameAdsSandbox& Instance();

  /// Not started, no camera, counters at 0.
  void Reset();

  int starts() const { return starts_; }  ///< starts asked for
  /// The camera object's name, or empty when none was given (or it was null).
  const std::string& cameraName() const { return cameraName_; }
  /// The last start's arguments (without the key), or null.
  const nlohmann::json& lastStart() const { return lastStart_; }
  /// State for dumps: {"initialized","starts","camera"}.
  nlohmann::json State() const;

  void Initialize(std::string_view apiKey, platform::InGameAdMode mode, bool restrictUserData,
                  const platform::InGameAdUserData& userData,
                  const platform::InGameAdFeatures* features) override;
  bool IsInitialized() const override { return initialized_; }
  void SetMainCamera(platform::Camera* camera) override;
  void Terminate() override;

 private:
  bool initialized_ = false;
  int starts_ = 0;
  std::string cameraName_;
  nlohmann::json lastStart_;
};

/// Makes the sandbox the installed in-game ad SDK, freshly reset.
void InstallInGameAdsSandbox();
/// Resets the sandbox to a fresh process.
void ResetInGameAdsSandbox();

}  // namespace sandbox
