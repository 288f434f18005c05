/*
 * Plays an in-game ad SDK by recording the calls it gets and keeping their results as plain state,
 * with no delayed answers. Initialize sets the started flag; Terminate and Reset clear it. The
 * other kept values outlast Terminate and change with a newer call or Reset.
 */
#include "platform/sandbox/in_game_ads_sandbox.h"

#include "platform/sandbox/sdk_recorder.h"

namespace sandbox {
namespace {

constexpr const char* kSdk = "ingameads";

}  // namespace

InGameAdsSandbox& InGameAdsSandbox::Instance() {
  static InGameAdsSandbox sandbox;
  return sandbox;
}

void InGameAdsSandbox::Reset() {
  initialized_ = false;
  starts_ = 0;
  cameraName_.clear();
  lastStart_ = nullptr;
}

nlohmann::json InGameAdsSandbox::State() const {
  return {{"initialized", initialized_},
          {"starts", starts_},
          {"camera", cameraName_.empty() ? nlohmann::json() : nlohmann::json(cameraName_)}};
}

void InGameAdsSandbox::Initialize(std::string_view apiKey, platform::InGameAdMode mode,
                                  bool restrictUserData, const platform::InGameAdUserData& userData,
                                  const platform::InGameAdFeatures* features) {
  ++starts_;
  // "restart" is read before the flag changes below, so a first start gives false and a start
  // while one is running gives true.
  lastStart_ = {{"keyLength", apiKey.size()},           {"mode", static_cast<int>(mode)},
                {"restrictUserData", restrictUserData}, {"consentString", userData.consentString},
                {"gdprApplies", userData.gdprApplies},  {"usPrivacy", userData.usPrivacy},
                {"features", features != nullptr},      {"restart", initialized_}};
  SdkRecorder::Record(kSdk, "call", "Initialize", lastStart_);
  // A refused start leaves the flag as it was, so an empty key does not end an SDK that is already
  // running.
  if (!apiKey.empty() && SandboxProfile::Value<bool>(kSdk, "initializes", true))
    initialized_ = true;
}

void InGameAdsSandbox::SetMainCamera(platform::Camera* camera) {
  cameraName_ = camera ? camera->gameObject().name() : std::string();
  SdkRecorder::Record(kSdk, "call", "SetMainCamera",
                      {{"camera", camera ? nlohmann::json(cameraName_) : nlohmann::json()}});
}

void InGameAdsSandbox::Terminate() {
  // Recorded before the flag is cleared, or wasInitialized would come out false each time.
  SdkRecorder::Record(kSdk, "call", "Terminate", {{"wasInitialized", initialized_}});
  initialized_ = false;
}

void InstallInGameAdsSandbox() {
  InGameAdsSandbox::Instance().Reset();
  platform::InstallInGameAds(&InGameAdsSandbox::Instance());
}

void ResetInGameAdsSandbox() { InGameAdsSandbox::Instance().Reset(); }

}  // namespace sandbox
