#pragma once
// Descriptor-level helpers shared by Files, RecordFile and CheckpointFile, and the layer of file
// system calls that writing goes through, which tests replace to inject faults no real disk can
// be made to show on demand (a full disk, a short write, a kill at a chosen call, a power cut).
#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

/// The system calls that every write of a file goes through. The default layer calls the system;
/// a replacement must be safe to call from the checkpoint worker thread too.
class FileLayer {
 public:
  virtual ~FileLayer() = default;
  virtual int Open(const char* path, int flags, mode_t mode);                        ///< open(2)
  virtual int Close(int fd);                                                         ///< close(2)
  virtual ssize_t Write(int fd, const void* data, std::size_t size);                 ///< write(2)
  virtual ssize_t Pwrite(int fd, const void* data, std::size_t size, off_t offset);  ///< pwrite(2)
  virtual int Fsync(int fd);                                                         ///< fsync(2)
  virtual int Ftruncate(int fd, off_t length);                          ///< ftruncate(2)
  virtual int Fallocate(int fd, int mode, off_t offset, off_t length);  ///< fallocate(2)
  virtual int Fstat(int fd, struct stat* st);                           ///< fstat(2)
  virtual int Stat(const char* path, struct stat* st);                  ///< stat(2)
  virtual int Rename(const char* from, const char* to);                 ///< rename(2)
  virtual int Unlink(const char* path);                                 ///< unlink(2)
};

/// The layer in use.
FileLayer& Fs();
/// Puts `layer` in place of the system's calls; null puts them back.
void SetFileLayer(FileLayer* layer);

/// Writes all of `data` to `fd` at its current offset, retrying short writes; false on error.
bool WriteWhole(int fd, const char* data, std::size_t size);

/// The folder part of `path` ("." when it has none).
std::string FolderOf(const std::string& path);

/// Creates a temporary file beside `path` under a name no other process or call uses
/// ("<path>.tmp-<pid>-<n>"), exclusively and never through a link, open for reading and writing;
/// the name goes into `temp` (its capacity reused). -1 with errno on failure.
int OpenTemporary(const std::string& path, std::string& temp);

/// True for a name OpenTemporary makes, or the fixed "<name>.tmp" of earlier versions.
bool IsTemporaryName(std::string_view name);

}  // namespace platform
