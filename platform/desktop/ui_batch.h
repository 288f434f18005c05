#pragma once
// Turns the retained UI model into one list of textured, coloured triangles over the UI atlas:
// images as flat rectangles, rounded panels, discs, dials, rings or gauges (rounded panels filled
// left to right by their fill amount, gauges from the bottom up), each with its icon when its look
// has one, texts as glyph quads centred in their rectangles and wrapped at their width, every
// colour multiplied by the element's effective canvas-group alpha. Coordinates are the UI's screen
// pixels (origin bottom-left). The vertex storage is kept between frames.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/desktop/sprite_looks.h"
#include "platform/desktop/ui_atlas.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/ui.h"

namespace desktop {

/// One UI vertex (24 bytes): screen position, atlas coordinate, colour, and the colour of the
/// outline round the atlas's glyph coverage (transparent for everything but texts).
struct UiVertex {
  float x, y, u, v;
  std::uint8_t r, g, b, a;
  std::uint8_t outlineR, outlineG, outlineB, outlineA;
};

/// Where a quad sits: centre, half size, and the screen directions of its local X and Y axes.
struct UiFrame {
  platform::Vec2 centre{0.0f};
  platform::Vec2 half{0.0f};
  platform::Vec2 axisX{1.0f, 0.0f};
  platform::Vec2 axisY{0.0f, 1.0f};
};

class UiBatch {
 public:
  UiBatch(const UiAtlas& atlas, const SpriteLooks& looks) : atlas_(atlas), looks_(looks) {}

  void Clear();  ///< forgets the triangles (keeps the storage)
  /// Appends every shown element of the live UI, roots in the order they were made, each root's
  /// elements depth first (a parent under its children).
  void AddLiveUi();
  /// Appends one element (its image, then its text) and, when `children`, its shown subtree;
  /// `alpha` is the product of its ancestors' canvas-group alphas.
  void AddElement(const platform::GameObject& element, float alpha, bool children);
  /// A flat rectangle, the left `fill` share of it drawn.
  void Rect(const UiFrame& frame, platform::Color color, float fill = 1.0f);
  /// A panel with corners rounded by `radius` pixels.
  void Panel(const UiFrame& frame, float radius, platform::Color color);
  /// An ellipse filling the frame.
  void Disc(const UiFrame& frame, platform::Color color);
  /// An ellipse filling the frame, its upper half (along the frame's Y) `upper`, the rest `lower`.
  void Dial(const UiFrame& frame, platform::Color upper, platform::Color lower);
  /// Atlas icon `index` filling the frame.
  void Icon(const UiFrame& frame, int index, platform::Color color);
  /// `color` along the frame's border fading to clear `width` pixels inwards.
  void Edges(const UiFrame& frame, float width, platform::Color color);
  /// A ring of `width` pixels along the frame's ellipse.
  void Ring(const UiFrame& frame, float width, platform::Color color);
  /// `text` at `fontSize` pixels, centred in the frame and wrapped at its width.
  void Label(std::string_view text, const UiFrame& frame, float fontSize, platform::Color color);
  /// The same over a copy of it in `shadow`, `shadowOffset` pixels away (wrapped once for both).
  void Label(std::string_view text, const UiFrame& frame, float fontSize, platform::Color color,
             platform::Vec2 shadowOffset, platform::Color shadow);
  /// The width in pixels of one line of `text` at `fontSize`.
  float TextWidth(std::string_view text, float fontSize) const;

  const std::vector<UiVertex>& vertices() const { return vertices_; }  ///< six per quad

 private:
  void Quad(const UiFrame& frame, platform::Vec2 p0, platform::Vec2 p1, platform::Vec2 uv0,
            platform::Vec2 uv1, platform::Color color);
  void Quad(const UiFrame& frame, platform::Vec2 p0, platform::Vec2 p1, platform::Vec2 uv0,
            platform::Vec2 uv1, platform::Color color, platform::Color outline);
  // The colours of a vertex as bytes: r, g, b, a, then the outline's.
  using ColourBytes = std::array<std::uint8_t, 8>;
  static ColourBytes BytesOf(platform::Color color, platform::Color outline);
  // The same with the colours already as bytes.
  void Quad(const UiFrame& frame, platform::Vec2 p0, platform::Vec2 p1, platform::Vec2 uv0,
            platform::Vec2 uv1, const ColourBytes& bytes);
  float Advances(std::string_view text) const;  // the glyph advances summed, at the baked size
  void WrapLines(std::string_view text, float scale, float width);
  float OutlineGrowth() const;  // how far, in atlas units, a glyph's quad grows for its outline
  platform::Color OutlineOf(platform::Color text) const;  // the outline drawn round that colour
  void Lines(const UiFrame& frame, float fontSize, platform::Color color);  // lines_ as glyphs
  void Plate(const UiFrame& frame, const platform::Image& image, SpriteLook look,
             platform::Color color, float alpha);

  const UiAtlas& atlas_;
  const SpriteLooks& looks_;
  std::vector<UiVertex> vertices_;
  std::vector<std::string_view> lines_;   // scratch of Label
  std::vector<float> advances_;           // each line's summed glyph advances, at the baked size
  std::vector<platform::UIRect*> rects_;  // scratch of AddLiveUi
};

/// The frame of a UI rectangle on the screen (its layout, world rotation and scale).
UiFrame FrameOf(const platform::UIRect& rect);

}  // namespace desktop
