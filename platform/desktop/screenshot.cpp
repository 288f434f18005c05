/*
 * Copies the GL back buffer into memory as tightly packed RGB bytes and encodes that copy as a PNG
 * on request, so Read has to run before Write.
 */
#include "platform/desktop/screenshot.h"

#include <epoxy/gl.h>
#include <stb_image_write.h>

namespace desktop {

void FrameCapture::Read(int width, int height) {
  if (width <= 0 || height <= 0) return;
  width_ = width;
  height_ = height;
  pixels_.resize(static_cast<std::size_t>(width) * height * 3);
  glReadBuffer(GL_BACK);
  // The default alignment of 4 would pad rows: 5 pixels would take 16 bytes instead of 15 and
  // overrun the buffer.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels_.data());
}

bool FrameCapture::Write(const std::string& path, std::string& error) const {
  if (empty()) {
    error = "nothing drawn yet";
    return false;
  }
  // GL rows start at the bottom; PNG rows at the top.
  stbi_flip_vertically_on_write(1);
  const int ok = stbi_write_png(path.c_str(), width_, height_, 3, pixels_.data(), width_ * 3);
  stbi_flip_vertically_on_write(0);
  if (!ok) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace desktop
