/*
 * Runs the in-game ad against a recording SDK sandbox and checks when it starts, which camera it
 * gets and what a refused call leaves unchanged. Settings and privacy values are set before
 * AdsManager::Initialize, because its pass starts the SDK with the values of that moment. With
 * initializeInGameAdOnStart turned off, the game's own InitializeInGameAd call does the start
 * instead. Results are read from the sandbox's start count, last start arguments and camera name,
 * and from the log.
 */
#include "services/ads/in_game_ad.h"

#include <string>

#include "platform/camera.h"
#include "services/ads/ads_manager.h"
#include "services/core/privacy.h"
#include "tests/services/ads/ads_fixture.h"

namespace adstest {
namespace {

using Orvane::AdsManager;
using Orvane::AdType;

class InGameAdTest : public AdsTest {
 protected:
  static sandbox::InGameAdsSandbox& Sdk3d() { return sandbox::InGameAdsSandbox::Instance(); }
  static platform::Camera& MakeCamera(const std::string& name) {
    return platform::GameObject::Create(name).AddComponent<platform::Camera>();
  }
};

TEST_F(InGameAdTest, ThePassStartsItWithThePrivacyValuesAndTheMainCameraOfThatMoment) {
  sandbox::AndroidBridgeSandbox::Instance().sharedPreferences().PutInt("IABTCF_gdprApplies", 1);
  sandbox::AndroidBridgeSandbox::Instance().sharedPreferences().PutString("IABTCF_TCString", "TC");
  // No consent must arrive as restrictUserData true, so the flag is inverted on its way to the
  // SDK.
  Orvane::Privacy::HAS_ATT_CONSENT = false;
  Orvane::Privacy::CCPA_STRING = "1YYN";
  MakeCamera("First Camera");
  AdsManager::Initialize(AdType::All);
  ASSERT_EQ(Sdk3d().starts(), 1);
  const nlohmann::json start = Sdk3d().lastStart();
  EXPECT_EQ(start["keyLength"], 10);
  EXPECT_EQ(start["mode"], 0);
  EXPECT_EQ(start["restrictUserData"], true);
  EXPECT_EQ(start["consentString"], "TC");
  EXPECT_EQ(start["gdprApplies"], 1);
  EXPECT_EQ(start["usPrivacy"], "1YYN");
  EXPECT_EQ(start["features"], false);
  EXPECT_EQ(Sdk3d().cameraName(), "First Camera");
  // It comes after the audio ad in the pass.
  const auto& all = sandbox::SdkRecorder::All();
  // Index of the first Initialize record of an SDK, or all.size() if it has none. A missing audio
  // start would therefore yield the largest value and fail the comparison.
  auto at = [&](const char* sdk) {
    for (std::size_t i = 0; i < all.size(); ++i)
      if (all[i].sdk == sdk && all[i].name == "Initialize") return i;
    return all.size();
  };
  EXPECT_LT(at("audioads"), at("ingameads"));

  // Consent changing later is not forwarded; the game moves the SDK with ChangeInGameAdCamera.
  Orvane::Privacy::HAS_ATT_CONSENT = true;
  // The pass has already started the SDK, so the game's call returns false, warns and leaves the
  // start count at 1.
  EXPECT_FALSE(AdsManager::InitializeInGameAd(&MakeCamera("Other")));
  EXPECT_FALSE(Logged("[ZELKIT][WARN] InGameAd is initialized by AdsManager on start").empty());
  EXPECT_EQ(Sdk3d().starts(), 1);
  AdsManager::ChangeInGameAdCamera(&MakeCamera("Boss Camera"));
  EXPECT_EQ(Sdk3d().cameraName(), "Boss Camera");
  EXPECT_EQ(Logged("[ZELKIT][INFO] Boss Camera is set as the InGameAd main camera").size(), 1u);
  EXPECT_EQ(Sdk3d().lastStart()["restrictUserData"], true);
  // The privacy values are static and outlive the fixture, so they are reset here to keep them
  // from reaching later tests.
  Orvane::Privacy::ResetProcessState();
}

TEST_F(InGameAdTest, WithoutTheStartOnLoadTheGameStartsItOnceWithItsCamera) {
  Ads().initializeInGameAdOnStart = false;
  AdsManager::Initialize(AdType::All);
  // Gives a delayed start a second to show up before the count is checked to be 0.
  RunFor(1.0);
  EXPECT_EQ(Sdk3d().starts(), 0);
  EXPECT_TRUE(AdsManager::InitializeInGameAd(&MakeCamera("Game Camera")));
  EXPECT_EQ(Sdk3d().starts(), 1);
  EXPECT_EQ(Sdk3d().cameraName(), "Game Camera");
  EXPECT_FALSE(AdsManager::InitializeInGameAd(&MakeCamera("Again")));
  EXPECT_EQ(Logged("[ZELKIT][WARN] InGameAd is already initialized!").size(), 1u);
  EXPECT_EQ(Sdk3d().starts(), 1);
}

TEST_F(InGameAdTest, AnEmptyKeySkipsEveryStartAndStillAnswersTrue) {
  Ads().initializeInGameAdOnStart = false;
  Ads().AOS_InGameAdApiKey.clear();
  // True does not mean the SDK runs: with an empty key the null camera raises no error and nothing
  // starts. A skipped start also does not count as initialized, so the second call logs the same
  // skip line again.
  EXPECT_TRUE(AdsManager::InitializeInGameAd(nullptr));
  EXPECT_TRUE(AdsManager::InitializeInGameAd(nullptr));
  EXPECT_EQ(Logged("InGameAd API Key is empty! Skipping InGameAd initialization").size(), 2u);
  EXPECT_EQ(Sdk3d().starts(), 0);
}

TEST_F(InGameAdTest, ASecondPassStartsTheSdkASecondTime) {
  AdsManager::Initialize(AdType::All);
  // Runs a second pass without a state reset in between, so the SDK sees a restart.
  AdsManager::PrepareManager();
  EXPECT_EQ(Sdk3d().starts(), 2);
  EXPECT_EQ(Sdk3d().lastStart()["restart"], true);
}

TEST_F(InGameAdTest, AMissingCameraIsRefusedAndTheSdkKeepsItsCamera) {
  AdsManager::ChangeInGameAdCamera(&MakeCamera("Kept"));
  AdsManager::ChangeInGameAdCamera(nullptr);
  platform::Camera& gone = MakeCamera("Gone");
  platform::GameObject::Destroy(gone.gameObject());
  // A non-null pointer to a camera whose object was destroyed counts as missing, just like null,
  // which makes two error lines in all.
  AdsManager::ChangeInGameAdCamera(&gone);
  EXPECT_EQ(
      Logged("[ZELKIT][ERROR] Cannot set a missing camera as the InGameAd main camera").size(), 2u);
  EXPECT_EQ(Sdk3d().cameraName(), "Kept");
}

TEST_F(InGameAdTest, DisposeEndsTheSdk) {
  // The constructor alone starts the SDK, at once and even without a camera, so no frames have to
  // run before the check.
  Orvane::InGameAd ad(nullptr);
  EXPECT_TRUE(Sdk3d().IsInitialized());
  ad.Dispose();
  EXPECT_FALSE(Sdk3d().IsInitialized());
  EXPECT_EQ(Logged("[ZELKIT][INFO] Terminating InGameAd SDK").size(), 1u);
}

}  // namespace
}  // namespace adstest
