#pragma once
// Keeps the frames just drawn (before they are presented) and writes the last one as a PNG with
// stb_image_write.
#include <string>
#include <vector>

namespace desktop {

class FrameCapture {
 public:
  /// Reads the `width` × `height` pixels of the back buffer into the kept frame (its storage is
  /// reused from frame to frame).
  void Read(int width, int height);
  bool empty() const { return width_ == 0; }  ///< true until a frame was read
  /// Writes the kept frame to `path`; false with the reason when nothing was read or the file
  /// cannot be written.
  bool Write(const std::string& path, std::string& error) const;

 private:
  int width_ = 0, height_ = 0;
  std::vector<unsigned char> pixels_;
};

}  // namespace desktop
