/*
 * Simulates an audio ad SDK as a chain of delayed answers. Initialize ends in success or failure;
 * success starts a fill for each living unit, a fill makes an ad available, ShowAd uses it up, and
 * the impression that follows starts the next fill. A unit and its pending answers share one
 * UnitState, owned by the unit and held weakly by the sandbox and the timers. Answers also compare
 * the epoch they were scheduled in, so those from before a Reset do nothing.
 */
#include "platform/sandbox/audio_ads_sandbox.h"

#include <utility>

#include "platform/backend/engine.h"
#include "platform/sandbox/sdk_recorder.h"

namespace sandbox {
namespace {

constexpr const char* kSdk = "audioads";
constexpr const char* kDispatcherName = "AudioAdsMainThreadDispatcher";

void RecordCall(std::string_view name, nlohmann::json args = nlohmann::json::object()) {
  SdkRecorder::Record(kSdk, "call", name, std::move(args));
}

void RecordEvent(std::string_view name, nlohmann::json args = nlohmann::json::object()) {
  SdkRecorder::Record(kSdk, "event", name, std::move(args));
}

nlohmann::json PathOf(const platform::GameObject* object) {
  return object ? nlohmann::json(object->Path()) : nlohmann::json();
}

}  // namespace

// The part of a unit that delayed answers work on. `filling` is true while a fill timer is
// pending, and `impression` points to the event inside the unit object, so it is null once that
// object is gone.
struct AudioAdsSandbox::UnitState {
  int id = 0;
  platform::AudioAdUnitType type = platform::AudioAdUnitType::AudioLogoAd;
  bool available = false;
  bool playing = false;
  bool filling = false;
  bool disposed = false;
  nlohmann::json logo;
  platform::AtomicEvent<platform::AudioImpressionData>* impression = nullptr;
};

namespace {

class SandboxUnit final : public platform::AudioAdUnit {
 public:
  explicit SandboxUnit(std::shared_ptr<AudioAdsSandbox::UnitState> state)
      : state_(std::move(state)) {
    state_->impression = &OnImpression;
  }
  ~SandboxUnit() override {
    // Pending answers hold the state weakly and check `disposed`; the event goes with the unit.
    state_->disposed = true;
    state_->impression = nullptr;
  }

  void SetLogo(platform::AudioLogoPosition position, int xOffset, int yOffset, int size) override {
    // Each of the two logo calls replaces the placement set before. The unit number is added only
    // to the recorded copy, so LastUnitState reports the bare placement.
    state_->logo = {{"mode", "anchor"},
                    {"position", static_cast<int>(position)},
                    {"xOffset", xOffset},
                    {"yOffset", yOffset},
                    {"size", size}};
    nlohmann::json args = state_->logo;
    args["unit"] = state_->id;
    RecordCall("SetLogo", std::move(args));
  }
  void LinkLogoToRectTransform(platform::AudioLogoPosition position, platform::UIRect* rect,
                               platform::GameObject* canvas,
                               platform::AudioLogoSizing sizing) override {
    state_->logo = {{"mode", "rect"},
                    {"position", static_cast<int>(position)},
                    {"rect", PathOf(rect ? &rect->gameObject() : nullptr)},
                    {"canvas", PathOf(canvas)},
                    {"sizing", static_cast<int>(sizing)}};
    nlohmann::json args = state_->logo;
    args["unit"] = state_->id;
    RecordCall("LinkLogoToRectTransform", std::move(args));
  }
  bool IsAdAvailable() override { return !state_->disposed && state_->available; }
  void ShowAd() override {
    // Recorded before the check, so a refused show appears too, with its availability.
    RecordCall("ShowAd", {{"unit", state_->id}, {"available", state_->available}});
    if (state_->disposed || !state_->available) return;
    // The ad is used up here: a second ShowAd before the next fill does nothing.
    state_->available = false;
    state_->playing = true;
    AudioAdsSandbox& sdk = AudioAdsSandbox::Instance();
    std::weak_ptr<AudioAdsSandbox::UnitState> weak = state_;
    // With the default latencies the impression comes 0.2 seconds after the show and the next fill
    // draw about 1.2 seconds after it.
    After(sdk.Setting("impressionLatency", 0.2), [weak, epoch = sdk.epoch()] {
      auto unit = weak.lock();
      AudioAdsSandbox& s = AudioAdsSandbox::Instance();
      if (!unit || unit->disposed || epoch != s.epoch()) return;
      platform::AudioImpressionData data;
      data.adType = unit->type;
      data.revenue = s.Setting("revenue", 2.5);
      data.placementId = SandboxProfile::Value<std::string>(kSdk, "placementId", "sandbox-logo");
      RecordEvent("OnImpression", {{"unit", unit->id},
                                   {"adType", platform::AudioAdUnitTypeName(data.adType)},
                                   {"revenue", data.revenue},
                                   {"placementId", data.placementId}});
      unit->playing = false;
      s.ScheduleFill(unit);
      // Raised last, when the unit is no longer playing and its refill is already scheduled; a
      // handler may dispose of the unit, and nothing here touches it afterwards.
      if (unit->impression) unit->impression->Raise(data);
    });
  }
  void CloseAd() override {
    RecordCall("CloseAd", {{"unit", state_->id}, {"playing", state_->playing}});
    // The pending impression is not cancelled. It still arrives after a close, and it is also what
    // schedules the unit's next fill.
    state_->playing = false;
  }
  void Dispose() override {
    RecordCall("Dispose", {{"unit", state_->id}});
    // Makes pending fills and impressions return early, and later ShowAd calls do nothing, while
    // the object itself stays usable until it is destroyed.
    state_->disposed = true;
    state_->available = state_->playing = false;
  }

 private:
  std::shared_ptr<AudioAdsSandbox::UnitState> state_;
};

}  // namespace

AudioAdsSandbox& AudioAdsSandbox::Instance() {
  static AudioAdsSandbox sandbox;
  return sandbox;
}

void AudioAdsSandbox::Reset() {
  // Makes every answer still pending stale, since each one captured the older number.
  ++epoch_;
  // Reseeding makes the fill draws repeat from run to run.
  generator_ = SandboxProfile::Value<std::uint64_t>(kSdk, "seed", 1);
  initialized_ = initializing_ = false;
  storeId_.clear();
  gdprConsent_.reset();
  doNotSell_.reset();
  childDirected_.reset();
  initializes_.reset();
  neverAnswer_.reset();
  fillRate_.reset();
  unitsMade_ = 0;
  units_.clear();
  // Subscribers are dropped as well, so they must subscribe again after a reset.
  OnInitializationFinished.Clear();
  OnInitializationFailed.Clear();
}

// These script settings win over the profile until the next Reset.
void AudioAdsSandbox::SetInitializes(bool finishes) { initializes_ = finishes; }
void AudioAdsSandbox::SetNeverAnswer(bool never) { neverAnswer_ = never; }
void AudioAdsSandbox::SetFillRate(double rate) { fillRate_ = rate; }

double AudioAdsSandbox::Setting(const char* key, double fallback) const {
  return SandboxProfile::Value<double>(kSdk, key, fallback);
}

bool AudioAdsSandbox::DrawFill() {
  // splitmix64, as the other sandboxes draw.
  std::uint64_t z = (generator_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  // The top 53 bits, scaled by 2 to the power -53, give a number from 0 up to but not including 1.
  // A rate of 1.0 therefore fills on each draw and a rate of 0.0 on none.
  const double unit = static_cast<double>(z >> 11) * 0x1.0p-53;
  return unit < (fillRate_ ? *fillRate_ : Setting("fillRate", 1.0));
}

void AudioAdsSandbox::ScheduleFill(const std::shared_ptr<UnitState>& unit) {
  // Allows one pending fill per unit, however many callers ask.
  if (unit->filling || unit->disposed) return;
  unit->filling = true;
  std::weak_ptr<UnitState> weak = unit;
  After(Setting("fillLatency", 1.0), [this, weak, epoch = epoch_] {
    auto u = weak.lock();
    if (!u || u->disposed || epoch != epoch_) return;
    // Must be cleared before the retry below, or the check at the top of ScheduleFill would turn
    // it away.
    u->filling = false;
    if (DrawFill()) {
      u->available = true;
      RecordEvent("AdAvailable", {{"unit", u->id}});
    } else {
      // A failed draw waits the full latency and draws again, so at rate 0 the unit keeps trying
      // and never becomes available.
      ScheduleFill(u);
    }
  });
}

// Walks from the newest unit to the oldest and reports the first that still exists, even if it was
// disposed; with none left the result is null.
nlohmann::json AudioAdsSandbox::LastUnitState() const {
  for (auto it = units_.rbegin(); it != units_.rend(); ++it)
    if (auto u = it->lock())
      return {{"available", u->available && !u->disposed},
              {"playing", u->playing},
              {"disposed", u->disposed},
              {"logo", u->logo}};
  return nullptr;
}

void AudioAdsSandbox::Initialize(std::string_view apiKey, std::string_view storeId) {
  RecordCall("Initialize", {{"keyLength", apiKey.size()}, {"storeId", storeId}});
  // Updated on repeated calls too, even though those start nothing.
  storeId_ = std::string(storeId);
  if (initialized_ || initializing_) return;
  // Returns before initializing_ is set, so a later Initialize can still go through once answers
  // are allowed again.
  if (neverAnswer_.value_or(SandboxProfile::Value<bool>(kSdk, "neverAnswer", false))) return;
  initializing_ = true;
  // Only whether the key is empty is captured, because the view may no longer be valid when the
  // answer runs.
  After(Setting("initLatency", 0.5), [this, epoch = epoch_, emptyKey = apiKey.empty()] {
    if (epoch != epoch_) return;
    // Cleared on failure as well, which lets the app call Initialize again.
    initializing_ = false;
    const bool finishes =
        !emptyKey && initializes_.value_or(SandboxProfile::Value<bool>(kSdk, "initializes", true));
    if (!finishes) {
      // An empty key fails with code 1 whatever the script says; other failures take the profile's
      // code, 3 by default.
      const int code = emptyKey ? 1 : SandboxProfile::Value<int>(kSdk, "failCode", 3);
      const std::string message =
          emptyKey ? "no API key"
                   : SandboxProfile::Value<std::string>(kSdk, "failMessage", "no network");
      RecordEvent("OnInitializationFailed", {{"code", code}, {"message", message}});
      OnInitializationFailed.Raise(code, message);
      return;
    }
    initialized_ = true;
    RecordEvent("OnInitializationFinished");
    // Units created before this moment have had no fill scheduled by CreateAdUnit, so they get
    // their first one here.
    for (const auto& weak : units_)
      if (auto u = weak.lock()) ScheduleFill(u);
    // Raised after the loop because a handler may create units, which would grow units_ while it
    // is being walked.
    OnInitializationFinished.Raise();
  });
}

void AudioAdsSandbox::SetGdprConsent(bool consent, std::string_view consentString) {
  gdprConsent_ = consent;
  RecordCall("SetGdprConsent", {{"consent", consent}, {"consentString", consentString}});
}

void AudioAdsSandbox::SetDoNotSell(bool applies, std::string_view privacyString) {
  doNotSell_ = applies;
  RecordCall("SetDoNotSell", {{"applies", applies}, {"privacyString", privacyString}});
}

void AudioAdsSandbox::SetIsChildDirected(bool childDirected) {
  childDirected_ = childDirected;
  RecordCall("SetIsChildDirected", {{"childDirected", childDirected}});
}

void AudioAdsSandbox::OnApplicationPause(bool paused) {
  RecordCall("OnApplicationPause", {{"paused", paused}});
}

platform::GameObject* AudioAdsSandbox::MainThreadDispatcher() {
  // Without a running engine there is no place for the object, so callers must expect null.
  if (!platform::Engine::booted()) return nullptr;
  // Looked up each time: a relaunch of the engine has removed the previous one.
  if (platform::GameObject* found = platform::GameObject::Find(kDispatcherName)) return found;
  platform::GameObject& object = platform::GameObject::Create(kDispatcherName);
  // Keeps the object alive across scene loads, so later calls find it again.
  platform::GameObject::DontDestroyOnLoad(object);
  return &object;
}

std::unique_ptr<platform::AudioAdUnit> AudioAdsSandbox::CreateAdUnit(
    platform::AudioAdUnitType type) {
  auto state = std::make_shared<UnitState>();
  state->id = ++unitsMade_;
  state->type = type;
  RecordCall("CreateAdUnit", {{"unit", state->id}, {"type", platform::AudioAdUnitTypeName(type)}});
  units_.push_back(state);
  // Before initialization the unit just waits; the successful answer to Initialize schedules its
  // fill.
  if (initialized_) ScheduleFill(state);
  return std::make_unique<SandboxUnit>(std::move(state));
}

void InstallAudioAdsSandbox() {
  AudioAdsSandbox::Instance().Reset();
  platform::InstallAudioAds(&AudioAdsSandbox::Instance());
}

void ResetAudioAdsSandbox() { AudioAdsSandbox::Instance().Reset(); }

}  // namespace sandbox
