#include "app/record/session_recorder.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <system_error>
#include <vector>

#include "app/record/base64.h"
#include "platform/files.h"
#include "platform/time.h"

namespace app {
namespace {

SessionRecorder* current = nullptr;

// The shortest text that reads back as the same value.
template <class T>
std::string Exact(T value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// Raw bytes per data-file line: their base64 keeps the line well inside the script's limit.
constexpr std::size_t kChunkBytes = 2048;

}  // namespace

bool SessionRecorder::Open(const std::string& path, double frameDt, std::uint64_t seed,
                           const std::string& dataDir, std::string& error) {
  std::error_code ec;
  // A recording never replaces a file: it may be an earlier recording or the script itself.
  if (std::filesystem::exists(path, ec) || ec) {
    error = "cannot record to " + path + ": the file exists; name a new one";
    return false;
  }
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(dataDir, ec))
    if (entry.is_regular_file() && entry.path().filename() != platform::Files::kLockFileName)
      files.push_back(entry.path());
  if (ec) {
    error = "cannot record: the data folder " + dataDir + " cannot be read: " + ec.message();
    return false;
  }
  std::sort(files.begin(), files.end());
  out_.open(path, std::ios::binary);
  if (!out_) {
    error = "cannot record to " + path + ": it cannot be written";
    return false;
  }
  out_ << "# A recorded catbox session: replay it with catbox --headless --data-dir EMPTY-FOLDER "
          "--script FILE\n";
  Line("dt " + Exact(frameDt));
  Line("seed " + std::to_string(seed));
  Line("data-folder");
  for (const std::filesystem::path& file : files) {
    const std::optional<std::string> text = platform::Files::ReadAllText(file.string());
    if (!text) {
      error = "cannot record: " + file.string() + " cannot be read";
      // A recording without its starting files would replay another session.
      out_.close();
      std::filesystem::remove(path, ec);
      return false;
    }
    DataFile(file.filename().string(), *text);
  }
  current = this;
  platform::EngineBackend::SetInputListener(this);
  return true;
}

SessionRecorder::~SessionRecorder() {
  if (current != this) return;
  platform::EngineBackend::SetInputListener(nullptr);
  current = nullptr;
  Line("");
}

SessionRecorder* SessionRecorder::active() { return current; }

void SessionRecorder::Line(std::string_view line) {
  while (frames_ > 0) {
    const long n = std::min(frames_, kMaxFrames);
    out_ << "frames " << n << '\n';
    frames_ -= n;
  }
  if (!line.empty()) out_ << line << '\n';
  // Written out at once: a session that ends in a crash is the one most worth replaying.
  out_.flush();
}

void SessionRecorder::DataFile(std::string_view name, std::string_view bytes) {
  if (bytes.empty()) Line("data-file " + std::string(name));
  for (std::size_t at = 0; at < bytes.size(); at += kChunkBytes)
    Line("data-file " + std::string(name) + " " + Base64Encode(bytes.substr(at, kChunkBytes)));
}

void SessionRecorder::FrameRan() {
  // Only the window's debug overlay sets the scale, between frames: the frame that just ran is
  // the first one on the new scale.
  if (platform::Time::timeScale() != timeScale_) {
    timeScale_ = platform::Time::timeScale();
    Line("time-scale " + Exact(timeScale_));
  }
  ++frames_;
}

void SessionRecorder::Launched() {
  playerCloses_ = false;
  timeScale_ = 1.0f;  // a launch starts the clocks afresh
  Line("launch");
}

void SessionRecorder::PlayerClosesAdverts() {
  if (playerCloses_) return;
  playerCloses_ = true;
  Line("player-closes-adverts");
}

void SessionRecorder::AdvertClosed() { Line("close-advert"); }

void SessionRecorder::Command(const app::Command& cmd) {
  switch (cmd.kind) {
    case CommandKind::Press:
      Line("press " + cmd.text);
      break;
    case CommandKind::Rewarded:
      // The reward's log line names the line of the first script; the replay keeps it.
      Line("rewarded-as " + std::to_string(cmd.value > 0 ? cmd.value : cmd.line));
      break;
    case CommandKind::SetPref:
      Line("set-pref " + cmd.text + " " + std::to_string(cmd.value));
      break;
    case CommandKind::Dump:
      Line("dump " + cmd.text);
      break;
    case CommandKind::Seed:
      Line("seed " + std::to_string(cmd.seed));
      break;
    case CommandKind::DataFile:
      DataFile(cmd.text, cmd.bytes);
      break;
    case CommandKind::CloseAdvert:
      AdvertClosed();
      break;
    case CommandKind::PlayerClosesAdverts:
      PlayerClosesAdverts();
      break;
    case CommandKind::TimeScale:
      // Written when the frame after it runs, as a scale set by the overlay is.
      break;
    default:
      // Launches, frames, input and notices reach the recorder as they reach the engine.
      break;
  }
}

void SessionRecorder::Pointer(bool down, platform::Vec2 position) {
  Line(std::string("input pointer ") + (down ? "down " : "up ") + Exact(position.x) + " " +
       Exact(position.y));
}

void SessionRecorder::Key(const std::string& key) { Line("input key " + key); }

void SessionRecorder::Pause(bool paused) { Line(paused ? "pause" : "resume"); }

void SessionRecorder::Focus(bool focused) { Line(focused ? "focus on" : "focus off"); }

void SessionRecorder::ScreenSize(int width, int height) {
  Line("input screen " + std::to_string(width) + " " + std::to_string(height));
}

}  // namespace app
