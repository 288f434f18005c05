/*
 * Turns the current adverts into rectangles, discs and labels in a UI batch, and reads the colours
 * for them from JSON. Lengths are given for a window 1920 pixels high and scaled by the real
 * height, while widths partly follow the window's width. Banners are appended first, then the
 * logo, then the card with its cover. The close button's frame comes from one function used for
 * both drawing and hit testing, so the two stay in step.
 */
#include "platform/desktop/advert_cards.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include "platform/config_error.h"
#include "platform/desktop/game_area.h"

namespace desktop {

using platform::Color;
using platform::Vec2;

namespace {

UiFrame Box(Vec2 centre, Vec2 half) {
  UiFrame f;
  f.centre = centre;
  f.half = half;
  return f;
}

// Looks `name` up in the object `group`, or at the top level when `group` is null. Errors give the
// joined path, such as "card.ring".
platform::Color ColorAt(const nlohmann::json& table, const char* group, const char* name) {
  const std::string where = std::string(group ? group : "") + (group ? "." : "") + name;
  const nlohmann::json* at = &table;
  if (group) {
    // Tested with contains first, because indexing a const json object with a missing key is
    // undefined.
    if (!table.contains(group) || !table[group].is_object())
      throw platform::ConfigError(std::string("advert looks: \"") + group + "\" must be an object");
    at = &table[group];
  }
  const auto it = at->find(name);
  // The order matters: the iterator may be read only after the end test, and the four reads below
  // rely on the size and number tests.
  if (it == at->end() || !it->is_array() || it->size() != 4 ||
      !std::all_of(it->begin(), it->end(), [](const nlohmann::json& v) { return v.is_number(); }))
    throw platform::ConfigError("advert looks: \"" + where + "\" must be [r, g, b, a]");
  return Color{(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(),
               (*it)[3].get<float>()};
}

}  // namespace

// Fields are filled as they are read, so a throw part-way leaves the earlier ones with their new
// colours.
void AdvertLook::Read(const nlohmann::json& table) {
  if (!table.is_object()) throw platform::ConfigError("advert looks: not a JSON object");
  bars = ColorAt(table, nullptr, "bars");
  // Pairs each JSON name with the field it fills. A new banner colour needs its entry here, or it
  // keeps its initial value.
  const std::pair<const char*, Color*> banners[] = {
      {"strip", &banner.strip},        {"band", &banner.band},
      {"coin", &banner.coin},          {"coinFace", &banner.coinFace},
      {"coinMark", &banner.coinMark},  {"headline", &banner.headline},
      {"line", &banner.line},          {"badge", &banner.badge},
      {"badgeText", &banner.badgeText}};
  for (const auto& [name, color] : banners) *color = ColorAt(table, "banner", name);
  logo.disc = ColorAt(table, "logo", "disc");
  logo.text = ColorAt(table, "logo", "text");
  const std::pair<const char*, Color*> cards[] = {
      {"cover", &card.cover},       {"panel", &card.panel},         {"label", &card.label},
      {"title", &card.title},       {"coin", &card.coin},           {"coinFace", &card.coinFace},
      {"coinMark", &card.coinMark}, {"detail", &card.detail},       {"wait", &card.wait},
      {"close", &card.close},       {"closeMark", &card.closeMark}, {"ring", &card.ring},
      {"seconds", &card.seconds}};
  for (const auto& [name, color] : cards) *color = ColorAt(table, "card", name);
}

// The button sits in the top right corner, as y grows upwards. At 1080 x 1920 its centre is (970,
// 1810) and it reaches 70 pixels to each side.
UiFrame CloseButtonFrame(Vec2 screen) {
  const float s = screen.y / 1920.0f;
  return Box(Vec2(screen.x - 110.0f * s, screen.y - 110.0f * s), Vec2(70.0f * s));
}

// Before the card is closable the same place shows the countdown, and a point there is no hit. The
// test uses the square frame, edges included.
bool HitsCloseButton(const AdvertView& view, Vec2 point, Vec2 screen) {
  if (!view.card.shown || !view.card.closable) return false;
  const UiFrame f = CloseButtonFrame(screen);
  const Vec2 d = glm::abs(point - f.centre);
  return d.x <= f.half.x && d.y <= f.half.y;
}

void AddAdverts(UiBatch& batch, const AdvertView& view, Vec2 screen, Vec2 logoAt,
                const AdvertLook& look) {
  const float s = screen.y / 1920.0f;
  for (const AdvertBanner& b : view.banners) {
    // The sandbox's own creative: an "Ad" badge, a headline and a line that says it is a test
    // advert; nothing on it looks like a button, since a tap on it does nothing.
    const auto h = static_cast<float>(BannerStripHeight(static_cast<int>(screen.y)));
    // With y growing upwards, a top banner's centre lies half a strip below screen.y and a bottom
    // one's half a strip above 0.
    const UiFrame strip = Box(Vec2(screen.x * 0.5f, b.top ? screen.y - h * 0.5f : h * 0.5f),
                              Vec2(screen.x * 0.5f, h * 0.5f));
    batch.Rect(strip, look.banner.strip);
    // Covers the upper half of the strip: the centre moves up by a quarter of the height, and the
    // half height is that same quarter.
    batch.Rect(Box(strip.centre + Vec2(0.0f, strip.half.y * 0.5f),
                   Vec2(strip.half.x, strip.half.y * 0.5f)),
               look.banner.band);
    // Caps the picture and the badge's width, so a tall strip does not let them crowd out the
    // words.
    const float unit = std::min(h, 160.0f * s);
    const UiFrame art = Box(Vec2(unit * 0.75f, strip.centre.y), Vec2(unit * 0.36f));
    batch.Disc(art, look.banner.coin);
    batch.Disc(Box(art.centre, art.half * 0.62f), look.banner.coinFace);
    batch.Label("$", art, art.half.y * 1.1f, look.banner.coinMark);
    const float textX = unit * 1.3f;
    // The words get the room between the picture, which ends at 1.11 units, and the badge, which
    // starts 0.92 units from the right. With a unit of 160 and a width of 1080 they run from 208
    // to 888: centre 548, half width 340.
    const UiFrame words = Box(Vec2((textX + screen.x - unit * 1.2f) * 0.5f, strip.centre.y),
                              Vec2((screen.x - unit * 1.2f - textX) * 0.5f, h * 0.5f));
    // Each line shrinks to the room it has, so a narrow window never wraps one onto the other.
    const auto fitted = [&](const char* text, float size) {
      // Scales the size by room over width, taking the width to grow in step with the size: a 48
      // pixel text 800 wide in a room of 600 comes out at 36.
      const float width = batch.TextWidth(text, size);
      const float room = 1.96f * words.half.x;  // a hair inside the width the label wraps at
      return width > room ? size * room / width : size;
    };
    batch.Label("Sandbox Games", Box(words.centre + Vec2(0.0f, h * 0.16f), words.half),
                fitted("Sandbox Games", h * 0.3f), look.banner.headline);
    batch.Label("Test advert of the ad sandbox",
                Box(words.centre - Vec2(0.0f, h * 0.2f), words.half),
                fitted("Test advert of the ad sandbox", h * 0.19f), look.banner.line);
    const UiFrame badge = Box(Vec2(screen.x - unit * 0.6f, strip.centre.y + h * 0.22f),
                              Vec2(unit * 0.32f, h * 0.17f));
    batch.Panel(badge, h * 0.06f, look.banner.badge);
    batch.Label("Ad", badge, h * 0.24f, look.banner.badgeText);
  }
  // Placed at `logoAt`, given in window pixels; view.logoAnchor is in UI screen pixels and is not
  // read here.
  if (view.logo) {
    const UiFrame logo = Box(logoAt, Vec2(80.0f * s));
    batch.Disc(logo, look.logo.disc);
    batch.Label("AD", logo, 56.0f * s, look.logo.text);
  }
  const AdvertCard& card = view.card;
  if (!card.shown) return;
  batch.Rect(Box(screen * 0.5f, screen * 0.5f), look.card.cover);
  // The panel reaches 520 scaled pixels above and below the centre. The offsets of the rows below,
  // from 400 down to -390, have to stay within that.
  const UiFrame panel = Box(screen * 0.5f, Vec2(screen.x * 0.42f, 520.0f * s));
  batch.Panel(panel, 48.0f * s, look.card.panel);
  batch.Label("ADVERT", Box(panel.centre + Vec2(0.0f, 400.0f * s), Vec2(panel.half.x, 50.0f * s)),
              48.0f * s, look.card.label);
  batch.Label(card.title, Box(panel.centre + Vec2(0.0f, 250.0f * s), Vec2(panel.half.x, 90.0f * s)),
              96.0f * s, look.card.title);
  // The creative: a picture, flat and without a frame, so it does not read as a control.
  const UiFrame art = Box(panel.centre + Vec2(0.0f, 20.0f * s), Vec2(120.0f * s));
  batch.Disc(art, look.card.coin);
  batch.Disc(Box(art.centre, art.half * 0.62f), look.card.coinFace);
  batch.Label("$", art, art.half.y * 1.1f, look.card.coinMark);
  batch.Label(card.detail,
              Box(panel.centre + Vec2(0.0f, -210.0f * s), Vec2(panel.half.x * 0.9f, 90.0f * s)),
              52.0f * s, look.card.detail);
  char wait[48];
  // The seconds are rounded up, so 4.2 shows as 5 and 0.3 as 1, and the count does not reach 0
  // while time is left.
  if (card.closable)
    std::snprintf(wait, sizeof wait, "You can close the advert now");
  else
    std::snprintf(wait, sizeof wait, "Close in %d s",
                  static_cast<int>(std::ceil(card.secondsLeft)));
  batch.Label(wait, Box(panel.centre + Vec2(0.0f, -390.0f * s), Vec2(panel.half.x, 50.0f * s)),
              44.0f * s, look.card.wait);
  // The one control: a solid close button once it closes the advert, until then only a ring
  // with the seconds left where it will be.
  const UiFrame close = CloseButtonFrame(screen);
  if (card.closable) {
    batch.Disc(close, look.card.close);
    batch.Label("X", close, 72.0f * s, look.card.closeMark);
  } else {
    // Drawn at 0.8 of the button's size, 56 scaled pixels against 70, and replaced by the full
    // disc once the card can be closed.
    batch.Ring(Box(close.centre, close.half * 0.8f), 6.0f * s, look.card.ring);
    char seconds[16];
    // Rounded up as in the line of text above, so both show the same number.
    std::snprintf(seconds, sizeof seconds, "%d", static_cast<int>(std::ceil(card.secondsLeft)));
    batch.Label(seconds, close, 56.0f * s, look.card.seconds);
  }
}

}  // namespace desktop
