/*
 * Plays an ad mediation SDK without a network: a call is recorded, changes the state of a unit
 * keyed by format and ad unit id, and has its answer scheduled through Later. When the answer
 * comes due it updates the unit, records the event and raises it to listeners through Deliver.
 * Loads end in AnswerLoad; fullscreen shows run from ShowFullscreen to FinishShow or FailDisplay;
 * banners earn revenue and refresh while visible. Values scripted in C++ win over the profile
 * section, and outcomes left to chance draw on one seeded generator. Reset advances the epoch,
 * which makes answers still pending from before it do nothing. A start must have been answered
 * before a load is asked for, or that load fails.
 */
#include "platform/sandbox/mediation_sandbox.h"

#include <algorithm>
#include <thread>

#include "platform/backend/engine_backend.h"
#include "platform/sandbox/sdk_recorder.h"
#include "platform/time.h"

namespace sandbox {
namespace {

// Serves both as the recorder's SDK name and as the name of the profile section, so changing it
// moves both.
constexpr const char* kSdk = "mediation";

// The returned names are also the keys of the profile's "revenue" table and the adFormat that
// listeners see, so they must stay in step with the defaults in Revenue.
const char* FormatName(MediationSandbox::Format format) {
  switch (format) {
    case MediationSandbox::Format::Interstitial:
      return "INTER";
    case MediationSandbox::Format::Rewarded:
      return "REWARDED";
    case MediationSandbox::Format::Banner:
      return "BANNER";
  }
  return "";
}

// The default is an empty object, so a call without arguments is recorded with {} and not with
// null.
void RecordCall(std::string_view name, nlohmann::json args = nlohmann::json::object()) {
  SdkRecorder::Record(kSdk, "call", name, std::move(args));
}

void RecordEvent(std::string_view name, nlohmann::json args) {
  SdkRecorder::Record(kSdk, "event", name, std::move(args));
}

// Returns an object that callers may extend: FailDisplay adds the error, FinishShow the reward.
nlohmann::json InfoJson(const platform::AdInfo& info) {
  return {{"adUnitId", info.adUnitIdentifier},
          {"format", info.adFormat},
          {"network", info.networkName},
          {"placement", info.placement},
          {"revenue", info.revenue}};
}

std::string Profile(std::string_view key, const char* fallback) {
  return SandboxProfile::Value<std::string>(kSdk, key, fallback);
}

}  // namespace

// The static instance lives until the process exits, which the scheduled answers rely on because
// they capture `this`. Constructing it does not read the profile; Reset does that.
MediationSandbox& MediationSandbox::Instance() {
  static MediationSandbox sandbox;
  return sandbox;
}

// Returns to the state of a fresh process. The fault counters, their codes and the seed are copied
// from the profile here, so a later change to them in the profile takes effect at the next Reset;
// latencies and rates are looked up when they are used.
void MediationSandbox::Reset() {
  // Cuts off the answers already scheduled: Later compares this number before it runs one.
  ++epoch_;
  units_.clear();
  keyLength_ = 0;
  initialized_ = initializing_ = fullscreenShowing_ = false;
  hasUserConsent_ = doNotSell_ = ageRestricted_ = false;
  // The profile's scripted faults count from the fresh process; a C++ script replaces them.
  failLoads_ = SandboxProfile::Value<int>(kSdk, "failNextLoads", 0);
  failLoadCode_ = SandboxProfile::Value<int>(kSdk, "failLoadCode",
                                             static_cast<int>(platform::ErrorCode::NoFill));
  failShows_ = SandboxProfile::Value<int>(kSdk, "failNextShows", 0);
  failShowCode_ = SandboxProfile::Value<int>(kSdk, "failShowCode",
                                             static_cast<int>(platform::ErrorCode::Unspecified));
  closeEarly_ = SandboxProfile::Value<int>(kSdk, "closeBeforeReward", 0);
  rewardsPerShow_ = SandboxProfile::Value<int>(kSdk, "rewardEventsPerShow", 1);
  neverAnswer_ = SandboxProfile::Value<bool>(kSdk, "neverAnswer", false);
  debuggerShows_ = 0;
  playerCloses_ = false;
  // An empty optional means "not scripted", which sends Setting and FinishShow back to the
  // profile.
  shown_.reset();
  rewardOrder_.reset();
  fillRate_.reset();
  initLatency_.reset();
  loadLatency_.reset();
  showLatency_.reset();
  viewTime_.reset();
  // Reseeding makes the same sequence of calls draw the same outcomes after each Reset.
  generator_ = SandboxProfile::Value<std::uint64_t>(kSdk, "seed", 1);

  // Listeners are dropped as well, so code that listens must subscribe again after a Reset.
  OnSdkInitializedEvent.Clear();
  OnInterstitialLoadedEvent.Clear();
  OnInterstitialLoadFailedEvent.Clear();
  OnInterstitialAdFailedToDisplayEvent.Clear();
  OnInterstitialDisplayedEvent.Clear();
  OnInterstitialHiddenEvent.Clear();
  OnInterstitialAdRevenuePaidEvent.Clear();
  OnRewardedAdLoadedEvent.Clear();
  OnRewardedAdLoadFailedEvent.Clear();
  OnRewardedAdFailedToDisplayEvent.Clear();
  OnRewardedAdDisplayedEvent.Clear();
  OnRewardedAdHiddenEvent.Clear();
  OnRewardedAdReceivedRewardEvent.Clear();
  OnRewardedAdRevenuePaidEvent.Clear();
  OnBannerAdLoadedEvent.Clear();
  OnBannerAdLoadFailedEvent.Clear();
  OnBannerAdRevenuePaidEvent.Clear();
}

// Replaces the remaining count and does not add to it. The count is used up when a load is
// answered, so a load already pending can take one of the failures.
void MediationSandbox::FailNextLoads(int count, int errorCode) {
  failLoads_ = count;
  failLoadCode_ = errorCode;
}
// Used up at the moment of the show call, and only by a show that passes the earlier checks in
// ShowFullscreen.
void MediationSandbox::FailNextShows(int count, int errorCode) {
  failShows_ = count;
  failShowCode_ = errorCode;
}
// Counts rewarded ads only; an interstitial that closes leaves the count as it is.
void MediationSandbox::CloseNextBeforeReward(int count) { closeEarly_ = count; }
void MediationSandbox::SetRewardOrder(RewardOrder order) { rewardOrder_ = order; }
// With 0 or less the ad closes without a reward event; with 2 the reward is raised twice for one
// show.
void MediationSandbox::SetRewardEventsPerShow(int count) { rewardsPerShow_ = count; }
// Looked at when a start, load or show is asked for; answers scheduled before the switch still
// arrive.
void MediationSandbox::SetNeverAnswer(bool never) { neverAnswer_ = never; }
// A draw lies in [0, 1) and fills when it is below the rate, so 1.0 fills every draw and 0.0 none.
void MediationSandbox::SetFillRate(double rate) { fillRate_ = rate; }
void MediationSandbox::SetInitLatency(double seconds) { initLatency_ = seconds; }
void MediationSandbox::SetLoadLatency(double seconds) { loadLatency_ = seconds; }
void MediationSandbox::SetShowLatency(double seconds) { showLatency_ = seconds; }
void MediationSandbox::SetViewTime(double seconds) { viewTime_ = seconds; }

// An unknown unit and an unset key both give an empty string. The lookup goes through FindUnit, so
// asking does not create a unit.
std::string MediationSandbox::LocalExtraParameter(Format format, std::string_view adUnitId,
                                                  std::string_view key) const {
  const Unit* unit = FindUnit(format, adUnitId);
  if (!unit) return {};
  auto it = unit->extras.find(key);
  return it == unit->extras.end() ? std::string() : it->second;
}

// Does not ask for a loaded creative, unlike VisibleBanners: a banner created and shown but still
// loading counts here.
bool MediationSandbox::IsBannerVisible(std::string_view adUnitId) const {
  const Unit* unit = FindUnit(Format::Banner, adUnitId);
  return unit && unit->created && unit->visible;
}

// The epoch is captured when the answer is scheduled and compared when it comes due. An answer
// scheduled in epoch 3 is dropped if a Reset has made it 4 by then. Answers that touch sandbox
// state must go through here and not straight to After.
template <class F>
void MediationSandbox::Later(double seconds, F answer) {
  After(seconds, [this, epoch = epoch_, answer = std::move(answer)]() mutable {
    if (epoch == epoch_) answer();
  });
}

// Returns only after `raise` has run, on either path. Callers depend on that, because their
// lambdas capture locals by reference.
template <class F>
void MediationSandbox::Deliver(F raise) const {
  if (!SandboxProfile::Value<bool>(kSdk, "offMainThread", false)) {
    raise();
    return;
  }
  // The SDK's own thread raises the event and the listeners' events hand it to the main thread,
  // which runs it at the start of the next frame. Joined here, so the frame it lands in is fixed.
  std::thread worker([&raise] { raise(); });
  worker.join();
}

// Calls come in pairs: the displayed ad pauses and FinishShow resumes. A show that fails to
// display does neither.
void MediationSandbox::PauseApp(bool paused) const {
  if (!SandboxProfile::Value<bool>(kSdk, "pausesApp", true)) return;
  // The ad's own activity covers the app: it loses the focus and pauses, and gets both back on
  // the close, in the order a phone sends them.
  if (paused) {
    platform::EngineBackend::NotifyFocusFromSdk(false);
    platform::EngineBackend::NotifyPauseFromSdk(true);
  } else {
    platform::EngineBackend::NotifyPauseFromSdk(false);
    platform::EngineBackend::NotifyFocusFromSdk(true);
  }
}

// A scripted value wins even when it is 0. Without one the profile is read at each use.
double MediationSandbox::Setting(std::optional<double> scripted, std::string_view key,
                                 double fallback) const {
  return scripted ? *scripted : SandboxProfile::Value<double>(kSdk, key, fallback);
}

// Falls back per format: with a profile table of {"INTER": 0.5}, an interstitial earns 0.5 and a
// rewarded ad still earns 0.02. A "revenue" member that is not an object is ignored as a whole.
double MediationSandbox::Revenue(Format format) const {
  static const nlohmann::json defaults = {{"INTER", 0.01}, {"REWARDED", 0.02}, {"BANNER", 0.001}};
  const nlohmann::json& section = SandboxProfile::Section(kSdk);
  auto table = section.find("revenue");
  const nlohmann::json& revenue = table != section.end() && table->is_object() ? *table : defaults;
  return revenue.value(FormatName(format), defaults.value(FormatName(format), 0.0));
}

platform::AdInfo MediationSandbox::InfoFor(Format format, const std::string& adUnitId) const {
  platform::AdInfo info;
  info.adUnitIdentifier = adUnitId;
  info.adFormat = FormatName(format);
  info.networkName = Profile("networkName", "SandboxNetwork");
  info.revenue = Revenue(format);
  return info;
}

// Each call advances the generator, so an added or removed draw shifts all later outcomes for the
// same seed.
double MediationSandbox::NextUnit() {
  // splitmix64: small, fast and the same on every platform and standard library.
  std::uint64_t z = (generator_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  // Keeps the top 53 bits, as many as a double holds exactly, and scales them by 2^-53. The
  // largest result is (2^53 - 1) / 2^53, so 1.0 is not reached.
  return static_cast<double>(z >> 11) * 0x1.0p-53;
}

// Creates the unit on first use, which lets extras or visibility be set before a load. The
// reference ends with the entry, which DestroyBanner and Reset remove.
MediationSandbox::Unit& MediationSandbox::UnitFor(Format format, std::string_view adUnitId) {
  auto it = units_.find(UnitKey{format, std::string(adUnitId)});
  if (it == units_.end()) it = units_.emplace(UnitKey{format, std::string(adUnitId)}, Unit{}).first;
  return it->second;
}

// The query counterpart of UnitFor: gives null for a unit not yet touched and adds nothing to the
// map.
const MediationSandbox::Unit* MediationSandbox::FindUnit(Format format,
                                                         std::string_view adUnitId) const {
  auto it = units_.find(UnitKey{format, std::string(adUnitId)});
  return it == units_.end() ? nullptr : &it->second;
}

// Only the length is kept and recorded, so the key itself does not reach the dumps. A length of 0
// makes InitializeSdk fail.
void MediationSandbox::SetSdkKey(std::string_view key) {
  keyLength_ = key.size();
  RecordCall("SetSdkKey", {{"keyLength", key.size()}});
}

// A repeated call is recorded but starts nothing. Without a key the failure is recorded and no
// listener is told; since initializing_ stays false, a call after SetSdkKey can still succeed.
void MediationSandbox::InitializeSdk() {
  RecordCall("InitializeSdk");
  if (initialized_ || initializing_) return;
  if (keyLength_ == 0) {
    RecordEvent("SdkInitializationFailed", {{"message", "no SDK key set"}});
    return;
  }
  if (neverAnswer_ || !SandboxProfile::Value<bool>(kSdk, "initializes", true)) return;
  initializing_ = true;
  Later(Setting(initLatency_, "initLatency", 0.5), [this] {
    // Both flags change before the event is raised, so a listener that loads an ad from its
    // handler already counts as after the start.
    initializing_ = false;
    initialized_ = true;
    platform::SdkConfiguration config;
    config.countryCode = Profile("countryCode", "US");
    RecordEvent("OnSdkInitializedEvent", {{"countryCode", config.countryCode}});
    Deliver([&] { OnSdkInitializedEvent.Raise(config); });
  });
}

void MediationSandbox::SetHasUserConsent(bool consent) {
  hasUserConsent_ = consent;
  RecordCall("SetHasUserConsent", {{"consent", consent}});
}

void MediationSandbox::SetDoNotSell(bool doNotSell) {
  doNotSell_ = doNotSell;
  RecordCall("SetDoNotSell", {{"doNotSell", doNotSell}});
}

void MediationSandbox::SetIsAgeRestrictedUser(bool restricted) {
  ageRestricted_ = restricted;
  RecordCall("SetIsAgeRestrictedUser", {{"restricted", restricted}});
}

void MediationSandbox::ShowMediationDebugger() {
  ++debuggerShows_;
  RecordCall("ShowMediationDebugger");
}

// Lists what would really be on screen: the banner must be created, hold a creative and be
// visible.
std::vector<MediationSandbox::VisibleBanner> MediationSandbox::VisibleBanners() const {
  std::vector<VisibleBanner> out;
  for (const auto& [key, unit] : units_)
    if (key.first == Format::Banner && unit.created && unit.loaded && unit.visible)
      out.push_back({key.second, unit.position});
  return out;
}

// Looks only at the loaded flag. An ad older than "adExpiry" still reports ready; its age is
// checked when it is shown.
bool MediationSandbox::IsInterstitialReady(std::string_view adUnitId) {
  const Unit* unit = FindUnit(Format::Interstitial, adUnitId);
  return unit && unit->loaded;
}

void MediationSandbox::LoadInterstitial(std::string_view adUnitId) {
  RecordCall("LoadInterstitial", {{"adUnitId", adUnitId}});
  Load(Format::Interstitial, adUnitId);
}

// The placement travels on into the AdInfo of the show's events, while customData goes to the
// recorder only.
void MediationSandbox::ShowInterstitial(std::string_view adUnitId, std::string_view placement,
                                        std::string_view customData) {
  RecordCall("ShowInterstitial",
             {{"adUnitId", adUnitId}, {"placement", placement}, {"customData", customData}});
  ShowFullscreen(Format::Interstitial, adUnitId, placement);
}

void MediationSandbox::SetInterstitialLocalExtraParameter(std::string_view adUnitId,
                                                          std::string_view key,
                                                          std::string_view value) {
  RecordCall("SetInterstitialLocalExtraParameter",
             {{"adUnitId", adUnitId}, {"key", key}, {"value", value}});
  SetExtra(Format::Interstitial, adUnitId, key, value);
}

bool MediationSandbox::IsRewardedAdReady(std::string_view adUnitId) {
  const Unit* unit = FindUnit(Format::Rewarded, adUnitId);
  return unit && unit->loaded;
}

void MediationSandbox::LoadRewardedAd(std::string_view adUnitId) {
  RecordCall("LoadRewardedAd", {{"adUnitId", adUnitId}});
  Load(Format::Rewarded, adUnitId);
}

void MediationSandbox::ShowRewardedAd(std::string_view adUnitId, std::string_view placement,
                                      std::string_view customData) {
  RecordCall("ShowRewardedAd",
             {{"adUnitId", adUnitId}, {"placement", placement}, {"customData", customData}});
  ShowFullscreen(Format::Rewarded, adUnitId, placement);
}

void MediationSandbox::SetRewardedAdLocalExtraParameter(std::string_view adUnitId,
                                                        std::string_view key,
                                                        std::string_view value) {
  RecordCall("SetRewardedAdLocalExtraParameter",
             {{"adUnitId", adUnitId}, {"key", key}, {"value", value}});
  SetExtra(Format::Rewarded, adUnitId, key, value);
}

// Clears `loaded` so that Load does not ignore the request, and advances `refresh` so that a timer
// of the previous creative lapses. Visibility and extras are kept: a banner shown before its
// creation starts to earn as soon as it fills.
void MediationSandbox::CreateBanner(std::string_view adUnitId, platform::BannerPosition position) {
  RecordCall("CreateBanner", {{"adUnitId", adUnitId}, {"position", static_cast<int>(position)}});
  Unit& unit = UnitFor(Format::Banner, adUnitId);
  unit.created = true;
  unit.loaded = false;
  ++unit.refresh;
  unit.position = position;
  Load(Format::Banner, adUnitId);
}

// Acts only on the change from hidden to visible with a creative loaded; if the load is still
// running, AnswerLoad does this work when it fills. A banner loaded at 1 s and shown at 3 s is
// paid at 3 s. Hiding and showing it again restarts the refresh timer but does not pay the same
// creative twice.
void MediationSandbox::ShowBanner(std::string_view adUnitId) {
  RecordCall("ShowBanner", {{"adUnitId", adUnitId}});
  Unit& unit = UnitFor(Format::Banner, adUnitId);
  const bool wasVisible = unit.visible;
  unit.visible = true;
  if (wasVisible || !unit.loaded) return;
  const std::string id(adUnitId);
  if (!unit.paid) PayBannerRevenue(id, unit);
  ScheduleRefresh(id, unit);
}

void MediationSandbox::HideBanner(std::string_view adUnitId) {
  RecordCall("HideBanner", {{"adUnitId", adUnitId}});
  Unit& unit = UnitFor(Format::Banner, adUnitId);
  unit.visible = false;
  // Makes the ticket of a pending refresh stale. The creative stays loaded, so ShowBanner can
  // bring it back without a new load.
  ++unit.refresh;
}

// Removes the extras and visibility too. Timers still pending look the unit up by id and stop when
// it is gone.
void MediationSandbox::DestroyBanner(std::string_view adUnitId) {
  RecordCall("DestroyBanner", {{"adUnitId", adUnitId}});
  units_.erase(UnitKey{Format::Banner, std::string(adUnitId)});
}

void MediationSandbox::SetBannerLocalExtraParameter(std::string_view adUnitId, std::string_view key,
                                                    std::string_view value) {
  RecordCall("SetBannerLocalExtraParameter",
             {{"adUnitId", adUnitId}, {"key", key}, {"value", value}});
  SetExtra(Format::Banner, adUnitId, key, value);
}

// The last value set for a key wins, and the values stay with the unit across loads.
void MediationSandbox::SetExtra(Format format, std::string_view adUnitId, std::string_view key,
                                std::string_view value) {
  UnitFor(format, adUnitId).extras.insert_or_assign(std::string(key), std::string(value));
}

// With neverAnswer_ set it returns before `loading` is raised, so the unit is not left waiting and
// can load once answers are back on.
void MediationSandbox::Load(Format format, std::string_view adUnitId) {
  Unit& unit = UnitFor(format, adUnitId);
  // A real SDK ignores a load while one is running or an ad is already held.
  if (unit.loading || unit.loaded || neverAnswer_) return;
  unit.loading = true;
  // Whether the SDK had started is fixed at the call, not at the answer. With a start taking 0.5 s
  // and a load 1.0 s, both asked for at 0 s, the load fails at 1.0 s although the SDK is running
  // by then. The id is copied because the view may not outlive the call.
  Later(Setting(loadLatency_, "loadLatency", 1.0),
        [this, format, id = std::string(adUnitId), beforeStart = !initialized_] {
          AnswerLoad(format, id, beforeStart);
        });
}

// Starts one refresh timer for a visible banner; an interval of 0 or less turns refreshing off.
// The ticket keeps a single timer valid: if this one takes ticket 5 and HideBanner moves the
// counter to 6, it finds a mismatch and does nothing. A successful refresh schedules the next
// through AnswerLoad.
void MediationSandbox::ScheduleRefresh(const std::string& adUnitId, Unit& unit) {
  const double interval = SandboxProfile::Value<double>(kSdk, "bannerRefresh", 0.0);
  if (interval <= 0.0) return;
  const std::uint64_t ticket = ++unit.refresh;
  Later(interval, [this, adUnitId, ticket] {
    auto it = units_.find(UnitKey{Format::Banner, adUnitId});
    if (it == units_.end()) return;
    Unit& banner = it->second;
    if (banner.refresh != ticket || !banner.visible || !banner.created || banner.loading) return;
    // The shown creative stays on screen while the next one loads.
    RecordEvent("BannerRefresh", {{"adUnitId", adUnitId}});
    // Load would ignore this unit, since `loaded` is still true for the creative on screen, so the
    // refresh marks and schedules its own load.
    banner.loading = true;
    Later(Setting(loadLatency_, "loadLatency", 1.0),
          [this, adUnitId] { AnswerLoad(Format::Banner, adUnitId, false); });
  });
}

// Settles one load. The order of the checks matters: a load from before the start or with an empty
// id fails without using up a scripted failure or a draw, and a scripted failure uses no draw.
void MediationSandbox::AnswerLoad(Format format, const std::string& adUnitId, bool beforeStart) {
  auto it = units_.find(UnitKey{format, adUnitId});
  if (it == units_.end() || !it->second.loading) return;  // a destroyed banner
  Unit& unit = it->second;
  // Cleared before any event, so a listener can ask for the next load from inside its handler.
  unit.loading = false;

  platform::ErrorInfo error;
  if (beforeStart) {
    error = {static_cast<int>(platform::ErrorCode::SdkNotInitialized), "SDK not initialized"};
  } else if (adUnitId.empty()) {
    error = {static_cast<int>(platform::ErrorCode::Unspecified), "empty ad unit id"};
  } else if (failLoads_ > 0) {
    --failLoads_;
    // A code without a known name gives null here and gets the general message.
    const char* name = platform::ErrorCodeName(failLoadCode_);
    error = {failLoadCode_, name ? name : "load failed"};
  } else if (NextUnit() >= Setting(fillRate_, "fillRate", 1.0)) {
    error = {static_cast<int>(platform::ErrorCode::NoFill), "No Fill"};
    // A profile may list the codes a failed load reports instead; one is drawn per failure.
    const nlohmann::json& section = SandboxProfile::Section(kSdk);
    auto codes = section.find("loadErrorCodes");
    if (codes != section.end() && codes->is_array() && !codes->empty()) {
      // Scales a second draw to an index: with 3 codes, 0.5 gives 1.5 and so index 1, the second
      // code. The min below keeps the index in range should the product round up to the size.
      const auto pick = static_cast<std::size_t>(NextUnit() * static_cast<double>(codes->size()));
      const int code = (*codes)[std::min(pick, codes->size() - 1)].get<int>();
      const char* name = platform::ErrorCodeName(code);
      error = {code, name ? name : "load failed"};
    }
  } else {
    unit.loaded = true;
    // A new creative may earn once more, also when it replaces one that was already paid.
    unit.paid = false;
    // The start of the age that ShowFullscreen compares with "adExpiry".
    unit.loadedAt = platform::Time::realtimeSinceStartup();
    unit.info = InfoFor(format, adUnitId);
    RecordEvent(format == Format::Interstitial ? "OnInterstitialLoadedEvent"
                : format == Format::Rewarded   ? "OnRewardedAdLoadedEvent"
                                               : "OnBannerAdLoadedEvent",
                InfoJson(unit.info));
    // Copied because a listener may change or remove the unit while the events are being raised.
    const platform::AdInfo info = unit.info;
    // A visible banner counts as shown the moment it fills, so listeners get its revenue before
    // the loaded event below. A hidden one is paid by ShowBanner later.
    if (format == Format::Banner && unit.visible) {
      PayBannerRevenue(adUnitId, unit);
      ScheduleRefresh(adUnitId, unit);
    }
    Deliver([&] {
      switch (format) {
        case Format::Interstitial:
          OnInterstitialLoadedEvent.Raise(adUnitId, info);
          break;
        case Format::Rewarded:
          OnRewardedAdLoadedEvent.Raise(adUnitId, info);
          break;
        case Format::Banner:
          OnBannerAdLoadedEvent.Raise(adUnitId, info);
          break;
      }
    });
    return;
  }
  const char* failed = format == Format::Interstitial ? "OnInterstitialLoadFailedEvent"
                       : format == Format::Rewarded   ? "OnRewardedAdLoadFailedEvent"
                                                      : "OnBannerAdLoadFailedEvent";
  RecordEvent(failed, {{"adUnitId", adUnitId}, {"code", error.code}, {"message", error.message}});
  Deliver([&] {
    switch (format) {
      case Format::Interstitial:
        OnInterstitialLoadFailedEvent.Raise(adUnitId, error);
        break;
      case Format::Rewarded:
        OnRewardedAdLoadFailedEvent.Raise(adUnitId, error);
        break;
      case Format::Banner:
        OnBannerAdLoadFailedEvent.Raise(adUnitId, error);
        break;
    }
  });
}

void MediationSandbox::PayBannerRevenue(const std::string& adUnitId, Unit& unit) {
  // Set before the event, so hiding and showing the banner from a listener does not pay it again.
  unit.paid = true;
  const platform::AdInfo info = unit.info;
  RecordEvent("OnBannerAdRevenuePaidEvent", InfoJson(info));
  Deliver([&] { OnBannerAdRevenuePaidEvent.Raise(adUnitId, info); });
}

// Decides the outcome at the call and reports it after the show latency. The first matching check
// wins: not loaded, expired, another ad showing, scripted failure, random failure. With
// neverAnswer_ set it returns first and the loaded ad is kept.
void MediationSandbox::ShowFullscreen(Format format, std::string_view adUnitId,
                                      std::string_view placement) {
  if (neverAnswer_) return;
  Unit& unit = UnitFor(format, adUnitId);
  const std::string id(adUnitId);
  const double latency = Setting(showLatency_, "showLatency", 0.1);
  // A unit without a loaded ad gets fresh info, so that the failure event still names the format,
  // network and revenue.
  platform::AdInfo info = unit.loaded ? unit.info : InfoFor(format, id);
  info.placement = std::string(placement);

  int code = 0;
  std::string message;
  if (!unit.loaded) {
    code = static_cast<int>(platform::ErrorCode::FullscreenAdNotReady);
    message = "no ad loaded";
  } else if (const double expiry = SandboxProfile::Value<double>(kSdk, "adExpiry", 0.0);
             expiry > 0.0 && platform::Time::realtimeSinceStartup() - unit.loadedAt >= expiry) {
    // With an "adExpiry" of 60, an ad loaded at 10 s is refused from 70 s on. The default of 0
    // turns expiry off.
    code = static_cast<int>(platform::ErrorCode::AdExpired);
    message = "the ad expired";
  } else if (fullscreenShowing_) {
    code = static_cast<int>(platform::ErrorCode::FullscreenAdAlreadyShowing);
    message = "another ad is showing";
  } else if (failShows_ > 0) {
    --failShows_;
    code = failShowCode_;
    message = "display failed";
  } else if (const double rate = SandboxProfile::Value<double>(kSdk, "displayFailureRate", 0.0);
             rate > 0.0 && NextUnit() < rate) {
    // The draw is made only when the rate is above 0, so a profile without "displayFailureRate"
    // keeps its sequence of fill draws.
    code = static_cast<int>(platform::ErrorCode::Unspecified);
    message = "display failed";
  }
  // Showing consumes the loaded ad, also when it then fails to display.
  unit.loaded = false;
  if (code != 0) {
    // Leaves fullscreenShowing_ alone: a refused show must not end or block one that is running.
    Later(latency, [this, format, id, code, message, info] {
      FailDisplay(format, id, code, message, info);
    });
    return;
  }
  // Set at the call and not at the display, so a second show of either format during the latency
  // is refused. FinishShow clears it.
  fullscreenShowing_ = true;
  Later(latency, [this, format, id, info] {
    const bool inter = format == Format::Interstitial;
    // "beforeDisplayed" and "withDisplayed" pay here, on either side of the displayed event;
    // "afterHidden" pays in FinishShow. With another text no fullscreen revenue is raised.
    const std::string timing = Profile("revenueTiming", "withDisplayed");
    auto displayed = [&] {
      RecordEvent(inter ? "OnInterstitialDisplayedEvent" : "OnRewardedAdDisplayedEvent",
                  InfoJson(info));
      Deliver([&] {
        if (inter)
          OnInterstitialDisplayedEvent.Raise(id, info);
        else
          OnRewardedAdDisplayedEvent.Raise(id, info);
      });
    };
    PauseApp(true);
    if (timing == "beforeDisplayed") PayFullscreenRevenue(format, id, info);
    displayed();
    if (timing == "withDisplayed") PayFullscreenRevenue(format, id, info);
    const double viewTime = Setting(viewTime_, "viewTime", 5.0);
    // Kept for CloseFullscreen, which has no arguments and needs the format, id and info of the ad
    // on screen.
    shown_ = ShownAd{format, id, platform::Time::realtimeSinceStartup(), viewTime, false, info};
    Later(viewTime, [this, format, id, info] {
      // When the player closes ads, the end of the view time only allows the close; the ad stays
      // up and the app paused until CloseFullscreen.
      if (playerCloses_ && shown_) {
        shown_->waitingForClose = true;
        return;
      }
      FinishShow(format, id, info);
    });
  });
}

void MediationSandbox::PayFullscreenRevenue(Format format, const std::string& adUnitId,
                                            const platform::AdInfo& info) {
  const bool inter = format == Format::Interstitial;
  RecordEvent(inter ? "OnInterstitialAdRevenuePaidEvent" : "OnRewardedAdRevenuePaidEvent",
              InfoJson(info));
  Deliver([&] {
    if (inter)
      OnInterstitialAdRevenuePaidEvent.Raise(adUnitId, info);
    else
      OnRewardedAdRevenuePaidEvent.Raise(adUnitId, info);
  });
}

void MediationSandbox::FailDisplay(Format format, const std::string& adUnitId, int code,
                                   std::string message, const platform::AdInfo& info) {
  // Takes over the message, which is why the recorded arguments below read it from `error`.
  const platform::ErrorInfo error{code, std::move(message)};
  const bool inter = format == Format::Interstitial;
  nlohmann::json args = InfoJson(info);
  args["code"] = error.code;
  args["message"] = error.message;
  RecordEvent(inter ? "OnInterstitialAdFailedToDisplayEvent" : "OnRewardedAdFailedToDisplayEvent",
              std::move(args));
  Deliver([&] {
    if (inter)
      OnInterstitialAdFailedToDisplayEvent.Raise(adUnitId, error, info);
    else
      OnRewardedAdFailedToDisplayEvent.Raise(adUnitId, error, info);
  });
}

// Returns false, changing nothing, when no ad is up or its view time has not yet ended.
bool MediationSandbox::CloseFullscreen() {
  if (!shown_ || !shown_->waitingForClose) return false;
  // A copy is needed: FinishShow takes references and resets shown_ before it uses them.
  const ShownAd ad = *shown_;
  FinishShow(ad.format, ad.adUnitId, ad.info);
  return true;
}

// Ends a show, from the timer or from CloseFullscreen. The showing flag is cleared and the app
// resumed before any event, so a listener of the hidden event can show the next ad at once.
void MediationSandbox::FinishShow(Format format, const std::string& adUnitId,
                                  const platform::AdInfo& info) {
  fullscreenShowing_ = false;
  shown_.reset();
  PauseApp(false);
  const bool lateRevenue = Profile("revenueTiming", "withDisplayed") == "afterHidden";
  if (format == Format::Interstitial) {
    RecordEvent("OnInterstitialHiddenEvent", InfoJson(info));
    Deliver([&] { OnInterstitialHiddenEvent.Raise(adUnitId, info); });
    if (lateRevenue) PayFullscreenRevenue(format, adUnitId, info);
    return;
  }
  int rewards = rewardsPerShow_;
  // An early close uses up one count and drops all rewards of this show; the hidden event still
  // follows.
  if (closeEarly_ > 0) {
    --closeEarly_;
    rewards = 0;
  }
  const platform::Reward reward{Profile("rewardLabel", "coins"),
                                SandboxProfile::Value<int>(kSdk, "rewardAmount", 1)};
  // A listener may call Reset from its handler, and the rest of this show must then stay silent.
  // With two rewards and a Reset during the first, the second reward, the hidden event and late
  // revenue are all skipped.
  const std::uint64_t epoch = epoch_;
  auto grant = [&] {
    for (int i = 0; i < rewards && epoch == epoch_; ++i) {
      nlohmann::json args = InfoJson(info);
      args["label"] = reward.label;
      args["amount"] = reward.amount;
      RecordEvent("OnRewardedAdReceivedRewardEvent", std::move(args));
      Deliver([&] { OnRewardedAdReceivedRewardEvent.Raise(adUnitId, reward, info); });
    }
  };
  auto hide = [&] {
    if (epoch != epoch_) return;
    RecordEvent("OnRewardedAdHiddenEvent", InfoJson(info));
    Deliver([&] { OnRewardedAdHiddenEvent.Raise(adUnitId, info); });
  };
  // The script wins over the profile, and a profile text other than "afterHidden" keeps the reward
  // first.
  RewardOrder order = RewardOrder::BeforeHidden;
  if (rewardOrder_)
    order = *rewardOrder_;
  else if (Profile("rewardOrder", "beforeHidden") == "afterHidden")
    order = RewardOrder::AfterHidden;
  if (order == RewardOrder::BeforeHidden) {
    grant();
    hide();
  } else {
    hide();
    grant();
  }
  if (lateRevenue && epoch == epoch_) PayFullscreenRevenue(format, adUnitId, info);
}

// Resets first, so the SDK is in its fresh state, with the profile's faults read, by the time it
// is installed.
void InstallMediationSandbox() {
  MediationSandbox::Instance().Reset();
  platform::InstallMediation(&MediationSandbox::Instance());
}

void ResetMediationSandbox() { MediationSandbox::Instance().Reset(); }

}  // namespace sandbox
