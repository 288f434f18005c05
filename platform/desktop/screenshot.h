#pragma once
// Writes the frame just drawn (before it is presented) as a PNG with stb_image_write.
#include <string>

namespace desktop {

/// Reads the `width` × `height` pixels of the back buffer and writes them to `path`; false with
/// the reason when the file cannot be written.
bool WriteScreenshot(const std::string& path, int width, int height, std::string& error);

}  // namespace desktop
