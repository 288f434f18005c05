#include "platform/audio_ads.h"

#include "installed_sdk.h"

namespace platform {
namespace {

// Stands in while no SDK is installed: a unit that never has an ad.
class InertAudioAdUnit final : public AudioAdUnit {
 public:
  void SetLogo(AudioLogoPosition, int, int, int) override {}
  void LinkLogoToRectTransform(AudioLogoPosition, UIRect*, GameObject*, AudioLogoSizing) override {}
  bool IsAdAvailable() override { return false; }
  void ShowAd() override {}
  void CloseAd() override {}
  void Dispose() override {}
};

// Stands in while no SDK is installed: it never starts.
class InertAudioAds final : public AudioAds {
 public:
  void Initialize(std::string_view, std::string_view) override {}
  bool IsInitialized() const override { return false; }
  void SetGdprConsent(bool, std::string_view) override {}
  void SetDoNotSell(bool, std::string_view) override {}
  void SetIsChildDirected(bool) override {}
  void OnApplicationPause(bool) override {}
  // There is no dispatcher object here, so callers must check for null before using it.
  GameObject* MainThreadDispatcher() override { return nullptr; }
  // Returns a real object rather than null, whatever the type asked for, and the caller owns it.
  std::unique_ptr<AudioAdUnit> CreateAdUnit(AudioAdUnitType) override {
    return std::make_unique<InertAudioAdUnit>();
  }
};

}  // namespace

const char* AudioAdUnitTypeName(AudioAdUnitType type) {
  switch (type) {
    case AudioAdUnitType::AudioBannerAd:
      return "AudioBannerAd";
    case AudioAdUnitType::AudioRewardedBannerAd:
      return "AudioRewardedBannerAd";
    case AudioAdUnitType::AudioLogoAd:
      return "AudioLogoAd";
  }
  // A value outside the enumerators gives an empty string, not null, so the result can be used as
  // text without a check.
  return "";
}

AudioAds& AudioAdsSdk() { return InstalledSdk<AudioAds>::OrStandIn<InertAudioAds>(); }

void InstallAudioAds(AudioAds* sdk) { InstalledSdk<AudioAds>::Install(sdk); }

}  // namespace platform
