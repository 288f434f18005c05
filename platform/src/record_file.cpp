#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include "file_io.h"
#include "platform/files.h"
#include "platform/time.h"

namespace platform {

namespace {

// One page: the kernel copies a write of at most this much at offset 0 in one step, so a killed
// process leaves either the whole new record or the whole old one.
constexpr std::size_t kPage = 4096;

// Looking at the file costs as much as the whole in-place write (one fstat and one path lookup
// against one pwrite), so whether the path still names the kept file (not deleted, replaced,
// rewritten by someone else or moved away) is checked at most this often, in seconds of the
// real-time clock. Each save writes the whole record, so the first save after a check puts the
// whole record at the path again.
constexpr double kPathCheckSeconds = 1.0;

}  // namespace

RecordFile::RecordFile(std::string path) : path_(std::move(path)) {
  buffer_.reserve(kPage);
  written_.reserve(kPage);
}

RecordFile::~RecordFile() { Close(); }

bool RecordFile::Write(std::string_view text) {
  if (fd_ >= 0 && !StillAtPath()) Close();
  if (fd_ < 0) Open();
  if (fd_ >= 0 && text.size() <= length_ && length_ <= kPage && WriteInPlace(text)) return true;
  return Replace(text);
}

void RecordFile::Close() {
  if (fd_ >= 0) Fs().Close(fd_);
  fd_ = -1;
  length_ = 0;
  written_.clear();
}

void RecordFile::Open() {
  // Opening an existing file is cheap; only the replacement path costs a rename.
  const int fd = Fs().Open(path_.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC, 0);
  if (fd < 0) return;
  Keep(fd);
  if (fd_ < 0) return;
  // The bytes the file holds now, to put back over a write that the disk refuses part of.
  written_.resize(length_);
  if (length_ > kPage || ::pread(fd_, written_.data(), length_, 0) != static_cast<ssize_t>(length_))
    written_.clear();
}

void RecordFile::Keep(int fd) {
  struct stat st {};
  if (Fs().Fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    Fs().Close(fd);
    return;
  }
  fd_ = fd;
  length_ = static_cast<std::size_t>(st.st_size);
  device_ = st.st_dev;
  inode_ = st.st_ino;
  pathCheckedAt_ = Time::realtimeSinceStartup();
}

bool RecordFile::StillAtPath() {
  const double now = Time::realtimeSinceStartup();
  if (now - pathCheckedAt_ < kPathCheckSeconds) return true;
  pathCheckedAt_ = now;
  struct stat st {};
  struct stat at {};
  return Fs().Fstat(fd_, &st) == 0 && st.st_nlink > 0 &&
         static_cast<std::size_t>(st.st_size) == length_ && Fs().Stat(path_.c_str(), &at) == 0 &&
         at.st_dev == device_ && at.st_ino == inode_;
}

bool RecordFile::WriteInPlace(std::string_view text) {
  buffer_.assign(text.data(), text.size());
  if (length_ > text.size()) {
    buffer_.resize(length_, ' ');
    buffer_.back() = '\n';
  }
  std::size_t done = 0;
  while (done < length_) {
    const ssize_t n =
        Fs().Pwrite(fd_, buffer_.data() + done, length_ - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  if (done == length_) {
    written_.swap(buffer_);
    return true;
  }
  // The disk took only the first `done` bytes. Where they differ from the earlier ones, those go
  // back over them, which needs no room the file does not already have.
  if (done == 0 || (written_.size() == length_ &&
                    (std::memcmp(written_.data(), buffer_.data(), done) == 0 ||
                     Fs().Pwrite(fd_, written_.data(), done, 0) == static_cast<ssize_t>(done))))
    return false;
  // Neither record is whole now, and a mix of the two could read as a record that never was:
  // the file is left empty rather than false, for the caller's copy elsewhere to stand in.
  Fs().Ftruncate(fd_, 0);
  length_ = 0;
  written_.clear();
  return false;
}

bool RecordFile::Replace(std::string_view text) {
  FileLayer& fs = Fs();
  const std::string temp = path_ + ".tmp";
  constexpr int kFlags = O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC;
  int fd = fs.Open(temp.c_str(), kFlags, 0644);
  if (fd < 0 && errno == ENOENT) {
    // The folder was deleted under the running game: the record goes back where it belongs.
    std::error_code ec;
    std::filesystem::create_directories(FolderOf(path_), ec);
    fd = fs.Open(temp.c_str(), kFlags, 0644);
  }
  if (fd < 0) return false;
  if (!WriteWhole(fd, text.data(), text.size()) || fs.Rename(temp.c_str(), path_.c_str()) != 0) {
    fs.Close(fd);
    fs.Unlink(temp.c_str());
    return false;
  }
  // The renamed file is the one at the path now: keep it open for the next write.
  Close();
  Keep(fd);
  if (fd_ >= 0) written_.assign(text.data(), text.size());
  return true;
}

}  // namespace platform
