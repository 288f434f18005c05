#pragma once
// The retained UI model. Logic only touches the model; the desktop front end draws it and
// headless runs hit-test it. A UI element is an object with a UIRect: a rectangle anchored at a
// point of its parent's rectangle (anchor 0..1 on each axis), offset by anchoredPosition pixels,
// of sizeDelta pixels, scaled and rotated by its transform. The root rectangle is the screen.
// Screen coordinates: pixels, origin bottom-left, y up.
#include <string>

#include "platform/event.h"
#include "platform/math.h"
#include "platform/object.h"

namespace platform {

/// A rectangle of the UI; the hit tests see every live one whose object is active.
class UIRect final : public Component {
 public:
  CATBOX_COMPONENT(UIRect)
  Vec2 anchor{0.5f, 0.5f};         ///< point of the parent rectangle the element hangs from
  Vec2 anchoredPosition{0.0f};     ///< offset of the element's centre from the anchor
  Vec2 sizeDelta{100.0f, 100.0f};  ///< width and height in pixels before scaling
  bool raycastTarget = true;       ///< whether the pointer-over-UI test sees this element
  /// Fills its parent's rectangle (the screen, for a root) whatever `sizeDelta` says, as a canvas
  /// and its full-screen panels do on a screen of any shape.
  bool stretch = false;
  /// Screen-space centre and half-extents after the parents' layout and scales.
  void ScreenRect(Vec2& center, Vec2& halfExtents) const;
  /// True when the screen point lies inside the rectangle.
  bool Contains(Vec2 screenPoint) const;
};

/// Marks the root of a UI tree drawn as one canvas; UI elements find theirs among their parents.
class Canvas : public Component {
 public:
  CATBOX_COMPONENT(Canvas)
  /// The nearest canvas on `element` or its parents, or null.
  static Canvas* Of(const GameObject& element);
};

/// Alpha of an element and its children.
class CanvasGroup : public Component {
 public:
  CATBOX_COMPONENT(CanvasGroup)
  float alpha = 1.0f;
  bool blocksRaycasts = true;  ///< false lets the pointer through
};

/// A coloured image with a fill amount.
class Image : public Component {
 public:
  CATBOX_COMPONENT(Image)
  platform::Color color{};
  float fillAmount = 1.0f;
  std::string sprite;  ///< resource name of the picture (drawing only)
};

/// A text label.
class Text : public Component {
 public:
  CATBOX_COMPONENT(Text)
  std::string text;
  float fontSize = 36.0f;
  platform::Color color{};
};

/// A text drawn at its object's world position, facing the camera: the floating numbers over the
/// field. Its size is in world units.
class WorldText : public Component {
 public:
  CATBOX_COMPONENT(WorldText)
  std::string text;
  float fontSize = 0.2f;  ///< height of a line in world units
  platform::Color color{1, 1, 1, 1};
};

/// A small picture drawn at its object's UI rectangle, above the other elements of its canvas:
/// the money particles that fly to the money label.
class UIParticle : public Component {
 public:
  CATBOX_COMPONENT(UIParticle)
  std::string sprite;  ///< resource name of the picture (drawing only)
  platform::Color color{1, 1, 1, 1};
};

/// A button's click listeners: scene-bound listeners (authored) apart from run-time ones.
class ButtonClickedEvent {
 public:
  using Handler = Delegate<>;
  void AddListener(const Handler& h) { runtime_.Add(h); }        ///< adds a run-time listener
  void RemoveListener(const Handler& h) { runtime_.Remove(h); }  ///< removes a run-time listener
  void RemoveAllListeners() { runtime_.Clear(); }  ///< removes every run-time listener
  void AddPersistentListener(const Handler& h) { bound_.Add(h); }  ///< scene assembly only
  int GetRuntimeListenerCount() const { return static_cast<int>(runtime_.Count()); }
  /// Runs the scene-bound listeners, then the run-time ones.
  void Invoke() {
    bound_.Raise();
    runtime_.Raise();
  }

 private:
  Event<> bound_;
  Event<> runtime_;
};

/// A clickable element.
class Button : public Component {
 public:
  CATBOX_COMPONENT(Button)
  Button() = default;
  Button(const Button& o) : Component(o), interactable(o.interactable) {}
  bool interactable = true;
  ButtonClickedEvent onClick;
};

/// What became of a click: done, or why it was refused (Missed: no button under the point).
enum class ClickResult { Clicked, Hidden, NotInteractable, TouchOff, Missed };

class UI {
 public:
  static bool touchEnabled();            ///< the UI-wide touch switch (the canvas takes touches)
  static void SetTouchEnabled(bool on);  ///< switches UI touch input on or off
  /// True when a visible, raycast-target element with alpha above 0 lies under the point. Only
  /// elements with an image, a text or a button count (layout containers let the pointer through);
  /// while UI touch is off nothing does. While an overlay holds the pointer, every point does.
  static bool IsPointerOverUI(Vec2 screenPoint);
  /// True in a frame in which an overlay drawn over the game holds the pointer: its presses and
  /// releases are the overlay's alone.
  static bool pointerOverOverlay();
  /// Clicks `button` as a player would; refused when it is hidden, not interactable or UI touch
  /// is off.
  static ClickResult Click(Button& button);
  /// Clicks at a screen point as a player would: the top-most element under the point takes the
  /// press and hands it to the button on it or on its nearest ancestor; an element with no such
  /// button swallows it (Missed). Top-most: later in a depth-first walk of a shared root; between
  /// different roots, the rectangle made later.
  static ClickResult ClickAt(Vec2 screenPoint);
  /// The effective alpha of an element: the product of its and its parents' canvas groups.
  static float EffectiveAlpha(const GameObject& element);
  static void Reset();  ///< touch back on (process restart)
};

}  // namespace platform
