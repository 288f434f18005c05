#pragma once
// The in-game ad SDK kind: placements inside the game's own scene, filled and drawn by the SDK,
// which needs the scene's main camera. It starts with an API key, a mode, a restrict-user-data
// flag and the player's privacy values, takes a main camera at any time (also before its start)
// and can be ended.
// Its pieces: this interface; the stand-in in platform/sdk/src/in_game_ads.cpp; the sandbox in
// platform/sandbox/in_game_ads_sandbox.*; the services wrapper in services/ads/in_game_ad.*.
#include <string>
#include <string_view>

#include "platform/camera.h"

namespace platform {

/// The SDK's modes; mobile is value 0.
enum class InGameAdMode : int { Mobile = 0, Desktop = 1 };

/// The privacy values an in-game ad start carries.
struct InGameAdUserData {
  std::string consentString;  ///< the TCF consent string
  int gdprApplies = 0;        ///< 1 when GDPR applies
  std::string usPrivacy;      ///< the US-privacy string
};

/// Optional features of a start (none are used).
struct InGameAdFeatures {};

class InGameAds {
 public:
  virtual ~InGameAds() = default;
  /// Starts the SDK with its key, a mode, whether user data is restricted, the privacy values and
  /// optional features (null for none).
  virtual void Initialize(std::string_view apiKey, InGameAdMode mode, bool restrictUserData,
                          const InGameAdUserData& userData, const InGameAdFeatures* features) = 0;
  virtual bool IsInitialized() const = 0;          ///< true between a start and its end
  virtual void SetMainCamera(Camera* camera) = 0;  ///< the camera placements are seen through
  virtual void Terminate() = 0;                    ///< ends the SDK
};

/// The installed in-game ad SDK; when none is installed an inert one that ignores every call.
InGameAds& InGameAdsSdk();
/// Installs the in-game ad SDK (null uninstalls).
void InstallInGameAds(InGameAds* sdk);

}  // namespace platform
