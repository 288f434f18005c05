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
  /// Writes the kept frame to `path` as a PNG; false with the reason when nothing was read, or
  /// when opening, any write or the close of the file fails (a short regular file is removed).
  bool Write(const std::string& path, std::string& error);

 private:
  int width_ = 0, height_ = 0;
  std::vector<unsigned char> pixels_;
  std::vector<unsigned char> png_;  // the encoded picture, its storage kept between shots
};

}  // namespace desktop
