#pragma once
// A file layer for tests that injects the faults a real disk cannot be made to show on demand: a
// call that fails, a write the disk takes only part of, a kill at a chosen call, and a power cut
// that loses every write no sync made durable.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "file_io.h"

namespace testing_support {

enum class FileCall {
  kOpen,
  kClose,
  kWrite,
  kPwrite,
  kFsync,
  kFtruncate,
  kFallocate,
  kFstat,
  kStat,
  kRename,
  kUnlink
};

/// One call as the layer sees it: its kind, the path it concerns (a descriptor's path as opened)
/// and its number among all calls since the layer was put in place (from 0).
struct FileCallInfo {
  FileCall call;
  std::string path;
  long index;
};

/// What an injected fault does to one call.
struct Fault {
  enum class Kind { kNone, kFail, kShort, kKill };
  Kind kind = Kind::kNone;
  int error = 0;            ///< errno of a failed call
  std::size_t written = 0;  ///< bytes a failed or short write still puts on disk
};

inline Fault Fail(int error, std::size_t written = 0) {
  return {Fault::Kind::kFail, error, written};
}
inline Fault ShortWrite(std::size_t written) { return {Fault::Kind::kShort, 0, written}; }
inline Fault Kill() { return {Fault::Kind::kKill, 0, 0}; }

class FaultFiles : public platform::FileLayer {
 public:
  FaultFiles() { platform::SetFileLayer(this); }
  ~FaultFiles() override {
    platform::SetFileLayer(nullptr);
    for (int fd : held_) ::close(fd);
  }
  FaultFiles(const FaultFiles&) = delete;
  FaultFiles& operator=(const FaultFiles&) = delete;

  /// Chooses the fault of each call; none when unset.
  void Inject(std::function<Fault(const FileCallInfo&)> inject) {
    std::lock_guard lock(mutex_);
    inject_ = std::move(inject);
  }
  /// Makes every fsync succeed at once without syncing, for tests where durability is not the
  /// point and a real sync only costs time.
  void SkipSyncs(bool skip) {
    std::lock_guard lock(mutex_);
    skipSyncs_ = skip;
  }
  /// Calls seen so far.
  long calls() const {
    std::lock_guard lock(mutex_);
    return index_;
  }
  /// The calls seen so far, in order.
  std::vector<FileCallInfo> log() const {
    std::lock_guard lock(mutex_);
    return log_;
  }

  /// Takes what `folder` holds now as being on disk for good, and from then on keeps what each
  /// sync makes durable: a file's content at its fsync, the folder's names at the folder's fsync.
  void TrackPower(const std::string& folder) {
    std::lock_guard lock(mutex_);
    folder_ = folder;
    SyncFolder();
    for (const auto& [name, inode] : names_) {
      const int fd = ::open((folder_ + "/" + name).c_str(), O_RDONLY | O_CLOEXEC);
      if (fd >= 0) SyncFile(fd);
      if (fd >= 0) ::close(fd);
    }
  }
  /// Cuts the power: the folder goes back to its durable names, each holding its file's durable
  /// content (empty for a file whose data was never synced).
  void PowerCut() {
    std::lock_guard lock(mutex_);
    for (const auto& [name, inode] : List()) ::unlink((folder_ + "/" + name).c_str());
    for (const auto& [name, inode] : names_) {
      const auto it = content_.find(inode);
      std::ofstream(folder_ + "/" + name, std::ios::binary)
          << (it == content_.end() ? std::string() : it->second);
    }
  }

  int Open(const char* path, int flags, mode_t mode) override {
    if (const int failed = Before(FileCall::kOpen, path); failed) return Failed(failed);
    const int fd = ::open(path, flags, mode);
    std::lock_guard lock(mutex_);
    if (fd >= 0) paths_[fd] = path;
    return fd;
  }
  int Close(int fd) override {
    if (const int failed = Before(FileCall::kClose, PathOf(fd)); failed) {
      ::close(fd);
      return Failed(failed);
    }
    {
      std::lock_guard lock(mutex_);
      paths_.erase(fd);
    }
    return ::close(fd);
  }
  ssize_t Write(int fd, const void* data, std::size_t size) override {
    const Fault fault = Decide(FileCall::kWrite, PathOf(fd));
    if (fault.kind == Fault::Kind::kNone) return ::write(fd, data, size);
    return Partial(fault, ::write(fd, data, std::min(size, fault.written)));
  }
  ssize_t Pwrite(int fd, const void* data, std::size_t size, off_t offset) override {
    const Fault fault = Decide(FileCall::kPwrite, PathOf(fd));
    if (fault.kind == Fault::Kind::kNone) return ::pwrite(fd, data, size, offset);
    return Partial(fault, ::pwrite(fd, data, std::min(size, fault.written), offset));
  }
  int Fsync(int fd) override {
    if (const int failed = Before(FileCall::kFsync, PathOf(fd)); failed) return Failed(failed);
    {
      std::lock_guard lock(mutex_);
      if (skipSyncs_) return 0;
    }
    const int result = ::fsync(fd);
    std::lock_guard lock(mutex_);
    if (result == 0 && !folder_.empty()) {
      struct stat st {};
      ::fstat(fd, &st);
      if (S_ISDIR(st.st_mode) && paths_[fd] == folder_)
        SyncFolder();
      else if (S_ISREG(st.st_mode))
        SyncFile(fd);
    }
    return result;
  }
  int Ftruncate(int fd, off_t length) override {
    if (const int failed = Before(FileCall::kFtruncate, PathOf(fd)); failed) return Failed(failed);
    return ::ftruncate(fd, length);
  }
  int Fallocate(int fd, int mode, off_t offset, off_t length) override {
    if (const int failed = Before(FileCall::kFallocate, PathOf(fd)); failed) return Failed(failed);
    return ::fallocate(fd, mode, offset, length);
  }
  int Fstat(int fd, struct stat* st) override {
    if (const int failed = Before(FileCall::kFstat, PathOf(fd)); failed) return Failed(failed);
    return ::fstat(fd, st);
  }
  int Stat(const char* path, struct stat* st) override {
    if (const int failed = Before(FileCall::kStat, path); failed) return Failed(failed);
    return ::stat(path, st);
  }
  int Rename(const char* from, const char* to) override {
    if (const int failed = Before(FileCall::kRename, to); failed) return Failed(failed);
    return ::rename(from, to);
  }
  int Unlink(const char* path) override {
    if (const int failed = Before(FileCall::kUnlink, path); failed) return Failed(failed);
    return ::unlink(path);
  }

 private:
  std::string PathOf(int fd) {
    std::lock_guard lock(mutex_);
    const auto it = paths_.find(fd);
    return it == paths_.end() ? std::string() : it->second;
  }

  Fault Decide(FileCall call, const std::string& path) {
    Fault fault;
    {
      std::lock_guard lock(mutex_);
      FileCallInfo info{call, path, index_++};
      if (inject_) fault = inject_(info);
      log_.push_back(std::move(info));
    }
    if (fault.kind == Fault::Kind::kKill) ::raise(SIGKILL);
    return fault;
  }
  // The errno to fail a call that writes nothing with, or 0 to go on.
  int Before(FileCall call, const std::string& path) {
    const Fault fault = Decide(call, path);
    return fault.kind == Fault::Kind::kFail ? fault.error : 0;
  }
  static int Failed(int error) {
    errno = error;
    return -1;
  }
  static ssize_t Partial(const Fault& fault, ssize_t done) {
    if (fault.kind == Fault::Kind::kShort || done < 0) return done;
    errno = fault.error;
    return done > 0 ? done : -1;
  }

  std::map<std::string, ino_t> List() const {
    std::map<std::string, ino_t> names;
    if (DIR* dir = ::opendir(folder_.c_str())) {
      while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        struct stat st {};
        if (name != "." && name != ".." && ::lstat((folder_ + "/" + name).c_str(), &st) == 0 &&
            S_ISREG(st.st_mode))
          names[name] = st.st_ino;
      }
      ::closedir(dir);
    }
    return names;
  }
  // Keeps a descriptor of every file whose state is recorded, so no inode number is reused.
  void Hold(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) held_.push_back(fd);
  }
  void SyncFolder() {
    names_ = List();
    for (const auto& [name, inode] : names_) Hold(folder_ + "/" + name);
  }
  void SyncFile(int fd) {
    // The descriptor may be open for writing only: read the file through a fresh one.
    const int reader =
        ::open(("/proc/self/fd/" + std::to_string(fd)).c_str(), O_RDONLY | O_CLOEXEC);
    if (reader < 0) return;
    struct stat st {};
    ::fstat(reader, &st);
    std::string text(static_cast<std::size_t>(st.st_size), '\0');
    const ssize_t n = ::pread(reader, text.data(), text.size(), 0);
    text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    content_[st.st_ino] = std::move(text);
    held_.push_back(reader);
  }

  mutable std::mutex mutex_;
  std::function<Fault(const FileCallInfo&)> inject_;
  long index_ = 0;
  bool skipSyncs_ = false;
  std::vector<FileCallInfo> log_;
  std::map<int, std::string> paths_;
  std::string folder_;
  std::map<std::string, ino_t> names_;    // durable names of the folder
  std::map<ino_t, std::string> content_;  // durable content by inode
  std::vector<int> held_;
};

}  // namespace testing_support
