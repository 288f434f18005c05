#pragma once
// A booted engine with every sandbox SDK installed (the mediation SDK already started) and a
// settings asset in a temporary assets folder. Every ad unit is configured; a test empties what
// it wants skipped.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/backend/engine.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/sandbox/android_bridge_sandbox.h"
#include "platform/sandbox/attribution_sandbox.h"
#include "platform/sandbox/audio_ads_sandbox.h"
#include "platform/sandbox/header_bidding_sandbox.h"
#include "platform/sandbox/in_game_ads_sandbox.h"
#include "platform/sandbox/mediation_sandbox.h"
#include "platform/sandbox/sandbox_sdks.h"
#include "platform/sandbox/sdk_recorder.h"
#include "platform/time.h"
#include "services/ads/ads_manager.h"
#include "services/core/zelkit_settings.h"
#include "support/frame_runs.h"
#include "support/log_entries.h"
#include "support/sandbox_sdks.h"
#include "support/sdk_records.h"
#include "support/temp_dir.h"

namespace adstest {

using testing_support::kFrame;

class AdsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(root_ / "data");
    dir_.Write("resources/ZelkitSettings.json", SettingsJson().dump(2));
    sandbox::SandboxProfile::Set(nlohmann::json{
        {"mediation", {{"loadLatency", 1.0}, {"showLatency", 0.1}, {"viewTime", 5.0}}},
        {"bidding", {{"latency", 0.5}}},
        {"audioads", {{"initLatency", 0.5}, {"fillLatency", 1.0}}}});
    platform::EngineDef def;
    def.assetsDir = root_.string();
    def.dataDir = (root_ / "data").string();
    platform::Engine::Boot(def);
    platform::Resources::SetRoot(root_.string());
    platform::Resources::ClearCache();
    Orvane::ZelkitSettings::ResetProcessState();
    sandbox::SdkRecorder::Clear();
    sandbox::InstallSandboxSdks();
    // The wrappers come after the mediation SDK's start; the tests of the start start it anew.
    Sdk().SetStarted();
    platform::Log::AddSink(&log_);
  }

  void TearDown() override {
    platform::Log::RemoveSink(&log_);
    Orvane::AdsManager::ResetProcessState();
    Orvane::ZelkitSettings::ResetProcessState();
    testing_support::UninstallSdks();
    sandbox::SdkRecorder::Clear();
    platform::Engine::Shutdown();
    platform::Resources::ClearCache();
  }

  /// The settings asset every test starts from: all ad units set, no header bidding.
  static nlohmann::json SettingsJson() {
    return {{"type", "ZelkitSettings"},
            {"logLevel", "Info"},
            {"adSettings",
             {{"adInitializationDelay", 0.0},
              {"AOS_IS_AdUnitID", "inter-unit"},
              {"AOS_RV_AdUnitID", "rewarded-unit"},
              {"AOS_BN_AdUnitID", "banner-unit"},
              {"AOS_PlayOnApiKey", "playon-key-0123456789abcdef"},
              {"AOS_InGameAdApiKey", "ingame-key"}}}};
  }

  /// The loaded ad settings; changes are seen by every later lookup.
  static Orvane::AdSettings& Ads() { return *Orvane::ZelkitSettings::AdSettings(); }
  static sandbox::MediationSandbox& Sdk() { return sandbox::MediationSandbox::Instance(); }

  /// Runs frames for `seconds` of time.
  static void RunFor(double seconds) { testing_support::RunFor(seconds); }
  /// Runs frames until `done` holds; fails after `limit` seconds.
  static void RunUntil(const std::function<bool()>& done, double limit = 300.0) {
    testing_support::RunUntil(done, limit);
  }
  static double Now() { return platform::Time::realtimeSinceStartup(); }

  /// The records named `name` of the SDK `sdk`, in order.
  static std::vector<sandbox::SdkRecord> Records(const std::string& name,
                                                 const std::string& sdk = "mediation") {
    return testing_support::SdkRecords(sdk, name);
  }
  static std::size_t Count(const std::string& name, const std::string& sdk = "mediation") {
    return Records(name, sdk).size();
  }

  /// Log messages containing `text`, in order.
  std::vector<platform::LogEntry> Logged(const std::string& text) const {
    return testing_support::EntriesContaining(log_, text);
  }
  /// The messages of every log entry, in order.
  std::vector<std::string> Messages() const {
    std::vector<std::string> out;
    for (const auto& e : log_.entries) out.push_back(e.message);
    return out;
  }

  platform::CaptureSink log_;
  testing_support::TempDir dir_;
  const std::filesystem::path root_{dir_.path()};  ///< the assets folder; "data" is the data folder
};

}  // namespace adstest
