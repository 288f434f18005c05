#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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

}  // namespace

bool WriteWhole(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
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

std::optional<std::string> Files::ReadAllText(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string text;
  char chunk[4096];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {  // a folder, or a read error
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    text.append(chunk, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return text;
}

bool Files::WriteAllTextAtomic(const std::string& path, std::string_view text) {
  // The rename is atomic: a reader, or a killed process, sees the old content or the new one,
  // never a part. No fsync: the guarantee covers a killed process, not a lost power supply.
  const std::string temp = path + ".tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const bool written = WriteWhole(fd, text.data(), text.size());
  const bool closed = ::close(fd) == 0;
  if (!written || !closed || ::rename(temp.c_str(), path.c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}

bool Files::Move(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace platform
