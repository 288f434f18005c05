#pragma once
// A simulated analytics SDK. The dependency check answers after a latency by running its
// continuation on a real worker thread (std::thread). By default the main thread joins that
// thread in the frame it was started. In concurrent mode the worker runs beside the main thread
// (the rest of that frame and the next frame's fixed steps and updates) until the next frame's
// routine step, where the main thread waits for it: the interleaving varies, but the frame its
// results land in is fixed, so a script repeats byte for byte. A test can hold a started worker
// (HoldWorker) to have the main thread busy at the moment it goes. Events may be logged from any
// thread: they are recorded under "analytics" on the main thread: at once for main-thread calls, at
// the join for the worker's, which wait in a queue under a lock.
//
// [X] dependency check -> a status from the profile or the script, continuation on a worker thread
// [X] the default application handle once the dependencies are available
// [X] events without parameters and with text and 64-bit float parameters, from any thread
// [X] the predefined app-open event name ("app_open")
// [X] never answering; concurrent mode, with a worker that can be held before it runs
// [ ] events are not dropped while the dependencies are unavailable: the caller decides
// [ ] nothing is sent anywhere; no user properties or consent modes
//
// Profile section "analytics" (every key optional):
//   "dependencyStatus"  status name ("Available"; see platform::DependencyStatusName)
//   "checkLatency"      seconds from the check to its continuation (0.1)
//   "neverAnswer"       bool  the check never completes (false)
//   "concurrent"        bool  the worker runs beside the main thread until the next frame (false)
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/analytics.h"
#include "platform/sandbox/profile_schema.h"

namespace sandbox {

/// The members the profile section "analytics" may hold (described above).
inline constexpr ProfileMember kAnalyticsProfile[] = {
    {"dependencyStatus", ProfileType::Text,
     "Available|MissingDependency|DisabledDependency|UpdateRequired|Updating|PermissionDenied|"
     "InvalidDependency|UnknownError"},
    {"checkLatency", ProfileType::Seconds},
    {"neverAnswer", ProfileType::Bool},
    {"concurrent", ProfileType::Bool},
};

class AnalyticsSandbox final : public platform::AnalyticsSdk {
 public:
  /// One logged event; `parameters` is none for an event logged without a parameter list.
  struct Event {
    std::string name;
    std::optional<std::vector<platform::AnalyticsParameter>> parameters;
    bool onMainThread = true;  ///< false for an event the worker thread logged
  };

  /// The sandbox instance that InstallAnalyticsSandbox installs.
  static AnalyticsSandbox& Instance();
  ~AnalyticsSandbox() override;

  /// Joins a running worker, then forgets the check, the scripts and every event.
  void Reset();

  void SetDependencyStatus(platform::DependencyStatus status);  ///< the check's answer
  void SetNeverAnswer(bool never);                              ///< the check never completes
  void SetCheckLatency(double seconds);                         ///< check to continuation
  void SetConcurrent(bool concurrent);  ///< the worker runs alongside the main thread
  /// While held, a started worker waits before running its continuation, so a test can have the
  /// main thread busy at the moment the worker goes (a join or a reset lets it go).
  void HoldWorker(bool held);

  /// Events recorded so far, in order (main thread; records what the worker queued first).
  const std::vector<Event>& events();
  /// True once a continuation has run to its end and its thread was joined.
  bool checkFinished() const { return checkFinished_; }
  /// The worker thread's id while one runs or waits to be joined.
  std::thread::id workerId() const { return worker_.get_id(); }

  void CheckAndFixDependenciesAsync(
      std::function<void(platform::DependencyStatus)> continuation) override;
  const platform::AnalyticsApp* DefaultInstance() override;
  void LogEvent(std::string_view name) override;
  void LogEvent(std::string_view name,
                std::span<const platform::AnalyticsParameter> parameters) override;
  std::string_view EventAppOpen() const override { return "app_open"; }

  /// Lets a held worker go, joins it and records what it queued (concurrent mode, next frame).
  void JoinWorker();
  /// True when the worker thread has run its continuation to the end.
  bool workerDone() const { return workerDone_.load(std::memory_order_acquire); }
  /// Counts resets, so that answers and polls of an earlier run can tell they are stale.
  std::uint64_t epoch() const { return epoch_; }

 private:
  void Queue(Event event);
  void Flush();
  void RecordEvent(Event event);  // main thread
  bool OnMainThread() const { return std::this_thread::get_id() == mainThread_; }

  std::uint64_t epoch_ = 0;
  std::thread::id mainThread_;
  std::thread worker_;
  std::atomic<bool> workerDone_{false};
  std::atomic<bool> available_{false};
  std::atomic<bool> held_{false};
  bool checkFinished_ = false;
  platform::AnalyticsApp app_{"[DEFAULT]"};

  std::mutex mutex_;
  std::vector<Event> queued_;  // guarded by mutex_
  std::vector<Event> events_;  // main thread only

  std::optional<platform::DependencyStatus> status_;
  std::optional<bool> neverAnswer_, concurrent_;
  std::optional<double> checkLatency_;
};

/// Makes the sandbox the installed analytics SDK, freshly reset; the calling thread is the main
/// thread.
void InstallAnalyticsSandbox();
/// Resets the sandbox to a fresh process (a running worker is joined first).
void ResetAnalyticsSandbox();

}  // namespace sandbox
