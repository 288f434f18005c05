#pragma once
// The cross-promotion button: plays a short video of another game and opens that game's store
// page when tapped. When created it drops the entries of its list that point at this app or lack
// a link or a video (one warning each) and removes its own object when none is left; each time it
// becomes visible or the app regains focus it draws an entry at random by weight.
#include <cstdint>
#include <memory>

#include "platform/object.h"
#include "platform/video.h"
#include "services/engagement/cp_video_list.h"

namespace Orvane {

class CPButton : public platform::Component {
 public:
  CATBOX_COMPONENT(CPButton)

  platform::VideoPlayer* _vp = nullptr;     ///< the player; the one on this object when unset
  std::shared_ptr<CPVideoList> _videoList;  ///< the list; the "VideoList" resource when unset
  std::int32_t _mediaIndex = 0;             ///< the entry being shown

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnApplicationFocus(bool focused) override;

  /// The comparison the list is ordered by: the ceiling of (second weight - first weight), so
  /// heavier entries go first and weights less than one apart count as equal.
  static std::int32_t CompareByWeight(const VideoAndUrl& first, const VideoAndUrl& second);

 private:
  void ShuffleVideo();
  void LinkToStore();
  void StopVideo();
};

}  // namespace Orvane
