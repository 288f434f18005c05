#pragma once
// A booted engine on a fresh data folder that can be launched again on the same folder, with the
// log captured and analytics events recorded, for tests of the game state.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/state/data_manager.h"
#include "game/state/save_file.h"
#include "platform/analytics.h"
#include "platform/backend/engine.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "services/analytics/event_tracker.h"
#include "support/fault_files.h"
#include "support/frame_runs.h"
#include "support/temp_dir.h"

namespace catbox_test {

/// Analytics that keeps the name and first text parameter of every event.
class RecordingAnalytics : public platform::AnalyticsSdk {
 public:
  void CheckAndFixDependenciesAsync(std::function<void(platform::DependencyStatus)>) override {}
  const platform::AnalyticsApp* DefaultInstance() override { return nullptr; }
  void LogEvent(std::string_view name) override { events.emplace_back(name); }
  void LogEvent(std::string_view name,
                std::span<const platform::AnalyticsParameter> parameters) override {
    std::string event(name);
    for (const auto& p : parameters)
      if (const auto* text = std::get_if<std::string>(&p.value)) event += " " + *text;
    events.push_back(event);
  }
  std::string_view EventAppOpen() const override { return "app_open"; }

  std::vector<std::string> events;  ///< "Try Stage 000"
};

class StateTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = testing_support::kFrame;

  void SetUp() override {
    platform::Log::AddSink(&log);
    platform::InstallAnalytics(&analytics);
    Boot();
  }

  void TearDown() override {
    platform::Engine::Shutdown();
    platform::InstallAnalytics(nullptr);
    Orvane::EventTracker::ResetProcessState();
    platform::Log::RemoveSink(&log);
  }

  /// Starts the engine on the test's data folder, as a launch of the app does.
  void Boot() {
    Orvane::EventTracker::ResetProcessState();
    platform::EngineDef def;
    def.assetsDir = CATBOX_ASSETS_DIR;
    def.dataDir = data_.path();
    platform::Engine::Boot(def);
  }

  /// Ends this launch and starts the next one on the same data folder.
  void Relaunch() {
    platform::Engine::Shutdown();
    Boot();
  }

  static void RunFrames(int count, double dt = kFrame) { testing_support::RunFrames(count, dt); }

  /// Gives `data` the tables of a small game of `stages` stages and a new player's record.
  static void Author(catbox::DataManager& data, int stages) {
    data.base_Income = 100;
    data.base_Speed = 150;
    data.base_Count = {100, 300, 900, 2700, 8100};
    data.price_MoreCat.assign(2 * static_cast<std::size_t>(stages), 200);
    data.price_Stage.assign(static_cast<std::size_t>(stages - 1), 1000);
    data.maximizeStageSize = stages;
    data.player = catbox::PlayerData{};
  }

  /// Creates a data manager the way a scene load does: fields first, then it wakes.
  static catbox::DataManager& MakeDataManager(int stages = 3) {
    platform::SceneBuildScope scope;
    auto& data = platform::GameObject::Create("DataManager").AddComponent<catbox::DataManager>();
    Author(data, stages);
    return data;
  }

  std::string SavePath() const { return File(catbox::SaveFile::kFileName); }
  std::string File(const std::string& name) const { return data_.File(name); }
  std::filesystem::path dataDir() const { return data_.path(); }
  std::string Read(const std::string& name) const { return data_.Read(name); }
  void Write(const std::string& name, const std::string& text) const { data_.Write(name, text); }

  /// The record the save file holds now.
  catbox::PlayerData Saved() const {
    std::string error;
    auto record = catbox::SaveFile::Parse(Read(catbox::SaveFile::kFileName), error);
    EXPECT_TRUE(record) << error;
    return record.value_or(catbox::PlayerData{});
  }
  void WriteSave(const catbox::PlayerData& record) const {
    Write(catbox::SaveFile::kFileName, catbox::SaveFile::Serialize(record));
  }

  /// Error lines written so far that mention `text`.
  int ErrorsMentioning(const std::string& text) const {
    int count = 0;
    for (const auto& entry : log.entries)
      if (entry.type == platform::LogType::Error && entry.message.find(text) != std::string::npos)
        ++count;
    return count;
  }

  /// Warning lines written so far that mention `text`.
  int WarningsMentioning(const std::string& text) const {
    int count = 0;
    for (const auto& entry : log.entries)
      if (entry.type == platform::LogType::Warning && entry.message.find(text) != std::string::npos)
        ++count;
    return count;
  }

  /// A fault-injecting file layer, put in place at the first call; it outlives the engine's
  /// shutdown at the end of the test, so no checkpoint still being written reaches a removed one.
  testing_support::FaultFiles& Faults() {
    if (!faults_) faults_ = std::make_unique<testing_support::FaultFiles>();
    return *faults_;
  }

  platform::CaptureSink log;
  RecordingAnalytics analytics;

 private:
  std::unique_ptr<testing_support::FaultFiles> faults_;  // destroyed after TearDown
  testing_support::TempDir data_;
};

}  // namespace catbox_test
