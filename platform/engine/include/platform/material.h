#pragma once
// Materials: what a mesh is drawn with. A material is shared by reference: every renderer that
// holds the same reference draws with the same material, so changing it changes them all.
#include <memory>
#include <string>

#include "platform/math.h"

namespace platform {

/// A named colour that renderers draw with.
struct Material {
  std::string name;
  Color color;
  bool operator==(const Material&) const = default;
};

/// A reference to a material; renderers and the objects that hand materials out share it.
using MaterialRef = std::shared_ptr<Material>;

/// A new material to be shared by reference.
inline MaterialRef MakeMaterial(std::string name, Color color) {
  return std::make_shared<Material>(Material{std::move(name), color});
}

}  // namespace platform
