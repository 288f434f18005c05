#pragma once
// The project's identifiers as the publisher's project record lists them. Nothing in the running
// app makes or reads one; it is kept with the layer for the build tooling.
#include <string>

namespace Orvane {

struct RemoteProjectSettings {
  std::string GameName;
  std::string SocialAppID;        ///< the social SDK's application identifier
  std::string SocialClientToken;  ///< the social SDK's client token
  std::string AndroidBundleID;
  std::string AndroidAdNetworkAppID;  ///< the Android ad-network application identifier
  std::string iOSBundleID;
  std::string iOSAdNetworkAppID;  ///< the iOS ad-network application identifier
  std::string EngineProjectID;    ///< the engine project's identifier
};

}  // namespace Orvane
