/*
 * Builds the promoted games' list from JSON and takes bundle ids out of store links. FromJson does
 * not return null: without a usable list the asset is empty, and an item that is not an object is
 * skipped while the others are kept.
 */
#include "services/engagement/cp_video_list.h"

#include "services/core/json_fields.h"

namespace Orvane {

std::optional<std::string> VideoAndUrl::bundleID() const {
  const std::size_t at = androidUrl.find("?id=");
  if (at == std::string::npos) return std::nullopt;
  // Skips the four characters of "?id=", so a link ending in "?id=com.example.game" gives
  // "com.example.game".
  return androidUrl.substr(at + 4);
}

std::shared_ptr<CPVideoList> CPVideoList::FromJson(const nlohmann::json& j) {
  auto asset = std::make_shared<CPVideoList>();
  JsonFields fields(j, "CPVideoList");
  const nlohmann::json* list = fields.Find("list");
  if (!list) return asset;
  if (!list->is_array()) {
    fields.Reject("list", "an array of entries");
    return asset;
  }
  for (std::size_t i = 0; i < list->size(); ++i) {
    const nlohmann::json& item = (*list)[i];
    const std::string where = "CPVideoList.list[" + std::to_string(i) + "]";
    if (!item.is_object()) {
      JsonFields(j, "CPVideoList").Reject("list", "an array of objects");
      continue;
    }
    VideoAndUrl entry;
    JsonFields e(item, where);
    e.Read("name", entry.name);
    // A missing clip is authored as null or left out.
    if (const nlohmann::json* clip = e.Find("videoClip"); clip && !clip->is_null())
      e.Read("videoClip", entry.videoClip);
    e.Read("weight", entry.weight);
    e.Read("iosUrl", entry.iosUrl);
    e.Read("androidUrl", entry.androidUrl);
    // An entry without a clip or an Android link is still added here; CPButton::Awake drops it
    // later.
    asset->list.push_back(std::move(entry));
  }
  return asset;
}

}  // namespace Orvane
