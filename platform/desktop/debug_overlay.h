#pragma once
// The debug overlay (Dear ImGui), shown and hidden with F1: frame timings, the draw figures, the
// lines the application gives (money, levels, coins, save file), the game's time scale
// (×0.25 … ×8) and the switches the application offers (the sandbox SDK faults).
//
// [X] frame, logic and render times with a running average; fps; draw calls and instances
// [X] time scale buttons acting on the engine's clock
// [X] named lines and switches supplied by the application each frame
// [ ] physics is not timed apart from the rest of the frame's logic
#include <string>
#include <utility>
#include <vector>

#include "platform/desktop/window.h"

union SDL_Event;

namespace desktop {

/// A switch the overlay shows; `value` is flipped when the player clicks it.
struct OverlaySwitch {
  std::string label;
  bool value = false;
};

/// What the overlay shows in one frame.
struct OverlayFrame {
  double logicMs = 0.0;   ///< the engine's frame (fixed steps, updates, routines, tweens)
  double renderMs = 0.0;  ///< building and submitting the draw calls
  double frameMs = 0.0;   ///< from one frame's start to the next
  int drawCalls = 0;
  std::size_t instances = 0;
  std::vector<std::pair<std::string, std::string>> lines;  ///< name, value
};

class DebugOverlay {
 public:
  DebugOverlay() = default;
  ~DebugOverlay();  ///< shuts Dear ImGui down (Shutdown)
  DebugOverlay(const DebugOverlay&) = delete;
  DebugOverlay& operator=(const DebugOverlay&) = delete;

  void Init(const Window& window);  ///< sets Dear ImGui up on the window's context (no ini file)
  void Shutdown();                  ///< frees Dear ImGui's GL objects while the context is current
  /// Gives an event to the overlay; true when the overlay takes it (F1, or a pointer over it).
  bool HandleEvent(const SDL_Event& event);
  bool visible() const { return visible_; }  ///< shown (F1 flips it)
  void SetVisible(bool v) { visible_ = v; }
  /// Draws the overlay over the frame when visible; the player's clicks flip `switches`.
  void Draw(const OverlayFrame& frame, std::vector<OverlaySwitch>& switches);

 private:
  bool ready_ = false;
  bool visible_ = false;
  double averageMs_ = 16.7;
};

}  // namespace desktop
