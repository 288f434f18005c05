#pragma once
// The deployment credentials of the outside SDKs. They are never built in: each is read, when it
// is needed, from the environment variable named after it, else from the keys file
// "zelkit_keys.json" in the data folder, else from the sandbox keys file shipped with the assets
// (assets/sandbox/zelkit_keys.json, values of the right shapes that only the sandbox SDKs accept).
// A keys file is one JSON object whose members are named after the settings. Values are logged
// only in masked form.
#include <string>
#include <string_view>

namespace Orvane {

class Keys {
 public:
  /// The ad-mediation SDK key (86 characters of letters, digits, "-" and "_").
  static constexpr const char* ZELKIT_MEDIATION_KEY = "ZELKIT_MEDIATION_KEY";
  /// The attribution SDK's API key (publisher account, "_", 8 hexadecimal digits).
  static constexpr const char* ZELKIT_ATTRIBUTION_API_KEY = "ZELKIT_ATTRIBUTION_API_KEY";
  /// The attribution SDK's API secret (32 hexadecimal digits).
  static constexpr const char* ZELKIT_ATTRIBUTION_SECRET_KEY = "ZELKIT_ATTRIBUTION_SECRET_KEY";
  /// The keys file's name, in the data folder and in the assets' sandbox folder.
  static constexpr const char* KEYS_FILE_NAME = "zelkit_keys.json";

  /// Where a setting was found.
  enum class Source { Environment, DataFolder, SandboxFile, Nowhere };

  /// A setting's value and where it came from.
  struct Found {
    std::string value;
    Source source = Source::Nowhere;
  };

  /// Looks a setting up (environment, data-folder keys file, sandbox keys file); an empty value
  /// counts as absent. Logs where it was found with the value masked, or an error naming every
  /// place looked at when it is absent everywhere.
  static Found Find(std::string_view name);
  /// The value of Find, empty when absent.
  static std::string Get(std::string_view name);
  /// A short name of a source ("environment", "data folder", "sandbox keys file", "nowhere").
  static const char* SourceName(Source source);
};

}  // namespace Orvane
