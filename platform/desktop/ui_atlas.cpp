/*
 * Bakes glyphs, a white block, a disc and icons into one square image of single-byte coverage,
 * with a second image for the text outline. Build packs the glyphs into the upper rows, converts
 * their boxes to GlyphQuads and grows their coverage into the outline. Only then does it draw the
 * shapes of the bottom strip, which therefore have no outline. Glyph and iconCentre later find a
 * code point's quad or an icon's place, and rely on a Build that succeeded.
 */
#include "platform/desktop/ui_atlas.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

namespace desktop {

namespace {

// Glyphs fill the top rows; the bottom strip holds the white block and the disc.
constexpr int kGlyphRows = UiAtlas::kSize - 160;
constexpr int kDiscSize = 128;
// The disc takes rows 16 to 143 of the 160-row strip.
constexpr int kDiscX = 32, kDiscY = kGlyphRows + 16;
constexpr int kWhiteX = 4, kWhiteY = kGlyphRows + 16, kWhiteSize = 8;
// The step is one texel wider than an icon, so neighbours never touch.
constexpr int kIconX = kDiscX + kDiscSize + 16, kIconY = kDiscY, kIconStep = UiAtlas::kIconSize + 1;
// Raising the icon count or size beyond the strip fails here at compile time instead of letting
// Bake write outside the image.
static_assert(kIconX + UiAtlas::kMaxIcons * kIconStep <= UiAtlas::kSize);
static_assert(kIconY + UiAtlas::kIconSize <= UiAtlas::kSize);

void Convert(const std::vector<stbtt_packedchar>& packed, std::vector<GlyphQuad>& out) {
  out.clear();
  for (std::size_t i = 0; i < packed.size(); ++i) {
    stbtt_aligned_quad q;
    float x = 0.0f, y = 0.0f;
    // The pen is back at 0, 0 for each glyph, so quads are relative to the pen on the baseline.
    // The last argument turns off snapping to whole pixels, which keeps the oversampled offsets.
    stbtt_GetPackedQuad(packed.data(), UiAtlas::kSize, UiAtlas::kSize, static_cast<int>(i), &x, &y,
                        &q, 0);
    out.push_back({q.x0, q.y0, q.x1, q.y1, q.s0, q.t0, q.s1, q.t1, packed[i].xadvance});
  }
}

// `grown` = the most of `coverage` within `reach` texels of each texel, over the first `rows` rows
// of a `width`-wide image: per row the most over each half width, then each row's answer from the
// rows within reach, each taking the half width the disc has at that height.
void Grow(const std::vector<std::uint8_t>& coverage, std::vector<std::uint8_t>& grown, int width,
          int rows, float reach) {
  const int r = static_cast<int>(std::ceil(reach));
  const auto n = static_cast<std::size_t>(width) * rows;
  // Layer w holds, for each texel, the most coverage within w texels to its left and right; layer
  // 0 is the input itself.
  std::vector<std::uint8_t> across(n * static_cast<std::size_t>(r + 1));
  std::copy_n(coverage.begin(), n, across.begin());
  for (int w = 1; w <= r; ++w) {
    const std::uint8_t* narrower = across.data() + n * (w - 1);
    std::uint8_t* out = across.data() + n * w;
    for (int y = 0; y < rows; ++y) {
      const std::uint8_t* in = coverage.data() + static_cast<std::size_t>(y) * width;
      const std::size_t row = static_cast<std::size_t>(y) * width;
      for (int x = 0; x < width; ++x) {
        // Each layer widens the one before by a texel on both sides: 0 0 9 0 0 becomes 0 9 9 9 0,
        // then 9 9 9 9 9.
        std::uint8_t m = narrower[row + x];
        if (x >= w) m = std::max(m, in[x - w]);
        if (x + w < width) m = std::max(m, in[x + w]);
        out[row + x] = m;
      }
    }
  }
  for (int y = 0; y < rows; ++y) {
    std::uint8_t* out = grown.data() + static_cast<std::size_t>(y) * width;
    for (int dy = -r; dy <= r; ++dy) {
      const int from = y + dy;
      // With a reach of 5, a row 3 away leaves 25 - 9 = 16, so layer 4 is read. A reach of 4.5
      // rounds r up to 5, and the rows 5 away drop out as negative.
      const float left = reach * reach - static_cast<float>(dy * dy);
      if (from < 0 || from >= rows || left < 0.0f) continue;
      const auto w = static_cast<std::size_t>(std::sqrt(left));
      const std::uint8_t* in = across.data() + n * w + static_cast<std::size_t>(from) * width;
      // The maximum builds on what `out` already holds, so `grown` must come in zeroed, as Build
      // does.
      for (int x = 0; x < width; ++x) out[x] = std::max(out[x], in[x]);
    }
  }
}

}  // namespace

bool UiAtlas::Build(const std::string& fontPath, std::string& error, const IconSet* icons,
                    float outlineWidth) {
  if (icons && icons->icons().size() > static_cast<std::size_t>(kMaxIcons)) {
    error = "the atlas holds at most " + std::to_string(kMaxIcons) + " icons, not " +
            std::to_string(icons->icons().size());
    return false;
  }
  std::ifstream in(fontPath, std::ios::binary);
  if (!in) {
    error = "cannot read the font " + fontPath;
    return false;
  }
  // stb_truetype keeps pointers into these bytes, so they must outlive `info` and the packing.
  const std::vector<unsigned char> font((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
  stbtt_fontinfo info;
  if (font.empty() ||
      !stbtt_InitFont(&info, font.data(), stbtt_GetFontOffsetForIndex(font.data(), 0))) {
    error = "the font " + fontPath + " is not a TrueType font";
    return false;
  }
  pixels_.assign(static_cast<std::size_t>(kSize) * kSize, 0);
  outline_.assign(pixels_.size(), 0);
  // The outline's reach is the same share of every size the glyphs are drawn at; glyphs lie far
  // enough apart that one's quad grown by the reach never meets another's grown coverage.
  const float reach = std::max(0.0f, outlineWidth) * kBakedPixels * kOversample;
  // A reach of 3.2 gives 10 texels: up to 4 for each of two neighbours and 2 between them.
  const int padding = 2 * static_cast<int>(std::ceil(reach)) + 2;
  outlineReach_ = reach / kSize;
  stbtt_pack_context pack;
  // The packer is told the image is only kGlyphRows high, which keeps glyphs out of the strip
  // below.
  if (!stbtt_PackBegin(&pack, pixels_.data(), kSize, kGlyphRows, kSize, padding, nullptr)) {
    error = "cannot pack the font atlas";
    return false;
  }
  stbtt_PackSetOversampling(&pack, kOversample, kOversample);
  // The sizes and first code points of both ranges, 32 to 126 and 160 to 255, must match the tests
  // in Glyph.
  std::vector<stbtt_packedchar> ascii(95), latin1(96);
  stbtt_pack_range ranges[2] = {};
  ranges[0].font_size = kBakedPixels;
  ranges[0].first_unicode_codepoint_in_range = 32;
  ranges[0].num_chars = 95;
  ranges[0].chardata_for_range = ascii.data();
  ranges[1].font_size = kBakedPixels;
  ranges[1].first_unicode_codepoint_in_range = 160;
  ranges[1].num_chars = 96;
  ranges[1].chardata_for_range = latin1.data();
  const int packed = stbtt_PackFontRanges(&pack, font.data(), 0, ranges, 2);
  // Ending the pack before looking at the result frees its memory on failure too.
  stbtt_PackEnd(&pack);
  if (!packed) {
    error = "the font atlas is too small for " + fontPath;
    return false;
  }
  Convert(ascii, ascii_);
  Convert(latin1, latin1_);
  if (reach > 0.0f) {
    float lowest = 0.0f;
    for (const auto* glyphs : {&ascii_, &latin1_})
      for (const GlyphQuad& g : *glyphs) lowest = std::max(lowest, g.v1);
    // Growing stops just below the lowest glyph's reach, which saves work on empty rows, and never
    // enters the strip.
    const int rows = std::min(kGlyphRows, static_cast<int>(std::ceil(lowest * kSize + reach)) + 1);
    Grow(pixels_, outline_, kSize, rows, reach);
  }

  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  const float scale = stbtt_ScaleForPixelHeight(&info, kBakedPixels);
  ascent_ = static_cast<float>(ascent) * scale;
  // The descent is negative in font units, so subtracting it adds. With no line gap the result
  // equals kBakedPixels.
  lineHeight_ = static_cast<float>(ascent - descent + gap) * scale;

  for (int y = 0; y < kWhiteSize; ++y)
    std::fill_n(pixels_.begin() + (kWhiteY + y) * kSize + kWhiteX, kWhiteSize, 255);
  // The point is the block's centre, so filtering there blends only white texels.
  whiteUv_ =
      platform::Vec2((kWhiteX + kWhiteSize * 0.5f) / kSize, (kWhiteY + kWhiteSize * 0.5f) / kSize);
  // The disc's edge fades over about one and a half texels, so scaled corners stay smooth.
  const float r = kDiscSize * 0.5f;
  for (int y = 0; y < kDiscSize; ++y) {
    for (int x = 0; x < kDiscSize; ++x) {
      const float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
      // With r = 64 the disc is solid up to 62.25 texels from its centre, half covered at 63 and
      // empty from 63.75, inside its square.
      const float a = std::clamp((r - 1.0f - d) / 1.5f + 0.5f, 0.0f, 1.0f);
      pixels_[static_cast<std::size_t>(kDiscY + y) * kSize + kDiscX + x] =
          static_cast<std::uint8_t>(std::lround(a * 255.0f));
    }
  }
  discCentre_ = platform::Vec2((kDiscX + r) / kSize, (kDiscY + r) / kSize);
  discHalf_ = r / kSize;
  if (icons) {
    for (std::size_t i = 0; i < icons->icons().size(); ++i)
      icons->Bake(static_cast<int>(i),
                  pixels_.data() + static_cast<std::size_t>(kIconY) * kSize + kIconX +
                      static_cast<std::size_t>(i) * kIconStep,
                  kSize, kIconSize);
  }
  return true;
}

// This must follow the same layout as the Bake calls in Build. The index is not checked.
platform::Vec2 UiAtlas::iconCentre(int index) const {
  return platform::Vec2((kIconX + index * kIconStep + kIconSize * 0.5f) / kSize,
                        (kIconY + kIconSize * 0.5f) / kSize);
}

// For example é, 233, is latin1_[73]. Code points outside both ranges show as a question mark.
const GlyphQuad& UiAtlas::Glyph(std::uint32_t codepoint) const {
  if (codepoint >= 32 && codepoint < 127) return ascii_[codepoint - 32];
  if (codepoint >= 160 && codepoint < 256) return latin1_[codepoint - 160];
  return ascii_['?' - 32];
}

}  // namespace desktop
