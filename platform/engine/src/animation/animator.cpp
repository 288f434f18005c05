/*
 * Plays a controller's states on the transforms below this object. SetController resolves each
 * curve's node once; after that every Update takes at most one transition, moves the clock and
 * writes the sampled pose. bindings_ runs parallel to the controller's states and to the curves of
 * their clips, and values_ runs parallel to its parameters, so the controller and both vectors
 * must change together. Triggers, bools and floats all live in values_ as floats.
 */
#include <cmath>

#include "platform/animation.h"
#include "platform/config_error.h"
#include "platform/time.h"

namespace platform {

namespace {

using Controller = AnimatorController;

// Gives currentState something lasting to return by reference when there is no controller.
const std::string kNoState;

}  // namespace

void Animator::SetController(std::string_view relativePath) {
  SetController(AnimatorController::Load(relativePath));
}

// The controller must not be null, since its states are read at once. Bindings are built in a
// local first, so a missing node throws while the previous controller and its bindings are still
// in place.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  std::vector<std::vector<GameObject*>> bindings;
  for (const Controller::State& state : controller->states) {
    // A state without a clip still gets an empty entry; otherwise the indices of bindings_ would
    // drift from those of the states.
    std::vector<GameObject*>& nodes = bindings.emplace_back();
    if (!state.clip) continue;
    for (const AnimationCurve& curve : state.clip->curves) {
      // An empty path means the animator's own transform.
      Transform* t = curve.node.empty() ? &transform() : transform().Find(curve.node);
      if (!t)
        throw ConfigError(state.clip->file + ": node \"" + curve.node +
                          "\" does not exist under \"" + gameObject().Path() + "\"");
      nodes.push_back(&t->gameObject());
    }
  }
  controller_ = std::move(controller);
  bindings_ = std::move(bindings);
  Restart();
}

void Animator::RemapReferences(const ReferenceMap& map) {
  // The bindings are raw pointers, so each must go through the map, or Sample would go on moving
  // the objects they named before.
  for (auto& nodes : bindings_)
    for (GameObject*& node : nodes) node = map.Map(node);
}

// Enabling starts over from the entry state, so parameter values set earlier return to their
// defaults.
void Animator::OnEnable() {
  if (controller_) Restart();
}

// Needs a controller; both callers make sure of one. The values are pushed in parameter order,
// which is what lets a parameter index address values_.
void Animator::Restart() {
  values_.clear();
  for (const Controller::Parameter& p : controller_->parameters) values_.push_back(p.defaultValue);
  state_ = controller_->entry;
  time_ = 0.0f;
}

void Animator::Update() { Advance(Time::deltaTime()); }

// Turns a name into an index of values_. It throws when there is no controller, no such name or a
// different type, so the accessors below can index without a check; SetBool on a float parameter,
// for example, throws.
int Animator::Parameter(std::string_view name, Controller::ParameterType type) const {
  const int i = controller_ ? controller_->FindParameter(name) : -1;
  if (i < 0 || controller_->parameters[static_cast<std::size_t>(i)].type != type) {
    const char* kind = type == Controller::ParameterType::Trigger ? "trigger"
                       : type == Controller::ParameterType::Bool  ? "bool"
                                                                  : "float";
    throw ConfigError(
        (controller_ ? controller_->file : "animator on \"" + gameObject().Path() + "\"") +
        ": no " + kind + " parameter \"" + std::string(name) + "\"");
  }
  return i;
}

void Animator::SetTrigger(std::string_view name) {
  // Stays set across frames until a transition that tests it fires, ResetTrigger clears it or the
  // animator restarts.
  values_[static_cast<std::size_t>(Parameter(name, Controller::ParameterType::Trigger))] = 1.0f;
}
void Animator::ResetTrigger(std::string_view name) {
  values_[static_cast<std::size_t>(Parameter(name, Controller::ParameterType::Trigger))] = 0.0f;
}
bool Animator::IsTriggerSet(std::string_view name) const {
  return values_[static_cast<std::size_t>(Parameter(name, Controller::ParameterType::Trigger))] !=
         0.0f;
}
void Animator::SetBool(std::string_view name, bool value) {
  values_[static_cast<std::size_t>(Parameter(name, Controller::ParameterType::Bool))] =
      value ? 1.0f : 0.0f;
}
bool Animator::GetBool(std::string_view name) const {
  return values_[static_cast<std::size_t>(Parameter(name, Controller::ParameterType::Bool))] !=
         0.0f;
}
void Animator::SetFloat(std::string_view name, float value) {
  values_[static_cast<std::size_t>(Parameter(name, Controller::ParameterType::Float))] = value;
}
float Animator::GetFloat(std::string_view name) const {
  return values_[static_cast<std::size_t>(Parameter(name, Controller::ParameterType::Float))];
}

const std::string& Animator::currentState() const {
  return controller_ ? controller_->states[static_cast<std::size_t>(state_)].name : kNoState;
}

// Counts clip lengths played and is not wrapped: 5 seconds into a 2 second clip gives 2.5, looping
// or not. A state with no clip, or one of zero length, counts as finished with 1.
float Animator::NormalizedTime() const {
  const auto& clip = controller_->states[static_cast<std::size_t>(state_)].clip;
  return clip && clip->length > 0.0f ? time_ / clip->length : 1.0f;
}

bool Animator::Holds(const Controller::Transition& t) const {
  // Since the time is not wrapped, an exit time of 0.9 stays satisfied in later loops too, not
  // just at the end of each one.
  if (t.hasExitTime && NormalizedTime() < t.exitTime) return false;
  for (const Controller::Condition& c : t.conditions) {
    const float v = values_[static_cast<std::size_t>(c.parameter)];
    switch (c.mode) {
      case Controller::Condition::Mode::Set:
        if (v == 0.0f) return false;
        break;
      case Controller::Condition::Mode::Equals:
        // Exact comparison works here because SetBool stores exactly 0 or 1, the same two values
        // ReadCondition uses as thresholds.
        if (v != c.threshold) return false;
        break;
      case Controller::Condition::Mode::Greater:
        if (!(v > c.threshold)) return false;
        break;
      case Controller::Condition::Mode::Less:
        if (!(v < c.threshold)) return false;
        break;
    }
  }
  return true;
}

// Transitions are judged before the clock moves, so exit times are compared with the time reached
// by the previous call.
void Animator::Advance(float dt) {
  if (!controller_) return;
  // "any" transitions first, then the current state's; an "any" transition never re-enters
  // the state already playing, so a held bool does not restart it every frame.
  const Controller::Transition* fired = nullptr;
  for (int pass = 0; pass < 2 && !fired; ++pass) {
    for (const Controller::Transition& t : controller_->transitions) {
      // Pass 0 keeps transitions with from -1, pass 1 those leaving the current state. Within a
      // pass the first one that holds wins, so their order in the controller is their priority.
      if (pass == 0 ? (t.from != -1 || t.to == state_) : t.from != state_) continue;
      if (Holds(t)) {
        fired = &t;
        break;
      }
    }
  }
  if (fired) {
    // Only the triggers this transition tests are used up; others stay set for a later one.
    for (const Controller::Condition& c : fired->conditions)
      if (controller_->parameters[static_cast<std::size_t>(c.parameter)].type ==
          Controller::ParameterType::Trigger)
        values_[static_cast<std::size_t>(c.parameter)] = 0.0f;
    state_ = fired->to;
    // The new state then receives this call's whole dt below, so its first pose is already one
    // step in.
    time_ = 0.0f;
  }
  const Controller::State& state = controller_->states[static_cast<std::size_t>(state_)];
  float rate = speed * state.speed;
  // The parameter scales the other two speeds: 1 * 2 * 0.5 gives rate 1, and a value of 0 freezes
  // the state.
  if (state.speedParameter >= 0) rate *= values_[static_cast<std::size_t>(state.speedParameter)];
  time_ += dt * rate;
  Sample();
}

void Animator::Sample() {
  const Controller::State& state = controller_->states[static_cast<std::size_t>(state_)];
  // Without a clip nothing is written, so the nodes keep the pose they had.
  if (!state.clip) return;
  const AnimationClip& clip = *state.clip;
  float t = time_;
  // Wraps or clamps a copy, because NormalizedTime needs time_ to keep growing. With length 2 and
  // time 5, a looping state samples at 1 and any other holds at 2. The length check keeps fmod
  // from dividing by zero.
  if (clip.length > 0.0f)
    t = state.loop ? std::fmod(time_, clip.length) : std::min(time_, clip.length);
  const auto& nodes = bindings_[static_cast<std::size_t>(state_)];
  for (std::size_t i = 0; i < clip.curves.size(); ++i) {
    Transform& node = nodes[i]->transform();
    switch (clip.curves[i].property) {
      case AnimationCurve::Property::Position:
        node.SetLocalPosition(clip.SampleVector(i, t));
        break;
      case AnimationCurve::Property::Rotation:
        node.SetLocalRotation(clip.SampleRotation(i, t));
        break;
      case AnimationCurve::Property::Scale:
        node.SetLocalScale(clip.SampleVector(i, t));
        break;
    }
  }
}

}  // namespace platform
