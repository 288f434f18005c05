#pragma once
// Keyframed animation: clips that move named nodes under an animator's object (position,
// rotation, scale), and authored state machines whose transitions follow the animator's
// parameters (trigger, bool, float).
//
// A controller file (JSON under the assets folder, e.g. "animation/box.json"):
//   { "parameters": [ { "name": "Get", "type": "trigger" },
//                     { "name": "Fever", "type": "bool", "default": false },
//                     { "name": "Blend", "type": "float", "default": 1 } ],
//     "entry": "Idle",
//     "states": [ { "name": "Idle", "clip": "animation/box_idle.json", "loop": true },
//                 { "name": "Grab", "clip": { ...a clip inline... }, "speed": 1.5,
//                   "speedParameter": "Blend" } ],
//     "transitions": [ { "from": "Idle", "to": "Grab", "conditions": [ { "parameter": "Get" } ] },
//                      { "from": "Grab", "to": "Idle", "exitTime": 1 },
//                      { "from": "any", "to": "Idle",
//                        "conditions": [ { "parameter": "Fever", "equals": false } ] } ] }
// A clip (its own file, or inline):
//   { "length": 1.0,
//     "curves": [ { "node": "Cat/HandL", "property": "position",
//                   "keys": [ [0, [0, 0, 0]], [0.5, [0, 0.4, 0.3]], [1, [0, 0, 0]] ] },
//                 { "node": "Cat/HandL", "property": "rotation", "keys": [ [0, [0, 0, 0]] ] } ] }
// "node" is a "/"-separated path of child names below the animator's object ("" is the object
// itself); rotation keys are Euler angles in degrees; values between keys are interpolated
// linearly (rotations spherically) and held before the first and after the last key.
// Conditions: a trigger holds while set (and is used up by the transition it fires); a bool
// compares with "equals"; a float with "greater" or "less". "exitTime" (a fraction of the
// state's clip) makes a transition wait until the state has played that far. Transitions are
// tried "any" first, then the current state's, in file order; at most one fires per frame and
// the switch is immediate. A trigger no transition uses stays set until one does.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"

namespace platform {

/// One keyframed property of one node.
struct AnimationCurve {
  enum class Property { Position, Rotation, Scale };
  struct Key {
    float time;
    Vec3 value;     ///< position or scale, or the Euler angles of a rotation key
    Quat rotation;  ///< rotation keys only
  };
  std::string node;  ///< path below the animator's object
  Property property = Property::Position;
  std::vector<Key> keys;  ///< by ascending time
};

/// A keyframed clip.
class AnimationClip {
 public:
  /// Reads a clip from its JSON; `file` names it in errors (ConfigError).
  static std::shared_ptr<const AnimationClip> FromJson(const nlohmann::json& j,
                                                       const std::string& file);
  std::string file;     ///< the file the clip was read from
  float length = 0.0f;  ///< seconds; the last key's time when not given
  std::vector<AnimationCurve> curves;
  /// The value of curve `index` at `time` (position/scale or, for rotations, see SampleRotation).
  Vec3 SampleVector(std::size_t index, float time) const;
  Quat SampleRotation(std::size_t index, float time) const;  ///< a rotation curve at `time`
};

/// An authored state machine with its parameters.
class AnimatorController {
 public:
  enum class ParameterType { Trigger, Bool, Float };
  struct Parameter {
    std::string name;
    ParameterType type = ParameterType::Trigger;
    float defaultValue = 0.0f;
  };
  struct Condition {
    enum class Mode { Set, Equals, Greater, Less };
    int parameter = 0;
    Mode mode = Mode::Set;
    float threshold = 0.0f;  ///< the bool (0/1) or float compared with
  };
  struct Transition {
    int from = -1;  ///< state index, -1 for any state
    int to = 0;
    std::vector<Condition> conditions;
    bool hasExitTime = false;
    float exitTime = 0.0f;  ///< fraction of the from-state's clip
  };
  struct State {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;  ///< may be null: a state that moves nothing
    float speed = 1.0f;
    int speedParameter = -1;  ///< float parameter multiplying the speed, or -1
    bool loop = false;
  };

  /// The controller at `relativePath` under the assets folder, read once per process; a
  /// ConfigError names the file and the bad item.
  static std::shared_ptr<const AnimatorController> Load(std::string_view relativePath);
  /// Reads a controller from its JSON; clips named by path are loaded from the assets folder.
  static std::shared_ptr<const AnimatorController> FromJson(const nlohmann::json& j,
                                                            const std::string& file);
  int FindParameter(std::string_view name) const;  ///< index of a parameter, or -1
  int FindState(std::string_view name) const;      ///< index of a state, or -1

  std::string file;
  std::vector<Parameter> parameters;
  std::vector<State> states;
  std::vector<Transition> transitions;
  int entry = 0;
};

/// Plays a controller's state machine on the nodes below its object, once per frame in Update.
/// Deactivating the object and activating it again starts over at the entry state with the
/// parameters at their defaults.
class Animator : public Component {
 public:
  CATBOX_COMPONENT(Animator)
  Animator() = default;
  Animator(const Animator&) = default;
  void OnEnable() override;
  void Update() override;
  void RemapReferences(const ReferenceMap& map) override;

  /// Loads the controller at `relativePath` and binds its clips' nodes below this object: a
  /// ConfigError names the clip file and the node when a node does not exist.
  void SetController(std::string_view relativePath);
  /// Uses an already loaded controller, binding as SetController does.
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const AnimatorController* controller() const { return controller_.get(); }

  float speed = 1.0f;  ///< playback speed of every state

  /// Parameter setters and getters; a name the controller lacks is a ConfigError.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  bool IsTriggerSet(std::string_view name) const;  ///< true while a trigger waits to be used

  const std::string& currentState() const;   ///< the name of the playing state
  float stateTime() const { return time_; }  ///< seconds played in the current state
  /// Advances by `dt` seconds: one transition check, then the clip moves its nodes.
  void Advance(float dt);

 private:
  int Parameter(std::string_view name, AnimatorController::ParameterType type) const;
  bool Holds(const AnimatorController::Transition& t) const;
  float NormalizedTime() const;
  void Sample();
  void Restart();

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<std::vector<GameObject*>> bindings_;  // per state, per clip curve
  std::vector<float> values_;
  int state_ = 0;
  float time_ = 0.0f;
};

}  // namespace platform
