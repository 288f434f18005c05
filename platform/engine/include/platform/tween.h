#pragma once
// A small tween engine on game time. A tween animates one value of a target from its value when
// the tween starts (after its delay) to an end value over a duration, with an ease. Tweens are
// pooled; a Tween is a small handle that may be kept: once its tween has completed or been
// killed it reports inactive and its setters change nothing, even after a later tween took the
// pool slot. Kill(target) stops every tween of a target without completing it. A tween of a
// component, its transform or its object dies when that object is destroyed. Tweens advance in
// the order they were made; a tween made during Tick (by a callback) first advances in the next
// Tick.
#include <cstdint>
#include <functional>

#include "platform/math.h"

namespace platform {

class Component;
class GameObject;
class Transform;
class UIRect;
class CanvasGroup;
class Image;

enum class Ease { Default, Linear, InQuad, OutQuad, InCubic, OutSine, OutBack };

/// How a rotation tween turns: the shortest way to the end rotation, or through the Euler angles
/// as given, so that an end angle beyond 360 degrees makes whole turns.
enum class RotateMode { Fast, FastBeyond360 };

/// Evaluates an ease at t in 0..1 (Default is OutQuad, the library default).
float Evaluate(Ease ease, float t);

/// A handle to one tween (a default-made one refers to none). The setters return the handle, so
/// options chain in the statement that makes the tween.
class Tween {
 public:
  Tween SetEase(Ease ease) const;       ///< chooses the ease (Default unless set)
  Tween SetDelay(float seconds) const;  ///< waits before starting
  Tween SetLoops(int loops) const;      ///< restarts loops times in all; -1 endless
  Tween OnComplete(std::function<void()> callback) const;  ///< runs once when the last loop ends
  bool active() const;  ///< true until its tween completes or is killed

 private:
  friend class Tweens;
  std::uint32_t slot_ = 0;
  std::uint32_t generation_ = 0;  // the slot's generation when the tween was made; 0: none
};

class Tweens {
 public:
  static Tween Move(Transform& t, Vec3 to, float duration);       ///< world position
  static Tween LocalMove(Transform& t, Vec3 to, float duration);  ///< local position
  static Tween Scale(Transform& t, Vec3 to, float duration);      ///< local scale
  static Tween ScaleX(Transform& t, float to, float duration);    ///< local scale x only
  /// World rotation to Euler angles in degrees.
  static Tween Rotate(Transform& t, Vec3 toEuler, float duration,
                      RotateMode mode = RotateMode::Fast);
  /// Local rotation to Euler angles in degrees.
  static Tween LocalRotate(Transform& t, Vec3 toEuler, float duration,
                           RotateMode mode = RotateMode::Fast);
  static Tween SizeDelta(UIRect& r, Vec2 to, float duration);        ///< UI rectangle size
  static Tween Color(Image& i, platform::Color to, float duration);  ///< image colour
  static Tween Fade(CanvasGroup& g, float to, float duration);       ///< canvas-group alpha
  static Tween Fade(Image& i, float to, float duration);             ///< image colour alpha
  /// Animates a float from `from` to `to`, handing each value to `setter`; `target` identifies
  /// the tween for Kill.
  static Tween Value(const void* target, float from, float to, float duration,
                     std::function<void(float)> setter);
  /// A value tween owned by a component (chosen over the one above for any component pointer):
  /// it dies with the component's object, so its setter may use the component freely.
  static Tween Value(const Component* owner, float from, float to, float duration,
                     std::function<void(float)> setter);
  /// Stops every tween of `target` (no completion callbacks); returns how many were stopped.
  static int Kill(const void* target);
  /// Stops every tween whose target belongs to `object` (called when the object is destroyed).
  static int KillObject(const GameObject& object);
  static void KillAll();     ///< stops every tween (process restart)
  static int ActiveCount();  ///< number of running tweens

 private:
  friend class EngineBackend;
  static void Tick(float dt);  // advances every tween by `dt` game seconds (frame step 4)
  static Tween Handle(std::uint32_t slot);  // the handle of the tween now in `slot`
};

}  // namespace platform
