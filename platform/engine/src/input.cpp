/*
 * Buffers pointer and key reports from the front end and publishes them one frame at a time. The
 * Inject calls write to a pending record, BeginFrame moves it into the frame record, and the
 * button, position and key getters read the frame record, so their answers stay fixed until the
 * next BeginFrame. Both records sit in one shared static without a lock, so injecting and polling
 * must not run on different threads at once.
 */
#include "platform/input.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace platform {

namespace {

// What the front end reported since the last frame. A press and a release that both arrive before
// one frame still give that frame its down and up edges, so a quick tap is never lost.
struct Pending {
  bool held = false;
  bool wentDown = false;
  bool wentUp = false;
  Vec2 position{0.0f};
  std::vector<std::string> keys;
};

struct Frame {
  bool held = false;
  bool down = false;
  bool up = false;
  Vec2 position{0.0f};
  std::vector<std::string> keys;
};

struct State {
  Pending pending;
  Frame frame;
  bool multiTouch = true;
  int width = 1080;
  int height = 1920;
};

State& state() {
  static State s;
  return s;
}

}  // namespace

// Only index 0 is backed by the pointer; other buttons answer false.
bool Input::GetMouseButtonDown(int button) { return button == 0 && state().frame.down; }

bool Input::GetMouseButton(int button) { return button == 0 && state().frame.held; }

bool Input::GetMouseButtonUp(int button) { return button == 0 && state().frame.up; }

Vec2 Input::mousePosition() { return state().frame.position; }

bool Input::GetKeyDown(std::string_view key) {
  const auto& keys = state().frame.keys;
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

bool Input::IsKeyName(std::string_view key) {
  static constexpr std::string_view kWords[] = {"space", "enter", "escape", "tab",  "backspace",
                                                "up",    "down",  "left",   "right"};
  // Single characters must be lower-case letters or digits: "a" and "7" pass, "A" does not. An
  // empty key goes on to the word list and fails there.
  if (key.size() == 1) return (key[0] >= 'a' && key[0] <= 'z') || (key[0] >= '0' && key[0] <= '9');
  return std::find(std::begin(kWords), std::end(kWords), key) != std::end(kWords);
}

bool Input::multiTouchEnabled() { return state().multiTouch; }

void Input::SetMultiTouchEnabled(bool on) { state().multiTouch = on; }

int Input::screenWidth() { return state().width; }

int Input::screenHeight() { return state().height; }

void Input::SetScreenSize(int width, int height) {
  state().width = width;
  state().height = height;
}

void Input::InjectPointer(bool down, Vec2 position) {
  Pending& p = state().pending;
  // Edges come from comparing with the last report, so repeating down while already held adds no
  // second edge.
  if (down && !p.held) p.wentDown = true;
  if (!down && p.held) p.wentUp = true;
  p.held = down;
  p.position = position;
}

void Input::InjectKey(std::string key) { state().pending.keys.push_back(std::move(key)); }

void Input::BeginFrame() {
  State& s = state();
  s.frame.held = s.pending.held;
  s.frame.down = s.pending.wentDown;
  s.frame.up = s.pending.wentUp;
  s.frame.position = s.pending.position;
  // Swapping keeps both key buffers' capacity, so steady frames allocate nothing.
  std::swap(s.frame.keys, s.pending.keys);
  // After the swap this holds the previous frame's keys, which would otherwise show up again next
  // frame.
  s.pending.keys.clear();
  // Only the edges are cleared. held and position carry over, so a pointer resting without new
  // reports still reads as held.
  s.pending.wentDown = false;
  s.pending.wentUp = false;
}

// The screen size is kept.
void Input::Reset() {
  State& s = state();
  s.pending = Pending{};
  s.frame = Frame{};
  s.multiTouch = true;
}

}  // namespace platform
