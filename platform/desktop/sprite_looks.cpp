#include "platform/desktop/sprite_looks.h"

#include "platform/config_error.h"

namespace desktop {

namespace {

SpriteLook Parse(const nlohmann::json& value, const std::string& where) {
  if (value == "flat") return SpriteLook::Flat;
  if (value == "rounded") return SpriteLook::Rounded;
  if (value == "disc") return SpriteLook::Disc;
  throw platform::ConfigError("sprite looks: " + where +
                              " must be \"flat\", \"rounded\" or \"disc\"");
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
