#pragma once
// The banner wrapper: creates the banner at the configured screen position (after a header-bidding
// pre-bid has answered, when bidding is configured), shows it at once when the settings ask for
// that, shows and hides it on request, remembers whether it was last asked to show, and creates
// it again at once whenever the SDK reports a failed load. The SDK loads and refreshes a created
// banner by itself.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/ad_mediation.h"
#include "services/ads/ad_type_base.h"

namespace Orvane {

class Banner final : public AdTypeBase {
 public:
  /// Subscribes to load failures and creates the banner (after the bid, when bidding is set).
  Banner();
  Banner(const Banner&) = delete;
  Banner& operator=(const Banner&) = delete;

  /// A created banner can always be asked to show.
  bool IsReady() override { return true; }
  /// Asks the SDK to show the banner; always true.
  bool Show() override;
  /// Asks the SDK to hide the banner.
  void Hide();
  /// Whether the banner was last asked to show (not whether one has loaded).
  bool IsDisplayed() const { return _isBannerDisplayed; }
  /// Unsubscribes, hides and destroys the banner in the SDK (logged).
  void Dispose() override;

  /// The wrapper's state for diagnostics: {"displayed"}.
  nlohmann::json DebugState() const { return {{"displayed", _isBannerDisplayed}}; }

  /// The load-failure line: "Banner ad failed to load with error code: <name or number>, and
  /// message: <message>".
  static std::string LoadFailedMessage(const platform::ErrorInfo& errorInfo);

 private:
  void OnAdLoadFailed(const std::string& adUnitId, const platform::ErrorInfo& errorInfo);
  void CreateMediationBannerAd();
  void LoadHBBanner();
  static std::string _adUnitID();

  bool _isBannerDisplayed = false;
  platform::Subscription _loadFailed;
  // Held weakly by a bid on its way, which then finds whether the wrapper still exists.
  std::shared_ptr<Banner*> _self = std::make_shared<Banner*>(this);
};

}  // namespace Orvane
