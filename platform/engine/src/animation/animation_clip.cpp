/*
 * Turns clip JSON into curves of timed keys and samples those curves at a given time. FromJson
 * does all the checking and throws ConfigError on bad input, so the samplers can rely on curves
 * that have at least one key and strictly growing key times. Both samplers go through Segment,
 * which gives a key index and a fraction, and then blend either vectors or rotations.
 */
#include <algorithm>

#include "platform/animation.h"
#include "platform/config_error.h"
#include "platform/json_reader.h"

namespace platform {

namespace {

// A value that is not a string becomes an empty name and ends in the same error as an unknown one.
AnimationCurve::Property ReadProperty(const nlohmann::json& j, const std::string& file) {
  const std::string name = j.is_string() ? j.get<std::string>() : std::string();
  if (name == "position") return AnimationCurve::Property::Position;
  if (name == "rotation") return AnimationCurve::Property::Rotation;
  if (name == "scale") return AnimationCurve::Property::Scale;
  throw ConfigError(file + ": unknown curve property \"" + name +
                    "\" (position, rotation or scale)");
}

// The key pair around `time`, and how far between them it lies.
template <class Keys>
std::pair<std::size_t, float> Segment(const Keys& keys, float time) {
  // Before the first key the curve holds its first value; nothing is extrapolated.
  if (keys.size() == 1 || time <= keys.front().time) return {0, 0.0f};
  // The last index has no successor, so it is paired with fraction 0, which tells callers not to
  // read the key after it.
  if (time >= keys.back().time) return {keys.size() - 1, 0.0f};
  // Finds the first key strictly later than a time between the two ends, so the key before it
  // exists as well. With keys at 0, 1 and 3 and time 1.5, next is index 2, i is 1 and the fraction
  // is 0.5 / 2 = 0.25.
  const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                     [](float t, const auto& k) { return t < k.time; });
  const std::size_t i = static_cast<std::size_t>(next - keys.begin()) - 1;
  const float span = keys[i + 1].time - keys[i].time;
  return {i, span > 0.0f ? (time - keys[i].time) / span : 0.0f};
}

}  // namespace

std::shared_ptr<const AnimationClip> AnimationClip::FromJson(const nlohmann::json& j,
                                                             const std::string& file) {
  if (!j.is_object()) throw ConfigError(file + ": a clip must be a JSON object");
  auto clip = std::make_shared<AnimationClip>();
  clip->file = file;
  const auto curves = j.find("curves");
  if (curves == j.end() || !curves->is_array())
    throw ConfigError(file + ": a clip needs a \"curves\" list");
  // Starts at 0, so an empty curve list gives a default length of 0.
  float last = 0.0f;
  for (const auto& c : *curves) {
    if (!c.is_object()) throw ConfigError(file + ": every curve must be a JSON object");
    AnimationCurve curve;
    const auto node = c.find("node");
    if (node == c.end() || !node->is_string())
      throw ConfigError(file + ": every curve needs a \"node\" path");
    curve.node = node->get<std::string>();
    curve.property = ReadProperty(c.value("property", nlohmann::json()), file);
    const auto keys = c.find("keys");
    if (keys == c.end() || !keys->is_array() || keys->empty())
      throw ConfigError(file + ": curve of \"" + curve.node + "\" needs at least one key");
    for (const auto& k : *keys) {
      if (!k.is_array() || k.size() != 2 || !k[0].is_number())
        throw ConfigError(file + ": a key of \"" + curve.node + "\" must be [time, [x, y, z]]");
      AnimationCurve::Key key{k[0].get<float>(), Vec3Of(k[1], file, "a key of " + curve.node),
                              Quat(1, 0, 0, 0)};
      // Equal times are refused as well as falling ones; the binary search in Segment needs sorted
      // keys, and distinct times keep its spans above zero.
      if (!curve.keys.empty() && key.time <= curve.keys.back().time)
        throw ConfigError(file + ": keys of \"" + curve.node + "\" must grow in time");
      // Filled in for every key whatever the property, but read only by SampleRotation. Blending
      // then works on quaternions, not on the raw angles.
      key.rotation = EulerDegrees(key.value);
      curve.keys.push_back(key);
    }
    last = std::max(last, curve.keys.back().time);
    clip->curves.push_back(std::move(curve));
  }
  // Without a "length" the clip ends at the latest key of all its curves. A longer explicit length
  // makes curves hold their last value: keys up to 2 with length 3 hold for the final second.
  clip->length = ReadFloat(j, "length", last, file, {.low = 0, .says = "a number of seconds"});
  return clip;
}

Vec3 AnimationClip::SampleVector(std::size_t index, float time) const {
  const auto& keys = curves[index].keys;
  const auto [i, f] = Segment(keys, time);
  // The test for 0 is more than a shortcut: at the last key, keys[i + 1] would lie past the end.
  return f == 0.0f ? keys[i].value : glm::mix(keys[i].value, keys[i + 1].value, f);
}

Quat AnimationClip::SampleRotation(std::size_t index, float time) const {
  const auto& keys = curves[index].keys;
  const auto [i, f] = Segment(keys, time);
  return f == 0.0f ? keys[i].rotation : Slerp(keys[i].rotation, keys[i + 1].rotation, f);
}

}  // namespace platform
