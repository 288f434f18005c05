#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "file_io.h"
#include "platform/log.h"

namespace platform {

namespace {

std::string& dataPath() {
  static std::string path;
  return path;
}

void CreateFolder(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  if (ec) Log::Error("Cannot create the data folder " + path + ": " + ec.message());
}

std::string LimitText(std::size_t bytes) {
  constexpr std::size_t kMb = std::size_t{1} << 20;
  if (bytes >= kMb && bytes % kMb == 0) return std::to_string(bytes / kMb) + " MB";
  return std::to_string(bytes) + " bytes";
}

// Reads one open descriptor whole, refusing anything but a regular file within the limit.
class FileTextReader {
 public:
  FileTextReader(int fd, std::size_t maxBytes) : fd_(fd), max_(maxBytes) {}

  FileText Read() {
    FileText out;
    struct stat st {};
    if (::fstat(fd_, &st) != 0) return Fail(FileText::Status::kUnreadable, Errno());
    if (!S_ISREG(st.st_mode))
      return Fail(FileText::Status::kNotRegular, "it is not a regular file");
    // A sparse or huge file is refused on its stated size, before anything is allocated.
    if (static_cast<std::uintmax_t>(st.st_size) > max_) return TooLarge();
    // One byte past the stated size shows the end, or a file that grew since.
    std::string& text = out.text;
    text.resize(static_cast<std::size_t>(st.st_size) + 1);
    std::size_t got = 0;
    for (;;) {
      if (got == text.size()) {
        if (got > max_) return TooLarge();
        text.resize(std::min(max_ + 1, std::max<std::size_t>(4096, text.size() * 2)));
      }
      const ssize_t n = ::read(fd_, text.data() + got, text.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return Fail(FileText::Status::kUnreadable, Errno());
      if (n == 0) break;
      got += static_cast<std::size_t>(n);
    }
    if (got > max_) return TooLarge();
    text.resize(got);
    out.status = FileText::Status::kRead;
    return out;
  }

 private:
  static FileText Fail(FileText::Status status, std::string reason) {
    FileText out;
    out.status = status;
    out.reason = std::move(reason);
    return out;
  }
  static std::string Errno() { return std::string("it cannot be read: ") + std::strerror(errno); }
  FileText TooLarge() const {
    return Fail(FileText::Status::kTooLarge, "it is larger than " + LimitText(max_));
  }

  int fd_;
  std::size_t max_;
};

}  // namespace

int FileLayer::Open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
int FileLayer::Close(int fd) { return ::close(fd); }
ssize_t FileLayer::Write(int fd, const void* data, std::size_t size) {
  return ::write(fd, data, size);
}
ssize_t FileLayer::Pwrite(int fd, const void* data, std::size_t size, off_t offset) {
  return ::pwrite(fd, data, size, offset);
}
int FileLayer::Fsync(int fd) { return ::fsync(fd); }
int FileLayer::Ftruncate(int fd, off_t length) { return ::ftruncate(fd, length); }
int FileLayer::Fstat(int fd, struct stat* st) { return ::fstat(fd, st); }
int FileLayer::Stat(const char* path, struct stat* st) { return ::stat(path, st); }
int FileLayer::Rename(const char* from, const char* to) { return ::rename(from, to); }
int FileLayer::Unlink(const char* path) { return ::unlink(path); }

namespace {

FileLayer systemLayer;
std::atomic<FileLayer*> layerInUse{&systemLayer};

}  // namespace

FileLayer& Fs() { return *layerInUse.load(std::memory_order_acquire); }

void SetFileLayer(FileLayer* layer) {
  layerInUse.store(layer ? layer : &systemLayer, std::memory_order_release);
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool WriteWhole(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = Fs().Write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

const std::string& Files::persistentDataPath() {
  std::string& path = dataPath();
  if (path.empty()) SetPersistentDataPath(DefaultDataPath());
  return path;
}

void Files::SetPersistentDataPath(std::string path) {
  dataPath() = std::move(path);
  CreateFolder(dataPath());
}

std::string Files::DefaultDataPath() {
  // XDG: a relative XDG_DATA_HOME is invalid and ignored.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return Combine(xdg, "catbox");
  const char* home = std::getenv("HOME");
  if (home && home[0] != '\0') return Combine(home, ".local/share/catbox");
  return "catbox-data";
}

std::string Files::Combine(std::string_view a, std::string_view b) {
  if (a.empty()) return std::string(b);
  std::string out(a);
  if (out.back() != '/') out += '/';
  out += b;
  return out;
}

bool Files::Exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

FileText Files::ReadRegularFile(const std::string& path, std::size_t maxBytes) {
  FileText out;
  // O_NONBLOCK: opening a FIFO with no writer, or a device, must not wait; the type is checked
  // on the open descriptor, so a symlink is judged by what it points to.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    out.status = errno == ENOENT ? FileText::Status::kMissing : FileText::Status::kUnreadable;
    out.reason = errno == ENOENT ? "it does not exist"
                                 : std::string("it cannot be opened: ") + std::strerror(errno);
    return out;
  }
  FileTextReader reader(fd, maxBytes);
  out = reader.Read();
  ::close(fd);
  return out;
}

std::optional<std::string> Files::ReadAllText(const std::string& path) {
  FileText read = ReadRegularFile(path, kAuthoredLimit);
  if (!read) return std::nullopt;
  return std::move(read.text);
}

bool Files::WriteAllTextAtomic(const std::string& path, std::string_view text) {
  // The rename is atomic: a reader, or a killed process, sees the old content or the new one,
  // never a part. No fsync: the guarantee covers a killed process, not a lost power supply.
  const std::string temp = path + ".tmp";
  FileLayer& fs = Fs();
  const int fd = fs.Open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const bool written = WriteWhole(fd, text.data(), text.size());
  const bool closed = fs.Close(fd) == 0;
  if (!written || !closed || fs.Rename(temp.c_str(), path.c_str()) != 0) {
    fs.Unlink(temp.c_str());
    return false;
  }
  return true;
}

bool Files::Move(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str()) == 0;
}

std::optional<std::string> Files::MoveAside(const std::string& path) {
  const std::string folder = FolderOf(path);
  const std::string name = path.substr(path.rfind('/') + 1);
  const std::size_t dot = name.rfind('.');
  const std::string stem = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
  const std::string ext = stem.size() == name.size() ? "" : name.substr(dot);
  for (int n = 1; n < 100000; ++n) {
    std::string aside = stem + (n == 1 ? ".corrupt" : ".corrupt-" + std::to_string(n)) + ext;
    const std::string target = Combine(folder, aside);
    // Never replaces a kept file, not even a dangling link, however the names are raced for.
    if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
      return aside;
    if (errno == EEXIST) continue;
    if (errno != EINVAL) return std::nullopt;
    // A file system without no-replace renames.
    struct stat st {};
    if (::lstat(target.c_str(), &st) == 0) continue;
    return Move(path, target) ? std::optional<std::string>(aside) : std::nullopt;
  }
  return std::nullopt;
}

}  // namespace platform
