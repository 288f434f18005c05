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
  throw platform::ConfigError("sprite looks: " + where +
                              " must be \"flat\", \"rounded\", \"disc\", \"dial\" or \"ring\"");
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
  if (const auto* v = Member(data, "textOutline", "width")) {
    if (!v->is_number() || v->get<float>() < 0.0f || v->get<float>() > 0.25f)
      throw platform::ConfigError(
          "sprite looks: \"textOutline\".\"width\" must be a number from 0 to 0.25");
    outlineWidth_ = v->get<float>();
  }
  if (const auto* v = Member(data, "textOutline", "dark"))
    outlineDark_ = ColorOf(*v, "\"textOutline\".\"dark\"");
  if (const auto* v = Member(data, "textOutline", "light"))
    outlineLight_ = ColorOf(*v, "\"textOutline\".\"light\"");
  looks_.clear();
  if (data.contains("looks")) {
    if (!data["looks"].is_object())
      throw platform::ConfigError("sprite looks: \"looks\" must be an object");
    for (const auto& [sprite, look] : data["looks"].items())
      looks_[sprite] = Parse(look, "look of \"" + sprite + "\"");
  }
}

platform::Color SpriteLooks::OutlineFor(platform::Color text) const {
  // Relative luminance, near enough to choose a side.
  const float luma = 0.2126f * text.r + 0.7152f * text.g + 0.0722f * text.b;
  platform::Color c = luma > 0.35f ? outlineDark_ : outlineLight_;
  c.a *= text.a;
  return c;
}

SpriteLook SpriteLooks::LookOf(std::string_view sprite) const {
  const auto it = looks_.find(sprite);
  return it == looks_.end() ? default_ : it->second;
}

}  // namespace desktop
