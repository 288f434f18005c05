#pragma once
// Materials: for now a material is a named colour that renderers draw with.
#include <string>

#include "platform/math.h"

namespace platform {

/// A named colour.
struct Material {
  std::string name;
  Color color;
  bool operator==(const Material&) const = default;
};

}  // namespace platform
