#pragma once
// The UI's icons as authored shapes (assets/desktop/icons.json): each icon is a list of shapes on
// a unit square (x right, y up) that are added one after another, or cut away with "cut": true:
//   {"circle": [cx, cy, r]}                         a disc
//   {"arc": [cx, cy, r, halfWidth, fromDeg, toDeg]} a stroke along a circle, counter-clockwise
//   {"box": [x0, y0, x1, y1, cornerRadius]}         a rounded rectangle
//   {"line": [x0, y0, x1, y1, halfWidth]}           a stroke with round ends
//   {"poly": [[x, y], ...]}                         a convex polygon
//   {"glow": [cx, cy, r]}                           a soft disc fading out towards its edge
// The atlas bakes them once at load; nothing here runs per frame.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace desktop {

struct IconShape {
  enum class Kind { Circle, Arc, Box, Line, Poly, Glow } kind = Kind::Circle;
  std::vector<float> values;  ///< the numbers of the shape (a polygon's points flattened)
  bool cut = false;           ///< removes coverage instead of adding it
};

struct Icon {
  std::string name;
  std::vector<IconShape> shapes;
};

class IconSet {
 public:
  /// Reads the icons from their JSON ({"icons": {name: [shape, ...]}}); a ConfigError naming the
  /// icon and shape when malformed.
  void Read(const nlohmann::json& data);
  const std::vector<Icon>& icons() const { return icons_; }
  /// The index of the icon `name`, or -1 when there is none.
  int IndexOf(std::string_view name) const;
  /// Rasterises icon `index` into `pixels` (row-major, `stride` bytes a row, the first row the
  /// top), `size` × `size` coverage values.
  void Bake(int index, std::uint8_t* pixels, int stride, int size) const;

 private:
  std::vector<Icon> icons_;
};

}  // namespace desktop
