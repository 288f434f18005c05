#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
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

// Errors that say the system is short of something or was interrupted, not that the file is bad.
bool IsResourceError(int error) {
  return error == EMFILE || error == ENFILE || error == ENOMEM || error == ENOBUFS ||
         error == EINTR || error == EAGAIN;
}

FileText::Status StatusOf(int error) {
  return IsResourceError(error) ? FileText::Status::kResource : FileText::Status::kUnreadable;
}

// Reads one open descriptor whole, refusing anything but a regular file within the limit.
class FileTextReader {
 public:
  FileTextReader(int fd, std::size_t maxBytes) : fd_(fd), max_(maxBytes) {}

  FileText Read() {
    FileText out;
    struct stat st {};
    if (::fstat(fd_, &st) != 0) return Fail(StatusOf(errno), Errno());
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
      if (n < 0) return Fail(StatusOf(errno), Errno());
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
int FileLayer::Fallocate(int fd, int mode, off_t offset, off_t length) {
#ifdef __EMSCRIPTEN__
  // The browser's file system keeps files in memory: there is no room to reserve.
  (void)fd, (void)mode, (void)offset, (void)length;
  errno = EOPNOTSUPP;
  return -1;
#else
  return ::fallocate(fd, mode, offset, length);
#endif
}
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

int OpenTemporary(const std::string& path, std::string& temp) {
  // The number tells apart the temporaries of one process, the checkpoint worker's included; the
  // process id those of two processes. O_EXCL never opens an existing name, not even a link.
  static std::atomic<unsigned long> next{0};
  char digits[48];
  for (int attempt = 0; attempt < 16; ++attempt) {
    char* end = std::to_chars(digits, digits + 20, static_cast<long>(::getpid())).ptr;
    *end++ = '-';
    end = std::to_chars(end, digits + sizeof digits, ++next).ptr;
    temp.assign(path);
    temp.append(".tmp-");
    temp.append(digits, end);
    const int fd =
        Fs().Open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

bool IsTemporaryName(std::string_view name) {
  if (name.size() > 4 && name.ends_with(".tmp")) return true;
  const std::size_t at = name.rfind(".tmp-");
  if (at == std::string_view::npos || at == 0) return false;
  const std::string_view tail = name.substr(at + 5);
  const std::size_t dash = tail.find('-');
  const auto digitsOnly = [](std::string_view part) {
    return !part.empty() && part.find_first_not_of("0123456789") == std::string_view::npos;
  };
  return dash != std::string_view::npos && digitsOnly(tail.substr(0, dash)) &&
         digitsOnly(tail.substr(dash + 1));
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
    const int error = errno;
    out.status = error == ENOENT ? FileText::Status::kMissing : StatusOf(error);
    out.reason = error == ENOENT ? "it does not exist"
                 : IsResourceError(error)
                     ? std::string("it cannot be opened now: ") + std::strerror(error)
                     : std::string("it cannot be opened: ") + std::strerror(error);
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
  std::string temp;
  FileLayer& fs = Fs();
  const int fd = OpenTemporary(path, temp);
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

namespace {

// Renames `from` to `to` unless `to` exists; -1 with EINVAL where the system cannot.
int RenameNoReplace(const char* from, const char* to) {
#ifdef __EMSCRIPTEN__
  // The browser's file system has no such rename, and no other process races for its names.
  (void)from;
  (void)to;
  errno = EINVAL;
  return -1;
#else
  return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
#endif
}

}  // namespace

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
    if (RenameNoReplace(path.c_str(), target.c_str()) == 0) return aside;
    if (errno == EEXIST) continue;
    if (errno != EINVAL) return std::nullopt;
    // A file system without no-replace renames.
    struct stat st {};
    if (::lstat(target.c_str(), &st) == 0) continue;
    return Move(path, target) ? std::optional<std::string>(aside) : std::nullopt;
  }
  return std::nullopt;
}

namespace {

// The lock file of the folder this process holds, kept open until the process ends.
struct HeldLock {
  std::string folder;
  int fd = -1;
};

HeldLock& heldLock() {
  static HeldLock held;
  return held;
}

// Removes what dead writers left in `folder`: temporary files, and links planted under their
// names. unlinkat removes a link itself, never what it points to, and refuses a folder.
void RemoveStaleTemporaries(const std::string& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  const int dirFd = ::dirfd(dir);
  while (const dirent* entry = ::readdir(dir)) {
    if (!IsTemporaryName(entry->d_name)) continue;
    struct stat st {};
    if (::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)) ::unlinkat(dirFd, entry->d_name, 0);
  }
  ::closedir(dir);
}

}  // namespace

Files::FolderLock Files::LockDataFolder(const std::string& folder, std::string& why) {
  HeldLock& held = heldLock();
  if (held.fd >= 0 && held.folder == folder) return FolderLock::kTaken;
  if (held.fd >= 0) ::close(held.fd);
  held.fd = -1;
  held.folder.clear();
  const std::string path = Combine(folder, kLockFileName);
  constexpr int kFlags = O_CREAT | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
  int fd = ::open(path.c_str(), O_RDWR | kFlags, 0644);
  // A folder the player may only read can still be locked through a lock file already there.
  if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = ::open(path.c_str(), O_RDONLY | kFlags);
  if (fd < 0) {
    why = "cannot open " + path + ": " + std::strerror(errno);
    return FolderLock::kUnavailable;
  }
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) {
      why = "the data folder " + folder + " is in use by another catbox process";
      return FolderLock::kInUse;
    }
    why = "cannot lock " + path + ": " + std::strerror(error);
    return FolderLock::kUnavailable;
  }
  held.fd = fd;
  held.folder = folder;
  RemoveStaleTemporaries(folder);
  return FolderLock::kTaken;
}

}  // namespace platform
