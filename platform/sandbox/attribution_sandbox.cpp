/*
 * Keeps an in-memory list of the events and revenue reports the app sends, and mirrors each call
 * to the recorder as it arrives. Only Start judges its input; its result, started_, is merely
 * attached to later records and does not decide whether something is kept. Reset clears the flags
 * and both lists, and installing resets first.
 */
#include "platform/sandbox/attribution_sandbox.h"

#include <algorithm>
#include <cctype>

#include "platform/sandbox/sdk_recorder.h"

namespace sandbox {
namespace {

constexpr const char* kSdk = "attribution";

// Keys are recorded masked: the first four characters of a long key, and the length.
std::string Masked(std::string_view key) {
  // A key under 16 bytes shows its length alone: 18 bytes starting with "abcd" give "abcd…(18)",
  // while 5 bytes give "…(5)".
  std::string out(key.size() >= 16 ? key.substr(0, 4) : std::string_view());
  return out + "…(" + std::to_string(key.size()) + ")";
}

bool IsLowerHex(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) {
    // The cast is needed because isdigit is undefined for negative char values.
    return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'f');
  });
}

bool IsApiKey(std::string_view key) {
  // 9 letters, the underscore and 8 digits make 18. Testing the length first keeps key[9] within
  // range.
  if (key.size() != 18 || key[9] != '_') return false;
  const std::string_view account = key.substr(0, 9);
  return std::all_of(account.begin(), account.end(), [](char c) { return c >= 'a' && c <= 'z'; }) &&
         IsLowerHex(key.substr(10));
}

bool IsSecret(std::string_view secret) { return secret.size() == 32 && IsLowerHex(secret); }

}  // namespace

AttributionSandbox& AttributionSandbox::Instance() {
  static AttributionSandbox sandbox;
  return sandbox;
}

void AttributionSandbox::Reset() {
  started_ = registered_ = false;
  events_.clear();
  revenue_.clear();
}

void AttributionSandbox::Start(std::string_view apiKey, std::string_view secretKey) {
  SdkRecorder::Record(kSdk, "call", "start",
                      {{"apiKey", Masked(apiKey)}, {"secretKey", Masked(secretKey)}});
  if (!IsApiKey(apiKey) || !IsSecret(secretKey)) {
    SdkRecorder::Record(kSdk, "event", "startFailed",
                        {{"reason", "the API key or secret is not of the expected shape"}});
    // Leaves started_ as it was, so a refused start after an accepted one does not undo it.
    return;
  }
  started_ = true;
}

void AttributionSandbox::RegisterForAdNetworkAttribution() {
  SdkRecorder::Record(kSdk, "call", "registerForAdNetworkAttribution");
  registered_ = true;
}

void AttributionSandbox::TrackEvent(std::string_view eventName) {
  // The started flag is the state at this moment, so the record shows which events came before a
  // start.
  SdkRecorder::Record(kSdk, "call", "trackEvent", {{"name", eventName}, {"started", started_}});
  events_.emplace_back(eventName);
}

void AttributionSandbox::TrackAdRevenue(const platform::AttributionAdRevenue& report) {
  SdkRecorder::Record(kSdk, "call", "trackAdRevenue",
                      {{"source", report.source},
                       {"currency", report.currency},
                       {"revenue", report.revenue},
                       {"adUnit", report.adRevenueUnit},
                       {"network", report.adRevenueNetwork},
                       {"placement", report.adRevenuePlacement},
                       {"started", started_}});
  revenue_.push_back(report);
}

void InstallAttributionSandbox() {
  AttributionSandbox::Instance().Reset();
  platform::InstallAttribution(&AttributionSandbox::Instance());
}

void ResetAttributionSandbox() { AttributionSandbox::Instance().Reset(); }

}  // namespace sandbox
