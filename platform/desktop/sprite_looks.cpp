#include "platform/desktop/sprite_looks.h"

#include "platform/json_reader.h"

namespace desktop {

namespace {

constexpr const char* kWhere = "sprite looks";

SpriteLook Parse(const nlohmann::json& value, const std::string& where) {
  if (value == "flat") return SpriteLook::Flat;
  if (value == "rounded") return SpriteLook::Rounded;
  if (value == "disc") return SpriteLook::Disc;
  if (value == "dial") return SpriteLook::Dial;
  if (value == "ring") return SpriteLook::Ring;
  if (value == "button") return SpriteLook::Button;
  if (value == "none") return SpriteLook::None;
  platform::Fail(kWhere, where +
                             " must be \"flat\", \"rounded\", \"disc\", \"dial\", \"ring\", "
                             "\"button\" or \"none\"");
}

const nlohmann::json* Member(const nlohmann::json& data, const char* group, const char* name) {
  const nlohmann::json* members = platform::OptionalObject(data, group, kWhere);
  return members ? platform::Optional(*members, name) : nullptr;
}

}  // namespace

void SpriteLooks::Read(const nlohmann::json& data) {
  if (!data.is_object()) platform::Fail(kWhere, "not a JSON object");
  if (const auto* v = platform::Optional(data, "default")) default_ = Parse(*v, "\"default\"");
  cornerRadius_ = platform::ReadFloat(data, "cornerRadius", cornerRadius_, kWhere);
  if (const auto* v = Member(data, "dial", "day"))
    dialDay_ = platform::ColorOf(*v, kWhere, "\"dial\".\"day\"");
  if (const auto* v = Member(data, "dial", "night"))
    dialNight_ = platform::ColorOf(*v, kWhere, "\"dial\".\"night\"");
  if (const auto* v = Member(data, "ring", "holeColor"))
    ringHoleColor_ = platform::ColorOf(*v, kWhere, "\"ring\".\"holeColor\"");
  if (const auto* v = Member(data, "ring", "hole"))
    ringHole_ = static_cast<float>(
        platform::NumberOf(*v, kWhere, "\"ring\".\"hole\"", {0, 1, "a number from 0 to 1"}));
  looks_.clear();
  if (const auto* looks = platform::OptionalObject(data, "looks", kWhere))
    for (const auto& [sprite, look] : looks->items())
      looks_[sprite] = Parse(look, "look of \"" + sprite + "\"");
}

SpriteLook SpriteLooks::LookOf(std::string_view sprite) const {
  const auto it = looks_.find(sprite);
  return it == looks_.end() ? default_ : it->second;
}

}  // namespace desktop
