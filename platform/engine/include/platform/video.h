#pragma once
// Video playback on a UI element: a player holds a clip (named by its resource) and plays or
// stops it. Headless runs play nothing but keep what was asked; the desktop front end draws the
// clip's name on the element.
#include <string>

#include "platform/object.h"

namespace platform {

class VideoPlayer : public Component {
 public:
  CATBOX_COMPONENT(VideoPlayer)
  std::string clip;  ///< the clip's resource name; empty for none

  void Play() {  ///< starts the clip from its beginning
    playing_ = !clip.empty();
    if (playing_) ++plays_;
  }
  void Stop() { playing_ = false; }            ///< stops playback
  bool isPlaying() const { return playing_; }  ///< a clip is playing
  int plays() const { return plays_; }         ///< how often a clip was started

 private:
  bool playing_ = false;
  int plays_ = 0;
};

}  // namespace platform
