#pragma once
// How an image's sprite is drawn: the game's sprites are names, not pictures, so the desktop
// front end draws each as a flat rectangle, a rounded panel, a disc, a dial (a disc half in its
// day colour, half in its night colour, turning with the image), a ring (a disc with a hole of
// another colour), a button (a rounded panel standing on a darker lip), a gauge (a rounded panel,
// dim, lit from the bottom up to the image's fill), a glow along the edges (the colour at the
// rectangle's border fading to nothing `edges.width` of its shorter side inwards, so what lies in
// the middle keeps its own colours) or nothing (where a model is drawn instead, ui_models.h), as
// authored in assets/desktop/sprite_looks.json ({"default", "cornerRadius", "looks": {sprite:
// look}, "dial": {"day", "night"}, "ring": {"hole", "holeColor"}, "edges": {"width"}}). A look may
// also be {"plate": look, "icon": name, "iconColor": [r, g, b, a], "iconSize": share,
// "iconAt": [x, y]}: the plate with one of the atlas's icons over it, `iconSize` of the
// rectangle's shorter side, its centre `iconAt` half sizes from the rectangle's centre, drawn in
// `iconColor` (the image's colour when not given). "tapMark": {"life", "from", "to", "width",
// "color"} is the ring a tap leaves; "textOutline": {"width", "dark", "light"} draws texts inside
// an outline, `width` times their size, dark round light letters and light round dark ones, so that
// they read over any background (the fever's colours among them).
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/desktop/ui_icons.h"
#include "platform/math.h"

namespace desktop {

enum class SpriteLook { Flat, Rounded, Disc, Dial, Ring, Button, Gauge, Edges, None };

/// The whole look of a sprite: its plate and the icon over it.
struct SpriteStyle {
  SpriteLook plate = SpriteLook::Rounded;
  int icon = -1;           ///< the atlas icon, -1 for none
  bool iconTinted = true;  ///< the icon takes the image's colour
  platform::Color iconColor{1.0f};
  float iconSize = 0.7f;        ///< share of the rectangle's shorter side
  platform::Vec2 iconAt{0.0f};  ///< centre offset in half sizes
};

/// The mark a tap leaves: a ring growing from `from` to `to` pixels (radius) over `life` seconds.
struct TapMarkLook {
  float life = 0.4f;
  float from = 24.0f;
  float to = 80.0f;
  float width = 8.0f;
  platform::Color color{1.0f, 1.0f, 1.0f, 0.85f};
};

class SpriteLooks {
 public:
  /// Reads the looks from their JSON, icons named from `icons`; a ConfigError naming the member
  /// when malformed or naming an icon that is not there.
  void Read(const nlohmann::json& data, const IconSet* icons = nullptr);
  SpriteLook LookOf(std::string_view sprite) const;  ///< an image's plate (the default if unnamed)
  const SpriteStyle& StyleOf(std::string_view sprite) const;  ///< an image's whole look
  float cornerRadius() const { return cornerRadius_; }        ///< rounded corners, UI pixels
  platform::Color dialDay() const { return dialDay_; }        ///< the dial's upper half
  platform::Color dialNight() const { return dialNight_; }    ///< the dial's lower half
  float ringHole() const { return ringHole_; }  ///< the ring's hole, a share of its size
  platform::Color ringHoleColor() const { return ringHoleColor_; }
  float edgesWidth() const { return edgesWidth_; }  ///< the edges' glow, a share of the short side
  const TapMarkLook& tapMark() const { return tapMark_; }  ///< the mark a tap leaves
  float outlineWidth() const { return outlineWidth_; }     ///< a share of the text's size
  /// The outline round letters of `text`'s colour.
  platform::Color OutlineFor(platform::Color text) const;

 private:
  SpriteStyle default_;
  float cornerRadius_ = 24.0f;
  platform::Color dialDay_{1.0f, 0.85f, 0.35f, 1.0f};
  platform::Color dialNight_{0.2f, 0.25f, 0.5f, 1.0f};
  float ringHole_ = 0.45f;
  platform::Color ringHoleColor_{0.2f, 0.2f, 0.25f, 1.0f};
  TapMarkLook tapMark_;
  float edgesWidth_ = 0.2f;
  float outlineWidth_ = 0.0f;
  platform::Color outlineDark_{0.0f, 0.0f, 0.0f, 1.0f};
  platform::Color outlineLight_{1.0f, 1.0f, 1.0f, 1.0f};
  std::map<std::string, SpriteStyle, std::less<>> looks_;
};

}  // namespace desktop
