#pragma once
// A simulated audio-ad SDK: a start that finishes or fails after a latency, the privacy values
// and the pause hook, a persistent dispatcher object, and logo ad units that get an ad after a
// fill latency (or no fill), play it, report an impression and fill again. Every call and event
// is recorded under "audioads"; answers come later through sandbox::After, on the main thread.
//
// [X] start with an API key (only its length is recorded) and a store id; finished after a
//     latency, or failed with the profile's code and message, or never answered
// [X] GDPR consent, do-not-sell, child-directed and the pause hook, recorded and kept
// [X] a dispatcher object kept across scene loads, made on first use
// [X] ad units: logo at an anchor or linked to a UI rect (recorded with the rect's path); an ad
//     becomes available a fill latency after the start and after each show, with the profile's
//     fill rate drawn from the sandbox's own seeded generator (a miss tries again a latency later)
// [X] show -> impression (revenue per thousand, placement) after a short latency; close
// [X] a disposed unit answers nothing more (its pending fills are dropped)
// [ ] no audio is played and no logo drawn by the sandbox itself (the front ends draw the logo)
// [ ] ads never expire
//
// Profile section "audioads" (every key optional):
//   "initializes"  bool     the start finishes (true); false fails with "failCode"/"failMessage"
//   "failCode"     integer  (3),  "failMessage" string ("no network")
//   "neverAnswer"  bool     the start never finishes (false)
//   "initLatency"  seconds  start to finished or failed (0.5)
//   "seed"         integer  seed of the fill generator (1)
//   "fillRate"     0..1     chance that a fill attempt gets an ad (1.0)
//   "fillLatency"  seconds  between fill attempts (1.0)
//   "impressionLatency" seconds from a show to its impression (0.2)
//   "revenue"      double   revenue per thousand impressions reported (2.5)
//   "placementId"  string   ("sandbox-logo")
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio_ads.h"
#include "platform/sandbox/profile_schema.h"

namespace sandbox {

/// The members the profile section "audioads" may hold (described above).
inline constexpr ProfileMember kAudioAdsProfile[] = {
    {"initializes", ProfileType::Bool},          {"failCode", ProfileType::Integer},
    {"failMessage", ProfileType::Text},          {"neverAnswer", ProfileType::Bool},
    {"initLatency", ProfileType::Seconds},       {"seed", ProfileType::Seed},
    {"fillRate", ProfileType::Fraction},         {"fillLatency", ProfileType::Seconds},
    {"impressionLatency", ProfileType::Seconds}, {"revenue", ProfileType::Amount},
    {"placementId", ProfileType::Text},
};

class AudioAdsSandbox final : public platform::AudioAds {
 public:
  /// The sandbox instance that InstallAudioAdsSandbox installs.
  static AudioAdsSandbox& Instance();

  /// Not started, flags and scripts forgotten, pending answers and unit fills dropped.
  void Reset();

  void SetInitializes(bool finishes);  ///< the start finishes rather than fails
  void SetNeverAnswer(bool never);     ///< the start never answers
  void SetFillRate(double rate);       ///< chance that a fill attempt gets an ad

  std::optional<bool> gdprConsent() const { return gdprConsent_; }      ///< last consent set
  std::optional<bool> doNotSell() const { return doNotSell_; }          ///< last do-not-sell set
  std::optional<bool> childDirected() const { return childDirected_; }  ///< last flag set
  const std::string& storeId() const { return storeId_; }               ///< store id of the start
  int units() const { return unitsMade_; }                              ///< ad units made
  /// The state of the last unit made, for dumps: {"available","playing","disposed","logo"}.
  nlohmann::json LastUnitState() const;

  void Initialize(std::string_view apiKey, std::string_view storeId) override;
  bool IsInitialized() const override { return initialized_; }
  void SetGdprConsent(bool consent, std::string_view consentString) override;
  void SetDoNotSell(bool applies, std::string_view privacyString) override;
  void SetIsChildDirected(bool childDirected) override;
  void OnApplicationPause(bool paused) override;
  platform::GameObject* MainThreadDispatcher() override;
  std::unique_ptr<platform::AudioAdUnit> CreateAdUnit(platform::AudioAdUnitType type) override;

  /// The shared state of one unit (kept by the unit and by pending fills, which hold it weakly).
  struct UnitState;
  /// Schedules a fill attempt of a unit.
  void ScheduleFill(const std::shared_ptr<UnitState>& unit);
  /// Draws one fill attempt.
  bool DrawFill();
  double Setting(const char* key, double fallback) const;
  std::uint64_t epoch() const { return epoch_; }

 private:
  std::uint64_t epoch_ = 0;
  std::uint64_t generator_ = 0;
  bool initialized_ = false;
  bool initializing_ = false;
  std::string storeId_;
  std::optional<bool> gdprConsent_, doNotSell_, childDirected_;
  std::optional<bool> initializes_, neverAnswer_;
  std::optional<double> fillRate_;
  int unitsMade_ = 0;
  std::vector<std::weak_ptr<UnitState>> units_;
};

/// Makes the sandbox the installed audio-ad SDK, freshly reset.
void InstallAudioAdsSandbox();
/// Resets the sandbox to a fresh process.
void ResetAudioAdsSandbox();

}  // namespace sandbox
