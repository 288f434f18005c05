#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <utility>

#include "file_io.h"
#include "platform/files.h"

namespace platform {

namespace {

// The names a durable write of one file uses, made once so a write builds no strings (each
// temporary name reuses the room of the last).
struct DurablePaths {
  explicit DurablePaths(const std::string& file)
      : path(file), temp(file + ".tmp-0000000000-0000000000"), folder(FolderOf(file)) {}
  std::string path, temp, folder;
};

// Writes `text` durably: synced temporary file, rename, synced folder. Empty when it worked, else
// the reason.
std::string WriteDurably(DurablePaths& paths, const std::string& text) {
  FileLayer& fs = Fs();
  const std::string& path = paths.path;
  const std::string& temp = paths.temp;
  const int fd = OpenTemporary(path, paths.temp);
  if (fd < 0) return std::strerror(errno);
  const bool written = WriteWhole(fd, text.data(), text.size()) && fs.Fsync(fd) == 0;
  const int writeError = errno;
  if (fs.Close(fd) != 0 || !written) {
    const std::string reason = std::strerror(written ? errno : writeError);
    fs.Unlink(temp.c_str());
    return reason;
  }
  if (fs.Rename(temp.c_str(), path.c_str()) != 0) {
    const std::string reason = std::strerror(errno);
    fs.Unlink(temp.c_str());
    return reason;
  }
  // The rename lasts through a power cut only once the folder that holds the name is synced.
  const int folder = fs.Open(paths.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (folder < 0) return std::strerror(errno);
  const bool synced = fs.Fsync(folder) == 0;
  const std::string reason = synced ? "" : std::strerror(errno);
  fs.Close(folder);
  return reason;
}

}  // namespace

struct CheckpointFile::Worker {
  explicit Worker(const std::string& path) : paths(path) {
#ifndef __EMSCRIPTEN__
    thread = std::thread([this] { Run(); });
#endif
  }

  ~Worker() {
    {
      std::lock_guard lock(mutex);
      stop = true;
    }
    wake.notify_all();
    if (thread.joinable()) thread.join();
  }

  // Has the copy handed over written: by the worker's thread, or at once in the browser, whose
  // page runs on one thread.
  void Hand() {
#ifdef __EMSCRIPTEN__
    error = WriteDurably(paths, text);
    busy = false;
#else
    wake.notify_one();
#endif
  }

  void Run() {
    std::unique_lock lock(mutex);
    for (;;) {
      wake.wait(lock, [this] { return busy || stop; });
      if (!busy) return;
      lock.unlock();
      std::string reason = WriteDurably(paths, text);
      lock.lock();
      error = std::move(reason);
      busy = false;
      done.notify_all();
    }
  }

  std::mutex mutex;
  std::condition_variable wake;  // a copy to write, or the end
  std::condition_variable done;  // the copy is written
  bool busy = false;             // a copy is being written
  bool stop = false;
  std::string text;   // the copy being written; its capacity is reused
  std::string error;  // the result of the last copy: empty when it was written
  DurablePaths paths;
  std::thread thread;  // last: starts once the fields above exist
};

CheckpointFile::CheckpointFile(std::string path) : path_(std::move(path)) {}

CheckpointFile::~CheckpointFile() = default;

bool CheckpointFile::Write(std::string_view text) {
  const bool previous = Wait();
  if (!worker_) worker_ = std::make_unique<Worker>(path_);
  {
    std::lock_guard lock(worker_->mutex);
    worker_->text.assign(text.data(), text.size());
    worker_->busy = true;
    worker_->error.clear();
  }
  worker_->Hand();
  return previous;
}

bool CheckpointFile::Wait() {
  if (!worker_) return true;
  std::unique_lock lock(worker_->mutex);
  worker_->done.wait(lock, [this] { return !worker_->busy; });
  if (worker_->error.empty()) return true;
  error_ = std::move(worker_->error);
  worker_->error.clear();
  return false;
}

}  // namespace platform
