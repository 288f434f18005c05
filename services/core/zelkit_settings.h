#pragma once
// The services layer's settings asset, one per build, at the resource path "ZelkitSettings".
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/resources.h"
#include "services/core/ad_settings.h"
#include "services/core/log_level.h"

namespace Orvane {

class ZelkitSettings : public platform::Asset {
 public:
  static constexpr const char* kAssetType = "ZelkitSettings";
  static constexpr const char* kResourcePath = "ZelkitSettings";

  /// The asset found by the last successful lookup; kept when a later lookup fails.
  static std::shared_ptr<ZelkitSettings> instance;

  LogLevel logLevel = LogLevel::Warning;
  bool isTestMode = false;  ///< shown in the start-up banner only
  ::Orvane::AdSettings adSettings;
  std::string gameId;  ///< carried, not read at run time

  /// Looks the asset up in the resources (under "ZelkitSettings", then everywhere) on every read
  /// and returns the one found, or the previously found one (null on the first read) when there
  /// are none or several.
  static ZelkitSettings* Instance();
  /// The ad settings of Instance(), or null when no settings asset has been found.
  static ::Orvane::AdSettings* AdSettings();
  /// Makes a settings asset from its resource JSON; malformed members keep their defaults.
  static std::shared_ptr<ZelkitSettings> FromJson(const nlohmann::json& j);
  /// Forgets the stored asset (a fresh process).
  static void ResetProcessState();
};

}  // namespace Orvane
