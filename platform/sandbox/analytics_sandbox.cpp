/*
 * Answers a simulated dependency check on a real thread and records logged events in an order that
 * scripts can repeat. A check waits out its latency, settles a status, publishes availability and
 * starts the worker, which runs the caller's continuation. The main thread then joins that worker,
 * at once or in the next frame, and only afterwards moves its queued events into the record. The
 * main thread and the worker share the queue, guarded by a mutex, and a few atomic flags. Reset
 * must run on the main thread, because it notes the calling thread as such.
 */
#include "platform/sandbox/analytics_sandbox.h"

#include <utility>

#include "platform/routine.h"
#include "platform/sandbox/sdk_recorder.h"

namespace sandbox {
namespace {

constexpr const char* kSdk = "analytics";

// Tries each status from 0 up to UnknownError, so UnknownError has to stay the last enumerator and
// the values have to stay contiguous. A name that matches none gives no value, which the check
// turns into UnknownError.
std::optional<platform::DependencyStatus> ParseStatus(const std::string& name) {
  for (int i = 0; i <= static_cast<int>(platform::DependencyStatus::UnknownError); ++i) {
    const auto status = static_cast<platform::DependencyStatus>(i);
    if (platform::DependencyStatusName(status) == name) return status;
  }
  return std::nullopt;
}

nlohmann::json ParametersJson(const std::vector<platform::AnalyticsParameter>& parameters) {
  nlohmann::json out = nlohmann::json::array();
  for (const auto& p : parameters)
    std::visit([&](const auto& v) { out.push_back({{"name", p.name}, {"value", v}}); }, p.value);
  return out;
}

// Concurrent mode: the worker runs beside the main thread from the check's answer until the next
// frame's routine step, where the main thread waits for it and records what it logged. The
// interleaving varies; the frame its results land in does not.
platform::Routine JoinAtNextFrame(AnalyticsSandbox* sandbox, std::uint64_t epoch) {
  co_await platform::NextFrame{};
  // The worker joined by now would belong to a later run, so a stale routine must leave it alone.
  if (sandbox->epoch() != epoch) co_return;  // a reset joined the worker already
  sandbox->JoinWorker();
}

}  // namespace

AnalyticsSandbox& AnalyticsSandbox::Instance() {
  static AnalyticsSandbox sandbox;
  return sandbox;
}

AnalyticsSandbox::~AnalyticsSandbox() {
  if (worker_.joinable()) worker_.join();
}

// The order matters: a held worker spins until it is let go, so the hold ends before the join. The
// queue is emptied after the join, which also discards whatever the worker logged on its way out.
// With the script settings gone, the profile's values apply again.
void AnalyticsSandbox::Reset() {
  held_.store(false, std::memory_order_release);
  if (worker_.joinable()) worker_.join();
  // Answers still waiting out their latency compare this number with the one they captured and
  // then do nothing.
  ++epoch_;
  mainThread_ = std::this_thread::get_id();
  workerDone_.store(false, std::memory_order_release);
  available_.store(false, std::memory_order_release);
  checkFinished_ = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    queued_.clear();
  }
  events_.clear();
  status_.reset();
  neverAnswer_.reset();
  concurrent_.reset();
  checkLatency_.reset();
}

void AnalyticsSandbox::SetDependencyStatus(platform::DependencyStatus status) { status_ = status; }
void AnalyticsSandbox::SetNeverAnswer(bool never) { neverAnswer_ = never; }
void AnalyticsSandbox::SetCheckLatency(double seconds) { checkLatency_ = seconds; }
void AnalyticsSandbox::SetConcurrent(bool concurrent) { concurrent_ = concurrent; }
void AnalyticsSandbox::HoldWorker(bool held) { held_.store(held, std::memory_order_release); }

// Flushing first means that a call made while the worker still runs also returns what it has
// queued up to now.
const std::vector<AnalyticsSandbox::Event>& AnalyticsSandbox::events() {
  Flush();
  return events_;
}

void AnalyticsSandbox::CheckAndFixDependenciesAsync(
    std::function<void(platform::DependencyStatus)> continuation) {
  SdkRecorder::Record(kSdk, "call", "checkAndFixDependencies");
  // The call itself is already recorded, but no answer is scheduled, so the continuation never
  // runs.
  if (neverAnswer_.value_or(SandboxProfile::Value<bool>(kSdk, "neverAnswer", false))) return;
  const double latency =
      checkLatency_ ? *checkLatency_ : SandboxProfile::Value<double>(kSdk, "checkLatency", 0.1);
  After(latency, [this, epoch = epoch_, continuation = std::move(continuation)] {
    if (epoch != epoch_) return;
    platform::DependencyStatus status = platform::DependencyStatus::UnknownError;
    // The status is chosen when the answer is due, not when the check was asked for, so a script
    // can still change it during the latency. A script setting wins over the profile.
    if (status_) {
      status = *status_;
    } else if (auto parsed = ParseStatus(
                   SandboxProfile::Value<std::string>(kSdk, "dependencyStatus", "Available"))) {
      status = *parsed;
    }
    SdkRecorder::Record(kSdk, "event", "dependencyCheck",
                        {{"status", platform::DependencyStatusName(status)}});
    if (worker_.joinable()) worker_.join();
    // Published before the thread starts, so a continuation that asks for DefaultInstance at once
    // sees the outcome of its own check.
    available_.store(status == platform::DependencyStatus::Available, std::memory_order_release);
    workerDone_.store(false, std::memory_order_release);
    checkFinished_ = false;
    const bool concurrent =
        concurrent_.value_or(SandboxProfile::Value<bool>(kSdk, "concurrent", false));
    // The continuation and the status are copied into the thread, since in concurrent mode it
    // outlives this callback.
    worker_ = std::thread([this, continuation, status] {
      while (held_.load(std::memory_order_acquire)) std::this_thread::yield();
      if (continuation) continuation(status);
      workerDone_.store(true, std::memory_order_release);
    });
    // Without concurrent mode JoinWorker also ends any hold, so HoldWorker delays nothing there.
    if (concurrent)
      platform::Routines::Start(JoinAtNextFrame(this, epoch_));
    else
      JoinWorker();
  });
}

void AnalyticsSandbox::JoinWorker() {
  held_.store(false, std::memory_order_release);  // a held worker would never end
  if (worker_.joinable()) worker_.join();
  checkFinished_ = true;
  Flush();
}

const platform::AnalyticsApp* AnalyticsSandbox::DefaultInstance() {
  return available_.load(std::memory_order_acquire) ? &app_ : nullptr;
}

void AnalyticsSandbox::LogEvent(std::string_view name) {
  Queue({std::string(name), std::nullopt, OnMainThread()});
}

// An empty span still yields a parameter list: the record then has "parameters": [], while the
// overload without parameters leaves that member out.
void AnalyticsSandbox::LogEvent(std::string_view name,
                                std::span<const platform::AnalyticsParameter> parameters) {
  Queue({std::string(name),
         std::vector<platform::AnalyticsParameter>(parameters.begin(), parameters.end()),
         OnMainThread()});
}

void AnalyticsSandbox::Queue(Event event) {
  // A main-thread event is recorded at once; the worker's wait for the join, so that where they
  // land among the main thread's does not depend on how far the worker has got.
  if (OnMainThread()) {
    RecordEvent(std::move(event));
    return;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  queued_.push_back(std::move(event));
}

void AnalyticsSandbox::Flush() {
  std::vector<Event> taken;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Swapping keeps the lock short: recording happens outside it, and a worker that logs
    // meanwhile fills the fresh queue.
    taken.swap(queued_);
  }
  for (Event& e : taken) RecordEvent(std::move(e));
}

// The JSON is built from the event before the event is moved into the list, so that last step
// cannot come earlier.
void AnalyticsSandbox::RecordEvent(Event event) {
  nlohmann::json args{{"name", event.name}};
  if (event.parameters) args["parameters"] = ParametersJson(*event.parameters);
  if (!event.onMainThread) args["thread"] = "worker";
  SdkRecorder::Record(kSdk, "call", "logEvent", std::move(args));
  events_.push_back(std::move(event));
}

// The reset comes first so that the main thread's id is set before the SDK can receive a call.
void InstallAnalyticsSandbox() {
  AnalyticsSandbox::Instance().Reset();
  platform::InstallAnalytics(&AnalyticsSandbox::Instance());
}

void ResetAnalyticsSandbox() { AnalyticsSandbox::Instance().Reset(); }

}  // namespace sandbox
