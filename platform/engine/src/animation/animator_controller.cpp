/*
 * Builds controllers from JSON and caches those loaded by path. FromJson reads parameters, then
 * states, then the entry and the transitions, because each later part turns names into indices of
 * the earlier lists. Those indices are checked here and errors throw ConfigError, so an Animator
 * can use them directly. The lists must not be reordered once built.
 */
#include <map>

#include "platform/animation.h"
#include "platform/config_error.h"
#include "platform/json_reader.h"
#include "platform/resources.h"

namespace platform {

namespace {

using Controller = AnimatorController;

// A missing or non-string type becomes an empty string and ends in the error below.
Controller::ParameterType ReadType(const nlohmann::json& j, const std::string& file,
                                   const std::string& name) {
  const std::string type = j.is_string() ? j.get<std::string>() : std::string();
  if (type == "trigger") return Controller::ParameterType::Trigger;
  if (type == "bool") return Controller::ParameterType::Bool;
  if (type == "float") return Controller::ParameterType::Float;
  throw ConfigError(file + ": parameter \"" + name + "\" has unknown type \"" + type +
                    "\" (trigger, bool or float)");
}

// Reads a required string; a missing key and a value of another type give the same error, while an
// empty string is accepted.
std::string Name(const nlohmann::json& j, const char* key, const std::string& file,
                 const char* what) {
  const auto it = j.find(key);
  if (it == j.end() || !it->is_string())
    throw ConfigError(file + ": every " + what + " needs a \"" + key + "\" name");
  return it->get<std::string>();
}

// Throws where FindState would return -1, which keeps -1 free to mean "any" in a transition's
// from.
int StateIndex(const Controller& c, const std::string& name, const std::string& file) {
  const int i = c.FindState(name);
  if (i < 0) throw ConfigError(file + ": unknown state \"" + name + "\"");
  return i;
}

// The declared type of the parameter, not the JSON, decides how the condition compares, so all
// parameters must have been read by now. A trigger needs nothing beyond its name.
Controller::Condition ReadCondition(const Controller& c, const nlohmann::json& j,
                                    const std::string& file) {
  if (!j.is_object()) throw ConfigError(file + ": every condition must be a JSON object");
  const std::string name = Name(j, "parameter", file, "condition");
  Controller::Condition cond;
  cond.parameter = c.FindParameter(name);
  if (cond.parameter < 0) throw ConfigError(file + ": unknown parameter \"" + name + "\"");
  switch (c.parameters[static_cast<std::size_t>(cond.parameter)].type) {
    case Controller::ParameterType::Trigger:
      cond.mode = Controller::Condition::Mode::Set;
      break;
    case Controller::ParameterType::Bool: {
      const auto equals = j.find("equals");
      if (equals == j.end() || !equals->is_boolean())
        throw ConfigError(file + ": condition on bool \"" + name + "\" needs \"equals\"");
      cond.mode = Controller::Condition::Mode::Equals;
      // Uses the same 0 and 1 that SetBool stores, since the two are compared for equality.
      cond.threshold = equals->get<bool>() ? 1.0f : 0.0f;
      break;
    }
    case Controller::ParameterType::Float: {
      const auto greater = j.find("greater");
      const auto less = j.find("less");
      // If both bounds are present, "greater" wins and "less" is not looked at. A range such as 1
      // to 3 takes two conditions on the same parameter, as all conditions of a transition must
      // hold.
      const auto& bound = greater != j.end() ? greater : less;
      if (bound == j.end() || !bound->is_number())
        throw ConfigError(file + ": condition on float \"" + name +
                          "\" needs \"greater\" or \"less\"");
      cond.mode = greater != j.end() ? Controller::Condition::Mode::Greater
                                     : Controller::Condition::Mode::Less;
      cond.threshold = bound->get<float>();
      break;
    }
  }
  return cond;
}

// A string is the path of a separate clip file, and errors then name that file; anything else is
// read as a clip written inline. Each call builds its own clip, even for a path used before.
std::shared_ptr<const AnimationClip> ReadClip(const nlohmann::json& j, const std::string& file) {
  if (j.is_string()) {
    const std::string path = j.get<std::string>();
    return AnimationClip::FromJson(Resources::LoadAssetJson(path), path);
  }
  return AnimationClip::FromJson(j, file);
}

}  // namespace

// Repeated loads of one path share a single controller, which the cache keeps alive until the
// process ends. If loading throws, nothing has been stored, so the next call tries again.
std::shared_ptr<const AnimatorController> AnimatorController::Load(std::string_view relativePath) {
  // Keyed by the full path, so a process that switches assets folders reads the new files.
  static auto* cache = new std::map<std::string, std::shared_ptr<const AnimatorController>>;
  const std::string key = Resources::assetsDir() + "/" + std::string(relativePath);
  if (auto it = cache->find(key); it != cache->end()) return it->second;
  // Error messages carry the relative path, while the cache key carries the full one.
  const std::string file(relativePath);
  auto controller = FromJson(Resources::LoadAssetJson(relativePath), file);
  cache->emplace(key, controller);
  return controller;
}

std::shared_ptr<const AnimatorController> AnimatorController::FromJson(const nlohmann::json& j,
                                                                       const std::string& file) {
  if (!j.is_object()) throw ConfigError(file + ": a controller must be a JSON object");
  auto c = std::make_shared<AnimatorController>();
  c->file = file;
  for (const auto& p : j.value("parameters", nlohmann::json::array())) {
    if (!p.is_object()) throw ConfigError(file + ": every parameter must be a JSON object");
    Parameter param;
    param.name = Name(p, "name", file, "parameter");
    param.type = ReadType(p.value("type", nlohmann::json()), file, param.name);
    // Lookup returns the first match, so a second parameter of the same name could never be
    // reached.
    if (c->FindParameter(param.name) >= 0)
      throw ConfigError(file + ": parameter \"" + param.name + "\" appears twice");
    // Bools and numbers are both accepted whatever the parameter's type, and a bool is stored as 0
    // or 1: true on a float parameter gives 1.
    if (const auto d = p.find("default"); d != p.end()) {
      if (d->is_boolean())
        param.defaultValue = d->get<bool>() ? 1.0f : 0.0f;
      else if (d->is_number())
        param.defaultValue = d->get<float>();
      else
        throw ConfigError(file + ": default of \"" + param.name + "\" must be a bool or number");
    }
    // A trigger starts unset even if the file gives it a default.
    if (param.type == ParameterType::Trigger) param.defaultValue = 0.0f;
    c->parameters.push_back(std::move(param));
  }
  const auto states = j.find("states");
  // At least one state is required, so index 0 is a valid entry and the animator has a state to
  // play.
  if (states == j.end() || !states->is_array() || states->empty())
    throw ConfigError(file + ": a controller needs a \"states\" list");
  for (const auto& s : *states) {
    if (!s.is_object()) throw ConfigError(file + ": every state must be a JSON object");
    State state;
    state.name = Name(s, "name", file, "state");
    if (c->FindState(state.name) >= 0)
      throw ConfigError(file + ": state \"" + state.name + "\" appears twice");
    // The clip is optional; a state without one leaves the pose alone.
    if (const auto clip = s.find("clip"); clip != s.end()) state.clip = ReadClip(*clip, file);
    // Lets errors about a single field name the state as well as the file.
    const std::string where = file + " state \"" + state.name + "\"";
    state.speed = ReadFloat(s, "speed", 1.0f, where);
    state.loop = ReadBool(s, "loop", false, where);
    if (const auto sp = s.find("speedParameter"); sp != s.end()) {
      const std::string name = sp->is_string() ? sp->get<std::string>() : std::string();
      state.speedParameter = c->FindParameter(name);
      // The type is checked as well as the name, because Advance multiplies the raw value into the
      // playback rate.
      if (state.speedParameter < 0 ||
          c->parameters[static_cast<std::size_t>(state.speedParameter)].type !=
              ParameterType::Float)
        throw ConfigError(file + ": speed parameter \"" + name + "\" is not a float parameter");
    }
    c->states.push_back(std::move(state));
  }
  // Without an "entry" the first state listed is where playback begins.
  c->entry = j.contains("entry") ? StateIndex(*c, Name(j, "entry", file, "controller"), file) : 0;
  // Read after all states, so a transition may lead to a state listed further down.
  for (const auto& t : j.value("transitions", nlohmann::json::array())) {
    if (!t.is_object()) throw ConfigError(file + ": every transition must be a JSON object");
    Transition tr;
    const std::string from = Name(t, "from", file, "transition");
    // "any" is matched before state names, so a state called "any" can be the target of a
    // transition but not its source.
    tr.from = from == "any" ? -1 : StateIndex(*c, from, file);
    tr.to = StateIndex(*c, Name(t, "to", file, "transition"), file);
    for (const auto& cond : t.value("conditions", nlohmann::json::array()))
      tr.conditions.push_back(ReadCondition(*c, cond, file));
    // Measured in clip lengths, not seconds: 0.5 is halfway through the clip.
    if (const auto exit = t.find("exitTime"); exit != t.end()) {
      if (!exit->is_number()) throw ConfigError(file + ": \"exitTime\" must be a number");
      tr.hasExitTime = true;
      tr.exitTime = exit->get<float>();
    }
    // With neither, the transition would hold on every check and leave its state at once.
    if (tr.conditions.empty() && !tr.hasExitTime)
      throw ConfigError(file + ": transition from \"" + from +
                        "\" needs conditions or an \"exitTime\"");
    // File order is kept, and it decides which of several transitions that hold is taken.
    c->transitions.push_back(std::move(tr));
  }
  return c;
}

// The index returned also addresses an Animator's values_; -1 means there is no such parameter.
int AnimatorController::FindParameter(std::string_view name) const {
  for (std::size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindState(std::string_view name) const {
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

}  // namespace platform
