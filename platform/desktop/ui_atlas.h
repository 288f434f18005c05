#pragma once
// The UI's one texture, baked on the CPU at load: the glyphs of a TrueType font (printable ASCII
// and Latin-1) packed with stb_truetype, a white block for flat rectangles, a soft-edged disc
// whose quarters round the corners of panels and buttons, and the authored icons. Two channels:
// coverage 0..255, and the glyphs' coverage grown by the text outline's reach (the most coverage
// within that distance), so a text and its outline are drawn in one pass.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/desktop/ui_icons.h"
#include "platform/math.h"

namespace desktop {

/// A glyph's quad at the baked size: screen offsets from the pen (y down) and atlas coordinates.
struct GlyphQuad {
  float x0, y0, x1, y1;  ///< offsets from the pen position, pixels at the baked size
  float u0, v0, u1, v1;  ///< atlas coordinates 0..1
  float advance;         ///< how far the pen moves
};

class UiAtlas {
 public:
  static constexpr int kSize = 2048;            ///< the atlas is kSize × kSize
  static constexpr float kBakedPixels = 56.0f;  ///< the font's baked line height in pixels
  static constexpr int kIconSize = 120;         ///< an icon's square in the atlas, pixels
  static constexpr int kMaxIcons = 7;           ///< how many icons the atlas holds
  static constexpr int kOversample = 2;         ///< atlas texels per baked pixel, each way

  /// Bakes the font file at `fontPath`, the icons of `icons` (when given) and the glyphs' outline
  /// `outlineWidth` times the font size wide; false with the reason when the font cannot be read
  /// or packed or there are more than kMaxIcons icons.
  bool Build(const std::string& fontPath, std::string& error, const IconSet* icons = nullptr,
             float outlineWidth = 0.0f);
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }  ///< kSize² coverage
  /// kSize² coverage of the glyphs grown by the outline's reach (0 outside the glyphs' rows).
  const std::vector<std::uint8_t>& outline() const { return outline_; }
  /// How far a glyph's outline reaches past its coverage, in atlas coordinates.
  float outlineReach() const { return outlineReach_; }
  /// The quad of `codepoint` (a missing one gives the quad of "?").
  const GlyphQuad& Glyph(std::uint32_t codepoint) const;
  float ascent() const { return ascent_; }          ///< baseline below the line's top, baked pixels
  float lineHeight() const { return lineHeight_; }  ///< baked pixels from one line to the next
  platform::Vec2 whiteUv() const { return whiteUv_; }  ///< a texel of full coverage
  /// The disc's atlas square: centre and half size in atlas coordinates.
  platform::Vec2 discCentre() const { return discCentre_; }
  float discHalf() const { return discHalf_; }
  /// The atlas square of icon `index` (its centre; the half size is iconHalf()).
  platform::Vec2 iconCentre(int index) const;
  float iconHalf() const { return static_cast<float>(kIconSize) * 0.5f / kSize; }

 private:
  std::vector<std::uint8_t> pixels_;
  std::vector<std::uint8_t> outline_;
  float outlineReach_ = 0.0f;
  std::vector<GlyphQuad> ascii_;   // 32..126
  std::vector<GlyphQuad> latin1_;  // 160..255
  float ascent_ = 0.0f, lineHeight_ = 0.0f;
  platform::Vec2 whiteUv_{0.0f}, discCentre_{0.0f};
  float discHalf_ = 0.0f;
};

}  // namespace desktop
