#pragma once
// The promoted games of the cross-promotion button: an authored list of entries, each a video
// clip, the store links and a weight. Read from a resource of type "CPVideoList":
//   {"type": "CPVideoList", "list": [{"name", "videoClip", "weight", "iosUrl", "androidUrl"}]}
// A member of the wrong type keeps its default and is reported on the engine's error log.
#include <cstddef>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/resources.h"

namespace Orvane {

struct VideoAndUrl {
  std::string name;        ///< names the entry in log lines
  std::string videoClip;   ///< the clip's resource name; empty when missing
  float weight = 0.0f;     ///< relative chance of being drawn
  std::string iosUrl;      ///< store link for iOS
  std::string androidUrl;  ///< store link for Android, the target's bundle id after "?id="

  /// The store link of the running platform (this build: Android).
  const std::string& url() const { return androidUrl; }
  /// Everything after the first "?id=" of the Android link, or none when it has no "?id=".
  std::optional<std::string> bundleID() const;
};

class CPVideoList : public platform::Asset {
 public:
  static constexpr const char* kAssetType = "CPVideoList";
  /// The resource path the button loads when no list is assigned.
  static constexpr const char* kResourcePath = "VideoList";

  std::vector<VideoAndUrl> list;

  std::size_t count() const { return list.size(); }                      ///< entries
  VideoAndUrl& operator[](std::size_t index) { return list.at(index); }  ///< entry by position
  const VideoAndUrl& operator[](std::size_t index) const { return list.at(index); }

  /// Reads the asset; malformed members are reported and skipped.
  static std::shared_ptr<CPVideoList> FromJson(const nlohmann::json& j);
};

}  // namespace Orvane
