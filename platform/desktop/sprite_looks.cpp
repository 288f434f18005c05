/*
 * Turns the sprite looks' JSON into styles that are looked up by sprite name. Read passes values
 * through small helpers that check them and throw a ConfigError naming the place. An absent member
 * leaves its field as it was, so the initial values in the class serve as defaults; the table of
 * named looks is the exception and starts empty on each full read. Fields are stored as they are
 * parsed, so members read before a throw keep their new values. StyleOf and LookOf answer from
 * that table and fall back to the default style.
 */
#include "platform/desktop/sprite_looks.h"

#include <utility>

#include "platform/config_error.h"

namespace desktop {

namespace {

// A value that is not a string equals none of these names, so it ends in the same error as an
// unknown name.
SpriteLook Parse(const nlohmann::json& value, const std::string& where) {
  if (value == "flat") return SpriteLook::Flat;
  if (value == "rounded") return SpriteLook::Rounded;
  if (value == "disc") return SpriteLook::Disc;
  if (value == "dial") return SpriteLook::Dial;
  if (value == "ring") return SpriteLook::Ring;
  if (value == "button") return SpriteLook::Button;
  if (value == "gauge") return SpriteLook::Gauge;
  if (value == "edges") return SpriteLook::Edges;
  if (value == "none") return SpriteLook::None;
  throw platform::ConfigError("sprite looks: " + where +
                              " must be \"flat\", \"rounded\", \"disc\", \"dial\", \"ring\", "
                              "\"button\", \"gauge\", \"edges\" or \"none\"");
}

platform::Color ColorOf(const nlohmann::json& value, const std::string& where) {
  // The size is tested before any element is touched, because indexing a const array past its end
  // is undefined. Alpha has no default and must be written out.
  if (!value.is_array() || value.size() != 4)
    throw platform::ConfigError("sprite looks: " + where + " must be [r, g, b, a]");
  float c[4];
  for (int i = 0; i < 4; ++i) {
    // Whole numbers count too, so [1, 0, 0, 1] is accepted. The range is not checked.
    if (!value[i].is_number())
      throw platform::ConfigError("sprite looks: " + where + " must be [r, g, b, a]");
    c[i] = value[i].get<float>();
  }
  return platform::Color{c[0], c[1], c[2], c[3]};
}

float ShareOf(const nlohmann::json& value, const std::string& where) {
  // There is no upper bound: 1.5 passes, while 0 does not.
  if (!value.is_number() || value.get<float>() <= 0.0f)
    throw platform::ConfigError("sprite looks: " + where + " must be a number above 0");
  return value.get<float>();
}

SpriteStyle ReadStyle(const nlohmann::json& value, const std::string& where, const IconSet* icons) {
  // Each style starts from the SpriteStyle defaults, not from the "default" look, so {"icon":
  // name} alone gets the Rounded plate whatever "default" says.
  SpriteStyle style;
  // The short form: "disc" alone means a Disc plate with no icon.
  if (!value.is_object()) {
    style.plate = Parse(value, where);
    return style;
  }
  for (const auto& [key, member] : value.items()) {
    const std::string at = where + " \"" + key + "\"";
    if (key == "plate") {
      style.plate = Parse(member, at);
    } else if (key == "icon") {
      // A member that is not a string, or a null icon set, gives -1 and so fails like a negative
      // answer from IndexOf.
      const int index =
          member.is_string() && icons ? icons->IndexOf(member.get<std::string>()) : -1;
      if (index < 0) throw platform::ConfigError("sprite looks: " + at + " names no icon");
      style.icon = index;
    } else if (key == "iconColor") {
      style.iconColor = ColorOf(member, at);
      // Naming a colour ends the tinting, so an authored white differs from leaving the colour
      // out.
      style.iconTinted = false;
    } else if (key == "iconSize") {
      style.iconSize = ShareOf(member, at);
    } else if (key == "iconAt") {
      if (!member.is_array() || member.size() != 2 || !member[0].is_number() ||
          !member[1].is_number())
        throw platform::ConfigError("sprite looks: " + at + " must be [x, y]");
      style.iconAt = platform::Vec2(member[0].get<float>(), member[1].get<float>());
    } else {
      // A misspelt member of a style stops the read, whereas Read passes over top-level members it
      // does not know.
      throw platform::ConfigError("sprite looks: " + where + " has no member \"" + key + "\"");
    }
  }
  return style;
}

// Null means that the group or the name is absent and the current value stays. The pointer leads
// into `data`, so it lasts only as long as `data` does.
const nlohmann::json* Member(const nlohmann::json& data, const char* group, const char* name) {
  if (!data.contains(group)) return nullptr;
  if (!data[group].is_object())
    throw platform::ConfigError(std::string("sprite looks: \"") + group + "\" must be an object");
  return data[group].contains(name) ? &data[group][name] : nullptr;
}

}  // namespace

void SpriteLooks::Read(const nlohmann::json& data, const IconSet* icons) {
  // contains() answers false on anything but an object, so without this test an array would pass
  // as a file with no settings.
  if (!data.is_object()) throw platform::ConfigError("sprite looks: not a JSON object");
  if (data.contains("default")) default_ = ReadStyle(data["default"], "\"default\"", icons);
  if (data.contains("cornerRadius")) {
    if (!data["cornerRadius"].is_number())
      throw platform::ConfigError("sprite looks: \"cornerRadius\" must be a number");
    cornerRadius_ = data["cornerRadius"].get<float>();
  }
  if (const auto* v = Member(data, "dial", "day")) dialDay_ = ColorOf(*v, "\"dial\".\"day\"");
  if (const auto* v = Member(data, "dial", "night")) dialNight_ = ColorOf(*v, "\"dial\".\"night\"");
  if (const auto* v = Member(data, "ring", "holeColor"))
    ringHoleColor_ = ColorOf(*v, "\"ring\".\"holeColor\"");
  if (const auto* v = Member(data, "edges", "width")) {
    // At 0.5 the glows from the two long sides meet in the middle.
    if (!v->is_number() || v->get<float>() <= 0.0f || v->get<float>() > 0.5f)
      throw platform::ConfigError(
          "sprite looks: \"edges\".\"width\" must be a number above 0 and at most 0.5");
    edgesWidth_ = v->get<float>();
  }
  if (const auto* v = Member(data, "ring", "hole")) {
    if (!v->is_number() || v->get<float>() < 0.0f || v->get<float>() > 1.0f)
      throw platform::ConfigError("sprite looks: \"ring\".\"hole\" must be a number from 0 to 1");
    ringHole_ = v->get<float>();
  }
  const std::pair<const char*, float*> marks[] = {{"life", &tapMark_.life},
                                                  {"from", &tapMark_.from},
                                                  {"to", &tapMark_.to},
                                                  {"width", &tapMark_.width}};
  // ShareOf keeps `life` above zero, which TapMarks::Add divides by. The order of `from` and `to`
  // is not checked, so a mark may also shrink.
  for (const auto& [name, field] : marks)
    if (const auto* v = Member(data, "tapMark", name))
      *field = ShareOf(*v, std::string("\"tapMark\".\"") + name + "\"");
  if (const auto* v = Member(data, "tapMark", "color"))
    tapMark_.color = ColorOf(*v, "\"tapMark\".\"color\"");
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
  // This happens even when "looks" is absent, and it ends the life of references StyleOf gave to
  // named looks.
  looks_.clear();
  if (data.contains("looks")) {
    if (!data["looks"].is_object())
      throw platform::ConfigError("sprite looks: \"looks\" must be an object");
    for (const auto& [sprite, look] : data["looks"].items())
      looks_[sprite] = ReadStyle(look, "look of \"" + sprite + "\"", icons);
  }
}

platform::Color SpriteLooks::OutlineFor(platform::Color text) const {
  // Relative luminance, near enough to choose a side.
  const float luma = 0.2126f * text.r + 0.7152f * text.g + 0.0722f * text.b;
  // Yellow (1, 1, 0) has luma 0.93 and gets the dark outline; pure red, at 0.21, gets the light
  // one.
  platform::Color c = luma > 0.35f ? outlineDark_ : outlineLight_;
  // The outline fades along with its text: an opaque outline round text of alpha 0.5 is drawn at
  // 0.5.
  c.a *= text.a;
  return c;
}

SpriteLook SpriteLooks::LookOf(std::string_view sprite) const { return StyleOf(sprite).plate; }

const SpriteStyle& SpriteLooks::StyleOf(std::string_view sprite) const {
  // The map's std::less<> lets find take the string_view without building a std::string.
  const auto it = looks_.find(sprite);
  return it == looks_.end() ? default_ : it->second;
}

}  // namespace desktop
