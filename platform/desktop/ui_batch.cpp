/*
 * Turns the live UI into one growing list of vertices that sample the shared atlas. AddLiveUi
 * picks the topmost rectangles and AddElement walks down from them, carrying the alpha gathered so
 * far; an image goes through Plate and Icon, a text through Label. Most shapes end in Quad, which
 * maps corners in a frame's local pixels to the screen, while Edges and Ring write slanted pieces
 * themselves. Label must fill lines_ and advances_ through WrapLines before Lines reads them. What
 * is appended later is meant to lie on top, so the order of calls is the order of layers, and
 * vertices pile up until Clear.
 */
#include "platform/desktop/ui_batch.h"

#include <algorithm>
#include <cmath>

#include "platform/query.h"
#include "platform/ui.h"

namespace desktop {

using platform::Color;
using platform::Vec2;
using platform::Vec3;

namespace {

// Clamping comes before the cast, so a colour outside 0..1 saturates instead of wrapping round:
// 1.3 gives 255, -0.2 gives 0, and 0.5 rounds to 128.
std::uint8_t Byte(float v) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Decodes one UTF-8 character at `i` and moves past it; malformed bytes read as '?'.
std::uint32_t NextCodepoint(std::string_view s, std::size_t& i) {
  // Needs `i` inside the string. At least this one byte is consumed whatever it holds, which is
  // what lets the callers' loops end.
  const auto c = static_cast<unsigned char>(s[i++]);
  if (c < 0x80) return c;
  // The lead byte tells how many continuation bytes follow; 0x80..0xBF can't start a character and
  // gives -1.
  int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
  if (extra < 0) return '?';
  // Keeps the payload bits of the lead byte. For 0xC3 0xA9 the mask is 0x1F, leaving 3, and the
  // loop makes (3 << 6) | 0x29 = 0xE9.
  std::uint32_t cp = c & (0x3F >> extra);
  for (; extra > 0; --extra) {
    // The offending byte is not consumed, so it is read again as the start of the next character:
    // a cut-off sequence before "A" gives '?' and then 'A'.
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return '?';
    cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  }
  return cp;
}

// `base` multiplied channel by channel by `tint`.
Color Tinted(Color base, Color tint) {
  return Color{base.r * tint.r, base.g * tint.g, base.b * tint.b, base.a * tint.a};
}

// The width in pixels at `fontSize` of a line whose glyph advances at the baked size sum to
// `advances`.
float TextWidthOf(float advances, float fontSize) {
  // For example, advances of 112 at font size 28 give 112 * 28 / 56 = 56 pixels.
  return advances * (fontSize / UiAtlas::kBakedPixels);
}

// Starts at the parent, so an object's own rectangle doesn't count, and climbs to the top, so a
// plain object between two rectangles doesn't turn the lower one into a root.
bool HasUiRectAbove(const platform::Transform& t) {
  for (const platform::Transform* p = t.parent(); p; p = p->parent())
    if (p->gameObject().GetComponent<platform::UIRect>()) return true;
  return false;
}

}  // namespace

UiFrame FrameOf(const platform::UIRect& rect) {
  UiFrame f;
  rect.ScreenRect(f.centre, f.half);
  // The axes are the rotated unit vectors with their z dropped, so a turn about the screen's
  // normal keeps their length and a tilt out of the screen shortens them.
  const platform::Quat q = rect.transform().rotation();
  f.axisX = Vec2(q * Vec3(1.0f, 0.0f, 0.0f));
  f.axisY = Vec2(q * Vec3(0.0f, 1.0f, 0.0f));
  return f;
}

void UiBatch::Clear() { vertices_.clear(); }

void UiBatch::AddLiveUi() {
  platform::Query::Components(rects_);
  for (const platform::UIRect* rect : rects_) {
    const platform::GameObject& o = rect->gameObject();
    // Nested rectangles are left out because AddElement reaches them from their root; taking them
    // here as well would draw them twice. The hierarchy test is needed at this point because the
    // walk starts below any inactive ancestors.
    if (o.destroyed() || !o.activeInHierarchy() || HasUiRectAbove(o.transform())) continue;
    const platform::Transform* parent = o.transform().parent();
    // The walk may start under objects that carry a canvas group but no rectangle, so their alpha
    // is gathered first. It is asked of the parent because AddElement multiplies in the element's
    // own group, which would otherwise count twice.
    AddElement(o, parent ? platform::UI::EffectiveAlpha(parent->gameObject()) : 1.0f, true);
  }
}

void UiBatch::AddElement(const platform::GameObject& element, float alpha, bool children) {
  // Testing the element's own flag is enough on the way down, since returning here drops its whole
  // subtree.
  if (!element.activeSelf() || element.destroyed()) return;
  if (const auto* group = element.GetComponent<platform::CanvasGroup>(); group && group->enabled())
    alpha *= group->alpha;
  // Alpha is handed down as a product, so the children of a fully clear element are skipped with
  // it.
  if (alpha <= 0.0f) return;
  // An element without a rectangle draws nothing itself, yet its children are still visited below.
  if (const auto* rect = element.GetComponent<platform::UIRect>()) {
    const UiFrame frame = FrameOf(*rect);
    if (const auto* image = element.GetComponent<platform::Image>(); image && image->enabled()) {
      Color c = image->color;
      c.a *= alpha;
      const SpriteStyle& style = looks_.StyleOf(image->sprite);
      Plate(frame, *image, style.plate, c, alpha);
      if (style.icon >= 0) {
        // `c` already contains the group alpha, so that is multiplied in only for the icon's own
        // colour; doing it for both would fade a tinted icon twice.
        Color ic = style.iconTinted ? c : style.iconColor;
        if (!style.iconTinted) ic.a *= alpha;
        UiFrame at = frame;
        // Taken from the shorter half, so the icon stays square: a frame with halves 100 and 40
        // and an iconSize of 0.5 gives a half size of 20. iconAt counts in half sizes from the
        // centre, so 1 along X lies on the right edge.
        const float side = std::min(frame.half.x, frame.half.y) * style.iconSize;
        at.half = Vec2(side);
        at.centre = frame.centre + frame.axisX * (frame.half.x * style.iconAt.x) +
                    frame.axisY * (frame.half.y * style.iconAt.y);
        Icon(at, style.icon, ic);
      }
    }
    if (const auto* text = element.GetComponent<platform::Text>(); text && text->enabled()) {
      Color c = text->color;
      c.a *= alpha;
      // The font follows the element's vertical world scale. A mirrored element has a negative
      // scale, and without abs Label would reject the size.
      Label(text->text, frame, text->fontSize * std::abs(element.transform().lossyScale().y), c);
    }
  }
  if (!children) return;
  const platform::Transform& t = element.transform();
  // Children come after their parent's image and text, so they cover it, and they start from the
  // alpha already multiplied by this element's group.
  for (std::size_t i = 0; i < t.childCount(); ++i)
    AddElement(t.GetChild(i)->gameObject(), alpha, true);
}

void UiBatch::Plate(const UiFrame& frame, const platform::Image& image, SpriteLook look, Color c,
                    float alpha) {
  switch (look) {
    case SpriteLook::None:
      break;
    case SpriteLook::Flat:
      Rect(frame, c, image.fillAmount);
      break;
    case SpriteLook::Disc:
      Disc(frame, c);
      break;
    case SpriteLook::Edges:
      // The width is a share of the frame's shorter side: 0.1 on a 200 by 100 frame gives 0.1 * 2
      // * 50 = 10 pixels.
      Edges(frame, looks_.edgesWidth() * 2.0f * std::min(frame.half.x, frame.half.y), c);
      break;
    case SpriteLook::Dial:
      Dial(frame, Tinted(c, looks_.dialDay()), Tinted(c, looks_.dialNight()));
      break;
    case SpriteLook::Ring: {
      // The hole is painted over the full disc rather than cut out of it, so it needs a colour of
      // its own, and that colour has to be given the group alpha separately.
      Disc(frame, c);
      UiFrame hole = frame;
      hole.half = frame.half * looks_.ringHole();
      Color holeColor = looks_.ringHoleColor();
      holeColor.a *= alpha;
      Disc(hole, holeColor);
      break;
    }
    case SpriteLook::Button: {
      // A darker lip below and a soft light across the top read as a key that can be pressed.
      UiFrame lip = frame;
      // The lip sits 12% of the half height lower, 6 pixels for a half height of 50, and has to be
      // drawn before the face so that just its lower rim shows.
      lip.centre = frame.centre - frame.axisY * (frame.half.y * 0.12f);
      Panel(lip, looks_.cornerRadius(), Color{c.r * 0.62f, c.g * 0.62f, c.b * 0.62f, c.a});
      Panel(frame, looks_.cornerRadius(), c);
      UiFrame shine = frame;
      // With these factors the shine covers 0.25 to 0.85 of the half height above the centre. Its
      // alpha follows `c.a`, so it fades together with the button.
      shine.half = platform::Vec2(frame.half.x * 0.9f, frame.half.y * 0.3f);
      shine.centre = frame.centre + frame.axisY * (frame.half.y * 0.55f);
      Panel(shine, looks_.cornerRadius() * 0.5f, Color{1.0f, 1.0f, 1.0f, 0.22f * c.a});
      break;
    }
    case SpriteLook::Gauge: {
      // Dim all over, lit from the bottom up to the fill, so the face reads as a filling tank.
      Panel(frame, looks_.cornerRadius(), Color{c.r * 0.45f, c.g * 0.45f, c.b * 0.5f, c.a});
      const float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
      if (fill > 0.0f) {
        // Height and centre change together to hold the bottom edge still: a half height of 50 at
        // fill 0.4 becomes 20 with the centre 30 lower, covering -50 to -10.
        UiFrame lit = frame;
        lit.half.y = frame.half.y * fill;
        lit.centre = frame.centre + frame.axisY * (frame.half.y * (fill - 1.0f));
        Panel(lit, looks_.cornerRadius(), c);
      }
      break;
    }
    case SpriteLook::Rounded:
      if (image.fillAmount >= 1.0f) {
        Panel(frame, looks_.cornerRadius(), c);
      } else {
        // The same along X with the left edge held: a half width of 100 at fill 0.25 becomes 25
        // around -75, covering -100 to -50. Panel caps the radius at the new half width, so a thin
        // fill still gets round ends.
        UiFrame filled = frame;
        const float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
        filled.half.x = frame.half.x * fill;
        filled.centre = frame.centre + frame.axisX * (frame.half.x * (fill - 1.0f));
        if (fill > 0.0f) Panel(filled, looks_.cornerRadius(), c);
      }
      break;
  }
}

void UiBatch::Icon(const UiFrame& frame, int index, Color color) {
  if (frame.half.x <= 0.0f || frame.half.y <= 0.0f || color.a <= 0.0f) return;
  const Vec2 c = atlas_.iconCentre(index);
  const float h = atlas_.iconHalf();
  // The frame's Y grows upwards while v grows down the atlas, so the bottom-left corner takes the
  // larger v.
  Quad(frame, -frame.half, frame.half, Vec2(c.x - h, c.y + h), Vec2(c.x + h, c.y - h), color);
}

void UiBatch::Edges(const UiFrame& frame, float width, Color color) {
  if (frame.half.x <= 0.0f || frame.half.y <= 0.0f || color.a <= 0.0f) return;
  // Capped at the half sizes, so the inner rectangle can shrink to a line or a point but never
  // turn inside out.
  const float w = std::min({width, frame.half.x, frame.half.y});
  const Vec2 uv = atlas_.whiteUv();
  const std::uint8_t r = Byte(color.r), g = Byte(color.g), b = Byte(color.b), al = Byte(color.a);
  const auto at = [&](float x, float y) {
    return frame.centre + frame.axisX * x + frame.axisY * y;
  };
  const float sx[4] = {-1.0f, 1.0f, 1.0f, -1.0f}, sy[4] = {-1.0f, -1.0f, 1.0f, 1.0f};
  // One band per side between the border and the rectangle inset by the width; the inner
  // corners are clear, so the bands fade in from every edge alike.
  for (int k = 0; k < 4; ++k) {
    const int n = (k + 1) % 4;
    const Vec2 o0 = at(sx[k] * frame.half.x, sy[k] * frame.half.y);
    const Vec2 o1 = at(sx[n] * frame.half.x, sy[n] * frame.half.y);
    const Vec2 i1 = at(sx[n] * (frame.half.x - w), sy[n] * (frame.half.y - w));
    const Vec2 i0 = at(sx[k] * (frame.half.x - w), sy[k] * (frame.half.y - w));
    // Outer vertices carry the colour's alpha and inner ones zero, and interpolation between them
    // makes the fade. The inner ones keep the same r, g and b, so the colour doesn't shift on the
    // way.
    const UiVertex v0{o0.x, o0.y, uv.x, uv.y, r, g, b, al, r, g, b, 0};
    const UiVertex v1{o1.x, o1.y, uv.x, uv.y, r, g, b, al, r, g, b, 0};
    const UiVertex v2{i1.x, i1.y, uv.x, uv.y, r, g, b, 0, r, g, b, 0};
    const UiVertex v3{i0.x, i0.y, uv.x, uv.y, r, g, b, 0, r, g, b, 0};
    vertices_.insert(vertices_.end(), {v0, v1, v2, v0, v2, v3});
  }
}

void UiBatch::Ring(const UiFrame& frame, float width, Color color) {
  // Short flat pieces along the ellipse: enough of them that the ring looks round at any size.
  constexpr int kPieces = 48;
  const Vec2 w = atlas_.whiteUv();
  for (int i = 0; i < kPieces; ++i) {
    // Each piece spans 7.5 degrees and ends at the angle where the next one begins, so neighbours
    // share their edges.
    const float a0 = 6.2831853f * static_cast<float>(i) / kPieces;
    const float a1 = 6.2831853f * static_cast<float>(i + 1) / kPieces;
    // The band straddles the ellipse: a half size of 50 with a width of 4 runs from 48 to 52,
    // reaching 2 pixels outside the frame.
    const auto at = [&](float a, float r) {
      return frame.centre + frame.axisX * (std::cos(a) * (frame.half.x + r)) +
             frame.axisY * (std::sin(a) * (frame.half.y + r));
    };
    const Vec2 p0 = at(a0, -width * 0.5f), p1 = at(a1, -width * 0.5f);
    const Vec2 p2 = at(a1, width * 0.5f), p3 = at(a0, width * 0.5f);
    const std::uint8_t r = Byte(color.r), g = Byte(color.g), b = Byte(color.b), al = Byte(color.a);
    const UiVertex v0{p0.x, p0.y, w.x, w.y, r, g, b, al, r, g, b, 0};
    const UiVertex v1{p1.x, p1.y, w.x, w.y, r, g, b, al, r, g, b, 0};
    const UiVertex v2{p2.x, p2.y, w.x, w.y, r, g, b, al, r, g, b, 0};
    const UiVertex v3{p3.x, p3.y, w.x, w.y, r, g, b, al, r, g, b, 0};
    vertices_.insert(vertices_.end(), {v0, v1, v2, v0, v2, v3});
  }
}

void UiBatch::Quad(const UiFrame& frame, Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1, Color color) {
  // A clear outline is what keeps shapes other than text free of one.
  Quad(frame, p0, p1, uv0, uv1, color, Color{color.r, color.g, color.b, 0.0f});
}

void UiBatch::Quad(const UiFrame& frame, Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1, Color color,
                   Color outline) {
  Quad(frame, p0, p1, uv0, uv1, BytesOf(color, outline));
}

UiBatch::ColourBytes UiBatch::BytesOf(Color color, Color outline) {
  return {Byte(color.r),   Byte(color.g),   Byte(color.b),   Byte(color.a),
          Byte(outline.r), Byte(outline.g), Byte(outline.b), Byte(outline.a)};
}

// The other overloads end here. Lines calls this one directly, so a text's colours are converted
// once and not per glyph.
void UiBatch::Quad(const UiFrame& frame, Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1,
                   const ColourBytes& bytes) {
  // p0, p1: opposite corners in the frame's local pixels (origin at its centre).
  const auto at = [&](float x, float y) {
    return frame.centre + frame.axisX * x + frame.axisY * y;
  };
  // Corners run a, b, c, d around the quad, starting at p0. uv0 belongs to p0 and uv1 to p1, so
  // callers flip the image by swapping their v values.
  const Vec2 a = at(p0.x, p0.y), b = at(p1.x, p0.y), c = at(p1.x, p1.y), d = at(p0.x, p1.y);
  const auto vertex = [&](Vec2 p, float u, float v) {
    return UiVertex{p.x,      p.y,      u,        v,        bytes[0], bytes[1],
                    bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7]};
  };
  const std::size_t n = vertices_.size();
  vertices_.resize(n + 6);
  // Taken after the resize, which may move the storage. The six vertices form the triangles a-b-c
  // and a-c-d.
  UiVertex* q = vertices_.data() + n;
  q[0] = vertex(a, uv0.x, uv0.y);
  q[1] = vertex(b, uv1.x, uv0.y);
  q[2] = vertex(c, uv1.x, uv1.y);
  q[3] = q[0];
  q[4] = q[2];
  q[5] = vertex(d, uv0.x, uv1.y);
}

void UiBatch::Rect(const UiFrame& frame, Color color, float fill) {
  const float f = std::clamp(fill, 0.0f, 1.0f);
  if (f <= 0.0f || frame.half.x <= 0.0f || frame.half.y <= 0.0f) return;
  const Vec2 w = atlas_.whiteUv();
  // The right edge moves with the fill: a half width of 100 at fill 0.25 ends at -100 + 200 * 0.25
  // = -50. All corners share one texel, so the colour is flat.
  Quad(frame, -frame.half, Vec2(-frame.half.x + 2.0f * frame.half.x * f, frame.half.y), w, w,
       color);
}

void UiBatch::Panel(const UiFrame& frame, float radius, Color color) {
  const Vec2 h = frame.half;
  if (h.x <= 0.0f || h.y <= 0.0f) return;
  // Opposite corners may meet but not overlap: a radius of 24 on halves of 100 and 10 becomes 10,
  // which gives a capsule. At half a pixel or less the rounding is dropped for a plain rectangle.
  const float r = std::min({radius, h.x, h.y});
  if (r <= 0.5f) return Rect(frame, color);
  // Nine pieces: the corners from the disc's quarters, edges and middle from its centre texel.
  const Vec2 c = atlas_.discCentre();
  const float dh = atlas_.discHalf();
  const float xs[4] = {-h.x, -h.x + r, h.x - r, h.x};
  const float ys[4] = {-h.y, -h.y + r, h.y - r, h.y};
  // The two middle entries are equal, so the inner pieces stretch the disc's centre while the
  // outer ones take a quarter's half each way.
  const float us[4] = {c.x - dh, c.x, c.x, c.x + dh};
  const float vs[4] = {c.y + dh, c.y, c.y, c.y - dh};
  // When the radius equals a half size, the middle column or row has no extent, and the test below
  // leaves those pieces out.
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i)
      if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j])
        Quad(frame, Vec2(xs[i], ys[j]), Vec2(xs[i + 1], ys[j + 1]), Vec2(us[i], vs[j]),
             Vec2(us[i + 1], vs[j + 1]), color);
}

void UiBatch::Disc(const UiFrame& frame, Color color) {
  if (frame.half.x <= 0.0f || frame.half.y <= 0.0f) return;
  const Vec2 c = atlas_.discCentre();
  const float dh = atlas_.discHalf();
  Quad(frame, -frame.half, frame.half, Vec2(c.x - dh, c.y + dh), Vec2(c.x + dh, c.y - dh), color);
}

void UiBatch::Dial(const UiFrame& frame, Color upper, Color lower) {
  if (frame.half.x <= 0.0f || frame.half.y <= 0.0f) return;
  const Vec2 c = atlas_.discCentre();
  const float dh = atlas_.discHalf();
  // Both halves meet at local Y 0 and at the disc's middle row, so the round edge runs on unbroken
  // where the colours change.
  Quad(frame, Vec2(-frame.half.x, 0.0f), frame.half, Vec2(c.x - dh, c.y), Vec2(c.x + dh, c.y - dh),
       upper);
  Quad(frame, -frame.half, Vec2(frame.half.x, 0.0f), Vec2(c.x - dh, c.y + dh), Vec2(c.x + dh, c.y),
       lower);
}

float UiBatch::TextWidth(std::string_view text, float fontSize) const {
  return TextWidthOf(Advances(text), fontSize);
}

float UiBatch::Advances(std::string_view text) const {
  float w = 0.0f;
  // NextCodepoint moves `i`, hence no step in the loop header. The sum is at the baked size, so it
  // can be scaled to any font size without decoding the text again.
  for (std::size_t i = 0; i < text.size();) w += atlas_.Glyph(NextCodepoint(text, i)).advance;
  return w;
}

// Leaves views into `text` in lines_, with the matching sums at the same index in advances_. The
// text must stay alive until Lines has run.
void UiBatch::WrapLines(std::string_view text, float scale, float width) {
  lines_.clear();
  advances_.clear();
  // Most texts are one line that fits: measured once, and that measure kept for the layout.
  if (!text.empty() && text.find('\n') == std::string_view::npos) {
    const float advances = Advances(text);
    if (TextWidthOf(advances, UiAtlas::kBakedPixels * scale) <= width) {
      lines_.push_back(text);
      advances_.push_back(advances);
      return;
    }
  }
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t newline = text.find('\n', start);
    std::string_view rest = text.substr(
        start, newline == std::string_view::npos ? std::string_view::npos : newline - start);
    // Greedy word wrap inside one paragraph; a word wider than the line stays whole.
    while (!rest.empty()) {
      std::size_t cut = rest.size();
      if (TextWidth(rest, UiAtlas::kBakedPixels * scale) > width) {
        std::size_t lastFit = std::string_view::npos;
        // Tries the text up to each space in turn and keeps the last one that fits, stopping at
        // the first that is too wide because longer ones contain it.
        for (std::size_t space = rest.find(' '); space != std::string_view::npos;
             space = rest.find(' ', space + 1)) {
          if (TextWidth(rest.substr(0, space), UiAtlas::kBakedPixels * scale) > width) break;
          lastFit = space;
        }
        if (lastFit != std::string_view::npos) cut = lastFit;
      }
      lines_.push_back(rest.substr(0, cut));
      advances_.push_back(Advances(lines_.back()));
      // The space at the break belongs to neither line. Dropping it also makes the rest shorter on
      // each pass, so the loop ends.
      rest = cut < rest.size() ? rest.substr(cut + 1) : std::string_view();
    }
    if (newline == std::string_view::npos) break;
    // A closing line break counts as one more, empty line: "ok\n" gives "ok" and an empty view,
    // which lifts the centred block by half a line.
    if (newline + 1 == text.size()) {
      lines_.push_back(std::string_view());
      advances_.push_back(0.0f);
    }
    start = newline + 1;
  }
}

void UiBatch::Label(std::string_view text, const UiFrame& frame, float fontSize, Color color) {
  Label(text, frame, fontSize, color, Vec2(0.0f), Color{0.0f, 0.0f, 0.0f, 0.0f});
}

void UiBatch::Label(std::string_view text, const UiFrame& frame, float fontSize, Color color,
                    Vec2 shadowOffset, Color shadow) {
  if (text.empty() || fontSize <= 0.0f || (color.a <= 0.0f && shadow.a <= 0.0f)) return;
  const float scale = fontSize / UiAtlas::kBakedPixels;
  WrapLines(text, scale, 2.0f * frame.half.x);
  // With just one of the two layers visible, a single pass is enough. The offset goes on the
  // centre in screen pixels, so it doesn't turn with the frame, and the copy further down moves
  // the same way.
  if (shadow.a <= 0.0f || color.a <= 0.0f) {
    UiFrame under = frame;
    if (shadow.a > 0.0f) under.centre += shadowOffset;
    Lines(under, fontSize, shadow.a > 0.0f ? shadow : color);
    return;
  }
  // The letters are laid out once: the shadow under them is their quads moved by the offset in
  // the shadow's colours, drawn first.
  const std::size_t start = vertices_.size();
  Lines(frame, fontSize, color);
  const std::size_t count = vertices_.size() - start;
  // Two glyphs appended at 30 fill 30..41; the list grows to 54 and they are copied to 42..53. The
  // first set then becomes the shadow, so it lies under the letters. The pointer is taken after
  // this resize, which may move the storage.
  vertices_.resize(start + 2 * count);
  UiVertex* const under = vertices_.data() + start;
  std::copy(under, under + count, under + count);
  const Color outline = OutlineOf(shadow);
  const ColourBytes bytes = BytesOf(shadow, outline);
  for (UiVertex* v = under; v != under + count; ++v) {
    v->x += shadowOffset.x;
    v->y += shadowOffset.y;
    v->r = bytes[0];
    v->g = bytes[1];
    v->b = bytes[2];
    v->a = bytes[3];
    v->outlineR = bytes[4];
    v->outlineG = bytes[5];
    v->outlineB = bytes[6];
    v->outlineA = bytes[7];
  }
}

float UiBatch::OutlineGrowth() const {
  return looks_.outlineWidth() > 0.0f ? atlas_.outlineReach() : 0.0f;
}

Color UiBatch::OutlineOf(Color text) const {
  return OutlineGrowth() > 0.0f ? looks_.OutlineFor(text) : Color{text.r, text.g, text.b, 0.0f};
}

// Draws what WrapLines last left, so it needs a wrap made for the same font size just before it.
void UiBatch::Lines(const UiFrame& frame, float fontSize, Color color) {
  const float scale = fontSize / UiAtlas::kBakedPixels;
  const float lineHeight = atlas_.lineHeight() * scale;
  // Glyph offsets grow downwards from the baseline; the frame's local Y grows upwards.
  float top = lineHeight * static_cast<float>(lines_.size()) * 0.5f;
  // The outline comes with the letters: each glyph's quad grows by its reach, over the atlas's
  // grown coverage, which the renderer draws under the letters' own.
  // The atlas's reach is the looks' outline width at the baked size, the same share of any size.
  const float grow = OutlineGrowth();
  // Converts the reach from atlas units to screen pixels: 4 texels, or 4 / 2048, are 2 baked
  // pixels, which at font size 28 make 1 pixel.
  const Vec2 out(grow * UiAtlas::kSize / UiAtlas::kOversample * scale);
  const Color outline = OutlineOf(color);
  const ColourBytes bytes = BytesOf(color, outline);
  for (std::size_t l = 0; l < lines_.size(); ++l) {
    const std::string_view line = lines_[l];
    // Each line is centred by its own width, starting half of it to the left of the frame's
    // middle.
    float pen = -TextWidthOf(advances_[l], fontSize) * 0.5f;
    const float baseline = top - atlas_.ascent() * scale;
    for (std::size_t i = 0; i < line.size();) {
      const GlyphQuad& g = atlas_.Glyph(NextCodepoint(line, i));
      // Glyphs without area, such as a space, add no vertices but still move the pen below.
      if (g.x1 > g.x0) {
        const Vec2 p0(pen + g.x0 * scale, baseline - g.y1 * scale);
        const Vec2 p1(pen + g.x1 * scale, baseline - g.y0 * scale);
        // The atlas rectangle grows by the same distance as the quad, so the letter itself keeps
        // its size and place. The larger v goes with the lower corner.
        Quad(frame, p0 - out, p1 + out, Vec2(g.u0 - grow, g.v1 + grow),
             Vec2(g.u1 + grow, g.v0 - grow), bytes);
      }
      pen += g.advance * scale;
    }
    top -= lineHeight;
  }
}

}  // namespace desktop
