/*
 * Reads icons described as simple shapes in JSON and rasterises them into square blocks of 8-bit
 * coverage. Read validates the data through ParseShape, and Distance and Bake index a shape's
 * values without checks because ParseShape has fixed their number. Bake turns the signed distance
 * from each texel to each shape into coverage and combines the shapes in list order. Shapes live
 * in a unit square with y upwards, while the rows of pixels run downwards. Malformed data is
 * reported by throwing ConfigError.
 */
#include "platform/desktop/ui_icons.h"

#include <algorithm>
#include <cmath>

#include "platform/config_error.h"

namespace desktop {

namespace {

constexpr float kPi = 3.14159265358979f;

struct Point {
  float x, y;
};

float Length(float x, float y) { return std::sqrt(x * x + y * y); }

float SegmentDistance(Point p, Point a, Point b) {
  const float dx = b.x - a.x, dy = b.y - a.y;
  const float len2 = dx * dx + dy * dy;
  // The nearest point is clamped to the segment, which gives lines round ends. A segment of no
  // length counts as a point, avoiding a division by zero.
  const float t =
      len2 > 0.0f ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0f, 1.0f) : 0.0f;
  return Length(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

// Signed distance from `p` to the shape's edge (negative inside), in unit-square lengths.
float Distance(const IconShape& s, Point p) {
  const std::vector<float>& v = s.values;
  switch (s.kind) {
    case IconShape::Kind::Circle:
    case IconShape::Kind::Glow:
      // A glow shares the circle's distance; Bake undoes the subtraction of the radius to get its
      // falloff.
      return Length(p.x - v[0], p.y - v[1]) - v[2];
    case IconShape::Kind::Arc: {
      const float from = v[4] * kPi / 180.0f, to = v[5] * kPi / 180.0f;
      // atan2 gives -180 to 180 degrees, so whole turns are added until the angle reaches the
      // start. For an arc from 300 to 420, a point at 20 becomes 380 and lies within the sweep.
      float angle = std::atan2(p.y - v[1], p.x - v[0]);
      while (angle < from) angle += 2.0f * kPi;
      if (angle - from <= to - from) return std::abs(Length(p.x - v[0], p.y - v[1]) - v[2]) - v[3];
      // Beyond the sweep the nearer end point counts, which closes the arc with round caps.
      const Point a{v[0] + v[2] * std::cos(from), v[1] + v[2] * std::sin(from)};
      const Point b{v[0] + v[2] * std::cos(to), v[1] + v[2] * std::sin(to)};
      return std::min(Length(p.x - a.x, p.y - a.y), Length(p.x - b.x, p.y - b.y)) - v[3];
    }
    case IconShape::Kind::Box: {
      const float r = v[4];
      // Measured from an inner box shrunk by the radius, which is taken off again at the end. With
      // x from 0.2 to 0.8 and radius 0.1, a point at x 0.9 level with the centre has qx 0.2 and a
      // distance of 0.1.
      const float qx = std::abs(p.x - (v[0] + v[2]) * 0.5f) - (v[2] - v[0]) * 0.5f + r;
      const float qy = std::abs(p.y - (v[1] + v[3]) * 0.5f) - (v[3] - v[1]) * 0.5f + r;
      return Length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
    }
    case IconShape::Kind::Line:
      return SegmentDistance(p, {v[0], v[1]}, {v[2], v[3]}) - v[4];
    case IconShape::Kind::Poly: {
      // The largest distance past any edge: exact inside, close enough outside for an edge's blur.
      const std::size_t n = v.size() / 2;
      float area = 0.0f;
      for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = (i + 1) % n;
        area += v[2 * i] * v[2 * j + 1] - v[2 * j] * v[2 * i + 1];
      }
      // The sign of the area gives the winding, so points may be listed either way round. Taking
      // the largest edge distance intersects half planes, so the outline has to be convex to keep
      // its shape.
      const float side = area >= 0.0f ? 1.0f : -1.0f;
      float d = -1e9f;
      for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = (i + 1) % n;
        const float ex = v[2 * j] - v[2 * i], ey = v[2 * j + 1] - v[2 * i + 1];
        const float len = std::max(Length(ex, ey), 1e-6f);
        // The outward normal of a counter-clockwise edge is (ey, -ex).
        d = std::max(d, side * ((p.x - v[2 * i]) * ey - (p.y - v[2 * i + 1]) * ex) / len);
      }
      return d;
    }
  }
  return 1.0f;
}

IconShape ParseShape(const nlohmann::json& shape, const std::string& where) {
  static const struct {
    const char* key;
    IconShape::Kind kind;
    std::size_t count;  // 0: a polygon
  } kKinds[] = {{"circle", IconShape::Kind::Circle, 3}, {"arc", IconShape::Kind::Arc, 6},
                {"box", IconShape::Kind::Box, 5},       {"line", IconShape::Kind::Line, 5},
                {"poly", IconShape::Kind::Poly, 0},     {"glow", IconShape::Kind::Glow, 3}};
  if (!shape.is_object()) throw platform::ConfigError("icons: " + where + " must be an object");
  IconShape out;
  bool found = false;
  for (const auto& k : kKinds) {
    // The search goes on after a match so that an object naming two shapes is rejected instead of
    // silently using the first.
    if (!shape.contains(k.key)) continue;
    if (found) throw platform::ConfigError("icons: " + where + " has more than one shape");
    found = true;
    out.kind = k.kind;
    const nlohmann::json& values = shape[k.key];
    const std::string what = "icons: " + where + " \"" + k.key + "\"";
    if (!values.is_array()) throw platform::ConfigError(what + " must be an array");
    if (k.count == 0) {
      if (values.size() < 3) throw platform::ConfigError(what + " needs at least three points");
      for (const auto& point : values) {
        if (!point.is_array() || point.size() != 2 || !point[0].is_number() ||
            !point[1].is_number())
          throw platform::ConfigError(what + " points must be [x, y]");
        // Points are flattened to x, y, x, y, the layout from which Distance works out the number
        // of corners.
        out.values.push_back(point[0].get<float>());
        out.values.push_back(point[1].get<float>());
      }
    } else {
      if (values.size() != k.count)
        throw platform::ConfigError(what + " needs " + std::to_string(k.count) + " numbers");
      for (const auto& n : values) {
        if (!n.is_number()) throw platform::ConfigError(what + " needs numbers");
        out.values.push_back(n.get<float>());
      }
    }
  }
  if (!found) throw platform::ConfigError("icons: " + where + " names no shape");
  if (shape.contains("cut")) {
    if (!shape["cut"].is_boolean())
      throw platform::ConfigError("icons: " + where + " \"cut\" must be true or false");
    out.cut = shape["cut"].get<bool>();
  }
  return out;
}

}  // namespace

void IconSet::Read(const nlohmann::json& data) {
  if (!data.is_object() || !data.contains("icons") || !data["icons"].is_object())
    throw platform::ConfigError("icons: needs an \"icons\" object");
  // Icons are dropped once the outer structure is accepted; a bad shape after that throws with the
  // icons before it already stored.
  icons_.clear();
  // nlohmann::json iterates an object's keys in sorted order, so an icon's index follows its name
  // and not its place in the data. Adding an icon can shift the others.
  for (const auto& [name, shapes] : data["icons"].items()) {
    if (!shapes.is_array() || shapes.empty())
      throw platform::ConfigError("icons: \"" + name + "\" must be a list of shapes");
    Icon icon{name, {}};
    for (std::size_t i = 0; i < shapes.size(); ++i)
      icon.shapes.push_back(
          ParseShape(shapes[i], "\"" + name + "\" shape " + std::to_string(i + 1)));
    icons_.push_back(std::move(icon));
  }
}

int IconSet::IndexOf(std::string_view name) const {
  for (std::size_t i = 0; i < icons_.size(); ++i)
    if (icons_[i].name == name) return static_cast<int>(i);
  return -1;
}

void IconSet::Bake(int index, std::uint8_t* pixels, int stride, int size) const {
  // An index out of range throws here, before any pixel is written.
  const Icon& icon = icons_.at(static_cast<std::size_t>(index));
  // Edges blur over about one texel, so the icon stays smooth when drawn at other sizes.
  const float texel = 1.0f / static_cast<float>(size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Samples the texel's centre and flips y, so row 0 of a 120-texel icon looks at y = 0.996,
      // the top of the unit square.
      const Point p{(static_cast<float>(x) + 0.5f) * texel,
                    1.0f - (static_cast<float>(y) + 0.5f) * texel};
      float coverage = 0.0f;
      for (const IconShape& s : icon.shapes) {
        const float d = Distance(s, p);
        // Coverage is 0.5 on the edge, full from half a texel inside and zero from half a texel
        // outside.
        float c = std::clamp(0.5f - d / texel, 0.0f, 1.0f);
        if (s.kind == IconShape::Kind::Glow) {
          // Adding the radius back gives the distance from the centre. Squared, the falloff is 1
          // in the middle, 0.25 halfway out and 0 at the radius.
          const float t = std::clamp(1.0f - (d + s.values[2]) / s.values[2], 0.0f, 1.0f);
          c = t * t;
        }
        // Shapes unite by the larger coverage, and a cut limits what has gathered so far. A cut
        // therefore affects the shapes listed before it, and later ones can fill the hole again.
        coverage = s.cut ? std::min(coverage, 1.0f - c) : std::max(coverage, c);
      }
      // The stride may exceed the size, so an icon can be written into a larger image without
      // touching the texels beside it.
      pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(stride) +
             static_cast<std::size_t>(x)] =
          static_cast<std::uint8_t>(std::lround(coverage * 255.0f));
    }
  }
}

}  // namespace desktop
