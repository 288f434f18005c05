#pragma once
// Writes a session as a script that replays it headless to the same dumps and save: the frame
// step, the seed and the starting data folder's files first, then each launch, every pointer
// state, key, screen size, pause and focus notice the front end hands the engine with the frames
// between them, the time scale the debug overlay sets, the script's own clicks, rewards,
// preferences and dumps, and the player's advert closes. One recorder is active at a time; the
// parts of the program that act outside the engine's input (the script runner, the launch, the
// window's advert cards) tell it through active().
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

#include "app/script.h"
#include "platform/backend/engine_backend.h"

namespace app {

class SessionRecorder final : public platform::InputListener {
 public:
  /// Starts writing to `path` (which must not exist yet); false with `error` when it cannot.
  bool Open(const std::string& path, double frameDt, std::uint64_t seed, const std::string& dataDir,
            std::string& error);
  /// Writes the frames still pending and closes the file; the recorder stops listening.
  ~SessionRecorder() override;

  /// The recorder that is listening, or null.
  static SessionRecorder* active();

  void Launched();                        ///< a launch (start, restart, or the window's own)
  void PlayerClosesAdverts();             ///< full-screen adverts now wait for the player's close
  void AdvertClosed();                    ///< the player closed the full-screen advert
  void Command(const app::Command& cmd);  ///< a script command that acts outside the input

  void Pointer(bool down, platform::Vec2 position) override;
  void Key(const std::string& key) override;
  void Pause(bool paused) override;
  void Focus(bool focused) override;
  void ScreenSize(int width, int height) override;
  void FrameRan() override;

 private:
  void Line(std::string_view line);  // writes the pending frames, then `line`
  void DataFile(std::string_view name, std::string_view bytes);

  std::ofstream out_;
  long frames_ = 0;            // frames run since the last line
  bool playerCloses_ = false;  // already said since the last launch
  float timeScale_ = 1.0f;     // the game clock's scale as last written
};

}  // namespace app
