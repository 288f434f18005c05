#pragma once
// The legacy screen placement of the audio ad's logo, carried in the ad settings.
#include <cstdint>
#include <utility>

namespace Orvane {

struct PlayOnPosition {
  /// True selects placement by screen anchor and turns off linking the logo to UI rects.
  bool useScreenPositioning = false;
  /// The audio-ad SDK's logo position value: 0 top left, 1 top centre, 2 top right, 3 centre
  /// left, 4 centred, 5 centre right, 6 bottom left, 7 bottom centre, 8 bottom right.
  std::int32_t playOnLogoAnchor = 0;
  std::pair<std::int32_t, std::int32_t> playOnLogoOffset{0, 150};  ///< (x, y) offsets
  std::int32_t playOnLogoSize = 64;                                ///< logo size
};

}  // namespace Orvane
