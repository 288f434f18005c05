#pragma once
// A booted engine on a temporary assets and data folder, with every sandbox SDK installed on
// short latencies, the services layer in a fresh process's state and the log captured. The
// assets folder holds a settings asset (Info level, interstitial and rewarded units) and a
// sandbox keys file; a test rewrites either before the code under test reads it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/backend/engine.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/sandbox/sandbox_sdks.h"
#include "platform/sandbox/sdk_recorder.h"
#include "services/core/services_state.h"
#include "support/frame_runs.h"
#include "support/log_entries.h"
#include "support/sandbox_sdks.h"
#include "support/sdk_records.h"
#include "support/temp_dir.h"

namespace servicestest {

using testing_support::kFrame;

// Credentials of the right shapes, distinct from the shipped sandbox file's.
inline const std::string kMediationKey =
    "testMediationKey_0123456789-abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_01234";
inline const std::string kAttributionApiKey = "testpubli_0a1b2c3d";
inline const std::string kAttributionSecret = "00112233445566778899aabbccddeeff";

class ServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dataDir());
    WriteSettings(SettingsJson());
    WriteFile("sandbox/zelkit_keys.json", KeysJson().dump(2));
    for (const char* name :
         {"ZELKIT_MEDIATION_KEY", "ZELKIT_ATTRIBUTION_API_KEY", "ZELKIT_ATTRIBUTION_SECRET_KEY"})
      ::unsetenv(name);

    sandbox::SandboxProfile::Set(ProfileJson());
    platform::EngineDef def;
    def.assetsDir = root_.path();
    def.dataDir = dataDir();
    platform::Engine::Boot(def);
    sandbox::SdkRecorder::Clear();
    sandbox::InstallSandboxSdks();
    Orvane::ResetServicesProcessState();
    platform::Log::AddSink(&log_);
  }

  void TearDown() override {
    platform::Log::RemoveSink(&log_);
    Orvane::ResetServicesProcessState();
    testing_support::UninstallSdks();
    platform::Engine::Shutdown();
    sandbox::SdkRecorder::Clear();
    sandbox::SandboxProfile::Set(nlohmann::json::object());
  }

  /// The settings asset every test starts from.
  static nlohmann::json SettingsJson() {
    return {{"type", "ZelkitSettings"},
            {"logLevel", "Info"},
            {"adSettings",
             {{"adInitializationDelay", 0.0},
              {"AOS_IS_AdUnitID", "inter-unit"},
              {"AOS_RV_AdUnitID", "rewarded-unit"}}}};
  }
  static nlohmann::json KeysJson() {
    return {{"ZELKIT_MEDIATION_KEY", kMediationKey},
            {"ZELKIT_ATTRIBUTION_API_KEY", kAttributionApiKey},
            {"ZELKIT_ATTRIBUTION_SECRET_KEY", kAttributionSecret}};
  }
  static nlohmann::json ProfileJson() {
    return {{"consent", {{"updateLatency", 0.1}, {"loadLatency", 0.1}, {"dismissAfter", 0.5}}},
            {"social", {{"initLatency", 0.1}}},
            {"analytics", {{"checkLatency", 0.1}}},
            {"android", {{"country", "DE"}}},
            {"mediation", {{"initLatency", 0.2}, {"loadLatency", 0.5}}},
            {"bidding", {{"latency", 0.2}}}};
  }

  /// Replaces the settings asset; the next lookup reads it.
  void WriteSettings(const nlohmann::json& settings) {
    WriteFile("resources/ZelkitSettings.json", settings.dump(2));
    platform::Resources::ClearCache();
  }
  /// Writes a file under the assets folder, making its folders.
  void WriteFile(const std::string& relative, const std::string& text) const {
    root_.Write(relative, text);
  }
  std::string dataDir() const { return root_.File("data"); }
  std::filesystem::path root() const { return root_.path(); }

  /// Runs frames for `seconds`.
  static void RunFor(double seconds) { testing_support::RunFor(seconds); }
  /// Runs frames until `done` holds; fails after `limit` seconds.
  static void RunUntil(const std::function<bool()>& done, double limit = 60.0) {
    testing_support::RunUntil(done, limit);
  }

  /// The records of one SDK named `name`, in order.
  static std::vector<sandbox::SdkRecord> Records(const std::string& sdk, const std::string& name) {
    return testing_support::SdkRecords(sdk, name);
  }
  static std::size_t Count(const std::string& sdk, const std::string& name) {
    return Records(sdk, name).size();
  }

  /// Log entries containing `text`, in order.
  std::vector<platform::LogEntry> Logged(const std::string& text) const {
    return testing_support::EntriesContaining(log_, text);
  }
  /// True when an entry of `type` has exactly `message`.
  bool LoggedExactly(const std::string& message, platform::LogType type) const {
    for (const auto& e : log_.entries)
      if (e.type == type && e.message == message) return true;
    return false;
  }
  /// True when any entry contains `text`.
  bool AnyLogContains(const std::string& text) const { return !Logged(text).empty(); }

  platform::CaptureSink log_;

 private:
  testing_support::TempDir root_;
};

}  // namespace servicestest
