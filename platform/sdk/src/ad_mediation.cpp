/*
 * Routes ad-mediation calls to the installed SDK and turns its error codes into text. Mediation()
 * reads a shared slot on each call and falls back to a do-nothing object while the slot is empty,
 * so callers get a usable reference even before an install. InstallMediation() changes what later
 * calls reach; a reference taken earlier still points at the earlier object.
 */
#include "platform/ad_mediation.h"

#include "installed_sdk.h"

namespace platform {
namespace {

// Stands in while no SDK is installed: it never starts, holds no ad and never answers, so the
// services see an SDK that has not been set up rather than a crash.
class InertMediation final : public AdMediation {
 public:
  void SetSdkKey(std::string_view) override {}
  void InitializeSdk() override {}
  bool IsInitialized() const override { return false; }
  void SetHasUserConsent(bool) override {}
  void SetDoNotSell(bool) override {}
  void SetIsAgeRestrictedUser(bool) override {}
  void ShowMediationDebugger() override {}

  bool IsInterstitialReady(std::string_view) override { return false; }
  void LoadInterstitial(std::string_view) override {}
  void ShowInterstitial(std::string_view, std::string_view, std::string_view) override {}
  void SetInterstitialLocalExtraParameter(std::string_view, std::string_view,
                                          std::string_view) override {}

  bool IsRewardedAdReady(std::string_view) override { return false; }
  void LoadRewardedAd(std::string_view) override {}
  void ShowRewardedAd(std::string_view, std::string_view, std::string_view) override {}
  void SetRewardedAdLocalExtraParameter(std::string_view, std::string_view,
                                        std::string_view) override {}

  void CreateBanner(std::string_view, BannerPosition) override {}
  void ShowBanner(std::string_view) override {}
  void HideBanner(std::string_view) override {}
  void DestroyBanner(std::string_view) override {}
  void SetBannerLocalExtraParameter(std::string_view, std::string_view, std::string_view) override {
  }
};

}  // namespace

// Takes the raw number and compares it as an ErrorCode. The result is a string literal the caller
// must not free, or nullptr for a number outside the listed codes, so test for null before
// building a std::string from it.
const char* ErrorCodeName(int code) {
  switch (static_cast<ErrorCode>(code)) {
    case ErrorCode::Unspecified:
      return "Unspecified";
    case ErrorCode::NoFill:
      return "NoFill";
    case ErrorCode::NetworkError:
      return "NetworkError";
    case ErrorCode::NetworkTimeout:
      return "NetworkTimeout";
    case ErrorCode::FullscreenAdAlreadyShowing:
      return "FullscreenAdAlreadyShowing";
    case ErrorCode::FullscreenAdNotReady:
      return "FullscreenAdNotReady";
    case ErrorCode::AdLoadFailed:
      return "AdLoadFailed";
    case ErrorCode::SdkNotInitialized:
      return "SdkNotInitialized";
    case ErrorCode::AdExpired:
      return "AdExpired";
  }
  return nullptr;
}

// Code 7 with the message "late" gives "7: late"; an empty message still leaves the colon and
// space.
std::string ErrorInfo::ToString() const { return std::to_string(code) + ": " + message; }

AdMediation& Mediation() { return InstalledSdk<AdMediation>::OrStandIn<InertMediation>(); }

void InstallMediation(AdMediation* sdk) { InstalledSdk<AdMediation>::Install(sdk); }

}  // namespace platform
