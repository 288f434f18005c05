#include "platform/desktop/sprite_looks.h"

#include "platform/config_error.h"

namespace desktop {

namespace {

SpriteLook Parse(const nlohmann::json& value, const std::string& where) {
  if (value == "flat") return SpriteLook::Flat;
  if (value == "rounded") return SpriteLook::Rounded;
  if (value == "disc") return SpriteLook::Disc;
  if (value == "dial") return SpriteLook::Dial;
  if (value == "ring") return SpriteLook::Ring;
  if (value == "button") return SpriteLook::Button;
  if (value == "none") return SpriteLook::None;
  throw platform::ConfigError("sprite looks: " + where +
                              " must be \"flat\", \"rounded\", \"disc\", \"dial\", \"ring\", "
                              "\"button\" or \"none\"");
}

platform::Color ColorOf(const nlohmann::json& value, const std::string& where) {
  if (!value.is_array() || value.size() != 4)
    throw platform::ConfigError("sprite looks: " + where + " must be [r, g, b, a]");
  float c[4];
  for (int i = 0; i < 4; ++i) {
    if (!value[i].is_number())
      throw platform::ConfigError("sprite looks: " + where + " must be [r, g, b, a]");
    c[i] = value[i].get<float>();
  }
  return platform::Color{c[0], c[1], c[2], c[3]};
}

const nlohmann::json* Member(const nlohmann::json& data, const char* group, const char* name) {
  if (!data.contains(group)) return nullptr;
  if (!data[group].is_object())
    throw platform::ConfigError(std::string("sprite looks: \"") + group + "\" must be an object");
  return data[group].contains(name) ? &data[group][name] : nullptr;
}

}  // namespace

void SpriteLooks::Read(const nlohmann::json& data) {
  if (!data.is_object()) throw platform::ConfigError("sprite looks: not a JSON object");
  if (data.contains("default")) default_ = Parse(data["default"], "\"default\"");
  if (data.contains("cornerRadius")) {
    if (!data["cornerRadius"].is_number())
      throw platform::ConfigError("sprite looks: \"cornerRadius\" must be a number");
    cornerRadius_ = data["cornerRadius"].get<float>();
  }
  if (const auto* v = Member(data, "dial", "day")) dialDay_ = ColorOf(*v, "\"dial\".\"day\"");
  if (const auto* v = Member(data, "dial", "night"))
    dialNight_ = ColorOf(*v, "\"dial\".\"night\"");
  if (const auto* v = Member(data, "ring", "holeColor"))
    ringHoleColor_ = ColorOf(*v, "\"ring\".\"holeColor\"");
  if (const auto* v = Member(data, "ring", "hole")) {
    if (!v->is_number() || v->get<float>() < 0.0f || v->get<float>() > 1.0f)
      throw platform::ConfigError("sprite looks: \"ring\".\"hole\" must be a number from 0 to 1");
    ringHole_ = v->get<float>();
  }
  looks_.clear();
  if (data.contains("looks")) {
    if (!data["looks"].is_object())
      throw platform::ConfigError("sprite looks: \"looks\" must be an object");
    for (const auto& [sprite, look] : data["looks"].items())
      looks_[sprite] = Parse(look, "look of \"" + sprite + "\"");
  }
}

SpriteLook SpriteLooks::LookOf(std::string_view sprite) const {
  const auto it = looks_.find(sprite);
  return it == looks_.end() ? default_ : it->second;
}

}  // namespace desktop
