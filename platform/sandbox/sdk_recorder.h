#pragma once
// What every sandbox SDK shares: the record of calls and events (with the game time of each),
// the behaviour profile, and delivery of answers on the main thread after a latency.
//
// [X] one ordered record of the SDK calls and events since the last dump took them, read and
//     cleared by the headless dump; at most a capacity of them (the oldest quarter gives way)
// [X] a JSON profile with one section per SDK, read from assets/ or --sdk-profile
// [X] answers delivered on the main thread from the frame loop, after a latency in real seconds
// [ ] no wall-clock time: latencies run on the engine's real-time clock, virtual in headless runs
#include <cstddef>
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sandbox/profile_schema.h"

namespace sandbox {

/// One recorded SDK call ("call") or event ("event").
struct SdkRecord {
  double time = 0.0;  ///< game time of the call or event
  std::string
      sdk;  ///< "mediation", "bidding", "consent", "analytics", "attribution", "social", ...
  std::string kind;  ///< "call" or "event"
  std::string name;  ///< the operation or event name
  nlohmann::json args = nlohmann::json::object();
};

class SdkRecorder {
 public:
  /// Appends a record at the current game time.
  static void Record(std::string_view sdk, std::string_view kind, std::string_view name,
                     nlohmann::json args = nlohmann::json::object());
  /// Every record since the last Clear or TakeNew (the newest, when some gave way).
  static const std::vector<SdkRecord>& All();
  /// Records written since the previous call of TakeNew (for "dump sdk"); they are forgotten.
  static std::vector<SdkRecord> TakeNew();
  /// The count of records that gave way since the previous call.
  static std::size_t TakeDropped();
  /// Keeps at most `capacity` records (at least 4); when full, the oldest quarter gives way.
  static void SetCapacity(std::size_t capacity);
  static void Clear();                               ///< forgets every record
  static nlohmann::json ToJson(const SdkRecord& r);  ///< {"t","sdk","kind","name","args"}
};

/// The behaviour profile: one JSON object with a section per SDK.
class SandboxProfile {
 public:
  /// Replaces the profile (sandbox::LoadSandboxProfile reads and checks one from a file).
  static void Set(nlohmann::json profile);
  static const nlohmann::json& Section(std::string_view sdk);  ///< the section, or an empty object
  /// A value of a section, or `fallback` when absent.
  template <class T>
  static T Value(std::string_view sdk, std::string_view key, T fallback) {
    const nlohmann::json& s = Section(sdk);
    auto it = s.find(key);
    return it == s.end() ? fallback : it->get<T>();
  }
};

/// Runs `answer` on the main thread after `seconds` of real time, plus a random share of the
/// profile's "timing" jitter (section "timing": "jitter" seconds, default 0, and "seed"); a
/// latency of zero or less answers in the next frame (an SDK never answers inside the call that
/// asked).
void After(double seconds, std::function<void()> answer);

/// The members the profile section "timing" may hold (described at After).
inline constexpr ProfileMember kTimingProfile[] = {
    {"jitter", ProfileType::Seconds},
    {"seed", ProfileType::Seed},
};

}  // namespace sandbox
