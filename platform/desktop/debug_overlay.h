#pragma once
// The debug overlay (Dear ImGui), shown and hidden with F1: frame timings with the physics
// step's share and the physics world's figures, the draw figures, the lines the application
// gives (money, levels, coins, save file), the game's time scale (×0.25 … ×64), the switches the
// application offers (the sandbox SDK faults) and an inspector of the live scene's object tree.
//
// [X] frame, logic, physics step and render times with a running average; fps; draw calls and
//     instances; bodies, awake bodies and contact points
// [X] time scale buttons acting on the engine's clock
// [X] named lines, switches and the object tree supplied by the application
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

/// One object of the inspector's tree: its label, whether it is active itself, a line per
/// component, its first children and the count of the others.
struct OverlayNode {
  std::string label;
  bool active = true;
  std::vector<std::string> fields;
  std::vector<OverlayNode> children;
  std::size_t moreChildren = 0;
};

/// The children the inspector shows of one object: a pool of thousands stays readable and cheap.
constexpr std::size_t kInspectorChildren = 100;

/// What the overlay shows in one frame.
struct OverlayFrame {
  double logicMs = 0.0;    ///< the engine's frame (fixed steps, updates, routines, tweens)
  double physicsMs = 0.0;  ///< the physics world's steps within the engine's frame
  double renderMs = 0.0;   ///< building and submitting the draw calls
  double frameMs = 0.0;    ///< from one frame's start to the next
  int drawCalls = 0;
  std::size_t instances = 0;
  std::size_t bodies = 0, awakeBodies = 0, contacts = 0;   ///< the physics world now
  std::vector<std::pair<std::string, std::string>> lines;  ///< name, value
  /// The inspector's section is open: the application keeps `tree` filled (it may keep an older
  /// tree for a while rather than rebuild it every frame).
  bool treeOpen = false;
  std::vector<OverlayNode> tree;  ///< the scene's root objects
};

/// "physics: B bodies, A awake, C contacts, step S ms": the overlay's physics line.
std::string PhysicsLine(const OverlayFrame& frame);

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
  /// Whether the inspector's section was open when last drawn (it starts closed).
  bool treeOpen() const { return treeOpen_; }
  /// Draws the overlay over the frame when visible; the player's clicks flip `switches`.
  void Draw(const OverlayFrame& frame, std::vector<OverlaySwitch>& switches);

 private:
  bool ready_ = false;
  bool visible_ = false;
  bool treeOpen_ = false;
  double averageMs_ = 16.7;
};

}  // namespace desktop
