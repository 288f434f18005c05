#pragma once
// How an image's sprite is drawn: the game's sprites are names, not pictures, so the desktop
// front end draws each as a flat rectangle, a rounded panel, a disc, a dial (a disc half in its
// day colour, half in its night colour, turning with the image) or a ring (a disc with a hole of
// another colour), as authored in assets/desktop/sprite_looks.json ({"default", "cornerRadius",
// "looks": {sprite: look}, "dial": {"day", "night"}, "ring": {"hole", "holeColor"},
// "textOutline": {"width", "dark", "light"}}). Texts are drawn inside an outline, `width` times
// their size, dark round light letters and light round dark ones, so that they read over any
// background (the fever's colours among them).
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/math.h"

namespace desktop {

enum class SpriteLook { Flat, Rounded, Disc, Dial, Ring };

class SpriteLooks {
 public:
  /// Reads the looks from their JSON; a ConfigError naming the member when malformed.
  void Read(const nlohmann::json& data);
  SpriteLook LookOf(std::string_view sprite) const;  ///< an image's look (the default if unnamed)
  float cornerRadius() const { return cornerRadius_; }  ///< rounded corners, UI pixels
  platform::Color dialDay() const { return dialDay_; }      ///< the dial's upper half
  platform::Color dialNight() const { return dialNight_; }  ///< the dial's lower half
  float ringHole() const { return ringHole_; }  ///< the ring's hole, a share of its size
  platform::Color ringHoleColor() const { return ringHoleColor_; }
  float outlineWidth() const { return outlineWidth_; }  ///< a share of the text's size
  /// The outline round letters of `text`'s colour.
  platform::Color OutlineFor(platform::Color text) const;

 private:
  SpriteLook default_ = SpriteLook::Rounded;
  float cornerRadius_ = 24.0f;
  platform::Color dialDay_{1.0f, 0.85f, 0.35f, 1.0f};
  platform::Color dialNight_{0.2f, 0.25f, 0.5f, 1.0f};
  float ringHole_ = 0.45f;
  platform::Color ringHoleColor_{0.2f, 0.2f, 0.25f, 1.0f};
  float outlineWidth_ = 0.0f;
  platform::Color outlineDark_{0.0f, 0.0f, 0.0f, 1.0f};
  platform::Color outlineLight_{1.0f, 1.0f, 1.0f, 1.0f};
  std::map<std::string, SpriteLook, std::less<>> looks_;
};

}  // namespace desktop
