#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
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
  if (fd_ >= 0 && text.size() <= room_ && WriteInPlace(text)) return true;
  return Replace(text);
}

void RecordFile::Close() {
  if (fd_ >= 0) Fs().Close(fd_);
  fd_ = -1;
  length_ = 0;
  room_ = 0;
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
  room_ = 0;
  if (length_ > kPage) return;
  // The rest of the page is reserved now, while the disk may have room, so that a record that
  // grows later still fits on a full one. What the file system actually set aside counts: one
  // that cannot reserve still has the tail of the file's last block.
  Fs().Fallocate(fd_, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(kPage));
  const std::size_t allocated =
      Fs().Fstat(fd_, &st) == 0 ? static_cast<std::size_t>(st.st_blocks) * 512 : 0;
  room_ = std::min(kPage, std::max(length_, allocated));
}

void RecordFile::CheckPathNow() { pathCheckedAt_ = -std::numeric_limits<double>::infinity(); }

bool RecordFile::StillAtPath() {
  const double now = Time::realtimeSinceStartup();
  // Added, not subtracted: the clock moves by sums too, so a clock exactly a second on from the
  // last check compares equal here rather than a rounding short of it.
  if (now < pathCheckedAt_ + kPathCheckSeconds) return true;
  pathCheckedAt_ = now;
  struct stat st {};
  struct stat at {};
  return Fs().Fstat(fd_, &st) == 0 && st.st_nlink > 0 &&
         static_cast<std::size_t>(st.st_size) == length_ && Fs().Stat(path_.c_str(), &at) == 0 &&
         at.st_dev == device_ && at.st_ino == inode_;
}

bool RecordFile::WriteInPlace(std::string_view text) {
  // A longer record grows the file into the room reserved for it; a shorter one is padded.
  const std::size_t length = std::max(length_, text.size());
  buffer_.assign(text.data(), text.size());
  if (length > text.size()) {
    buffer_.resize(length, ' ');
    buffer_.back() = '\n';
  }
  std::size_t done = 0;
  while (done < length) {
    const ssize_t n =
        Fs().Pwrite(fd_, buffer_.data() + done, length - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  if (done == length) {
    length_ = length;
    written_.swap(buffer_);
    return true;
  }
  if (done == 0) return false;
  // The disk took only the first `done` bytes. Where they differ from the earlier ones, those go
  // back over them, which needs no room the file does not already have, and a file that grew
  // part of the way is cut back to its length.
  const std::size_t over = std::min(done, length_);
  if (written_.size() == length_ &&
      (std::memcmp(written_.data(), buffer_.data(), over) == 0 ||
       Fs().Pwrite(fd_, written_.data(), over, 0) == static_cast<ssize_t>(over)) &&
      (done <= length_ || Fs().Ftruncate(fd_, static_cast<off_t>(length_)) == 0))
    return false;
  // Neither record is whole now, and a mix of the two could read as a record that never was:
  // the file is left empty rather than false, for the caller's copy elsewhere to stand in.
  Fs().Ftruncate(fd_, 0);
  length_ = 0;
  room_ = 0;
  written_.clear();
  return false;
}

bool RecordFile::Replace(std::string_view text) {
  FileLayer& fs = Fs();
  const std::string target = Target();
  int fd = OpenTemporary(target, temp_);
  if (fd < 0 && errno == ENOENT) {
    // The folder was deleted under the running game: the record goes back where it belongs.
    std::error_code ec;
    std::filesystem::create_directories(FolderOf(target), ec);
    fd = OpenTemporary(target, temp_);
  }
  if (fd < 0) return false;
  if (!WriteWhole(fd, text.data(), text.size()) || fs.Rename(temp_.c_str(), target.c_str()) != 0) {
    fs.Close(fd);
    fs.Unlink(temp_.c_str());
    return false;
  }
  // The renamed file is the one at the path now: keep it open for the next write.
  Close();
  Keep(fd);
  if (fd_ >= 0) written_.assign(text.data(), text.size());
  return true;
}

std::string RecordFile::Target() const {
  // A player who linked the record elsewhere (a synced folder) keeps the link: the file it
  // points to is the one replaced.
  struct stat st {};
  if (::lstat(path_.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path_;
  if (char* real = ::realpath(path_.c_str(), nullptr)) {
    std::string resolved(real);
    std::free(real);
    return resolved;
  }
  // A link to a file not made yet: the file is made where it points.
  char link[PATH_MAX];
  const ssize_t n = ::readlink(path_.c_str(), link, sizeof link - 1);
  if (n <= 0) return path_;
  const std::string to(link, static_cast<std::size_t>(n));
  return to.front() == '/' ? to : Files::Combine(FolderOf(path_), to);
}

}  // namespace platform
