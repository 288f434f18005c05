#include "platform/desktop/screenshot.h"

#include <epoxy/gl.h>
#include <fcntl.h>
#include <stb_image_write.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace desktop {

namespace {

void Append(void* context, void* data, int size) {
  auto* png = static_cast<std::vector<unsigned char>*>(context);
  const auto* bytes = static_cast<const unsigned char*>(data);
  png->insert(png->end(), bytes, bytes + size);
}

// Writes all of `bytes` to `path`; false with the reason when a write or the close fails (a
// regular file left short is removed, so no half picture stays behind).
bool WriteAll(const std::string& path, const std::vector<unsigned char>& bytes,
              std::string& error) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot open " + path + ": " + std::strerror(errno);
    return false;
  }
  std::size_t done = 0;
  int failure = 0;
  while (done < bytes.size() && failure == 0) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n > 0)
      done += static_cast<std::size_t>(n);
    else if (n < 0 && errno != EINTR)
      failure = errno;
    else if (n == 0)
      failure = EIO;
  }
  struct stat st {};
  const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (::close(fd) != 0 && failure == 0) failure = errno;
  if (failure == 0) return true;
  if (regular) ::unlink(path.c_str());
  error = "cannot write " + path + ": " + std::strerror(failure);
  return false;
}

}  // namespace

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

bool FrameCapture::Write(const std::string& path, std::string& error) {
  if (empty()) {
    error = "nothing drawn yet";
    return false;
  }
  png_.clear();
  // GL rows start at the bottom; PNG rows at the top.
  stbi_flip_vertically_on_write(1);
  const int ok =
      stbi_write_png_to_func(&Append, &png_, width_, height_, 3, pixels_.data(), width_ * 3);
  stbi_flip_vertically_on_write(0);
  if (!ok) {
    error = "cannot encode the picture of " + path;
    return false;
  }
  return WriteAll(path, png_, error);
}

}  // namespace desktop
