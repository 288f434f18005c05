/*
 * Prepares the list once in Awake, then picks and plays an entry each time the button is enabled
 * or the app gains focus. _mediaIndex links the two halves: ShuffleVideo sets it, and LinkToStore
 * opens the link of that same entry.
 */
#include "services/engagement/cp_button.h"

#include <cmath>

#include "platform/android_bridge.h"
#include "platform/application.h"
#include "platform/random.h"
#include "platform/ui.h"
#include "services/core/zelkit_logger.h"

namespace Orvane {

std::int32_t CPButton::CompareByWeight(const VideoAndUrl& first, const VideoAndUrl& second) {
  // A heavier second entry gives at least 1, a slightly lighter one gives 0: weights 1.0 then 1.5
  // give 1, and 1.5 then 1.0 give 0. The sort in Awake swaps only above 0, so heavier entries move
  // forward.
  return static_cast<std::int32_t>(std::ceil(second.weight - first.weight));
}

void CPButton::Awake() {
  if (!_videoList) _videoList = platform::Resources::Load<CPVideoList>(CPVideoList::kResourcePath);
  if (!_vp) _vp = gameObject().GetComponent<platform::VideoPlayer>();
  // An empty list stands in for a missing resource, so the code below needs no null check and ends
  // in the empty-list branch.
  if (!_videoList) _videoList = std::make_shared<CPVideoList>();

  std::vector<VideoAndUrl>& list = _videoList->list;
  // Walks from the back so that an erase does not shift the entries still to be visited. The
  // warning is written before the erase, which ends the life of the entry it names.
  for (std::size_t i = list.size(); i-- > 0;) {
    const VideoAndUrl& entry = list[i];
    const std::optional<std::string> bundle = entry.bundleID();
    if (bundle && *bundle == platform::Application::identifier()) {
      ZelkitLogger::Warn("Removing " + entry.name + " because it is targeting this game");
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    } else if (entry.androidUrl.empty() || entry.videoClip.empty()) {
      ZelkitLogger::Warn("Removing " + entry.name +
                         " because it does not contain store url or video");
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  // An insertion sort: the comparison does not order weights less than one apart, which a
  // library sort may not be given, and this keeps equal entries in their authored order.
  for (std::size_t i = 1; i < list.size(); ++i)
    for (std::size_t j = i; j > 0 && CompareByWeight(list[j - 1], list[j]) > 0; --j)
      std::swap(list[j - 1], list[j]);

  if (list.empty()) {
    ZelkitLogger::Error("No CP video and url found!");
    platform::GameObject::Destroy(gameObject());
    return;
  }
  if (auto* button = gameObject().GetComponentInChildren<platform::Button>())
    button->onClick.AddListener(platform::Delegate<>::Bind<&CPButton::LinkToStore>(this));
}

void CPButton::OnEnable() { ShuffleVideo(); }

void CPButton::OnDisable() { StopVideo(); }

void CPButton::OnApplicationFocus(bool focused) {
  if (focused)
    ShuffleVideo();
  else
    StopVideo();
}

void CPButton::ShuffleVideo() {
  if (!_videoList || _videoList->count() == 0 || gameObject().destroyed()) return;
  const std::vector<VideoAndUrl>& list = _videoList->list;
  float total = 0.0f;
  for (const VideoAndUrl& entry : list) total += entry.weight;
  // Weights 3 and 1 give a total of 4. A draw of 3.5 is not below 3, so 3 is taken off, and the
  // remaining 0.5 is below 1 and picks index 1. When no entry matches, as with all weights 0, the
  // earlier index stays.
  float r = platform::Random::Range(0.0f, total);
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (r < list[i].weight) {
      _mediaIndex = static_cast<std::int32_t>(i);
      break;
    }
    r -= list[i].weight;
  }
  if (_mediaIndex < 0 || static_cast<std::size_t>(_mediaIndex) >= list.size()) _mediaIndex = 0;
  if (_vp) {
    _vp->clip = list[static_cast<std::size_t>(_mediaIndex)].videoClip;
    _vp->Play();
  }
}

void CPButton::LinkToStore() {
  // A negative index becomes a huge unsigned value in the cast, so this one test rejects it as
  // well.
  if (!_videoList || static_cast<std::size_t>(_mediaIndex) >= _videoList->count()) return;
  platform::Android().OpenURL((*_videoList)[static_cast<std::size_t>(_mediaIndex)].androidUrl);
}

void CPButton::StopVideo() {
  if (_vp) _vp->Stop();
}

}  // namespace Orvane
