#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/files.h"

namespace platform {

namespace {

// One page: the kernel copies a write of at most this much at offset 0 in one step, so a killed
// process leaves either the whole new record or the whole old one.
constexpr std::size_t kPage = 4096;

}  // namespace

RecordFile::RecordFile(std::string path) : path_(std::move(path)) { buffer_.reserve(kPage); }

RecordFile::~RecordFile() { Close(); }

bool RecordFile::Write(std::string_view text) {
  if (fd_ < 0) {
    // Opening an existing file is cheap; only the replacement path below costs a rename.
    fd_ = ::open(path_.c_str(), O_RDWR | O_CLOEXEC);
    struct stat st {};
    if (fd_ >= 0 && ::fstat(fd_, &st) == 0) {
      length_ = static_cast<std::size_t>(st.st_size);
    } else {
      Close();
    }
  }
  if (fd_ >= 0 && text.size() <= length_ && length_ <= kPage) {
    buffer_.assign(text.data(), text.size());
    if (length_ > text.size()) {
      buffer_.resize(length_, ' ');
      buffer_.back() = '\n';
    }
    ssize_t n;
    do {
      n = ::pwrite(fd_, buffer_.data(), length_, 0);
    } while (n < 0 && errno == EINTR);
    if (n == static_cast<ssize_t>(length_)) return true;
    // A failed or short write: replace the whole file below instead.
  }
  if (!Files::WriteAllTextAtomic(path_, text)) return false;
  // The rename gave the path a new file; keep that one open for the next write.
  Close();
  fd_ = ::open(path_.c_str(), O_RDWR | O_CLOEXEC);
  if (fd_ >= 0) length_ = text.size();
  return true;
}

void RecordFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  length_ = 0;
}

}  // namespace platform
