#pragma once
// The banner wrapper: creates the banner at the configured screen position, shows it at once when
// the settings ask for that, shows and hides it on request and remembers whether it was last
// asked to show. The SDK loads and refreshes a created banner by itself.
//
// This first form creates the banner straight away; waiting for a header-bidding pre-bid and
// creating the banner again after a failed load come with the banner's full behaviour.
#include <string>

#include "services/ads/ad_type_base.h"

namespace Orvane {

class Banner final : public AdTypeBase {
 public:
  /// Creates the banner (and shows it when the settings say so).
  Banner();

  /// A created banner can always be asked to show.
  bool IsReady() override { return true; }
  /// Asks the SDK to show the banner; always true.
  bool Show() override;
  /// Asks the SDK to hide the banner.
  void Hide();
  /// Whether the banner was last asked to show (not whether one has loaded).
  bool IsDisplayed() const { return _isBannerDisplayed; }
  /// Hides and destroys the banner in the SDK (logged).
  void Dispose() override;

 private:
  void CreateMediationBannerAd();
  static std::string _adUnitID();

  bool _isBannerDisplayed = false;
};

}  // namespace Orvane
