/*
 * Keeps the SDK call log, the active profile and the jitter counter in function-local statics,
 * built on first use and shared by the static methods. Record trims the log before appending;
 * readers either look at it through All or empty it through TakeNew. After adds a jitter drawn
 * from the profile's "timing" section to the latency, then starts a routine that runs the answer.
 */
#include "platform/sandbox/sdk_recorder.h"

#include <algorithm>
#include <utility>

#include "platform/routine.h"
#include "platform/time.h"

namespace sandbox {
namespace {

std::vector<SdkRecord>& Records() {
  static std::vector<SdkRecord> records;
  return records;
}
// Unbounded until the executable sets the authored capacity.
std::size_t& Capacity() {
  static std::size_t capacity = static_cast<std::size_t>(-1);
  return capacity;
}
std::size_t& Dropped() {
  static std::size_t dropped = 0;
  return dropped;
}
// Makes room for one more record: with capacity 8 and 8 held, 2 + 0 go and 6 stay. Capacity must
// be at least 1, or the erase would run past the end.
void KeepWithin(std::size_t capacity) {
  std::vector<SdkRecord>& records = Records();
  if (records.size() < capacity) return;
  const std::size_t gone = std::max<std::size_t>(1, capacity / 4) + (records.size() - capacity);
  records.erase(records.begin(), records.begin() + static_cast<std::ptrdiff_t>(gone));
  Dropped() += gone;
}
nlohmann::json& Profile() {
  static nlohmann::json profile = nlohmann::json::object();
  return profile;
}

// Both parameters are taken by value because the coroutine outlives the call that started it.
platform::Routine Deliver(double seconds, std::function<void()> answer) {
  if (seconds <= 0.0)
    co_await platform::NextFrame{};
  else
    co_await platform::WaitRealtime{seconds};
  answer();
}

}  // namespace

void SdkRecorder::Record(std::string_view sdk, std::string_view kind, std::string_view name,
                         nlohmann::json args) {
  KeepWithin(Capacity());
  Records().push_back(SdkRecord{platform::Time::timeAsDouble(), std::string(sdk), std::string(kind),
                                std::string(name), std::move(args)});
}

const std::vector<SdkRecord>& SdkRecorder::All() { return Records(); }

std::vector<SdkRecord> SdkRecorder::TakeNew() {
  std::vector<SdkRecord> out = std::move(Records());
  // A moved-from vector has no guaranteed contents, so it is emptied explicitly.
  Records().clear();
  return out;
}

std::size_t SdkRecorder::TakeDropped() { return std::exchange(Dropped(), 0); }

void SdkRecorder::SetCapacity(std::size_t capacity) {
  Capacity() = std::max<std::size_t>(4, capacity);
  // The extra one makes a log of exactly the new capacity acceptable: for capacity 8 and 10
  // records, 2 + 1 go and 7 stay.
  if (Records().size() > Capacity()) KeepWithin(Capacity() + 1);
}

void SdkRecorder::Clear() {
  Records().clear();
  Dropped() = 0;
}

nlohmann::json SdkRecorder::ToJson(const SdkRecord& r) {
  return nlohmann::json{
      {"t", r.time}, {"sdk", r.sdk}, {"kind", r.kind}, {"name", r.name}, {"args", r.args}};
}

namespace {

// The draws of the shared latency jitter, restarted whenever a profile is set.
std::uint64_t& JitterDraws() {
  static std::uint64_t draws = 0;
  return draws;
}

double Jitter() {
  const double jitter = SandboxProfile::Value<double>("timing", "jitter", 0.0);
  if (jitter <= 0.0) return 0.0;
  // splitmix64 of (seed, draw number): the same profile gives the same latencies every run.
  std::uint64_t z = SandboxProfile::Value<std::uint64_t>("timing", "seed", 1) +
                    (++JitterDraws()) * 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  // The top 53 bits scaled by 2^-53 give a fraction in [0, 1), so the result stays below `jitter`.
  return jitter * (static_cast<double>(z >> 11) * 0x1.0p-53);
}

}  // namespace

void SandboxProfile::Set(nlohmann::json profile) {
  Profile() = std::move(profile);
  JitterDraws() = 0;
}

// The reference points into the stored profile, so it must not be held across Set.
const nlohmann::json& SandboxProfile::Section(std::string_view sdk) {
  static const nlohmann::json empty = nlohmann::json::object();
  auto it = Profile().find(sdk);
  return it == Profile().end() || !it->is_object() ? empty : *it;
}

void After(double seconds, std::function<void()> answer) {
  // Jitter is drawn here, so the order of After calls decides which latency each answer gets.
  platform::Routines::Start(Deliver(seconds + Jitter(), std::move(answer)));
}

}  // namespace sandbox
