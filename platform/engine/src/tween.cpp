/*
 * Runs timed changes of transforms, UI values and caller-supplied setters from a shared pool of
 * reusable slots. The factory methods fill a slot through NewSlot and return a handle made of slot
 * index and generation; the handle's setters adjust the tween while it is alive. Tick advances the
 * tweens in creation order: each waits out its delay, captures its start value, then writes eased
 * values until its last loop ends. Ending or killing a tween only marks it dead, and Compact
 * recycles the slot once no tick is under way.
 */
#include "platform/tween.h"

#include <cmath>
#include <deque>
#include <numbers>
#include <utility>
#include <vector>

#include "platform/main_thread.h"
#include "platform/object.h"
#include "platform/portable_math.h"
#include "platform/ui.h"

namespace platform {

namespace {

// The kind decides the type `target` is cast back to and which components of from/to count, so a
// new kind needs a case in both Capture and Apply.
enum class Kind : std::uint8_t {
  Move,
  LocalMove,
  Scale,
  ScaleX,
  Rotate,
  LocalRotate,
  SizeDelta,
  Color,
  FadeGroup,
  FadeImage,
  Value
};

// One tween's set-up and progress. Vector values use as many components of from/to as the kind
// needs; rotations in the shortest-way mode use fromQ/toQ instead.
struct TweenState {
  Kind kind = Kind::Value;
  RotateMode rotateMode = RotateMode::Fast;
  Ease ease = Ease::Default;
  bool alive = false;
  bool started = false;
  // Kill matches this address. For every kind but Value it is also the object written to, so it
  // must outlive the tween or be killed first.
  const void* target = nullptr;
  // Null for a Value tween made with a plain target pointer; KillObject then finds it only through
  // `target`.
  const GameObject* owner = nullptr;
  // Filled by Capture when the tween begins, except for Value, where the caller gives it.
  glm::vec4 from{0.0f};
  glm::vec4 to{0.0f};
  Quat fromQ{1, 0, 0, 0};
  Quat toQ{1, 0, 0, 0};
  float duration = 0.0f;
  float delay = 0.0f;
  // Time inside the current loop, not since the start: each finished loop subtracts one duration.
  double elapsed = 0.0;
  int loops = 1;  // -1: endless
  int loopsDone = 0;
  std::function<void()> onComplete;
  std::function<void(float)> setter;
};

struct Slot {
  TweenState state;
  std::uint32_t generation = 1;  // grows each time the slot is recycled: old handles lapse
};

// Slots live in a deque so that states keep their address when the pool grows. Finished and
// killed slots are only recycled by Compact, never in the middle of Tick, so a slot index appears
// at most once in `order`.
struct Pool {
  std::deque<Slot> slots;
  std::vector<std::uint32_t> free;
  std::vector<std::uint32_t> order;     // live slots in creation order
  std::vector<std::uint32_t> released;  // dead slots being recycled by Compact
  int alive = 0;
  bool ticking = false;
  bool compacting = false;
  bool dirty = false;
};

// Never freed, so that objects destroyed during process exit can still kill their tweens.
Pool& pool() {
  static auto* p = new Pool();
  return *p;
}

TweenState& StateOf(std::uint32_t slot) { return pool().slots[slot].state; }

// The early return keeps `alive` from being counted down twice when a tween is killed again before
// Compact has removed it.
void MarkDead(Pool& p, TweenState& s) {
  if (!s.alive) return;
  s.alive = false;
  --p.alive;
  p.dirty = true;
}

// Drops dead slots from the run order and recycles them. Releasing a callback may run destructors
// that kill or start tweens, so every callback is released before its slot becomes reusable.
void Compact(Pool& p) {
  // Nested calls return at once: during a tick the run order must not shrink, and during a
  // compaction the outer loop picks up the new work through `dirty`.
  if (!p.dirty || p.ticking || p.compacting) return;
  p.compacting = true;
  // Destroying a callback below may kill more tweens, which sets `dirty` again, so passes repeat
  // until one leaves nothing dead behind.
  while (p.dirty) {
    p.dirty = false;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < p.order.size(); ++i) {
      const std::uint32_t slot = p.order[i];
      if (p.slots[slot].state.alive)
        p.order[kept++] = slot;
      else
        p.released.push_back(slot);
    }
    p.order.resize(kept);
    for (std::size_t i = 0; i < p.released.size(); ++i) {
      TweenState& s = p.slots[p.released[i]].state;
      {
        // The locals take the callbacks and destroy them at the end of this block, when the state
        // no longer holds them. The slot is not yet in `free`, so a tween started by such a
        // destructor cannot land in it.
        std::function<void()> callback = std::move(s.onComplete);
        std::function<void(float)> setter = std::move(s.setter);
        s.onComplete = nullptr;
        s.setter = nullptr;
      }
      ++p.slots[p.released[i]].generation;
      p.free.push_back(p.released[i]);
    }
    p.released.clear();
  }
  p.compacting = false;
}

glm::vec4 Lerp(const glm::vec4& a, const glm::vec4& b, float t) { return a + (b - a) * t; }

glm::vec4 FromColor(const platform::Color& c) { return {c.r, c.g, c.b, c.a}; }

platform::Color ToColor(const glm::vec4& v) { return {v.x, v.y, v.z, v.w}; }

Transform& TransformOf(const TweenState& s) {
  return *static_cast<Transform*>(const_cast<void*>(s.target));
}

// The cast from void* is valid only for the exact type whose address was stored, which is why each
// factory method pairs its kind with one parameter type.
template <class T>
T& TargetAs(const TweenState& s) {
  return *static_cast<T*>(const_cast<void*>(s.target));
}

// Reads the start value from the target when the tween begins.
void Capture(TweenState& s) {
  switch (s.kind) {
    case Kind::Move:
      s.from = glm::vec4(TransformOf(s).position(), 0.0f);
      break;
    case Kind::LocalMove:
      s.from = glm::vec4(TransformOf(s).localPosition(), 0.0f);
      break;
    case Kind::Scale:
      s.from = glm::vec4(TransformOf(s).localScale(), 0.0f);
      break;
    case Kind::ScaleX:
      s.from.x = TransformOf(s).localScale().x;
      break;
    case Kind::Rotate:
    case Kind::LocalRotate: {
      const Transform& t = TransformOf(s);
      const Quat q = s.kind == Kind::Rotate ? t.rotation() : t.localRotation();
      // Both forms are stored: quaternions for the shortest way, Euler angles for FastBeyond360.
      // From 0 to 360 degrees, the quaternions describe the same orientation and nothing turns,
      // while the angles pass through 180 halfway.
      s.fromQ = q;
      s.toQ = EulerDegrees(Vec3(s.to));
      s.from = glm::vec4(ToEulerDegrees(q), 0.0f);
      break;
    }
    case Kind::SizeDelta:
      s.from = glm::vec4(TargetAs<UIRect>(s).sizeDelta, 0.0f, 0.0f);
      break;
    case Kind::Color:
      s.from = FromColor(TargetAs<Image>(s).color);
      break;
    case Kind::FadeGroup:
      s.from.x = TargetAs<CanvasGroup>(s).alpha;
      break;
    case Kind::FadeImage:
      s.from.x = TargetAs<Image>(s).color.a;
      break;
    case Kind::Value:
      break;  // the start value was given
  }
}

void SetRotation(const TweenState& s, Quat q) {
  Transform& t = TransformOf(s);
  if (s.kind == Kind::Rotate)
    t.SetRotation(q);
  else
    t.SetLocalRotation(q);
}

// Writes the value at eased progress `e`; `end` writes the end value exactly.
void Apply(TweenState& s, float e, bool end) {
  // At the end the target value is taken directly, because from + (to - from) can miss it by a
  // rounding error.
  const glm::vec4 v = end ? s.to : Lerp(s.from, s.to, e);
  switch (s.kind) {
    case Kind::Move:
      TransformOf(s).SetPosition(Vec3(v));
      break;
    case Kind::LocalMove:
      TransformOf(s).SetLocalPosition(Vec3(v));
      break;
    case Kind::Scale:
      TransformOf(s).SetLocalScale(Vec3(v));
      break;
    case Kind::ScaleX: {
      Transform& t = TransformOf(s);
      // Y and Z are read afresh at each write, so changes made to them by other code during the
      // tween are kept.
      t.SetLocalScale(Vec3(v.x, t.localScale().y, t.localScale().z));
      break;
    }
    case Kind::Rotate:
    case Kind::LocalRotate:
      if (s.rotateMode == RotateMode::FastBeyond360)
        SetRotation(s, EulerDegrees(Vec3(v)));
      else
        SetRotation(s, end ? s.toQ : glm::normalize(Slerp(s.fromQ, s.toQ, e)));
      break;
    case Kind::SizeDelta:
      TargetAs<UIRect>(s).sizeDelta = Vec2(v);
      break;
    case Kind::Color:
      TargetAs<Image>(s).color = ToColor(v);
      break;
    case Kind::FadeGroup:
      TargetAs<CanvasGroup>(s).alpha = v.x;
      break;
    case Kind::FadeImage:
      TargetAs<Image>(s).color.a = v.x;
      break;
    case Kind::Value:
      if (s.setter) s.setter(v.x);
      break;
  }
}

// Advances one tween; completes it (value, then callback) when its last loop ends.
void Advance(Pool& p, TweenState& s, float dt) {
  if (!s.alive) return;
  float step = dt;
  // Time left over from the delay goes into the tween: with a delay of 0.5 and steps of 0.2, the
  // third step leaves -0.1, so the tween begins 0.1 in. A delay set on a tween that has started
  // pauses it without capturing again.
  if (s.delay > 0.0f) {
    s.delay -= step;
    if (s.delay > 0.0f) return;
    step = -s.delay;
    s.delay = 0.0f;
  }
  if (!s.started) {
    // Captured after the delay rather than at creation, so the tween starts from wherever the
    // target is by then.
    Capture(s);
    s.started = true;
  }
  s.elapsed += step;
  bool finished = false;
  if (s.duration <= 0.0f) {
    // With no duration, any finite loop count ends at once; an endless tween writes its end value
    // on every tick instead.
    finished = s.loops >= 0;
  } else {
    // One long step may cross several loops. With duration 1, three loops and elapsed 2.5, two
    // loops are taken off and 0.5 of the third remains; the tween finishes when that remainder
    // reaches 1.
    while (s.elapsed >= s.duration) {
      if (s.loops >= 0 && s.loopsDone + 1 >= s.loops) {
        finished = true;
        break;
      }
      s.elapsed -= s.duration;
      ++s.loopsDone;
    }
  }
  if (!finished) {
    const float t = s.duration <= 0.0f ? 1.0f : static_cast<float>(s.elapsed / s.duration);
    Apply(s, Evaluate(s.ease, t), s.duration <= 0.0f);
    return;
  }
  Apply(s, 1.0f, true);
  if (!s.alive) return;  // the setter killed its own tween
  // Marked dead before the callback runs, so inside it the handle reads as inactive and a Kill on
  // the same target does not count this tween. The slot itself is not reused until the tick is
  // over.
  MarkDead(p, s);
  std::function<void()> callback = std::move(s.onComplete);
  s.onComplete = nullptr;
  if (callback) callback();
}

}  // namespace

float Evaluate(Ease ease, float t) {
  // Clamping applies to the input only; OutBack's result still goes past 1 on the way, about 1.088
  // at t = 0.5, and returns to exactly 1 at the end.
  t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::Default:
    case Ease::OutQuad:
      return t * (2.0f - t);
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutSine:
      return Sin(t * std::numbers::pi_v<float> * 0.5f);
    case Ease::OutBack: {
      constexpr float c1 = 1.70158f;
      constexpr float c3 = c1 + 1.0f;
      const float u = t - 1.0f;
      return 1.0f + c3 * u * u * u + c1 * u * u;
    }
  }
  return t;
}

namespace {

// The state of the running tween a handle refers to, or null once that tween has ended.
TweenState* Running(std::uint32_t slot, std::uint32_t generation) {
  CATBOX_MAIN_THREAD_ONLY("a tween handle");
  Pool& p = pool();
  // The generation rejects handles whose slot was recycled. The alive check below covers a tween
  // that ended during this tick, whose generation has not grown yet.
  if (slot >= p.slots.size() || p.slots[slot].generation != generation) return nullptr;
  TweenState& s = p.slots[slot].state;
  return s.alive ? &s : nullptr;
}

}  // namespace

// Like the other setters, does nothing once the tween has ended, and returns a copy of the handle
// so that calls can be chained.
Tween Tween::SetEase(Ease ease) const {
  if (TweenState* s = Running(slot_, generation_)) s->ease = ease;
  return *this;
}

Tween Tween::SetDelay(float seconds) const {
  if (TweenState* s = Running(slot_, generation_)) s->delay = seconds;
  return *this;
}

Tween Tween::SetLoops(int loops) const {
  if (TweenState* s = Running(slot_, generation_))
    s->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
  return *this;
}

Tween Tween::OnComplete(std::function<void()> callback) const {
  if (TweenState* s = Running(slot_, generation_)) s->onComplete = std::move(callback);
  return *this;
}

bool Tween::active() const { return Running(slot_, generation_) != nullptr; }

Tween Tweens::Handle(std::uint32_t slot) {
  Tween handle;
  handle.slot_ = slot;
  handle.generation_ = pool().slots[slot].generation;
  return handle;
}

namespace {

std::uint32_t NewSlot(Kind kind, const void* target, const GameObject* owner, glm::vec4 to,
                      float duration) {
  CATBOX_MAIN_THREAD_ONLY("making a tween");
  Pool& p = pool();
  std::uint32_t slot;
  if (!p.free.empty()) {
    slot = p.free.back();
    p.free.pop_back();
  } else {
    p.slots.emplace_back();
    slot = static_cast<std::uint32_t>(p.slots.size() - 1);
  }
  // A reused slot still holds its last tween's values, so they are reset here. The callbacks are
  // not, because Compact emptied them before freeing the slot.
  TweenState& s = StateOf(slot);
  s.kind = kind;
  s.rotateMode = RotateMode::Fast;
  s.ease = Ease::Default;
  s.alive = true;
  s.started = false;
  s.target = target;
  s.owner = owner;
  s.from = glm::vec4(0.0f);
  s.to = to;
  s.duration = duration;
  s.delay = 0.0f;
  s.elapsed = 0.0;
  s.loops = 1;
  s.loopsDone = 0;
  ++p.alive;
  p.order.push_back(slot);
  return slot;
}

}  // namespace

Tween Tweens::Move(Transform& t, Vec3 to, float duration) {
  return Handle(NewSlot(Kind::Move, &t, &t.gameObject(), glm::vec4(to, 0.0f), duration));
}

Tween Tweens::LocalMove(Transform& t, Vec3 to, float duration) {
  return Handle(NewSlot(Kind::LocalMove, &t, &t.gameObject(), glm::vec4(to, 0.0f), duration));
}

Tween Tweens::Scale(Transform& t, Vec3 to, float duration) {
  return Handle(NewSlot(Kind::Scale, &t, &t.gameObject(), glm::vec4(to, 0.0f), duration));
}

Tween Tweens::ScaleX(Transform& t, float to, float duration) {
  return Handle(NewSlot(Kind::ScaleX, &t, &t.gameObject(), glm::vec4(to, 0, 0, 0), duration));
}

Tween Tweens::Rotate(Transform& t, Vec3 toEuler, float duration, RotateMode mode) {
  const std::uint32_t slot =
      NewSlot(Kind::Rotate, &t, &t.gameObject(), glm::vec4(toEuler, 0.0f), duration);
  // Setting the mode after creation is early enough, since it is first read when a tick applies
  // the tween.
  StateOf(slot).rotateMode = mode;
  return Handle(slot);
}

Tween Tweens::LocalRotate(Transform& t, Vec3 toEuler, float duration, RotateMode mode) {
  const std::uint32_t slot =
      NewSlot(Kind::LocalRotate, &t, &t.gameObject(), glm::vec4(toEuler, 0.0f), duration);
  StateOf(slot).rotateMode = mode;
  return Handle(slot);
}

Tween Tweens::SizeDelta(UIRect& r, Vec2 to, float duration) {
  return Handle(NewSlot(Kind::SizeDelta, &r, &r.gameObject(), glm::vec4(to, 0, 0), duration));
}

Tween Tweens::Color(Image& i, platform::Color to, float duration) {
  return Handle(NewSlot(Kind::Color, &i, &i.gameObject(), FromColor(to), duration));
}

Tween Tweens::Fade(CanvasGroup& g, float to, float duration) {
  return Handle(NewSlot(Kind::FadeGroup, &g, &g.gameObject(), glm::vec4(to, 0, 0, 0), duration));
}

Tween Tweens::Fade(Image& i, float to, float duration) {
  return Handle(NewSlot(Kind::FadeImage, &i, &i.gameObject(), glm::vec4(to, 0, 0, 0), duration));
}

Tween Tweens::Value(const void* target, float from, float to, float duration,
                    std::function<void(float)> setter) {
  const std::uint32_t slot =
      NewSlot(Kind::Value, target, nullptr, glm::vec4(to, 0, 0, 0), duration);
  TweenState& s = StateOf(slot);
  s.from.x = from;
  s.setter = std::move(setter);
  return Handle(slot);
}

// Overload resolution prefers this version for a pointer to a class derived from Component, so
// such tweens get an owner and end with KillObject.
Tween Tweens::Value(const Component* owner, float from, float to, float duration,
                    std::function<void(float)> setter) {
  const std::uint32_t slot =
      NewSlot(Kind::Value, owner, &owner->gameObject(), glm::vec4(to, 0, 0, 0), duration);
  TweenState& s = StateOf(slot);
  s.from.x = from;
  s.setter = std::move(setter);
  return Handle(slot);
}

// Killed tweens keep the value they last wrote and their onComplete does not run. Returns how many
// were still alive.
int Tweens::Kill(const void* target) {
  CATBOX_MAIN_THREAD_ONLY("Tweens::Kill");
  Pool& p = pool();
  int killed = 0;
  for (std::uint32_t slot : p.order) {
    TweenState& s = StateOf(slot);
    if (s.alive && s.target == target) {
      // Marking runs no outside code, so `order` cannot change under this loop; callbacks are
      // destroyed only in Compact.
      MarkDead(p, s);
      ++killed;
    }
  }
  Compact(p);
  return killed;
}

int Tweens::KillObject(const GameObject& object) {
  CATBOX_MAIN_THREAD_ONLY("Tweens::KillObject");
  Pool& p = pool();
  int killed = 0;
  for (std::uint32_t slot : p.order) {
    TweenState& s = StateOf(slot);
    if (!s.alive) continue;
    if (s.owner == &object || s.target == &object || s.target == &object.transform()) {
      MarkDead(p, s);
      ++killed;
    }
  }
  Compact(p);
  return killed;
}

void Tweens::KillAll() {
  CATBOX_MAIN_THREAD_ONLY("Tweens::KillAll");
  Pool& p = pool();
  for (std::uint32_t slot : p.order) MarkDead(p, StateOf(slot));
  Compact(p);
}

// Tweens killed but not yet compacted are already left out.
int Tweens::ActiveCount() { return pool().alive; }

void Tweens::Tick(float dt) {
  CATBOX_MAIN_THREAD_ONLY("Tweens::Tick");
  Pool& p = pool();
  Compact(p);
  p.ticking = true;
  // Fixing the count here means a tween started by a callback first advances in the next tick, not
  // partway through this one.
  const std::size_t count = p.order.size();
  // Callbacks may start tweens (appended past `count`) or kill any tween (marked, not removed).
  for (std::size_t i = 0; i < count && i < p.order.size(); ++i)
    Advance(p, p.slots[p.order[i]].state, dt);
  p.ticking = false;
  Compact(p);
}

}  // namespace platform
